/*
 * Checks the operations that edit a card's content, along with those that add options, properties
 * and card templates to its board. Each test starts from a fresh ContentFixture holding board b1
 * and card c1, calls operations on its store, and reads the outcome back through theCard() and
 * theBoard(). The undo count and the last label show how edits were grouped into steps, and undo()
 * shows what one step covers. Refused input is recognised by an empty result, in several tests
 * together with an undo count still at zero.
 */
#include "core/operations/BoardOperations.h"
#include "core/operations/CardContentOperations.h"
#include "tests/core/OperationsFixture.h"

#include <QJsonArray>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// The id doubles as the name, so a property made here is addressed by the same short text in field
// keys, such as "p:sel" for "sel".
PropertyDef property(const QString& id, const QString& type) {
    PropertyDef def;
    def.id = id;
    def.name = id;
    def.type = type;
    return def;
}

// Starts the clock at a fixed moment, so timing depends only on what a test advances. The three
// properties cover a single choice, a multiple choice and one type that takes no options.
struct ContentFixture : OperationsFixture {
    ContentFixture() : OperationsFixture(romeTime(2025, 3, 4, 9)) {
        Board b = board(QStringLiteral("b1"));
        b.properties = {property(QStringLiteral("sel"), QStringLiteral("select")),
                        property(QStringLiteral("mul"), QStringLiteral("multiSelect")),
                        property(QStringLiteral("txt"), QStringLiteral("text"))};
        Card c = card(QStringLiteral("c1"), QStringLiteral("b1"));
        c.title = QStringLiteral("Promo");
        c.icon = QStringLiteral("🚀");
        c.type = QStringLiteral("story");
        c.description = QStringLiteral("<p>Testo</p>");
        c.tags = {QStringLiteral("t1")};
        // One item is ticked and one is open: k2 can be ticked in a test, and the template test
        // can show that the ticks are not copied.
        c.checklist = {{QStringLiteral("k1"), QStringLiteral("Prima"), true, {}},
                       {QStringLiteral("k2"), QStringLiteral("Seconda"), false, {}}};
        WorkspaceDocument doc = createEmptyDocument();
        doc.boards.append(makeRecord<Board>(b));
        doc.cards.append(makeRecord<Card>(c));
        // Loading comes last, once board and card are complete, and leaves no undo step behind:
        // tests expect a count of 0 until their first accepted edit.
        load(doc);
    }
    // Looks the card up anew on each call and dereferences the result, so c1 must exist. Call it
    // again after an operation or undo instead of holding on to an earlier reference.
    const Card& theCard() const { return *findCard(data(), QStringLiteral("c1")); }
    const Board& theBoard() const { return *findBoard(data(), QStringLiteral("b1")); }
    const QString c1 = QStringLiteral("c1");
};

} // namespace

class TestCardContent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Typing in one text is one undo step per burst, with the text's own label; a pause ends the burst.
    void typingIsOneStepPerBurst_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("title") << "Titolo card";
        QTest::newRow("waiting") << "In attesa di";
        QTest::newRow("description") << "Descrizione";
        QTest::newRow("checklist item") << "Checklist";
    }
    void typingIsOneStepPerBurst() {
        QFETCH(QString, label);
        ContentFixture f;
        // The row's label picks the operation and is also the undo label expected afterwards, so a
        // new row needs a branch here; otherwise it falls through to the checklist text.
        const auto type = [&](const QString& text) {
            if (label == u"Titolo card") {
                setCardTitle(f.store, f.c1, text);
            } else if (label == u"In attesa di") {
                setCardWaitingFor(f.store, f.c1, text);
            } else if (label == u"Descrizione") {
                setCardDescription(f.store, f.c1, text);
            } else {
                setChecklistItemText(f.store, f.c1, QStringLiteral("k2"), text);
            }
        };
        // The three texts are typed at 0, 1000 and 2000 ms, and gaps of one second still join into
        // a single step.
        for (const QString& text : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}) {
            type(text);
            f.clock.advance(1000);
        }
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.lastLabel(), label);
        // The loop has already moved the clock to 3000 ms, so this makes 4600. The last typing was
        // at 2000, which makes the pause 2600 ms, long enough to begin a second step.
        f.clock.advance(1600);
        type(QStringLiteral("abcd"));
        QCOMPARE(f.undoCount(), 2);
    }

    // The clock does not move between the two edits, so it is the kind of edit, not a pause, that
    // separates them. Undo then takes back the tick and leaves the typed text.
    void tickingRightAfterTypingIsItsOwnStep() {
        ContentFixture f;
        setChecklistItemText(f.store, f.c1, QStringLiteral("k2"), QStringLiteral("Seconda!"));
        setChecklistItemDone(f.store, f.c1, QStringLiteral("k2"), true);
        QCOMPARE(f.undoCount(), 2);
        f.store.undo();
        QCOMPARE(f.theCard().checklist[1].done, false);
        QCOMPARE(f.theCard().checklist[1].text, QStringLiteral("Seconda!"));
    }

    void checklistItemsComeAndGo() {
        ContentFixture f;
        // Text that is blank after trimming adds nothing: the returned id is empty and no undo
        // step is recorded.
        QVERIFY(addChecklistItem(f.store, f.c1, QStringLiteral("   ")).isEmpty());
        QCOMPARE(f.undoCount(), 0);
        const QString id = addChecklistItem(f.store, f.c1, QStringLiteral("  Terza  "));
        QVERIFY(id.startsWith(u'k'));
        QCOMPARE(f.theCard().checklist.size(), 3);
        // New items go to the end, trimmed and not done.
        QCOMPARE(f.theCard().checklist[2].text, QStringLiteral("Terza"));
        QCOMPARE(f.theCard().checklist[2].done, false);
        removeChecklistItem(f.store, f.c1, QStringLiteral("k1"));
        QCOMPARE(f.theCard().checklist.size(), 2);
        f.store.undo();
        // Undo puts the item back in its old first place rather than appending it.
        QCOMPARE(f.theCard().checklist.first().id, QStringLiteral("k1"));
    }

    void commentsAreWrittenNowAndDeletedWithUndo() {
        ContentFixture f;
        QVERIFY(addCardComment(f.store, f.c1, QStringLiteral("\n\t")).isEmpty());
        const QString id = addCardComment(f.store, f.c1, QStringLiteral(" Riga uno\nRiga due \n"));
        QVERIFY(id.startsWith(u'm'));
        QCOMPARE(f.lastLabel(), QStringLiteral("Commento"));
        QCOMPARE(f.theCard().comments.size(), 1);
        // Trimming affects just the ends; the line break inside the comment survives.
        QCOMPARE(f.theCard().comments[0].text, QStringLiteral("Riga uno\nRiga due"));
        // The clock stands still during this test, so the timestamp can be compared exactly.
        QCOMPARE(f.theCard().comments[0].createdAt, f.clock.nowMs());
        deleteCardComment(f.store, f.c1, id);
        QVERIFY(f.theCard().comments.isEmpty());
        f.store.undo();
        QCOMPARE(f.theCard().comments.size(), 1);
    }

    // A new option joins the board and the card in one step: multiple choices add it, a select chooses it.
    void createdOptionsAreChosen_data() {
        QTest::addColumn<QString>("fieldKey");
        QTest::addColumn<QString>("label");
        QTest::newRow("tags") << "tags"
                              << "Nuova etichetta";
        QTest::newRow("multiple choice") << "p:mul"
                                         << "Nuova etichetta";
        QTest::newRow("select") << "p:sel"
                                << "Nuova opzione";
    }
    void createdOptionsAreChosen() {
        QFETCH(QString, fieldKey);
        QFETCH(QString, label);
        ContentFixture f;
        // The surrounding blanks are trimmed off before the option is stored, as the tag check
        // below shows for "Urgente".
        const QString id = createCardOption(f.store, f.c1, fieldKey, QStringLiteral(" Urgente "));
        QVERIFY(id.startsWith(u'o'));
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.lastLabel(), label);
        const Board& b = f.theBoard();
        const Card& c = f.theCard();
        if (fieldKey == u"tags") {
            QCOMPARE(b.tags.last().id, id);
            QCOMPARE(b.tags.last().value, QStringLiteral("Urgente"));
            QVERIFY(!b.tags.last().color.isEmpty());
            // The new tag is added after t1, which the card already had, and does not replace it.
            QCOMPARE(c.tags, QStringList({QStringLiteral("t1"), id}));
        } else {
            // mid(2) drops the "p:" prefix, turning "p:sel" into the property id "sel".
            const PropertyDef* def = b.property(fieldKey.mid(2));
            QCOMPARE(def->options.size(), 1);
            QCOMPARE(def->options[0].id, id);
            const QJsonValue value = c.props.value(fieldKey.mid(2));
            // A select stores the option id as a plain string, while a multiple choice stores an
            // array, here with one entry because the card had no value before.
            QCOMPARE(value, fieldKey == u"p:sel" ? QJsonValue(id) : QJsonValue(QJsonArray{id}));
        }
        f.store.undo();
        // A single undo reverts both halves, the option on the board and the choice on the card.
        // The card had no property values at the start, so props must be empty again.
        QVERIFY(f.theBoard().tags.size() <= 1 && f.theCard().props.isEmpty());
    }

    // Each row is refused for its own reason: nothing left after trimming, a type without options,
    // an id the board lacks, or a built-in field that takes no new options.
    void optionsNeedAChoiceFieldAndAName_data() {
        QTest::addColumn<QString>("fieldKey");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank name") << "tags"
                                    << "  ";
        QTest::newRow("text property") << "p:txt"
                                       << "x";
        QTest::newRow("unknown property") << "p:zzz"
                                          << "x";
        QTest::newRow("built-in field") << "priority"
                                        << "x";
    }
    void optionsNeedAChoiceFieldAndAName() {
        QFETCH(QString, fieldKey);
        QFETCH(QString, name);
        ContentFixture f;
        QVERIFY(createCardOption(f.store, f.c1, fieldKey, name).isEmpty());
        QCOMPARE(f.undoCount(), 0);
    }

    void savedTemplateCopiesTheCard() {
        ContentFixture f;
        const std::optional<QString> id = saveCardAsTemplate(f.store, f.c1);
        QVERIFY(id && id->startsWith(u"ct"));
        QCOMPARE(f.lastLabel(), QStringLiteral("Nuovo template card"));
        // This reference points into the board's template list, so it is read before the next
        // operations change the board; later checks fetch the board again.
        const CardTemplate& made = f.theBoard().cardTemplates.last();
        QCOMPARE(made.name, QStringLiteral("Promo"));
        QCOMPARE(made.icon, QStringLiteral("🚀"));
        QCOMPARE(made.type, Nullable<QString>(QStringLiteral("story")));
        QCOMPARE(made.description, QStringLiteral("<p>Testo</p>"));
        // The template keeps the item texts alone, so the ids k1 and k2 and the tick on "Prima"
        // are left behind.
        QCOMPARE(made.checklist, QStringList({QStringLiteral("Prima"), QStringLiteral("Seconda")}));
        QCOMPARE(made.tags, QStringList({QStringLiteral("t1")}));
        // An untitled card without icon makes a template with the default name and icon.
        setCardTitle(f.store, f.c1, QString());
        setCardIcon(f.store, f.c1, QString());
        saveCardAsTemplate(f.store, f.c1);
        QCOMPARE(f.theBoard().cardTemplates.last().name, QStringLiteral("Template"));
        QCOMPARE(f.theBoard().cardTemplates.last().icon, QStringLiteral("📄"));
        // An unknown card gives an empty optional.
        QVERIFY(!saveCardAsTemplate(f.store, QStringLiteral("c9")));
    }

    void propertiesNeedAName() {
        ContentFixture f;
        QVERIFY(addBoardProperty(f.store, QStringLiteral("b1"), QStringLiteral(" "), QStringLiteral("text")).isEmpty());
        QCOMPARE(f.undoCount(), 0);
        const QString id =
            addBoardProperty(f.store, QStringLiteral("b1"), QStringLiteral(" Budget "), QStringLiteral("number"));
        QVERIFY(id.startsWith(u'p'));
        QCOMPARE(f.lastLabel(), QStringLiteral("Nuova proprietà"));
        const PropertyDef* def = f.theBoard().property(id);
        QVERIFY(def);
        QCOMPARE(def->name, QStringLiteral("Budget"));
        QCOMPARE(def->type, QStringLiteral("number"));
        // A number property starts without options, and its type is stored as passed in.
        QVERIFY(def->options.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCardContent)
#include "tst_cardcontent.moc"
