/*
 * Turns typed text into a date and time in the zone of the last value set, and emits
 * dateTimeEdited just when the person's entry differs from the stored value.
 */
#include "ui/widgets/DateTimeField.h"

#include "ui/widgets/Painting.h"

namespace velaro {

namespace {

const QString kFormat = QStringLiteral("dd/MM/yyyy HH:mm");

} // namespace

DateTimeField::DateTimeField(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(tr("gg/mm/aaaa hh:mm"));
    styleField(this);
    connect(this, &QLineEdit::editingFinished, this, &DateTimeField::commit);
}

void DateTimeField::setDateTime(const std::optional<QDateTime>& at) {
    // Clearing the value keeps the zone, so a date typed afterwards still lands in it.
    if (at) {
        m_zone = at->timeZone();
    }
    m_at = at;
    if (!hasFocus()) {
        showValue(at);
    }
}

void DateTimeField::showValue(const std::optional<QDateTime>& at) {
    setText(at ? at->toString(kFormat) : QString());
}

void DateTimeField::commit() {
    const QString typed = text().simplified();
    std::optional<QDateTime> next;
    if (!typed.isEmpty()) {
        QDateTime parsed = QDateTime::fromString(typed, kFormat);
        if (!parsed.isValid()) {
            // An unreadable date stays invalid here, so the next check catches it.
            parsed = QDateTime(QDate::fromString(typed, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        }
        if (!parsed.isValid()) {
            showValue(m_at); // not a date: the last value stays
            return;
        }
        // The clock reading is kept, not converted: 09:30 typed means 09:30 in m_zone.
        next = QDateTime(parsed.date(), parsed.time(), m_zone);
    }
    showValue(next);
    if (next != m_at) {
        m_at = next;
        Q_EMIT dateTimeEdited(next);
    }
}

} // namespace velaro
