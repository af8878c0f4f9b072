/*
 * Tests the workspace switcher in the sidebar through a real main window, with storage, time and
 * network replaced by in-memory substitutes. The tests write the session's cloud state directly,
 * to set a status or colleagues that a server would otherwise report, and they click or type to
 * use the menu. Choosing a space goes through the cloud service, which loads that space's document
 * from storage into the store, so results are read from the session, the store and the widgets.
 * The network refuses each connection, so an online status exists only where a test writes it.
 */
#include "cloud/ApiClient.h"
#include "cloud/CloudService.h"
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/SyncEngine.h"
#include "core/util/Dates.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "tests/support/TestSupport.h"
#include "ui/cloud/SpaceSwitcher.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QLabel>
#include <QTest>

using namespace velaro;
using namespace velaro::test;

namespace {

// A network that never connects; it counts the connection attempts.
class UnreachableSyncServer final : public SyncServer {
public:
    // A null socket stands for a refused connection, and the count grows before it is returned, so
    // refused attempts are counted too.
    std::unique_ptr<SyncSocket> openSocket(const QUrl&) override {
        ++attempts;
        return nullptr;
    }
    void getJson(const QString&, std::function<void(std::optional<QJsonObject>)> done) override { done(std::nullopt); }
    int attempts = 0;
};

const CloudUser kMe{QStringLiteral("u_me"), QStringLiteral("Giulia Neri"), QStringLiteral("giulia@example.com")};
// The menu is expected to keep this order, and the ids appear in its entries' object names, as in
// space:w2.
const QList<WorkspaceSummary> kWorkspaces{
    {QStringLiteral("w1"), QStringLiteral("Team Prodotto"), QStringLiteral("owner"), 3},
    {QStringLiteral("w2"), QStringLiteral("Marketing"), QStringLiteral("member"), 5}};

Card card(const QString& id) {
    Card record;
    record.id = id;
    record.title = id;
    return record;
}

// The application window with its server client, over memory storage and manual time, past the first run.
struct SwitcherFixture {
    // Passing false builds the window without the cloud service; the service itself is still
    // constructed.
    explicit SwitcherFixture(bool withCloud = true) {
        WorkspaceDocument start = DocumentBuilder().add(card(QStringLiteral("c_local")));
        start.settings.onboarded = true;
        // Dated by the fixture's own clock, not the machine's, so the document and the store agree
        // on what day it is.
        start.settings.lastBackup = todayIso(clock);
        // The document must be in storage before init(), which reads it from there. The key made
        // from nullopt is the local space's; a team space's key is made from its id.
        storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), serializeDocument(start));
        store.init();
        window = std::make_unique<MainWindow>(store, withCloud ? &cloud : nullptr);
        window->resize(1100, 720);
        window->show();
    }

    SpaceSwitcher* switcher() const { return window->findChild<SpaceSwitcher*>(); }
    // Writes the signed-in state straight into the session, without a request to the server. The
    // open space is left as it was, so the local data stay open.
    void signIn() {
        session.update([](CloudState& state) {
            state.token = QStringLiteral("tok");
            state.user = kMe;
            state.workspaces = kWorkspaces;
        });
    }
    // Opens a space and waits for the answer. The optional tells no answer yet from a refusal; a
    // timeout and a refusal both come back as false. A space with nothing stored for it opens too,
    // which the tests that open w1 rely on.
    bool openTeam(const QString& id) {
        std::optional<bool> opened;
        cloud.openSpace(id, std::nullopt, [&](bool result) { opened = result; });
        return QTest::qWaitFor([&] { return opened.has_value(); }) && *opened;
    }
    Menu* openMenu() {
        QTest::mouseClick(switcher(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return switcher()->menu() != nullptr; }) ? switcher()->menu() : nullptr;
    }
    // The menu's entries in order: labels, a ticked one with " ✓".
    static QStringList entries(const Menu* menu) {
        QStringList labels;
        // QObject keeps children in the order they were added, which is taken as the display
        // order. Children of other types, such as the live note, are passed over and have to be
        // looked up by name.
        for (const QObject* child : menu->children()) {
            if (const auto* heading = qobject_cast<const MenuHeading*>(child)) {
                labels.append(QStringLiteral("# ") + heading->text());
            } else if (const auto* item = qobject_cast<const MenuItem*>(child)) {
                labels.append(item->text() + (item->isTicked() ? QStringLiteral(" ✓") : QString()));
            } else if (qobject_cast<const MenuSeparator*>(child)) {
                labels.append(QStringLiteral("---"));
            }
        }
        return labels;
    }
    bool hasToast(const QString& text) const {
        return std::any_of(store.toasts().begin(), store.toasts().end(),
                           [&](const Toast& toast) { return toast.text == text; });
    }

    // Members are built from top to bottom and each uses only those above it: the store needs
    // storage, clock and scheduler, the service needs store, session, client and engine.
    // Destruction runs the other way, so the window goes first, while all it refers to still
    // exists. Reordering them would break both.
    ManualClock clock{romeTime(2025, 3, 4, 10)};
    ManualScheduler scheduler{clock};
    MemoryStorageBridge storage;
    AppStore store{storage, clock, scheduler};
    MemoryKeyValueStore values;
    CloudSession session{values, QStringLiteral("http://127.0.0.1:8787")};
    ApiClient api{session, scheduler};
    UnreachableSyncServer network;
    SyncEngine sync{store, session, network, scheduler};
    CloudService cloud{store, session, api, sync};
    std::unique_ptr<MainWindow> window;
};

} // namespace

// Lets QVariant, and with it QTest's columns, hold a SyncStatus. The macro has to stand outside
// any namespace and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(SyncStatus)

// The space switcher at the top of the sidebar: what it says of the open space and its connection, its menu, and
// opening another space with the mouse and the keyboard.
class TestSpaceSwitcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The line is chosen by space first, then by status. Local data ignore the 4 pending changes;
    // online counts distinct colleagues without the signed-in user and hides pending changes;
    // connecting and offline append the number only when it is above zero, as in "Offline · 12 da
    // inviare".
    void statusLine_data() {
        QTest::addColumn<QString>("space");
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QStringList>("present"); // user ids; u_me is the signed-in user
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("line");
        const QString team = QStringLiteral("w1");
        QTest::newRow("local data") << kLocalSpace << SyncStatus::Offline << QStringList() << 4
                                    << QStringLiteral("Solo su questo computer");
        QTest::newRow("online alone") << team << SyncStatus::Online << QStringList{QStringLiteral("u_me")} << 0
                                      << QStringLiteral("Sincronizzato");
        // Three people are present and one is the signed-in user, which leaves 2.
        QTest::newRow("online with two others")
            << team << SyncStatus::Online
            << QStringList{QStringLiteral("u_me"), QStringLiteral("u_anna"), QStringLiteral("u_luca")} << 0
            << QStringLiteral("2 online ora");
        QTest::newRow("a colleague on two devices counts once")
            << team << SyncStatus::Online << QStringList{QStringLiteral("u_anna"), QStringLiteral("u_anna")} << 0
            << QStringLiteral("1 online ora");
        QTest::newRow("online hides the pending count")
            << team << SyncStatus::Online << QStringList() << 3 << QStringLiteral("Sincronizzato");
        QTest::newRow("connecting") << team << SyncStatus::Connecting << QStringList() << 0
                                    << QStringLiteral("Connessione…");
        QTest::newRow("connecting with pending")
            << team << SyncStatus::Connecting << QStringList() << 3 << QStringLiteral("Connessione… · 3 da inviare");
        QTest::newRow("access revoked") << team << SyncStatus::Error << QStringList() << 0
                                        << QStringLiteral("Accesso revocato");
        QTest::newRow("offline") << team << SyncStatus::Offline << QStringList() << 0 << QStringLiteral("Offline");
        QTest::newRow("offline with pending")
            << team << SyncStatus::Offline << QStringList() << 12 << QStringLiteral("Offline · 12 da inviare");
    }

    // Calls spaceStatusLine on a state built by hand, so no window or fixture is needed.
    void statusLine() {
        QFETCH(QString, space);
        QFETCH(SyncStatus, status);
        QFETCH(QStringList, present);
        QFETCH(int, pending);
        QFETCH(QString, line);
        CloudState state;
        state.user = kMe;
        state.activeSpace = space;
        state.status = status;
        state.pendingCount = pending;
        for (const QString& id : present) {
            state.presence.append({id, id.mid(2)});
        }
        QCOMPARE(spaceStatusLine(state), line);
    }

    void showsTheSpaceAndUpToThreeColleagues() {
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        SpaceSwitcher* switcher = f.switcher();
        QVERIFY(switcher && switcher->isVisible());
        QCOMPARE(switcher->toolTip(), QStringLiteral("Cambia spazio di lavoro"));
        QCOMPARE(switcher->spaceName(), QStringLiteral("Dati locali"));
        QCOMPARE(switcher->statusLine(), QStringLiteral("Solo su questo computer"));
        QVERIFY(switcher->avatars().isEmpty());

        f.signIn();
        QVERIFY(f.openTeam(QStringLiteral("w1")));
        // The status is written by hand because the network never connects. Five people are
        // present; without the signed-in user that makes 4 online, of whom the first three get an
        // avatar and u_d does not.
        f.session.update([](CloudState& state) {
            state.status = SyncStatus::Online;
            state.presence = {{QStringLiteral("u_me"), QStringLiteral("Giulia Neri")},
                              {QStringLiteral("u_a"), QStringLiteral("Anna Rossi")},
                              {QStringLiteral("u_b"), QStringLiteral("Bruno Verdi")},
                              {QStringLiteral("u_c"), QStringLiteral("Carla Blu")},
                              {QStringLiteral("u_d"), QStringLiteral("Dario Neri")}};
        });
        QCOMPARE(switcher->spaceName(), QStringLiteral("Team Prodotto"));
        QCOMPARE(switcher->statusLine(), QStringLiteral("4 online ora"));
        QStringList faces;
        for (const Avatar* avatar : switcher->avatars()) {
            QVERIFY(avatar->isVisible());
            faces.append(avatar->toolTip() + QLatin1Char('=') + avatar->initials());
        }
        // The list is in parentheses because the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(faces, (QStringList{QStringLiteral("Anna Rossi=AR"), QStringLiteral("Bruno Verdi=BV"),
                                     QStringLiteral("Carla Blu=CB")}));

        f.session.update([](CloudState& state) { state.presence.clear(); });
        QVERIFY(switcher->avatars().isEmpty());
    }

    void statusDotTakesTheThemeTone_data() {
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QString>("tone"); // empty: none of the three
        QTest::newRow("online: mint") << SyncStatus::Online << QStringLiteral("mint");
        QTest::newRow("connecting: cream") << SyncStatus::Connecting << QStringLiteral("cream");
        QTest::newRow("revoked: rose") << SyncStatus::Error << QStringLiteral("rose");
        QTest::newRow("offline: neutral") << SyncStatus::Offline << QString();
    }

    void statusDotTakesTheThemeTone() {
        QFETCH(SyncStatus, status);
        QFETCH(QString, tone);
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.signIn();
        QVERIFY(f.openTeam(QStringLiteral("w1")));
        f.session.update([&](CloudState& state) { state.status = status; });
        // Looks for the dot by colour, not position: the switcher is painted into an image and
        // scanned until one pixel equals the tone exactly. This holds only as long as nothing else
        // in the switcher is painted in one of the three colours.
        const QImage face = f.switcher()->grab().toImage();
        const auto shows = [&](const QString& name) {
            const QColor dot = theme().tone(name).strong;
            for (int y = 0; y < face.height(); ++y) {
                for (int x = 0; x < face.width(); ++x) {
                    if (face.pixelColor(x, y) == dot) {
                        return true;
                    }
                }
            }
            return false;
        };
        for (const QString name : {QStringLiteral("mint"), QStringLiteral("cream"), QStringLiteral("rose")}) {
            // Each of the three tones is tested, so the right one must be there and the other two
            // absent. Offline has an empty tone that equals no name, so all three must be missing.
            QCOMPARE(shows(name), name == tone);
        }
    }

    // Without the service the switcher is not created at all, so the search finds nothing, rather
    // than a hidden widget.
    void hiddenWithoutAServerClient() {
        SwitcherFixture f(false);
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QVERIFY(!f.switcher());
    }

    // The tick follows the open space, and the team spaces appear only after signing in. The retry
    // entry belongs to a team space that is offline or revoked; the live note to one that is
    // online.
    void menuEntries_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("space");
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("liveNote");
        const QString heading = QStringLiteral("# Spazi di lavoro");
        QTest::newRow("signed out") << false << kLocalSpace << SyncStatus::Offline
                                    << QStringList{heading, QStringLiteral("Dati locali ✓"), QStringLiteral("---"),
                                                   QStringLiteral("Accedi per lavorare in team…")}
                                    << false;
        QTest::newRow("signed in, local data") << true << kLocalSpace << SyncStatus::Offline
                                               << QStringList{heading,
                                                              QStringLiteral("Dati locali ✓"),
                                                              QStringLiteral("Team Prodotto"),
                                                              QStringLiteral("Marketing"),
                                                              QStringLiteral("---"),
                                                              QStringLiteral("Account e team…")}
                                               << false;
        QTest::newRow("team online") << true << QStringLiteral("w2") << SyncStatus::Online
                                     << QStringList{heading,
                                                    QStringLiteral("Dati locali"),
                                                    QStringLiteral("Team Prodotto"),
                                                    QStringLiteral("Marketing ✓"),
                                                    QStringLiteral("---"),
                                                    QStringLiteral("Account e team…")}
                                     << true;
        QTest::newRow("team offline") << true << QStringLiteral("w1") << SyncStatus::Offline
                                      << QStringList{heading,
                                                     QStringLiteral("Dati locali"),
                                                     QStringLiteral("Team Prodotto ✓"),
                                                     QStringLiteral("Marketing"),
                                                     QStringLiteral("Riprova a connetterti"),
                                                     QStringLiteral("---"),
                                                     QStringLiteral("Account e team…")}
                                      << false;
        QTest::newRow("team revoked") << true << QStringLiteral("w1") << SyncStatus::Error
                                      << QStringList{heading,
                                                     QStringLiteral("Dati locali"),
                                                     QStringLiteral("Team Prodotto ✓"),
                                                     QStringLiteral("Marketing"),
                                                     QStringLiteral("Riprova a connetterti"),
                                                     QStringLiteral("---"),
                                                     QStringLiteral("Account e team…")}
                                      << false;
    }

    void menuEntries() {
        QFETCH(bool, signedIn);
        QFETCH(QString, space);
        QFETCH(SyncStatus, status);
        QFETCH(QStringList, entries);
        QFETCH(bool, liveNote);
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        if (signedIn) {
            f.signIn();
        }
        if (space != kLocalSpace) {
            QVERIFY(f.openTeam(space));
        }
        // Written last, after opening the space has tried to connect, so that the row's status is
        // the one in force when the menu is built.
        f.session.update([&](CloudState& state) { state.status = status; });
        Menu* menu = f.openMenu();
        QVERIFY(menu);
        QCOMPARE(f.switcher()->popover()->width(), SpaceSwitcher::kMenuWidth);
        QCOMPARE(SwitcherFixture::entries(menu), entries);
        // The same entry has two faces: a settings icon when signed in and a cloud when signed
        // out, matching its two labels.
        const MenuItem* account = menu->findChild<MenuItem*>(QStringLiteral("spaceAccount"));
        QCOMPARE(account->lineIcon(), std::optional(signedIn ? LineIcon::Settings : LineIcon::Cloud));
        if (const MenuItem* retry = menu->findChild<MenuItem*>(QStringLiteral("spaceRetry"))) {
            QCOMPARE(retry->lineIcon(), std::optional(LineIcon::CloudOff));
        }
        QWidget* note = menu->findChild<QWidget*>(QStringLiteral("spaceLiveNote"));
        QCOMPARE(note != nullptr, liveNote);
        if (note) {
            QCOMPARE(note->findChild<QLabel*>()->text(),
                     QStringLiteral("Le modifiche arrivano ai colleghi in tempo reale"));
        }
    }

    void choosingASpaceOpensIt() {
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.signIn();
        // A team document is stored in the sync engine's cache format, not the plain one used for
        // local data, and has to be there before the click so that c_team can be loaded.
        f.storage.setItem(MemoryStorageBridge::documentKey(QStringLiteral("w2")),
                          f.sync.encodeCache(DocumentBuilder().add(card(QStringLiteral("c_team")))));
        Menu* menu = f.openMenu();
        QVERIFY(menu);
        QTest::mouseClick(menu->findChild<MenuItem*>(QStringLiteral("space:w2")), Qt::LeftButton);
        QTRY_COMPARE(f.session.state().activeSpace, QStringLiteral("w2"));
        QVERIFY(!f.switcher()->popover()->isOpen());
        QCOMPARE(recordIds(f.store.data().cards), QStringList{QStringLiteral("c_team")});
        QCOMPARE(f.switcher()->spaceName(), QStringLiteral("Marketing"));

        // The way back must bring c_local again, which shows that opening the team space did not
        // overwrite the local document.
        menu = f.openMenu();
        QTest::mouseClick(menu->findChild<MenuItem*>(QStringLiteral("space:local")), Qt::LeftButton);
        QTRY_COMPARE(f.session.state().activeSpace, kLocalSpace);
        QCOMPARE(recordIds(f.store.data().cards), QStringList{QStringLiteral("c_local")});
    }

    void aSpaceThatCannotBeReadStaysClosed() {
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.signIn();
        // Set after the fixture has loaded the local document, so the failure only strikes the
        // load of w1.
        f.storage.setLoadFailure(QStringLiteral("disco non leggibile"));
        Menu* menu = f.openMenu();
        QVERIFY(menu);
        QTest::mouseClick(menu->findChild<MenuItem*>(QStringLiteral("space:w1")), Qt::LeftButton);
        // The user gets a general message, not the storage error. Once the toast is there the
        // attempt is over, and the local space and its cards must be untouched.
        QTRY_VERIFY(f.hasToast(QStringLiteral("Impossibile aprire lo spazio di lavoro.")));
        QCOMPARE(f.session.state().activeSpace, kLocalSpace);
        QCOMPARE(recordIds(f.store.data().cards), QStringList{QStringLiteral("c_local")});
    }

    void retryConnectsAtOnce() {
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.signIn();
        QVERIFY(f.openTeam(QStringLiteral("w1")));
        // The baseline is read after opening, which has already tried to connect at least once; a
        // count of zero would mean that opening never reached the network.
        const int attempts = f.network.attempts;
        QVERIFY(attempts > 0);
        Menu* menu = f.openMenu();
        QVERIFY(menu);
        QTest::mouseClick(menu->findChild<MenuItem*>(QStringLiteral("spaceRetry")), Qt::LeftButton);
        // Compared at once and without running the scheduler, so the attempt has to come from the
        // click and not from a timed retry. Exactly one more is allowed.
        QCOMPARE(f.network.attempts, attempts + 1);
        QVERIFY(!f.switcher()->popover()->isOpen());
    }

    void accountEntryOpensTheSettings_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }

    void accountEntryOpensTheSettings() {
        QFETCH(bool, signedIn);
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        if (signedIn) {
            f.signIn();
        }
        Menu* menu = f.openMenu();
        QVERIFY(menu);
        QTest::mouseClick(menu->findChild<MenuItem*>(QStringLiteral("spaceAccount")), Qt::LeftButton);
        QTRY_COMPARE(f.store.route(), Route::settings());
    }

    void keyboardOpensMovesChoosesAndCloses() {
        SwitcherFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.signIn();
        SpaceSwitcher* switcher = f.switcher();
        // Keyboard focus needs an active window, so activation is asked for before the focus and
        // the result is polled.
        f.window->activateWindow();
        switcher->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(switcher->hasFocus());

        // Opened from the keyboard, the open space's entry has the focus; Escape closes and gives it back.
        QTest::keyClick(switcher, Qt::Key_Down);
        QTRY_VERIFY(switcher->menu());
        Menu* menu = switcher->menu();
        QTRY_COMPARE(QApplication::focusWidget(), menu->findChild<MenuItem*>(QStringLiteral("space:local")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!switcher->popover()->isOpen());
        QTRY_VERIFY(switcher->hasFocus());

        // The arrows go round the entries; Enter chooses.
        QTest::keyClick(switcher, Qt::Key_Return);
        QTRY_VERIFY(switcher->menu());
        menu = switcher->menu();
        // Four entries can take the focus here: local, w1, w2 and account; heading and separator
        // are skipped. Up from local wraps to account; three times Down then goes by local and w1
        // to w2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), menu->findChild<MenuItem*>(QStringLiteral("spaceAccount")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), menu->findChild<MenuItem*>(QStringLiteral("space:w2")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.session.state().activeSpace, QStringLiteral("w2"));
        QVERIFY(!switcher->popover()->isOpen());
    }
};

// The .moc include supplies the meta-object code for a Q_OBJECT class declared in a .cpp file and
// has to come after the class.
QTEST_MAIN(TestSpaceSwitcher)
#include "tst_spaceswitcher.moc"
