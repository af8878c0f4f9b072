#include "ui/board/BoardPage.h"

#include "core/operations/BoardOperations.h"
#include "core/operations/CardOperations.h"
#include "core/operations/FavoriteOperations.h"
#include "core/query/CardFilter.h"
#include "core/query/CardGroup.h"
#include "core/query/CardSort.h"
#include "core/query/CsvExport.h"
#include "core/util/Text.h"
#include "ui/board/BoardToolbar.h"
#include "ui/board/KanbanView.h"
#include "ui/board/ViewTabs.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/EmptyState.h"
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

QString modifierHint() {
#ifdef Q_OS_MACOS
    return QStringLiteral("⌘");
#else
    return QStringLiteral("Ctrl");
#endif
}

QToolButton* headerButton(const QString& objectName, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(16, 16));
    button->setMinimumHeight(30);
    button->setFont(uiFont(13));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; padding: 4px 8px; }"
                                         "QToolButton:hover { background: %2; }")
                              .arg(int(Theme::RadiusSm))
                              .arg(theme().color(ThemeColor::BgHover).name(QColor::HexArgb)));
    return button;
}

int titleWidth(const QString& title) {
    return std::max(80, 9 * int(title.size()) + 20);
}

QColor mix(const QColor& a, const QColor& b, qreal share) {
    return QColor::fromRgbF(a.redF() * (1 - share) + b.redF() * share, a.greenF() * (1 - share) + b.greenF() * share,
                            a.blueF() * (1 - share) + b.blueF() * share);
}

} // namespace

QHash<QString, QString>& BoardPage::rememberedTabs() {
    static QHash<QString, QString> tabs;
    return tabs;
}

BoardPage::BoardPage(AppStore& store, const QString& boardId, const QString& tab, QWidget* parent)
    : QWidget(parent), m_store(store), m_boardId(boardId) {
    setObjectName(QStringLiteral("boardPage"));
    m_screens = new QStackedLayout(this);

    auto* missing = new EmptyState(QStringLiteral("🫥"), QStringLiteral("Board non trovata"), this);
    missing->setObjectName(QStringLiteral("boardMissing"));
    m_missing = missing;
    m_screens->addWidget(m_missing);

    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_tabs = new ViewTabs(store, m_content);
    connect(m_tabs, &ViewTabs::tabChosen, this, &BoardPage::chooseTab);
    column->addWidget(m_tabs);
    m_toolbar = new BoardToolbar(store, m_content);
    connect(m_toolbar, &BoardToolbar::searchChanged, this, [this](const QString& text) {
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
    m_emptyView = comingSoon(QString(), m_body);
    m_emptyView->setObjectName(QStringLiteral("viewPlaceholder"));
    m_body->addWidget(m_kanban);
    m_body->addWidget(m_emptyView);
    column->addWidget(m_body, 1);
    m_screens->addWidget(m_content);

    // Initial tab: the route's, else the one last chosen here, else the first view's (found on refresh).
    m_tab = !tab.isEmpty() ? tab : rememberedTabs().value(boardId);
    connect(&store, &AppStore::documentChanged, this, [this] { refresh(false); });
    connect(&theme(), &Theme::changed, this, [this] { refresh(true); });
    // Due labels ("Oggi", "Domani") and date filters move at midnight.
    connect(new DayWatch(store.clock(), this), &DayWatch::dayChanged, this, [this] { refresh(true); });
    refresh(true);
}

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
        updateBoard(m_store, m_boardId, QStringLiteral("Icona board"),
                    [&](Board& board, DocumentDraft&) { board.icon = emoji; });
    });
    row->addWidget(m_icon);

    m_title = new QLineEdit(header);
    m_title->setObjectName(QStringLiteral("boardTitle"));
    m_title->setPlaceholderText(QStringLiteral("Senza titolo"));
    m_title->setFrame(false);
    QFont titleFont = uiFont(15);
    titleFont.setWeight(QFont::Weight(650));
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("background: transparent;"));
    setTextColor(m_title, ThemeColor::Ink);
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_title->setFixedWidth(titleWidth(text));
        updateBoard(
            m_store, m_boardId, QStringLiteral("Rinomina board"),
            [&](Board& board, DocumentDraft&) { board.title = text; }, QStringLiteral("board-title:") + m_boardId);
    });
    row->addWidget(m_title);
    row->addStretch(1);

    m_star = headerButton(QStringLiteral("favoriteButton"), header);
    connect(m_star, &QToolButton::clicked, this, [this] { toggleFavorite(m_store, FavoriteKind::Board, m_boardId); });
    row->addWidget(m_star);
    auto* configure = headerButton(QStringLiteral("configureButton"), header);
    configure->setText(QStringLiteral("Configura"));
    configure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    configure->setIcon(lineIcon(LineIcon::Settings, ThemeColor::Ink2));
    configure->setIconSize(iconBesideLabelSize(16));
    setTextColor(configure, ThemeColor::Ink2);
    connect(configure, &QToolButton::clicked, this, [this] { m_settingsSection = QStringLiteral("columns"); });
    row->addWidget(configure);
    m_menuButton = headerButton(QStringLiteral("boardMenuButton"), header);
    m_menuButton->setIcon(lineIcon(LineIcon::Ellipsis, ThemeColor::Ink2));
    connect(m_menuButton, &QToolButton::clicked, this, &BoardPage::openBoardMenu);
    row->addWidget(m_menuButton);
    return header;
}

const BoardView* BoardPage::activeView() const {
    if (!m_board || m_tab == u"backlog" || m_tab == u"sprint") {
        return nullptr;
    }
    const BoardView* view = m_board->view(m_tab);
    return view ? view : (m_board->views.isEmpty() ? nullptr : &m_board->views.first());
}

void BoardPage::chooseTab(const QString& tab) {
    m_tab = tab;
    rememberedTabs().insert(m_boardId, tab);
    refresh(true);
}

void BoardPage::refresh(bool force) {
    const WorkspaceDocument& doc = m_store.data();
    const Ptr<Board> board = findBoard(doc, m_boardId);
    if (!board) {
        m_board.reset();
        m_screens->setCurrentWidget(m_missing);
        return;
    }
    // Only what the page reads: the board, its cards and the records tiles and fields name.
    const bool boardChanged = board != m_board;
    if (!force && !boardChanged && doc.cards == m_doc.cards && doc.people == m_doc.people &&
        doc.sprints == m_doc.sprints && doc.roadmaps == m_doc.roadmaps && doc.workstreams == m_doc.workstreams) {
        return;
    }
    const bool headerChanged = force || boardChanged || doc.workstreams != m_doc.workstreams;
    m_doc = doc;
    m_board = board;
    m_screens->setCurrentWidget(m_content);
    if (m_tab.isEmpty() || (m_tab != u"backlog" && m_tab != u"sprint" && !board->view(m_tab))) {
        // A remembered tab whose view was deleted since falls back to the first view.
        m_tab = board->views.isEmpty() ? QString() : board->views.first().id;
    }

    if (headerChanged) {
        refreshHeader();
    }
    m_fields = boardFields(*board, doc);
    m_boardCards.clear();
    for (const Ptr<Card>& card : doc.cards) {
        if (card->boardId == m_boardId && !card->isArchived()) {
            m_boardCards.append(card);
        }
    }

    const BoardView* view = activeView();
    m_toolbar->setVisible(view != nullptr);
    if (!view) {
        m_viewCards.clear();
        m_emptyView->setText(
            m_tab == u"sprint"    ? QStringLiteral("Lo sprint attivo, con burndown e velocity, arriverà presto qui.")
            : m_tab == u"backlog" ? QStringLiteral("Il backlog e la pianificazione degli sprint arriveranno presto qui.")
                                  : QStringLiteral("Questa board non ha viste: aggiungine una con il pulsante “+”."));
        m_body->setCurrentWidget(m_emptyView);
        return;
    }
    const Clock& clock = m_store.clock();
    m_viewCards =
        sortCards(queryCards(m_boardCards, *view, m_fields, *board, m_search, clock, &m_searchCache), *view, m_fields);
    m_toolbar->setData(board, *view, m_fields, m_viewCards.size());
    if (view->type == u"kanban") {
        m_kanban->setData(doc, board, *view, groupCards(m_viewCards, *view, m_fields, *board), m_fields);
        m_body->setCurrentWidget(m_kanban);
    } else {
        // Table, calendar and gallery views come with their own screens.
        m_emptyView->setText(QStringLiteral("La vista “%1” arriverà presto: intanto le card si vedono nelle viste "
                                            "Kanban.")
                                 .arg(view->name));
        m_body->setCurrentWidget(m_emptyView);
    }
}

void BoardPage::refreshHeader() {
    const Ptr<Board>& board = m_board;
    const WorkspaceDocument& doc = m_doc;
    const Ptr<Workstream> workstream = board->workstreamId ? findWorkstream(doc, *board->workstreamId) : nullptr;
    m_breadcrumb->setVisible(workstream != nullptr);
    if (workstream) {
        m_workstream->setText(workstream->icon + QLatin1Char(' ') + workstream->name);
    }
    m_icon->setEmoji(board->icon);
    if (m_title->text() != board->title) {
        m_title->setText(board->title);
    }
    m_title->setFixedWidth(titleWidth(board->title));
    m_star->setIcon(lineIcon(board->favorite ? LineIcon::StarFilled : LineIcon::Star,
                              board->favorite ? theme().tone(u"cream").strong : theme().color(ThemeColor::Ink2)));
    m_star->setToolTip(board->favorite ? QStringLiteral("Rimuovi dai preferiti")
                                       : QStringLiteral("Aggiungi ai preferiti"));
    m_tabs->setBoard(board, m_tab);

    QPalette body = m_body->palette();
    body.setColor(QPalette::Window, mix(theme().color(ThemeColor::BgApp), theme().tone(board->color).background,
                                        theme().isDark() ? 0.18 : 0.28));
    m_body->setPalette(body);
}

void BoardPage::createCardAndOpen() {
    createCard(m_store, m_boardId, {}, {CardPosition::End, true});
}

void BoardPage::createFromTemplate(const QString& templateId) {
    createCardFromTemplate(m_store, m_boardId, templateId);
}

void BoardPage::exportCsv() {
    if (!m_board) {
        return;
    }
    // An empty view (filters hiding everything) or no view at all exports the whole board.
    const RecordList<Card>& cards = activeView() && !m_viewCards.isEmpty() ? m_viewCards : m_boardCards;
    const Clock& clock = m_store.clock();
    const QString csv = cardsToCsv(cards, m_fields, clock);
    AppStore* store = &m_store;
    m_store.storage().exportFile(
        exportFileName(m_board->title, QStringLiteral("csv"), clock), csv, [store](const StorageReply& reply) {
            // A failed export says nothing: the host's error has no message for it.
            if (!reply.ok()) {
                // The host's reason, so the person knows what to fix (a full disk, a missing folder).
                store->toast(QStringLiteral("Esportazione non riuscita: %1").arg(reply.error));
                return;
            }
            store->toast(reply.value.isString() ? QStringLiteral("CSV salvato in %1").arg(reply.value.toString())
                                                : QStringLiteral("CSV esportato"));
        });
}

void BoardPage::duplicate() {
    if (const std::optional<QString> copy = duplicateBoard(m_store, m_boardId)) {
        m_store.navigate(Route::board(*copy));
    }
}

void BoardPage::confirmDelete() {
    if (!m_board) {
        return;
    }
    const QString title = QStringLiteral("Eliminare “%1”?").arg(m_board->title);
    const QString message =
        QStringLiteral("Verranno eliminate anche %1 card e gli sprint della board. Puoi annullare con %2Z.")
            .arg(m_boardCards.size())
            .arg(modifierHint());
    AppStore* store = &m_store;
    const QString boardId = m_boardId;
    confirm(title, message, QStringLiteral("Elimina board"), true).then(this, [store, boardId](bool yes) {
        if (yes) {
            deleteBoard(*store, boardId);
        }
    });
}

void BoardPage::openBoardMenu() {
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("boardMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    auto* menu = new Menu;
    const auto entry = [&](const QString& name, const QString& label, LineIcon icon, std::function<void()> act) {
        MenuItem* item = menu->addItem(label, icon);
        item->setObjectName(name);
        closeThenRun(item, popover, std::move(act));
        return item;
    };
    entry(QStringLiteral("boardSettings"), QStringLiteral("Impostazioni board"), LineIcon::Settings,
          [this] { m_settingsSection = QStringLiteral("general"); });
    entry(QStringLiteral("exportCsv"), QStringLiteral("Esporta CSV"), LineIcon::Export, [this] { exportCsv(); });
    entry(QStringLiteral("duplicateBoard"), QStringLiteral("Duplica board"), LineIcon::Duplicate,
          [this] { duplicate(); });
    menu->addSeparator();
    entry(QStringLiteral("deleteBoard"), QStringLiteral("Elimina board"), LineIcon::Trash, [this] {
        confirmDelete();
    })->setDanger(true);
    popover->setContent(menu);
    m_menu = popover;
    popover->open(PopoverAnchor::at(m_menuButton));
}

} // namespace velaro
