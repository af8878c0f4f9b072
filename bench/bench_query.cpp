// velaro-bench-query: the board page's work on every change (query, sort, group of one view) over the 20,000 cards
// of the generated workspace, next to the obvious sort that reads each card's sort value on every comparison.

#include "bench/WorkspaceGenerator.h"
#include "core/query/CardFilter.h"
#include "core/query/CardGroup.h"
#include "core/query/CardSort.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <functional>

using namespace velaro;
using namespace Qt::StringLiterals;

namespace {

// Times the query, sort and group steps on prepared inputs and prints a table, then looks at the
// cached search and at the sort on their own. The document, the card list, the board and its field
// list are made once in main, outside the timings, and shared by all the sections. The repeated
// timings go through measure, which returns wall and CPU figures and adds each call's count to one
// checksum that is printed at the end.
constexpr int kRuns = 40;

// Milliseconds per run, wall clock and CPU: on a shared machine the two tell work from waiting for a core.
struct Figures {
    // The two lists run in parallel: index i in both belongs to the same timed run.
    QList<double> wallMs;
    QList<double> cpuMs;
};

// Takes its list by value, so sorting leaves the caller's run order alone. An even count gives the
// mean of the middle two: with 40 runs, those at indexes 19 and 20. The list must not be empty.
double median(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    const qsizetype mid = ms.size() / 2;
    return ms.size() % 2 ? ms[mid] : (ms[mid - 1] + ms[mid]) / 2;
}

double best(const QList<double>& ms) {
    return *std::min_element(ms.cbegin(), ms.cend());
}

// One warm-up call, then kRuns timed ones; `call` answers a count so that nothing is optimised away.
Figures measure(const std::function<qsizetype()>& call, qsizetype& checksum) {
    // The warm-up is untimed but still counted, so one measure adds kRuns + 1 results to the
    // checksum.
    checksum += call();
    Figures figures;
    for (int i = 0; i < kRuns; ++i) {
        // std::clock counts the processor time of the whole process, not just of this thread.
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        checksum += call();
        figures.wallMs.append(double(timer.nsecsElapsed()) / 1e6);
        // Scaled to milliseconds before the division: 25,000 ticks at 1,000,000 per second give 25
        // ms.
        figures.cpuMs.append(double(std::clock() - cpuStart) * 1e3 / CLOCKS_PER_SEC);
    }
    return figures;
}

// Holds its own copy of the view, so a scenario can change settings without touching the document.
struct Scenario {
    QString name;
    BoardView view;
    QString search;
};

// Answers the first board in document order that has a view with exactly this name, or null when
// there is none. The pointer is borrowed from the document, which must outlive it.
const Board* boardWithView(const WorkspaceDocument& doc, const QString& viewName) {
    for (const Ptr<Board>& board : doc.boards) {
        for (const BoardView& view : board->views) {
            if (view.name == viewName)
                return board.get();
        }
    }
    return nullptr;
}

// The board must have a view of this name, since the search result is dereferenced directly. The
// reference points into the board's own list.
const BoardView& namedView(const Board& board, const QString& name) {
    return *std::find_if(board.views.cbegin(), board.views.cend(), [&](const BoardView& v) { return v.name == name; });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    const WorkspaceDocument doc = generateWorkspace(WorkspaceShape{});
    RecordList<Card> cards;
    for (const Ptr<Card>& card : doc.cards) {
        if (!card->isArchived())
            cards.append(card);
    }
    // A board that has both generated kinds of filtered view, so that every scenario reads one field list.
    const Board* board = boardWithView(doc, QStringLiteral("Urgenti"));
    if (!board) {
        out << "the generated workspace has no board with an \"Urgenti\" view\n";
        return 1;
    }
    const QList<FieldDef> fields = boardFields(*board, doc);

    QList<Scenario> scenarios;
    scenarios.append(
        {QStringLiteral("Kanban: manual order, by status"), namedView(*board, QStringLiteral("Kanban")), {}});
    const BoardView& urgent = namedView(*board, QStringLiteral("Urgenti"));
    scenarios.append({QStringLiteral("Urgenti: 2 conditions (or), hide done, by due date"), urgent, {}});
    BoardView byOwner = urgent;
    byOwner.filters.clear();
    byOwner.hideDone = false;
    byOwner.groupBy = QStringLiteral("owner");
    byOwner.sort = {QStringLiteral("title"), false, {}};
    scenarios.append({QStringLiteral("no filter, by title, grouped by owner"), byOwner, {}});
    scenarios.append({QStringLiteral("Urgenti + search \"report\""), urgent, QStringLiteral("report")});

    out << "cards: " << cards.size() << ", board \"" << board->title << "\" with " << fields.size() << " fields, "
        << kRuns << " runs each\n\n";
    out << QStringLiteral("%1 %2 %3 %4 %5\n")
               .arg(QStringLiteral("scenario"), -52)
               .arg(QStringLiteral("shown"), 7)
               .arg(QStringLiteral("median ms"), 10)
               .arg(QStringLiteral("best ms"), 9)
               .arg(QStringLiteral("cpu ms"), 8);
    qsizetype checksum = 0;
    for (const Scenario& scenario : scenarios) {
        qsizetype shown = 0;
        const Figures figures = measure(
            [&] {
                const RecordList<Card> sorted =
                    sortCards(queryCards(cards, scenario.view, fields, *board, scenario.search), scenario.view, fields);
                const QList<CardGroup> groups = groupCards(sorted, scenario.view, fields, *board);
                shown = sorted.size();
                return groups.size() + shown;
            },
            checksum);
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(scenario.name, -52)
                   .arg(shown, 7)
                   .arg(median(figures.wallMs), 10, 'f', 2)
                   .arg(best(figures.wallMs), 9, 'f', 2)
                   .arg(median(figures.cpuMs), 8, 'f', 2);
    }

    // Search as the user types, with the page's cache of card texts: the first keystroke makes every card's text,
    // the following ones only read them.
    out << "\nsearch as you type \"report\" over all cards, with the search cache\n";
    {
        const BoardView plain;
        const QStringList keystrokes = {u"r"_s, u"re"_s, u"rep"_s, u"repo"_s, u"repor"_s, u"report"_s};
        CardSearchCache cache;
        QList<double> typedMs;
        for (const QString& typed : keystrokes) {
            QElapsedTimer timer;
            timer.start();
            checksum += queryCards(cards, plain, fields, *board, typed, systemClock(), &cache).size();
            typedMs.append(double(timer.nsecsElapsed()) / 1e6);
        }
        const Figures warm =
            measure([&] { return queryCards(cards, plain, fields, *board, u"report"_s, systemClock(), &cache).size(); },
                    checksum);
        out << QStringLiteral("  first keystroke (every text made): %1 ms\n").arg(typedMs.first(), 0, 'f', 2);
        // As the application does after a load: the texts made on the thread pool, handed to the shared cache.
        bool warmed = false;
        QElapsedTimer warming;
        warming.start();
        warmCardSearchCache(cards, QCoreApplication::instance(), [&] { warmed = true; });
        while (!warmed) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        const double warmingMs = double(warming.nsecsElapsed()) / 1e6;
        QElapsedTimer first;
        first.start();
        checksum += queryCards(cards, plain, fields, *board, u"r"_s, systemClock(), &sharedCardSearchCache()).size();
        out << QStringLiteral("  first keystroke after the load's warming (%1 ms off the interface thread): %2 ms\n")
                   .arg(warmingMs, 0, 'f', 1)
                   .arg(double(first.nsecsElapsed()) / 1e6, 0, 'f', 2);
        const Figures urgentSearch = measure(
            [&] {
                return sortCards(queryCards(cards, urgent, fields, *board, u"report"_s, systemClock(),
                                            &sharedCardSearchCache()),
                                 urgent, fields)
                    .size();
            },
            checksum);
        out << QStringLiteral("  Urgenti + search \"report\" with that cache: median %1 ms\n")
                   .arg(median(urgentSearch.wallMs), 0, 'f', 2);
        out << QStringLiteral("  later keystrokes:                  median %1 ms, cpu %2 ms\n")
                   .arg(median(warm.wallMs), 0, 'f', 2)
                   .arg(median(warm.cpuMs), 0, 'f', 2);
    }

    // The sort alone: values computed once per card (what sortCards does) against once per comparison side.
    out << "\nsort of all cards by title, ascending\n";
    BoardView byTitle;
    byTitle.sort = {QStringLiteral("title"), false, {}};
    const FieldDef* titleField = findField(fields, u"title");
    const Figures once = measure([&] { return sortCards(cards, byTitle, fields).size(); }, checksum);
    const Figures perComparison = measure(
        [&] {
            RecordList<Card> sorted = cards;
            std::stable_sort(sorted.begin(), sorted.end(), [&](const Ptr<Card>& a, const Ptr<Card>& b) {
                return compareSortValues(sortValue(*a, u"title", titleField), a->rank,
                                         sortValue(*b, u"title", titleField), b->rank, false) < 0;
            });
            return sorted.size();
        },
        checksum);
    const double onceMs = median(once.wallMs);
    const double perComparisonMs = median(perComparison.wallMs);
    out << QStringLiteral("  value once per card:       %1 ms\n").arg(onceMs, 0, 'f', 2);
    out << QStringLiteral("  value once per comparison: %1 ms (%2x)\n")
               .arg(perComparisonMs, 0, 'f', 2)
               .arg(perComparisonMs / onceMs, 0, 'f', 1);
    // As the board page sorts: the folded titles kept per card record from the previous sort.
    CardSearchCache titles;
    const Figures kept = measure([&] { return sortCards(cards, byTitle, fields, &titles).size(); }, checksum);
    out << QStringLiteral("  folded titles kept per card: %1 ms\n").arg(median(kept.wallMs), 0, 'f', 2);
    out << "\nchecksum " << checksum << '\n';
    return 0;
}
