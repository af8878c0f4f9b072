#pragma once

#include <QGraphicsEffect>
#include <QPixmap>

class QVariantAnimation;

namespace velaro {

// The soft shadow of a rounded surface as a pixmap, drawn once per size, theme and pixel ratio: a surface repaints on
// every change inside it, and drawing the shadow's rings each time cost more than the surface itself.
class ShadowCache {
public:
    ShadowCache(qreal radius, int depth) : m_radius(radius), m_depth(depth) {}
    const QPixmap& shadow(const QSizeF& size, qreal devicePixelRatio);
    // Where the pixmap goes from the surface's top left corner.
    QPointF offset() const { return QPointF(-m_depth - 1, -m_depth - 1); }

private:
    qreal m_radius;
    int m_depth;
    QPixmap m_pixmap;
    QSizeF m_size;
    qreal m_ratio = 0;
    bool m_dark = false;
};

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

    int m_depth;
    int m_rise = 0;
    qreal m_reveal = 1.0;
    QVariantAnimation* m_animation;
    ShadowCache m_shadow;
};

} // namespace velaro
