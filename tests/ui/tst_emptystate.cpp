/*
 * Checks that EmptyState shows its paragraph and action button only when they have text, keeps the
 * paragraph narrow and the emoji centred, and reports a click on the action.
 */
#include "ui/widgets/Button.h"
#include "ui/widgets/EmptyState.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace velaro;

class TestEmptyState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void optionalParts_data();
    void optionalParts();
};

void TestEmptyState::optionalParts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    QTest::newRow("title only") << QString() << QString();
    // Four repeats give about 200 characters, far more than fits on one line of 360 pixels, so the
    // width limit is really put to use.
    QTest::newRow("with paragraph and action")
        << QString(QStringLiteral("Le card che crei compaiono qui, divise per colonna. ")).repeated(4)
        << QStringLiteral("Nuova card");
}

void TestEmptyState::optionalParts() {
    QFETCH(QString, text);
    QFETCH(QString, action);
    EmptyState state(QStringLiteral("🗂️"), QStringLiteral("Nessuna card"));
    state.setText(text);
    state.setAction(action);
    // At 900 pixels the area is much wider than the paragraph's limit, so the window can't be what
    // keeps it narrow.
    state.resize(900, 500);
    state.show();
    QVERIFY(QTest::qWaitForWindowExposed(&state));
    QSignalSpy triggered(&state, &EmptyState::actionTriggered);

    auto* paragraph = state.findChild<QLabel*>(QStringLiteral("emptyStateText"));
    // isVisible() is true only once the window is shown, hence the wait above.
    QCOMPARE(paragraph->isVisible(), !text.isEmpty());
    QVERIFY(paragraph->width() <= 360);
    QCOMPARE(state.actionButton()->isVisible(), !action.isEmpty());
    auto* emoji = state.findChild<QLabel*>(QStringLiteral("emptyStateEmoji"));
    QCOMPARE(emoji->font().pixelSize(), 34);
    // Centred in its area.
    QVERIFY(std::abs(emoji->geometry().center().x() - state.rect().center().x()) <= 1);
    if (!action.isEmpty()) {
        QTest::mouseClick(state.actionButton(), Qt::LeftButton);
        QCOMPARE(triggered.count(), 1);
    }
}

QTEST_MAIN(TestEmptyState)
#include "tst_emptystate.moc"
