/*
 * Draws a thin progress bar whose fill slides to each new value. setValue() keeps the raw
 * percentage and starts the animation, whose steps write m_shown and ask for a repaint;
 * paintEvent() then draws m_shown through paintProgressBar(), which other views can call directly.
 */
#include "ui/widgets/ProgressBar.h"

#include "ui/widgets/Painting.h"

#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace velaro {

namespace {

constexpr int kHeight = 6;
constexpr int kSlideMs = 300;

} // namespace

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent), m_slide(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("progressBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_shown = value.toDouble();
        update();
    });
    repaintOnThemeChange(this);
}

// NaN is tested first because std::clamp() would pass it through. A value of 150 gives 1.0.
double ProgressBar::fillFraction() const {
    // NaN (0 of 0 done) counts as empty.
    return std::isnan(m_value) ? 0.0 : std::clamp(m_value, 0.0, 100.0) / 100.0;
}

void ProgressBar::setValue(double percent) {
    m_value = percent;
    setAccessibleDescription(QString::number(qRound(fillFraction() * 100)) + QLatin1Char('%'));
    m_slide->stop();
    // Starting at the share drawn now, not at the last target, keeps the bar from jumping when the
    // value changes during a slide.
    m_slide->setStartValue(m_shown);
    m_slide->setEndValue(fillFraction());
    m_slide->start();
}

void ProgressBar::setColor(const QString& colorId) {
    m_color = colorId;
    update();
}

QSize ProgressBar::sizeHint() const {
    return QSize(120, kHeight);
}

void paintProgressBar(QPainter& painter, const QRectF& track, double fraction, const QString& colorId) {
    const qreal radius = track.height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().color(ThemeColor::BgActive));
    painter.drawRoundedRect(track, radius, radius);
    // The fill is at least as wide as the track is high, so its ends stay round: 1 % of 120 px is
    // 1.2 px but draws 6 px. A share of 0 draws no fill.
    if (fraction > 0) {
        painter.setBrush(theme().tone(colorId).strong);
        painter.drawRoundedRect(
            QRectF(track.topLeft(), QSizeF(std::max(track.height(), track.width() * fraction), track.height())), radius,
            radius);
    }
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintProgressBar(painter, QRectF(0, (height() - kHeight) / 2.0, width(), kHeight), m_shown, m_color);
}

} // namespace velaro
