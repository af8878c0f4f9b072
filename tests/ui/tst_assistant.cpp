/*
 * Drives the assistant's panels and dialogs in a full application window that talks to a live
 * server, then checks both the widgets and the document store. A test builds its own fixture,
 * usually signs in with a fresh account, clicks widgets found by object name and waits for the
 * server's reply to show up. The document's clock stands still at 4 March 2025, 10:00 in Rome, so
 * due dates can be compared exactly. Replies arrive through the real event loop, so checks that
 * depend on them poll instead of reading once.
 */
#include "cloud/CloudService.h"
#include "cloud/WebSocketSyncServer.h"
#include "core/assistant/AssistantMarkdown.h"
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/SyncEngine.h"
#include "core/transcript/TranscriptReader.h"
#include "core/util/Dates.h"
#include "core/util/Text.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/LiveServer.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/BoardTestSupport.h"
#include "ui/assistant/AskDialog.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/assistant/BriefingPanel.h"
#include "ui/assistant/CardImprovement.h"
#include "ui/assistant/FollowupDialog.h"
#include "ui/assistant/ReportDialog.h"
#include "ui/assistant/TranscriptImportDialog.h"
#include "ui/carddetail/CardDetail.h"
#include "ui/carddetail/CardMainColumn.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OverlayHost.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/TickBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// Upper bound for waits that need a server reply. A wait ends as soon as its condition holds, so
// the 15 seconds are spent in full only when a test fails.
constexpr int kServerWaitMs = 15000;

Ptr<Person> person(const QString& id, const QString& name, bool me = false) {
    Person p;
    p.id = id;
    p.name = name;
    if (me)
        p.isMe = true;
    return makeRecord<Person>(p);
}

// Giulia (the user), Marco and Sara; the "Marketing" workstream with its board "Campagna": a card waiting on
// Marco, a bare card to improve, and a done one.
WorkspaceDocument assistantDocument() {
    // The ids tie the records together: the board names the workstream, the workstream names its
    // owner, and the cards name the board's status ids. Changing one id here means changing the
    // places that refer to it, including the tests that look up c_wait, c_demo, b1 and ws1.
    Workstream marketing;
    marketing.id = QStringLiteral("ws1");
    marketing.name = QStringLiteral("Marketing");
    marketing.ownerId = QStringLiteral("p_giulia");
    Board board;
    board.id = QStringLiteral("b1");
    board.title = QStringLiteral("Campagna");
    board.workstreamId = QStringLiteral("ws1");
    board.statuses = {column(QStringLiteral("todo"), QStringLiteral("todo")),
                      column(QStringLiteral("doing"), QStringLiteral("doing")),
                      column(QStringLiteral("blocked"), QStringLiteral("blocked")),
                      column(QStringLiteral("done"), QStringLiteral("done"))};
    board.views = {newView(QStringLiteral("kanban"), QStringLiteral("Kanban"),
                           [](BoardView& view) { view.id = QStringLiteral("v1"); })};
    // waitingFor holds the person's full name, not the id p_marco. The briefing and the follow-up
    // dialog are both expected to show this name after "in attesa di".
    const Ptr<Card> waiting = card(QStringLiteral("c_wait"), QStringLiteral("blocked"), 1000, [](Card& c) {
        c.title = QStringLiteral("Conferma budget");
        c.waitingFor = QStringLiteral("Marco Rossi");
    });
    // The lowercase title and the single checklist item are deliberate inputs for the improvement
    // test: the proposal capitalises the title, and it contains this same checklist text, which
    // must not end up on the card twice.
    const Ptr<Card> bare = card(QStringLiteral("c_demo"), QStringLiteral("todo"), 2000, [](Card& c) {
        c.title = QStringLiteral("preparare la demo per il cliente");
        c.description = QStringLiteral("<p>Serve una demo del portale.</p>");
        c.checklist = {
            {QStringLiteral("k1"), QStringLiteral("Chiarire i dettagli con chi ha chiesto la card"), false, {}}};
    });
    const Ptr<Card> done = card(QStringLiteral("c_done"), QStringLiteral("done"), 3000,
                                [](Card& c) { c.title = QStringLiteral("Brief approvato"); });
    return DocumentBuilder()
        .add(person(QStringLiteral("p_giulia"), QStringLiteral("Giulia Neri"), true))
        .add(person(QStringLiteral("p_marco"), QStringLiteral("Marco Rossi")))
        .add(person(QStringLiteral("p_sara"), QStringLiteral("Sara Bianchi")))
        .add(marketing)
        .add(board)
        .add(RecordList<Card>{waiting, bare, done});
}

// The application window wired to the real server as the application wires it: the document on memory storage
// with manual time, the server client on the event loop.
struct AssistantFixture {
    // Builds the services first and the window last. The document is written to storage before
    // init() runs, and replaceWorkspace() then hands the store that same document, so each test
    // starts from the same content whatever ran before it.
    explicit AssistantFixture(const QString& serverUrl)
        : clock(romeTime(2025, 3, 4, 10)), manual(clock), store(storage, clock, manual), session(values, serverUrl),
          api(session, network), syncServer(api), sync(store, session, syncServer, network),
          cloud(store, session, api, sync) {
        WorkspaceDocument start = assistantDocument();
        start.settings.onboarded = true;
        // Taken from the manual clock, not the machine's date, so the last backup is 2025-03-04,
        // the same day the store sees as today.
        start.settings.lastBackup = todayIso(clock);
        storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), serializeDocument(start));
        store.init();
        store.replaceWorkspace(start);
        // The briefing cache is static, so it outlives a fixture. As every fixture has the same
        // date, a briefing generated in one test could otherwise appear in the next. It must be
        // cleared before the window creates its panel.
        BriefingPanel::clearCache();
        window = std::make_unique<MainWindow>(store, &cloud);
        window->resize(1440, 900);
        window->show();
    }

    // A new account on the server, signed in, with the assistant's state known.
    bool signIn(LiveServer& server) {
        // Registers a new account on each call, so the count of used requests starts afresh and
        // tests can expect exactly 1 after their first request. Returns false on a login error or
        // when either wait runs out.
        const Account account = server.registerAccount();
        // Two levels are needed: the outer optional tells whether the callback has run, the inner
        // one holds the error, if there was one. A successful login therefore gives an engaged
        // outer value with an empty inner one, which is what !*outcome tests once has_value() is
        // true.
        std::optional<std::optional<ServerError>> outcome;
        cloud.login(account.email, account.password, [&](const std::optional<ServerError>& error) { outcome = error; });
        return QTest::qWaitFor([&] { return outcome.has_value(); }, kServerWaitMs) && !*outcome &&
               QTest::qWaitFor([&] { return session.state().ai.has_value(); }, kServerWaitMs);
    }
    // Searches the whole widget tree below the window. Without a name it returns the first child
    // of type T, and it returns null when there is no match, so a widget that appears later has to
    // be polled for.
    template <class T> T* find(const QString& name = {}) const { return window->findChild<T*>(name); }
    bool hasToast(const QString& text) const {
        return std::any_of(store.toasts().begin(), store.toasts().end(),
                           [&](const Toast& toast) { return toast.text == text; });
    }
    Ptr<Card> cardOf(const QString& id) const { return findCard(store.data(), id); }

    // Declaration order is construction order, and the later members take references to the
    // earlier ones, so moving a member can hand out a reference to something not yet built. The
    // window comes last and so is destroyed first, while the store and the cloud service it was
    // given still exist.
    QObject context;
    EventLoopScheduler network{&context};
    ManualClock clock;
    ManualScheduler manual;
    MemoryStorageBridge storage;
    AppStore store;
    MemoryKeyValueStore values;
    CloudSession session;
    ApiClient api;
    WebSocketSyncServer syncServer;
    SyncEngine sync;
    CloudService cloud;
    std::unique_ptr<MainWindow> window;
};

// Clicks the centre unless a point is given. QPoint(0, 0) counts as null, so the top left corner
// cannot be asked for. On a null widget QVERIFY records the failure but returns only from this
// helper, and the calling test goes on to its next line.
void click(QWidget* widget, QPoint at = {}) {
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

// Drops a file on a widget as a file manager does.
void dropFile(QWidget* target, const QString& path) {
    // Sends the enter event and then the drop straight to the widget. sendEvent() returns only
    // after the event has been handled, so the mime data on the stack outlives both events, and a
    // caller can inspect the widget in the state the drop left it in.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}

} // namespace

// initTestCase() starts one server that most tests share. The quota test and the switched-off test
// start their own, because the daily limit is passed to the server when it starts.
class TestAssistant : public QObject {
    Q_OBJECT

    LiveServer m_server;

private Q_SLOTS:
    void initTestCase() { VELARO_START_LIVE_SERVER(m_server); }

    void briefingFollowsTheAccount_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in: generated, then kept for the day") << true;
        QTest::newRow("local user: no briefing, no reminder buttons") << false;
    }
    void briefingFollowsTheAccount() {
        QFETCH(bool, signedIn);
        AssistantFixture app(m_server.url());
        if (signedIn)
            QVERIFY(app.signIn(m_server));
        auto* briefing = app.find<BriefingPanel>();
        QVERIFY(briefing);
        // The panel and the follow-up button exist in both rows. Only their visibility depends on
        // the account, so the lookup must succeed for the local user as well.
        QCOMPARE(briefing->isVisible(), signedIn);
        QCOMPARE(app.find<QAbstractButton>(QStringLiteral("followupButton"))->isVisible(), signedIn);
        if (!signedIn)
            return;

        auto* generate = briefing->findChild<AssistantButton*>(QStringLiteral("briefingGenerate"));
        click(generate);
        QTRY_VERIFY_WITH_TIMEOUT(briefing->findChild<QWidget*>(QStringLiteral("briefingPanel"))->isVisible(),
                                 kServerWaitMs);
        const QString headline = briefing->findChild<QLabel*>(QStringLiteral("briefingHeadline"))->text();
        QVERIFY2(headline.startsWith(QStringLiteral("✨ Buongiorno, Giulia Neri")), qPrintable(headline));
        // The trial assistant answered, and the card waiting on Marco is among what to watch.
        QVERIFY(briefing->findChild<Chip*>(QStringLiteral("assistantTrialChip"))->isVisible());
        const QList<QLabel*> labels = briefing->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->text().contains(QStringLiteral("in attesa di Marco Rossi"));
        }));
        // The counter is what proves later that the kept briefing cost nothing: it stands at 1
        // here and must still be 1 after the second visit.
        QCOMPARE(app.session.state().ai->used, 1);

        // Another visit of the home page on the same day shows the kept briefing without asking again.
        app.store.navigate(Route::todo());
        app.store.navigate(Route::home());
        // Coming back to the home page builds another panel, so the test waits until the lookup
        // yields one that differs from the first. From here on the old pointer is no longer used.
        QTRY_VERIFY(app.find<BriefingPanel>() && app.find<BriefingPanel>() != briefing);
        auto* again = app.find<BriefingPanel>();
        QVERIFY(again->findChild<QWidget*>(QStringLiteral("briefingPanel"))->isVisible());
        QCOMPARE(again->findChild<QLabel*>(QStringLiteral("briefingHeadline"))->text(), headline);
        // Checked together with the counter below: no request is under way, and none has been
        // counted.
        QCOMPARE(again->action()->loading(), false);
        QCOMPARE(app.session.state().ai->used, 1);

        // Closing drops it: the page offers the button again.
        click(again->findChild<Button*>(QStringLiteral("briefingClose")));
        // The generate button and the briefing take turns: closing hides the briefing and brings
        // the button back within the same panel.
        QVERIFY(again->findChild<AssistantButton*>(QStringLiteral("briefingGenerate"))->isVisible());
        QVERIFY(!again->findChild<QWidget*>(QStringLiteral("briefingPanel"))->isVisible());
    }

    void followupForABlockedCard_data() {
        QTest::addColumn<bool>("fromDetail");
        QTest::addColumn<bool>("email");
        // Only the beginning of the expected message. The rest is up to the server's answer and is
        // not pinned down.
        QTest::addColumn<QString>("start");
        QTest::newRow("home row, Teams message: the text alone")
            << false << false << QStringLiteral("Ciao Marco, ti scrivo per");
        QTest::newRow("home row, email: subject line, empty line, message")
            << false << true << QStringLiteral("Oggetto: Sollecito: Conferma budget\n\nCiao Marco,");
        QTest::newRow("card detail, Teams message") << true << false << QStringLiteral("Ciao Marco, ti scrivo per");
    }
    // Reaches the same dialog by two routes, the row on the home page and the waiting box in the
    // card detail, and then runs the same steps on it: pick the channel, write, edit, copy.
    void followupForABlockedCard() {
        QFETCH(bool, fromDetail);
        QFETCH(bool, email);
        QFETCH(QString, start);
        AssistantFixture app(m_server.url());
        QVERIFY(app.signIn(m_server));
        if (fromDetail) {
            app.store.openCard(QStringLiteral("c_wait"));
            // The store only records which card is open. The overlay that shows it may follow
            // later, so it is polled for before the cast.
            QTRY_VERIFY(app.window->overlays()->overlay(OverlayKind::CardDetail));
            auto* box = qobject_cast<CardDetail*>(app.window->overlays()->overlay(OverlayKind::CardDetail))
                            ->mainColumn()
                            ->waitingBox();
            QTRY_VERIFY(box->isVisible());
            click(box->findChild<QAbstractButton*>(QStringLiteral("followupButton")));
        } else {
            click(app.find<QAbstractButton>(QStringLiteral("followupButton")));
            // The row around the button did not open the card.
            QVERIFY(!app.store.overlays().openCardId);
        }
        // The dialog is looked up once, right after the click, and the wait below polls that same
        // pointer. The click therefore has to create the dialog before it returns; only the
        // opening may take longer.
        auto* dialog = app.find<FollowupDialog>();
        QTRY_VERIFY(dialog && dialog->isOpen());
        QVERIFY(
            dialog->findChild<QLabel*>(QStringLiteral("followupTopic"))->text().contains(u"in attesa di Marco Rossi"));
        auto* copy = dialog->findChild<Button*>(QStringLiteral("followupCopy"));
        // There is nothing to copy until a message has been written.
        QVERIFY(!copy->isEnabled());
        if (email) {
            auto* channel = dialog->findChild<SegmentedSwitch*>(QStringLiteral("followupChannel"));
            // The switch is one widget holding several segments, so a click at its centre would
            // land on whichever segment lies there. The segment's own rectangle gives the right
            // point.
            click(channel, channel->segmentRect(QStringLiteral("email")).center());
            QCOMPARE(channel->value(), QStringLiteral("email"));
        }
        click(dialog->findChild<AssistantButton*>(QStringLiteral("followupWrite")));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->messageField()->toPlainText().isEmpty(), kServerWaitMs);
        const QString text = dialog->messageField()->toPlainText();
        QVERIFY2(text.startsWith(start), qPrintable(text));
        // Once a message exists, the same button offers to write it again.
        QCOMPARE(dialog->findChild<AssistantButton*>(QStringLiteral("followupWrite"))->text(),
                 QStringLiteral("Rigenera"));

        // The person edits the text; what is copied is what the field holds.
        QTest::keyClick(dialog->messageField(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(dialog->messageField(), QStringLiteral(" PS"));
        click(copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), text + QStringLiteral(" PS"));
        QVERIFY(app.hasToast(QStringLiteral("Messaggio copiato: incollalo in Teams o nella mail")));
        // Both outcomes count as closed: the dialog object may already be gone, or it may still
        // exist without being open.
        QTRY_VERIFY(!app.find<FollowupDialog>() || !app.find<FollowupDialog>()->isOpen());
        // Writing and copying a message leaves the document alone, so there is no undo step.
        QVERIFY(app.store.past().empty());
    }

    void improvingACardIsOneUndoStep() {
        AssistantFixture app(m_server.url());
        QVERIFY(app.signIn(m_server));
        // Kept as the reference for the end of the test, where the card after undo must equal this
        // record field by field.
        const Ptr<Card> before = app.cardOf(QStringLiteral("c_demo"));
        app.store.openCard(before->id);
        QTRY_VERIFY(app.window->overlays()->overlay(OverlayKind::CardDetail));
        auto* detail = qobject_cast<CardDetail*>(app.window->overlays()->overlay(OverlayKind::CardDetail));
        CardImprovement* improvement = detail->mainColumn()->improvement();
        QVERIFY(improvement && improvement->improveButton()->isVisible());
        click(improvement->improveButton());
        auto* proposal = improvement->findChild<QWidget*>(QStringLiteral("cardProposal"));
        QTRY_VERIFY_WITH_TIMEOUT(proposal->isVisible(), kServerWaitMs);
        QVERIFY(app.store.past().empty()); // nothing changes before applying
        auto* useTitle = proposal->findChild<TickBox*>(QStringLiteral("cardProposalUseTitle"));
        // The new title is opt-in. The box starts unticked, so applying without touching it would
        // not ask for the title to be replaced.
        QVERIFY(useTitle && !useTitle->isChecked());
        QTRY_VERIFY(useTitle->isVisible());
        click(useTitle);
        QVERIFY(useTitle->isChecked());
        click(proposal->findChild<Button*>(QStringLiteral("cardProposalApply")));

        const Ptr<Card> after = app.cardOf(before->id);
        // Only the first letter differs from the fixture's title, "preparare la demo per il
        // cliente".
        QCOMPARE(after->title, QStringLiteral("Preparare la demo per il cliente"));
        QVERIFY(after->description.toString().startsWith(QStringLiteral("<p><strong>User story:</strong> ")));
        // The person's own description is kept: the proposal goes in front, and the old paragraph
        // follows unchanged under the heading "Note precedenti".
        QVERIFY(after->description.toString().endsWith(
            QStringLiteral("<h3>Note precedenti</h3><p>Serve una demo del portale.</p>")));
        // The proposal's checklist item the card already had is not added again.
        const auto sameText = [](const ChecklistItem& item) {
            return item.text == u"Chiarire i dettagli con chi ha chiesto la card";
        };
        // A count of 1 shows the shared item was not duplicated, and a size above 1 shows that the
        // proposal's other items did arrive. Either check alone would also pass if one of the two
        // halves were broken.
        QCOMPARE(std::count_if(after->checklist.begin(), after->checklist.end(), sameText), 1);
        QVERIFY(after->checklist.size() > 1);
        // assistantDocument() sets none of these three on the card, so the values are expected to
        // come from the proposal.
        QVERIFY(after->points && after->type && after->priority);
        // Title, description, checklist and the three fields change together under a single
        // history entry, which is why one Ctrl+Z below is enough to restore them all.
        QCOMPARE(app.store.past().size(), std::size_t(1));
        QCOMPARE(app.store.past().back().label, QStringLiteral("Assistente AI sulla card"));
        QTRY_VERIFY(!proposal->isVisible());

        // Moves the focus to the dialog itself. A focused text editor could take Ctrl+Z as its own
        // undo, and the store's step would then stay in place.
        detail->dialog()->setFocus();
        QTest::keyClick(detail->dialog(), Qt::Key_Z, Qt::ControlModifier);
        // Compares the records, not the pointers, so undo may bring back an equal card in another
        // object.
        QTRY_VERIFY(*app.cardOf(before->id) == *before);
        QVERIFY(app.store.past().empty());
    }

    void importingATranscript_data() {
        QTest::addColumn<bool>("leaveOut");
        QTest::newRow("as proposed") << false;
        QTest::newRow("decision and transcript left out") << true;
    }
    void importingATranscript() {
        QFETCH(bool, leaveOut);
        AssistantFixture app(m_server.url());
        QVERIFY(app.signIn(m_server));
        QTemporaryDir folder;
        // The name also feeds the title: the extension is dropped and "_" and "-" become spaces,
        // giving "Riunione campagna marzo". The upper-case extension checks that the file type is
        // recognised whatever its case.
        const QString path = folder.filePath(QStringLiteral("Riunione_campagna-marzo.VTT"));
        QVERIFY(QFile::copy(QStringLiteral(VELARO_TEST_DATA_DIR "/meeting-three-speakers.vtt"), path));
        // A copy of the whole document, used first to show that analysing changes nothing and
        // later to count the notes added by confirming.
        const WorkspaceDocument start = app.store.data();

        click(app.find<Button>(QStringLiteral("homeTranscript")));
        auto* dialog = app.find<TranscriptImportDialog>();
        QTRY_VERIFY(dialog && dialog->isOpen());
        QVERIFY(!dialog->analyzeButton()->isEnabled());
        // The spy has to exist before the drop, or a signal sent early would be missed and the
        // wait below would time out.
        QSignalSpy read(dialog, &TranscriptImportDialog::fileRead);
        dropFile(dialog->dropZone(), path);
        QTRY_COMPARE(read.size(), 1);
        // The field receives readable "speaker: text" lines, without the timing lines of the VTT
        // file.
        QVERIFY(dialog->textField()->toPlainText().startsWith(
            QStringLiteral("Giulia Neri: Buongiorno a tutti, facciamo il punto sulla campagna.\nMarco Rossi:")));
        QCOMPARE(dialog->titleField()->text(), QStringLiteral("Riunione campagna marzo"));
        QVERIFY(dialog->dropZone()->text().startsWith(QStringLiteral("Riunione_campagna-marzo.VTT · ")));
        QVERIFY(dialog->analyzeButton()->isEnabled());

        click(dialog->analyzeButton());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->reviewing(), kServerWaitMs);
        QCOMPARE(app.store.data(), start); // nothing is created before confirming
        const TranscriptReview& review = dialog->review();
        QCOMPARE(review.actionItems.size(), 2);
        QCOMPARE(review.actionItems[0].ownerId, Nullable<QString>(QStringLiteral("p_sara")));
        QCOMPARE(review.actionItems[1].ownerId, Nullable<QString>(QStringLiteral("p_marco")));
        // The manual clock stands at Tuesday 4 March 2025, so that Friday is three days later,
        // 2025-03-07.
        for (const ReviewActionItem& item : review.actionItems)
            QCOMPARE(item.due, Nullable<QString>(QStringLiteral("2025-03-07"))); // the Friday after the meeting
        QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Crea nota, card e todo"));

        // Sara's item becomes a card on the default board; Marco's stays a todo.
        auto* first = dialog->findChild<QWidget*>(QStringLiteral("transcriptAction0"));
        auto* target = first->findChild<SegmentedSwitch*>(QStringLiteral("target"));
        click(target, target->segmentRect(QStringLiteral("card")).center());
        QCOMPARE(dialog->review().actionItems[0].target, QStringLiteral("card"));
        if (leaveOut) {
            auto* decision = dialog->findChild<QWidget*>(QStringLiteral("transcriptDecision0"));
            // The tick box writes through to the review at once, and confirming works from that
            // review.
            click(decision->findChild<TickBox*>());
            QVERIFY(!dialog->review().decisions[0].include);
            click(dialog->findChild<TickBox*>(QStringLiteral("transcriptAttach")));
            QVERIFY(!dialog->review().attachTranscript);
        }
        click(dialog->confirmButton());

        QVERIFY(app.hasToast(QStringLiteral("Nota creata · 1 card · 1 todo · 0 card aggiornate")));
        QCOMPARE(app.store.data().notes.size(), start.notes.size() + 1);
        const Ptr<Note> note = app.store.data().notes.back();
        QCOMPARE(note->kind, QStringLiteral("call"));
        QCOMPARE(note->title, QStringLiteral("Riunione campagna marzo"));
        // The lists are compared in order as well as content, so the participants must come out as
        // Giulia, Marco, Sara.
        QCOMPARE(note->participants,
                 QStringList({QStringLiteral("p_giulia"), QStringLiteral("p_marco"), QStringLiteral("p_sara")}));
        // Covers both rows in one check: the text must be present when the decision was kept and
        // absent when it was left out. The transcript below is tested the same way.
        QCOMPARE(note->content.toString().contains(QStringLiteral(
                     "<h2>Decisioni</h2><ul><li><p>Abbiamo deciso di usare il logo blu. (Marco Rossi)</p></li></ul>")),
                 !leaveOut);
        // Action items are written into the note in both rows, since leaving out the decision and
        // the transcript does not affect them.
        QVERIFY(
            note->content.toString().contains(QStringLiteral("Mandare il budget aggiornato — Marco Rossi, entro ")));
        QCOMPARE(note->content.toString().contains(QStringLiteral("<h2>Trascrizione</h2><p>Giulia Neri: Buongiorno")),
                 !leaveOut);
        // New records go to the end of their list, so back() is the card just created and not the
        // fixture's c_done.
        const Ptr<Card> card = app.store.data().cards.back();
        QCOMPARE(card->title, QStringLiteral("Io preparo il piano dei contenuti"));
        QCOMPARE(card->ownerId, Nullable<QString>(QStringLiteral("p_sara")));
        QCOMPARE(card->dueDate, Nullable<QString>(QStringLiteral("2025-03-07")));
        // No board was chosen in the dialog, and b1 is the only one in the document.
        QCOMPARE(card->boardId, QStringLiteral("b1"));
        const Ptr<Todo> todo = app.store.data().todos.back();
        QCOMPARE(todo->title, QStringLiteral("Mandare il budget aggiornato"));
        QCOMPARE(todo->dueDate, Nullable<QString>(QStringLiteral("2025-03-07")));
        QCOMPARE(todo->noteId, Nullable<QString>(note->id));
        QCOMPARE(app.store.route().page, PageId::Notes);
    }

    void readingATranscriptFile_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");
        QByteArray large;
        // Each line has 54 fixed bytes plus the digits of its number. Over 40000 lines that makes
        // 2160000 + 188890 = 2348890 bytes, all ASCII, so bytes and characters are the same in
        // number.
        for (int line = 0; line < 40000; ++line)
            large += "Marco Rossi: punto " + QByteArray::number(line) + " del verbale, da rivedere insieme.\n";
        // The content begins with the signature of a zip file, which is what a DOCX is, but no
        // archive follows it.
        QTest::newRow("a broken DOCX shows the reading message")
            << QStringLiteral("verbale.docx") << QByteArray("PK\x03\x04 not a zip at all") << false;
        QTest::newRow("a large text is read off the interface thread")
            << QStringLiteral("verbale_lungo.txt") << large << true;
    }
    // Runs without signing in: reading a file happens on this side and needs no account, only the
    // analysis does.
    void readingATranscriptFile() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        AssistantFixture app(m_server.url());
        QTemporaryDir folder;
        const QString path = folder.filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content to disk, so the dialog reads the whole file.
        file.close();
        openTranscriptImport(app.store, &app.cloud, app.window.get());
        auto* dialog = app.find<TranscriptImportDialog>();
        QTRY_VERIFY(dialog && dialog->isOpen());
        // Not signed in: the notice says how to use the assistant.
        QVERIFY(dialog->findChild<AssistantNotice*>()->isVisible());
        QSignalSpy read(dialog, &TranscriptImportDialog::fileRead);
        dropFile(dialog->dropZone(), path);
        // The drop returned before the file was read: the zone says it is reading and takes nothing else.
        QCOMPARE(read.size(), 0);
        QCOMPARE(dialog->dropZone()->text(), QStringLiteral("Leggo %1…").arg(fileName));
        QVERIFY(!dialog->dropZone()->isEnabled());
        QTRY_COMPARE(read.size(), 1);
        QVERIFY(dialog->dropZone()->isEnabled());
        // The error label and the text are exclusive: a file that cannot be read shows the message
        // and leaves both fields empty.
        QCOMPARE(dialog->fileErrorLabel()->isVisible(), !readable);
        if (readable) {
            const QString text = QString::fromUtf8(content).trimmed();
            QCOMPARE(dialog->textField()->toPlainText(), text);
            QCOMPARE(dialog->titleField()->text(), QStringLiteral("verbale lungo"));
            // Trimming removes the last newline, so the large file counts 2348889 characters,
            // shown with Italian grouping as "2.348.889 caratteri".
            QCOMPARE(
                dialog->dropZone()->text(),
                QStringLiteral("%1 · %2 caratteri").arg(fileName, QLocale(QLocale::Italian).toString(text.size())));
        } else {
            QCOMPARE(dialog->fileErrorLabel()->text(), transcriptReadError());
            QVERIFY(dialog->textField()->toPlainText().isEmpty());
            QVERIFY(dialog->titleField()->text().isEmpty());
        }
        // Escape closes the dialog and discards it.
        QTest::keyClick(dialog->textField(), Qt::Key_Escape);
        QTRY_VERIFY(!app.find<TranscriptImportDialog>() || !app.find<TranscriptImportDialog>()->isOpen());
    }

    void quotaReachedOnTheSecondRequest() {
        LiveServer limited;
        // The limit is passed to this server alone, so the shared one keeps its own and the other
        // tests are not affected.
        VELARO_START_LIVE_SERVER(limited, {{QStringLiteral("VELARO_AI_DAILY_LIMIT"), QStringLiteral("1")}});
        AssistantFixture app(limited.url());
        QVERIFY(app.signIn(limited));
        auto* briefing = app.find<BriefingPanel>();
        click(briefing->findChild<AssistantButton*>(QStringLiteral("briefingGenerate")));
        QTRY_VERIFY_WITH_TIMEOUT(briefing->findChild<QWidget*>(QStringLiteral("briefingPanel"))->isVisible(),
                                 kServerWaitMs);
        QCOMPARE(app.session.state().ai->used, 1);
        QCOMPARE(app.session.state().ai->limit, 1);
        // Refreshing asks the server again instead of showing the kept briefing. With 1 of 1
        // requests used, that second request is the one refused.
        click(briefing->findChild<Button*>(QStringLiteral("briefingRefresh")));
        const QString message =
            QStringLiteral("Hai usato tutte le 1 richieste all’assistente di oggi: riprova domani.");
        QTRY_COMPARE_WITH_TIMEOUT(briefing->action()->error(), message, kServerWaitMs);
        const QList<AssistantErrorBox*> boxes = briefing->findChildren<AssistantErrorBox*>();
        // The panel can hold more than one error box, so it is enough that one of them is visible
        // and carries the message.
        QVERIFY(std::any_of(boxes.begin(), boxes.end(),
                            [&](const AssistantErrorBox* box) { return box->isVisible() && box->text() == message; }));
        // The briefing already shown stays.
        QVERIFY(briefing->findChild<QWidget*>(QStringLiteral("briefingPanel"))->isVisible());
    }

    void assistantSwitchedOffOnTheServer() {
        LiveServer off;
        // A daily limit of 0 makes the server report the assistant as not enabled. Signing in
        // still succeeds, because signIn() waits for the assistant's state to be known and not for
        // it to be enabled.
        VELARO_START_LIVE_SERVER(off, {{QStringLiteral("VELARO_AI_DAILY_LIMIT"), QStringLiteral("0")}});
        AssistantFixture app(off.url());
        QVERIFY(app.signIn(off));
        QVERIFY(!app.session.state().ai->enabled);
        QVERIFY(!app.find<BriefingPanel>()->isVisible());
        QVERIFY(!app.find<QAbstractButton>(QStringLiteral("followupButton"))->isVisible());
        // The import stays reachable and says why it cannot analyse; asking fails without calling the server.
        click(app.find<Button>(QStringLiteral("homeTranscript")));
        auto* dialog = app.find<TranscriptImportDialog>();
        QTRY_VERIFY(dialog && dialog->isOpen());
        auto* notice = dialog->findChild<QLabel*>(QStringLiteral("assistantNoticeText"));
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("L’assistente AI non è attivo sul server."));
        QTest::keyClicks(dialog->textField(), QStringLiteral("Giulia Neri: ci vediamo domani per il budget."));
        click(dialog->analyzeButton());
        // Read right after the click, without a wait: the refusal has to be set while the click is
        // handled. Its wording differs from the notice's, "non è configurato" against "non è
        // attivo", so the two texts are separate.
        QCOMPARE(dialog->action()->error(), QStringLiteral("L’assistente AI non è configurato sul server."));
        QVERIFY(!dialog->action()->loading());
        QVERIFY(!dialog->reviewing());
        // The notice's link leads to the account settings and closes the dialog.
        click(dialog->findChild<QAbstractButton*>(QStringLiteral("assistantNoticeLink")));
        QCOMPARE(app.store.route().page, PageId::Settings);
        QTRY_VERIFY(!app.find<TranscriptImportDialog>() || !app.find<TranscriptImportDialog>()->isOpen());
        app.store.navigate(Route::workstream(QStringLiteral("ws1")));
        // The button is created even when the assistant is off, so the test first waits for it to
        // exist and then checks that it is hidden.
        QTRY_VERIFY(app.find<QAbstractButton>(QStringLiteral("reportButton")));
        QVERIFY(!app.find<QAbstractButton>(QStringLiteral("reportButton"))->isVisible());
    }

    void reportSavedAsNote() {
        AssistantFixture app(m_server.url());
        QVERIFY(app.signIn(m_server));
        app.store.navigate(Route::workstream(QStringLiteral("ws1")));
        QTRY_VERIFY(app.find<QAbstractButton>(QStringLiteral("reportButton")));
        click(app.find<QAbstractButton>(QStringLiteral("reportButton")));
        auto* dialog = app.find<ReportDialog>();
        QTRY_VERIFY(dialog && dialog->isOpen());
        click(dialog->findChild<AssistantButton*>(QStringLiteral("reportGenerate")));
        QTRY_VERIFY_WITH_TIMEOUT(dialog->action()->result().has_value(), kServerWaitMs);
        // A copy, so the later comparisons do not depend on the dialog, which is left behind once
        // the note is saved.
        const QJsonObject report = *dialog->action()->result();
        QVERIFY(!report.value(u"markdown").toString().isEmpty());
        QVERIFY(!dialog->preview()->toPlainText().isEmpty());
        // The server sends title and body separately. The copied text joins them as a level-one
        // heading, an empty line and the body.
        const QString markdown =
            QStringLiteral("# %1\n\n%2").arg(report.value(u"title").toString(), report.value(u"markdown").toString());
        click(dialog->findChild<Button*>(QStringLiteral("reportCopy")));
        QCOMPARE(QGuiApplication::clipboard()->text(), markdown);
        QVERIFY(app.hasToast(QStringLiteral("Report copiato in Markdown")));
        click(dialog->findChild<Button*>(QStringLiteral("reportExport")));
        // The memory storage keeps an exported file as an item whose key is "export:" plus the
        // file name. The name is built with the fixture's clock, so the expected key matches on
        // whatever day the test runs.
        const QString exported = QStringLiteral("export:") +
                                 exportFileName(report.value(u"title").toString(), QStringLiteral("md"), app.clock);
        // The file holds the same text as the clipboard plus a closing newline.
        QTRY_COMPARE(QString::fromUtf8(app.storage.items().value(exported)), markdown + u'\n');
        QVERIFY(app.hasToast(QStringLiteral("Report esportato")));

        const qsizetype notes = app.store.data().notes.size();
        click(dialog->findChild<Button*>(QStringLiteral("reportSaveNote")));
        QCOMPARE(app.store.data().notes.size(), notes + 1);
        const Ptr<Note> note = app.store.data().notes.back();
        QCOMPARE(note->title, report.value(u"title").toString());
        // The body alone is rendered into the note. The title goes into the note's own field, so
        // the heading added for copying does not appear in the content.
        QCOMPARE(note->content, renderAssistantMarkdown(report.value(u"markdown").toString()));
        QCOMPARE(note->workstreamId, Nullable<QString>(QStringLiteral("ws1")));
        QCOMPARE(note->kind, QStringLiteral("note"));
        QCOMPARE(app.store.route().page, PageId::Notes);
    }

    // The question's word "budget" also stands in the title "Conferma budget", and in no other
    // card of the document, so exactly one source is expected.
    void questionWithItsSources() {
        AssistantFixture app(m_server.url());
        QVERIFY(app.signIn(m_server));
        openAsk(app.store, &app.cloud, app.window.get(), QStringLiteral("cosa manca per il budget?"));
        auto* dialog = app.find<AskDialog>();
        QTRY_VERIFY(dialog && dialog->isOpen());
        // Opened with a question, it asks at once.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->action()->result().has_value(), kServerWaitMs);
        QVERIFY(!dialog->answerView()->toPlainText().isEmpty());
        const QList<QAbstractButton*> rows = dialog->sourceRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->accessibleName(), QStringLiteral("Conferma budget"));
        click(rows.first());
        // A click on a source opens the card and closes the dialog, so the card is not left
        // underneath it.
        QTRY_COMPARE(app.store.overlays().openCardId, Nullable<QString>(QStringLiteral("c_wait")));
        QTRY_VERIFY(!app.find<AskDialog>() || !app.find<AskDialog>()->isOpen());
    }

    void questionWithoutUsableTerms() {
        AssistantFixture app(m_server.url());
        QVERIFY(app.signIn(m_server));
        openAsk(app.store, &app.cloud, app.window.get());
        auto* dialog = app.find<AskDialog>();
        QTRY_VERIFY(dialog && dialog->isOpen());
        QTRY_VERIFY(dialog->questionField()->hasFocus());
        // Too short to ask, by button or by Enter.
        QTest::keyClicks(dialog->questionField(), QStringLiteral("ma"));
        QVERIFY(!dialog->askButton()->isEnabled());
        QTest::keyClick(dialog->questionField(), Qt::Key_Return);
        // Neither a running request nor a result right after Enter shows that the key is held to
        // the same minimum as the button.
        QVERIFY(!dialog->action()->loading() && !dialog->action()->result());
        // Only stop words and short words: asked all the same, with no sources.
        QTest::keyClicks(dialog->questionField(), QStringLiteral(" chi di noi lo sa?"));
        QTest::keyClick(dialog->questionField(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->action()->result().has_value(), kServerWaitMs);
        QVERIFY(dialog->sourceRows().isEmpty());
        QVERIFY(!dialog->answerView()->toPlainText().isEmpty());
        QTest::keyClick(dialog->questionField(), Qt::Key_Escape);
        QTRY_VERIFY(!app.find<AskDialog>() || !app.find<AskDialog>()->isOpen());
    }

    void paletteOpensTheAssistantDialogs_data() {
        QTest::addColumn<QString>("typed");
        // The object name of the dialog expected to open, which lets one test body look up
        // different dialogs through their common type Modal.
        QTest::addColumn<QString>("dialog");
        QTest::newRow("question") << QStringLiteral("Chiedi a Velaro") << QStringLiteral("askDialog");
        QTest::newRow("transcript import")
            << QStringLiteral("Importa trascrizione riunione") << QStringLiteral("transcriptImport");
    }
    void paletteOpensTheAssistantDialogs() {
        QFETCH(QString, typed);
        QFETCH(QString, dialog);
        AssistantFixture app(m_server.url());
        // Keyboard input needs a window that is really on screen, so the test waits for that
        // before sending the shortcut.
        QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
        QWidget* focus = QApplication::focusWidget();
        // The shortcut goes to the widget that has the focus, as a real key press would, or to the
        // window when nothing has it.
        QTest::keyClick(focus ? focus : app.window.get(), Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(app.store.overlays().paletteOpen);
        auto* field = app.find<QLineEdit>(QStringLiteral("paletteField"));
        QTRY_VERIFY(field && field->hasFocus());
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        // No account is signed in here, so both dialogs have to open for a local user too.
        QTRY_VERIFY(app.find<Modal>(dialog) && app.find<Modal>(dialog)->isOpen());
        QVERIFY(!app.store.overlays().paletteOpen);
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it is required
// because the class with Q_OBJECT is declared in a source file, so its generated code has to be
// compiled in here.
QTEST_MAIN(TestAssistant)
#include "tst_assistant.moc"
