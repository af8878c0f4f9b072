#pragma once

#include "ui/widgets/LineIcons.h"

#include <QWidget>

namespace velaro {

// A line icon at a fixed size in a theme colour (faint ink by default), beside a heading or a title.
class IconLabel : public QWidget {
    Q_OBJECT

public:
    explicit IconLabel(LineIcon icon, QWidget* parent = nullptr, ThemeColor color = ThemeColor::Ink3, int side = 16);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LineIcon m_icon;
    ThemeColor m_color;
};

} // namespace velaro
