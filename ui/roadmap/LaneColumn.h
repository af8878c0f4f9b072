#pragma once

#include "core/roadmap/TimelineLayout.h"
#include "core/store/AppStore.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollBar;
class QToolButton;

namespace velaro {

class Button;
class InlineField;
class Popover;

// One lane's label beside the timeline, as high as its band: the colour bar, the editable name, the linked
// workstream; on hover a plus that adds an initiative and the lane's menu (colour, workstream, order, deletion).
class LaneRow : public QWidget {
    Q_OBJECT

public:
    LaneRow(AppStore& store, const QString& roadmapId, QWidget* parent = nullptr);

    void setLane(const Lane& lane, int index, int laneCount);
    InlineField* nameField() const { return m_name; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* menuButton() const { return m_more; }
    Popover* menu() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showButtons();
    void openMenu();
    void confirmDelete();

    AppStore& m_store;
    QString m_roadmapId;
    Lane m_lane;
    int m_index = 0;
    int m_laneCount = 0;
    InlineField* m_name;
    QLabel* m_workstream;
    QToolButton* m_add;
    QToolButton* m_more;
    QPointer<Popover> m_menu;
};

// The lane labels of the timeline, "Flussi" at the head, kept level with the timeline's bands as they are laid
// out and scrolled, and "Aggiungi flusso" under them.
class LaneColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = int(TimelineGeometry::kLabelColumnWidth);

    LaneColumn(AppStore& store, QWidget* parent = nullptr);

    // The roadmap's lanes at the tops and heights the timeline gave them, scrolled up by `scroll`.
    void setLanes(const Ptr<Roadmap>& roadmap, const QList<TimelineLane>& placed, int scroll);
    LaneRow* row(const QString& laneId) const { return m_rows.value(laneId); }
    Button* addLaneButton() const { return m_addLane; }
    // The timeline's vertical scroll bar: the wheel over the labels scrolls the lanes with it.
    void setVerticalScrollBar(QScrollBar* bar) { m_verticalScroll = bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    AppStore& m_store;
    Ptr<Roadmap> m_roadmap;
    RecordList<Workstream> m_workstreams;
    QWidget* m_body;
    QHash<QString, LaneRow*> m_rows;
    Button* m_addLane;
    QScrollBar* m_verticalScroll = nullptr;
};

} // namespace velaro
