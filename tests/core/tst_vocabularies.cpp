/*
 * Checks the fixed tables behind the app's vocabularies: the order of their keys, the labels and
 * attributes found by key, the palette with its tones, the icon groups and the note body
 * templates. Where a check has several cases, a _data slot fills a table of rows and the slot of
 * the same name runs once per row. Small helpers turn spans of entries and single lookups into
 * string lists, so that one test function can compare entries of different types. The slots share
 * no state and can run in any order.
 */
#include "core/domain/Vocabularies.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <QtTest>

using namespace velaro;
using namespace Qt::StringLiterals;

namespace {

// Deduction only matches an argument that already is a std::span<const Entry>; a vector or an
// array would need converting first. Keys are copied into owned strings, so the list can sit in a
// test row.
template <class Entry> QStringList keysOf(std::span<const Entry> table) {
    QStringList keys;
    for (const Entry& entry : table)
        keys.append(entry.key.toString());
    return keys;
}

QStringList paletteIds() {
    QStringList ids;
    for (const PaletteColor& color : palette())
        ids.append(color.id.toString());
    return ids;
}

// Counts user-perceived characters instead of UTF-16 units. The finder starts at position 0, each
// call moves to the end of the next grapheme, and -1 after the last one stops the loop. A person,
// a joiner and a laptop make 5 units (2 + 1 + 2): the first call returns 5, the second -1, so the
// count is 1.
int graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Label and the one further attribute a row checks (colour, hint or icon), looked up by vocabulary name.
QStringList describe(const QString& vocabulary, QStringView key) {
    // Generic over entry type and member pointer, because the lookups return pointers to different
    // structs. A null entry, meaning the key was not found, becomes an empty list, which the rows
    // for unknown keys expect.
    const auto pair = [](auto* entry, auto member) -> QStringList {
        if (!entry)
            return {};
        return {entry->label.toString(), (entry->*member).toString()};
    };
    if (vocabulary == u"columnCategory")
        return pair(columnCategory(key), &ColumnCategory::hint);
    if (vocabulary == u"cardPriority")
        return pair(cardPriority(key), &CardPriority::color);
    if (vocabulary == u"cardType")
        return pair(cardType(key), &IconTerm::icon);
    // Vocabularies with nothing further to check here pass &Term::key, so the second string is the
    // key itself: "competenza" gives "Di competenza" and "competenza". That also shows that the
    // entry found belongs to the key asked for.
    if (vocabulary == u"workstreamRole")
        return pair(workstreamRole(key), &Term::key);
    if (vocabulary == u"workstreamState")
        return pair(workstreamState(key), &ColoredTerm::color);
    if (vocabulary == u"initiativeState")
        return pair(initiativeState(key), &ColoredTerm::color);
    if (vocabulary == u"horizon")
        return pair(horizon(key), &Horizon::hint);
    if (vocabulary == u"noteKind")
        return pair(noteKind(key), &IconTerm::icon);
    if (vocabulary == u"todoPriority")
        return pair(todoPriority(key), &ColoredTerm::color);
    if (vocabulary == u"propertyKind")
        return pair(propertyKind(key), &Term::key);
    if (vocabulary == u"calculation")
        return pair(calculation(key), &Term::key);
    // A misspelt vocabulary name in a row must stop the run. An empty list would look like a key
    // that was not found, and a row expecting that would pass. qFatal() does not return, so no
    // return statement follows.
    qFatal("unknown vocabulary %s", qPrintable(vocabulary));
}

} // namespace

// Qt Test runs the private slots in the order declared, apart from those ending in _data, which
// only supply rows for the slot they are named after. Renaming one of a pair without the other
// leaves the test without its rows.
class TestVocabularies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tablesKeepTheirOrder_data();
    void tablesKeepTheirOrder();
    void lookups_data();
    void lookups();
    void everyColourIsAPaletteColour();
    void paletteLookup();
    void colorTones_data();
    void colorTones();
    void randomColorCoversThePalette();
    void priorityWeightsFollowTheOrder();
    void storyPoints();
    void iconGroups();
    void noteBodyTemplates_data();
    void noteBodyTemplates();
};

// Expected keys are written as one string separated by spaces and compared after joining, so a
// missing, added or swapped key is easy to spot in the output. This works as long as no key
// contains a space.
void TestVocabularies::tablesKeepTheirOrder_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expected");

    QTest::newRow("palette") << paletteIds() << "stone lilac cream blush rose mint teal sky periwinkle";
    QTest::newRow("column categories") << keysOf(columnCategories()) << "todo ready doing done blocked";
    QTest::newRow("card priorities") << keysOf(cardPriorities()) << "urgent high medium low";
    QTest::newRow("card priority keys") << cardPriorityKeys() << "urgent high medium low";
    QTest::newRow("card types") << keysOf(cardTypes()) << "epic feature story task bug spike";
    QTest::newRow("card type keys") << cardTypeKeys() << "epic feature story task bug spike";
    QTest::newRow("workstream roles") << keysOf(workstreamRoles()) << "owner competenza supporto osservatore";
    QTest::newRow("workstream states") << keysOf(workstreamStates()) << "attivo in_pausa chiuso";
    QTest::newRow("initiative states") << keysOf(initiativeStates()) << "idea planned in_progress at_risk done";
    QTest::newRow("horizons") << keysOf(horizons()) << "now next later";
    QTest::newRow("note kinds") << keysOf(noteKinds()) << "call meeting note idea";
    QTest::newRow("todo priorities") << keysOf(todoPriorities()) << "high medium low";
    QTest::newRow("property kinds") << keysOf(propertyKinds())
                                    << "text number select multiSelect date person checkbox url email phone";
    QTest::newRow("calculations") << keysOf(calculations())
                                  << "none count countEmpty countNotEmpty percentNotEmpty countUnique countChecked "
                                     "percentChecked sum average min max earliest latest";
}

void TestVocabularies::tablesKeepTheirOrder() {
    QFETCH(QStringList, keys);
    QFETCH(QString, expected);
    QCOMPARE(keys.join(u' '), expected);
}

void TestVocabularies::lookups_data() {
    QTest::addColumn<QString>("vocabulary");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("expected"); // label and one attribute; empty when the key is unknown

    QTest::newRow("blocked column hint") << "columnCategory"
                                         << "blocked"
                                         << QStringList{u"Bloccato"_s, u"Serve un’informazione o una decisione"_s};
    QTest::newRow("done column") << "columnCategory"
                                 << "done" << QStringList{u"Completato"_s, u"Chiuso: conta nel burndown"_s};
    QTest::newRow("urgent priority") << "cardPriority"
                                     << "urgent" << QStringList{u"Urgente"_s, u"rose"_s};
    QTest::newRow("low priority") << "cardPriority"
                                  << "low" << QStringList{u"Bassa"_s, u"stone"_s};
    QTest::newRow("epic icon") << "cardType"
                               << "epic" << QStringList{u"Epic"_s, u"⛰️"_s};
    QTest::newRow("story") << "cardType"
                           << "story" << QStringList{u"User story"_s, u"📖"_s};
    QTest::newRow("bug") << "cardType"
                         << "bug" << QStringList{u"Bug"_s, u"🐞"_s};
    QTest::newRow("role") << "workstreamRole"
                          << "competenza" << QStringList{u"Di competenza"_s, u"competenza"_s};
    QTest::newRow("paused workstream") << "workstreamState"
                                       << "in_pausa" << QStringList{u"In pausa"_s, u"cream"_s};
    QTest::newRow("initiative at risk") << "initiativeState"
                                        << "at_risk" << QStringList{u"A rischio"_s, u"rose"_s};
    QTest::newRow("planned initiative") << "initiativeState"
                                        << "planned" << QStringList{u"Pianificato"_s, u"sky"_s};
    QTest::newRow("later horizon") << "horizon"
                                   << "later" << QStringList{u"Più avanti"_s, u"Esplorazione e idee"_s};
    QTest::newRow("next horizon") << "horizon"
                                  << "next" << QStringList{u"Prossimo"_s, u"Il prossimo passo, già chiaro"_s};
    QTest::newRow("call") << "noteKind"
                          << "call" << QStringList{u"Call"_s, u"📞"_s};
    QTest::newRow("note") << "noteKind"
                          << "note" << QStringList{u"Nota"_s, u"📝"_s};
    QTest::newRow("low todo priority is sky, unlike cards") << "todoPriority"
                                                            << "low" << QStringList{u"Bassa"_s, u"sky"_s};
    QTest::newRow("multi-select") << "propertyKind"
                                  << "multiSelect" << QStringList{u"Selezione multipla"_s, u"multiSelect"_s};
    QTest::newRow("checkbox") << "propertyKind"
                              << "checkbox" << QStringList{u"Casella di spunta"_s, u"checkbox"_s};
    QTest::newRow("percent filled") << "calculation"
                                    << "percentNotEmpty" << QStringList{u"% compilati"_s, u"percentNotEmpty"_s};
    QTest::newRow("earliest") << "calculation"
                              << "earliest" << QStringList{u"Più vecchio"_s, u"earliest"_s};
    QTest::newRow("unknown priority") << "cardPriority"
                                      << "none" << QStringList{};
    QTest::newRow("keys are case-sensitive") << "cardType"
                                             << "Bug" << QStringList{};
    QTest::newRow("empty key") << "noteKind"
                               << "" << QStringList{};
    // "done" is a column category and an initiative state but no horizon, so a lookup must stay
    // within its own table.
    QTest::newRow("a key of another vocabulary") << "horizon"
                                                 << "done" << QStringList{};
}

void TestVocabularies::lookups() {
    QFETCH(QString, vocabulary);
    QFETCH(QString, key);
    QFETCH(QStringList, expected);
    QCOMPARE(describe(vocabulary, key), expected);
}

void TestVocabularies::everyColourIsAPaletteColour() {
    QStringList colours;
    for (const CardPriority& entry : cardPriorities())
        colours.append(entry.color.toString());
    for (const IconTerm& entry : cardTypes())
        colours.append(entry.color.toString());
    for (const IconTerm& entry : noteKinds())
        colours.append(entry.color.toString());
    for (const Horizon& entry : horizons())
        colours.append(entry.color.toString());
    for (const auto& table : {workstreamStates(), initiativeStates(), todoPriorities()}) {
        for (const ColoredTerm& entry : table)
            colours.append(entry.color.toString());
    }
    QCOMPARE(colours.size(), 4 + 6 + 4 + 3 + 3 + 5 + 3);
    for (const QString& colour : colours)
        QVERIFY2(paletteColor(colour), qPrintable(colour));
}

void TestVocabularies::paletteLookup() {
    const PaletteColor* periwinkle = paletteColor(u"periwinkle");
    QVERIFY(periwinkle);
    QCOMPARE(periwinkle->label.toString(), u"Pervinca"_s);
    QCOMPARE(periwinkle->hex.toString(), u"#CDDAFD"_s);
    QCOMPARE(paletteColor(u"purple"), nullptr);
    QCOMPARE(paletteColor(u""), nullptr);
}

void TestVocabularies::colorTones_data() {
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QStringList>("expected");

    // Tones are listed as background, strong, ink, the order in which colorTones() reads them.
    // Stone is kept in variables because it is also the fallback: the unknown "purple" with dark
    // set is expected to give stoneDark.
    const QStringList stoneLight = {u"#f1f3f1"_s, u"#9a9dad"_s, u"#4e5162"_s};
    const QStringList stoneDark = {u"#222528"_s, u"#9a9dad"_s, u"#f1f3f1"_s};
    QTest::newRow("mint, light") << "mint" << false << QStringList{u"#e2ece9"_s, u"#49a97e"_s, u"#2e6150"_s};
    QTest::newRow("mint, dark") << "mint" << true << QStringList{u"#1e322c"_s, u"#6ad4a4"_s, u"#e2ece9"_s};
    QTest::newRow("sky, light") << "sky" << false << QStringList{u"#e4e0ff"_s, u"#9b82e8"_s, u"#5235b5"_s};
    QTest::newRow("periwinkle, dark") << "periwinkle" << true << QStringList{u"#2a2448"_s, u"#d9ccfe"_s, u"#cab8fc"_s};
    QTest::newRow("stone, light") << "stone" << false << stoneLight;
    QTest::newRow("missing colour, light") << "" << false << stoneLight;
    QTest::newRow("missing colour, dark") << "" << true << stoneDark;
    QTest::newRow("unknown colour") << "purple" << true << stoneDark;
}

void TestVocabularies::colorTones() {
    QFETCH(QString, color);
    QFETCH(bool, dark);
    QFETCH(QStringList, expected);
    // The qualification is needed, since the slot of the same name hides the free function inside
    // the class. storyPoints() and iconGroups() do likewise.
    const ColorTones& tones = velaro::colorTones(color, dark);
    QCOMPARE((QStringList{tones.background.toString(), tones.strong.toString(), tones.ink.toString()}), expected);
}

void TestVocabularies::randomColorCoversThePalette() {
    // 2000 draws miss one of nine colours with a probability of about 1e-101.
    QHash<QString, int> draws;
    for (int i = 0; i < 2000; ++i)
        ++draws[randomColor()];
    // How often each colour was drawn does not matter, only the keys do. Hash order is unspecified
    // and the palette is not alphabetical, so both lists are sorted first. Equality then works
    // both ways: each palette id was drawn, and nothing outside the palette was.
    QStringList drawn = draws.keys();
    drawn.sort();
    QStringList ids = paletteIds();
    ids.sort();
    QCOMPARE(drawn, ids);
}

void TestVocabularies::priorityWeightsFollowTheOrder() {
    QList<int> weights;
    for (const CardPriority& priority : cardPriorities())
        weights.append(priority.weight);
    QCOMPARE(weights, (QList<int>{4, 3, 2, 1}));
}

void TestVocabularies::storyPoints() {
    const std::span<const double> points = velaro::storyPoints();
    QCOMPARE(QList<double>(points.begin(), points.end()), (QList<double>{0, 0.5, 1, 2, 3, 5, 8, 13, 21}));
}

void TestVocabularies::iconGroups() {
    const std::span<const IconGroup> groups = velaro::iconGroups();
    QStringList labels;
    QSet<QString> icons;
    for (const IconGroup& group : groups) {
        labels.append(group.label.toString());
        // A failed check leaves the whole test at once, so the lines after the loop can index the
        // icons up to 23 without a bounds check of their own.
        QCOMPARE(group.icons.size(), std::size_t(24));
        for (const QStringView icon : group.icons) {
            // One emoji each: a sequence that broke apart would show as two glyphs in the picker.
            QVERIFY2(graphemeCount(icon.toString()) == 1, qPrintable(icon.toString()));
            icons.insert(icon.toString());
        }
    }
    QCOMPARE(labels, (QStringList{u"Lavoro"_s, u"Prodotto"_s, u"Persone"_s, u"Simboli"_s}));
    // 4 groups of 24 icons make 96. The set drops duplicates, so a smaller number means that an
    // icon appears twice, within a group or across two.
    QCOMPARE(icons.size(), 96);
    QCOMPARE(groups[0].icons.front().toString(), u"📋"_s);
    QCOMPARE(groups[1].icons[1].toString(), u"🛠\ufe0f"_s); // with its variation selector
    QCOMPARE(groups[2].icons[11].toString(), u"🧑\u200d💻"_s);
    QCOMPARE(groups[3].icons.back().toString(), u"🚩"_s);
}

void TestVocabularies::noteBodyTemplates_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");

    // Templates are compared as exact HTML text, so spacing and attribute order matter. Sections
    // end in an empty paragraph, which sits inside an item where the section is a list, and task
    // items start unchecked.
    QTest::newRow("call")
        << "call"
        << "<h2>Contesto</h2><p></p><h2>Appunti</h2><ul><li><p></p></li></ul><h2>Decisioni</h2><ul><li>"
           "<p></p></li></ul><h2>Action item</h2><ul data-type=\"taskList\"><li data-type=\"taskItem\" "
           "data-checked=\"false\"><p></p></li></ul>";
    QTest::newRow("meeting")
        << "meeting"
        << "<h2>Agenda</h2><ol><li><p></p></li></ol><h2>Discussione</h2><p></p><h2>Decisioni</h2><ul><li><p></p></li>"
           "</ul><h2>Action item</h2><ul data-type=\"taskList\"><li data-type=\"taskItem\" data-checked=\"false\"><p>"
           "</p></li></ul>";
    QTest::newRow("note") << "note"
                          << "";
    QTest::newRow("idea") << "idea"
                          << "";
    QTest::newRow("unknown kind") << "memo"
                                  << "";
}

void TestVocabularies::noteBodyTemplates() {
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QCOMPARE(noteBodyTemplate(kind).toString(), expected);
}

// Starts a QCoreApplication, so the test needs no display. The moc output is included by hand
// because the Q_OBJECT class lives in a source file, and it must come after the class.
QTEST_GUILESS_MAIN(TestVocabularies)
#include "tst_vocabularies.moc"
