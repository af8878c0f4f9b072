// Saves pictures of the main screens, in light and dark, at the window's first size: the onboarding (and its name's
// message), the sample workspace's home, the settings (top and bottom), a workstream page, the sample roadmap's
// timeline at each zoom, its horizons and an initiative's editor, the new-board dialog, the quick todo entry, the
// command palette, the shortcut sheet, "Oggi" of the todo page with a row open, the Dealer Portal board at rest, with
// its filters open, mid-drag, its richest card open (and its story-point and tag editors) and with a toast, its
// backlog and sprint tabs, the workstream menu, and the notes page on the sample's call note (and its participants)
// and without notes; the sidebar's space switcher on the local data, on a team workspace online with two colleagues
// (and its menu) and offline with changes waiting; and, against a velaro-server started for the run with its trial
// assistant, the day's briefing, a transcript to import and its review, a reminder for a waiting card, that card's
// improvement and a question's answer with its sources; the choice of local or cloud use, the sign-in prompt
// refusing a password, the settings' account section signed in with two workspaces, and the members and invite
// codes of the open one. Runs offscreen by default; the pictures are PNG files in the folder given.
//   velaro-screenshots OUTDIR

#include "cloud/ApiClient.h"
#include "cloud/CloudService.h"
#include "cloud/FileKeyValueStore.h"
#include "cloud/WebSocketSyncServer.h"
#include "core/document/DocumentJson.h"
#include "core/operations/BoardOperations.h"
#include "core/operations/CardContentOperations.h"
#include "core/operations/SettingsOperations.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/sample/SampleWorkspace.h"
#include "core/store/AppStore.h"
#include "core/store/MemoryStorageBridge.h"
#include "core/sync/SyncEngine.h"
#include "core/time/Scheduler.h"
#include "core/todos/TodoOperations.h"
#include "core/util/Dates.h"
#include "tests/support/LiveServer.h"
#include "tests/support/MemoryKeyValueStore.h"
#include "ui/assistant/AskDialog.h"
#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/AssistantRequest.h"
#include "ui/assistant/BriefingPanel.h"
#include "ui/assistant/CardImprovement.h"
#include "ui/assistant/FollowupDialog.h"
#include "ui/assistant/TranscriptImportDialog.h"
#include "ui/board/BoardPage.h"
#include "ui/board/kanban/KanbanColumn.h"
#include "ui/board/settings/BoardSettingsDialog.h"
#include "ui/board/table/TableView.h"
#include "ui/cloud/AccountSection.h"
#include "ui/cloud/FirstRunDialogs.h"
#include "ui/cloud/MembersPanel.h"
#include "ui/cloud/SignInForm.h"
#include "ui/cloud/SpaceSwitcher.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/roadmap/InitiativeEditor.h"
#include "ui/roadmap/RoadmapPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/OnboardingDialog.h"
#include "ui/todos/TodoListView.h"
#include "ui/todos/TodoPage.h"
#include "ui/widgets/ChoiceCard.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimeZone>
#include <QToolButton>

#include <cstdio>

using namespace velaro;

namespace {

// Writes the pictures of one theme, named after the picture and the mode: "home" in light becomes
// home-light.png. Callers write "ok = shoot(...) && ok" with the call first, so an earlier failure
// marks the run as failed without skipping the pictures that follow.
class Shooter {
public:
    Shooter(const QString& folder, const QString& mode) : m_folder(folder), m_mode(mode) {}

    // The wait is real time and runs the event loop, so animations move on even where the store's
    // clock stands still. The window has to be shown already, as the picture is taken from the
    // screen by window id. False means that the file could not be written.
    bool shoot(QWidget* window, const QString& name) {
        // Past entrances and slides.
        QTest::qWait(350);
        const QString path = QDir(m_folder).filePath(QStringLiteral("%1-%2.png").arg(name, m_mode));
        // What the window really shows (its backing store), not a fresh rendering of the widgets: a widget that
        // fails to repaint shows up as it would on screen.
        if (!window->screen()->grabWindow(window->winId()).save(path)) {
            std::fprintf(stderr, "velaro-screenshots: cannot write %s\n", qPrintable(path));
            return false;
        }
        // The paths written go to standard output and errors to standard error, so the output is a
        // plain list of the pictures made.
        std::printf("%s\n", qPrintable(path));
        return true;
    }

private:
    QString m_folder;
    QString m_mode;
};

// Null stands both for a widget that does not exist and for one that is hidden, itself or through
// a parent. Just the first widget of that name is looked at: if it is hidden, a visible namesake
// further on is not found.
QWidget* visibleChild(QWidget* window, const QString& name) {
    QWidget* child = window->findChild<QWidget*>(name);
    return child && child->isVisible() ? child : nullptr;
}

// The first table view of the sample's boards, with the pointer over its second row, its footer's calculations and a
// cell's editor.
bool shootTable(MainWindow& window, AppStore& store, Shooter& shooter) {
    const auto hasTable = [](const Ptr<Board>& board) {
        return std::any_of(board->views.cbegin(), board->views.cend(),
                           [](const BoardView& view) { return view.type == u"table"; });
    };
    // Looks through the boards in document order. A workspace without a table view counts as a
    // failure here, whereas shootCalendar accepts a board without a calendar.
    const auto board = std::find_if(store.data().boards.cbegin(), store.data().boards.cend(), hasTable);
    if (board == store.data().boards.cend()) {
        return false;
    }
    store.navigate(Route::board((*board)->id));
    for (const BoardView& view : (*board)->views) {
        if (view.type == u"table") {
            if (auto* tab = window.findChild<QWidget*>(QStringLiteral("viewTab:") + view.id)) {
                QTest::mouseClick(tab, Qt::LeftButton);
            }
            break;
        }
    }
    auto* view = window.findChild<TableView*>();
    // This also catches a tab that was not found above, since the table is then absent or hidden.
    // Two cards are needed because the pointer goes to row 1, the second one counting from zero.
    if (!view || !view->isVisible() || view->cards().size() < 2) {
        return false;
    }
    QTest::mouseMove(view->viewport(), view->cellRect(1, u"title").center());
    bool ok = shooter.shoot(&window, QStringLiteral("board-table"));
    // The footer and the editor are both shown on the second column, the editor in row 0. With a
    // single column these two pictures are left out and the result stays that of the first.
    if (view->columns().size() > 1) {
        const QString key = view->columns()[1].key;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->footerRect(key).center());
        ok = shooter.shoot(&window, QStringLiteral("board-table-calculations")) && ok;
        // Escape goes to whatever has the keyboard focus, here what the footer click opened. It
        // has to close before the next click, which is meant for a cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cellRect(0, key).center());
        ok = shooter.shoot(&window, QStringLiteral("board-table-editor")) && ok;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    return ok;
}

// The board settings of the board shown, each section in turn, opened from "Configura".
bool shootBoardSettings(MainWindow& window, AppStore& store, Shooter& shooter) {
    // Works on the board already on screen, so a board page must have been opened before the call;
    // the button being absent or hidden is a failure.
    auto* configure = window.findChild<QToolButton*>(QStringLiteral("configureButton"));
    if (!configure || !configure->isVisible()) {
        return false;
    }
    QTest::mouseClick(configure, Qt::LeftButton);
    auto* dialog = window.findChild<BoardSettingsDialog*>();
    if (!dialog || !dialog->isOpen()) {
        return false;
    }
    bool ok = true;
    // Each key does double duty: it finds the segment to click and ends the picture's name, so
    // "tags" gives board-settings-tags. An unknown key would break both.
    for (const QString section : {QStringLiteral("general"), QStringLiteral("columns"), QStringLiteral("tags"),
                                  QStringLiteral("properties"), QStringLiteral("templates")}) {
        QTest::mouseClick(dialog->sections(), Qt::LeftButton, {}, dialog->sections()->segmentRect(section).center());
        if (section == u"properties") {
            // The sample's boards have no properties: one of each sort, the select one with two options.
            const QString boardId = window.findChild<BoardPage*>()->boardId();
            // Added while the properties section is open, so the rows must appear through the
            // store's change. Both properties stay on the board after the dialog closes, and the
            // later pictures of this board are taken with them.
            addBoardProperty(store, boardId, QStringLiteral("Link demo"), QStringLiteral("url"));
            const QString select =
                addBoardProperty(store, boardId, QStringLiteral("Cliente"), QStringLiteral("select"));
            // The button's name ends with the id that addBoardProperty returned. It is looked up
            // on each turn, not held across clicks, because adding an option changes the property
            // that the section is showing.
            for (int i = 0; i < 2; ++i) {
                if (auto* add = visibleChild(&window, QStringLiteral("addOption:") + select)) {
                    QTest::mouseClick(add, Qt::LeftButton);
                }
            }
        }
        ok = shooter.shoot(&window, QStringLiteral("board-settings-") + section) && ok;
    }
    dialog->close();
    return ok;
}

// The first calendar view of the board shown.
bool shootCalendar(MainWindow& window, AppStore& store, Shooter& shooter) {
    // The board comes from the page on screen, not from an argument, so this follows whatever
    // board was opened last; no page or no board is a failure.
    auto* page = window.findChild<BoardPage*>();
    const Ptr<Board> board = page ? findBoard(store.data(), page->boardId()) : nullptr;
    if (!board) {
        return false;
    }
    // The first calendar decides the result: a tab that is not visible or a view that does not
    // appear gives false. A board without any calendar falls out of the loop to true, as there is
    // nothing to picture.
    for (const BoardView& view : board->views) {
        if (view.type == u"calendar") {
            QWidget* tab = visibleChild(&window, QStringLiteral("viewTab:") + view.id);
            if (!tab) {
                return false;
            }
            QTest::mouseClick(tab, Qt::LeftButton);
            return visibleChild(&window, QStringLiteral("calendarView")) &&
                   shooter.shoot(&window, QStringLiteral("board-calendar"));
        }
    }
    return true;
}

// A gallery view added to the board shown, from the "+" of the view tabs.
bool shootGallery(MainWindow& window, Shooter& shooter) {
    auto* add = window.findChild<QWidget*>(QStringLiteral("addView"));
    if (!add || !add->isVisible()) {
        return false;
    }
    // The click opens the choice of view types, and the gallery entry is then searched under the
    // window like any other child. The view made this way stays on the board, so this step changes
    // the document.
    QTest::mouseClick(add, Qt::LeftButton);
    QWidget* gallery = visibleChild(&window, QStringLiteral("addView:gallery"));
    if (!gallery) {
        return false;
    }
    QTest::mouseClick(gallery, Qt::LeftButton);
    return visibleChild(&window, QStringLiteral("galleryView")) &&
           shooter.shoot(&window, QStringLiteral("board-gallery"));
}

// Edits the store before taking pictures: the comments, and the description where it is replaced,
// remain on the card for the rest of the run. A board without cards gives false. The card is
// closed again at the end, so the next step finds the board uncovered.
bool shootCardDetail(MainWindow& window, AppStore& store, Shooter& shooter, const QString& boardId) {
    // The board's card with the longest checklist and description, with task items in the description, two comments
    // and its activity shown.
    Ptr<Card> richest;
    for (const Ptr<Card>& card : store.data().cards) {
        // A checklist item weighs as much as 200 characters of description: three items and 100
        // characters make 700 and win over a bare description of 650. The comparison is strict, so
        // the first of two equal cards is kept.
        const auto weight = [](const Card& c) { return c.description.toString().size() + 200 * c.checklist.size(); };
        if (card->boardId == boardId && (!richest || weight(*card) > weight(*richest))) {
            richest = card;
        }
    }
    if (!richest) {
        return false;
    }
    // The whole description is replaced, and just when it holds no task item yet. From here on
    // only the card's id is used, so it does not matter whether an edit puts a new record in the
    // store.
    if (!richest->description.toString().contains(QStringLiteral("taskItem"))) {
        setCardDescription(
            store, richest->id,
            QStringLiteral("<p>Lo step mostra gli <strong>accessori compatibili</strong> con il modello scelto, con "
                           "prezzo e disponibilità.</p><h3>Criteri di accettazione</h3><ul data-type=\"taskList\">"
                           "<li data-type=\"taskItem\" data-checked=\"true\"><p>Filtro per categoria</p></li>"
                           "<li data-type=\"taskItem\" data-checked=\"false\"><p>Prezzo aggiornato al "
                           "listino</p></li></ul>"));
    }
    addCardComment(store, richest->id, QStringLiteral("Ho sentito Bruno: le regole arrivano entro venerdì."));
    addCardComment(store, richest->id, QStringLiteral("Ok, allora teniamo la stima.\nSe slitta ne parliamo in daily."));
    // Opened after the edits, so that the card's first appearance already has the new text and
    // both comments.
    store.openCard(richest->id);
    bool ok = true;
    if (auto* toggle = visibleChild(&window, QStringLiteral("activityToggle"))) {
        QTest::mouseClick(toggle, Qt::LeftButton);
    }
    ok = shooter.shoot(&window, QStringLiteral("card-detail"));
    for (const QString& row : {QStringLiteral("property:points"), QStringLiteral("property:tags")}) {
        if (auto* cell = visibleChild(&window, row)) {
            QTest::mouseClick(cell, Qt::LeftButton);
            // "property:" is nine characters long, so mid(9) leaves the last part:
            // "property:points" gives the picture card-points.
            ok = shooter.shoot(&window, QStringLiteral("card-") + row.mid(9)) && ok;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    }
    store.openCard(std::nullopt);
    return ok;
}

// The sample's roadmap in the timeline at each zoom and on its horizons, then back as it was, and an initiative's
// editor.
bool shootRoadmap(MainWindow& window, AppStore& store, Shooter& shooter) {
    const WorkspaceDocument& doc = store.data();
    const auto roadmap = std::find_if(doc.roadmaps.begin(), doc.roadmaps.end(),
                                      [](const Ptr<Roadmap>& each) { return each->title == u"Roadmap 2026"; });
    if (roadmap == doc.roadmaps.end()) {
        std::fprintf(stderr, "velaro-screenshots: the sample has no Roadmap 2026\n");
        return false;
    }
    const QString id = (*roadmap)->id;
    // Copied before the first edit: the loop overwrites the roadmap's zoom, and the value from the
    // sample is needed to set it back afterwards. The view is kept the same way further down.
    const QString zoom = (*roadmap)->zoom;
    store.navigate(Route::roadmap(id));
    bool ok = true;
    for (const QString each : {QStringLiteral("week"), QStringLiteral("month"), QStringLiteral("quarter")}) {
        // Zoom is a field of the roadmap in the document, not a state of the page, so it is
        // changed through the store and the page follows. The edits ask for no history, as do
        // those that restore the old values.
        editRoadmapFields(store, id, QStringLiteral("Zoom roadmap"), {{QStringLiteral("zoom"), each}},
                          {.history = false, .coalesce = {}});
        ok = shooter.shoot(&window, QStringLiteral("roadmap-") + each) && ok;
    }
    editRoadmapFields(store, id, QStringLiteral("Zoom roadmap"), {{QStringLiteral("zoom"), zoom}},
                      {.history = false, .coalesce = {}});
    const QString view = (*roadmap)->view;
    editRoadmapFields(store, id, QStringLiteral("Vista roadmap"),
                      {{QStringLiteral("view"), QStringLiteral("horizons")}}, {.history = false, .coalesce = {}});
    ok = shooter.shoot(&window, QStringLiteral("roadmap-horizons")) && ok;
    editRoadmapFields(store, id, QStringLiteral("Vista roadmap"), {{QStringLiteral("view"), view}},
                      {.history = false, .coalesce = {}});

    // The editor of the initiative with the most linked cards.
    QString richest;
    // Starting from -1 lets an initiative with no linked card win, since 0 is greater than -1;
    // starting from 0 would leave the id empty in that case. On a tie the earlier initiative
    // stays, and the id is empty only when the roadmap has no initiatives.
    qsizetype most = -1;
    for (const Initiative& item : (*roadmap)->items) {
        // Cards are counted over the whole workspace, whatever their board, by the initiative id
        // they carry in epicId.
        const auto linked = std::count_if(doc.cards.begin(), doc.cards.end(),
                                          [&](const Ptr<Card>& card) { return card->epicId == item.id; });
        if (linked > most) {
            most = linked;
            richest = item.id;
        }
    }
    if (auto* page = window.findChild<RoadmapPage*>()) {
        page->openInitiativeEditor(richest);
        ok = shooter.shoot(&window, QStringLiteral("initiative-editor")) && ok;
        page->initiativeEditor()->close();
    }
    return ok;
}

// The account state in memory, and a network that never connects: the connection states are set by hand.
class MemoryValues final : public KeyValueStore {
public:
    // Reading finds nothing and writing reports success while dropping the value, so the session
    // starts without a stored account and its state lives in the session object alone.
    std::optional<QByteArray> read(const QString&) const override { return std::nullopt; }
    bool write(const QString&, const QByteArray&) override { return true; }
};

class NoNetwork final : public SyncServer {
public:
    // The two ways out of the network both fail at once: no socket is given, and getJson calls
    // back with nothing before it returns. No timer or event loop is needed to learn the result.
    std::unique_ptr<SyncSocket> openSocket(const QUrl&) override { return nullptr; }
    void getJson(const QString&, std::function<void(std::optional<QJsonObject>)> done) override { done(std::nullopt); }
};

// The sidebar's space switcher on the sample workspace: the local data, a team workspace online with two colleagues
// present (and the switcher's menu), and the same workspace offline with changes waiting to be sent.
bool shootSpaceSwitcher(const QString& mode, Shooter& shooter) {
    // The zone is written out so that the instant is the same on a machine set to another one.
    // Nothing in this function moves the clock on.
    ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(10, 0), QTimeZone("Europe/Rome")).toMSecsSinceEpoch());
    ManualScheduler scheduler(clock);
    MemoryStorageBridge storage;
    // Each object here holds on to earlier ones, so the order of declaration matters: destruction
    // runs backwards, and the window goes before the cloud service, the sync engine and the store
    // it was given.
    AppStore store(storage, clock, scheduler);
    MemoryValues values;
    CloudSession session(values, QStringLiteral("http://127.0.0.1:8787"));
    ApiClient api(session, scheduler);
    NoNetwork network;
    SyncEngine sync(store, session, network, scheduler);
    CloudService cloud(store, session, api, sync);
    WorkspaceDocument sample = sampleWorkspace(QStringLiteral("Giulia"), clock);
    sample.settings.theme = mode;
    sample.settings.onboarded = true;
    sample.settings.lastBackup = todayIso(clock);
    // Both documents must be in storage before init() and openSpace() look for them. The local one
    // is stored as plain serialised text under the key without a workspace, the team's in the form
    // of the sync cache, which lets that workspace open with no server.
    storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), serializeDocument(sample));
    storage.setItem(MemoryStorageBridge::documentKey(QStringLiteral("w_team")), sync.encodeCache(sample));
    store.init();
    MainWindow window(store, &cloud);
    window.resize(MainWindow::kInitialSize);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    bool ok = shooter.shoot(&window, QStringLiteral("space-local"));

    // Signs the session in by hand, after the local picture is taken. The id "w_team" has to be
    // the one used for the cached document above and for openSpace below.
    session.update([](CloudState& state) {
        state.token = QStringLiteral("token");
        state.user =
            CloudUser{QStringLiteral("u_giulia"), QStringLiteral("Giulia Neri"), QStringLiteral("g@example.com")};
        state.workspaces = {{QStringLiteral("w_team"), QStringLiteral("Team Prodotto"), QStringLiteral("owner"), 3},
                            {QStringLiteral("w_mkt"), QStringLiteral("Marketing"), QStringLiteral("member"), 6}};
    });
    bool opened = false;
    // The flag is read right after the call, with no wait, so the answer has to arrive before
    // openSpace returns. An answer that came later would count here as a failure.
    cloud.openSpace(QStringLiteral("w_team"), std::nullopt, [&](bool result) { opened = result; });
    if (!opened) {
        return false;
    }
    // With a network that gives no socket, nothing else would report these states. The presence
    // list includes Giulia herself, so three entries mean two colleagues.
    session.update([](CloudState& state) {
        state.status = SyncStatus::Online;
        state.pendingCount = 0;
        state.presence = {{QStringLiteral("u_giulia"), QStringLiteral("Giulia Neri")},
                          {QStringLiteral("u_bruno"), QStringLiteral("Bruno Ferri")},
                          {QStringLiteral("u_marta"), QStringLiteral("Marta Conti")}};
    });
    ok = shooter.shoot(&window, QStringLiteral("space-team")) && ok;
    if (auto* switcher = window.findChild<SpaceSwitcher*>()) {
        QTest::mouseClick(switcher, Qt::LeftButton);
        ok = shooter.shoot(&window, QStringLiteral("space-team-menu")) && ok;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // Going offline changes three things together: the status, the colleagues, who can no longer
    // be seen, and the count of changes waiting, from 0 to 3.
    session.update([](CloudState& state) {
        state.status = SyncStatus::Offline;
        state.presence.clear();
        state.pendingCount = 3;
    });
    ok = shooter.shoot(&window, QStringLiteral("space-offline")) && ok;
    return ok;
}

// Takes one window through the main screens in a single session, so each step starts from what the
// one before left behind: dialogs are closed, overlays are reset and the order matters. It returns
// early where the later steps have nothing to work on; elsewhere a failure is remembered in ok and
// the walk goes on.
bool shootMode(const QString& folder, const QString& mode) {
    Shooter shooter(folder, mode);
    // Runs first, with a store and window of its own that are gone when it returns, so two main
    // windows do not compete for the focus.
    bool ok = shootSpaceSwitcher(mode, shooter);
    // A fixed morning, so that every run shows the same due dates.
    ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(10, 0), QTimeZone("Europe/Rome")).toMSecsSinceEpoch());
    ManualScheduler scheduler(clock);
    MemoryStorageBridge storage;
    AppStore store(storage, clock, scheduler);
    store.init();
    // A first start: the greeting, then its message after an attempt without a name, then the sample chosen.
    WorkspaceDocument fresh = createEmptyDocument();
    // The theme goes into the empty document before the window exists, so the greeting is already
    // drawn in the right mode.
    fresh.settings.theme = mode;
    store.replaceWorkspace(fresh);
    MainWindow window(store);
    window.resize(MainWindow::kInitialSize);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    ok = shooter.shoot(&window, QStringLiteral("onboarding")) && ok;
    auto* onboarding = window.findChild<OnboardingDialog*>();
    if (!onboarding) {
        return false;
    }
    // With the name still empty this choice does not go through: the dialog stays open with its
    // message, and the same dialog then takes the name and the other choice.
    QTest::mouseClick(onboarding->emptyChoice(), Qt::LeftButton);
    ok = shooter.shoot(&window, QStringLiteral("onboarding-name")) && ok;
    QTest::keyClicks(onboarding->nameField(), QStringLiteral("Giulia"));
    QTest::mouseClick(onboarding->sampleChoice(), Qt::LeftButton);
    // The sample starts on the system's look; the pictures keep theirs.
    setThemeSetting(store, mode);
    const WorkspaceDocument doc = store.data();
    ok = shooter.shoot(&window, QStringLiteral("home")) && ok;

    // The settings, at the top and scrolled to the data and backups.
    store.navigate(Route::settings());
    ok = shooter.shoot(&window, QStringLiteral("settings")) && ok;
    if (auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("settingsScroll"))) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        ok = shooter.shoot(&window, QStringLiteral("settings-data")) && ok;
    }
    // The sample's first workstream.
    store.navigate(Route::workstream(doc.workstreams.front()->id));
    ok = shooter.shoot(&window, QStringLiteral("workstream")) && ok;
    ok = shootRoadmap(window, store, shooter) && ok;
    // Back to the home page, so that the dialogs that follow are all pictured over the same
    // background.
    store.navigate(Route::home());

    // Dialogs such as this one follow the store's overlays: setting the request opens it and
    // resetting it closes it. Left set, it would cover the pictures after it.
    store.setOverlays([&](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{doc.workstreams.front()->id}; });
    ok = shooter.shoot(&window, QStringLiteral("new-board")) && ok;
    store.setOverlays([](Overlays& overlays) { overlays.newBoardFor.reset(); });

    // The quick entry with every kind of token recognised.
    store.setOverlays([](Overlays& overlays) { overlays.quickTodoOpen = true; });
    if (auto* input = visibleChild(&window, QStringLiteral("quickTodoInput"))) {
        // The list is typed by its first three letters, so one named "Lavoro" would give " #Lav".
        // Without any list the token is left out and the entry is typed without it.
        const QString list =
            doc.todoLists.isEmpty() ? QString() : QStringLiteral(" #") + doc.todoLists.front()->name.left(3);
        QTest::keyClicks(input, QStringLiteral("Chiamare Bruno domani !alta") + list);
        ok = shooter.shoot(&window, QStringLiteral("quick-todo")) && ok;
    }
    store.setOverlays([](Overlays& overlays) { overlays.quickTodoOpen = false; });

    // The command palette with a query over the workspace.
    store.setOverlays([](Overlays& overlays) { overlays.paletteOpen = true; });
    if (auto* field = visibleChild(&window, QStringLiteral("paletteField"))) {
        QTest::keyClicks(field, QStringLiteral("prev"));
        ok = shooter.shoot(&window, QStringLiteral("palette")) && ok;
    }
    store.setOverlays([](Overlays& overlays) { overlays.paletteOpen = false; });

    store.setOverlays([](Overlays& overlays) { overlays.shortcutsOpen = true; });
    ok = shooter.shoot(&window, QStringLiteral("shortcuts")) && ok;
    store.setOverlays([](Overlays& overlays) { overlays.shortcutsOpen = false; });

    // "Oggi" on the todo page: an overdue todo with subtasks, one due today, one marked for today; the first open.
    const QString overdue =
        createTodo(store, {{QStringLiteral("title"), QStringLiteral("Inviare il verbale della retrospettiva")},
                           {QStringLiteral("dueDate"), isoDate(clock.today().addDays(-2))},
                           {QStringLiteral("priority"), QStringLiteral("high")},
                           {QStringLiteral("subtasks"),
                            QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("st1")},
                                                   {QStringLiteral("text"), QStringLiteral("Raccogliere le note")},
                                                   {QStringLiteral("done"), true}},
                                       QJsonObject{{QStringLiteral("id"), QStringLiteral("st2")},
                                                   {QStringLiteral("text"), QStringLiteral("Rileggere con Marco")},
                                                   {QStringLiteral("done"), false}}}}});
    // And one ticked this morning, for the completed section.
    createTodo(store, {{QStringLiteral("title"), QStringLiteral("Confermare la sala per giovedì")},
                       {QStringLiteral("myDay"), isoDate(clock.today())},
                       {QStringLiteral("done"), true},
                       {QStringLiteral("doneAt"), double(clock.nowMs())}});
    store.navigate(Route::todo());
    if (auto* page = window.findChild<TodoPage*>()) {
        page->listView()->setOpen(overdue, true);
        page->listView()->setCompletedOpen(true);
        ok = shooter.shoot(&window, QStringLiteral("todo-today")) && ok;
    }

    // The notes page on the sample's call note, with its action items.
    const auto call =
        std::find_if(doc.notes.cbegin(), doc.notes.cend(), [](const Ptr<Note>& note) { return note->kind == u"call"; });
    // A sample without a call note skips these pictures without counting as a failure, as does a
    // note without visible participants for the second one.
    if (call != doc.notes.cend()) {
        store.navigate(Route::notes((*call)->id));
        ok = shooter.shoot(&window, QStringLiteral("notes")) && ok;
        if (auto* participants = visibleChild(&window, QStringLiteral("noteParticipants"))) {
            QTest::mouseClick(participants, Qt::LeftButton);
            ok = shooter.shoot(&window, QStringLiteral("notes-participants")) && ok;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
    }

    // The rich-text editor over a note with every kind of block, in a window of its own.
    {
        // A top-level window on the stack: it and the editor, its child, are destroyed at the end
        // of this block, before the main window is made active again. Its background is filled
        // from the theme by hand, as it has no shell around it.
        QWidget sheet;
        sheet.setObjectName(QStringLiteral("editorSheet"));
        sheet.resize(MainWindow::kInitialSize);
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, theme().color(ThemeColor::BgApp));
        sheet.setPalette(palette);
        sheet.setAutoFillBackground(true);
        auto* editor = new RichTextEditor(&sheet);
        editor->setGeometry(260, 40, 820, 820);
        editor->setValue(QStringLiteral(
            "<h1>Call con Bruno</h1><p>Partecipanti: <strong>Bruno</strong>, <em>Giulia</em>, <u>Marco</u>. Vedi "
            "<a href=\"https://velaro.example/spec\">la specifica</a> e il <code>config.json</code>; punto "
            "<mark>da chiarire</mark>, <s>scartato</s>.</p><h2>Decisioni</h2><ul><li><p>Cumulabilità sconti: "
            "sì</p><ol><li><p>prima il listino</p></li><li><p>poi la promo</p></li></ol></li><li><p>Rilascio a "
            "fine sprint</p></li></ul><h3>Action item</h3><ul data-type=\"taskList\"><li data-type=\"taskItem\" "
            "data-checked=\"false\"><p>Scrivere a Bruno le regole</p></li><li data-type=\"taskItem\" "
            "data-checked=\"true\"><p>Prenotare la sala</p></li></ul><blockquote><p>Meglio un rilascio piccolo "
            "che un rilascio in ritardo.</p></blockquote><pre><code class=\"language-js\">const sconto = listino * "
            "0.9;\nreturn sconto;</code></pre><hr><p>Prossima call giovedì.<br>Alle 10.</p>"));
        editor->setToolbarShown(true);
        // The actions do nothing when run; they are given so that the bubble has its buttons to
        // show.
        editor->setSelectionActions({{QStringLiteral("Todo"), LineIcon::CheckSquare, [](const QString&) {}},
                                     {QStringLiteral("Card"), LineIcon::Kanban, [](const QString&) {}}});
        sheet.show();
        ok = shooter.shoot(&sheet, QStringLiteral("editor")) && ok;

        // The "/" menu at the end of the note, then a word selected under the bubble.
        sheet.activateWindow();
        // The sheet has to be active and the editor focused for the menu and the bubble to behave
        // as they do for a person typing.
        editor->setFocus();
        QTextCursor end = editor->textCursor();
        end.movePosition(QTextCursor::End);
        // textCursor() hands out a copy, so moving it has no effect on the editor until it is set
        // back.
        editor->setTextCursor(end);
        // Starts a new paragraph, so the slash is typed at its beginning and not right after the
        // note's last words.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("/ti"));
        ok = shooter.shoot(&sheet, QStringLiteral("editor-slash")) && ok;
        QTest::keyClick(editor, Qt::Key_Escape);
        // find() returns a cursor with the match selected, which is the selection the bubble
        // needs. The phrase occurs once in the note, in the quotation.
        editor->setTextCursor(editor->document()->find(QStringLiteral("rilascio piccolo")));
        ok = shooter.shoot(&sheet, QStringLiteral("editor-bubble")) && ok;
    }
    // Later steps send Escape to the application's focus widget, which belongs to the active
    // window. Going on without the activation would send those keys elsewhere or to no widget at
    // all, hence the early return.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        return false;
    }

    // Searched in the local copy, not in the store, so the iterator stays valid through the edits
    // that follow.
    const auto dealer = std::find_if(doc.boards.cbegin(), doc.boards.cend(),
                                     [](const Ptr<Board>& b) { return b->title == QStringLiteral("Dealer Portal"); });
    if (dealer == doc.boards.cend()) {
        return false;
    }
    store.navigate(Route::board((*dealer)->id));
    ok = shooter.shoot(&window, QStringLiteral("board")) && ok;

    if (auto* filters = window.findChild<QToolButton*>(QStringLiteral("filtersButton"))) {
        QTest::mouseClick(filters, Qt::LeftButton);
        if (QWidget* add = visibleChild(&window, QStringLiteral("addFilter"))) {
            QTest::mouseClick(add, Qt::LeftButton);
        }
        ok = shooter.shoot(&window, QStringLiteral("board-filters")) && ok;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    // The second card of the first column, dragged half a column to the right and a little down.
    for (ColumnBody* body : window.findChildren<ColumnBody*>()) {
        // The first visible column with two cards is used, then the loop ends; with no such column
        // the drag picture is skipped and nothing fails.
        if (!body->isVisible() || body->cards().size() < 2) {
            continue;
        }
        const QPoint start = body->tileRect(1).center().toPoint();
        QTest::mousePress(body->viewport(), Qt::LeftButton, {}, start);
        // Ten moves of 18 by 6 pixels end 180 to the right and 60 down. The button stays pressed
        // during the picture, so the card is caught in mid-air.
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(body->viewport(), start + QPoint(step * 18, step * 6));
        }
        ok = shooter.shoot(&window, QStringLiteral("board-drag")) && ok;
        // Released at the starting point, not where the last move ended, so the card is let go
        // over its own place and the board keeps its order for the next pictures.
        QTest::mouseRelease(body->viewport(), Qt::LeftButton, {}, start);
        break;
    }

    ok = shootCardDetail(window, store, shooter, (*dealer)->id) && ok;

    // No card is deleted: the text is an example, and the button's action is empty.
    store.toast(QStringLiteral("Card eliminata."), QStringLiteral("Annulla"), [] {});
    ok = shooter.shoot(&window, QStringLiteral("board-toast")) && ok;

    // The order of these four matters. shootTable opens the first board that has a table view, and
    // the other three work on the board they find on screen. The scrum tabs below use that board
    // too.
    ok = shootTable(window, store, shooter) && ok;
    ok = shootBoardSettings(window, store, shooter) && ok;
    ok = shootCalendar(window, store, shooter) && ok;
    ok = shootGallery(window, shooter) && ok;
    // The scrum tabs of the same board: the planning screen, then the sprint in progress.
    for (const QString tab : {QStringLiteral("backlog"), QStringLiteral("sprint")}) {
        // Should the tab not exist, the picture is taken all the same and shows the view that was
        // open before.
        if (auto* button = window.findChild<QAbstractButton*>(QStringLiteral("viewTab:") + tab)) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        ok = shooter.shoot(&window, QStringLiteral("board-") + tab) && ok;
        // The velocity panel lies under the sprint boxes.
        QWidget* velocity = tab == u"backlog" ? visibleChild(&window, QStringLiteral("velocityPanel")) : nullptr;
        QWidget* area = velocity;
        // Climbs from the panel to the nearest scroll area around it. On the sprint tab, or with
        // the panel hidden, the start is null and the loop does not run; without a scroll area it
        // ends at null past the top window. Either way the extra picture is skipped.
        while (area && !qobject_cast<QScrollArea*>(area)) {
            area = area->parentWidget();
        }
        if (area) {
            static_cast<QScrollArea*>(area)->ensureWidgetVisible(velocity);
            ok = shooter.shoot(&window, QStringLiteral("board-backlog-velocity")) && ok;
        }
    }

    const QString more = QStringLiteral("workstreamMore:") + doc.workstreams.front()->id;
    if (auto* button = window.findChild<QToolButton*>(more)) {
        QWidget* row = button->parentWidget();
        // The pointer goes over the row first, so that the menu opens as it does for a person,
        // with the row under the mouse.
        QTest::mouseMove(row, row->rect().center());
        QTest::mouseClick(button, Qt::LeftButton);
        ok = shooter.shoot(&window, QStringLiteral("workstream-menu")) && ok;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }

    // The notes page of a workspace without notes.
    WorkspaceDocument empty = createEmptyDocument();
    // The settings are carried over because they hold the theme: a new document with its own would
    // drop the mode these pictures are named after.
    empty.settings = store.data().settings;
    store.replaceWorkspace(empty);
    // Goes through a copy of the list, since dismissing a toast takes it out of the one the store
    // holds. The toast pictured on the board would otherwise still be able to lie over this last
    // screen.
    for (const Toast& toast : QList<Toast>(store.toasts())) {
        store.dismissToast(toast.id);
    }
    store.navigate(Route::notes());
    ok = shooter.shoot(&window, QStringLiteral("notes-empty")) && ok;
    return ok;
}

// A meeting of the sample's people, as a caption file would give it.
const QString kMeeting =
    QStringLiteral("Giulia: Buongiorno a tutti, facciamo il punto sul Dealer Portal.\n"
                   "Elena Volpi: Abbiamo deciso di rilasciare il configuratore in due fasi.\n"
                   "Tommaso Bassi: Io preparo i mockup del preventivo entro venerdì.\n"
                   "Giulia: Elena, puoi aggiornare la stima dello sprint entro venerdì?\n"
                   "Nadia Moretti: Le regole promo sono ancora un problema, rischiamo di slittare.\n"
                   "Giulia: Chi conferma la cumulabilità delle promo?\n"
                   "Nadia Moretti: Non so, devo chiedere a Bruno.");

// The sample workspace of a signed-in user, wired to the server as the application wires it.
bool shootAssistant(const QString& folder, const QString& mode, velaro::test::LiveServer& server) {
    ManualClock clock(QDateTime(QDate(2025, 3, 4), QTime(10, 0), QTimeZone("Europe/Rome")).toMSecsSinceEpoch());
    ManualScheduler scheduler(clock);
    MemoryStorageBridge storage;
    AppStore store(storage, clock, scheduler);
    store.init();
    WorkspaceDocument doc = sampleWorkspace(QStringLiteral("Giulia"), clock);
    doc.settings.theme = mode;
    doc.settings.onboarded = true;
    doc.settings.lastBackup = todayIso(clock);
    store.replaceWorkspace(doc);

    QObject context;
    // The store keeps the manual scheduler, for fixed dates, but the network needs one driven by
    // the event loop: requests and answers happen in real time, and a scheduler that nobody
    // advances would not run their timers.
    EventLoopScheduler network(&context);
    velaro::test::MemoryKeyValueStore values;
    CloudSession session(values, server.url());
    ApiClient api(session, network);
    WebSocketSyncServer syncServer(api);
    SyncEngine sync(store, session, syncServer, network);
    CloudService cloud(store, session, api, sync);
    // Registered on each call, so the light and the dark run sign in with an account made for that
    // run.
    const velaro::test::Account account = server.registerAccount(QStringLiteral("Giulia"));
    bool signedIn = false;
    cloud.login(account.email, account.password, [&](const std::optional<ServerError>& error) { signedIn = !error; });
    // Two things have to arrive: the answer to the login, where no error means success, and the
    // server's word on its assistant in the session's state. Going on with the first alone could
    // build the window without the assistant's controls.
    if (!QTest::qWaitFor([&] { return signedIn && session.state().ai.has_value(); }, 15000)) {
        std::fprintf(stderr, "velaro-screenshots: cannot sign in on the server\n");
        return false;
    }
    // The cache belongs to the class and not to a window, so a briefing from the light run could
    // still be there in the dark one. The panel would then have no button to press, and the step
    // below would fail.
    BriefingPanel::clearCache();
    MainWindow window(store, &cloud);
    window.resize(MainWindow::kInitialSize);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    Shooter shooter(folder, mode);
    bool ok = true;
    auto* briefing = window.findChild<BriefingPanel*>();
    QWidget* generate = briefing ? visibleChild(briefing, QStringLiteral("briefingGenerate")) : nullptr;
    if (generate) {
        QTest::mouseClick(generate, Qt::LeftButton);
        // The picture is taken when the answer has come; after 15 seconds without one the step
        // fails and the next goes on. The other assistant steps below wait in the same way.
        ok = QTest::qWaitFor([&] { return visibleChild(briefing, QStringLiteral("briefingPanel")) != nullptr; },
                             15000) &&
             shooter.shoot(&window, QStringLiteral("assistant-briefing")) && ok;
    } else {
        // The briefing is expected on this screen, so its absence is a failure; the reminder and
        // the card below are skipped quietly when their widgets are not there.
        ok = false;
    }

    openTranscriptImport(store, &cloud, &window);
    // The dialog is found under the window that was passed as its parent. Its fields are filled
    // directly rather than key by key, as the transcript has several lines.
    if (auto* dialog = window.findChild<TranscriptImportDialog*>()) {
        dialog->textField()->setPlainText(kMeeting);
        dialog->titleField()->setText(QStringLiteral("Punto Dealer Portal"));
        ok = shooter.shoot(&window, QStringLiteral("assistant-transcript")) && ok;
        QTest::mouseClick(dialog->analyzeButton(), Qt::LeftButton);
        ok = QTest::qWaitFor([&] { return dialog->reviewing(); }, 15000) &&
             shooter.shoot(&window, QStringLiteral("assistant-transcript-review")) && ok;
        // Closed before the next step, which presses a button on the home page beneath.
        dialog->close();
    }

    // A reminder for the first waiting card, then that card's improvement.
    if (QWidget* followup = visibleChild(&window, QStringLiteral("followupButton"))) {
        QTest::mouseClick(followup, Qt::LeftButton);
        if (auto* dialog = window.findChild<FollowupDialog*>()) {
            QTest::mouseClick(visibleChild(dialog, QStringLiteral("followupWrite")), Qt::LeftButton);
            // The message field is empty until the assistant has written, so text in it is the
            // sign that the answer came.
            ok = QTest::qWaitFor([&] { return !dialog->messageField()->toPlainText().isEmpty(); }, 15000) &&
                 shooter.shoot(&window, QStringLiteral("assistant-followup")) && ok;
            dialog->close();
        }
    }
    // The first card in document order with someone to wait for. No match skips the step.
    const auto waiting = std::find_if(store.data().cards.begin(), store.data().cards.end(),
                                      [](const Ptr<Card>& card) { return !card->waitingFor.isEmpty(); });
    if (waiting != store.data().cards.end()) {
        store.openCard((*waiting)->id);
        // Lets the event loop run, so that the card's panel is built before it is searched for the
        // improvement.
        QTest::qWait(100);
        if (auto* improvement = window.findChild<CardImprovement*>()) {
            QTest::mouseClick(improvement->improveButton(), Qt::LeftButton);
            ok = QTest::qWaitFor([&] { return visibleChild(improvement, QStringLiteral("cardProposal")) != nullptr; },
                                 15000) &&
                 shooter.shoot(&window, QStringLiteral("assistant-card-proposal")) && ok;
        }
        store.openCard(std::nullopt);
    }

    openAsk(store, &cloud, &window, QStringLiteral("cosa avevamo deciso sulle regole promo?"));
    if (auto* dialog = window.findChild<AskDialog*>()) {
        // No button is pressed: the dialog opened with a question sends it by itself, and only the
        // result is awaited.
        ok = QTest::qWaitFor([&] { return dialog->action()->result().has_value(); }, 15000) &&
             shooter.shoot(&window, QStringLiteral("assistant-ask")) && ok;
        dialog->close();
    }
    return ok;
}

// The people and workspaces of the account pictures, made on the server once for both themes.
struct AccountScene {
    // Kept with its password, because the sign-in form is filled in by keyboard with it. The id
    // below finds the team's row and opens the workspace.
    test::Account giulia;
    QString teamId;
};

// Giulia ends up in two workspaces, owner of one and member of the other, so the settings show
// both cases. The team has three members, Giulia, Marco as admin and Sara, and two invite codes.
// shootAccount waits for these numbers, so a change here has to be matched there.
AccountScene makeAccountScene(test::LiveServer& server) {
    AccountScene scene;
    scene.giulia = server.registerAccount(QStringLiteral("Giulia Neri"), QStringLiteral("segreta-123"));
    const test::Account marco = server.registerAccount(QStringLiteral("Marco Rossi"));
    const test::Account sara = server.registerAccount(QStringLiteral("Sara Conti"));
    scene.teamId = server.createWorkspace(scene.giulia, QStringLiteral("Team Prodotto"));
    server.addMember(scene.giulia, scene.teamId, marco, QStringLiteral("admin"));
    server.addMember(scene.giulia, scene.teamId, sara);
    const QString marketing = server.createWorkspace(marco, QStringLiteral("Marketing"));
    server.addMember(marco, marketing, scene.giulia);
    // The codes returned are not needed: it is enough that the members panel lists them, one for
    // the default role and one for an admin.
    server.inviteCode(scene.giulia, scene.teamId);
    server.inviteCode(scene.giulia, scene.teamId, QStringLiteral("admin"));
    return scene;
}

// One desktop client wired as the application wires it, on a first start against the live server.
bool shootAccount(const QString& folder, const QString& mode, test::LiveServer& server, const AccountScene& scene) {
    // A new folder for each run, so no stored choice or account is found and the application asks
    // how it is to be used. It is declared before the values kept in it, so it is removed after
    // them.
    QTemporaryDir configuration;
    FileKeyValueStore values(configuration.filePath(QStringLiteral("cloud.json")));
    QObject context;
    EventLoopScheduler scheduler(&context);
    CloudSession session(values, server.url());
    ApiClient api(session, scheduler);
    MemoryStorageBridge storage;
    // Unlike the other runs this one lives on the system's clock and the event loop throughout,
    // since the server it talks to works in real time too.
    AppStore store(storage, systemClock(), scheduler);
    WebSocketSyncServer syncServer(api);
    SyncEngine sync(store, session, syncServer, scheduler);
    CloudService cloud(store, session, api, sync);
    WorkspaceDocument local = sampleWorkspace(QStringLiteral("Giulia"));
    local.settings.theme = mode;
    local.settings.lastBackup = todayIso(systemClock());
    // In storage before bootSpaces(), which does here what init() does in the other runs. The
    // store becomes ready some time later, hence the wait.
    storage.setItem(MemoryStorageBridge::documentKey(std::nullopt), serializeDocument(local));
    cloud.bootSpaces();
    if (!QTest::qWaitFor([&] { return store.ready(); })) {
        return false;
    }
    MainWindow window(store, &cloud);
    window.resize(MainWindow::kInitialSize);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    Shooter shooter(folder, mode);
    bool ok = shooter.shoot(&window, QStringLiteral("mode-choice"));
    auto* choice = window.findChild<ModeChoiceDialog*>();
    if (!choice) {
        return false;
    }
    QTest::mouseClick(choice->cloudChoice(), Qt::LeftButton);
    auto* prompt = window.findChild<SignInPrompt*>();
    if (!prompt || !QTest::qWaitFor([prompt] { return prompt->isVisible(); })) {
        return false;
    }
    SignInForm* form = prompt->form();
    QTest::keyClicks(form->emailField(), scene.giulia.email);
    // Typed wrong on purpose, to bring up the error box. The address stays in the form for the
    // second attempt.
    QTest::keyClicks(form->passwordField(), QStringLiteral("non-la-mia"));
    QTest::keyClick(form->passwordField(), Qt::Key_Return);
    ok = QTest::qWaitFor([form] { return form->errorBox()->isVisible(); }) && ok;
    ok = shooter.shoot(&window, QStringLiteral("sign-in-error")) && ok;
    // keyClicks adds to the text already there, so without clearing the field the right password
    // would follow the wrong one and be refused as well.
    form->passwordField()->clear();
    QTest::keyClicks(form->passwordField(), scene.giulia.password);
    QTest::keyClick(form->passwordField(), Qt::Key_Return);
    // Waits for the prompt to be gone as well as for the session, since it would otherwise cover
    // the settings.
    if (!QTest::qWaitFor([&] { return session.signedIn() && !prompt->isVisible(); })) {
        return false;
    }
    for (const Toast& toast : QList<Toast>(store.toasts())) {
        store.dismissToast(toast.id);
    }

    store.navigate(Route::settings());
    // The list of workspaces comes from the server, so the page is asked again until the team has
    // a row. The page is looked up on each turn, as it may not be there yet on the first.
    ok = QTest::qWaitFor([&] {
             auto* page = window.findChild<SettingsPage*>();
             return page && page->accountSection() && page->accountSection()->spaceRow(scene.teamId);
         }) &&
         ok;
    ok = shooter.shoot(&window, QStringLiteral("account-settings")) && ok;

    // The team workspace open: its members and codes, scrolled into view.
    std::optional<bool> opened;
    cloud.openSpace(scene.teamId, std::nullopt, [&](bool result) { opened = result; });
    if (!QTest::qWaitFor([&] { return opened.has_value(); }) || !*opened) {
        std::fprintf(stderr, "velaro-screenshots: the team workspace did not open\n");
        return false;
    }
    // Opening a space shows its home page: the settings page comes again, as a new page.
    QTest::qWaitFor([&] { return !window.findChild<SettingsPage*>(); });
    store.navigate(Route::settings());
    auto* page = window.findChild<SettingsPage*>();
    MembersPanel* panel = page && page->accountSection() ? page->accountSection()->membersPanel() : nullptr;
    // Exactly the three members of makeAccountScene, and at least its two codes. The picture would
    // show a half-filled panel if it were taken before both lists had arrived.
    if (!panel || !QTest::qWaitFor([panel] { return panel->members().size() == 3 && panel->invites().size() >= 2; })) {
        // -1 stands for a panel that was not found, which tells that case from a panel whose lists
        // are still empty.
        std::fprintf(stderr, "velaro-screenshots: the members of the team workspace did not load (%d, %d)\n",
                     panel ? int(panel->members().size()) : -1, panel ? int(panel->invites().size()) : -1);
        return false;
    }
    // The result is not checked: if the connection is not up in time the picture is taken anyway,
    // with the state of that moment.
    QTest::qWaitFor([&] { return session.state().status == SyncStatus::Online; });
    if (auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("settingsScroll"))) {
        // Leaves 24 pixels above and below the panel, and none at the sides.
        scroll->ensureWidgetVisible(panel, 0, 24);
    }
    ok = shooter.shoot(&window, QStringLiteral("account-members")) && ok;
    return ok;
}

} // namespace

// Ends with 0 when every step succeeded, 1 when a picture, a step or the server failed and 2 for a
// wrong command line. One server serves all the runs, and the pictures of both themes go to the
// same folder, told apart by their suffix.
int main(int argc, char** argv) {
    // Must come before the QApplication, which chooses its platform plugin when it is built. A
    // platform already set in the environment is kept, so the run can be watched on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // Two arguments are the program and the folder. A leading dash is refused, so that "--help"
    // prints the usage instead of creating a folder of that name.
    if (arguments.size() != 2 || arguments[1].startsWith(u'-')) {
        std::fprintf(stderr, "usage: velaro-screenshots OUTDIR\n");
        return 2;
    }
    const QString folder = arguments[1];
    // mkpath also succeeds when the folder is already there, so a second run writes over the
    // pictures of the first.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "velaro-screenshots: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    velaro::test::LiveServer server;
    const std::optional<QString> failure = server.start();
    if (failure) {
        // The run goes on without the server: the pictures that need none are still made, and the
        // exit code will be 1, since ok starts as false.
        std::fprintf(stderr, "velaro-screenshots: the server does not start: %s\n", qPrintable(*failure));
    }
    bool ok = !failure;
    for (const QString mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
        ok = shootMode(folder, mode) && ok;
        if (!failure) {
            ok = shootAssistant(folder, mode, server) && ok;
        }
    }
    if (!failure) {
        // Made once and used by both themes, so the two sets of account pictures show the same
        // people, roles and codes.
        const AccountScene scene = makeAccountScene(server);
        for (const QString mode : {QStringLiteral("light"), QStringLiteral("dark")}) {
            ok = shootAccount(folder, mode, server, scene) && ok;
        }
    }
    return ok ? 0 : 1;
}
