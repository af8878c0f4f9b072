#pragma once

#include "core/time/Clock.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <optional>
#include <vector>

class QImage;
class QRandomGenerator;
class QTimer;
class QWidget;

namespace velaro {

// One piece of confetti, in device pixels; its rotation and spin are in radians.
struct ConfettiParticle {
    QPointF position;
    QPointF velocity;
    qreal rotation = 0;
    qreal spin = 0; // per frame
    QSizeF size;
    QColor color;
    int age = 0;
    int lifetime = 0; // frames
};

struct ConfettiBurst {
    QPointF origin; // window coordinates
    int count = 0;
    qreal power = 0;
    qreal spread = 0;
};

// The bursts of a celebration kind (`card`, `sprint`, anything else plays `todo`) from an origin in a window.
std::vector<ConfettiBurst> celebrationBursts(const QString& kind, const QPointF& origin, const QSizeF& window);
// Appends the particles of one burst at device pixel ratio `ratio`, each drawing its own random numbers.
void spawnBurst(std::vector<ConfettiParticle>& particles, const ConfettiBurst& burst, qreal ratio,
                QRandomGenerator& random);
// One display frame: the particles that reached their lifetime go, the others age, fall and turn.
void advanceParticles(std::vector<ConfettiParticle>& particles, qreal ratio);
// The drawing opacity of a particle: fading to nothing over its lifetime.
qreal particleOpacity(const ConfettiParticle& particle);

// The flash's saturation `elapsedMs` into it: from 1 up to 1.08 at 30 % of 650 ms and back to 1.
qreal flashSaturation(qint64 elapsedMs);
// Scales the saturation of 32-bit pixels (premultiplied or not) by `factor`, keeping their luminance.
void saturate(QImage& image, qreal factor);

// Whether the user asked for reduced motion: VELARO_REDUCED_MOTION=1, read on every call (Qt has no such query).
bool prefersReducedMotion();

// The confetti and flash of one window. The canvas, an overlay over the whole window above everything that lets the
// mouse through, is made on first use; every burst shares it and its one frame loop (~60 frames a second). With
// reduced motion nothing moves: no confetti, and the flash changes no colour.
class Celebration : public QObject {
    Q_OBJECT

public:
    static constexpr int kFlashMs = 700;
    static constexpr int kFlashAnimationMs = 650;
    static constexpr int kFrameMs = 16;

    static Celebration& of(QWidget* window);

    // `origin` in window coordinates; by default half the width and 28 % of the height.
    void play(const QString& kind, std::optional<QPointF> origin = std::nullopt);

    const std::vector<ConfettiParticle>& particles() const { return m_particles; }
    QWidget* canvas() const { return m_canvas; }
    bool isRunning() const;
    // The flash mark lasts 700 ms after the latest celebration.
    bool isFlashing() const;
    // The saturation the page is drawn with now (1 without flash, and always with reduced motion).
    qreal saturation() const;
    // One frame of the loop: tests step it by hand.
    void advanceFrame();
    // Times the flash (tests use a manual clock).
    void setClock(const Clock& clock) { m_clock = &clock; }

private:
    explicit Celebration(QWidget* window);
    void ensureCanvas();
    qreal ratio() const;

    QWidget* m_window;
    QPointer<QWidget> m_canvas;
    QTimer* m_loop;
    const Clock* m_clock = &systemClock();
    std::vector<ConfettiParticle> m_particles;
    std::optional<qint64> m_flashStartMs;
    bool m_flashAnimated = false;
};

// Where the celebrations the store asks for start while this lives: the control that caused them (a ticked
// checkbox), in window coordinates. Without one they start at the window's default point.
class CelebrationOrigin {
public:
    CelebrationOrigin(QWidget* widget, const QPointF& pointInWidget);
    ~CelebrationOrigin();
    CelebrationOrigin(const CelebrationOrigin&) = delete;
    CelebrationOrigin& operator=(const CelebrationOrigin&) = delete;

    static std::optional<QPointF> current();

private:
    std::optional<QPointF> m_previous;
};

// Plays a celebration in `widget`'s window (the store's celebrationRequested lands here).
void celebrate(QWidget* widget, const QString& kind = QStringLiteral("todo"), std::optional<QPointF> origin = {});

} // namespace velaro
