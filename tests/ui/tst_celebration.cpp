/*
 * Checks confetti and the short colour flash in two layers. The free functions for bursts,
 * particle physics, fading and saturation get fixed numbers or a seeded generator; the Celebration
 * object is then driven inside a real window. Time has two separate sources: the flash follows a
 * ManualClock, while particles age by one with each advanceFrame call, so no test waits for an
 * animation to play. A new window for each test brings a new Celebration, with no particles left
 * from the test before.
 */
#include "ui/widgets/Celebration.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Theme.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace velaro;

namespace {

constexpr qreal kPi = std::numbers::pi;

// The window's child widget stacked on top.
QWidget* topChild(const QWidget* window) {
    QWidget* top = nullptr;
    for (QObject* child : window->children()) {
        if (child->isWidgetType()) {
            top = static_cast<QWidget*>(child);
        }
    }
    return top;
}

} // namespace

// Lets the nested list travel through the QVariant in which QtTest keeps a data column.
Q_DECLARE_METATYPE(QList<QList<qreal>>)

class TestCelebration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void burstsByKind_data();
    void burstsByKind();
    void particlesStartWithinTheirRanges();
    void oneFrameOfPhysics();
    void particlesFadeAndGoAtTheirLifetime();
    void defaultOriginIsHighInTheMiddle();
    void twoCelebrationsShareOneCanvasAndLoop();
    void loopStopsWhenEveryParticleIsGone();
    void reducedMotionDrawsNothingButStillMarksTheFlash();
    void canvasCoversTheWindowAboveEverything();
    void flashSaturation_data();
    void flashSaturation();
    void saturateKeepsGreysAndStrengthensColours();

private:
    QWidget* m_window = nullptr;
    // One clock serves all tests and is not reset, so they may rely on elapsed time but not on its
    // absolute value.
    ManualClock m_clock{1'000'000};
};

void TestCelebration::init() {
    qunsetenv("VELARO_REDUCED_MOTION");
    m_window = new QWidget;
    m_window->resize(1000, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The clock has to be in place before a celebration starts, or the flash would take its start
    // from another clock than the one the tests advance.
    Celebration::of(m_window).setClock(m_clock);
}

// Runs after a failed test too, so a reduced-motion setting cannot leak into the next one.
// Deleting the window also deletes its modals and canvas, which are its children.
void TestCelebration::cleanup() {
    delete m_window;
    qunsetenv("VELARO_REDUCED_MOTION");
}

void TestCelebration::burstsByKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<QList<qreal>>>("bursts"); // x, y, count, power, spread / π
    // The wide bursts sit at x 350 and 650, on both sides of the window's middle at 500 and not of
    // the given origin at 400. The low one keeps the origin's x.
    QTest::newRow("sprint: two wide bursts and one low")
        << QStringLiteral("sprint")
        << QList<QList<qreal>>{{350, 200, 55, 11, 0.9}, {650, 200, 55, 11, 0.9}, {400, 240, 40, 8, 1.0}};
    QTest::newRow("card") << QStringLiteral("card") << QList<QList<qreal>>{{400, 200, 36, 9, 0.9}};
    QTest::newRow("todo") << QStringLiteral("todo") << QList<QList<qreal>>{{400, 200, 22, 7, 0.7}};
    QTest::newRow("an unknown kind plays todo")
        << QStringLiteral("festa") << QList<QList<qreal>>{{400, 200, 22, 7, 0.7}};
}

void TestCelebration::burstsByKind() {
    QFETCH(QString, kind);
    QFETCH(QList<QList<qreal>>, bursts);
    const std::vector<ConfettiBurst> actual = celebrationBursts(kind, QPointF(400, 200), QSizeF(1000, 800));
    // Comes before the loop, which indexes `actual` by the expected count.
    QCOMPARE(int(actual.size()), bursts.size());
    for (int i = 0; i < bursts.size(); ++i) {
        QCOMPARE(actual[i].origin, QPointF(bursts[i][0], bursts[i][1]));
        QCOMPARE(actual[i].count, int(bursts[i][2]));
        QCOMPARE(actual[i].power, bursts[i][3]);
        QVERIFY(qFuzzyCompare(actual[i].spread, bursts[i][4] * kPi));
    }
}

void TestCelebration::particlesStartWithinTheirRanges() {
    std::vector<ConfettiParticle> particles;
    // The fixed seed makes a failure repeatable; the ranges below do not depend on it.
    QRandomGenerator random(7);
    const qreal ratio = 2;
    const ConfettiBurst burst{QPointF(100, 50), 36, 9, 0.9 * kPi};
    spawnBurst(particles, burst, ratio, random);
    QCOMPARE(int(particles.size()), 36);
    const QList<QColor>& colors = Theme::confettiColors();
    for (int i = 0; i < 36; ++i) {
        const ConfettiParticle& p = particles[size_t(i)];
        // Particles live in device pixels: with a ratio of 2 the origin (100, 50) becomes (200,
        // 100). Speeds and sizes are scaled in the same way.
        QCOMPARE(p.position, QPointF(200, 100));
        const qreal speed = std::hypot(p.velocity.x(), p.velocity.y());
        // For power 9 and ratio 2 this is 9.9 up to 27.9. The small tolerance absorbs rounding in
        // hypot.
        QVERIFY(speed >= 0.55 * 9 * ratio - 1e-9 && speed < 1.55 * 9 * ratio);
        const qreal direction = std::atan2(p.velocity.y(), p.velocity.x());
        // y grows downwards, so straight up is -π/2. A spread of 0.9π is the full fan, 0.45π to
        // each side. Directions thus run from -0.95π to -0.05π and do not cross the point where
        // atan2 jumps.
        QVERIFY(std::abs(direction + kPi / 2) <= 0.45 * kPi + 1e-9);
        QVERIFY(p.rotation >= 0 && p.rotation < kPi);
        QVERIFY(std::abs(p.spin) <= 0.125);
        QVERIFY(p.size.width() >= 4 * ratio && p.size.width() < 9 * ratio);
        QVERIFY(p.size.height() >= 6 * ratio && p.size.height() < 14 * ratio);
        QVERIFY(p.lifetime >= 70 && p.lifetime <= 109);
        QCOMPARE(p.age, 0);
        // Colours go round in order, not at random: particle 8 has the colour of particle 0 again.
        QCOMPARE(p.color, colors[i % 8]);
    }
}

// Pins the order within a frame: drag and gravity change the velocity first, and the new velocity
// then moves the particle. Here y speed goes from -10 to -9.76 and y from 100 to 90.24; moving
// first would give 90.
void TestCelebration::oneFrameOfPhysics() {
    const qreal ratio = 2;
    ConfettiParticle particle;
    particle.position = QPointF(100, 100);
    particle.velocity = QPointF(4, -10);
    particle.rotation = 1;
    particle.spin = 0.1;
    particle.size = QSizeF(10, 14);
    particle.lifetime = 80;
    std::vector<ConfettiParticle> particles{particle};
    advanceParticles(particles, ratio);
    const ConfettiParticle& moved = particles.front();
    QCOMPARE(moved.age, 1);
    QCOMPARE(moved.velocity, QPointF(4 * 0.995, -10 + 0.12 * ratio));
    QCOMPARE(moved.position, QPointF(100 + 4 * 0.995, 100 - 10 + 0.12 * ratio));
    QCOMPARE(moved.rotation, 1.1);
}

void TestCelebration::particlesFadeAndGoAtTheirLifetime() {
    ConfettiParticle particle;
    particle.lifetime = 70;
    std::vector<ConfettiParticle> particles{particle};
    for (int frame = 1; frame <= 70; ++frame) {
        advanceParticles(particles, 1);
    }
    // Reaching the lifetime does not remove a particle. At age 70 of 70 it is still stored but
    // fully transparent, and the next advance drops it, so it does not vanish while visible.
    QCOMPARE(int(particles.size()), 1);
    QCOMPARE(particles.front().age, 70);
    QCOMPARE(particleOpacity(particles.front()), 0.0);
    particles.front().age = 35;
    // Half of the lifetime gives half the opacity, 1 - 35 / 70.
    QCOMPARE(particleOpacity(particles.front()), 0.5);
    particles.front().age = 70;
    advanceParticles(particles, 1);
    QVERIFY(particles.empty());
}

void TestCelebration::defaultOriginIsHighInTheMiddle() {
    Celebration& celebration = Celebration::of(m_window);
    celebration.play(QStringLiteral("card"));
    const qreal ratio = m_window->devicePixelRatioF();
    QCOMPARE(int(celebration.particles().size()), 36);
    // Half of the width 1000 and 28 % of the height 800 give (500, 224). No frame has been
    // advanced yet, so the first particle is still at its origin.
    QCOMPARE(celebration.particles().front().position, QPointF(500, 224) * ratio);
}

void TestCelebration::twoCelebrationsShareOneCanvasAndLoop() {
    celebrate(m_window, QStringLiteral("todo"), QPointF(300, 300));
    Celebration& celebration = Celebration::of(m_window);
    QWidget* canvas = celebration.canvas();
    QVERIFY(canvas);
    QVERIFY(celebration.isRunning());
    m_clock.advance(400);
    QVERIFY(celebration.isFlashing());
    // Ages the first burst by one frame, so that the second joins a loop already under way.
    celebration.advanceFrame();

    celebrate(m_window, QStringLiteral("todo"), QPointF(600, 300));
    QCOMPARE(&Celebration::of(m_window), &celebration);
    QCOMPARE(celebration.canvas(), canvas);
    QCOMPARE(m_window->findChildren<QWidget*>(QStringLiteral("celebrationCanvas")).size(), 1);
    // 22 old and 22 new particles. None of the first can be gone after one frame, since the
    // shortest life is 70.
    QCOMPARE(int(celebration.particles().size()), 44);
    QVERIFY(celebration.isRunning());

    // The flash started again: 400 ms after the second call it is still on, and peaks at 30 % of 650 ms.
    m_clock.advance(195);
    // 195 ms after the second call but 595 ms after the first. Only a restarted flash can be at
    // its peak now.
    QVERIFY(qFuzzyCompare(celebration.saturation(), 1.08));
    m_clock.advance(205);
    QVERIFY(celebration.isFlashing());
    m_clock.advance(300);
    QVERIFY(!celebration.isFlashing());
    QCOMPARE(celebration.saturation(), 1.0);
}

void TestCelebration::loopStopsWhenEveryParticleIsGone() {
    Celebration& celebration = Celebration::of(m_window);
    celebration.play(QStringLiteral("sprint"));
    QCOMPARE(int(celebration.particles().size()), 150);
    // Takes the flash past its end, so from here on only particles can keep the loop going.
    m_clock.advance(Celebration::kFlashMs);
    int frames = 0;
    // The cap of 200 turns a loop that does not stop into a failed check instead of a hang.
    while (celebration.isRunning() && frames < 200) {
        celebration.advanceFrame();
        ++frames;
    }
    QVERIFY(celebration.particles().empty());
    QVERIFY(!celebration.isRunning());
    // The longest life is 109 frames; the particle goes on the frame after.
    QVERIFY(frames >= 71 && frames <= 110);
}

void TestCelebration::reducedMotionDrawsNothingButStillMarksTheFlash() {
    qputenv("VELARO_REDUCED_MOTION", "1");
    Celebration& celebration = Celebration::of(m_window);
    celebration.play(QStringLiteral("sprint"));
    QVERIFY(!celebration.canvas());
    QVERIFY(celebration.particles().empty());
    QVERIFY(!celebration.isRunning());
    QVERIFY(celebration.isFlashing());
    m_clock.advance(195);
    // At 195 ms a normal flash would be at 1.08. With reduced motion it counts as running but
    // leaves the colours alone.
    QCOMPARE(celebration.saturation(), 1.0);

    // The preference is read on every call.
    qunsetenv("VELARO_REDUCED_MOTION");
    celebration.play(QStringLiteral("todo"));
    QVERIFY(celebration.canvas());
    // 22 belong to this call alone; the 150 of the earlier sprint were not kept for later.
    QCOMPARE(int(celebration.particles().size()), 22);
}

void TestCelebration::canvasCoversTheWindowAboveEverything() {
    auto* modal = new Modal(m_window);
    modal->setBody(new QWidget);
    modal->open();
    celebrate(m_window, QStringLiteral("card"));
    QWidget* canvas = Celebration::of(m_window).canvas();
    QCOMPARE(canvas->geometry(), m_window->rect());
    // The canvas covers the open modal too, so clicks have to pass through it.
    QVERIFY(canvas->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(topChild(m_window), canvas);

    // A modal opened later still stays under the confetti, and the canvas follows the window's size.
    auto* later = new Modal(m_window);
    later->setBody(new QWidget);
    later->open();
    QCOMPARE(topChild(m_window), canvas);
    m_window->resize(1200, 900);
    QCOMPARE(canvas->geometry(), QRect(0, 0, 1200, 900));
}

// Equal bounds pin the points that must be exact: start, peak and end. The rows in between allow a
// range, which leaves the shape of the easing free.
void TestCelebration::flashSaturation_data() {
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<qreal>("low");
    QTest::addColumn<qreal>("high");
    QTest::newRow("start") << 0 << 1.0 << 1.0;
    QTest::newRow("rising") << 100 << 1.01 << 1.07;
    QTest::newRow("peak at 30 %") << 195 << 1.08 << 1.08;
    QTest::newRow("falling") << 400 << 1.01 << 1.07;
    QTest::newRow("end of the animation") << 650 << 1.0 << 1.0;
    QTest::newRow("after it") << 690 << 1.0 << 1.0;
}

void TestCelebration::flashSaturation() {
    QFETCH(int, elapsed);
    QFETCH(qreal, low);
    QFETCH(qreal, high);
    // The namespace is needed because the test method of the same name hides the free function.
    const qreal saturation = velaro::flashSaturation(elapsed);
    QVERIFY2(saturation >= low - 1e-9 && saturation <= high + 1e-9, qPrintable(QString::number(saturation)));
}

// Grey has three equal channels and must come out unchanged. In the other pixel the strongest
// channel, red, must rise above 200 and the weakest, blue, must fall below 100. Both pixels are
// opaque, so the premultiplied format stores their colours as given.
void TestCelebration::saturateKeepsGreysAndStrengthensColours() {
    QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
    image.setPixel(0, 0, qRgba(120, 120, 120, 255));
    image.setPixel(1, 0, qRgba(200, 120, 100, 255));
    saturate(image, 1.08);
    QCOMPARE(image.pixel(0, 0), qRgba(120, 120, 120, 255));
    const QRgb coloured = image.pixel(1, 0);
    QVERIFY(qRed(coloured) > 200);
    QVERIFY(qBlue(coloured) < 100);
}

QTEST_MAIN(TestCelebration)
#include "tst_celebration.moc"
