/*
 * Builds the page of one board and keeps it in step with the store. Changes to the document, tab,
 * search text, theme or day all end in refresh(), which looks the board up again, replaces a tab
 * that no longer exists, updates the view model and hands the results to the one screen about to
 * show. Edits run the other way: the header fields and the menu call store operations, and the
 * page redraws when the store reports a change. m_board is the record last shown and is null while
 * the board is missing, so the actions that read it test it first.
 */
#include "ui/board/BoardPage.h"

#include "core/operations/BoardOperations.h"
#include "core/operations/CardOperations.h"
#include "core/operations/FavoriteOperations.h"
#include "core/query/CsvExport.h"
#include "core/util/Text.h"
#include "ui/board/BoardToolbar.h"
#include "ui/board/ViewTabs.h"
#include "ui/board/backlog/BacklogView.h"
#include "ui/board/calendar/CalendarView.h"
#include "ui/board/gallery/GalleryView.h"
#include "ui/board/kanban/KanbanView.h"
#include "ui/board/settings/BoardSettingsDialog.h"
#include "ui/board/sprint/SprintTab.h"
#include "ui/board/table/TableView.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ExportFile.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconPicker.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>

namespace velaro {

namespace {

// Estimates the width instead of measuring the text: 9 px per UTF-16 unit plus 20, and at least
// 80. An empty title gets 80 px, so its placeholder has room, and one of 10 units gets 110.
int titleWidth(const QString& title) {
    return std::max(80, 9 * int(title.size()) + 20);
}

// Blends each channel linearly: a share of 0 gives `a`, 1 gives `b`. With 0.28, a red of 1.0 over
// 0.5 becomes 0.72 + 0.14 = 0.86. Alpha is not carried over, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, qreal share) {
    return QColor::fromRgbF(a.redF() * (1 - share) + b.redF() * share, a.greenF() * (1 - share) + b.greenF() * share,
                            a.blueF() * (1 - share) + b.blueF() * share);
}

} // namespace

// The map is a function static, shared by all pages, which is how a page created later for the
// same board finds the tab again. Callers write to it through the returned reference.
QHash<QString, QString>& BoardPage::rememberedTabs() {
    static QHash<QString, QString> tabs;
    return tabs;
}

// The final refresh uses the child widgets without null tests, so every one of them has to be
// created before it. A screen added here must also come before that call.
BoardPage::BoardPage(AppStore& store, const QString& boardId, const QString& tab, QWidget* parent)
    : QWidget(parent), m_store(store), m_boardId(boardId) {
    setObjectName(QStringLiteral("boardPage"));
    m_screens = new QStackedLayout(this);

    auto* missing = new EmptyState(QStringLiteral("🫥"), tr("Board non trovata"), this);
    missing->setObjectName(QStringLiteral("boardMissing"));
    m_missing = missing;
    m_screens->addWidget(m_missing);

    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // buildHeader() parents its widget to m_content, which therefore has to exist by now.
    column->addWidget(buildHeader());
    m_tabs = new ViewTabs(store, m_content);
    connect(m_tabs, &ViewTabs::tabChosen, this, &BoardPage::chooseTab);
    column->addWidget(m_tabs);
    m_toolbar = new BoardToolbar(store, m_content);
    connect(m_toolbar, &BoardToolbar::searchChanged, this, [this](const QString& text) {
        // Stored first, because refresh() passes m_search to the model.
        m_search = text;
        refresh(true);
    });
    connect(m_toolbar, &BoardToolbar::newCardRequested, this, &BoardPage::createCardAndOpen);
    connect(m_toolbar, &BoardToolbar::templateChosen, this, &BoardPage::createFromTemplate);
    column->addWidget(m_toolbar);
    m_body = new QStackedWidget(m_content);
    m_body->setObjectName(QStringLiteral("boardBody"));
    m_body->setAutoFillBackground(true);
    m_kanban = new KanbanView(store, m_body);
    m_backlog = new BacklogView(store, m_body);
    m_body->addWidget(m_backlog);
    m_sprint = new SprintTab(store, m_body);
    connect(m_backlog, &BacklogView::sprintBoardRequested, this, [this](const QString& sprintId) {
        // The sprint is picked before the tab changes, so the refresh that chooseTab() runs finds
        // the choice already made.
        m_sprint->chooseSprint(sprintId);
        chooseTab(QStringLiteral("sprint"));
    });
    connect(m_sprint, &SprintTab::backlogRequested, this, [this] { chooseTab(QStringLiteral("backlog")); });
    m_body->addWidget(m_sprint);
    m_emptyView = comingSoon(QString(), m_body);
    m_emptyView->setObjectName(QStringLiteral("viewPlaceholder"));
    m_table = new TableView(store, m_body);
    m_gallery = new GalleryView(store, m_body);
    m_calendar = new CalendarView(store, m_body);
    m_body->addWidget(m_calendar);
    m_body->addWidget(m_kanban);
    m_body->addWidget(m_table);
    m_body->addWidget(m_gallery);
    m_body->addWidget(m_emptyView);
    column->addWidget(m_body, 1);
    m_screens->addWidget(m_content);

    // Initial tab: the route's, else the one last chosen here, else the first view's (found on refresh).
    m_tab = !tab.isEmpty() ? tab : rememberedTabs().value(boardId);
    // Not forced: a document change that touches neither the model's inputs nor the header ends
    // early in refresh().
    connect(&store, &AppStore::documentChanged, this, [this] { refresh(false); });
    // A route to this board naming a tab (a sprint block, the palette) shows that tab on the page already open.
    connect(&store, &AppStore::routeChanged, this, [this] {
        const Route& route = m_store.route();
        // An empty tab in the route leaves the current one alone, and the last test avoids a
        // forced refresh for a tab already showing.
        if (route.page == PageId::Board && route.boardId == m_boardId && !route.tab.isEmpty() && route.tab != m_tab) {
            chooseTab(route.tab);
        }
    });
    // Colours are not among the things refresh() compares, so a theme change has to force it for
    // the body tint to be mixed again.
    connect(&theme(), &Theme::changed, this, [this] { refresh(true); });
    // Due labels ("Oggi", "Domani") and date filters move at midnight.
    connect(new DayWatch(store.clock(), this), &DayWatch::dayChanged, this, [this] { refresh(true); });
    refresh(true);
}

// Creates the header's widgets once; refreshHeader() fills them later. The click handlers read
// members when they run, so they act on the board as it is then and not as it was at construction.
QWidget* BoardPage::buildHeader() {
    auto* header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("boardHeader"));
    header->setFixedHeight(52);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 0, 16, 0);
    row->setSpacing(4);

    m_breadcrumb = new QWidget(header);
    auto* crumb = new QHBoxLayout(m_breadcrumb);
    crumb->setContentsMargins(0, 0, 0, 0);
    crumb->setSpacing(2);
    m_workstream = headerButton(QStringLiteral("breadcrumb"), m_breadcrumb);
    connect(m_workstream, &QToolButton::clicked, this, [this] {
        // The id is read at click time, so the link follows a board that has moved to another
        // workstream.
        if (m_board && m_board->workstreamId) {
            m_store.navigate(Route::workstream(*m_board->workstreamId));
        }
    });
    auto* slash = new QLabel(QStringLiteral("/"), m_breadcrumb);
    setTextColor(slash, ThemeColor::Ink3);
    setTextColor(m_workstream, ThemeColor::Ink2);
    crumb->addWidget(m_workstream);
    crumb->addWidget(slash);
    row->addWidget(m_breadcrumb);

    m_icon = new IconPicker(header);
    m_icon->setObjectName(QStringLiteral("boardIcon"));
    m_icon->setSide(26);
    connect(m_icon, &IconPicker::iconPicked, this, [this](const QString& emoji) {
        updateBoard(m_store, m_boardId, tr("Icona board"), [&](Board& board, DocumentDraft&) { board.icon = emoji; });
    });
    row->addWidget(m_icon);

    m_title = new QLineEdit(header);
    m_title->setObjectName(QStringLiteral("boardTitle"));
    m_title->setPlaceholderText(tr("Senza titolo"));
    m_title->setFrame(false);
    QFont titleFont = uiFont(15);
    titleFont.setWeight(QFont::Weight(650));
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("background: transparent;"));
    setTextColor(m_title, ThemeColor::Ink);
    // textEdited fires for typing but not for setText(), so the title written by refreshHeader()
    // does not come back here as another rename. The width is adjusted at once, without waiting
    // for the store.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_title->setFixedWidth(titleWidth(text));
        updateBoard(
            m_store, m_boardId, tr("Rinomina board"), [&](Board& board, DocumentDraft&) { board.title = text; },
            QStringLiteral("board-title:") + m_boardId);
    });
    row->addWidget(m_title);
    row->addStretch(1);

    m_star = headerButton(QStringLiteral("favoriteButton"), header);
    connect(m_star, &QToolButton::clicked, this, [this] { toggleFavorite(m_store, FavoriteKind::Board, m_boardId); });
    row->addWidget(m_star);
    auto* configure = headerButton(QStringLiteral("configureButton"), header);
    configure->setText(tr("Configura"));
    configure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    configure->setIcon(lineIcon(LineIcon::Settings, ThemeColor::Ink2));
    configure->setIconSize(iconBesideLabelSize(16));
    setTextColor(configure, ThemeColor::Ink2);
    connect(configure, &QToolButton::clicked, this, [this] { openSettings(QStringLiteral("columns")); });
    row->addWidget(configure);
    m_menuButton = headerButton(QStringLiteral("boardMenuButton"), header);
    m_menuButton->setIcon(lineIcon(LineIcon::Ellipsis, ThemeColor::Ink2));
    connect(m_menuButton, &QToolButton::clicked, this, &BoardPage::openBoardMenu);
    row->addWidget(m_menuButton);
    return header;
}

// Remembers the tab asked for, even if refresh() then falls back to another one. The refresh is
// forced because the tab strip is updated in refreshHeader(), which is otherwise skipped when the
// board and workstreams are unchanged.
void BoardPage::chooseTab(const QString& tab) {
    m_tab = tab;
    rememberedTabs().insert(m_boardId, tab);
    refresh(true);
}

// Brings the page in line with the store. Without `force` it stops once neither the model nor the
// header has anything new; with it the header and the current screen are filled again regardless.
void BoardPage::refresh(bool force) {
    const WorkspaceDocument& doc = m_store.data();
    const Ptr<Board> board = findBoard(doc, m_boardId);
    if (!board) {
        // Forgetting the old record means that a board which comes back, for instance through
        // undo, counts as a header change and brings the content screen back.
        m_board.reset();
        m_screens->setCurrentWidget(m_missing);
        return;
    }
    // The two scrum tabs are not entries of board->views, so their validity hangs on scrumEnabled
    // instead. With m_tab at `sprint` and scrum switched off, the page moves to the first view, or
    // to an empty tab if the board has no views.
    const bool scrumTab = m_tab == u"backlog" || m_tab == u"sprint";
    if (m_tab.isEmpty() || (scrumTab ? !board->scrumEnabled : !board->view(m_tab))) {
        // A remembered tab whose view was deleted since falls back to the first view.
        m_tab = board->views.isEmpty() ? QString() : board->views.first().id;
    }
    // Only what the page reads: the view model's inputs, and the workstreams the header names.
    const bool modelChanged = m_model.update(doc, m_boardId, m_tab, m_search, m_store.clock());
    // Computed apart from the model's update, so that a forced refresh cannot skip that update
    // through short-circuiting.
    const bool headerChanged = force || board != m_board || doc.workstreams != m_workstreams;
    if (!modelChanged && !headerChanged) {
        return;
    }
    // Both members are what the next refresh compares against, and refreshHeader() reads m_board,
    // so they are set before it is called.
    m_board = board;
    m_workstreams = doc.workstreams;
    m_screens->setCurrentWidget(m_content);
    if (headerChanged) {
        refreshHeader();
    }

    const BoardView* view = m_model.view();
    m_toolbar->setVisible(view != nullptr);
    // The scrum tabs are handled before the test for a missing view, so they never end up on the
    // message about a board without views.
    if (m_tab == u"backlog") {
        m_backlog->setBoard(doc, board);
        m_body->setCurrentWidget(m_backlog);
        return;
    }
    if (m_tab == u"sprint") {
        m_sprint->setBoard(doc, board, m_model.fields(), m_model.boardCards());
        m_body->setCurrentWidget(m_sprint);
        return;
    }
    // After the fallback above, m_tab is empty only when the board has no views at all.
    if (!view) {
        m_emptyView->setText(tr("Questa board non ha viste: aggiungine una con il pulsante “+”."));
        m_body->setCurrentWidget(m_emptyView);
        return;
    }
    // Only the screen about to show receives data. The others keep what they last had until a
    // refresh selects them, which is why switching tabs has to go through refresh().
    m_toolbar->setData(board, *view, m_model.fields(), m_model.viewCards().size());
    if (view->type == u"kanban") {
        m_kanban->setData(doc, board, *view, m_model.groups(), m_model.fields());
        m_body->setCurrentWidget(m_kanban);
    } else if (view->type == u"table") {
        m_table->setData(doc, board, *view, m_model.viewCards(), m_model.fields());
        m_body->setCurrentWidget(m_table);
    } else if (view->type == u"gallery") {
        m_gallery->setData(doc, board, *view, m_model.viewCards(), m_model.fields());
        m_body->setCurrentWidget(m_gallery);
    } else {
        // Any type other than the three above ends up here, so a new kind of view needs its own
        // branch before this one.
        m_calendar->setData(doc, board, *view, m_model.viewCards(), m_model.fields());
        m_body->setCurrentWidget(m_calendar);
    }
}

// Needs a non-null m_board, which refresh() sets just before the call.
void BoardPage::refreshHeader() {
    const Ptr<Board>& board = m_board;
    const WorkspaceDocument& doc = m_store.data();
    const Ptr<Workstream> workstream = board->workstreamId ? findWorkstream(doc, *board->workstreamId) : nullptr;
    // Hidden both for a board without a workstream and for one whose workstream is not found.
    m_breadcrumb->setVisible(workstream != nullptr);
    if (workstream) {
        m_workstream->setText(workstream->icon + QLatin1Char(' ') + workstream->name);
    }
    m_icon->setEmoji(board->icon);
    // Each typed letter comes back through the store. Calling setText() then would move the cursor
    // to the end, so it is left out when the text already matches.
    if (m_title->text() != board->title) {
        m_title->setText(board->title);
    }
    m_title->setFixedWidth(titleWidth(board->title));
    m_star->setIcon(favoriteIcon(board->favorite));
    m_star->setToolTip(board->favorite ? tr("Rimuovi dai preferiti") : tr("Aggiungi ai preferiti"));
    m_tabs->setBoard(board, m_tab);

    // The body fills its background from the palette's Window role, so the tint goes there: 18% of
    // the board's tone over the app background in a dark theme, 28% in a light one.
    QPalette body = m_body->palette();
    body.setColor(QPalette::Window, mix(theme().color(ThemeColor::BgApp), theme().tone(board->color).background,
                                        theme().isDark() ? 0.18 : 0.28));
    m_body->setPalette(body);
}

// One dialog serves the page: it is made on first use and then reused, so its closed signal is
// connected only once.
void BoardPage::openSettings(const QString& section) {
    if (!m_board) {
        return;
    }
    if (!m_settings) {
        m_settings = new BoardSettingsDialog(m_store, m_boardId, this);
        // Closing only hides it: the section goes back to none.
        connect(m_settings, &Modal::closed, this, [this] { m_settingsSection.clear(); });
    }
    m_settingsSection = section;
    m_settings->present(section);
}

void BoardPage::createCardAndOpen() {
    createCard(m_store, m_boardId, {}, {CardPosition::End, true});
}

void BoardPage::createFromTemplate(const QString& templateId) {
    createCardFromTemplate(m_store, m_boardId, templateId);
}

// Takes the cards from the model as the last refresh left it. A view showing 12 of 40 cards
// exports 12; one showing none exports all 40.
void BoardPage::exportCsv() {
    if (!m_board) {
        return;
    }
    // An empty view (filters hiding everything) or no view at all exports the whole board.
    const RecordList<Card>& cards =
        m_model.view() && !m_model.viewCards().isEmpty() ? m_model.viewCards() : m_model.boardCards();
    const Clock& clock = m_store.clock();
    const QString csv = cardsToCsv(cards, m_model.fields(), clock);
    exportFileWithToast(m_store, exportFileName(m_board->title, QStringLiteral("csv"), clock), csv,
                        tr("CSV salvato in %1"), tr("CSV esportato"));
}

// Moves to the copy only when one was made; otherwise the page stays where it is.
void BoardPage::duplicate() {
    if (const std::optional<QString> copy = duplicateBoard(m_store, m_boardId)) {
        m_store.navigate(Route::board(*copy));
    }
}

void BoardPage::confirmDelete() {
    if (!m_board) {
        return;
    }
    const QString title = tr("Eliminare “%1”?").arg(m_board->title);
    // The number covers all the board's cards and not just those the view shows, since the
    // deletion takes them all.
    const QString message = tr("Verranno eliminate anche %1 card e gli sprint della board. Puoi annullare con %2Z.")
                                .arg(m_model.boardCards().size())
                                .arg(modifierKey());
    // The answer arrives after this method has returned, so the lambda holds the store's pointer
    // and its own copy of the id, and reaches neither through the page.
    AppStore* store = &m_store;
    const QString boardId = m_boardId;
    confirm(title, message, tr("Elimina board"), true).then(this, [store, boardId](bool yes) {
        if (yes) {
            deleteBoard(*store, boardId);
        }
    });
}

void BoardPage::openBoardMenu() {
    // The button works as a toggle: a click while the menu is open closes it and builds no second
    // one.
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("boardMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    auto* menu = new Menu;
    // Returns the item so that the caller can go on to style it, as the delete row does.
    const auto entry = [&](const QString& name, const QString& label, LineIcon icon, std::function<void()> act) {
        MenuItem* item = menu->addItem(label, icon);
        item->setObjectName(name);
        closeThenRun(item, popover, std::move(act));
        return item;
    };
    entry(QStringLiteral("boardSettings"), tr("Impostazioni board"), LineIcon::Settings,
          [this] { openSettings(QStringLiteral("general")); });
    entry(QStringLiteral("exportCsv"), tr("Esporta CSV"), LineIcon::Export, [this] { exportCsv(); });
    entry(QStringLiteral("duplicateBoard"), tr("Duplica board"), LineIcon::Duplicate, [this] { duplicate(); });
    menu->addSeparator();
    entry(QStringLiteral("deleteBoard"), tr("Elimina board"), LineIcon::Trash, [this] {
        confirmDelete();
    })->setDanger(true);
    popover->setContent(menu);
    // This is what the next click tests. The popover deletes itself on closing, and the QPointer
    // then turns null by itself.
    m_menu = popover;
    popover->open(PopoverAnchor::at(m_menuButton));
}

} // namespace velaro
