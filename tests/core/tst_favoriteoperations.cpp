/*
 * Checks that toggling the favourite mark of a board or a roadmap stays outside the undo history,
 * and that a toggle for an id which that kind doesn't hold changes nothing. Both tests load the
 * same two-record document into a fixture store, call toggleFavorite and read the result back
 * through the fixture. The _data slots supply the kind and id of each run.
 */
#include "core/operations/FavoriteOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

Q_DECLARE_METATYPE(velaro::FavoriteKind)

namespace {

WorkspaceDocument boardAndRoadmap() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.boards = {makeRecord<Board>(board(QStringLiteral("b1")))};
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)}; // `favorite` absent
    return doc;
}

// An absent roadmap mark reads as false, so callers can't tell it from an explicit false.
bool isFavorite(const WorkspaceDocument& doc, FavoriteKind kind) {
    if (kind == FavoriteKind::Board) {
        return findBoard(doc, QStringLiteral("b1"))->favorite;
    }
    return findRoadmap(doc, QStringLiteral("r1"))->favorite.value_or(false);
}

} // namespace

class TestFavoriteOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void toggleIsNotAnUndoStep_data();
    void toggleIsNotAnUndoStep();
    void missingRecordChangesNothing_data();
    void missingRecordChangesNothing();
};

void TestFavoriteOperations::toggleIsNotAnUndoStep_data() {
    QTest::addColumn<FavoriteKind>("kind");
    QTest::addColumn<QString>("id");
    QTest::newRow("board") << FavoriteKind::Board << "b1";
    QTest::newRow("roadmap") << FavoriteKind::Roadmap << "r1";
}

void TestFavoriteOperations::toggleIsNotAnUndoStep() {
    QFETCH(FavoriteKind, kind);
    QFETCH(QString, id);

    OperationsFixture f(romeTime(2025, 3, 4));
    f.load(boardAndRoadmap());
    // A redo step to show that a favourite leaves the redo stack alone.
    f.store.update(QStringLiteral("Rinomina"), [](DocumentDraft& draft) {
        draft.edit<Board>(QStringLiteral("b1"))->title = QStringLiteral("Prodotto");
    });
    // The rename is now the single redo step and the undo stack is empty. A toggle recorded as a
    // step would raise undoCount to 1, and one that cleared the redo stack would bring future() to
    // 0.
    f.store.undo();

    toggleFavorite(f.store, kind, id);
    QVERIFY(isFavorite(f.data(), kind));
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.store.future().size(), 1u);

    toggleFavorite(f.store, kind, id);
    QVERIFY(!isFavorite(f.data(), kind));
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.store.future().size(), 1u);
}

void TestFavoriteOperations::missingRecordChangesNothing_data() {
    QTest::addColumn<FavoriteKind>("kind");
    QTest::addColumn<QString>("id");
    QTest::newRow("missing board") << FavoriteKind::Board << "nope";
    // The id exists here, but under the other kind, so a lookup that ignored the kind would
    // wrongly find it.
    QTest::newRow("a roadmap id asked as a board") << FavoriteKind::Board << "r1";
    QTest::newRow("a board id asked as a roadmap") << FavoriteKind::Roadmap << "b1";
}

void TestFavoriteOperations::missingRecordChangesNothing() {
    QFETCH(FavoriteKind, kind);
    QFETCH(QString, id);
    OperationsFixture f(romeTime(2025, 3, 4));
    const WorkspaceDocument before = boardAndRoadmap();
    f.load(before);
    // Created after load, so that a signal sent by loading isn't counted.
    QSignalSpy changes(&f.store, &AppStore::documentChanged);

    toggleFavorite(f.store, kind, id);

    QCOMPARE(f.data(), before);
    QCOMPARE(changes.size(), 0);
}

QTEST_GUILESS_MAIN(TestFavoriteOperations)
#include "tst_favoriteoperations.moc"
