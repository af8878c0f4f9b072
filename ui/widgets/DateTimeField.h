#pragma once

#include <QDateTime>
#include <QLineEdit>
#include <QTimeZone>

#include <optional>

namespace velaro {

// A local date and time typed as "04/03/2025 09:30" (a date alone means midnight). It is written when the person
// leaves the field or presses Enter; emptying the field removes the value, and text that is no date and time puts
// the last value back.
class DateTimeField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateTimeField(QWidget* parent = nullptr);

    // Shown in the local time of `at`'s zone.
    void setDateTime(const std::optional<QDateTime>& at);
    const std::optional<QDateTime>& dateTime() const { return m_at; }

Q_SIGNALS:
    // A value the person entered or removed, in the zone the field was given; not emitted by setDateTime.
    void dateTimeEdited(const std::optional<QDateTime>& at);

private:
    void commit();
    void showValue(const std::optional<QDateTime>& at);

    std::optional<QDateTime> m_at;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
};

} // namespace velaro
