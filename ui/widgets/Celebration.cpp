/*
 * Plays confetti bursts and a short saturation flash over a window. One Celebration per window
 * holds the particles, the flash's start time and the timer; play() adds particles, restarts the
 * flash and starts the loop, and each advanceFrame() moves the particles and asks the canvas to
 * repaint what changed. The canvas only reads that state: it redraws the page beneath it more
 * saturated, then draws the confetti on top. Particles live in device pixels, while origins and
 * repaint areas are in window coordinates, so the pixel ratio is applied at each crossing.
 */
#include "ui/widgets/Celebration.h"

#include "ui/widgets/Layers.h"
#include "ui/widgets/Theme.h"

#include <QEasingCurve>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <numbers>

namespace velaro {

namespace {

constexpr qreal kPi = std::numbers::pi;
constexpr qreal kDefaultSpread = 0.9 * kPi;
constexpr qreal kGravity = 0.12;
constexpr qreal kDrag = 0.995;
constexpr qreal kPeakSaturation = 1.08;
constexpr qreal kPeakAt = 0.3;

// Where a particle may be drawn: a circle around its centre covers every rotation.
QRectF particleBounds(const ConfettiParticle& particle, qreal ratio) {
    // Half the diagonal plus 2 device pixels of margin for soft edges. A piece of 8 by 6 has a
    // diagonal of 10, so it reaches 7 device pixels, or 3.5 in widget coordinates at ratio 2.
    const qreal reach = std::hypot(particle.size.width(), particle.size.height()) / 2 + 2;
    const QPointF centre = particle.position / ratio;
    const qreal radius = reach / ratio;
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

// The overlay the confetti is drawn on; it takes no input and sits above every other layer.
class CelebrationCanvas : public QWidget {
public:
    CelebrationCanvas(QWidget* window, const Celebration& celebration) : QWidget(window), m_celebration(celebration) {
        setObjectName(QStringLiteral("celebrationCanvas"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const qreal saturation = m_celebration.saturation();
        // This has to come before the scaling below, because event->rect() is in widget
        // coordinates and is mapped with the painter's current transform, and before the confetti,
        // which would otherwise be saturated or painted over.
        if (saturation != 1.0) {
            saturateBelow(painter, event->rect(), saturation);
        }
        const qreal ratio = devicePixelRatioF();
        painter.setRenderHint(QPainter::Antialiasing);
        // Cancels the device pixel ratio, so that one painter unit is one device pixel, the unit
        // of the particles.
        painter.scale(1 / ratio, 1 / ratio);
        for (const ConfettiParticle& particle : m_celebration.particles()) {
            painter.save();
            painter.translate(particle.position);
            painter.rotate(qRadiansToDegrees(particle.rotation));
            painter.setOpacity(particleOpacity(particle));
            const QSizeF size = particle.size;
            painter.fillRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()),
                             particle.color);
            painter.restore();
        }
    }

private:
    // The page under the canvas is already painted into the backing store: redraw that area more saturated.
    // Backing stores that are not images (and grabs) simply get no flash.
    void saturateBelow(QPainter& painter, const QRect& area, qreal saturation) {
        QPaintEngine* engine = painter.paintEngine();
        QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) {
            return;
        }
        const auto* target = static_cast<const QImage*>(device);
        const QTransform toDevice = painter.deviceTransform();
        // Rounded outwards to whole pixels, then cut to the image, so the copy below never reads
        // outside it.
        const QRect pixels = toDevice.mapRect(QRectF(area)).toAlignedRect() & target->rect();
        if (pixels.isEmpty()) {
            return;
        }
        // A separate copy is needed, since the image being read is also the one being painted on.
        QImage below = target->copy(pixels);
        saturate(below, saturation);
        painter.save();
        // Source replaces the pixels; blending would mix translucent ones with the old page still
        // beneath them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        // Mapping the pixel rectangle back through the inverse transform makes the copy land
        // exactly where it was taken from.
        painter.drawImage(toDevice.inverted().mapRect(QRectF(pixels)), below);
        painter.restore();
    }

    const Celebration& m_celebration;
};

} // namespace

std::vector<ConfettiBurst> celebrationBursts(const QString& kind, const QPointF& origin, const QSizeF& window) {
    if (kind == u"sprint") {
        // The two side bursts take only their height from the origin; their x depends on the
        // window's width. Together the three make 150 particles.
        return {
            {QPointF(window.width() * 0.35, origin.y()), 55, 11, kDefaultSpread},
            {QPointF(window.width() * 0.65, origin.y()), 55, 11, kDefaultSpread},
            {QPointF(origin.x(), origin.y() + 40), 40, 8, kPi},
        };
    }
    if (kind == u"card") {
        return {{origin, 36, 9, kDefaultSpread}};
    }
    return {{origin, 22, 7, 0.7 * kPi}};
}

void spawnBurst(std::vector<ConfettiParticle>& particles, const ConfettiBurst& burst, qreal ratio,
                QRandomGenerator& random) {
    const QList<QColor>& colors = Theme::confettiColors();
    const auto u = [&random] { return random.generateDouble(); };
    for (int i = 0; i < burst.count; ++i) {
        ConfettiParticle particle;
        particle.position = burst.origin * ratio;
        // Angles are measured with y growing downwards, so -kPi / 2 points up and the spread is
        // shared evenly around it: 0.9 * kPi gives up to 81 degrees to either side.
        const qreal direction = -kPi / 2 + (u() - 0.5) * burst.spread;
        // Speeds run from 0.55 to 1.55 times the power: a power of 7 at ratio 2 gives 7.7 to 21.7
        // device pixels per frame.
        const qreal speed = (0.55 * burst.power + u() * burst.power) * ratio;
        particle.velocity = QPointF(std::cos(direction), std::sin(direction)) * speed;
        particle.rotation = u() * kPi;
        particle.spin = (u() - 0.5) * 0.25;
        const qreal width = (4 + 5 * u()) * ratio;
        const qreal height = (6 + 8 * u()) * ratio;
        particle.size = QSizeF(width, height);
        particle.color = colors[i % colors.size()];
        // The random number stays below 1, so lifetimes are 70 to 109 frames. They are never 0,
        // which particleOpacity relies on when it divides.
        particle.lifetime = 70 + int(std::floor(40 * u()));
        particles.push_back(particle);
    }
}

void advanceParticles(std::vector<ConfettiParticle>& particles, qreal ratio) {
    // Removal comes before ageing, so a particle spends one last frame at full age, with opacity
    // 0, and is gone in the next.
    std::erase_if(particles, [](const ConfettiParticle& particle) { return particle.age >= particle.lifetime; });
    for (ConfettiParticle& particle : particles) {
        ++particle.age;
        particle.velocity.ry() += kGravity * ratio;
        // Drag slows only the sideways motion, to about 61 % after 100 frames. The position then
        // moves by the velocity already updated in this frame.
        particle.velocity.rx() *= kDrag;
        particle.position += particle.velocity;
        particle.rotation += particle.spin;
    }
}

qreal particleOpacity(const ConfettiParticle& particle) {
    return std::max(0.0, 1.0 - qreal(particle.age) / particle.lifetime);
}

qreal flashSaturation(qint64 elapsedMs) {
    if (elapsedMs < 0 || elapsedMs >= Celebration::kFlashAnimationMs) {
        return 1.0;
    }
    static const QEasingCurve ease(QEasingCurve::InOutSine);
    const qreal t = qreal(elapsedMs) / Celebration::kFlashAnimationMs;
    // The peak falls at 0.3 * 650 = 195 ms. Halfway up, near 97 ms, the easing gives about 0.5 and
    // the result is about 1.04; the longer fall mirrors the curve back to 1.
    const qreal rise =
        t < kPeakAt ? ease.valueForProgress(t / kPeakAt) : 1.0 - ease.valueForProgress((t - kPeakAt) / (1.0 - kPeakAt));
    return 1.0 + (kPeakSaturation - 1.0) * rise;
}

void saturate(QImage& image, qreal factor) {
    const QImage::Format format = image.format();
    // Images in other formats are left unchanged, because the loop below reads each pixel as a
    // QRgb.
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied) {
        return;
    }
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    // Runs every frame of a flash over the whole page, so in fixed point (16 fraction bits), and a run of equal
    // pixels (most of an interface is flat colour) is worked out once.
    constexpr int kShift = 16;
    // A factor of 1.08 becomes 70779.
    const qint64 scale = std::llround(factor * (1 << kShift));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        QRgb lastIn = 0;
        QRgb lastOut = 0;
        bool haveLast = false;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (haveLast && pixel == lastIn) {
                line[x] = lastOut;
                continue;
            }
            const int alpha = qAlpha(pixel);
            // Premultiplied channels stay within the alpha; the luminance scales with it, so the formula holds.
            const int ceiling = premultiplied ? alpha : 255;
            // 0.2126 R + 0.7152 G + 0.0722 B, with the same fraction bits.
            const qint64 luminance =
                (qint64(13933) * qRed(pixel) + qint64(46871) * qGreen(pixel) + qint64(4732) * qBlue(pixel));
            const auto channel = [&](int value) {
                // Moves the channel away from the luminance by the factor, then adds half a unit
                // so that the final shift rounds. With factor 1.08, (200, 100, 100) has luminance
                // 121.26 and becomes (206, 98, 98). The products exceed 32 bits, hence qint64.
                const qint64 shifted =
                    luminance + (((qint64(value) << kShift) - luminance) * scale >> kShift) + (1 << (kShift - 1));
                return std::clamp(int(shifted >> kShift), 0, ceiling);
            };
            const QRgb out = qRgba(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)), alpha);
            line[x] = out;
            lastIn = pixel;
            lastOut = out;
            haveLast = true;
        }
    }
}

bool prefersReducedMotion() {
    return qEnvironmentVariable("VELARO_REDUCED_MOTION") == u"1";
}

Celebration::Celebration(QWidget* window) : QObject(window), m_window(window), m_loop(new QTimer(this)) {
    setObjectName(QStringLiteral("celebration"));
    m_loop->setInterval(kFrameMs);
    m_loop->setTimerType(Qt::PreciseTimer);
    connect(m_loop, &QTimer::timeout, this, &Celebration::advanceFrame);
}

Celebration& Celebration::of(QWidget* widget) {
    QWidget* window = widget->window();
    // The constructor makes the object a child of the window, so this search finds it on later
    // calls and it is deleted with the window.
    if (auto* celebration = window->findChild<Celebration*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *celebration;
    }
    return *new Celebration(window);
}

qreal Celebration::ratio() const {
    return m_window->devicePixelRatioF();
}

void Celebration::ensureCanvas() {
    // m_canvas is a QPointer: if the canvas was destroyed, it reads as null and a new one is made.
    if (m_canvas) {
        return;
    }
    m_canvas = new CelebrationCanvas(m_window, *this);
    OverlayLayers::of(m_window).place(m_canvas, Layer::Celebration, true);
    m_canvas->show();
}

void Celebration::play(const QString& kind, std::optional<QPointF> origin) {
    const bool reduced = prefersReducedMotion();
    if (!reduced) {
        ensureCanvas();
        const QSizeF window = m_window->size();
        const QPointF from = origin.value_or(QPointF(window.width() / 2, window.height() * 0.28));
        for (const ConfettiBurst& burst : celebrationBursts(kind, from, window)) {
            spawnBurst(m_particles, burst, ratio(), *QRandomGenerator::global());
        }
    }
    // A flash under way starts again from the beginning.
    m_flashStartMs = m_clock->nowMs();
    // With reduced motion the start time is still set, so isFlashing() reports the mark for 700 ms
    // while saturation() stays at 1.
    m_flashAnimated = !reduced;
    // A running loop is left alone, as it picks up the added particles itself. Without a canvas
    // there is nothing to repaint, so the loop stays off.
    if (m_canvas && !m_loop->isActive() && (!m_particles.empty() || m_flashAnimated)) {
        m_loop->start();
    }
}

bool Celebration::isRunning() const {
    return m_loop->isActive();
}

bool Celebration::isFlashing() const {
    return m_flashStartMs && m_clock->nowMs() - *m_flashStartMs < kFlashMs;
}

qreal Celebration::saturation() const {
    if (!m_flashStartMs || !m_flashAnimated) {
        return 1.0;
    }
    return flashSaturation(m_clock->nowMs() - *m_flashStartMs);
}

void Celebration::advanceFrame() {
    if (!m_canvas) {
        return;
    }
    const qreal r = ratio();
    QRegion dirty;
    // The old places are collected before the move and the new ones after it; without the old
    // ones, moved or removed particles would leave traces.
    for (const ConfettiParticle& particle : m_particles) {
        dirty += particleBounds(particle, r).toAlignedRect();
    }
    advanceParticles(m_particles, r);
    for (const ConfettiParticle& particle : m_particles) {
        dirty += particleBounds(particle, r).toAlignedRect();
    }
    // While the flash moves the whole page changes; one frame more puts back its last saturated pixels.
    const bool flashMoving = m_flashAnimated && m_clock->nowMs() - *m_flashStartMs <= kFlashAnimationMs + kFrameMs;
    if (flashMoving) {
        m_canvas->update();
    } else {
        m_canvas->update(dirty);
    }
    // Stops only when both confetti and flash are over; the canvas stays in place, and the next
    // play() starts the loop again.
    if (m_particles.empty() && !flashMoving) {
        m_loop->stop();
    }
}

namespace {

// One value shared by all windows, empty while no CelebrationOrigin is alive.
std::optional<QPointF>& originInUse() {
    static std::optional<QPointF> origin;
    return origin;
}

} // namespace

// Keeps the origin it replaces, and the destructor puts it back, so scopes can be nested as long
// as they end in reverse order.
CelebrationOrigin::CelebrationOrigin(QWidget* widget, const QPointF& pointInWidget) : m_previous(originInUse()) {
    originInUse() = QPointF(widget->mapTo(widget->window(), pointInWidget.toPoint()));
}

CelebrationOrigin::~CelebrationOrigin() {
    originInUse() = m_previous;
}

std::optional<QPointF> CelebrationOrigin::current() {
    return originInUse();
}

// Does not look at CelebrationOrigin::current(); a caller who wants that point has to pass it as
// `origin`.
void celebrate(QWidget* widget, const QString& kind, std::optional<QPointF> origin) {
    Celebration::of(widget).play(kind, origin);
}

} // namespace velaro
