#pragma once

#include "core/palette/PaletteCatalog.h"
#include "core/palette/PaletteGroups.h"
#include "ui/widgets/Modal.h"

#include <QAbstractScrollArea>

class QLineEdit;

namespace velaro {

class AppStore;
class CloudService;

// The palette's results: group titles and their items, painted, one highlighted. The highlight moves over the items
// in their grouped order and stops at both ends.
class PaletteList : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kHeadingHeight = 28;
    static constexpr int kItemHeight = 38;

    explicit PaletteList(QWidget* parent = nullptr);

    // `emptyText` is shown when there is no item.
    void setGroups(const QList<PaletteGroup>& groups, const QString& emptyText);
    int itemCount() const { return int(m_items.size()); }
    const PaletteItem* item(int index) const;
    int highlighted() const { return m_highlighted; }
    void setHighlighted(int index);
    void moveHighlight(int step);
    // Where the item stands in the content (viewport coordinates plus the scroll offset).
    QRect itemRect(int index) const;
    QString emptyText() const { return m_emptyText; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        int y;
        int itemIndex; // -1 for a group title
        QString heading;
    };

    int contentHeight() const;
    int itemAt(const QPoint& viewportPoint) const;
    void updateScrollRange();

    QList<Row> m_rows;
    QList<PaletteItem> m_items;
    QList<int> m_itemTops;
    QString m_emptyText;
    int m_highlighted = -1;
};

// The command palette: a field that finds actions, pages and every named thing of the workspace, and runs the
// chosen one after closing.
class CommandPalette : public Modal {
    Q_OBJECT

public:
    CommandPalette(AppStore& store, QWidget* owner, CloudService* cloud = nullptr);

    QLineEdit* field() const { return m_field; }
    PaletteList* list() const { return m_list; }
    // Makes the catalogue of the current document ahead of the first opening, which then only redoes what changed.
    void prepare();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void run(int index);

    AppStore& m_store;
    CloudService* m_cloud;
    PaletteCatalog m_catalog;
    QLineEdit* m_field;
    PaletteList* m_list;
};

// Carries out what a palette item does; the assistant's dialogs open over `owner`'s window with a server client.
void runPaletteAction(AppStore& store, const PaletteAction& action, CloudService* cloud = nullptr,
                      QWidget* owner = nullptr);

} // namespace velaro
