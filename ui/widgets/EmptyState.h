#pragma once

#include <QWidget>

class QLabel;

namespace velaro {

class Button;

// A centred placeholder for an empty list or page: a 34 px emoji, a title, an optional paragraph (at most 360 px
// wide) and an optional action button.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const QString& emoji, const QString& title, QWidget* parent = nullptr);

    void setText(const QString& text);
    // Shows the action button; its click is reported by actionTriggered.
    void setAction(const QString& label);
    Button* actionButton() const { return m_action; }

Q_SIGNALS:
    void actionTriggered();

private:
    QLabel* m_text;
    Button* m_action;
};

// The placeholder of a part of Velaro that is not built yet: "In arrivo" and a sentence on what is coming.
EmptyState* comingSoon(const QString& text, QWidget* parent = nullptr);

} // namespace velaro
