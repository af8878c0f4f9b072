/*
 * Draws a roadmap on a time axis and lets the user move, resize, create and open its initiatives.
 * setRoadmap() takes the record and derives the date range, the header cells and the progress,
 * then relayout() places the bars in m_lanes, which painting and hit testing both read through the
 * same rectangle functions. A drag lives in m_drag and m_dragLane and changes only the layout
 * until the release writes it to the store. The widget does not alter its record: edits go through
 * the core operations and show once setRoadmap() receives the result. Positions in m_range and
 * m_lanes are content coordinates, from which the scroll values are subtracted for the viewport.
 */
#include "ui/roadmap/RoadmapTimeline.h"

#include "core/domain/Vocabularies.h"
#include "core/roadmap/InitiativeProgress.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/util/Dates.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace velaro {

namespace {

using G = TimelineGeometry;

// Distance in viewport pixels that the pointer must exceed for a press to count as a move when the
// day offset has not changed. At exactly 3 px it is still a click.
constexpr double kDragThreshold = 3;
constexpr int kMilestonePopoverWidth = 260;

// milestoneRect() measures titles with this font and paintMilestoneStrip() draws them with it. If
// the two used different fonts, the pills would no longer fit their text.
QFont stripFont() {
    return uiFont(11, QFont::DemiBold);
}

} // namespace

RoadmapTimeline::RoadmapTimeline(AppStore& store, QWidget* parent)
    : QAbstractScrollArea(parent), m_store(store), m_scrollAnimation(new QPropertyAnimation(this)) {
    setObjectName(QStringLiteral("roadmapTimeline"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Timeline"));
    // Without tracking, move events arrive only while a button is held, and the hover outline and
    // the cursor shapes would not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollAnimation->setTargetObject(horizontalScrollBar());
    m_scrollAnimation->setPropertyName("value");
    m_scrollAnimation->setDuration(350);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    // Vertical scrolling does not change m_lanes, but the signal is still needed: its receiver
    // reads the scroll value along with the lanes to place the labels beside them.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        viewport()->update();
        Q_EMIT lanesChanged();
    });
    repaintOnThemeChange(viewport());
}

void RoadmapTimeline::setRoadmap(const Ptr<Roadmap>& roadmap) {
    m_roadmap = roadmap;
    // The index holds positions in m_roadmap->items, so it has to be rebuilt together with the
    // record. With a null roadmap it stays empty, which makes item() return null before it would
    // dereference m_roadmap.
    m_itemIndex.clear();
    m_pct.clear();
    if (m_roadmap) {
        const QHash<QString, InitiativeProgress> progress = roadmapProgress(m_store.data(), *m_roadmap);
        for (qsizetype i = 0; i < m_roadmap->items.size(); ++i) {
            const Initiative& initiative = m_roadmap->items[i];
            m_itemIndex.insert(initiative.id, i);
            m_pct.insert(initiative.id, progress.value(initiative.id).pct);
        }
        m_range = timelineRange(*m_roadmap, m_store.clock());
        m_header = timelineHeader(m_range);
    }
    // A drag in progress survives a change in the store as long as its initiative still exists.
    // The same goes for the keyboard focus below.
    if (m_drag && !item(m_drag->itemId)) {
        m_drag.reset();
    }
    if (!m_focusedItem.isEmpty() && !item(m_focusedItem)) {
        m_focusedItem.clear();
    }
    relayout();
    // Centres on today for the first record and whenever the zoom changes, since a new scale gives
    // the old scroll value another meaning. Other edits leave the user's position alone. The zoom
    // is remembered before scrolling, so the same scale is not centred twice.
    if (m_roadmap && m_zoomScrolled != m_roadmap->zoom) {
        m_zoomScrolled = m_roadmap->zoom;
        m_todayPending = true;
        scrollToTodayOnceShown();
    }
}

// Called after a zoom change, on show and on resize. The request stays pending until one of these
// finds the widget visible, and it is then carried out once without animation.
void RoadmapTimeline::scrollToTodayOnceShown() {
    // Before the page is shown the viewport does not have its width yet.
    if (m_todayPending && isVisible()) {
        m_todayPending = false;
        scrollToToday(false);
    }
}

void RoadmapTimeline::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    scrollToTodayOnceShown();
}

// Has to run after each change to the record, the range or the drag. It replaces m_lanes, so lane
// and bar pointers obtained from barAt() or laneAt() must not be used after this call.
void RoadmapTimeline::relayout() {
    const Initiative* dragged = m_drag ? item(m_drag->itemId) : nullptr;
    if (dragged && m_dragLane && *m_dragLane != dragged->laneId) {
        // A bar carried over another lane is drawn there, as the release will place it.
        Roadmap carried = *m_roadmap;
        // The change is made in a local copy, so the shared record keeps its lane until the
        // release writes it. The index is valid for the copy too, as the items are in the same
        // order.
        carried.items[m_itemIndex.value(dragged->id)].laneId = *m_dragLane;
        m_lanes = timelineLanes(carried, m_range, &*m_drag, m_store.clock());
    } else {
        m_lanes = m_roadmap ? timelineLanes(*m_roadmap, m_range, m_drag ? &*m_drag : nullptr, m_store.clock())
                            : QList<TimelineLane>();
    }
    updateScrollBars();
    viewport()->update();
    Q_EMIT lanesChanged();
}

void RoadmapTimeline::updateScrollBars() {
    // The body ends at the bottom of the last lane plus kAddLaneHeight, so some room remains under
    // the lanes, and there is a body height even when there are none.
    const double bodyHeight = (m_lanes.isEmpty() ? 0 : m_lanes.last().top + m_lanes.last().height) + kAddLaneHeight;
    const QSize visible = viewport()->size();
    horizontalScrollBar()->setPageStep(visible.width());
    // One step is a week, but not less than 20 px. At 10 px per day it is 70 px, and at 2 px per
    // day the week's 14 px are raised to 20.
    horizontalScrollBar()->setSingleStep(int(std::max(20.0, m_range.pxPerDay * 7)));
    // The largest value is what does not fit: 3000 px of content in a 1200 px viewport scroll up
    // to 1800. Content narrower than the viewport gives 0, not a negative range.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_range.innerWidth())) - visible.width()));
    // The scales and the milestone strip do not scroll vertically, so their height is taken off
    // before the page step and the range are computed.
    const int bodyVisible = std::max(0, visible.height() - int(kTop));
    verticalScrollBar()->setPageStep(bodyVisible);
    verticalScrollBar()->setSingleStep(int(G::kRowPitch));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(bodyHeight)) - bodyVisible));
}

void RoadmapTimeline::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    scrollToTodayOnceShown();
}

void RoadmapTimeline::scrollToToday(bool smoothly) {
    // The range has to be up to date before the target is applied, otherwise the bar would limit
    // it to an old maximum.
    updateScrollBars();
    const int target = int(std::round(todayScrollX(m_range, viewport()->width(), m_store.clock())));
    // A running animation would go on writing to the scroll bar and override the new position.
    m_scrollAnimation->stop();
    if (smoothly && !prefersReducedMotion()) {
        m_scrollAnimation->setStartValue(horizontalScrollBar()->value());
        // The end is limited to the maximum so that the easing finishes there. With a target
        // beyond it the bar would stop early while the animation kept running. The direct
        // setValue() below needs no such limit, as the scroll bar applies its own.
        m_scrollAnimation->setEndValue(std::min(target, horizontalScrollBar()->maximum()));
        m_scrollAnimation->start();
    } else {
        horizontalScrollBar()->setValue(target);
    }
}

Popover* RoadmapTimeline::milestonePopover() const {
    return m_milestonePopover;
}

// The pointer leads into the current record and is valid only until setRoadmap() replaces it.
// Unknown ids, the empty one included, give null.
const Initiative* RoadmapTimeline::item(const QString& itemId) const {
    const auto found = m_itemIndex.constFind(itemId);
    return found == m_itemIndex.cend() ? nullptr : &m_roadmap->items[*found];
}

const Lane* RoadmapTimeline::lane(const QString& laneId) const {
    if (!m_roadmap) {
        return nullptr;
    }
    for (const Lane& each : m_roadmap->lanes) {
        if (each.id == laneId) {
            return &each;
        }
    }
    return nullptr;
}

double RoadmapTimeline::dayX(QDate date) const {
    return m_range.x(date) - horizontalScrollBar()->value();
}

// Converts a placed bar to viewport coordinates. Rows are counted from 0 within the lane: row 2 of
// a lane whose top is 100 starts at kTop + 100 + kFirstRowTop + 2 * kRowPitch, less the vertical
// scroll.
QRectF RoadmapTimeline::barBox(const TimelineLane& lane, const TimelineBar& bar) const {
    return QRectF(bar.x - horizontalScrollBar()->value(),
                  kTop - verticalScrollBar()->value() + lane.top + G::kFirstRowTop + bar.row * G::kRowPitch, bar.width,
                  G::kBarHeight);
}

// Returns a null rectangle for an initiative that has no bar in the layout, which focusItem()
// tests before it scrolls.
QRectF RoadmapTimeline::barRect(const QString& itemId) const {
    for (const TimelineLane& lane : m_lanes) {
        for (const TimelineBar& bar : lane.bars) {
            if (bar.itemId == itemId) {
                return barBox(lane, bar);
            }
        }
    }
    return {};
}

std::optional<RoadmapTimeline::BarHit> RoadmapTimeline::barAt(const QPointF& pos) const {
    // Bars scrolled upwards continue beneath the scales and the strip, where they are not visible
    // and must not be hit.
    if (pos.y() < kTop) {
        return std::nullopt;
    }
    for (const TimelineLane& lane : m_lanes) {
        for (const TimelineBar& bar : lane.bars) {
            const QRectF box = barBox(lane, bar);
            if (!box.contains(pos)) {
                continue;
            }
            // Handles take at most a third of a narrow bar each, so its middle still moves it.
            const double handle = std::min(G::kHandleWidth, box.width() / 3);
            BarDragMode mode = BarDragMode::Move;
            if (pos.x() < box.left() + handle) {
                mode = BarDragMode::Start;
            } else if (pos.x() >= box.right() - handle) {
                mode = BarDragMode::End;
            }
            return BarHit{&lane, &bar, mode};
        }
    }
    return std::nullopt;
}

const TimelineLane* RoadmapTimeline::laneAt(double viewportY) const {
    const double y = viewportY - kTop + verticalScrollBar()->value();
    for (const TimelineLane& lane : m_lanes) {
        // The upper edge belongs to the lane and the lower one does not, so a point on the border
        // of two adjoining lanes matches just the lower one. Below the last lane the result is
        // null.
        if (y >= lane.top && y < lane.top + lane.height) {
            return &lane;
        }
    }
    return nullptr;
}

QRectF RoadmapTimeline::milestoneRect(const QString& milestoneId) const {
    if (!m_roadmap) {
        return {};
    }
    const QFontMetricsF metrics(stripFont());
    for (const Milestone& milestone : m_roadmap->milestones) {
        if (milestone.id == milestoneId) {
            const double x =
                m_range.markerX(timelineDay(milestone.date, m_store.clock())) - horizontalScrollBar()->value();
            // The parts are the diamond (12), a gap (6), the title and the padding at the right
            // (10). A title 50 px wide gives 78 px. The box starts 6 px left of the marker, which
            // places the diamond's centre exactly on the date.
            const double width = 12 + 6 + metrics.horizontalAdvance(milestone.title) + 10;
            return QRectF(x - 6, G::kHeaderHeight + 5, width, G::kMilestoneStrip - 10);
        }
    }
    return {};
}

const Milestone* RoadmapTimeline::milestoneAt(const QPointF& pos) const {
    if (!m_roadmap) {
        return nullptr;
    }
    // The latest drawn lies on top.
    for (auto it = m_roadmap->milestones.crbegin(); it != m_roadmap->milestones.crend(); ++it) {
        if (milestoneRect(it->id).contains(pos)) {
            return &*it;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Painting

void RoadmapTimeline::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(viewport()->rect(), theme().color(ThemeColor::BgApp));
    if (!m_roadmap) {
        return;
    }
    painter.save();
    // Bars and vertical lines may reach above the body when it is scrolled. The clip keeps them
    // out of the top area, which is painted afterwards without it.
    painter.setClipRect(QRectF(0, kTop, viewport()->width(), viewport()->height() - kTop));
    paintBody(painter);
    painter.restore();
    paintHeader(painter);
    paintMilestoneStrip(painter);
}

void RoadmapTimeline::paintHeader(QPainter& painter) const {
    const double scrollX = horizontalScrollBar()->value();
    const double width = viewport()->width();
    const double row = G::kHeaderHeight / 2;
    painter.fillRect(QRectF(0, 0, width, G::kHeaderHeight), theme().color(ThemeColor::BgSurface));
    const QColor line = theme().color(ThemeColor::Line);
    // Draws one row of cells, skipping those outside the viewport. The separators are placed on
    // half pixels so that a 1 px antialiased line fills a single column instead of blurring over
    // two.
    const auto paintRow = [&](const QList<HeaderCell>& cells, double top, const QFont& font, ThemeColor ink) {
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        for (const HeaderCell& cell : cells) {
            const double left = cell.x - scrollX;
            if (left > width || left + cell.width < 0) {
                continue;
            }
            painter.setPen(QPen(line, 1));
            painter.drawLine(QPointF(std::round(left) + 0.5, top), QPointF(std::round(left) + 0.5, top + row));
            // The label stays readable at the left edge while its cell is scrolled half out of view.
            const double textLeft = std::max(left, 0.0) + 8;
            // For a cell at 100 with a width of 200 and a scroll of 250, left is -150 and the text
            // starts at 8, which leaves -150 + 200 - 8 - 4 = 38 px. Under 12 px the label is
            // dropped.
            const double textWidth = left + cell.width - textLeft - 4;
            if (textWidth < 12) {
                continue;
            }
            painter.setPen(theme().color(ink));
            painter.drawText(QRectF(textLeft, top, textWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(cell.label, Qt::ElideRight, textWidth));
        }
    };
    paintRow(m_header.topRow(), 0, uiFont(12, QFont::DemiBold), ThemeColor::Ink);
    paintRow(m_header.bottomRow(), row, uiFont(11), ThemeColor::Ink3);
    painter.setPen(QPen(line, 1));
    painter.drawLine(QPointF(0, row + 0.5), QPointF(width, row + 0.5));
    painter.drawLine(QPointF(0, G::kHeaderHeight - 0.5), QPointF(width, G::kHeaderHeight - 0.5));
}

void RoadmapTimeline::paintMilestoneStrip(QPainter& painter) const {
    const double width = viewport()->width();
    const QRectF strip(0, G::kHeaderHeight, width, G::kMilestoneStrip);
    painter.fillRect(strip, theme().color(ThemeColor::BgSurface));
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.drawLine(QPointF(0, strip.bottom() - 0.5), QPointF(width, strip.bottom() - 0.5));
    const QFont font = stripFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);

    // Drawing follows the list, so a later milestone covers an earlier one. milestoneAt() searches
    // from the end for this reason, and the two orders have to stay opposite.
    for (const Milestone& milestone : m_roadmap->milestones) {
        const QRectF box = milestoneRect(milestone.id);
        if (box.right() < 0 || box.left() > width) {
            continue;
        }
        const Tone tone = theme().tone(milestone.color);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tone.background);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QPointF centre(box.left() + 6, box.center().y());
        QPainterPath diamond;
        diamond.moveTo(centre + QPointF(0, -6));
        diamond.lineTo(centre + QPointF(6, 0));
        diamond.lineTo(centre + QPointF(0, 6));
        diamond.lineTo(centre + QPointF(-6, 0));
        diamond.closeSubpath();
        painter.setBrush(tone.strong);
        painter.drawPath(diamond);
        painter.setPen(tone.ink);
        // The 18 px are the diamond and the gap that milestoneRect() counted before the title, so
        // both have to change together.
        painter.drawText(box.adjusted(18, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, milestone.title);
    }

    // "Oggi", white on rose, centred on today.
    const QString today = tr("Oggi");
    const double pillWidth = metrics.horizontalAdvance(today) + 14;
    // The pill is drawn after the milestones and so covers those that fall on the same day. Its
    // position uses markerX(), as the line in the body does, which keeps the two aligned.
    const double x = m_range.markerX(m_store.clock().today()) - horizontalScrollBar()->value();
    const QRectF pill(x - pillWidth / 2, strip.top() + 6, pillWidth, strip.height() - 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().tone(u"rose").strong);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setPen(QColor(Qt::white));
    painter.drawText(pill, Qt::AlignCenter, today);
}

void RoadmapTimeline::paintBody(QPainter& painter) const {
    const double scrollX = horizontalScrollBar()->value();
    const double top = kTop - verticalScrollBar()->value();
    const double width = viewport()->width();
    const double bottom = viewport()->height();

    // The layers go from back to front: lane bands, month lines, milestone lines, the line for
    // today, then the bars. Bands outside the visible body are skipped.
    for (const TimelineLane& placed : m_lanes) {
        const Lane* each = lane(placed.laneId);
        const QRectF band(0, top + placed.top, width, placed.height);
        if (band.bottom() < kTop || band.top() > bottom) {
            continue;
        }
        painter.fillRect(
            band, withAlpha(theme().tone(each ? each->color : QString()).background, theme().isDark() ? 0.35 : 0.45));
        painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
        painter.drawLine(QPointF(0, band.bottom() - 0.5), QPointF(width, band.bottom() - 0.5));
    }

    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    for (const HeaderCell& month : m_header.months) {
        const double x = std::round(month.x - scrollX) + 0.5;
        if (x >= 0 && x <= width) {
            painter.drawLine(QPointF(x, kTop), QPointF(x, bottom));
        }
    }
    for (const Milestone& milestone : m_roadmap->milestones) {
        const double x = m_range.markerX(timelineDay(milestone.date, m_store.clock())) - scrollX;
        QPen dashed(theme().tone(milestone.color).strong, 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.drawLine(QPointF(x, kTop), QPointF(x, bottom));
    }
    const double todayX = m_range.markerX(m_store.clock().today()) - scrollX;
    painter.setPen(QPen(theme().tone(u"rose").strong, 2));
    painter.drawLine(QPointF(todayX, kTop), QPointF(todayX, bottom));

    // The dragged bar is only remembered during the loop. Both pointers lead into m_lanes, which
    // stays unchanged while painting.
    const TimelineLane* draggedLane = nullptr;
    const TimelineBar* dragged = nullptr;
    for (const TimelineLane& placed : m_lanes) {
        if (top + placed.top > bottom || top + placed.top + placed.height < kTop) {
            continue;
        }
        for (const TimelineBar& bar : placed.bars) {
            if (bar.x - scrollX > width || bar.x + bar.width - scrollX < 0) {
                continue;
            }
            if (bar.dragged) {
                draggedLane = &placed;
                dragged = &bar;
                continue;
            }
            paintBar(painter, placed, bar);
        }
    }
    // The dragged bar is raised over the others.
    if (dragged) {
        paintBar(painter, *draggedLane, *dragged);
    }
}

void RoadmapTimeline::paintBar(QPainter& painter, const TimelineLane& placed, const TimelineBar& bar) const {
    const Initiative* initiative = item(bar.itemId);
    if (!initiative) {
        return;
    }
    const QRectF box = barBox(placed, bar);
    const Tone tone = theme().tone(bar.color);
    const int pct = m_pct.value(bar.itemId);
    const bool hovered = m_hoveredItem == bar.itemId;
    painter.save();
    // The opacity applies to everything drawn up to the restore() near the end, so a finished
    // initiative fades as a whole, with its text and outline.
    if (initiative->status == u"done") {
        painter.setOpacity(0.75);
    }
    if (bar.dragged) {
        paintSoftShadow(painter, box, G::kBarHeight / 3.75, 2);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().color(ThemeColor::BgSurface));
    painter.drawRoundedRect(box, 8, 8);
    painter.setBrush(tone.background);
    painter.drawRoundedRect(box, 8, 8);
    // The fill is a plain rectangle clipped to the rounded shape, so its left corners follow the
    // bar. At 35 percent a bar 200 px wide is filled for 70 px. The clamp keeps a value above 100
    // from passing the bar's end.
    if (pct > 0) {
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        painter.setClipPath(shape);
        painter.fillRect(QRectF(box.left(), box.top(), box.width() * std::clamp(pct, 0, 100) / 100.0, box.height()),
                         withAlpha(tone.strong, 0.22));
        painter.restore();
    }
    const bool atRisk = initiative->status == u"at_risk";
    // The outline for risk takes precedence over the hover and drag styles, so the warning does
    // not disappear while the bar is handled.
    if (atRisk) {
        painter.setPen(QPen(theme().tone(u"rose").strong, 1.5));
    } else {
        painter.setPen(QPen(withAlpha(tone.strong, bar.dragged || hovered ? 1.0 : 0.55), bar.dragged ? 1.5 : 1));
    }
    painter.setBrush(Qt::NoBrush);
    // Moving the outline in by half a pixel keeps the stroke inside the bar's box, apart from the
    // slightly wider pens.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    if (hovered || bar.dragged) {
        painter.setPen(QPen(withAlpha(tone.ink, 0.45), 1.5, Qt::SolidLine, Qt::RoundCap));
        for (const double x : {box.left() + G::kHandleWidth / 2, box.right() - G::kHandleWidth / 2}) {
            painter.drawLine(QPointF(x, box.top() + 9), QPointF(x, box.bottom() - 9));
        }
    }
    double x = box.left() + G::kHandleWidth + 4;
    const double right = box.right() - G::kHandleWidth - 4;
    // The dot is 8 px wide and is drawn only when more than 10 px remain between the handles.
    // Moving x by 14 leaves 6 px before the title. A status without a matching term gets no dot.
    if (const ColoredTerm* state = initiativeState(initiative->status); state && right - x > 10) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().tone(state->color).strong);
        painter.drawEllipse(QPointF(x + 4, box.center().y()), 4, 4);
        x += 14;
    }
    double textRight = right;
    // Bars of 120 px or less give their space to the title. On wider ones the percentage is set
    // against the right handle, and textRight moves in so that the title ends 6 px before it.
    if (box.width() > 120) {
        const QString percent = QStringLiteral("%1%").arg(pct);
        painter.setFont(uiFont(11, QFont::DemiBold));
        const double percentWidth = painter.fontMetrics().horizontalAdvance(percent);
        painter.setPen(withAlpha(tone.ink, 0.8));
        painter.drawText(QRectF(right - percentWidth, box.top(), percentWidth, box.height()),
                         Qt::AlignRight | Qt::AlignVCenter, percent);
        textRight = right - percentWidth - 6;
    }
    // The title stays in view while the bar's start is scrolled out at the left.
    x = std::max(x, std::min(8.0, textRight));
    if (textRight - x > 8) {
        painter.setFont(uiFont(12, QFont::DemiBold));
        painter.setPen(tone.ink);
        painter.drawText(QRectF(x, box.top(), textRight - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(initiative->title, Qt::ElideRight, int(textRight - x)));
    }
    // m_focusedItem is kept when the widget loses focus, so the ring needs the hasFocus() test as
    // well.
    if (hasFocus() && m_focusedItem == bar.itemId) {
        paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), 10);
    }
    painter.restore();

    // Drawn after restore() so that the faded opacity of a finished initiative does not reach the
    // tip. A press that has not moved yet shows none.
    if (bar.dragged && m_drag && m_drag->moved) {
        const QString tip = dragTip(bar.dates, m_store.clock());
        const QFont font = uiFont(11, QFont::DemiBold);
        painter.setFont(font);
        const double tipWidth = painter.fontMetrics().horizontalAdvance(tip) + 16;
        // Above the bar, or below it on the first row, where above lies under the scales.
        const double tipTop = box.top() - 26 < kTop ? box.bottom() + 4 : box.top() - 26;
        const QRectF tipBox(box.left(), tipTop, tipWidth, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(ThemeColor::Ink));
        painter.drawRoundedRect(tipBox, 6, 6);
        painter.setPen(theme().color(ThemeColor::BgSurface));
        painter.drawText(tipBox, Qt::AlignCenter, tip);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Pointer and keys

void RoadmapTimeline::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_roadmap) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Taking focus runs focusInEvent(), which may pick the first bar when none is remembered. The
    // bar under the pointer is therefore assigned afterwards.
    setFocus(Qt::MouseFocusReason);
    const QPointF pos = event->position();
    if (const Milestone* milestone = milestoneAt(pos)) {
        openMilestone(*milestone);
        return;
    }
    const std::optional<BarHit> hit = barAt(pos);
    if (!hit) {
        return;
    }
    const Initiative* initiative = item(hit->bar->itemId);
    m_focusedItem = initiative->id;
    m_pressPos = pos;
    // The drag keeps the pressed position and the original dates, so each move is measured from
    // the start and rounding to whole days does not add up. With moved still false, a release
    // without movement can be told from a drag.
    m_drag = BarDrag{.itemId = initiative->id,
                     .mode = hit->mode,
                     .startX = pos.x(),
                     .origStart = initiative->start,
                     .origEnd = initiative->end,
                     .deltaDays = 0,
                     .moved = false};
    // The new layout marks the bar as dragged, which raises it above the others. The hit found
    // above points into the old layout and must not be used from here on.
    relayout();
}

void RoadmapTimeline::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (m_drag) {
        // An empty result means that there is no new drag state to take over. The lane may still
        // have changed, so it is checked separately below.
        std::optional<BarDrag> next = dragBarTo(*m_drag, pos.x(), m_range.pxPerDay);
        // The day offset reads only the pointer's x, but a bar carried straight up or down to another lane has
        // moved too: without this its release would count as a click.
        if (!next && !m_drag->moved && QLineF(m_pressPos, pos).length() > kDragThreshold) {
            next = *m_drag;
            next->moved = true;
        }
        std::optional<QString> lane = m_dragLane;
        // Only a bar moved as a whole can change lane; dragging one of its ends keeps it where it
        // is. Over no lane the value is cleared, and relayout() draws the bar in its own lane
        // again.
        if (m_drag->mode == BarDragMode::Move && (next ? next->moved : m_drag->moved)) {
            const TimelineLane* under = laneAt(pos.y());
            lane = under ? std::optional<QString>(under->laneId) : std::nullopt;
        }
        // Pointer moves within the same day and lane change nothing visible, so they do not cause
        // a new layout.
        if (next || lane != m_dragLane) {
            if (next) {
                m_drag = next;
            }
            m_dragLane = lane;
            relayout();
        }
        // Hover and cursor stay as they were during a drag, even when the pointer passes over
        // other bars.
        return;
    }
    const std::optional<BarHit> hit = barAt(pos);
    const QString hovered = hit ? hit->bar->itemId : QString();
    if (hovered != m_hoveredItem) {
        m_hoveredItem = hovered;
        viewport()->update();
    }
    if (hit) {
        viewport()->setCursor(hit->mode == BarDragMode::Move ? Qt::PointingHandCursor : Qt::SizeHorCursor);
    } else {
        viewport()->setCursor(milestoneAt(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void RoadmapTimeline::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_drag || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // The drag is copied and cleared before the relayout and the store write, so that a
    // setRoadmap() caused by the write finds no drag left and lays out the record alone.
    const BarDrag drag = *m_drag;
    m_drag.reset();
    m_dragLane.reset();
    const TimelineLane* under = laneAt(event->position().y());
    // The id is copied because the lane pointer does not outlive the relayout() below.
    const std::optional<QString> laneUnder = under ? std::optional<QString>(under->laneId) : std::nullopt;
    const std::optional<BarDragCommit> commit = releaseBarDrag(drag, laneUnder, m_store.clock());
    relayout();
    // Without anything to commit, the press is taken as a click and opens the initiative.
    if (!commit) {
        Q_EMIT initiativeOpened(drag.itemId);
        return;
    }
    // Both dates are written in one update even when only one end was dragged. The lane is added
    // only if the commit carries one, so an ordinary move does not touch it.
    FieldChanges changes{{QStringLiteral("start"), commit->dates.start}, {QStringLiteral("end"), commit->dates.end}};
    if (commit->laneId) {
        changes.append({QStringLiteral("laneId"), *commit->laneId});
    }
    updateInitiative(m_store, m_roadmap->id, drag.itemId, changes, false);
}

void RoadmapTimeline::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double clicks count only on the empty part of a lane. On a bar, the first press and release
    // of the pair have already been handled as a click.
    if (event->button() != Qt::LeftButton || !m_roadmap || barAt(event->position()) || event->position().y() < kTop) {
        return;
    }
    const TimelineLane* under = laneAt(event->position().y());
    if (!under) {
        return;
    }
    // Adding the scroll value gives the content position that dateAt() expects: 300 in the
    // viewport with a scroll of 1200 is 1500.
    const double x = event->position().x() + horizontalScrollBar()->value();
    const QString start = m_range.dateAt(x).toString(Qt::ISODate);
    const QString id = createInitiative(m_store, m_roadmap->id,
                                        {{QStringLiteral("laneId"), under->laneId}, {QStringLiteral("start"), start}});
    if (!id.isEmpty()) {
        Q_EMIT initiativeOpened(id);
    }
}

// Nothing has been written during the drag, so dropping its state and laying out the record again
// is enough to put the bar back.
void RoadmapTimeline::cancelDrag() {
    if (m_drag) {
        m_drag.reset();
        m_dragLane.reset();
        relayout();
    }
}

void RoadmapTimeline::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A vertical wheel scrolls the time axis unless Shift is free and the lanes overflow vertically.
    const bool sideways =
        delta.x() != 0 || event->modifiers().testFlag(Qt::ShiftModifier) || verticalScrollBar()->maximum() == 0;
    if (!sideways) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // A horizontal movement takes precedence when the event carries both directions.
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    // One wheel notch is 120 units and scrolls one step. A delta of -120 with a step of 70 moves
    // 70 px to the right. Multiplying before the integer division keeps small touchpad deltas: 15
    // gives 1050 / 120 = 8 px, where dividing first would give 0.
    bar->setValue(bar->value() - steps * bar->singleStep() / 120);
    event->accept();
}

void RoadmapTimeline::focusItem(const QString& itemId) {
    m_focusedItem = itemId;
    const QRectF box = barRect(itemId);
    if (!box.isNull()) {
        QScrollBar* bar = horizontalScrollBar();
        // A bar whose left edge is at -80 scrolls by -100, which places it 20 px inside the
        // viewport unless the scroll bar reaches its start first.
        if (box.left() < 0) {
            bar->setValue(bar->value() + int(box.left()) - 20);
        } else if (box.right() > viewport()->width()) {
            bar->setValue(bar->value() + int(std::min(box.left(), box.right() - viewport()->width())) - 20);
        }
    }
    viewport()->update();
}

bool RoadmapTimeline::focusNextPrevChild(bool next) {
    // Tab walks through the bars in lane order before leaving the timeline.
    QStringList order;
    for (const TimelineLane& placed : m_lanes) {
        for (const TimelineBar& bar : placed.bars) {
            order.append(bar.itemId);
        }
    }
    // The walk applies only while the timeline has the focus.
    if (hasFocus() && !order.isEmpty()) {
        const qsizetype at = order.indexOf(m_focusedItem);
        // When the remembered bar is not in the layout, Tab starts at the first and Shift+Tab at
        // the last. Stepping past either end gives an index outside the list, and the base class
        // then moves the focus to another widget.
        const qsizetype to = at < 0 ? (next ? 0 : order.size() - 1) : at + (next ? 1 : -1);
        if (to >= 0 && to < order.size()) {
            focusItem(order[to]);
            return true;
        }
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void RoadmapTimeline::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // A bar remembered from an earlier visit keeps the focus. Otherwise the first bar is chosen,
    // passing over lanes that have none.
    if (m_focusedItem.isEmpty() && !m_lanes.isEmpty()) {
        for (const TimelineLane& placed : m_lanes) {
            if (!placed.bars.isEmpty()) {
                m_focusedItem = placed.bars.first().itemId;
                break;
            }
        }
    }
    viewport()->update();
}

void RoadmapTimeline::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Moves both dates by the same number of days, so the length stays the same: with 7 days, 30 March
// to 10 April becomes 6 April to 17 April. An initiative that no longer exists is ignored.
void RoadmapTimeline::nudgeFocused(int days) {
    const Initiative* initiative = item(m_focusedItem);
    if (!initiative) {
        return;
    }
    const Clock& clock = m_store.clock();
    updateInitiative(
        m_store, m_roadmap->id, initiative->id,
        {{QStringLiteral("start"),
          addDaysIso(timelineDay(initiative->start, clock).toString(Qt::ISODate), days, clock)},
         {QStringLiteral("end"), addDaysIso(timelineDay(initiative->end, clock).toString(Qt::ISODate), days, clock)}});
}

void RoadmapTimeline::keyPressEvent(QKeyEvent* event) {
    // Escape is checked before the focused bar, so a drag can be cancelled whatever has the focus.
    // Without a drag the key is handled like any other.
    if (event->key() == Qt::Key_Escape && m_drag) {
        cancelDrag();
        return;
    }
    if (!item(m_focusedItem)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Shift turns the step from a day into a week. With a focused bar the left and right arrows
    // move it in time and no longer reach the base class, which would scroll.
    const int step = event->modifiers().testFlag(Qt::ShiftModifier) ? 7 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        nudgeFocused(-step);
        return;
    case Qt::Key_Right:
        nudgeFocused(step);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT initiativeOpened(m_focusedItem);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// Tooltips and the pointer's leaving arrive as events of the viewport, so they are handled here.
// The rest goes on to the base class, which dispatches paint and mouse events from it.
bool RoadmapTimeline::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_roadmap) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (const std::optional<BarHit> hit = barAt(help->pos())) {
            tip = barTooltip(*item(hit->bar->itemId), m_pct.value(hit->bar->itemId), m_store.clock());
        } else if (const Milestone* milestone = milestoneAt(help->pos())) {
            tip = milestone->title + QStringLiteral(" · ") +
                  formatIt(timelineDay(milestone->date, m_store.clock()), QStringLiteral("d MMM yyyy"));
        }
        // Over an empty spot the tip left from the previous bar or milestone has to be hidden
        // explicitly.
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    // No move event follows once the pointer is outside, so without this the last bar would stay
    // highlighted.
    if (event->type() == QEvent::Leave && !m_hoveredItem.isEmpty()) {
        m_hoveredItem.clear();
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// The milestone's popover: title, date, colour and deletion, each written at once.

void RoadmapTimeline::openMilestone(const Milestone& milestone) {
    // Only one milestone popover is kept, so an earlier one is discarded before the new one takes
    // its place.
    if (m_milestonePopover) {
        m_milestonePopover->deleteLater();
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("milestonePopover"));
    popover->setRequestedWidth(kMilestonePopoverWidth);
    m_milestonePopover = popover;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    // The handlers capture the store and the ids by value. The milestone reference belongs to the
    // current record, which the first edit made in the popover may replace.
    AppStore* store = &m_store;
    const QString roadmapId = m_roadmap->id;
    const QString id = milestone.id;

    auto* title = new InlineField(InlineField::Mode::SingleLine, content);
    title->setObjectName(QStringLiteral("milestoneTitle"));
    title->setAccessibleName(tr("Titolo"));
    title->setTextFont(uiFont(14, QFont::DemiBold));
    title->setText(milestone.title);
    title->setAutoFocus(true);
    // Only typing in the focused field is written. The content widget is the context of these
    // connections, so they end when it is destroyed.
    connect(title, &InlineField::edited, content, [store, roadmapId, id, title](const QString& value) {
        if (title->hasFocus()) {
            editMilestone(*store, roadmapId, id, {{QStringLiteral("title"), value}});
        }
    });
    column->addWidget(title);

    auto* date = new DateField(m_store.clock(), content);
    date->setObjectName(QStringLiteral("milestoneDate"));
    date->setDate(milestone.date);
    connect(date, &DateField::dateEdited, content, [store, roadmapId, id](const Nullable<QString>& value) {
        // A cleared date is written as an empty string, since the value may be absent.
        editMilestone(*store, roadmapId, id, {{QStringLiteral("date"), value.value_or(QString())}});
    });
    column->addWidget(date);

    auto* colors = new ColorSwatches(content);
    colors->setObjectName(QStringLiteral("milestoneColor"));
    colors->setChosen(milestone.color);
    connect(colors, &ColorSwatches::colorPicked, content, [store, roadmapId, id, colors](const QString& color) {
        editMilestone(*store, roadmapId, id, {{QStringLiteral("color"), color}});
        // The popover is not rebuilt when the record changes, so the chosen swatch has to be
        // updated by hand.
        colors->setChosen(color);
    });
    column->addWidget(colors);

    auto* remove = new Button(tr("Elimina milestone"), Button::Style::Ghost, content);
    remove->setObjectName(QStringLiteral("milestoneDelete"));
    remove->setIcon(lineIcon(LineIcon::Trash, ThemeColor::Danger, 14));
    remove->setIconSize(iconBesideLabelSize(14));
    setTextColor(remove, ThemeColor::Danger);
    closeThenRun(remove, popover, [store, roadmapId, id] { deleteMilestone(*store, roadmapId, id); });
    column->addWidget(remove, 0, Qt::AlignLeft);

    popover->setContent(content);
    // milestoneRect() is in viewport coordinates. Adding the viewport's origin within the window
    // gives the anchor in window coordinates.
    popover->open(PopoverAnchor::at(milestoneRect(id).toRect().translated(viewport()->mapTo(window(), QPoint()))));
}

} // namespace velaro
