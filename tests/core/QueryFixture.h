/*
 * Builds the input of the query tests in code. The document contains the board, the field
 * definitions are derived from both, and the cards point at the board by its id "b1", so these ids
 * must stay in step. Each builder makes a new value per call, so a test can change its copy
 * without touching another's.
 */
#pragma once

// A small workspace for the view query tests: one board with every kind of custom property, three people, sprints
// of this board and of another, and initiatives coloured by themselves, by their lane and by neither.

#include "core/document/WorkspaceDocument.h"
#include "core/query/FieldDef.h"
#include "core/query/FieldValue.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QTest>

#include <functional>

// Lets these types travel in a QVariant, as the columns of a data-driven Qt test need. The macro
// has to stand outside the namespaces.
Q_DECLARE_METATYPE(velaro::BoardView)
Q_DECLARE_METATYPE(velaro::Card)
Q_DECLARE_METATYPE(velaro::FieldKind)
Q_DECLARE_METATYPE(velaro::FieldValue)

namespace velaro::test {

// Tuesday 4 March 2025, noon in Rome.
inline ManualClock queryClock() {
    return ManualClock(romeTime(2025, 3, 4));
}

// The lists are filled by position and most of the values are plain strings, so a change in the
// order of a struct's fields could compile and still mix up names, colours and categories.
inline Board queryBoard() {
    Board board;
    board.id = QStringLiteral("b1");
    board.title = QStringLiteral("Prodotto");
    board.statuses = {
        {QStringLiteral("todo"), QStringLiteral("Da fare"), QStringLiteral("stone"), QStringLiteral("todo"), {}, {}},
        {QStringLiteral("doing"), QStringLiteral("In corso"), QStringLiteral("cream"), QStringLiteral("doing"), 3, {}},
        {QStringLiteral("done"), QStringLiteral("Fatto"), QStringLiteral("mint"), QStringLiteral("done"), {}, {}},
    };
    board.tags = {{QStringLiteral("t1"), QStringLiteral("frontend"), QStringLiteral("lilac"), {}},
                  {QStringLiteral("t2"), QStringLiteral("backend"), QStringLiteral("teal"), {}}};
    // The single and the multiple choice share these options, so "o1" means the same in both
    // properties.
    const QList<ChoiceOption> areas = {{QStringLiteral("o1"), QStringLiteral("Vendite"), QStringLiteral("rose"), {}},
                                       {QStringLiteral("o2"), QStringLiteral("Supporto"), QStringLiteral("sky"), {}}};
    board.properties = {
        {QStringLiteral("hours"), QStringLiteral("Ore stimate"), QStringLiteral("number"), {}, {}},
        {QStringLiteral("area"), QStringLiteral("Area"), QStringLiteral("select"), areas, {}},
        {QStringLiteral("channels"), QStringLiteral("Canali"), QStringLiteral("multiSelect"), areas, {}},
        {QStringLiteral("approved"), QStringLiteral("Approvata"), QStringLiteral("checkbox"), {}, {}},
        {QStringLiteral("delivery"), QStringLiteral("Consegna"), QStringLiteral("date"), {}, {}},
        {QStringLiteral("reviewer"), QStringLiteral("Revisore"), QStringLiteral("person"), {}, {}},
        {QStringLiteral("notes"), QStringLiteral("Note"), QStringLiteral("text"), {}, {}},
        {QStringLiteral("site"), QStringLiteral("Sito"), QStringLiteral("url"), {}, {}},
        {QStringLiteral("rating"), QStringLiteral("Voto"), QStringLiteral("rating"), {}, {}},
    };
    return board;
}

// People, sprints and initiatives are added around the board. Their order in the lists is part of
// the fixture, since a query may keep it.
inline WorkspaceDocument queryDocument() {
    WorkspaceDocument doc = createEmptyDocument();
    const auto person = [](const char* id, const char* name, const char* color) {
        Person p;
        p.id = QString::fromLatin1(id);
        p.name = QString::fromLatin1(name);
        p.color = QString::fromLatin1(color);
        return makeRecord<Person>(p);
    };
    doc.people = {person("p1", "Anna", "mint"), person("p2", "Bruno", "sky"), person("p3", "Carla", "rose")};
    doc.boards = {makeRecord<Board>(queryBoard())};
    const auto sprint = [](const char* id, const char* board, const char* name, const char* state) {
        Sprint s;
        s.id = QString::fromLatin1(id);
        s.boardId = QString::fromLatin1(board);
        s.name = QString::fromLatin1(name);
        s.state = QString::fromLatin1(state);
        return makeRecord<Sprint>(s);
    };
    // "sx" is active but belongs to "b9", a board that isn't in the document. It stands between
    // the sprints of "b1", so a query that forgets to filter by board shows it in the middle.
    doc.sprints = {sprint("s1", "b1", "Sprint 1", "closed"), sprint("sx", "b9", "Altrove", "active"),
                   sprint("s2", "b1", "Sprint 2", "active"), sprint("s3", "b1", "Sprint 3", "planned")};
    Roadmap roadmap;
    roadmap.id = QStringLiteral("r1");
    // The second lane has an empty colour, which leaves its initiatives nothing to inherit.
    roadmap.lanes = {{QStringLiteral("l1"), QStringLiteral("Crescita"), QStringLiteral("teal"), {}, {}},
                     {QStringLiteral("l2"), QStringLiteral("Senza colore"), QString(), {}, {}}};
    const auto initiative = [](const char* id, const char* title, const char* lane, Nullable<QString> color) {
        Initiative item;
        item.id = QString::fromLatin1(id);
        item.title = QString::fromUtf8(title);
        item.laneId = QString::fromLatin1(lane);
        item.color = std::move(color);
        return item;
    };
    // "i1" has its own rose although its lane is teal, "i2" has no colour in the teal lane, and
    // "i3" has none in the lane without colour.
    roadmap.items = {initiative("i1", "Nuovo checkout", "l1", QStringLiteral("rose")),
                     initiative("i2", "App mobile", "l1", std::nullopt),
                     initiative("i3", "Migrazione", "l2", std::nullopt)};
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)};
    return doc;
}

// Works on a new board and document, so changes that a test made to its own copies don't show in
// these fields.
inline QList<FieldDef> queryFields() {
    return boardFields(queryBoard(), queryDocument());
}

// A card of the board in its first column; `edit` sets what a test needs.
inline Card queryCard(const QString& id, double rank = 0, const std::function<void(Card&)>& edit = {}) {
    Card card;
    card.id = id;
    card.boardId = QStringLiteral("b1");
    card.title = id;
    card.status = QStringLiteral("todo");
    card.rank = rank;
    // Calling an empty std::function would throw. The edit runs last, so it can replace any of the
    // values set above.
    if (edit)
        edit(card);
    return card;
}

// Keeps the order of the list, so one comparison checks both which cards a query returns and how
// it sorts them.
inline QStringList cardIds(const RecordList<Card>& cards) {
    QStringList ids;
    for (const Ptr<Card>& card : cards)
        ids.append(card->id);
    return ids;
}

} // namespace velaro::test
