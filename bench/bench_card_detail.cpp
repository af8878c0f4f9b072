// velaro-bench-card-detail: the card detail over the board page of a 2,000-card board in the window. Figures: opening
// the panel on a card (a full card: description, checklist, comments) to the first painted frame, and one keystroke
// in its title to the repainted window (the panel and the board behind it).

#include "bench/BenchBoard.h"
#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "core/operations/CardContentOperations.h"
#include "ui/carddetail/CardDetail.h"
#include "ui/carddetail/CardMainColumn.h"
#include "ui/shell/OverlayHost.h"
#include "ui/widgets/InlineField.h"

#include <QApplication>
#include <QTextStream>
#include <QtTest>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

constexpr int kRuns = 30;

WorkspaceDocument fullCards() {
    WorkspaceDocument doc = bench::board2000();
    for (qsizetype i = 0; i < 2; ++i) {
        Card card = *doc.cards[i];
        card.description = QStringLiteral("<p>Contesto della card con <strong>dettagli</strong> e un link.</p>"
                                          "<ul data-type=\"taskList\"><li data-type=\"taskItem\" "
                                          "data-checked=\"false\"><p>Primo criterio</p></li></ul>");
        for (int k = 0; k < 6; ++k) {
            card.checklist.append({QStringLiteral("k%1").arg(k), QStringLiteral("Elemento %1").arg(k), k % 2 == 0, {}});
        }
        for (int m = 0; m < 4; ++m) {
            card.comments.append({QStringLiteral("m%1").arg(m),
                                  QStringLiteral("Commento numero %1").arg(m),
                                  1741078800000 + m * 60000,
                                  {}});
        }
        doc.cards[i] = makeRecord<Card>(card);
    }
    return doc;
}

} // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    bench::BenchWindow bench(fullCards());
    AppStore& store = bench.store;
    MainWindow& window = bench.window;
    store.navigate(Route::board(QStringLiteral("b1")));
    QTest::qWait(100);
    const QString first = store.data().cards[0]->id;
    const QString second = store.data().cards[1]->id;

    // Opening one of two full cards in turn, so that each opening shows another card.
    int turn = 0;
    const QList<double> open = measure(
        kRuns,
        [&] {
            store.openCard(++turn % 2 ? first : second);
            window.repaint();
        },
        [&] {
            store.openCard(std::nullopt);
            QCoreApplication::processEvents();
        });

    store.openCard(first);
    QTest::qWait(300);
    auto* detail = qobject_cast<CardDetail*>(window.overlays()->overlay(OverlayKind::CardDetail));
    InlineField* title = detail->mainColumn()->titleField();
    title->setFocus();
    title->moveCursor(QTextCursor::End);
    const QList<double> keystroke = measure(kRuns, [&] {
        QTest::keyClick(title, Qt::Key_A);
        window.repaint();
    });

    // The floor: a repaint of the unchanged window with the panel open.
    const QList<double> paint = measure(kRuns, [&] { window.repaint(); });

    QTextStream out(stdout);
    out << "card detail over a board of " << bench::kBoardColumns * bench::kCardsPerColumn << " cards, median of "
        << kRuns << " runs (ms)\n";
    out << "  repaint alone:                " << QString::number(median(paint), 'f', 2) << '\n';
    out << "  opening to the first frame:   " << QString::number(median(open), 'f', 2) << '\n';
    out << "  title keystroke to repaint:   " << QString::number(median(keystroke), 'f', 2) << '\n';
    return 0;
}
