#include "ui/widgets/FocusRing.h"

#include "ui/widgets/Painting.h"

#include <QApplication>
#include <QPainter>
#include <QToolButton>

namespace velaro {

FocusRing::FocusRing(QWidget* window) : QFocusFrame(window) {
    setObjectName(QStringLiteral("focusRing"));
    // Shown only around a widget: not with its window, before any tool button has the focus.
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this, window](QWidget*, QWidget* now) {
        auto* button = qobject_cast<QToolButton*>(now);
        setWidget(button && button->window() == window ? button : nullptr);
    });
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFocusRing(painter, QRectF(rect()), Theme::RadiusSm);
}

} // namespace velaro
