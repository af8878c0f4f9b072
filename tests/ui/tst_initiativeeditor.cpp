/*
 * Opens the initiative editor on a sample roadmap, works its fields as a user would and checks the
 * stored initiative, its linked cards, the undo history and the page around it. A card belongs to
 * an initiative through its epicId, so linking, unlinking and deleting are read back from the
 * cards and not from the editor. EditorFixture opens the editor directly, while tests about
 * opening it go through the timeline or the page's button. Several tests count undo steps, so one
 * gesture of the user has to stay one step.
 */
#include "tests/ui/RoadmapTestSupport.h"
#include "ui/roadmap/InitiativeEditor.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SearchablePicker.h"
#include "ui/widgets/Select.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

using namespace velaro;
using namespace velaro::test;

namespace {

// The sample roadmap with card "c" linked to i2, and a person.
WorkspaceDocument editorDocument() {
    // Cards "a" and "b" come with the base document and are linked to i1, so "c" is the third card
    // and the one that i1 can still take over.
    WorkspaceDocument doc = roadmapDocument();
    doc.cards.append(card(QStringLiteral("c"), QStringLiteral("todo"), 3000, [](Card& c) {
        c.title = QStringLiteral("Altra");
        c.epicId = QStringLiteral("i2");
    }));
    Person anna;
    anna.id = QStringLiteral("u1");
    anna.name = QStringLiteral("Anna");
    doc.people.append(makeRecord<Person>(anna));
    return doc;
}

// Opens the editor on `id` while it is constructed, so a test starts with the dialog already up.
// The document must hold a roadmap with that initiative.
struct EditorFixture : RoadmapFixture {
    explicit EditorFixture(const WorkspaceDocument& doc = editorDocument(), const QString& id = QStringLiteral("i1"))
        : RoadmapFixture(doc) {
        page()->openInitiativeEditor(id);
        QVERIFY(editor() && editor()->isOpen());
    }
    InitiativeEditor* editor() const { return page()->initiativeEditor(); }
    template <class W> W* child(const QString& name) const { return editor()->findChild<W*>(name); }
    // Selecting the old text first makes the typed date replace it, and Return commits it. `shown`
    // is written as the field displays dates, day first.
    void enterDate(DateField* field, const QString& shown) const {
        field->input()->setFocus();
        field->input()->selectAll();
        QTest::keyClicks(field->input(), shown);
        QTest::keyClick(field->input(), Qt::Key_Return);
    }
    // Ids come in the order of the document's cards, so the comparisons against fixed lists depend
    // on that order too.
    QStringList linked(const QString& initiativeId) const {
        QStringList ids;
        for (const Ptr<Card>& each : store.data().cards) {
            if (each->epicId == initiativeId) {
                ids.append(each->id);
            }
        }
        return ids;
    }
};

} // namespace

class TestInitiativeEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aClickOnABarOpensItsEditor() {
        RoadmapFixture f(editorDocument());
        f.scrollToStart();
        const QPoint at = f.timeline()->barRect(QStringLiteral("i1")).center().toPoint();
        // A drag that ends where it began is a press and release without travel, which the
        // timeline takes as a click.
        f.drag(at, at);
        InitiativeEditor* editor = f.page()->initiativeEditor();
        QVERIFY(editor && editor->isOpen());
        QCOMPARE(editor->initiativeId(), QStringLiteral("i1"));
        QCOMPARE(editor->titleField()->text(), QStringLiteral("i1"));
        QCOMPARE(editor->cardRows().size(), 2);
        QCOMPARE(editor->findChild<QLabel*>(QStringLiteral("initiativeCardCount"))->text(), QStringLiteral("2"));
        // Closing it clears the open initiative.
        QTest::keyClick(editor->titleField(), Qt::Key_Escape);
        // The first Escape goes to the title field, the second to the dialog. The open initiative
        // may be cleared a little later, hence the retrying check.
        QTest::keyClick(editor->dialog(), Qt::Key_Escape);
        QTRY_VERIFY(f.page()->openInitiative().isEmpty());
    }

    // i1 runs from 2025-03-10 to 2025-03-14. Dates are typed day first and stored year first.
    void datesAreClamped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("steps");
        // 20 March lies after the end of 14 March, so the end is pulled along and the initiative
        // lasts a single day. Both changes share one undo step.
        QTest::newRow("start after the end moves both") << "start"
                                                        << "20/03/2025"
                                                        << "2025-03-20"
                                                        << "2025-03-20" << 1;
        QTest::newRow("start before the end") << "start"
                                              << "01/03/2025"
                                              << "2025-03-01"
                                              << "2025-03-14" << 1;
        // Here the start does not give way: an end of 1 March is raised to the start, 10 March.
        QTest::newRow("end before the start is the start") << "end"
                                                           << "01/03/2025"
                                                           << "2025-03-10"
                                                           << "2025-03-10" << 1;
        QTest::newRow("end later") << "end"
                                   << "30/03/2025"
                                   << "2025-03-10"
                                   << "2025-03-30" << 1;
        QTest::newRow("an emptied start is ignored") << "start"
                                                     << ""
                                                     << "2025-03-10"
                                                     << "2025-03-14" << 0;
    }

    void datesAreClamped() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, steps);
        EditorFixture f;
        f.enterDate(field == u"start" ? f.editor()->startField() : f.editor()->endField(), typed);
        QCOMPARE(f.item(QStringLiteral("i1"))->start, start);
        QCOMPARE(f.item(QStringLiteral("i1"))->end, end);
        QCOMPARE(f.undoCount(), steps);
    }

    void typingTheTitleIsOneStep() {
        Roadmap roadmap = sampleRoadmap();
        roadmap.items[0].title = QStringLiteral("Nuova iniziativa");
        WorkspaceDocument doc = editorDocument();
        // Replaces the list of roadmaps, so the changed copy is the one the editor finds i1 in.
        doc.roadmaps = {makeRecord<Roadmap>(roadmap)};
        EditorFixture f(doc);
        InlineField* title = f.editor()->titleField();
        // A new initiative's title is focused and selected, so that typing replaces it.
        QTRY_VERIFY(title->hasFocus());
        QVERIFY(title->textCursor().hasSelection());
        // The eight letters arrive as separate edits with the clock moving on by 300 after each.
        // They must still merge into one undo step, or undo would take the title back letter by
        // letter.
        for (const QChar letter : QStringLiteral("Checkout")) {
            QTest::keyClick(title, letter.toLatin1());
            f.clock.advance(300);
        }
        QCOMPARE(f.item(QStringLiteral("i1"))->title, QStringLiteral("Checkout"));
        QCOMPARE(f.undoCount(), 1);
        QCOMPARE(f.lastLabel(), QStringLiteral("Modifica iniziativa"));
    }

    // The stored progress is kept while the automatic figure is shown: 40 is stored, but with one
    // of two cards done the label says 50%. Switching automatic progress off brings the 40 back.
    // The page's mean then becomes 20%, from 40 and the other initiative's 0.
    void manualProgressShowsTheStoredValue() {
        Roadmap roadmap = sampleRoadmap();
        roadmap.items[0].progress = 40;
        WorkspaceDocument doc = editorDocument();
        doc.roadmaps = {makeRecord<Roadmap>(roadmap)};
        EditorFixture f(doc);
        // One of the two linked cards is done.
        QCOMPARE(f.editor()->progressLabel()->text(), QStringLiteral("AVANZAMENTO · 50%"));
        QVERIFY(!f.editor()->progressSlider()->isVisible());

        // Clicks near the top left corner, where the box itself is, since the middle of a wide
        // check box can be empty space that takes no click.
        QTest::mouseClick(f.editor()->autoProgressBox(), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(f.item(QStringLiteral("i1"))->autoProgress, false);
        QVERIFY(f.editor()->progressSlider()->isVisible());
        QCOMPARE(f.editor()->progressSlider()->value(), 40);
        QCOMPARE(f.editor()->progressLabel()->text(), QStringLiteral("AVANZAMENTO · 40%"));
        // The page's figures take the stored value too.
        QVERIFY(f.page()->summaryLabel()->text().contains(QStringLiteral("avanzamento medio 20%")));

        f.editor()->progressSlider()->setFocus();
        // One arrow key moves the slider by 5, from 40 to 45.
        QTest::keyClick(f.editor()->progressSlider(), Qt::Key_Right);
        QCOMPARE(f.item(QStringLiteral("i1"))->progress, 45.0);
    }

    // A card holds one epicId, so linking "c" to i1 overwrites its link to i2 and there is nothing
    // to unlink separately.
    void linkingACardMovesItFromItsInitiative() {
        EditorFixture f;
        QTest::mouseClick(f.child<QWidget>(QStringLiteral("initiativeLinkCard")), Qt::LeftButton);
        Popover* picker = f.editor()->linkPicker();
        QVERIFY(picker && picker->isOpen());
        auto* search = picker->findChild<SearchablePicker*>();
        // Only cards not linked here yet are offered.
        QCOMPARE(search->listed().size(), 1);
        QCOMPARE(search->listed()[0].id, QStringLiteral("c"));
        QTest::mouseClick(search->findChild<QWidget*>(QStringLiteral("pickerOption")), Qt::LeftButton);

        QCOMPARE(f.linked(QStringLiteral("i1")), QStringList({"a", "b", "c"}));
        QVERIFY(f.linked(QStringLiteral("i2")).isEmpty());
        QCOMPARE(f.lastLabel(), QStringLiteral("Collega card a iniziativa"));
        QCOMPARE(f.editor()->cardRows().size(), 3);
    }

    // The unlink button sits inside a row that is clickable itself, so its click must not reach
    // the row and open the card.
    void rowsOpenTheirCardAndUnlinkWithoutOpening() {
        EditorFixture f;
        QWidget* row = f.editor()->cardRows().first();
        QCOMPARE(row->objectName(), QStringLiteral("linkedCard:a"));
        QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("unlinkCard")), Qt::LeftButton);
        QCOMPARE(f.linked(QStringLiteral("i1")), QStringList({"b"}));
        QCOMPARE(f.lastLabel(), QStringLiteral("Scollega card"));
        QCOMPARE(f.store.overlays().openCardId, Nullable<QString>());

        // The rows are asked for again because "a" has left the list, which makes "b" the first.
        // Opening a card leaves the editor open beneath it.
        QTest::mouseClick(f.editor()->cardRows().first(), Qt::LeftButton, {}, QPoint(20, 10));
        QCOMPARE(f.store.overlays().openCardId, QStringLiteral("b"));
        QVERIFY(f.editor()->isOpen());
    }

    // A name of blanks creates nothing, so the count stays at the three cards of the document.
    // Otherwise the blanks around the name are cut, and the field is emptied but keeps the focus,
    // ready for the next card.
    void newLinkedCardsNeedAName() {
        EditorFixture f;
        QLineEdit* field = f.editor()->newCardField();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("   "));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.store.data().cards.size(), 3);

        field->clear();
        QTest::keyClicks(field, QStringLiteral("  Pagamento  "));
        QTest::keyClick(field, Qt::Key_Return);
        const Ptr<Card> created = f.store.data().cards.last();
        QCOMPARE(created->title, QStringLiteral("Pagamento"));
        QCOMPARE(created->epicId, QStringLiteral("i1"));
        QCOMPARE(created->type, QStringLiteral("story"));
        QCOMPARE(created->boardId, QStringLiteral("b1"));
        QCOMPARE(created->status, QStringLiteral("todo"));
        QVERIFY(field->text().isEmpty());
        QVERIFY(field->hasFocus());
    }

    void statusAtRiskReachesTheHomePage() {
        EditorFixture f;
        auto* status = f.child<Select>(QStringLiteral("initiativeStatus"));
        status->setCurrentIndex(status->findData(QStringLiteral("at_risk")));
        // Setting the index from code does not emit activated, which Qt keeps for choices of the
        // user, so the test emits it to have the editor store the status.
        Q_EMIT status->activated(status->currentIndex());
        QCOMPARE(f.item(QStringLiteral("i1"))->status, QStringLiteral("at_risk"));
        QVERIFY(f.page()->summaryLabel()->text().contains(QStringLiteral("1 a rischio")));

        f.editor()->close();
        f.store.navigate(Route::home());
        QTRY_VERIFY(f.window->findChild<QWidget*>(QStringLiteral("homeAtRisk:i1")));
    }

    void deletingClosesAndUndoBringsItBack() {
        EditorFixture f;
        // A copy of the whole document, so the last comparison also proves that undo restores the
        // links of the cards and not just the initiative.
        const WorkspaceDocument before = f.store.data();
        QTest::mouseClick(f.child<QWidget>(QStringLiteral("initiativeDelete")), Qt::LeftButton);
        QVERIFY(!f.item(QStringLiteral("i1")));
        QVERIFY(f.linked(QStringLiteral("i1")).isEmpty());
        // The editor may be closed or already destroyed by now, and either counts as closed.
        QTRY_VERIFY(!f.page()->initiativeEditor() || !f.page()->initiativeEditor()->isOpen());
        QVERIFY(f.page()->openInitiative().isEmpty());
        f.store.undo();
        QCOMPARE(f.store.data(), before);
    }

    // The editor can outlive its initiative: undoing the creation removes the record while the
    // dialog is open. It then goes dormant, and redo wakes the same editor again.
    void aVanishedInitiativeShowsNothing() {
        RoadmapFixture f(editorDocument());
        QTest::mouseClick(f.page()->findChild<QWidget*>(QStringLiteral("roadmapNewInitiative")), Qt::LeftButton);
        InitiativeEditor* editor = f.page()->initiativeEditor();
        QVERIFY(editor && editor->isOpen() && !editor->isDormant());
        f.store.undo();
        QVERIFY(editor->isDormant());
        f.store.redo();
        QVERIFY(!editor->isDormant());
    }
};

QTEST_MAIN(TestInitiativeEditor)
#include "tst_initiativeeditor.moc"
