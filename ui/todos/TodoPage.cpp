#include "ui/todos/TodoPage.h"

#include "core/todos/TodoOperations.h"
#include "ui/todos/QuickTodoField.h"
#include "ui/todos/TodoListView.h"
#include "ui/todos/TodoNavigation.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/IconPicker.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace velaro {

TodoPage::TodoPage(AppStore& store, const Route& route, QWidget* parent)
    : QWidget(parent), m_store(store),
      m_source(
          store, this,
          [](const WorkspaceDocument& doc) { return std::make_tuple(doc.todos, doc.todoLists, doc.cards); },
          [this](const auto&) { refresh(); }) {
    setObjectName(QStringLiteral("todoPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    auto* body = new QHBoxLayout;
    body->setContentsMargins(12, 4, 24, 0);
    body->setSpacing(24);
    m_navigation = new TodoNavigation(this);
    auto* navScroll = new QScrollArea(this);
    navScroll->setObjectName(QStringLiteral("todoNavigationScroll"));
    navScroll->setFrameShape(QFrame::NoFrame);
    navScroll->setWidgetResizable(true);
    navScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navScroll->setFixedWidth(TodoNavigation::kWidth);
    navScroll->setWidget(m_navigation);
    navScroll->viewport()->setAutoFillBackground(false);
    navScroll->setAutoFillBackground(false);
    body->addWidget(navScroll);

    // The main column: a sheet at most 820 px wide.
    auto* sheet = new QWidget(this);
    sheet->setObjectName(QStringLiteral("todoSheet"));
    sheet->setMaximumWidth(TodoListView::kMaxWidth);
    auto* main = new QVBoxLayout(sheet);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(12);
    main->addWidget(buildHead());
    m_quick = new QuickTodoField(store, sheet);
    main->addWidget(m_quick);
    m_list = new TodoListView(store, sheet);
    main->addWidget(m_list, 1);
    body->addWidget(sheet, 1);
    body->addStretch(0);
    column->addLayout(body, 1);

    connect(m_navigation, &TodoNavigation::listChosen, this,
            [this](const QString& listId) { m_store.navigate(Route::todo(listId)); });
    connect(m_navigation, &TodoNavigation::newListRequested, this,
            [this] { m_store.navigate(Route::todo(createTodoList(m_store))); });
    connect(&store, &AppStore::routeChanged, this, [this] {
        // Routes to other pages are ignored, so m_listId keeps its last value while another page
        // is current.
        if (m_store.route().page == PageId::Todo) {
            showList(m_store.route().listId);
        }
    });
    // Today's list follows midnight without a change to the document.
    connect(new DayWatch(store.clock(), this), &DayWatch::dayChanged, this, &TodoPage::refresh);
    // Has to stay last: it ends in refresh(), which uses the navigation, the heads, the quick
    // field and the list view.
    showList(route.listId);
}

QWidget* TodoPage::buildHeader() {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("todoHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 18, 24, 14);
    row->setSpacing(10);
    auto* emoji = new QLabel(QStringLiteral("✅"), header);
    emoji->setFont(emojiFont(22));
    auto* title = new QLabel(tr("Todo"), header);
    title->setObjectName(QStringLiteral("todoPageTitle"));
    title->setFont(uiDisplayFont(26, QFont::DemiBold));
    setTextColor(title, ThemeColor::Ink);
    auto* hint = new QLabel(tr("%1⇧T per aggiungere da ovunque").arg(modifierKey()), header);
    hint->setObjectName(QStringLiteral("todoShortcutHint"));
    hint->setFont(uiFont(12));
    setTextColor(hint, ThemeColor::Ink3);
    row->addWidget(emoji);
    row->addWidget(title);
    row->addWidget(hint, 0, Qt::AlignBottom);
    row->addStretch(1);
    return header;
}

// Builds three alternative heads in one stack, and refresh() picks one by the kind of the shown
// list. The smart head only displays text, the user head can be edited, and the unknown head is an
// empty strip.
QWidget* TodoPage::buildHead() {
    m_heads = new QStackedWidget(this);
    m_heads->setObjectName(QStringLiteral("todoListHead"));

    m_smartHead = new QWidget(m_heads);
    auto* smart = new QHBoxLayout(m_smartHead);
    smart->setContentsMargins(4, 6, 0, 2);
    smart->setSpacing(10);
    m_smartIcon = new QLabel(m_smartHead);
    m_smartIcon->setFixedSize(24, 24);
    m_title = new QLabel(m_smartHead);
    m_title->setObjectName(QStringLiteral("todoListTitle"));
    m_title->setFont(uiDisplayFont(22, QFont::DemiBold));
    setTextColor(m_title, ThemeColor::Ink);
    m_subtitle = new QLabel(m_smartHead);
    m_subtitle->setObjectName(QStringLiteral("todoListSubtitle"));
    m_subtitle->setFont(uiFont(14));
    setTextColor(m_subtitle, ThemeColor::Ink3);
    smart->addWidget(m_smartIcon);
    smart->addWidget(m_title);
    smart->addWidget(m_subtitle, 0, Qt::AlignBaseline);
    smart->addStretch(1);
    m_heads->addWidget(m_smartHead);

    m_userHead = new QWidget(m_heads);
    auto* user = new QHBoxLayout(m_userHead);
    user->setContentsMargins(0, 2, 0, 2);
    user->setSpacing(8);
    m_listIcon = new IconPicker(m_userHead);
    m_listIcon->setObjectName(QStringLiteral("todoListIcon"));
    m_listIcon->setSide(34);
    connect(m_listIcon, &IconPicker::iconPicked, this, [this](const QString& emoji) {
        updateTodoList(m_store, m_listId, {{QStringLiteral("icon"), emoji}});
    });
    m_listName = new QLineEdit(m_userHead);
    m_listName->setObjectName(QStringLiteral("todoListName"));
    m_listName->setFrame(false);
    m_listName->setFont(uiDisplayFont(22, QFont::DemiBold));
    m_listName->setPlaceholderText(tr("Nome della lista"));
    setThemedStyleSheet(m_listName,
                        [] { return QStringLiteral("QLineEdit { background: transparent; border: none; }"); });
    setTextColor(m_listName, ThemeColor::Ink);
    // textEdited fires for the user's typing but not for setText(), so when refresh() fills in the
    // name it is not written back to the store. Each edit is stored at once; there is no separate
    // save step.
    connect(m_listName, &QLineEdit::textEdited, this, [this](const QString& name) {
        updateTodoList(m_store, m_listId, {{QStringLiteral("name"), name}});
    });
    // m_list is created only after this function returns. That works because the lambda reads the
    // member when Return is pressed, not when the connection is made.
    connect(m_listName, &QLineEdit::returnPressed, m_listName, [this] { m_list->setFocus(); });
    m_listMenu = new QToolButton(m_userHead);
    m_listMenu->setObjectName(QStringLiteral("todoListMenu"));
    m_listMenu->setAutoRaise(true);
    m_listMenu->setCursor(Qt::PointingHandCursor);
    m_listMenu->setIcon(lineIcon(LineIcon::Ellipsis, ThemeColor::Ink2));
    m_listMenu->setToolTip(tr("Altro"));
    m_listMenu->setAccessibleName(tr("Altro"));
    m_listMenu->setFixedSize(30, 30);
    connect(m_listMenu, &QToolButton::clicked, this, &TodoPage::openListMenu);
    user->addWidget(m_listIcon);
    user->addWidget(m_listName, 1);
    user->addWidget(m_listMenu);
    m_heads->addWidget(m_userHead);

    m_unknownHead = new QWidget(m_heads);
    m_unknownHead->setFixedHeight(8);
    m_heads->addWidget(m_unknownHead);
    return m_heads;
}

void TodoPage::showList(const QString& listId) {
    // An empty id means the "today" list, so m_listId is never empty once a list has been shown.
    m_listId = listId.isEmpty() ? QStringLiteral("today") : listId;
    // An open menu belongs to the list being left. Its handlers write to m_listId, so if it stayed
    // open a colour picked there would go to the new list.
    if (m_menu) {
        m_menu->close();
    }
    refresh();
}

// Derives the whole page from the store's data, m_listId and the clock. It runs after a route
// change, a change in the watched data and a new day, so it must be fine to call it repeatedly
// with nothing changed.
void TodoPage::refresh() {
    const WorkspaceDocument& doc = m_store.data();
    const TodoListContent content = todoListContent(doc, m_listId, m_store.clock());
    m_navigation->setItems(todoNavigation(doc, m_store.clock()));
    m_navigation->setCurrent(m_listId);

    switch (content.kind) {
    case TodoListKind::Smart: {
        m_heads->setCurrentWidget(m_smartHead);
        m_title->setText(content.title);
        m_subtitle->setText(content.subtitle);
        // Hidden rather than left blank, so the layout does not keep spacing for an empty label.
        m_subtitle->setVisible(!content.subtitle.isEmpty());
        if (const SmartList* smart = smartList(content.listId)) {
            if (const std::optional<LineIcon> icon = smartListIcon(smart->icon.toString())) {
                m_smartIcon->setPixmap(lineIcon(*icon, ThemeColor::Ink2, 22).pixmap(22, 22));
            }
        }
        break;
    }
    case TodoListKind::User:
        m_heads->setCurrentWidget(m_userHead);
        m_listIcon->setEmoji(content.list->icon);
        // setText() moves the cursor to the end, so the field is not rewritten while the user
        // types in it. The text comparison also spares a needless reset when the stored name
        // already matches.
        if (m_listName->text() != content.list->name && !m_listName->hasFocus()) {
            m_listName->setText(content.list->name);
        }
        break;
    case TodoListKind::Unknown:
        m_heads->setCurrentWidget(m_unknownHead);
        break;
    }
    m_quick->setVisible(content.hasQuickEntry);
    m_quick->setTarget(content.quickEntry);
    m_list->setContent(content);
}

// Works as a toggle: a second call while the menu is open closes it. When m_listId names no list
// that findTodoList() can find, nothing opens.
void TodoPage::openListMenu() {
    const Ptr<TodoList> list = findTodoList(m_store.data(), m_listId);
    if (!list) {
        return;
    }
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("todoListMenuPopover"));
    // The popover is deleted once closed. m_menu is a QPointer and becomes null at that point, so
    // the checks on it here and in showList() never touch a deleted popover.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    popover->setRequestedWidth(200);
    auto* menu = new Menu;
    auto* swatches = new ColorSwatches;
    swatches->setObjectName(QStringLiteral("todoListColors"));
    swatches->setChosen(list->color);
    connect(swatches, &ColorSwatches::colorPicked, this, [this, swatches](const QString& color) {
        updateTodoList(m_store, m_listId, {{QStringLiteral("color"), color}});
        // refresh() does not reach into the menu, so the chosen swatch has to be marked here.
        swatches->setChosen(color);
    });
    menu->addWidget(swatches);
    menu->addSeparator();
    MenuItem* remove = menu->addItem(tr("Elimina lista"), LineIcon::Trash);
    remove->setObjectName(QStringLiteral("todoDeleteList"));
    remove->setDanger(true);
    connect(remove, &MenuItem::clicked, this, [this, popover] {
        // The menu is closed before the question appears, so the two are not open together.
        popover->close();
        confirmDeleteList();
    });
    popover->setContent(menu);
    m_menu = popover;
    popover->open(PopoverAnchor::at(m_listMenu));
}

// Asks first and deletes only on a yes. The list is looked up again here, because it may have gone
// since the menu was opened.
void TodoPage::confirmDeleteList() {
    const Ptr<TodoList> list = findTodoList(m_store.data(), m_listId);
    if (!list) {
        return;
    }
    // The id is copied because the answer comes later, when m_listId may already name another
    // list. The list deleted is then still the one named in the question.
    const QString listId = list->id;
    confirm(tr("Eliminare la lista “%1”?").arg(list->name), tr("I todo non vengono eliminati: tornano in Inbox."),
            tr("Elimina"), true)
        .then(this, [this, listId](bool yes) {
            if (yes) {
                deleteTodoList(m_store, listId);
                // The deleted list can no longer be shown, so the route moves to one that names no
                // list.
                m_store.navigate(Route::todo());
            }
        });
}

} // namespace velaro
