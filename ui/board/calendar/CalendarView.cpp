/*
 * Lays out one month as a grid of days plus a side tray for undated cards, and turns mouse and
 * keyboard moves into date changes in the store. CalendarView keeps the data and the shown month
 * and hands both to the grid, which sorts the cards by day and computes row tops and chip boxes in
 * relayout. Painting, hit testing and dragging read that geometry, so relayout has to follow a
 * change of cards, month, width or expanded days. An invalid QDate stands for the tray, while an
 * empty optional means no target.
 */
#include "ui/board/calendar/CalendarView.h"

#include "core/operations/BoardOperations.h"
#include "core/operations/CardOperations.h"
#include "core/query/FieldValue.h"
#include "core/util/Dates.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>

namespace velaro {

namespace {

constexpr int kMargin = 24;
constexpr int kTrayGap = 12;
constexpr int kWeekdayHeight = 28;
constexpr int kHeadHeight = 26;
constexpr int kChipHeight = 22;
// Two pixels more than the chip height, which leaves the gap between stacked chips.
constexpr int kChipStep = 24;
constexpr int kMoreHeight = 20;
// Room above the tray's first chip: the title takes 8 to 28 px and the hint 28 to 60, so chips
// start at 64.
constexpr int kTrayHead = 64;

qreal area(const QRectF& box) {
    return box.isEmpty() ? 0 : box.width() * box.height();
}

} // namespace

int mostOverlapping(const QRectF& dragged, const QList<QRectF>& targets) {
    int best = -1;
    qreal bestShare = 0;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const qreal shared = area(dragged.intersected(targets[i]));
        // Intersection over union. A chip of 100 by 20 (2000) with 1200 inside a cell of 100 by
        // 104 (10400) scores 1200 / 11200, about 0.11. The same overlap with a larger target
        // scores less, so the tall tray does not win by its size.
        const qreal share = shared / (area(dragged) + area(targets[i]) - shared);
        // Two empty boxes make the division 0 / 0; testing shared first rejects that result. The
        // strict comparison leaves a tie with the earlier target.
        if (shared > 0 && share > bestShare) {
            best = int(i);
            bestShare = share;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------------------------
// CalendarGrid

CalendarGrid::CalendarGrid(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("calendarGrid"));
    // Without tracking, move events arrive just while a button is down, and the hover plus would
    // not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    repaintOnThemeChange(this);
}

void CalendarGrid::setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                           const RecordList<Card>& cards, const QList<FieldDef>& fields, QDate month) {
    // Expanded days survive a refresh of the same month and are forgotten on a change of month.
    // Whole dates are compared, so the caller has to name a month by the same day, which
    // CalendarView does with the first.
    if (month != m_month) {
        m_expanded.clear();
    }
    m_doc = doc;
    m_board = board;
    // Has to be stored before dateField() is called below, since that reads m_view.
    m_view = view;
    m_fields = fields;
    m_month = month;
    const MonthGrid grid = monthGrid(month.year(), month.month());
    m_first = grid.first;
    m_weeks = grid.weeks;
    m_cards.clear();
    m_byDay.clear();
    m_undated.clear();
    const FieldReader read(dateField());
    for (const Ptr<Card>& card : cards) {
        m_cards.insert(card->id, card);
        // A card whose field text gives no valid date goes to the tray. A date outside the grid is
        // still filed in m_byDay, but relayout walks the grid's days and makes no chip for it.
        const QDate day = dateFromIso(read.read(*card).toText());
        if (day.isValid()) {
            m_byDay[day].append(card->id);
        } else {
            m_undated.append(card->id);
        }
    }
    // The new data may lack the carried card; Enter would then send a date change for a card the
    // grid no longer holds.
    if (m_carry && !m_cards.contains(m_carry->cardId)) {
        m_carry.reset();
    }
    relayout();
}

// The tray is shown in full; a day is cut to kMaxChips until it is expanded. A day without cards
// gives an empty list.
QStringList CalendarGrid::chipsOf(QDate day) const {
    if (!day.isValid()) {
        return m_undated;
    }
    const QStringList all = m_byDay.value(day);
    return m_expanded.contains(day) ? all : all.mid(0, kMaxChips);
}

// Six cards on a day give 6 - 4 = 2, and 0 once the day is expanded.
int CalendarGrid::hiddenOf(QDate day) const {
    return day.isValid() ? int(m_byDay.value(day).size() - chipsOf(day).size()) : 0;
}

int CalendarGrid::gridWidth() const {
    // A widget 900 wide leaves 900 - 48 - 12 - 230 = 610, so a cell is 87 px after integer
    // division. The floor of 280 keeps 40 px for a day in a narrow window, at the cost of the
    // tray's right side.
    return std::max(7 * 40, width() - 2 * kMargin - kTrayGap - kTrayWidth);
}

int CalendarGrid::rowHeight(int week) const {
    int tallest = kMinRowHeight;
    for (int d = 0; d < 7; ++d) {
        const QDate day = m_first.addDays(week * 7 + d);
        const int chips = int(chipsOf(day).size());
        // Three chips need 26 + 72 + 6 = 104, exactly the minimum height; four chips and the line
        // for hidden cards need 26 + 96 + 20 + 6 = 148. The fullest day sets the height of its
        // week.
        tallest = std::max(tallest, kHeadHeight + chips * kChipStep + (hiddenOf(day) ? kMoreHeight : 0) + 6);
    }
    return tallest;
}

// The width is ignored because chip titles are elided to one line, so the height follows from the
// number of chips. The taller of month and tray counts: five rows of 104 end at 548, but 20
// undated cards need 28 + 64 + 480 + 8 = 580, which gives 604 with the margin.
int CalendarGrid::heightForWidth(int) const {
    int height = kWeekdayHeight;
    for (int w = 0; w < m_weeks; ++w) {
        height += rowHeight(w);
    }
    return std::max(height, kWeekdayHeight + kTrayHead + int(m_undated.size()) * kChipStep + 8) + kMargin;
}

QSize CalendarGrid::sizeHint() const {
    return QSize(900, heightForWidth(900));
}

// Rebuilds the geometry in order of dependency: cellRect and trayRect read m_rowTops, so the tops
// come first and the chip boxes after. Chips are listed day by day and then the tray, and
// focusOrder passes that order on to the arrow keys.
void CalendarGrid::relayout() {
    m_rowTops.clear();
    int y = kWeekdayHeight;
    for (int w = 0; w < m_weeks; ++w) {
        m_rowTops.append(y);
        y += rowHeight(w);
    }
    // One entry more than there are weeks: the bottom of the last row, so that a row's height is
    // the difference of two neighbours.
    m_rowTops.append(y);
    m_chips.clear();
    for (int i = 0; i < 7 * m_weeks; ++i) {
        const QDate day = m_first.addDays(i);
        const QRect cell = cellRect(day);
        int top = cell.top() + kHeadHeight;
        // Cards over the day's limit get no box here, so they cannot be painted, hit or focused
        // until the day is expanded.
        for (const QString& id : chipsOf(day)) {
            m_chips.append({id, QRect(cell.left() + 4, top, cell.width() - 8, kChipHeight)});
            top += kChipStep;
        }
    }
    const QRect tray = trayRect();
    int top = tray.top() + kTrayHead;
    for (const QString& id : m_undated) {
        m_chips.append({id, QRect(tray.left() + 8, top, tray.width() - 16, kChipHeight)});
        top += kChipStep;
    }
    // The scroll area fits the grid to its viewport; this minimum is what makes it scroll when the
    // content is taller.
    setMinimumHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

void CalendarGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Cell widths follow the widget's width. The minimum height set inside does not depend on it,
    // so it comes out the same and the resize settles.
    relayout();
}

QRect CalendarGrid::cellRect(QDate day) const {
    if (!day.isValid()) {
        return trayRect();
    }
    const qint64 index = m_first.daysTo(day);
    // The row-top check covers calls made before relayout has filled the list, since entry week +
    // 1 is read below.
    if (index < 0 || index >= 7 * m_weeks || m_rowTops.size() <= m_weeks) {
        return {};
    }
    // Index 16 falls in week 16 / 7 = 2 and column 16 % 7 = 2, both counted from zero.
    const int week = int(index / 7);
    const int column = int(index % 7);
    const int cellWidth = gridWidth() / 7;
    return QRect(kMargin + column * cellWidth, m_rowTops[week], cellWidth, m_rowTops[week + 1] - m_rowTops[week]);
}

QRect CalendarGrid::trayRect() const {
    // The tray ends level with the month unless its own chips need more room.
    const int bottom = std::max(m_rowTops.isEmpty() ? 0 : m_rowTops.last(),
                                kWeekdayHeight + kTrayHead + int(m_undated.size()) * kChipStep + 8);
    return QRect(kMargin + gridWidth() + kTrayGap, kWeekdayHeight, kTrayWidth, bottom - kWeekdayHeight);
}

// Empty for a card that has no chip, such as one hidden by its day's limit.
QRect CalendarGrid::chipRect(const QString& cardId) const {
    for (const Chip& chip : m_chips) {
        if (chip.cardId == cardId) {
            return chip.box;
        }
    }
    return {};
}

QRect CalendarGrid::moreRect(QDate day) const {
    const QRect cell = cellRect(day);
    // hiddenOf gives 0 for the tray, so an invalid date ends here too.
    if (cell.isNull() || !hiddenOf(day)) {
        return {};
    }
    // With four chips the line starts 26 + 96 = 122 px down the cell and ends at 142, inside the
    // row height of 148.
    return QRect(cell.left() + 4, cell.top() + kHeadHeight + int(chipsOf(day).size()) * kChipStep, cell.width() - 8,
                 kMoreHeight);
}

QRect CalendarGrid::plusRect(QDate day) const {
    const QRect cell = cellRect(day);
    // Ends 3 + 20 = 23 px down, clear of the first chip at 26. The tray gets no plus, having no
    // day to give a new card.
    return cell.isNull() || !day.isValid() ? QRect() : QRect(cell.right() - 24, cell.top() + 3, 20, 20);
}

QString CalendarGrid::chipAt(const QPoint& pos) const {
    for (const Chip& chip : m_chips) {
        if (chip.box.contains(pos)) {
            return chip.cardId;
        }
    }
    return {};
}

// Walks the month's cells and leaves out the tray, so a point over the tray gives no day.
std::optional<QDate> CalendarGrid::dayAt(const QPoint& pos) const {
    for (int i = 0; i < 7 * m_weeks; ++i) {
        if (cellRect(m_first.addDays(i)).contains(pos)) {
            return m_first.addDays(i);
        }
    }
    return std::nullopt;
}

// Draws a chip in its place, or as the copy under the pointer when floating. m_board is used
// unchecked: chips come from setData, which CalendarView calls just when it has a board.
void CalendarGrid::paintChip(QPainter& painter, const Card& card, const QRectF& box, bool floating) {
    const Column* column = m_board->column(card.status);
    const Tone tone = theme().tone(column ? column->color : QString());
    const bool done = column && column->category == u"done";
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The floating copy keeps full strength while the chip it came from fades to 0.4; that test
    // comes before the one for done cards, so a dragged done card takes 0.4 and not 0.7.
    if (floating) {
        paintSoftShadow(painter, box, Theme::RadiusXs, 3);
    } else if (m_drag && m_drag->cardId == card.id) {
        painter.setOpacity(0.4);
    } else if (done) {
        painter.setOpacity(0.7);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.background);
    painter.drawRoundedRect(box, Theme::RadiusXs, Theme::RadiusXs);
    qreal left = box.left() + 6;
    if (!card.icon.isEmpty() && !floating) {
        painter.setPen(tone.ink);
        paintEmoji(painter, QRectF(left, box.top() + 4, 14, 14), card.icon, emojiFont(12));
        left += 18;
    }
    QFont font = uiFont(12);
    font.setStrikeOut(done && !floating);
    painter.setFont(font);
    painter.setPen(tone.ink);
    const QString title = card.title.isEmpty() ? tr("Senza titolo") : card.title;
    const QRectF text(left, box.top(), box.right() - 6 - left, box.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(title, Qt::ElideRight, text.width()));
    painter.restore();
    // Painted after restore, so that the opacity of a faded chip does not weaken the ring.
    if (!floating && hasFocus() && (card.id == m_focusId || card.id == carriedId())) {
        paintFocusRing(painter, box.adjusted(-2, -2, 2, 2), Theme::RadiusXs + 2);
    }
}

// Paints from back to front: month, cells, lines, tray, chips and last the dragged copy, which has
// to stay above the rest. m_rowTops.last() needs a relayout to have run; Qt sends a resize event
// before a widget is first shown, and that fills the list.
void CalendarGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor line = theme().color(ThemeColor::Line);
    const QColor sky = withAlpha(theme().tone(u"sky").background, 0.9);
    const int cellWidth = gridWidth() / 7;
    const QStringList weekdays{tr("Lun"), tr("Mar"), tr("Mer"), tr("Gio"), tr("Ven"), tr("Sab"), tr("Dom")};
    painter.setFont(uiFont(11, QFont::DemiBold));
    painter.setPen(theme().color(ThemeColor::Ink3));
    for (int d = 0; d < 7; ++d) {
        painter.drawText(QRect(kMargin + d * cellWidth + 8, 0, cellWidth - 8, kWeekdayHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, weekdays[d]);
    }
    const QDate today = m_store.clock().today();
    const std::optional<QDate> target = m_drag ? m_drag->target : std::nullopt;
    const std::optional<QDate> carriedTo = m_carry ? std::optional<QDate>(m_carry->day) : std::nullopt;
    // One fill for the month and lines for the grid: each large fill costs the raster engine a round of its threads.
    const QRect month(kMargin, kWeekdayHeight, cellWidth * 7, m_rowTops.last() - kWeekdayHeight);
    painter.fillRect(month, theme().color(ThemeColor::BgSurface));
    for (int i = 0; i < 7 * m_weeks; ++i) {
        const QDate day = m_first.addDays(i);
        const QRect cell = cellRect(day);
        const bool outside = day.month() != m_month.month();
        if (outside) {
            painter.fillRect(cell, theme().color(ThemeColor::BgSunken));
        }
        if ((target && *target == day) || (carriedTo && *carriedTo == day)) {
            painter.fillRect(cell, sky);
        }
        const QString number = QString::number(day.day());
        const QFont font = uiFont(12, day == today ? QFont::DemiBold : QFont::Normal);
        painter.setFont(font);
        // The box is 18 px high, so the corner radius of 9 used for today rounds it into a pill.
        const QRect numberBox(cell.left() + 6, cell.top() + 4, QFontMetrics(font).horizontalAdvance(number) + 12, 18);
        if (day == today) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().color(ThemeColor::Accent));
            painter.drawRoundedRect(numberBox, 9, 9);
            painter.restore();
        }
        painter.setPen(theme().color(day == today ? ThemeColor::AccentInk
                                     : outside    ? ThemeColor::Ink3
                                                  : ThemeColor::Ink2));
        painter.drawText(numberBox, Qt::AlignCenter, number);
        if (m_hoverDay && *m_hoverDay == day && !m_drag) {
            paintPlus(painter, QRectF(plusRect(day)).adjusted(5, 5, -5, -5), theme().color(ThemeColor::Ink2));
        }
        if (const int hidden = hiddenOf(day)) {
            painter.setFont(uiFont(11, QFont::Medium));
            painter.setPen(theme().color(ThemeColor::Ink2));
            painter.drawText(moreRect(day).adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             tr("+%1 altre").arg(hidden));
        }
    }
    // The lines follow the cell fills, which would otherwise cover them.
    painter.setPen(line);
    for (int d = 0; d <= 7; ++d) {
        painter.drawLine(month.left() + d * cellWidth, month.top(), month.left() + d * cellWidth, month.bottom());
    }
    for (const int top : std::as_const(m_rowTops)) {
        painter.drawLine(month.left(), top, month.right(), top);
    }
    const QRect tray = trayRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, 1));
    // An empty optional must not light up the tray, so the target's presence is tested before its
    // validity.
    painter.setBrush((target && !target->isValid()) || (carriedTo && !carriedTo->isValid())
                         ? sky
                         : theme().color(ThemeColor::BgSurface));
    painter.drawRoundedRect(QRectF(tray).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
    painter.restore();
    painter.setFont(uiFont(13, QFont::DemiBold));
    painter.setPen(theme().color(ThemeColor::Ink));
    painter.drawText(QRect(tray.left() + 10, tray.top() + 8, tray.width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Senza data · %1").arg(m_undated.size()));
    painter.setFont(uiFont(11));
    painter.setPen(theme().color(ThemeColor::Ink3));
    painter.drawText(QRect(tray.left() + 10, tray.top() + 28, tray.width() - 20, 32), Qt::TextWordWrap,
                     tr("Trascina una card su un giorno per pianificarla."));
    for (const Chip& chip : std::as_const(m_chips)) {
        if (const Ptr<Card> card = m_cards.value(chip.cardId)) {
            paintChip(painter, *card, chip.box, false);
        }
    }
    if (m_drag) {
        // setData does not end a drag, so the dragged card may have left the data; then no copy is
        // drawn.
        if (const Ptr<Card> card = m_cards.value(m_drag->cardId)) {
            paintChip(painter, *card, m_drag->box, true);
        }
    }
}

void CalendarGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Comes before the button check, so a right click takes the focus as well.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_pressedId = chipAt(pos);
    // Set just for a press on a chip, so that a drag cannot start from empty space.
    m_pressAt = m_pressedId.isEmpty() ? std::nullopt : std::optional<QPointF>(event->position());
    if (!m_pressedId.isEmpty()) {
        m_focusId = m_pressedId;
        update();
    }
}

void CalendarGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // manhattanLength adds both axes, so 2 px right and 2 px down already reach the threshold of
    // 4.
    if (m_pressAt && !m_drag && (pos - *m_pressAt).manhattanLength() >= kDragThreshold) {
        const QRectF box = chipRect(m_pressedId);
        // The second value is the pointer's offset inside the chip; subtracting it on later moves
        // keeps the chip from jumping to the pointer.
        m_drag = Drag{m_pressedId, *m_pressAt - box.topLeft(), box, std::nullopt};
    }
    if (m_drag) {
        m_drag->box.moveTopLeft(pos - m_drag->grab);
        // The two lists run in parallel. With five weeks, indexes 0 to 34 are days and 35 is the
        // tray, entered as an invalid date.
        QList<QRectF> targets;
        QList<QDate> days;
        for (int i = 0; i < 7 * m_weeks; ++i) {
            days.append(m_first.addDays(i));
            targets.append(cellRect(days.last()));
        }
        days.append(QDate());
        targets.append(trayRect());
        const int best = mostOverlapping(m_drag->box, targets);
        // No value makes the release do nothing, while an invalid date sends the card to the tray,
        // so the two have to stay apart.
        m_drag->target = best < 0 ? std::nullopt : std::optional<QDate>(days[best]);
        update();
        return;
    }
    const std::optional<QDate> day = dayAt(pos.toPoint());
    // Repaints on a change of day instead of on each pixel of movement.
    if (day != m_hoverDay) {
        m_hoverDay = day;
        update();
    }
}

void CalendarGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Both states are taken out before the button check, so releasing another button ends the drag
    // too, without a drop.
    const std::optional<Drag> drag = std::exchange(m_drag, std::nullopt);
    const bool pressed = std::exchange(m_pressAt, std::nullopt).has_value();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (drag) {
        update();
        // A drop outside every day and the tray changes nothing.
        if (drag->target) {
            drop(drag->cardId, *drag->target);
        }
        return;
    }
    // A click needs press and release on the same chip; movement below the drag threshold still
    // counts as one.
    if (pressed && chipAt(pos) == m_pressedId) {
        m_store.openCard(m_pressedId);
        return;
    }
    for (int i = 0; i < 7 * m_weeks; ++i) {
        const QDate day = m_first.addDays(i);
        // Days without hidden cards give an empty rectangle, which contains no point.
        if (moreRect(day).contains(pos)) {
            m_expanded.insert(day);
            relayout();
            return;
        }
        // The hover test ties the click to the plus that is painted. The new card gets this day in
        // the date field the calendar is showing.
        if (m_hoverDay == day && plusRect(day).contains(pos)) {
            createCard(m_store, m_board->id, {{dateField(), isoDate(day)}}, {CardPosition::End, true});
            return;
        }
    }
}

// Move events stop outside the widget, so without this the plus would stay on the last day.
void CalendarGrid::leaveEvent(QEvent* event) {
    m_hoverDay.reset();
    update();
    QWidget::leaveEvent(event);
}

// Pointer and keyboard moves both end here. The tray's invalid date becomes an empty text, and the
// grid keeps its old lists until setData brings new ones.
void CalendarGrid::drop(const QString& cardId, QDate day) {
    // Recorded even on the day the card had: the person moved it there.
    moveCardDate(m_store, cardId, dateField(), day.isValid() ? isoDate(day) : QString());
}

QList<QString> CalendarGrid::focusOrder() const {
    QList<QString> ids;
    for (const Chip& chip : m_chips) {
        ids.append(chip.cardId);
    }
    return ids;
}

// The carried mode returns before the focus code, so an arrow does one or the other. With no card
// carried, arrows move the focus, and Space or Enter picks up the focused card.
void CalendarGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_carry) {
        // Carried with the keyboard: the arrows move it a day or a week, Enter or Space drops it, Escape cancels.
        QDate& day = m_carry->day;
        const QDate last = m_first.addDays(7 * m_weeks - 1);
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int step = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : key == Qt::Key_Up ? -7 : 7;
            // From the tray, Left or Up enters at the last day and Right or Down at the first.
            // Past the end, Right or Down leads to the tray; before the start, Left or Up changes
            // nothing.
            if (!day.isValid()) {
                day = step < 0 ? last : m_first; // out of the tray, back into the month
            } else if (day.addDays(step) >= m_first && day.addDays(step) <= last) {
                day = day.addDays(step);
            } else if (key == Qt::Key_Right || key == Qt::Key_Down) {
                day = QDate(); // past the month's end: the tray
            }
            update();
            break;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            // The copy is needed because the carry ends before the drop. The reference day points
            // into the emptied optional from here on and must not be read.
            const Carry carry = *std::exchange(m_carry, std::nullopt);
            drop(carry.cardId, carry.day);
            break;
        }
        case Qt::Key_Escape:
            m_carry.reset();
            update();
            break;
        default:
            // Keys not handled here leave the card carried.
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        return;
    }
    const QList<QString> order = focusOrder();
    const qsizetype at = order.indexOf(m_focusId);
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (!order.isEmpty()) {
            const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
            // An unknown focus starts at the first chip, and the clamp stops at both ends: of
            // three chips, a step on from index 2 gives 3 and is held at 2. Up and Down move by
            // one chip here, not by a week.
            m_focusId = order[std::clamp<qsizetype>(at < 0 ? 0 : at + (back ? -1 : 1), 0, order.size() - 1)];
            update();
        }
        event->accept();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // m_focusId can outlast its card, so the lookup decides whether there is something to
        // carry.
        if (const Ptr<Card> card = m_cards.value(m_focusId)) {
            // Starts at the card's present date, or in the tray when it has none, so the arrows
            // count from there.
            m_carry = Carry{card->id, dateFromIso(fieldValue(*card, dateField()).toText())};
            update();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

// Chips and plus are painted, not widgets of their own, so their tooltips are found by hit
// testing.
bool CalendarGrid::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        const QString id = chipAt(help->pos());
        if (const Ptr<Card> card = m_cards.value(id)) {
            const Column* column = m_board->column(card->status);
            // Both values go into one arg call, so a title that contains "%2" is not taken for the
            // second placeholder.
            tip = QStringLiteral("%1 · %2").arg(card->title.isEmpty() ? tr("Senza titolo") : card->title,
                                                column ? column->name : QString());
        } else if (const std::optional<QDate> day = dayAt(help->pos()); day && plusRect(*day).contains(help->pos())) {
            tip = tr("Nuova card in questo giorno");
        }
        // An empty tip also clears the tooltip of the spot the pointer was on before.
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// ---------------------------------------------------------------------------------------------------------------
// CalendarView

CalendarView::CalendarView(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("calendarView"));
    m_month = store.clock().today();
    m_month = QDate(m_month.year(), m_month.month(), 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(kMargin, 0, kMargin, 0);
    head->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("calendarMonth"));
    m_title->setFont(uiFont(17, QFont::DemiBold));
    setTextColor(m_title, ThemeColor::Ink);
    // Keeps the arrows from shifting between short and long month names.
    m_title->setMinimumWidth(170);
    head->addWidget(m_title);
    const auto arrow = [this](const QString& name, LineIcon icon, const QString& tip, int months) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(lineIcon(icon, ThemeColor::Ink2, 16));
        button->setFixedSize(28, 28);
        // months is copied into the handler because the parameter is gone by the time of the
        // click.
        connect(button, &QToolButton::clicked, this, [this, months] { showMonth(m_month.addMonths(months)); });
        return button;
    };
    head->addWidget(arrow(QStringLiteral("calendarPrevious"), LineIcon::ArrowLeft, tr("Mese precedente"), -1));
    auto* today = new Button(tr("Oggi"), Button::Style::Secondary, this);
    today->setObjectName(QStringLiteral("calendarToday"));
    connect(today, &Button::clicked, this, [this] { showMonth(m_store.clock().today()); });
    head->addWidget(today);
    head->addWidget(arrow(QStringLiteral("calendarNext"), LineIcon::ArrowRight, tr("Mese successivo"), 1));
    head->addStretch(1);
    m_field = new SegmentedSwitch(
        {{QStringLiteral("dueDate"), tr("Scadenza")}, {QStringLiteral("startDate"), tr("Inizio")}}, this);
    m_field->setObjectName(QStringLiteral("calendarField"));
    connect(m_field, &SegmentedSwitch::chosen, this, [this](const QString& field) {
        if (m_board) {
            // Changes the stored view, not m_view; the grid follows when setData brings the new
            // one. The lambda holds references, so it has to run before updateView returns.
            updateView(m_store, m_board->id, m_view.id,
                       [&](BoardView& view, DocumentDraft&) { view.dateField = field; });
        }
    });
    head->addWidget(m_field);
    column->addLayout(head);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("calendarScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Leaves the arrow keys to the grid; a focused scroll area would scroll with them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_grid = new CalendarGrid(store, m_scroll);
    m_scroll->setWidget(m_grid);
    column->addWidget(m_scroll, 1);
}

// Keeps what it is given, so that showMonth can refill the grid without new data from the caller.
void CalendarView::setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                           const RecordList<Card>& cards, const QList<FieldDef>& fields) {
    m_doc = doc;
    m_board = board;
    m_view = view;
    m_cards = cards;
    m_fields = fields;
    refresh();
}

void CalendarView::showMonth(QDate month) {
    // Reduced to the first, so 14 May and 1 May name the same month. Pressing the today button in
    // the month on show then hands the grid an equal date, and its expanded days stay open.
    m_month = QDate(month.year(), month.month(), 1);
    refresh();
}

void CalendarView::refresh() {
    QString title = formatIt(m_month, QStringLiteral("MMMM yyyy"));
    if (!title.isEmpty()) {
        title[0] = title[0].toUpper();
    }
    m_title->setText(title);
    // Values other than startDate count as dueDate, the same rule as in CalendarGrid::dateField,
    // so switch and grid agree.
    m_field->setValue(m_view.dateField == u"startDate" ? QStringLiteral("startDate") : QStringLiteral("dueDate"));
    // Before the first setData the month buttons change the title and leave the grid alone.
    if (m_board) {
        m_grid->setData(m_doc, m_board, m_view, m_cards, m_fields, m_month);
    }
}

} // namespace velaro
