#pragma once

#include <QFocusFrame>

namespace velaro {

// The focus ring of the tool buttons, which draw none of their own once a style sheet shapes them: it follows the
// focus to any tool button of its window and is drawn just outside it in the theme's focus colour. Tool buttons
// take the focus only from the keyboard, so the ring shows exactly when a person is tabbing.
class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    explicit FocusRing(QWidget* window);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velaro
