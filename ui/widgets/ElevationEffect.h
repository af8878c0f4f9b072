#pragma once

#include <QGraphicsEffect>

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

    qreal m_radius;
    int m_depth;
    int m_rise = 0;
    qreal m_reveal = 1.0;
    QVariantAnimation* m_animation;
};

} // namespace velaro
