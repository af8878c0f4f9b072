#pragma once

#include <QAbstractButton>

namespace velaro {

// A check box drawn by the interface in the theme's colours: square for checklist items and subtasks, round for
// todos. It draws its focus ring when it has the focus.
class TickBox : public QAbstractButton {
    Q_OBJECT

public:
    enum class Shape { Square, Round };
    explicit TickBox(Shape shape, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(18, 18); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape m_shape;
};

} // namespace velaro
