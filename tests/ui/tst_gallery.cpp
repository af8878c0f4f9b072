/*
 * Checks the gallery's tile layout and what clicks on it do to the store. Most checks go through a
 * fixture that opens a one-view board in the full window, ask the gallery for a tile's rectangle
 * and send the event to its viewport at that spot. The layout check builds a separate gallery from
 * the same store so that it can set the width freely.
 */
#include "tests/ui/BoardTestSupport.h"
#include "ui/board/gallery/GalleryView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

Board galleryBoard() {
    Board board = sampleBoard();
    // The gallery replaces the sample board's views, so it is also the first one, which the layout
    // check relies on.
    board.views = {newView(QStringLiteral("gallery"), QStringLiteral("Galleria"),
                           [](BoardView& view) { view.id = QStringLiteral("v1"); })};
    return board;
}

RecordList<Card> galleryCards(int count) {
    RecordList<Card> cards;
    for (int i = 0; i < count; ++i) {
        // With a count of 3 this gives g0, g1 and g2 at 1000, 2000 and 3000, so a tile's index
        // matches the number in its card's id.
        cards.append(card(QStringLiteral("g%1").arg(i), QStringLiteral("todo"), 1000.0 * (i + 1)));
    }
    return cards;
}

struct GalleryFixture : BoardFixture {
    explicit GalleryFixture(int cards = 5) : BoardFixture(boardDocument(galleryBoard(), galleryCards(cards))) {}
    GalleryView* gallery() const { return page->gallery(); }
    QWidget* viewport() const { return gallery()->viewport(); }
};

} // namespace

class TestGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnsFillTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("wide") << 1200 << 4;
        QTest::newRow("narrow") << 600 << 2;
        QTest::newRow("too narrow for two") << 520 << 1;
    }

    void columnsFillTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The default five cards put index 4 on a second row even in the four-column case.
        GalleryFixture f;
        // On its own, so that the page's header does not hold the width.
        const WorkspaceDocument& doc = f.store.data();
        const Ptr<Board> board = findBoard(doc, QStringLiteral("b1"));
        GalleryView gallery(f.store);
        gallery.setData(doc, board, board->views.first(), f.gallery()->cards(), boardFields(*board, doc));
        gallery.resize(width, 600);
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        QCOMPARE(gallery.columnCount(), columns);
        const QRect first = gallery.tileRect(0);
        QVERIFY(first.width() >= GalleryView::kMinColumnWidth);
        QVERIFY(first.height() >= GalleryView::kMinTileHeight);
        if (columns > 1) {
            // QRect::right() is the last pixel inside the rectangle, hence the extra 1: a tile
            // ending at 219 and the next starting at 234 leave 14 px between them.
            QCOMPARE(gallery.tileRect(1).left() - first.right() - 1, GalleryView::kGap);
        }
        // The columns reach the right margin, give or take the pixels the division leaves.
        const int right = gallery.tileRect(columns - 1).right() + 1;
        // Whole-pixel columns can leave a remainder of at most one pixel less than their number:
        // up to 3 px with four columns, none with one.
        QVERIFY(std::abs(gallery.viewport()->width() - GalleryView::kMargin - right) < columns);
        // The next row starts under the tallest tile of the first, 14 px lower.
        QCOMPARE(gallery.tileRect(columns).top(), first.bottom() + 1 + GalleryView::kGap);
    }

    void aClickOpensTheCardAndTheLastTileMakesOne() {
        GalleryFixture f(3);
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, f.gallery()->tileRect(1).center());
        QCOMPARE(f.store.overlays().openCardId, std::optional<QString>(QStringLiteral("g1")));
        QVERIFY(f.store.past().empty());
        // The card is closed again so that the open id checked below can only come from the new
        // card.
        f.store.openCard(std::nullopt);
        // With three cards at indexes 0 to 2, the tile that makes a card takes index 3, one past
        // the last.
        QCOMPARE(f.gallery()->newCardRect(), f.gallery()->tileRect(3));
        QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, f.gallery()->newCardRect().center());
        QCOMPARE(f.store.data().cards.size(), 4);
        QCOMPARE(f.store.overlays().openCardId, std::optional<QString>(f.store.data().cards.back()->id));
        QCOMPARE(f.gallery()->cards().size(), 4);
    }

    void aRightClickOpensTheQuickMenu() {
        GalleryFixture f(2);
        const QPoint at = f.gallery()->tileRect(0).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, f.viewport()->mapToGlobal(at));
        // The event is delivered before sendEvent returns, so the menu can be looked up on the
        // next line.
        QApplication::sendEvent(f.viewport(), &event);
        QVERIFY(f.window->findChild<QWidget*>(QStringLiteral("cardQuickMenu")));
    }
};

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
