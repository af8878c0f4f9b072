/*
 * Pins down the command palette: its fixed entries, the items made from a workspace document,
 * their scoring, cut and order, and the entry that passes the typed text on to the assistant. Most
 * tests call paletteItems, which takes document, query and modifier label at once. The catalog
 * tests instead keep one PaletteCatalog and must hand it each changed document through setDocument
 * before asking for items again. Results are mostly compared as lists of ids, or by looking up one
 * item by id. The last tests cover grouping by section, the text shown without results, and
 * switching the theme.
 */
#include "core/palette/PaletteCatalog.h"
#include "core/palette/PaletteGroups.h"

#include <QtTest>

using namespace velaro;
using namespace Qt::StringLiterals;

// Lets PaletteAction travel in a QVariant, which the data column and QFETCH need. The macro
// specialises a Qt template, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(velaro::PaletteAction)

namespace {

// A fixed label keeps the hints independent of the machine that runs the tests.
const QString kMod = u"Ctrl"_s;

Ptr<Board> board(const QString& id, const QString& title, const QString& icon) {
    Board b;
    b.id = id;
    b.title = title;
    b.icon = icon;
    return makeRecord<Board>(b);
}

// The card is put on board b1, so a document needs a board with that id for the item to show a
// board title and icon. The archived field is written only when asked for and otherwise keeps its
// default.
Ptr<Card> card(const QString& id, const QString& title, qint64 updatedAt = 0, bool archived = false) {
    Card c;
    c.id = id;
    c.boardId = u"b1"_s;
    c.title = title;
    c.updatedAt = updatedAt;
    if (archived)
        c.archived = true;
    return makeRecord<Card>(c);
}

Ptr<Todo> todo(const QString& id, const QString& title, const Nullable<QString>& listId = {}, bool done = false) {
    Todo t;
    t.id = id;
    t.title = title;
    t.listId = listId;
    t.done = done;
    return makeRecord<Todo>(t);
}

Ptr<Person> person(const QString& id, const QString& name, const QString& role = {}) {
    Person p;
    p.id = id;
    p.name = name;
    p.role = role;
    return makeRecord<Person>(p);
}

// One record of every kind, with distinct words to look for.
WorkspaceDocument fixture() {
    WorkspaceDocument doc;
    Workstream workstream;
    workstream.id = u"w1"_s;
    workstream.name = u"Portale Dealer"_s;
    workstream.icon = u"🚗"_s;
    doc.workstreams = {makeRecord<Workstream>(workstream)};
    doc.boards = {board(u"b1"_s, u"Sprint board"_s, u"🏁"_s)};

    Roadmap roadmap;
    roadmap.id = u"r1"_s;
    roadmap.title = u"Roadmap 2026"_s;
    roadmap.icon = u"🗺️"_s;
    Initiative initiative;
    initiative.id = u"i1"_s;
    initiative.title = u"Configuratore preventivi"_s;
    // Initiatives live inside their roadmap and not in a list of the document, so a change to one
    // means a new roadmap record.
    roadmap.items = {initiative};
    doc.roadmaps = {makeRecord<Roadmap>(roadmap)};

    Card described;
    described.id = u"c-desc"_s;
    described.boardId = u"b1"_s;
    described.title = u"Bozza"_s;
    described.description = u"<p>Serve un <strong>listino</strong> aggiornato</p>"_s;
    // Without a title, this card can only be found through its description, and its label has to
    // come from the fallback text.
    Card untitled;
    untitled.id = u"c-untitled"_s;
    untitled.boardId = u"b1"_s;
    untitled.description = u"<p>zebra</p>"_s;
    doc.cards = {makeRecord<Card>(described), makeRecord<Card>(untitled),
                 card(u"c-archived"_s, u"Ornitorinco archiviato"_s, 0, true)};

    Note call;
    call.id = u"n-call"_s;
    call.title = u"Call con Elena"_s;
    call.kind = u"call"_s;
    // The accent is deliberate: a row below searches for this word without it.
    call.content = u"<p>parliamo di cumulabilità</p>"_s;
    Note idea;
    idea.id = u"n-idea"_s;
    idea.kind = u"idea"_s;
    idea.content = u"<p>gnu</p>"_s;
    doc.notes = {makeRecord<Note>(call), makeRecord<Note>(idea)};

    doc.todos = {todo(u"t-inbox"_s, u"Telefonare al fornitore"_s),
                 todo(u"t-list"_s, u"Telefonare al commercialista"_s, u"tl1"_s),
                 todo(u"t-done"_s, u"Telefonare alla banca"_s, u"tl1"_s, true)};
    doc.people = {person(u"u1"_s, u"Nadia Moretti"_s, u"Data Analyst"_s)};
    return doc;
}

QStringList ids(const QList<PaletteItem>& items) {
    QStringList result;
    for (const PaletteItem& item : items)
        result.append(item.id);
    return result;
}

// The pointer leads into the given list, so that list must outlive it and stay unchanged. Tests
// that read fields through it keep the list in a local variable; those passing a temporary only
// check for null.
const PaletteItem* findItem(const QList<PaletteItem>& items, const QString& id) {
    for (const PaletteItem& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

} // namespace

class TestPalette : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void modifierLabel_data();
    void modifierLabel();
    void fixedItems();
    void emptyQuery_data();
    void emptyQuery();
    void score_data();
    void score();
    void candidates_data();
    void candidates();
    void cutAtTwentyPoints();
    void fortyBestInScoreOrder();
    void questionItem_data();
    void questionItem();
    void archivedCardsNeverAppear();
    void catalogFollowsChangedRecords();
    void catalogScoresLikePaletteScore_data();
    void catalogScoresLikePaletteScore();
    void grouping_data();
    void grouping();
    void noResults();
    void nextTheme_data();
    void nextTheme();
};

void TestPalette::modifierLabel_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Mac") << u"MacIntel"_s << u"⌘"_s;
    QTest::newRow("iPhone") << u"iPhone"_s << u"⌘"_s;
    QTest::newRow("iPad") << u"iPad"_s << u"⌘"_s;
    QTest::newRow("Qt's macOS name") << u"macos"_s << u"⌘"_s;
    QTest::newRow("Windows") << u"Win32"_s << u"Ctrl"_s;
    QTest::newRow("Linux") << u"Linux x86_64"_s << u"Ctrl"_s;
}

void TestPalette::modifierLabel() {
    QFETCH(QString, platform);
    QFETCH(QString, expected);
    // The qualifier is needed because inside the class the plain name finds the test method. The
    // same goes for nextTheme.
    QCOMPARE(velaro::modifierLabel(platform), expected);
}

// Flattens each item to id, section, label and hint, so that a single comparison covers the order
// as well as the texts. The order matters beyond this test, since the palette without a query
// places its recent cards between these items.
void TestPalette::fixedItems() {
    const QList<PaletteItem> items = fixedPaletteItems(u"⌘"_s);
    QStringList rows;
    for (const PaletteItem& item : items)
        rows.append(item.id + u'|' + item.section + u'|' + item.label + u'|' + item.hint);
    QCOMPARE(rows, (QStringList{
                       u"a-call|Azioni|Nuova nota di call|⌘⇧N"_s,
                       u"a-note|Azioni|Nuova nota|"_s,
                       u"a-todo|Azioni|Nuovo todo|⌘⇧T"_s,
                       u"a-transcript|Assistente|Importa trascrizione riunione (Teams, Meet)|"_s,
                       u"a-ask|Assistente|Chiedi a Velaro…|"_s,
                       u"a-board|Azioni|Nuova board|"_s,
                       u"a-ws|Azioni|Nuovo workstream|"_s,
                       u"a-rm|Azioni|Nuova roadmap|"_s,
                       u"g-home|Vai a|Oggi|⌘1"_s,
                       u"g-todo|Vai a|Todo|⌘2"_s,
                       u"g-notes|Vai a|Note e call|⌘3"_s,
                       u"g-set|Vai a|Impostazioni|⌘,"_s,
                       u"a-theme|Azioni|Cambia tema chiaro / scuro|"_s,
                       u"a-keys|Azioni|Scorciatoie da tastiera|⌘/"_s,
                   }));
    // Icons are only required to be present; the id is printed to show which item lacks one.
    for (const PaletteItem& item : items)
        QVERIFY2(!item.icon.isEmpty(), qPrintable(item.id));

    QCOMPARE(items[0].action, (PaletteAction{PaletteCommand::CreateNote, {}, u"call"_s}));
    QCOMPARE(items[1].action, (PaletteAction{PaletteCommand::CreateNote, {}, u"note"_s}));
    // The fixed entry carries no text, unlike the one made from a query, which carries the
    // question.
    QCOMPARE(items[4].action, (PaletteAction{PaletteCommand::Ask, {}, {}}));
    QCOMPARE(items[5].action.command, PaletteCommand::NewBoard);
    QCOMPARE(items[9].action, (PaletteAction{PaletteCommand::Navigate, Route::todo(), {}}));
    QCOMPARE(items[11].action, (PaletteAction{PaletteCommand::Navigate, Route::settings(), {}}));
    QCOMPARE(items[13].action.command, PaletteCommand::ShowShortcuts);
}

void TestPalette::emptyQuery_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << u"   "_s;
}

// Without a query the palette shows the fixed items, with the five most recently updated cards
// after the first five. By update time that is c2 (70), c5 (50), c3 and c6 (30 each) and c7 (20).
// c4 would lead with 90 but is archived, and c1 with 10 is the sixth. The tie between c3 and c6
// keeps document order. A query of blanks counts as none.
void TestPalette::emptyQuery() {
    QFETCH(QString, query);
    WorkspaceDocument doc;
    doc.boards = {board(u"b1"_s, u"Dealer Portal"_s, u"🚗"_s)};
    doc.cards = {card(u"c1"_s, u"Uno"_s, 10),           card(u"c2"_s, QString(), 70),   card(u"c3"_s, u"Tre"_s, 30),
                 card(u"c4"_s, u"Quattro"_s, 90, true), card(u"c5"_s, u"Cinque"_s, 50), card(u"c6"_s, u"Sei"_s, 30),
                 card(u"c7"_s, u"Sette"_s, 20)};

    const QList<PaletteItem> items = paletteItems(doc, query, kMod);
    QCOMPARE(ids(items),
             (QStringList{u"a-call"_s, u"a-note"_s, u"a-todo"_s, u"a-transcript"_s, u"a-ask"_s, u"card-c2"_s,
                          u"card-c5"_s, u"card-c3"_s, u"card-c6"_s, u"card-c7"_s, u"a-board"_s, u"a-ws"_s, u"a-rm"_s,
                          u"g-home"_s, u"g-todo"_s, u"g-notes"_s, u"g-set"_s, u"a-theme"_s, u"a-keys"_s}));
    // The card sits at index 5, right behind a-ask. It is the untitled one, so it also shows the
    // fallback label, while the line below the label and the icon come from its board.
    const PaletteItem& recent = items[5];
    QCOMPARE(recent.section, u"Card recenti"_s);
    QCOMPARE(recent.label, u"Senza titolo"_s);
    QCOMPARE(recent.sub, u"Dealer Portal"_s);
    QCOMPARE(recent.icon, u"🚗"_s);
    QCOMPARE(recent.action, (PaletteAction{PaletteCommand::OpenCard, {}, u"c2"_s}));
}

// The score is the larger of twice the label's match and 0.6 times the body's match, not their
// sum. A prefix is worth 130 and a match further in 100 minus its position.
void TestPalette::score_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("body");
    QTest::addColumn<double>("expected");

    QTest::newRow("label prefix: 2 × 130") << u"road"_s << u"Roadmap"_s << QString() << 260.0;
    QTest::newRow("label substring at 4: 2 × 96") << u"map"_s << u"Roadmap"_s << QString() << 192.0;
    // Letters found in order but apart start from 40 and lose one point per skipped letter. In
    // "roadmap", r, a and p skip "o" and "dma", four letters, so 40 - 4 = 36.
    QTest::newRow("label subsequence: 2 × 36") << u"rap"_s << u"Roadmap"_s << QString() << 72.0;
    QTest::newRow("body only: 0.6 × 130") << u"listino"_s << u"Bozza"_s << u"listino prezzi"_s << 78.0;
    // The body would give 0.6 × 130 = 78, which is less than the label's 260 and is not added to
    // it.
    QTest::newRow("label beats body") << u"boz"_s << u"Bozza"_s << u"bozza di listino"_s << 260.0;
    // The label matches with 9 + 9 = 18 skipped letters, so 2 × (40 - 18) = 44. The body holds the
    // query at position 3, so 0.6 × 97 = 58.2, which wins.
    QTest::newRow("body beats a weak label")
        << u"lst"_s << u"l"_s + QString(9, u'x') + u"s"_s + QString(9, u'x') + u"t"_s << u"la lst"_s << 0.6 * 97;
    QTest::newRow("no match") << u"xyz"_s << u"Roadmap"_s << u"listino"_s << 0.0;
    QTest::newRow("accents folded") << u"perche"_s << u"Perché no"_s << QString() << 260.0;
}

void TestPalette::score() {
    QFETCH(QString, query);
    QFETCH(QString, label);
    QFETCH(QString, body);
    QFETCH(double, expected);
    PaletteItem item;
    item.label = label;
    item.body = body;
    QCOMPARE(paletteScore(query, item), expected);
}

void TestPalette::candidates_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<PaletteAction>("action");

    // Shortens the rows whose action opens a page. Cards are the exception: they use OpenCard with
    // the card's id in place of a route.
    const auto go = [](const Route& route) { return PaletteAction{PaletteCommand::Navigate, route, {}}; };
    QTest::newRow("workstream") << u"portale"_s << u"ws-w1"_s << u"Workstream"_s << u"Portale Dealer"_s << QString()
                                << u"🚗"_s << go(Route::workstream(u"w1"_s));
    QTest::newRow("board") << u"sprint bo"_s << u"board-b1"_s << u"Board"_s << u"Sprint board"_s << QString() << u"🏁"_s
                           << go(Route::board(u"b1"_s));
    QTest::newRow("roadmap") << u"roadmap 20"_s << u"roadmap-r1"_s << u"Roadmap"_s << u"Roadmap 2026"_s << QString()
                             << u"🗺️"_s << go(Route::roadmap(u"r1"_s));
    // An initiative has no page of its own here, so it borrows the route, the icon and the second
    // line from its roadmap.
    QTest::newRow("initiative opens its roadmap")
        << u"configuratore"_s << u"init-i1"_s << u"Iniziative"_s << u"Configuratore preventivi"_s << u"Roadmap 2026"_s
        << u"🗺️"_s << go(Route::roadmap(u"r1"_s));
    // The word stands inside a strong tag in the middle of the description, and the item still
    // shows the card's title and board, not the text that matched.
    QTest::newRow("card found by its description")
        << u"listino"_s << u"card-c-desc"_s << u"Card"_s << u"Bozza"_s << u"Sprint board"_s << u"🏁"_s
        << PaletteAction{PaletteCommand::OpenCard, {}, u"c-desc"_s};
    QTest::newRow("untitled card") << u"zebra"_s << u"card-c-untitled"_s << u"Card"_s << u"Senza titolo"_s
                                   << u"Sprint board"_s << u"🏁"_s
                                   << PaletteAction{PaletteCommand::OpenCard, {}, u"c-untitled"_s};
    QTest::newRow("note with its kind's icon")
        << u"cumulabilita"_s << u"note-n-call"_s << u"Note"_s << u"Call con Elena"_s << QString() << u"📞"_s
        << go(Route::notes(u"n-call"_s));
    QTest::newRow("untitled note") << u"gnu"_s << u"note-n-idea"_s << u"Note"_s << u"Senza titolo"_s << QString()
                                   << u"💡"_s << go(Route::notes(u"n-idea"_s));
    QTest::newRow("todo without list opens the inbox")
        << u"fornitore"_s << u"todo-t-inbox"_s << u"Todo"_s << u"Telefonare al fornitore"_s << QString() << u"☑️"_s
        << go(Route::todo(u"inbox"_s));
    QTest::newRow("todo opens its list") << u"commercialista"_s << u"todo-t-list"_s << u"Todo"_s
                                         << u"Telefonare al commercialista"_s << QString() << u"☑️"_s
                                         << go(Route::todo(u"tl1"_s));
    QTest::newRow("done todo opens the done list")
        << u"banca"_s << u"todo-t-done"_s << u"Todo"_s << u"Telefonare alla banca"_s << u"completato"_s << u"☑️"_s
        << go(Route::todo(u"done"_s));
    QTest::newRow("person opens the settings") << u"nadia"_s << u"person-u1"_s << u"Persone"_s << u"Nadia Moretti"_s
                                               << u"Data Analyst"_s << u"👤"_s << go(Route::settings());
}

void TestPalette::candidates() {
    QFETCH(QString, query);
    QFETCH(QString, id);
    QFETCH(QString, section);
    QFETCH(QString, label);
    QFETCH(QString, sub);
    QFETCH(QString, icon);
    QFETCH(PaletteAction, action);

    const QList<PaletteItem> items = paletteItems(fixture(), query, kMod);
    const PaletteItem* item = findItem(items, id);
    // If the item is missing, the ids that were found are printed, which tells a wrong id from a
    // failed match.
    QVERIFY2(item, qPrintable(ids(items).join(u", "_s)));
    QCOMPARE(item->section, section);
    QCOMPARE(item->label, label);
    QCOMPARE(item->sub, sub);
    QCOMPARE(item->icon, icon);
    QCOMPARE(item->action, action);
    // The limit itself is excluded, so an item that is shown must score strictly more than it.
    QVERIFY(item->score > PaletteCatalog::kMinScore);
}

void TestPalette::cutAtTwentyPoints() {
    // "qz" against "q", n letters, "z" is a subsequence with n gaps, scoring 2 × (40 − n). No fixed item holds a q.
    WorkspaceDocument doc;
    doc.people = {person(u"gap29"_s, u"q"_s + QString(29, u'x') + u"z"_s),
                  person(u"gap30"_s, u"q"_s + QString(30, u'x') + u"z"_s)};
    const QList<PaletteItem> items = paletteItems(doc, u"qz"_s, kMod);
    // With 29 letters between, the score is 2 × 11 = 22 and the person is shown; with 30 it is
    // exactly 20 and is cut. No question item follows, as the query has only two characters.
    QCOMPARE(ids(items), QStringList{u"person-gap29"_s});
    QCOMPARE(items.first().score, 22.0);
}

void TestPalette::fortyBestInScoreOrder() {
    WorkspaceDocument doc;
    // A weak match first in document order, then fifty equal prefix matches.
    doc.todos.append(todo(u"weak"_s, u"Una pratica"_s));
    // The numbers in the ids are padded to two digits, t00 to t49, and the expected list below has
    // to build them in the same way.
    for (int i = 0; i < 50; ++i)
        doc.todos.append(todo(u"t%1"_s.arg(i, 2, 10, QLatin1Char('0')), u"Pratica %1"_s.arg(i)));
    Workstream workstream;
    workstream.id = u"w1"_s;
    workstream.name = u"Pratica"_s;
    doc.workstreams = {makeRecord<Workstream>(workstream)};

    const QList<PaletteItem> items = paletteItems(doc, u"pratica"_s, kMod);
    QCOMPARE(items.size(), 41); // 40 results and the question item
    QStringList expected{u"ws-w1"_s};
    for (int i = 0; i < 39; ++i)
        expected.append(u"todo-t%1"_s.arg(i, 2, 10, QLatin1Char('0')));
    // The query is a single word without a question mark, so the question item goes behind the
    // results and does not count towards the 40.
    expected.append(u"ask-q"_s);
    QCOMPARE(ids(items), expected);
    // Stops before index 40, where the question item stands, as that one is not placed by score.
    for (qsizetype i = 1; i < 40; ++i)
        QVERIFY(items[i - 1].score >= items[i].score);
}

// The question item needs at least three characters after trimming. It goes first when the trimmed
// query ends in a question mark or has four words, and last otherwise.
void TestPalette::questionItem_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("position"); // none, first, last
    QTest::addColumn<QString>("label");

    // The query is too short for the question item but does match other items, so the list must
    // not be empty.
    QTest::newRow("two characters: none") << u"to"_s << u"none"_s << QString();
    QTest::newRow("one word of three letters: last") << u"tel"_s << u"last"_s << u"Chiedi a Velaro: “tel”"_s;
    QTest::newRow("short question: first") << u"tel?"_s << u"first"_s << u"Chiedi a Velaro: “tel?”"_s;
    // Without trimming, the blank after the question mark would hide it and the item would go
    // last. The label shows the trimmed text too.
    QTest::newRow("question mark then blanks: first") << u" chi? "_s << u"first"_s << u"Chiedi a Velaro: “chi?”"_s;
    QTest::newRow("four words: first") << u"a chi tocca ora"_s << u"first"_s << u"Chiedi a Velaro: “a chi tocca ora”"_s;
    QTest::newRow("three words: last") << u"chi tocca ora"_s << u"last"_s << u"Chiedi a Velaro: “chi tocca ora”"_s;
    QTest::newRow("nothing matches, three characters: only the question")
        << u"qqq"_s << u"only"_s << u"Chiedi a Velaro: “qqq”"_s;
    QTest::newRow("nothing matches, two characters: no item at all") << u"qq"_s << u"empty"_s << QString();
}

void TestPalette::questionItem() {
    QFETCH(QString, query);
    QFETCH(QString, position);
    QFETCH(QString, label);

    const QList<PaletteItem> items = paletteItems(fixture(), query, kMod);
    const qsizetype at = ids(items).indexOf(u"ask-q"_s);
    // An empty label in the row means that no question item is expected. Counting rather than just
    // finding it also rules out a duplicate, and makes the index valid for the rows that read the
    // item below.
    QCOMPARE(ids(items).count(u"ask-q"_s), label.isEmpty() ? 0 : 1);
    if (position == u"none") {
        QVERIFY(at < 0);
        QVERIFY(!items.isEmpty());
        return;
    }
    if (position == u"empty") {
        QVERIFY(items.isEmpty());
        return;
    }
    if (position == u"first")
        QCOMPARE(at, 0);
    else if (position == u"last")
        QCOMPARE(at, items.size() - 1);
    else
        QCOMPARE(items.size(), 1);
    const PaletteItem& ask = items[at];
    QCOMPARE(ask.section, u"Assistente"_s);
    QCOMPARE(ask.label, label);
    QCOMPARE(ask.icon, u"✨"_s);
    // The action carries the question without the outer blanks, as in the label.
    QCOMPARE(ask.action, (PaletteAction{PaletteCommand::Ask, {}, query.trimmed()}));
}

void TestPalette::archivedCardsNeverAppear() {
    WorkspaceDocument doc = fixture();
    const QList<PaletteItem> results = paletteItems(doc, u"ornitorinco"_s, kMod);
    // The word occurs only in the archived card, so nothing but the question item is left.
    QCOMPARE(ids(results), QStringList{u"ask-q"_s});

    // The archived card has by far the newest update time, so it would head the recent cards if it
    // were not filtered out.
    doc.cards = {card(u"old"_s, u"Vecchia"_s, 1), card(u"archived"_s, u"Archiviata"_s, 99, true)};
    const QStringList recent = ids(paletteItems(doc, {}, kMod));
    QVERIFY(recent.contains(u"card-old"_s));
    QVERIFY(!recent.contains(u"card-archived"_s));
}

// Keeps one catalog across several changes of the document. Each change copies a record, edits the
// copy and puts it in as a new record, leaving the others untouched, and the items found
// afterwards must reflect the new document.
void TestPalette::catalogFollowsChangedRecords() {
    WorkspaceDocument doc = fixture();
    PaletteCatalog catalog(kMod);
    catalog.setDocument(doc);
    QVERIFY(findItem(catalog.items(u"listino"_s), u"card-c-desc"_s));

    // The same card as a new record with a new description: the old text must not linger.
    Card edited = *doc.cards.first();
    edited.description = u"<p>Serve un catalogo</p>"_s;
    doc.cards[0] = makeRecord<Card>(edited);
    catalog.setDocument(doc);
    QVERIFY(!findItem(catalog.items(u"listino"_s), u"card-c-desc"_s));
    QVERIFY(findItem(catalog.items(u"catalogo"_s), u"card-c-desc"_s));
    // Unchanged records keep being found.
    QVERIFY(findItem(catalog.items(u"zebra"_s), u"card-c-untitled"_s));

    // A renamed board: its unchanged cards show the new name under their titles.
    Board renamed = *doc.boards.first();
    // Only the board's record changes, while the card that shows its title stays the same record.
    // Text kept per card alone would therefore still show the old name.
    renamed.title = u"Kanban prodotto"_s;
    doc.boards[0] = makeRecord<Board>(renamed);
    catalog.setDocument(doc);
    // Held in a local variable because the pointer taken from it is read afterwards.
    const QList<PaletteItem> found = catalog.items(u"zebra"_s);
    const PaletteItem* card = findItem(found, u"card-c-untitled"_s);
    QVERIFY(card);
    QCOMPARE(card->sub, u"Kanban prodotto"_s);

    // A roadmap edited: its initiatives are read again from the new record.
    Roadmap roadmap = *doc.roadmaps.first();
    // The initiative keeps its id and gets a new title, so the same item id must now be found
    // under the new word.
    roadmap.items[0].title = u"Fatturazione elettronica"_s;
    doc.roadmaps[0] = makeRecord<Roadmap>(roadmap);
    catalog.setDocument(doc);
    QVERIFY(findItem(catalog.items(u"fatturazione"_s), u"init-"_s + roadmap.items[0].id));
}

void TestPalette::catalogScoresLikePaletteScore_data() {
    QTest::addColumn<QString>("query");
    // The queries range from single letters to repeated ones, which need as many occurrences in
    // the text, and include an accented capital and a blank between words, so folding is tested on
    // the query's side as well.
    for (const QString& query : {u"a"_s, u"e"_s, u"ab"_s, u"ba"_s, u"cab"_s, u"bcd"_s, u"dcba"_s, u"abcde"_s, u"ddd"_s,
                                 u"È"_s, u"Ab Ce"_s, u"xab"_s})
        QTest::newRow(qPrintable(query)) << query;
}

// The catalog matches on texts folded in advance and skips texts that cannot hold the query; the results must be
// those of scoring every candidate with paletteScore. Many short and long texts over a small alphabet put matches
// at every position, subsequences with every number of skips, and far more than 40 candidates above the cut.
void TestPalette::catalogScoresLikePaletteScore() {
    QFETCH(QString, query);

    // The fixed seed gives the same cards in each run, so a failing row can be repeated.
    QRandomGenerator random(7);
    const QString alphabet = u"abcdeè xyz"_s;
    // Draws from the shared generator, so each call continues the sequence. Expected and actual
    // results are both computed from the same cards, so the exact texts do not matter, only their
    // variety.
    const auto text = [&](int length) {
        QString result;
        for (int i = 0; i < length; ++i)
            result.append(alphabet[random.bounded(int(alphabet.size()))]);
        return result;
    };
    WorkspaceDocument doc;
    doc.boards = {board(u"b1"_s, u"Board"_s, u"📋"_s)};
    for (int i = 0; i < 400; ++i) {
        Card c;
        c.id = u"c%1"_s.arg(i);
        c.boardId = u"b1"_s;
        // The upper bound is exclusive, so titles have 3 to 11 characters. Capitals make the
        // folding of the label count.
        c.title = text(random.bounded(3, 12)).toUpper();
        // One card in four gets a long first paragraph of 200 to 599 characters, the others 1 to
        // 59. The second paragraph is half as long and can be empty.
        const int length = i % 4 == 0 ? random.bounded(200, 600) : random.bounded(1, 60);
        c.description = u"<p>"_s + text(length) + u"</p><p>"_s + text(length / 2) + u"</p>"_s;
        doc.cards.append(makeRecord<Card>(c));
    }

    PaletteCatalog catalog(kMod);
    catalog.setDocument(doc);
    struct Scored {
        double score;
        QString id;
    };
    QList<Scored> scored;
    // Rebuilds the expected result the slow way, scoring each candidate, dropping those at or
    // below the limit, sorting, and keeping the first 40.
    for (const PaletteItem& item : catalog.candidates()) {
        const double score = paletteScore(query.trimmed(), item);
        if (score > PaletteCatalog::kMinScore)
            scored.append({score, item.id});
    }
    // The sort must be stable: with so short an alphabet many scores are equal, and equal items
    // are expected in candidate order.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    QStringList expected;
    // The count is capped by the list's size because first(n) must not ask for more entries than
    // there are. Each entry joins id and score, so a right order with a wrong score fails too.
    for (const Scored& entry : scored.first(std::min<qsizetype>(PaletteCatalog::kMaxResults, scored.size())))
        expected.append(u"%1=%2"_s.arg(entry.id).arg(entry.score));

    QStringList actual;
    for (const PaletteItem& item : catalog.items(query)) {
        // The question item is not a candidate and has no place in the ranking, so it is left out
        // for queries long enough to get one.
        if (item.id != u"ask-q")
            actual.append(u"%1=%2"_s.arg(item.id).arg(item.score));
    }
    QCOMPARE(actual, expected);
}

void TestPalette::grouping_data() {
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QStringList>("expected"); // section: item indices

    QTest::newRow("nothing") << QStringList{} << QStringList{};
    QTest::newRow("one section") << QStringList{u"Card"_s, u"Card"_s} << QStringList{u"Card:0,1"_s};
    // The last item joins the group opened by the first, although other sections stand between.
    // Inside a group the items keep their order.
    QTest::newRow("groups in the order of their first item")
        << QStringList{u"Assistente"_s, u"Card"_s, u"Note"_s, u"Card"_s, u"Assistente"_s}
        << QStringList{u"Assistente:0,4"_s, u"Card:1,3"_s, u"Note:2"_s};
}

void TestPalette::grouping() {
    QFETCH(QStringList, sections);
    QFETCH(QStringList, expected);
    QList<PaletteItem> items;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        PaletteItem item;
        // The id is the item's position, so an expected "Card:1,3" can be read directly against
        // the input row.
        item.id = QString::number(i);
        item.section = sections[i];
        items.append(item);
    }
    QStringList actual;
    for (const PaletteGroup& group : groupBySection(items))
        actual.append(group.section + u':' + ids(group.items).join(u','));
    QCOMPARE(actual, expected);
}

void TestPalette::noResults() {
    // The query is quoted as typed, with its leading blank, unlike the question item, which trims
    // it.
    QCOMPARE(noResultsText(u" qq"_s), u"Nessun risultato per “ qq”."_s);
}

// The system setting counts only for the theme "system". In the first two rows it is set against
// the chosen theme to show that it is ignored there. The result is an explicit light or dark, the
// opposite of what is showing.
void TestPalette::nextTheme_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dark") << u"dark"_s << false << u"light"_s;
    QTest::newRow("light on a dark system") << u"light"_s << true << u"dark"_s;
    QTest::newRow("system, dark") << u"system"_s << true << u"light"_s;
    QTest::newRow("system, light") << u"system"_s << false << u"dark"_s;
}

void TestPalette::nextTheme() {
    QFETCH(QString, theme);
    QFETCH(bool, systemDark);
    QFETCH(QString, expected);
    QCOMPARE(velaro::nextTheme(theme, systemDark), expected);
}

// Creates a core application without a GUI, so the tests run on a machine without a display.
QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"
