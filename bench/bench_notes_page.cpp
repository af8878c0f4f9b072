// velaro-bench-notes-page: the notes page in the application window over 2,000 generated notes. Figures: one keystroke
// in the search field to the repainted window, the listing of a search with each note's text kept per record against
// reading every note's HTML again, switching notes to the first painted editor, and a letter typed in the open note.

#include "bench/BenchStore.h"
#include "bench/TimedRuns.h"
#include "bench/WorkspaceGenerator.h"
#include "ui/notes/NoteEditorPane.h"
#include "ui/notes/NotesList.h"
#include "ui/notes/NotesPage.h"
#include "ui/richtext/RichTextEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <cstdio>

using namespace velaro;
using velaro::bench::measure;
using velaro::bench::median;

namespace {

constexpr int kRuns = 30;

} // namespace

int main(int argc, char** argv) {
    bench::offscreenByDefault();
    QApplication app(argc, argv);
    WorkspaceDocument doc = generateWorkspace(WorkspaceShape{.boards = 20, .cards = 2000, .notes = 2000});
    doc.settings.onboarded = true;
    bench::BenchWindow bench(doc);
    if (!bench.exposed()) {
        return 1;
    }
    AppStore& store = bench.store;
    MainWindow& window = bench.window;
    store.navigate(Route::notes());
    QTest::qWait(800); // past the window's idle preparations
    auto* page = window.findChild<NotesPage*>();
    if (!page) {
        return 1;
    }
    QLineEdit* search = page->list()->searchField();
    search->setFocus();

    // A letter typed after "r" (every note is scored), taken back untimed before the next run.
    QTest::keyClick(search, 'r');
    const QList<double> keystroke = measure(
        kRuns,
        [&] {
            QTest::keyClick(search, 'i');
            window.repaint();
        },
        [&] {
            QTest::keyClick(search, Qt::Key_Backspace);
            window.repaint();
        });

    // The listing alone: the texts kept per record, against a fresh listing that reads every note's HTML.
    NotesListing kept;
    const NotesFilter filter{{}, {}, QStringLiteral("ri")};
    kept.groups(store.data().notes, filter, store.clock());
    const QList<double> warm = measure(kRuns, [&] { kept.groups(store.data().notes, filter, store.clock()); });
    const QList<double> cold = measure(kRuns, [&] {
        NotesListing fresh;
        fresh.groups(store.data().notes, filter, store.clock());
    });
    search->clear();

    // Another note opened from the route: the pane's new editor to the painted window.
    int next = 0;
    const QList<double> switching = measure(kRuns, [&] {
        store.navigate(Route::notes(store.data().notes[(next += 37) % store.data().notes.size()]->id));
        window.repaint();
    });

    // A letter typed in the open note: the note is written, and the list and the pane follow it.
    RichTextEditor* editor = page->pane()->editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    const QList<double> typing = measure(kRuns, [&] {
        QTest::keyClick(editor, 'x');
        window.repaint();
    });

    std::printf("notes page over %lld notes; median of %d runs (ms)\n", qlonglong(doc.notes.size()), kRuns);
    std::printf("  search keystroke to painted window: %.2f\n", median(keystroke));
    std::printf("  search listing, texts kept:          %.2f\n", median(warm));
    std::printf("  search listing, HTML read again:     %.2f  (%.0f× the kept texts)\n", median(cold),
                median(cold) / std::max(0.001, median(warm)));
    std::printf("  switching notes to painted editor:   %.2f\n", median(switching));
    std::printf("  a letter typed in the open note:     %.2f\n", median(typing));
    return 0;
}
