/*
 * Exercises the store from outside: edits, undo and redo, page changes, toasts, autosave, backups
 * and load failures. An edit is a recipe that changes a DocumentDraft; it goes through update(),
 * and its effect is read from data(), past(), future(), the signals or the bytes left in memory
 * storage. Time moves through scheduler.advance(), so pauses and lifetimes are checked to the
 * millisecond. The stored text has to be in place before init(), which loads it. Many tests then
 * call replaceWorkspace(twoCards()) to start from known records and an empty history.
 */
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velaro;

namespace {

// Sets id, board and title and leaves the rest at the defaults of Card, so two cards made with the
// same arguments have equal content.
Card makeCard(const QString& id, const QString& title) {
    Card card;
    card.id = id;
    card.boardId = QStringLiteral("b1");
    card.title = title;
    return card;
}

WorkspaceDocument twoCards() {
    WorkspaceDocument doc = createEmptyDocument();
    doc.cards = {makeRecord<Card>(makeCard(QStringLiteral("c1"), QStringLiteral("Uno"))),
                 makeRecord<Card>(makeCard(QStringLiteral("c2"), QStringLiteral("Due")))};
    doc.todos = {makeRecord<Todo>(Todo{.id = QStringLiteral("t1"), .title = QStringLiteral("Chiamare")})};
    return doc;
}

// A recipe for one card. edit() gives null for an unknown id, and the recipe then does nothing.
// The title is assigned even when it is equal, which lets a test touch a record without changing
// it.
Recipe renameCard(const QString& id, const QString& title) {
    // Captured by copy because the recipe outlives this call, and the arguments are often
    // temporaries.
    return [=](DocumentDraft& draft) {
        if (Card* card = draft.edit<Card>(id)) {
            card->title = title;
        }
    };
}

// A store on memory storage, a manual clock and manual timers, loaded from `stored` (nothing stored by default).
struct Fixture {
    // Loading happens inside this constructor, so whatever must be stored beforehand has to come
    // in as `stored`. A test that needs a storage fault during loading cannot use this struct and
    // builds its store by hand.
    explicit Fixture(std::optional<QByteArray> stored = std::nullopt,
                     QDateTime start = test::romeTime(2025, 3, 4, 10, 0))
        : clock(start), scheduler(clock), store(storage, clock, scheduler) {
        // Without a value no item is written at all. That differs from storing empty bytes, which
        // loadErrorNeverWrites expects to be reported as an unreadable file.
        if (stored) {
            storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), *stored);
        }
        store.init();
    }

    // Parses the stored bytes again, so it shows what reached storage and not what the store holds
    // in memory. The result is dereferenced without a check: call it only after a save has gone
    // through.
    WorkspaceDocument saved() const {
        return *parseDocument(storage.items().value(MemoryStorageBridge::documentKey(std::nullopt)), clock).document;
    }

    // Members are built in this order and destroyed in reverse. The scheduler takes the clock and
    // the store takes all three, so the store has to stay last.
    ManualClock clock;
    ManualScheduler scheduler;
    MemoryStorageBridge storage;
    AppStore store;
};

// The found card is dereferenced directly, so the id must exist in the current document.
QString cardTitle(const AppStore& store, const QString& id) {
    return findCard(store.data(), id)->title;
}

} // namespace

// QtTest runs the private slots one by one. A slot ending in _data fills the table of rows for the
// slot with the same name. There are no fields, so nothing carries over from one test to the next.
class TestStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void updateThatChangesNothingRecordsNothing();
    void untouchedRecordsKeepTheirIdentity();
    void largeDocumentSharesEveryUntouchedRecord();
    void coalescingMergesBursts();
    void historyKeepsTheLast120();
    void redoStackRules();
    void undoAndRedoShowToasts();
    void navigation();
    void eachPartOfTheStateHasItsSignal_data();
    void eachPartOfTheStateHasItsSignal();
    void backStackKeepsTheLast50();
    void toastsLimitAndLifetime();
    void autosaveWaitsForAPause();
    void dailyBackupAfterOnboarding();
    void noBackupBeforeOnboardingOrForTeamWorkspaces();
    void loadErrorNeverWrites_data();
    void loadErrorNeverWrites();
    void saveFailureIsReportedAndRetried();
    void flushSaveWritesAtOnce();
    void remotePatchReachesEverySnapshot();
    void replaceWorkspaceClearsHistory();
};

// Three ways to change nothing, and update() returns false for each: an empty recipe, an equal
// value assigned, and an id that does not exist.
void TestStore::updateThatChangesNothingRecordsNothing() {
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    // This copy keeps the old records alive, so an equal address further down means the same
    // record and not a new one placed at a freed address.
    const WorkspaceDocument before = f.store.data();
    // Attached after replaceWorkspace(), so that signals from the setup are not counted.
    QSignalSpy changed(&f.store, &AppStore::documentChanged);

    QVERIFY(!f.store.update(QStringLiteral("Niente"), [](DocumentDraft&) {}));
    // Touched but left equal: the copy is dropped and the original record kept.
    QVERIFY(!f.store.update(QStringLiteral("Uguale"), renameCard(QStringLiteral("c1"), QStringLiteral("Uno"))));
    QVERIFY(!f.store.update(QStringLiteral("Assente"), renameCard(QStringLiteral("zz"), QStringLiteral("X"))));
    QCOMPARE(changed.count(), 0);
    QVERIFY(f.store.past().empty());
    // Compares addresses, because comparing content would also accept an equal copy put in place
    // of the original.
    QCOMPARE(f.store.data().cards[0].get(), before.cards[0].get());
}

void TestStore::untouchedRecordsKeepTheirIdentity() {
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    const WorkspaceDocument before = f.store.data();
    QVERIFY(f.store.update(QStringLiteral("Rinomina"), renameCard(QStringLiteral("c2"), QStringLiteral("Due bis"))));
    const WorkspaceDocument& after = f.store.data();
    QCOMPARE(after.cards[0].get(), before.cards[0].get());
    QVERIFY(after.cards[1].get() != before.cards[1].get());
    QCOMPARE(before.cards[1]->title, QStringLiteral("Due")); // the snapshot is untouched
    // Stronger than equal records: the whole list is shared, since the recipe did not open it.
    QVERIFY(after.todos.isSharedWith(before.todos));
    // The history entry holds the very record that was replaced, so a snapshot costs no copy of
    // the cards.
    QCOMPARE(f.store.past().back().data.cards[1].get(), before.cards[1].get());
}

// Across chunk boundaries of the collections: renaming one card of many leaves every other record shared, the
// earlier snapshot as it was, and undo gives back the earlier collection itself.
void TestStore::largeDocumentSharesEveryUntouchedRecord() {
    WorkspaceDocument doc = createEmptyDocument();
    for (int i = 0; i < 1000; ++i) {
        // Appended in order from c0, so the number in an id is also its index: c640 is cards[640].
        doc.cards.append(makeRecord<Card>(makeCard(QStringLiteral("c%1").arg(i), QStringLiteral("Card %1").arg(i))));
    }
    Fixture f;
    f.store.replaceWorkspace(doc);
    const WorkspaceDocument before = f.store.data();
    QVERIFY(f.store.update(QStringLiteral("Rinomina"), renameCard(QStringLiteral("c640"), QStringLiteral("Nuovo"))));

    const WorkspaceDocument& after = f.store.data();
    QCOMPARE(after.cards.size(), before.cards.size());
    // Checks the 999 other cards one by one; a failure prints the id of the card that was copied.
    for (qsizetype i = 0; i < after.cards.size(); ++i) {
        if (i != 640) {
            QVERIFY2(after.cards[i].get() == before.cards[i].get(), qPrintable(before.cards[i]->id));
        }
    }
    QCOMPARE(after.cards[640]->title, QStringLiteral("Nuovo"));
    QCOMPARE(before.cards[640]->title, QStringLiteral("Card 640"));
    // One replaced record among 1000 must be enough to make the two lists unequal, even though the
    // other 999 are shared.
    QVERIFY(!(after.cards == before.cards));

    f.store.undo();
    QVERIFY(f.store.data().cards.isSharedWith(before.cards));
    QCOMPARE(cardTitle(f.store, QStringLiteral("c640")), QStringLiteral("Card 640"));
}

// Ten edits 1400 ms apart span 12.6 s and still make one undo step, so the pause is counted from
// the latest edit and not from the first. At exactly 1500 ms a new step begins.
void TestStore::coalescingMergesBursts() {
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    const QString key = QStringLiteral("card:c1:title");
    QString title;
    for (int i = 0; i < 10; ++i) { // typing with pauses under 1.5 s
        // The title grows each time because an edit that changes nothing would record nothing and
        // could not show merging.
        title += QLatin1Char('a');
        f.store.update(QStringLiteral("Modifica titolo"), renameCard(QStringLiteral("c1"), title), {.coalesce = key});
        f.scheduler.advance(1400);
    }
    QCOMPARE(f.store.past().size(), size_t(1));
    f.scheduler.advance(100); // the pause reaches 1.5 s
    f.store.update(QStringLiteral("Modifica titolo"), renameCard(QStringLiteral("c1"), title + "b"), {.coalesce = key});
    QCOMPARE(f.store.past().size(), size_t(2));
    // An edit without the key ends the burst.
    f.store.update(QStringLiteral("Altro"), renameCard(QStringLiteral("c2"), QStringLiteral("x")));
    // No time has passed since the last edit with this key, so only the edit of c2 in between can
    // keep the two apart. The count goes from 2 to 3 with c2 and to 4 here.
    f.store.update(QStringLiteral("Modifica titolo"), renameCard(QStringLiteral("c1"), title + "c"), {.coalesce = key});
    QCOMPARE(f.store.past().size(), size_t(4));
    // Takes back the "c" edit alone, which leaves the title from the second burst.
    f.store.undo();
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), title + "b");
}

// 121 edits are one more than the history holds. The snapshot with the title "Uno" falls out, so
// undoing everything stops at "1", the result of the first edit.
void TestStore::historyKeepsTheLast120() {
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    for (int i = 1; i <= 121; ++i) {
        f.store.update(QStringLiteral("Passo %1").arg(i), renameCard(QStringLiteral("c1"), QString::number(i)));
    }
    QCOMPARE(f.store.past().size(), size_t(AppStore::kMaxHistory));
    // Each undo takes one entry off past(), which is what ends this loop.
    while (!f.store.past().empty()) {
        f.store.undo();
    }
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), QStringLiteral("1")); // the first change stays
}

// An edit recorded in the history empties the redo stack, while one made with history off leaves
// it alone.
void TestStore::redoStackRules() {
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    f.store.update(QStringLiteral("A"), renameCard(QStringLiteral("c1"), QStringLiteral("A")));
    f.store.update(QStringLiteral("B"), renameCard(QStringLiteral("c1"), QStringLiteral("B")));
    f.store.undo();
    QCOMPARE(f.store.future().size(), size_t(1));
    // A change of view settings must not cost the user the redo step, so the count stays at 1 and
    // the redo below still brings back "B".
    f.store.update(QStringLiteral("Vista"), [](DocumentDraft& d) { d.settings().density = QStringLiteral("compact"); },
                   {.history = false});
    QCOMPARE(f.store.future().size(), size_t(1));
    f.store.redo();
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), QStringLiteral("B"));
    f.store.undo();
    // Made after an undo, so there is a redo step to lose: returning to "B" would no longer follow
    // from the current document.
    f.store.update(QStringLiteral("C"), renameCard(QStringLiteral("c1"), QStringLiteral("C")));
    QVERIFY(f.store.future().empty());
}

// The toast carries the label given to update(), behind a different word for undo and for redo.
void TestStore::undoAndRedoShowToasts() {
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    f.store.undo(); // nothing to undo: no toast
    QVERIFY(f.store.toasts().isEmpty());
    f.store.update(QStringLiteral("Rinomina card"), renameCard(QStringLiteral("c1"), QStringLiteral("X")));
    f.store.undo();
    // Reads the last toast because they pile up: no time passes here, so the undo toast is still
    // listed when the redo adds its own.
    QCOMPARE(f.store.toasts().last().text, QStringLiteral("Annullato: Rinomina card"));
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), QStringLiteral("Uno"));
    f.store.redo();
    QCOMPARE(f.store.toasts().last().text, QStringLiteral("Ripristinato: Rinomina card"));
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), QStringLiteral("X"));
}

// From home, the back stack grows to [home] and then [home, b1], and going back empties it again.
// Navigating to the page already shown adds no step and leaves the open card open.
void TestStore::navigation() {
    Fixture f;
    f.store.navigate(Route::board(QStringLiteral("b1")));
    f.store.openCard(QStringLiteral("c1"));
    f.store.navigate(Route::board(QStringLiteral("b1"))); // the page already shown
    QCOMPARE(f.store.backStack().size(), 1);
    QCOMPARE(f.store.overlays().openCardId, Nullable<QString>(QStringLiteral("c1")));
    // The same board with another view counts as another page: it adds a step and closes the card.
    f.store.navigate(Route::board(QStringLiteral("b1"), QStringLiteral("v2")));
    QCOMPARE(f.store.overlays().openCardId, std::nullopt);
    QCOMPARE(f.store.backStack().size(), 2);
    // Opened again so that goBack() has a card to close.
    f.store.openCard(QStringLiteral("c1"));
    f.store.goBack();
    QCOMPARE(f.store.route(), Route::board(QStringLiteral("b1")));
    QCOMPARE(f.store.overlays().openCardId, std::nullopt);
    f.store.goBack();
    QCOMPARE(f.store.route(), Route::home());
    f.store.goBack(); // empty back stack
    QCOMPARE(f.store.route(), Route::home());
    // A replaced route leaves no step to go back to.
    f.store.navigate(Route::notes());
    // Takes the place of the notes page instead of adding to the stack, so the next step back
    // leads home and not to the plain notes page.
    f.store.replaceRoute(Route::notes(QStringLiteral("n1")));
    QCOMPARE(f.store.route(), Route::notes(QStringLiteral("n1")));
    QCOMPARE(f.store.backStack(), QList<Route>{Route::home()});
    f.store.goBack();
    QCOMPARE(f.store.route(), Route::home());
}

// Each row names an action and the full set of signals expected from it. The comparison is exact,
// so an additional signal fails the row just as an absent one does.
void TestStore::eachPartOfTheStateHasItsSignal_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("navigate") << "navigate" << QStringList{"route"};
    // Leaving the page closes the card, which is why overlays is heard here and not in the row
    // above.
    QTest::newRow("navigate with a card open") << "navigate from card" << QStringList{"overlays", "route"};
    QTest::newRow("open a card") << "open card" << QStringList{"overlays"};
    QTest::newRow("an edit") << "update" << QStringList{"history", "saveStatus"};
    QTest::newRow("the save that follows") << "save" << QStringList{"saveStatus"};
    // Undo is itself a change to be saved, hence saveStatus besides the history and the toast.
    QTest::newRow("undo") << "undo" << QStringList{"history", "saveStatus", "toasts"};
    QTest::newRow("a message") << "toast" << QStringList{"toasts"};
}

// Prepares the state first, then starts listening, then acts. Anything emitted during the
// preparation would otherwise count as part of the action.
void TestStore::eachPartOfTheStateHasItsSignal() {
    QFETCH(QString, action);
    QFETCH(QStringList, heard);
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    // Lets a save due from the setup run now, so that its status change is not heard later.
    f.scheduler.advance(AppStore::kAutosavePauseMs);
    // Done before listening starts, so the overlays signal heard in this row comes from the page
    // change and not from opening the card.
    if (action == u"navigate from card") {
        f.store.openCard(QStringLiteral("c1"));
    }
    QStringList signalsHeard;
    // These signals take no arguments and so share one pointer type, which lets a single loop
    // connect them all. documentChanged is not among those watched.
    const std::pair<const char*, void (AppStore::*)()> parts[] = {
        {"readiness", &AppStore::readinessChanged},   {"route", &AppStore::routeChanged},
        {"overlays", &AppStore::overlaysChanged},     {"toasts", &AppStore::toastsChanged},
        {"saveStatus", &AppStore::saveStatusChanged}, {"history", &AppStore::historyChanged},
    };
    for (const auto& [name, signal] : parts) {
        // Keeps each name once, however many times the signal fires. The name is captured as its
        // own QString, since the loop variable is gone when the signal comes.
        QObject::connect(&f.store, signal, &f.store, [&signalsHeard, name = QString::fromLatin1(name)] {
            if (!signalsHeard.contains(name)) {
                signalsHeard.append(name);
            }
        });
    }
    if (action.startsWith(u"navigate")) {
        f.store.navigate(Route::todo());
    } else if (action == u"open card") {
        f.store.openCard(QStringLiteral("c1"));
    } else if (action == u"update" || action == u"save") {
        f.store.update(QStringLiteral("Titolo"), renameCard(QStringLiteral("c1"), QStringLiteral("Nuovo")));
        // Drops what the edit itself caused, then ends the pause, so only the signals of the save
        // remain.
        if (action == u"save") {
            signalsHeard.clear();
            f.scheduler.advance(AppStore::kAutosavePauseMs);
        }
    } else if (action == u"undo") {
        f.store.update(QStringLiteral("Titolo"), renameCard(QStringLiteral("c1"), QStringLiteral("Nuovo")));
        // The save of this edit is finished before the undo; the saveStatus heard afterwards
        // therefore belongs to the undo.
        f.scheduler.advance(AppStore::kAutosavePauseMs);
        signalsHeard.clear();
        f.store.undo();
    } else if (action == u"toast") {
        f.store.toast(QStringLiteral("Ciao"));
    }
    // Both lists are sorted because the order of the signals is not part of what is checked.
    signalsHeard.sort();
    heard.sort();
    QCOMPARE(signalsHeard, heard);
}

// Sixty page changes push home and b0 to b58, while b59 is the current page. Keeping 50 of those
// 60 drops home and b0 to b8, so b9 is the oldest one left.
void TestStore::backStackKeepsTheLast50() {
    Fixture f;
    for (int i = 0; i < 60; ++i) {
        f.store.navigate(Route::board(QStringLiteral("b%1").arg(i)));
    }
    QCOMPARE(f.store.backStack().size(), AppStore::kMaxBackStack);
    QCOMPARE(f.store.backStack().first(), Route::board(QStringLiteral("b9")));
}

// The fifth toast pushes out the oldest, "uno". Plain toasts last 3200 ms and the one with a
// button 6000 ms, counted here from the same instant.
void TestStore::toastsLimitAndLifetime() {
    Fixture f;
    int undone = 0;
    f.store.toast(QStringLiteral("uno"));
    f.store.toast(QStringLiteral("due"), QStringLiteral("Annulla"), [&] { ++undone; });
    f.store.toast(QStringLiteral("tre"));
    f.store.toast(QStringLiteral("quattro"));
    f.store.toast(QStringLiteral("cinque"));
    QCOMPARE(f.store.toasts().size(), AppStore::kMaxToasts);
    QCOMPARE(f.store.toasts().first().text, QStringLiteral("due"));
    // Running the action does not take the toast off the list: four are still counted below.
    f.store.toasts().first().action();
    QCOMPARE(undone, 1);
    f.scheduler.advance(3199);
    QCOMPARE(f.store.toasts().size(), 4);
    f.scheduler.advance(1);
    QCOMPARE(f.store.toasts().size(), 1); // only the toast with a button is left
    QCOMPARE(f.store.toasts().first().text, QStringLiteral("due"));
    // The clock stands at 3200 ms, so another 2800 ms bring the toast with the button to the end
    // of its 6000.
    f.scheduler.advance(6000 - 3200);
    QVERIFY(f.store.toasts().isEmpty());
}

// Edits come at 0, 449, 898, 1347 and 1796 ms, and each one restarts the 450 ms pause. The single
// write happens at 2246 ms and holds the last name.
void TestStore::autosaveWaitsForAPause() {
    Fixture f;
    QVERIFY(f.store.ready());
    for (int i = 0; i < 5; ++i) {
        f.store.update(QStringLiteral("Impostazioni"),
                       [i](DocumentDraft& d) { d.settings().userName = QStringLiteral("Giulia %1").arg(i); });
        // The status says Saving from the edit onwards, while the write is still waiting for the
        // pause.
        QCOMPARE(f.store.saveStatus(), SaveStatus::Saving);
        f.scheduler.advance(449);
    }
    QCOMPARE(f.storage.saveCount(), 0);
    f.scheduler.advance(1);
    QCOMPARE(f.storage.saveCount(), 1);
    QCOMPARE(f.store.saveStatus(), SaveStatus::Saved);
    QCOMPARE(f.saved().settings.userName, QStringLiteral("Giulia 4"));
}

// The stored stamp is from 3 March and the clock stands at 4 March, so the first save also makes a
// backup. Stamping the new day changes the document, which leads to a second save.
void TestStore::dailyBackupAfterOnboarding() {
    Fixture f(QByteArray(R"({"settings":{"onboarded":true,"lastBackup":"2025-03-03"}})"));
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("Giulia"); });
    f.scheduler.advance(450);
    QCOMPARE(f.storage.backupCount(), 1);
    const QByteArray backup = f.storage.items().value(MemoryStorageBridge::backupKey(QStringLiteral("2025-03-04")));
    // The backup keeps the old stamp: it was taken before the document received the new one.
    QCOMPARE(parseDocument(backup, f.clock).document->settings.lastBackup,
             Nullable<QString>(QStringLiteral("2025-03-03")));
    QCOMPARE(f.store.data().settings.lastBackup, Nullable<QString>(QStringLiteral("2025-03-04")));
    QVERIFY(f.store.past().size() == 1); // the stamp is written without history
    f.scheduler.advance(450);            // the extra save writes the stamp
    QCOMPARE(f.storage.saveCount(), 2);
    QCOMPARE(f.saved().settings.lastBackup, Nullable<QString>(QStringLiteral("2025-03-04")));
    // Same day as the stamp, so this edit adds a third save and no backup.
    f.store.update(QStringLiteral("Nome"),
                   [](DocumentDraft& d) { d.settings().userName = QStringLiteral("Giulia B"); });
    f.scheduler.advance(450);
    QCOMPARE(f.storage.saveCount(), 3);
    QCOMPARE(f.storage.backupCount(), 1); // one backup a day
    // No timer is left, so writing the stamp does not set off a chain of further saves.
    QCOMPARE(f.scheduler.pendingCount(), 0);
}

// Either condition is enough to prevent the backup: onboarding not finished, or a save target that
// is a workspace.
void TestStore::noBackupBeforeOnboardingOrForTeamWorkspaces() {
    Fixture local(QByteArray(R"({"settings":{"onboarded":false}})"));
    local.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    local.scheduler.advance(450);
    QCOMPARE(local.storage.saveCount(), 1);
    QCOMPARE(local.storage.backupCount(), 0);

    Fixture team(QByteArray(R"({"settings":{"onboarded":true}})"));
    // This document is onboarded, so the save target is the one thing here that can hold the
    // backup back.
    team.store.setSaveTarget(QStringLiteral("ws-1"));
    team.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    team.scheduler.advance(450);
    // Shows that the save did take place; otherwise a backup count of zero would prove nothing.
    QVERIFY(team.storage.items().contains(MemoryStorageBridge::documentKey(QStringLiteral("ws-1"))));
    QCOMPARE(team.storage.backupCount(), 0);
}

void TestStore::loadErrorNeverWrites_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("loadFailure");
    QTest::addColumn<QString>("shownError");
    // The text is 11 characters long and stops inside the list, so the error is placed at column
    // 12, just after its end.
    QTest::newRow("not JSON") << QByteArray("{\"cards\": [") << QString()
                              << QStringLiteral(
                                     "Il file dei dati non è leggibile: testo non valido alla riga 1, colonna 12");
    // What a crash or a full disk leaves: not the empty document, which the next save would write over.
    QTest::newRow("empty file") << QByteArray("") << QString()
                                << QStringLiteral("Il file dei dati non è leggibile: il file è vuoto");
    // White space alone gets the same message as an empty file, not a syntax error with a
    // position.
    QTest::newRow("blanks only") << QByteArray("\n  \n") << QString()
                                 << QStringLiteral("Il file dei dati non è leggibile: il file è vuoto");
    // The storage's own message is shown as it is, without the sentence about an unreadable file.
    QTest::newRow("storage failure") << QByteArray() << QStringLiteral("Permission denied (os error 13)")
                                     << QStringLiteral("Permission denied (os error 13)");
}

// After a failed load the store holds a document that did not come from storage. Writing it would
// replace data that might still be recovered, so saving has to stay off.
void TestStore::loadErrorNeverWrites() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, loadFailure);
    QFETCH(QString, shownError);
    ManualClock clock(test::romeTime(2025, 3, 4));
    ManualScheduler scheduler(clock);
    MemoryStorageBridge storage;
    storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), stored);
    if (!loadFailure.isEmpty()) {
        storage.setLoadFailure(loadFailure);
    }
    AppStore store(storage, clock, scheduler);
    store.init();
    // Ready in spite of the failure: loading is over, and loadError() tells how it ended.
    QVERIFY(store.ready());
    QCOMPARE(store.loadError(), std::optional<QString>(shownError));
    // An edit, an immediate flush and ten seconds of timers are three chances to write, and none
    // may be taken.
    store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    store.flushSave();
    scheduler.advance(10000);
    QCOMPARE(storage.saveCount(), 0);
    QCOMPARE(storage.items().value(MemoryStorageBridge::documentKey(std::nullopt)), stored);
}

// After a failed write the error text stays available until a later save succeeds, which clears
// it. In this test the next edit starts that save.
void TestStore::saveFailureIsReportedAndRetried() {
    Fixture f;
    f.storage.setSaveFailure(QStringLiteral("No space left on device (os error 28)"));
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    f.scheduler.advance(450);
    QCOMPARE(f.store.saveStatus(), SaveStatus::Error);
    QCOMPARE(f.store.saveError(), std::optional<QString>(QStringLiteral("No space left on device (os error 28)")));
    QCOMPARE(f.store.data().settings.userName, QStringLiteral("G")); // the document stays in memory
    f.storage.setSaveFailure(std::nullopt);
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("H"); });
    f.scheduler.advance(450);
    QCOMPARE(f.store.saveStatus(), SaveStatus::Saved);
    QCOMPARE(f.store.saveError(), std::nullopt);
    QCOMPARE(f.saved().settings.userName, QStringLiteral("H"));
}

// The callback runs whether or not there was something to write. With memory storage it has run by
// the time flushSave() returns.
void TestStore::flushSaveWritesAtOnce() {
    Fixture f;
    bool settled = false;
    f.store.flushSave([&] { settled = true; }); // nothing pending
    QVERIFY(settled);
    f.store.update(QStringLiteral("Nome"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("G"); });
    settled = false;
    f.store.flushSave([&] { settled = true; });
    QVERIFY(settled);
    QCOMPARE(f.storage.saveCount(), 1);
    // The flush also takes away the waiting autosave, which would otherwise write the same
    // document again 450 ms later.
    QCOMPARE(f.scheduler.pendingCount(), 0);
    QCOMPARE(f.saved().settings.userName, QStringLiteral("G"));
}

// After two edits and one undo, c2 is "Due" in the past, "Mio" now and "Mio 2" in the future. The
// patch to c1 must enter all three, or an undo or redo would bring back the old c1.
void TestStore::remotePatchReachesEverySnapshot() {
    Fixture f;
    f.store.replaceWorkspace(twoCards());
    f.store.update(QStringLiteral("Locale"), renameCard(QStringLiteral("c2"), QStringLiteral("Mio")));
    f.store.update(QStringLiteral("Locale 2"), renameCard(QStringLiteral("c2"), QStringLiteral("Mio 2")));
    f.store.undo(); // one snapshot in each stack
    bool flagSeen = false;
    // Reads the flag while the signal is being emitted, the moment at which a listener has to tell
    // a received change from a local one.
    connect(&f.store, &AppStore::documentChanged, this, [&] { flagSeen = f.store.isApplyingRemote(); });
    f.store.applyRemotePatch(renameCard(QStringLiteral("c1"), QStringLiteral("Remoto")));
    QVERIFY(flagSeen);
    QVERIFY(!f.store.isApplyingRemote());
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), QStringLiteral("Remoto"));
    f.store.undo();
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), QStringLiteral("Remoto"));
    QCOMPARE(cardTitle(f.store, QStringLiteral("c2")), QStringLiteral("Due"));
    f.store.redo();
    f.store.redo();
    QCOMPARE(cardTitle(f.store, QStringLiteral("c1")), QStringLiteral("Remoto"));
    QCOMPARE(cardTitle(f.store, QStringLiteral("c2")), QStringLiteral("Mio 2"));
}

// The edit, the page change and the open card each leave something behind that belongs to the old
// document and must not survive the switch.
void TestStore::replaceWorkspaceClearsHistory() {
    Fixture f;
    f.store.update(QStringLiteral("A"), [](DocumentDraft& d) { d.settings().userName = QStringLiteral("A"); });
    f.store.navigate(Route::settings());
    f.store.openCard(QStringLiteral("c1"));
    f.store.replaceWorkspace(twoCards());
    QVERIFY(f.store.past().empty() && f.store.future().empty() && f.store.backStack().isEmpty());
    QCOMPARE(f.store.route(), Route::home());
    QCOMPARE(f.store.overlays().openCardId, std::nullopt);
    QCOMPARE(f.store.data().cards.size(), 2);
}

// Runs with a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
