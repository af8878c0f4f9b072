/*
 * Shows a due date as a pill with a calendar icon and a label relative to today. setDate() stores
 * the date and refreshes tooltip, accessible name, visibility and size. Label and urgency are not
 * stored but worked out from the clock whenever the chip is measured or painted, so calling
 * setDate() again after midnight brings everything up to date.
 */
#include "ui/widgets/DueDateChip.h"

#include "core/util/Dates.h"
#include "ui/widgets/Painting.h"

#include <QPainter>

namespace velaro {

namespace {

constexpr int kHeight = 22;
constexpr int kPadding = 7;
constexpr int kIcon = 11;
constexpr int kTextPx = 12;

// A small calendar: a rounded page with a header bar and two rings.
void paintCalendarIcon(QPainter& painter, const QRectF& box, const QColor& ink) {
    painter.save();
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    // The page starts 1.6 px below the box, so the rings can stick out above it. In an 11 px box
    // it spans 0.6 to 10.4 across, with the rings at 3.4 and 7.6.
    const QRectF page = box.adjusted(0.6, 1.6, -0.6, -0.6);
    painter.drawRoundedRect(page, 2, 2);
    painter.drawLine(QPointF(page.left(), page.top() + 3.2), QPointF(page.right(), page.top() + 3.2));
    painter.drawLine(QPointF(page.left() + 2.8, box.top()), QPointF(page.left() + 2.8, page.top() + 1.4));
    painter.drawLine(QPointF(page.right() - 2.8, box.top()), QPointF(page.right() - 2.8, page.top() + 1.4));
    painter.restore();
}

} // namespace

// The clock is kept by reference and must outlive the chip.
DueDateChip::DueDateChip(QWidget* parent, const Clock& clock) : QWidget(parent), m_clock(clock) {
    setObjectName(QStringLiteral("dueDateChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hide();
    repaintOnThemeChange(this);
}

void DueDateChip::setDate(const QString& isoDate, bool done) {
    m_date = isoDate;
    m_done = done;
    setToolTip(isoDate);
    setAccessibleName(label());
    setVisible(!isoDate.isEmpty());
    updateGeometry();
    update();
}

QString DueDateChip::label() const {
    return relativeDayLabel(m_date, m_clock);
}

QString DueDateChip::urgency() const {
    return dueUrgency(m_date, m_done, m_clock);
}

// Measuring and painting both take the font from here, so a bold label also gets the width of a
// bold label.
QFont DueDateChip::labelFont() const {
    const QString level = urgency();
    const bool bold = level == u"overdue" || level == u"today";
    return uiFont(kTextPx, bold ? QFont::Bold : QFont::Medium);
}

QSize DueDateChip::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    // Apart from the text this is 2 * 7 + 11 + 5 = 30 px, the 5 being the gap between icon and
    // label.
    return QSize(2 * kPadding + kIcon + 5 + metrics.horizontalAdvance(label()), kHeight);
}

void DueDateChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString level = urgency();
    QColor ink = theme().color(ThemeColor::Ink2);
    if (level == u"overdue") {
        ink = theme().color(ThemeColor::Danger);
    } else if (level == u"today") {
        ink = theme().color(ThemeColor::Warning);
    }
    // The pill stays 22 px high and is centred when the widget is taller: at a height of 30 it
    // starts at y 4.
    const QRectF box(0, (height() - kHeight) / 2.0, width(), kHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().color(ThemeColor::BgSunken));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    paintCalendarIcon(painter, QRectF(kPadding, box.center().y() - kIcon / 2.0, kIcon, kIcon), ink);
    painter.setFont(labelFont());
    painter.setPen(ink);
    // The text starts at 7 + 11 + 5 = 23 px and may run 2 px into the right padding, slack against
    // clipping.
    painter.drawText(box.adjusted(kPadding + kIcon + 5, 0, -kPadding + 2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     label());
}

} // namespace velaro
