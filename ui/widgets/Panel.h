#pragma once

#include "ui/widgets/Theme.h"

#include <QWidget>

namespace velaro {

// A section's panel: the surface colour with a hairline border and rounded corners.
class Panel : public QWidget {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent = nullptr, Theme::Radius radius = Theme::RadiusMd);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Theme::Radius m_radius;
};

} // namespace velaro
