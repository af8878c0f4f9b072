#pragma once

#include "core/document/Record.h"
#include "core/time/Clock.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace velaro {

class Popover;

// A date typed ("12/11/2026", "domani", "ven") or picked from a calendar. It is written when the person leaves the
// field or presses Enter; emptying the field removes the date, and text that is no date puts the last date back.
class DateField : public QWidget {
    Q_OBJECT

public:
    explicit DateField(const Clock& clock, QWidget* parent = nullptr);

    // An ISO date, or none; the field shows it as "12/11/2026" unless the person is typing in it.
    void setDate(const Nullable<QString>& date);
    const Nullable<QString>& date() const { return m_date; }
    QLineEdit* input() const { return m_input; }
    QToolButton* calendarButton() const { return m_calendarButton; }

Q_SIGNALS:
    // A date the person entered or removed; not emitted by setDate.
    void dateEdited(const Nullable<QString>& date);

private:
    void commitText();
    void commit(const Nullable<QString>& date);
    void openCalendar();
    void showDate();

    const Clock& m_clock;
    Nullable<QString> m_date;
    QLineEdit* m_input;
    QToolButton* m_calendarButton;
    QPointer<Popover> m_calendar;
};

} // namespace velaro
