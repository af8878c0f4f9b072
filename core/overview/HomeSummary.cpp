/*
 * Computes the home page's figures from the document and words the greeting, date and summary line
 * around them. homeSummary maps the live boards by id, then indexes the active sprints on those
 * boards, and only then goes through the cards, because each card is looked up in both. That pass
 * also fills the category counts kept beside each board, which the workstream step at the end adds
 * up, so it has to run last. Dates are compared as ISO text, whose alphabetical order is date
 * order.
 */
#include "core/overview/HomeSummary.h"

#include "core/util/Dates.h"

#include <QHash>

#include <algorithm>

namespace velaro {

namespace {

// The date text when it is a real date, else empty: a malformed date never counts as due.
QString validDate(const Nullable<QString>& text) {
    // The null test comes first, so an absent date is not dereferenced.
    return text && dateFromIso(*text).isValid() ? *text : QString();
}

// Dated entries first, by date; undated ones keep their order after them.
template <class List, class DateOf> void sortByDate(List& list, DateOf dateOf) {
    using T = typename List::value_type;
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) {
        const QString da = dateOf(a);
        const QString db = dateOf(b);
        // With an undated entry in the pair, only a dated one goes first. Two undated entries
        // compare as equal both ways, and the stable sort then keeps their order.
        if (da.isEmpty() || db.isEmpty())
            return !da.isEmpty() && db.isEmpty();
        return da < db;
    });
}

QString firstWord(const QString& name) {
    // Blanks are collapsed before the split, since a leading space would otherwise give an empty
    // first word: "  Anna  Rossi" gives "Anna".
    return name.simplified().section(u' ', 0, 0);
}

// A profile or person name that is still the placeholder "Io" names nobody.
QString knownName(const QString& name) {
    return name.trimmed() == u"Io" ? QString() : firstWord(name);
}

} // namespace

QString HomeSummary::inProgressTitle() const {
    return me ? QStringLiteral("Le mie card in corso") : QStringLiteral("Card in corso");
}

// The end date itself still counts as running: -1 day gives "scaduto" in rose, 0 gives "0 gg" and
// 2 gives "2 gg", both in cream, and 3 gives "3 gg" in teal.
SprintDeadline sprintDeadline(const Sprint& sprint, const Clock& clock) {
    const int days = daysFromToday(sprint.endDate, clock);
    if (days < 0)
        return {days, QStringLiteral("scaduto"), QStringLiteral("rose")};
    return {days, QStringLiteral("%1 gg").arg(days), days <= 2 ? QStringLiteral("cream") : QStringLiteral("teal")};
}

HomeSummary homeSummary(const WorkspaceDocument& doc, const Clock& clock) {
    HomeSummary summary;
    summary.me = findMe(doc);
    const QString today = todayIso(clock);
    const QString weekAhead = addDaysIso(today, 7, clock);

    // One lookup per card: its board and that board's counts together.
    struct BoardEntry {
        Ptr<Board> board;
        CategoryCounts counts;
    };
    QHash<QString, BoardEntry> boards;
    for (const Ptr<Board>& board : doc.boards) {
        // When several live boards share an id, the first one stands for it. Archived boards stay
        // out of the map, which is what later drops their cards and sprints.
        if (!board->archived.value_or(false) && !boards.contains(board->id))
            boards.insert(board->id, {board, {}});
    }

    // Holds positions in activeSprints rather than pointers, because the list may move its
    // elements while it grows. The position is the size taken just before the append.
    QHash<QString, qsizetype> sprintIndex;
    for (const Ptr<Sprint>& sprint : doc.sprints) {
        const auto entry = boards.constFind(sprint->boardId);
        if (sprint->state == u"active" && entry != boards.constEnd()) {
            sprintIndex.insert(sprint->id, summary.activeSprints.size());
            summary.activeSprints.append({sprint, entry->board});
        }
    }

    for (const Ptr<Card>& card : doc.cards) {
        if (card->isArchived())
            continue;
        const auto entry = boards.find(card->boardId);
        if (entry == boards.end())
            continue;
        const Ptr<Board>& board = entry->board;
        const Column* column = board->column(card->status);
        const QString category = cardCategory(column);
        entry->counts.add(category);
        const HomeCard line{card, board, column};

        // Without a person marked as me, the owner test is skipped and everyone's `doing` cards
        // are listed.
        if (category == u"doing" && (!summary.me || card->ownerId == summary.me->id))
            summary.inProgress.append(line);
        if (category == u"blocked")
            summary.blocked.append(line);
        const QString due = validDate(card->dueDate);
        // Both ends are inclusive: on 2025-03-04 a card due on 2025-03-11 is listed, one due on
        // 2025-03-12 is not. The empty test is needed because empty text sorts before any date and
        // would pass as overdue.
        if (!due.isEmpty() && due <= weekAhead && category != u"done") {
            summary.due.append(line);
            if (due < today)
                ++summary.overdueCount;
        }
        // A card without points adds 0 but is still counted. A done card of 3 points, an open one
        // of 5 and one without points give total 8, done 3, cardCount 3 and 37.5 percent.
        if (card->sprintId && sprintIndex.contains(*card->sprintId)) {
            SprintProgress& sprint = summary.activeSprints[sprintIndex.value(*card->sprintId)];
            const double points = card->points.value_or(0);
            sprint.total += points;
            if (category == u"done")
                sprint.done += points;
            ++sprint.cardCount;
        }
    }
    // Each card in this list passed validDate, so its dueDate is set and can be dereferenced.
    sortByDate(summary.due, [](const HomeCard& line) { return *line.card->dueDate; });

    // Today's todos with their checked due dates, sorted by them.
    QList<std::pair<QString, Ptr<Todo>>> todayTodos;
    for (const Ptr<Todo>& todo : doc.todos) {
        if (todo->done)
            continue;
        const QString due = validDate(todo->dueDate);
        if (!due.isEmpty() && due < today)
            ++summary.overdueCount;
        if ((!due.isEmpty() && due <= today) || todo->myDay == today)
            todayTodos.append({due, todo});
    }
    sortByDate(todayTodos, [](const std::pair<QString, Ptr<Todo>>& entry) { return entry.first; });
    for (const auto& [due, todo] : todayTodos)
        summary.todayTodos.append(todo);

    for (const Ptr<Note>& note : doc.notes) {
        if (!note->archived.value_or(false))
            summary.recentNotes.append(note);
    }
    std::stable_sort(summary.recentNotes.begin(), summary.recentNotes.end(),
                     [](const Ptr<Note>& a, const Ptr<Note>& b) { return a->updatedAt > b->updatedAt; });
    // first() must not be asked for more elements than the list has, hence the min.
    summary.recentNotes = summary.recentNotes.first(std::min<qsizetype>(5, summary.recentNotes.size()));

    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        for (const Milestone& milestone : roadmap->milestones) {
            if (dateFromIso(milestone.date).isValid() && milestone.date >= today)
                summary.nextMilestones.append({roadmap, milestone});
        }
        for (const Initiative& initiative : roadmap->items) {
            if (initiative.status == u"at_risk")
                summary.initiativesAtRisk.append({roadmap, initiative});
        }
    }
    // Milestones of all roadmaps are sorted together before the cut, so the four kept are the
    // soonest overall and may come from a single roadmap.
    sortByDate(summary.nextMilestones, [](const RoadmapMilestone& entry) { return entry.milestone.date; });
    summary.nextMilestones = summary.nextMilestones.first(std::min<qsizetype>(4, summary.nextMilestones.size()));

    // Sorts a copy of the list, as the document is const and keeps its own order.
    RecordList<Workstream> workstreams = doc.workstreams;
    std::stable_sort(workstreams.begin(), workstreams.end(),
                     [](const Ptr<Workstream>& a, const Ptr<Workstream>& b) { return a->order < b->order; });
    for (const Ptr<Workstream>& workstream : workstreams) {
        WorkstreamOverview overview{workstream, {}, {}};
        for (const Ptr<Board>& board : doc.boards) {
            const auto entry = boards.constFind(board->id);
            // The identity test matters when boards share an id: only the one held in the map is
            // listed, so its counts are not added twice.
            if (board->workstreamId == workstream->id && entry != boards.constEnd() && entry->board == board) {
                overview.boards.append(board);
                overview.counts += entry->counts;
            }
        }
        summary.workstreams.append(overview);
    }
    return summary;
}

QString greetingName(const WorkspaceDocument& doc, const QString& accountName) {
    // The account name goes through firstWord alone, so the "Io" placeholder is filtered only for
    // the profile and person names.
    QString name = firstWord(accountName);
    if (name.isEmpty())
        name = knownName(doc.settings.userName);
    if (name.isEmpty()) {
        if (const Ptr<Person> me = findMe(doc))
            name = knownName(me->name);
    }
    return name;
}

QString greetingText(const WorkspaceDocument& doc, const QString& accountName, const Clock& clock) {
    const QString name = greetingName(doc, accountName);
    return greeting(clock) + (name.isEmpty() ? QString() : QStringLiteral(", ") + name) + u'.';
}

QString heroDate(const Clock& clock) {
    // Upper case is applied to the finished text, because the case of the pattern's letters
    // carries meaning.
    return formatIt(clock.today(), QStringLiteral("EEEE d MMMM yyyy")).toUpper();
}

QString summaryLine(const HomeSummary& summary) {
    QString line = summary.todayTodos.isEmpty() ? QStringLiteral("Nessun todo per oggi")
                                                : QStringLiteral("%1 todo per oggi").arg(summary.todayTodos.size());
    if (!summary.inProgress.isEmpty())
        line += QStringLiteral(" · %1 card in corso").arg(summary.inProgress.size());
    if (!summary.blocked.isEmpty())
        line += QStringLiteral(" · %1 in attesa di informazioni").arg(summary.blocked.size());
    if (summary.overdueCount > 0)
        line += QStringLiteral(" · %1 in ritardo").arg(summary.overdueCount);
    return line + u'.';
}

} // namespace velaro
