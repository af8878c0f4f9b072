/*
 * Keeps a date as ISO text and shows it as day, month and year in a line edit. Typed text passes
 * through commitText() and a calendar pick goes straight to commit(), which stores the date,
 * rewrites the input and emits dateEdited if the value changed. setDate() comes from outside and
 * bypasses commit(), so it emits nothing. The clock is held by reference and must outlive the
 * field.
 */
#include "ui/widgets/DateField.h"

#include "core/util/Dates.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace velaro {

namespace {

const QString kShownFormat = QStringLiteral("dd/MM/yyyy");

} // namespace

DateField::DateField(const Clock& clock, QWidget* parent) : QWidget(parent), m_clock(clock) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("dateFieldInput"));
    m_input->setPlaceholderText(tr("gg/mm/aaaa"));
    styleField(m_input);
    m_calendarButton = new QToolButton(this);
    m_calendarButton->setObjectName(QStringLiteral("dateFieldCalendar"));
    m_calendarButton->setAutoRaise(true);
    m_calendarButton->setCursor(Qt::PointingHandCursor);
    m_calendarButton->setIcon(lineIcon(LineIcon::Calendar, ThemeColor::Ink2));
    m_calendarButton->setToolTip(tr("Scegli dal calendario"));
    row->addWidget(m_input, 1);
    row->addWidget(m_calendarButton);
    setFocusProxy(m_input);

    connect(m_input, &QLineEdit::editingFinished, this, &DateField::commitText);
    connect(m_calendarButton, &QToolButton::clicked, this, &DateField::openCalendar);
}

void DateField::setDate(const Nullable<QString>& date) {
    m_date = date;
    // The stored date changes at once, but text being typed is not overwritten.
    if (!m_input->hasFocus()) {
        showDate();
    }
}

void DateField::showDate() {
    const QDate day = m_date ? dateFromIso(*m_date) : QDate();
    m_input->setText(day.isValid() ? day.toString(kShownFormat) : QString());
}

void DateField::commitText() {
    const QString text = m_input->text().trimmed();
    if (text.isEmpty()) {
        commit(std::nullopt);
        return;
    }
    // The full date is tried first; other text is lowercased and read as a word relative to the
    // clock's day.
    const QDate full = QDate::fromString(text, kShownFormat);
    if (full.isValid()) {
        commit(isoDate(full));
        return;
    }
    if (const std::optional<QString> word = parseDateWord(text.toLower(), m_clock)) {
        commit(*word);
        return;
    }
    showDate(); // not a date: nothing is written and the last date comes back
}

void DateField::commit(const Nullable<QString>& date) {
    // Compared before m_date is overwritten. Committing the same date again, as when editing ends
    // without a change, emits nothing but still restores the standard spelling.
    const bool changed = date != m_date;
    m_date = date;
    showDate();
    if (changed) {
        Q_EMIT dateEdited(m_date);
    }
}

void DateField::openCalendar() {
    // An open calendar is handed to its own toggle instead of building a second one. The popover
    // is deleted on closing, which clears this QPointer, so the next click builds a new one.
    if (m_calendar && m_calendar->isOpen()) {
        m_calendar->toggle(m_calendarButton);
        return;
    }
    auto* popover = new Popover(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("dateFieldCalendarGrid"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setFirstDayOfWeek(Qt::Monday);
    const QDate day = m_date ? dateFromIso(*m_date) : QDate();
    // Without a valid date today is preselected, but nothing is committed until the person picks.
    calendar->setSelectedDate(day.isValid() ? day : m_clock.today());
    connect(calendar, &QCalendarWidget::clicked, this, [this, popover](QDate picked) {
        commit(isoDate(picked));
        popover->close();
    });
    // Enter on the grid arrives as activated rather than clicked, so both signals have to commit.
    connect(calendar, &QCalendarWidget::activated, this, [this, popover](QDate picked) {
        commit(isoDate(picked));
        popover->close();
    });
    popover->setContent(calendar);
    popover->setRequestedWidth(300);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    m_calendar = popover;
    popover->open(PopoverAnchor::at(m_calendarButton));
    calendar->setFocus();
}

} // namespace velaro
