#pragma once

#include "core/roadmap/TimelineLayout.h"
#include "core/store/AppStore.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>

#include <optional>

class QPropertyAnimation;

namespace velaro {

class Popover;

// The roadmap's time axis, painted as one widget: the quarter, month and week scales and the milestone strip stay
// at the top; below them the lanes are tinted bands with their initiatives as bars, the month grid, the
// milestones' dashed lines and today's line. Bars are dragged to move, resized from either handle, and opened by
// a press and release that did not move; a double click on a lane creates an initiative there. Nothing is written
// before a drag's release.
class RoadmapTimeline : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr double kTop = TimelineGeometry::kHeaderHeight + TimelineGeometry::kMilestoneStrip;
    static constexpr double kAddLaneHeight = 38; // the lane column's "Aggiungi flusso" below the lanes

    RoadmapTimeline(AppStore& store, QWidget* parent = nullptr);

    // The roadmap to show; progress comes from the document's cards.
    void setRoadmap(const Ptr<Roadmap>& roadmap);
    const TimelineRange& range() const { return m_range; }
    const QList<TimelineLane>& lanes() const { return m_lanes; }
    const std::optional<BarDrag>& drag() const { return m_drag; }
    // Where a bar is in viewport coordinates; empty when not drawn.
    QRectF barRect(const QString& itemId) const;
    // Where a milestone's marker is in viewport coordinates.
    QRectF milestoneRect(const QString& milestoneId) const;
    // The viewport x of a day's left edge.
    double dayX(QDate date) const;
    const QString& focusedItem() const { return m_focusedItem; }
    void focusItem(const QString& itemId);

    // Today at 30 % of the visible width: at once, or smoothly (the "Oggi" button).
    void scrollToToday(bool smoothly);
    Popover* milestonePopover() const;

Q_SIGNALS:
    void initiativeOpened(const QString& itemId);
    // The lanes were laid out again (heights, after a drag re-packs them) or scrolled vertically.
    void lanesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct BarHit {
        const TimelineLane* lane = nullptr;
        const TimelineBar* bar = nullptr;
        BarDragMode mode = BarDragMode::Move;
    };

    void relayout();
    void scrollToTodayOnceShown();
    void updateScrollBars();
    const Initiative* item(const QString& itemId) const;
    const Lane* lane(const QString& laneId) const;
    std::optional<BarHit> barAt(const QPointF& pos) const;
    const TimelineLane* laneAt(double viewportY) const;
    const Milestone* milestoneAt(const QPointF& pos) const;
    QRectF barBox(const TimelineLane& lane, const TimelineBar& bar) const;
    void paintHeader(QPainter& painter) const;
    void paintMilestoneStrip(QPainter& painter) const;
    void paintBody(QPainter& painter) const;
    void paintBar(QPainter& painter, const TimelineLane& lane, const TimelineBar& bar) const;
    void openMilestone(const Milestone& milestone);
    void nudgeFocused(int days);
    void cancelDrag();

    AppStore& m_store;
    Ptr<Roadmap> m_roadmap;
    TimelineRange m_range;
    TimelineHeader m_header;
    QList<TimelineLane> m_lanes;
    QHash<QString, qsizetype> m_itemIndex;
    QHash<QString, int> m_pct;
    std::optional<BarDrag> m_drag;
    QPointF m_pressPos;
    std::optional<QString> m_dragLane; // the lane under a moved bar
    QString m_focusedItem;
    QString m_hoveredItem;
    QString m_zoomScrolled; // the zoom whose today position was last scrolled to
    bool m_todayPending = false;
    QPropertyAnimation* m_scrollAnimation;
    QPointer<Popover> m_milestonePopover;
};

} // namespace velaro
