#pragma once

#include "core/time/Clock.h"

#include <QWidget>

namespace velaro {

// A due date as a calendar icon and its relative label ("Oggi", "Domani", "venerdì", "4 mar"), with the ISO date
// as tooltip. Overdue dates are drawn bold in the danger colour, today's bold in the warning colour; a done item has
// no urgency. Hidden without a date.
class DueDateChip : public QWidget {
    Q_OBJECT

public:
    explicit DueDateChip(QWidget* parent = nullptr, const Clock& clock = systemClock());

    void setDate(const QString& isoDate, bool done = false);
    QString date() const { return m_date; }
    QString label() const;
    // "none", "overdue", "today", "soon" or "later".
    QString urgency() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;

    const Clock& m_clock;
    QString m_date;
    bool m_done = false;
};

} // namespace velaro
