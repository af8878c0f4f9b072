/*
 * The top-level window shows one of three stacked screens: a splash, a load-error screen or the
 * working frame with sidebar and page. The store drives it: readiness and route signals lead to
 * showState, which picks the screen and, once the frame exists, lets showRoute swap the page
 * inside it. Key presses are caught by an application-wide event filter, looked up in the global
 * key table and turned into calls on the store, whose signals then update the window. Closing, or
 * losing the native window, first flushes a pending save.
 */
#include "ui/shell/MainWindow.h"

#include "core/operations/NoteOperations.h"
#include "core/query/CardSearchText.h"
#include "core/store/AppStore.h"
#include "ui/settings/SettingsPage.h"
#include "ui/shell/AppIcon.h"
#include "ui/shell/GlobalKeys.h"
#include "ui/shell/OverlayHost.h"
#include "ui/shell/PageRegistry.h"
#include "ui/shell/Sidebar.h"
#include "ui/shell/ToastLayer.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/ThemeStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedLayout>
#include <QTextEdit>

namespace velaro {

namespace {

// Null gives false, so the caller can pass the focus widget without checking that there is one.
bool isTextField(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)) {
        return true;
    }
    // A read-only QTextEdit only displays text, so it does not hold back the shortcuts that are
    // barred while typing.
    const auto* text = qobject_cast<const QTextEdit*>(widget);
    return text && !text->isReadOnly();
}

} // namespace

MainWindow::MainWindow(AppStore& store, CloudService* cloud, QWidget* parent)
    : QWidget(parent), m_store(store), m_cloud(cloud) {
    ThemeStyle::install();
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Velaro"));
    setWindowIcon(applicationIcon());
    setMinimumSize(kMinimumSize);
    resize(kInitialSize);
    // Must follow the resize, because the position is computed from the current size.
    centreOnScreen();
    setAutoFillBackground(true);

    m_screens = new QStackedLayout(this);
    m_splash = new QWidget(this);
    m_splash->setObjectName(QStringLiteral("splash"));
    // The first widget added to a stacked layout becomes the current one, so the splash shows
    // until showState chooses.
    m_screens->addWidget(m_splash);
    m_loadError = buildLoadErrorScreen();
    m_screens->addWidget(m_loadError);

    // Active from the start, also behind the splash and the load-error screen.
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
    new FocusRing(this);
    connect(&m_store, &AppStore::readinessChanged, this, &MainWindow::showState);
    connect(&m_store, &AppStore::routeChanged, this, &MainWindow::showState);
    // Operations ask for celebrations (a ticked todo, a closed sprint); they start at the control that caused them.
    connect(&m_store, &AppStore::celebrationRequested, this,
            [this](const QString& kind) { celebrate(this, kind, CelebrationOrigin::current()); });
    // Only a change of the look: the theme is not applied again on every edit.
    connect(&m_store, &AppStore::documentChanged, this,
            [this](const WorkspaceDocument& previous, const WorkspaceDocument& current) {
                if (previous.settings.theme != current.settings.theme ||
                    previous.settings.density != current.settings.density) {
                    applyTheme();
                }
            });
    // Child widgets that set no palette of their own inherit these two colours from the window.
    connect(&theme(), &Theme::changed, this, [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, theme().color(ThemeColor::BgApp));
        palette.setColor(QPalette::WindowText, theme().color(ThemeColor::Ink));
        setPalette(palette);
    });
    // Emitted by hand so that the palette handler just connected runs once now, without waiting
    // for a change of theme.
    Q_EMIT theme().changed();
    // The store may have finished loading before the signals above were connected; without this
    // call the splash would then stay up.
    showState();
}

// Built once in the constructor, before it is known whether loading fails. showState fills in the
// error text later, so m_loadErrorText has to exist from the start.
QWidget* MainWindow::buildLoadErrorScreen() {
    auto* screen = new QWidget(this);
    screen->setObjectName(QStringLiteral("loadErrorScreen"));
    auto* centre = new QVBoxLayout(screen);
    auto* panel = new QWidget(screen);
    panel->setObjectName(QStringLiteral("loadErrorPanel"));
    panel->setMaximumWidth(520);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(10);
    auto* heading = new QLabel(tr("Impossibile leggere i dati"), panel);
    heading->setFont(theme().displayFont(18));
    auto* message = new QLabel(tr("Il file dei dati esiste ma non è leggibile. Non è stato modificato nulla: "
                                  "puoi ripristinare un backup dalla cartella “backups” accanto al file."),
                               panel);
    message->setWordWrap(true);
    message->setFont(theme().bodyFont(10.5));
    setTextColor(message, ThemeColor::Ink2);
    m_loadErrorText = new QLabel(panel);
    m_loadErrorText->setObjectName(QStringLiteral("loadErrorText"));
    m_loadErrorText->setWordWrap(true);
    QFont mono = theme().monoFont();
    mono.setPixelSize(12);
    m_loadErrorText->setFont(mono);
    setTextColor(m_loadErrorText, ThemeColor::Ink3);
    column->addWidget(heading);
    column->addWidget(message);
    column->addWidget(m_loadErrorText);
    centre->addWidget(panel, 0, Qt::AlignCenter);
    return screen;
}

// Runs once, on the first showState with readable data. It also sets m_page and m_toasts, which
// showRoute and showState use without a null check. The overlays and toasts get the window and not
// the frame, so they stay out of the row layout.
QWidget* MainWindow::buildFrame() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new Sidebar(m_store, m_cloud, frame));
    m_page = new QWidget(frame);
    m_page->setObjectName(QStringLiteral("pageArea"));
    auto* pageColumn = new QVBoxLayout(m_page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_page, 1);
    m_overlays = new OverlayHost(m_store, this, m_cloud);
    m_toasts = new ToastLayer(m_store, this);
    return frame;
}

// Runs on readiness and on route changes, so it must be safe to repeat. The order of the checks
// matters: the load error means something only once the store is ready, and the frame is built
// only from data that could be read.
void MainWindow::showState() {
    if (!m_store.ready()) {
        m_screens->setCurrentWidget(m_splash);
        return;
    }
    if (m_store.loadError()) {
        // Nothing else is drawn: no sidebar, no overlays, no toasts.
        m_loadErrorText->setText(*m_store.loadError());
        m_screens->setCurrentWidget(m_loadError);
        return;
    }
    if (!m_frame) {
        m_frame = buildFrame();
        m_screens->addWidget(m_frame);
        // The stored look is known only now. The documentChanged handler reacts to differences
        // between two documents, so it cannot be relied on for the first one.
        applyTheme();
        // The cards' search texts are made off this thread meanwhile: the first search of a board is then as
        // quick as the following ones.
        warmCardSearchCache(m_store.data().cards, this);
    }
    m_screens->setCurrentWidget(m_frame);
    showRoute();
    m_toasts->place();
}

// Needs the frame, since it fills m_page. The key joins page and target: moving from target "a" to
// "b" of the same page changes the part after the colon and replaces the page, while a route
// change that leaves both alone keeps the widget and its state.
void MainWindow::showRoute() {
    const Route& route = m_store.route();
    const PageEntry& entry = pageEntry(route.page);
    m_page->setProperty("routePage", pageName(route.page));
    // The open page follows routes to its own target; another target (another board) gets a page of its own.
    const QString pageKey = pageName(route.page) + QLatin1Char(':') + route.target();
    if (pageKey == m_pageKey) {
        return;
    }
    m_pageKey = pageKey;
    if (m_routePage) {
        m_routePage->hide();
        // The route change may come from a click inside this very page, so it is deleted only once
        // control is back in the event loop. Hiding it first frees its place in the layout at
        // once.
        m_routePage->deleteLater();
        m_routePage = nullptr;
    }
    m_routePage = entry.create(PageContext{m_store, m_cloud}, route, m_page);
    m_page->layout()->addWidget(m_routePage);
}

// A density other than "compact" counts as the normal one, with 14 px body text instead of 13. The
// font is set only when the size differs, because setFont passes the change on to the child
// widgets.
void MainWindow::applyTheme() {
    theme().setMode(m_store.data().settings.theme);
    const bool compact = m_store.data().settings.density == QLatin1String("compact");
    theme().setCompact(compact);
    const int bodyPx = compact ? 13 : 14;
    if (font().pixelSize() != bodyPx) {
        QFont body = theme().bodyFont();
        body.setPixelSize(bodyPx);
        setFont(body);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes can arrive before the frame is built, when there are no toasts yet.
    if (m_toasts) {
        m_toasts->place();
    }
}

// Installed on the application, so it also sees events of other windows and of objects that are
// not widgets; those go on untouched.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return QWidget::eventFilter(watched, event);
    }
    auto* target = static_cast<QWidget*>(watched);
    // Key events travel up the parents: handle each key once, where it was first delivered.
    const QWidget* focus = QApplication::focusWidget();
    // With a focus widget only that widget counts as the first receiver, without one only the
    // window itself. A key that a line edit leaves unhandled is thus skipped when it comes by
    // again at the parent. Widgets in other top-level windows, such as dialogs, keep their keys.
    if (target->window() != this || (focus && target != focus) || (!focus && target != this)) {
        return QWidget::eventFilter(watched, event);
    }
    if (handleGlobalKey(*static_cast<QKeyEvent*>(event), isTextField(focus))) {
        // Accepting and returning true together end the delivery: neither the focus widget nor its
        // parents get the key.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// True means a command was dispatched and the key is used up, even if the command changed nothing.
bool MainWindow::handleGlobalKey(const QKeyEvent& event, bool inTextField) {
    // Command or Control on every platform (Qt names the Command key Control on Apple platforms).
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (!(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        return false;
    }
    // The onboarding stands over the frame until a workspace is chosen: an overlay opened by a key would sit under
    // it and take the focus from the name.
    if (m_frame && m_screens->currentWidget() == m_frame && !m_store.data().settings.onboarded) {
        return false;
    }
    const std::optional<GlobalKey> found = findGlobalKey(event.key(), mods & Qt::ShiftModifier, inTextField);
    if (!found) {
        return false;
    }
    switch (found->command) {
    case GlobalCommand::TogglePalette:
        m_store.setOverlays([](Overlays& overlays) { overlays.paletteOpen = !overlays.paletteOpen; });
        break;
    case GlobalCommand::NewCallNote:
        newCallNote();
        break;
    case GlobalCommand::QuickTodo:
        m_store.setOverlays([](Overlays& overlays) { overlays.quickTodoOpen = true; });
        break;
    case GlobalCommand::NewInContext:
        newInContext();
        break;
    case GlobalCommand::ToggleShortcuts:
        m_store.setOverlays([](Overlays& overlays) { overlays.shortcutsOpen = !overlays.shortcutsOpen; });
        break;
    case GlobalCommand::OpenPage:
        m_store.navigate(Route::of(found->page));
        break;
    case GlobalCommand::Back:
        m_store.goBack();
        break;
    case GlobalCommand::Undo:
        m_store.undo();
        break;
    case GlobalCommand::Redo:
        m_store.redo();
        break;
    }
    return true;
}

void MainWindow::openBackup(const QString& path) {
    // Tells whether the backup could be offered. Before loading or onboarding is done it changes
    // nothing, so it can be tried again.
    const auto offer = [this, path] {
        if (!m_store.ready() || !m_store.data().settings.onboarded) {
            return false;
        }
        // Navigation comes first because the settings page exists only while its route is shown;
        // findChild then looks it up in the window.
        m_store.navigate(Route::settings());
        if (auto* settings = findChild<SettingsPage*>()) {
            settings->importBackupFile(path);
        }
        return true;
    };
    if (offer()) {
        return;
    }
    // Serves as the context of both connections, so deleting it after a successful offer
    // disconnects the two together. As a child of the window it does not outlive it.
    auto* waiting = new QObject(this);
    const auto retry = [waiting, offer] {
        if (offer()) {
            waiting->deleteLater();
        }
    };
    connect(&m_store, &AppStore::readinessChanged, waiting, retry);
    // Readiness covers the end of loading, document changes cover the end of onboarding.
    connect(&m_store, &AppStore::documentChanged, waiting, retry);
}

void MainWindow::newCallNote() {
    openNewNote(m_store, QStringLiteral("call"));
}

void MainWindow::newInContext() {
    const Route& route = m_store.route();
    const PageEntry& page = pageEntry(route.page);
    if (!page.newInContext || !page.newInContext(m_store, route)) {
        m_store.setOverlays([](Overlays& overlays) { overlays.quickTodoOpen = true; });
    }
}

void MainWindow::centreOnScreen() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // The available area leaves out task bars and docks. For example, a 1000 by 600 window in an
    // area of 1920 by 1040 at the origin gets its top left corner at (460, 220).
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// When the window is destroyed from outside no close event arrives, so the save and the quit are
// started here. On platforms other than X11 the event type does not match. The result is false
// throughout, so Qt still processes the event itself.
bool MainWindow::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // The X11 protocol's DestroyNotify event, by its fixed wire layout (so no X headers are needed to build).
    struct DestroyNotify {
        quint8 responseType;
        quint8 pad;
        quint16 sequence;
        quint32 event;
        quint32 window;
    };
    constexpr quint8 kDestroyNotify = 17;
    // Without a created native window there is no id to compare with.
    if (eventType != "xcb_generic_event_t" || !testAttribute(Qt::WA_WState_Created)) {
        return false;
    }
    const auto* notify = static_cast<const DestroyNotify*>(message);
    // The top bit marks events sent by another client; they are DestroyNotify all the same.
    if ((notify->responseType & 0x7f) != kDestroyNotify || notify->window != internalWinId()) {
        return false;
    }
    // The save and quit are started once, even if the event is seen again.
    if (!m_windowLost) {
        m_windowLost = true;
        m_store.flushSave([] { QCoreApplication::quit(); });
    }
    return false;
}

// Closing with a pending save takes two passes: the first is refused and starts the flush, whose
// callback sets m_closeAfterSave and closes again. The flag lets the second pass through even if a
// save is pending by then, so closing cannot loop.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeAfterSave || !m_store.hasPendingSave()) {
        event->accept();
        return;
    }
    // The last change must reach the disk before the window goes.
    event->ignore();
    // The callback may run after the window has been destroyed; the guarded pointer is then null
    // and nothing happens.
    QPointer<MainWindow> self(this);
    m_store.flushSave([self] {
        if (self) {
            self->m_closeAfterSave = true;
            self->close();
        }
    });
}

} // namespace velaro
