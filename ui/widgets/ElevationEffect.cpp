/*
 * Paints a widget's pixmap over a cached soft shadow and animates both into place. playEntrance()
 * drives m_reveal from 0 to 1, and draw() turns that one value into opacity and vertical shift.
 * The shadow is redrawn just when size, pixel ratio or theme changes, so the frames of an entrance
 * reuse it.
 */
#include "ui/widgets/ElevationEffect.h"

#include "ui/widgets/Painting.h"

#include <QPainter>
#include <QVariantAnimation>

namespace velaro {

ElevationEffect::ElevationEffect(qreal radius, int depth, QObject* parent)
    : QGraphicsEffect(parent), m_depth(depth), m_animation(new QVariantAnimation(this)), m_shadow(radius, depth) {
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setReveal(value.toReal()); });
}

void ElevationEffect::playEntrance(int durationMs, const QEasingCurve& easing, int rise) {
    m_rise = rise;
    // The bounding rectangle includes m_rise, so Qt has to be told before the first shifted frame
    // is drawn.
    updateBoundingRect();
    m_animation->stop();
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(easing);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    setReveal(0.0);
    m_animation->start();
}

void ElevationEffect::setReveal(qreal reveal) {
    m_reveal = reveal;
    update();
}

QRectF ElevationEffect::boundingRectFor(const QRectF& rect) const {
    return rect.adjusted(-m_depth - 1, -m_depth - m_rise, m_depth + 1, m_depth * 1.5 + m_rise);
}

const QPixmap& ShadowCache::shadow(const QSizeF& size, qreal devicePixelRatio) {
    const bool dark = theme().isDark();
    if (!m_pixmap.isNull() && m_size == size && m_ratio == devicePixelRatio && m_dark == dark) {
        return m_pixmap;
    }
    // Room for the rings: as far out as the depth on every side, a half more below.
    const QSizeF full = size + QSizeF(2 * (m_depth + 1), 2.5 * m_depth + 2);
    // For a 200 × 100 surface with depth 10 this is 222 × 127 units. The surface sits at (11, 11),
    // leaving 16 below it.
    m_pixmap = QPixmap((full * devicePixelRatio).toSize());
    m_pixmap.setDevicePixelRatio(devicePixelRatio);
    m_pixmap.fill(Qt::transparent);
    QPainter painter(&m_pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSoftShadow(painter, QRectF(-offset(), size), m_radius, m_depth);
    m_size = size;
    m_ratio = devicePixelRatio;
    m_dark = dark;
    return m_pixmap;
}

void ElevationEffect::draw(QPainter* painter) {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) {
        return;
    }
    // Opacity is clamped but the shift below is not: with a rise of 20, a reveal of 1.1 draws
    // fully opaque and 2 px above the final place.
    const qreal opacity = std::clamp(m_reveal, 0.0, 1.0);
    if (opacity <= 0.0) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setOpacity(painter->opacity() * opacity);
    painter->translate(0, (1.0 - m_reveal) * m_rise);
    const QRectF box(offset, pixmap.deviceIndependentSize());
    painter->drawPixmap(box.topLeft() + m_shadow.offset(), m_shadow.shadow(box.size(), pixmap.devicePixelRatio()));
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace velaro
