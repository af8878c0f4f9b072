#pragma once

#include <QGraphicsEffect>
#include <QPixmap>

class QVariantAnimation;

namespace velaro {

// Lifts a rounded surface (popover, dialog) off the page: a soft shadow around it, and an entrance in which the
// surface fades in while rising `rise` px into place. A reveal above 1 (an overshooting easing) lifts it a little
// past its place.
class ElevationEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    ElevationEffect(qreal radius, int depth, QObject* parent = nullptr);

    // Plays the entrance from hidden to in place.
    void playEntrance(int durationMs, const QEasingCurve& easing, int rise);
    qreal reveal() const { return m_reveal; }

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    void setReveal(qreal reveal);
    // The shadow of a surface of `size`, drawn once per size, theme and pixel ratio: a surface repaints on every
    // change inside it, and drawing the shadow's rings each time cost more than the surface itself.
    const QPixmap& shadow(const QSizeF& size, qreal devicePixelRatio);

    qreal m_radius;
    int m_depth;
    int m_rise = 0;
    qreal m_reveal = 1.0;
    QVariantAnimation* m_animation;
    QPixmap m_shadow;
    QSizeF m_shadowSize;
    qreal m_shadowRatio = 0;
    bool m_shadowDark = false;
};

} // namespace velaro
