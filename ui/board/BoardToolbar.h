#pragma once

#include "core/query/FieldDef.h"
#include "core/store/AppStore.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace velaro {

class Button;
class Popover;

// The toolbar of the active view: search, filters, sort, grouping, visible fields, the done toggle, the card count
// and the new-card buttons. View settings change through the view update (no undo step).
class BoardToolbar : public QWidget {
    Q_OBJECT

public:
    explicit BoardToolbar(AppStore& store, QWidget* parent = nullptr);

    // `count`: the number of cards the view shows.
    void setData(const Ptr<Board>& board, const BoardView& view, const QList<FieldDef>& fields, qsizetype count);
    QString searchText() const;

    QToolButton* filtersButton() const { return m_filters; }
    QLabel* filtersBadge() const { return m_badge; }

Q_SIGNALS:
    void searchChanged(const QString& text);
    void newCardRequested();
    void templateChosen(const QString& templateId);

private:
    void changeView(const std::function<void(BoardView&)>& change);
    void openMenu(QPointer<Popover>& slot, QToolButton* anchor, const QString& name, int width,
                  const std::function<QWidget*()>& build);
    void refreshOpenMenus();
    QWidget* buildSortMenu();
    QWidget* buildGroupMenu();
    QWidget* buildFieldsMenu();
    QWidget* buildTemplateMenu();

    AppStore& m_store;
    Ptr<Board> m_board;
    BoardView m_view;
    QList<FieldDef> m_fields;
    QLineEdit* m_search;
    QToolButton* m_filters;
    QLabel* m_badge;
    QToolButton* m_sort;
    QToolButton* m_group;
    QToolButton* m_visible;
    QToolButton* m_done;
    QLabel* m_count;
    Button* m_new;
    QToolButton* m_fromTemplate;
    QPointer<Popover> m_filtersPopover;
    QPointer<Popover> m_sortPopover;
    QPointer<Popover> m_groupPopover;
    QPointer<Popover> m_fieldsPopover;
    QPointer<Popover> m_templatePopover;
};

} // namespace velaro
