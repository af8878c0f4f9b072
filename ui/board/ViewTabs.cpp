/*
 * Shows a board's views as a row of tabs, followed by the "+" button and, for scrum boards, the
 * backlog and sprint tabs. The widgets hold no lasting state: rebuild discards them and creates
 * them again from m_board, m_active and m_renaming, after a new board or tab, a theme change, or
 * the start or end of a rename. Edits go to the store through updateBoard. A chosen tab is only
 * announced with tabChosen; it becomes the active one when setBoard is called with it.
 */
#include "ui/board/ViewTabs.h"

#include "core/domain/BoardTemplates.h"
#include "core/operations/BoardOperations.h"
#include "core/util/Ids.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>

namespace velaro {

namespace {

LineIcon viewIcon(QStringView type) {
    if (type == u"table") {
        return LineIcon::Table;
    }
    if (type == u"calendar") {
        return LineIcon::Calendar;
    }
    if (type == u"gallery") {
        return LineIcon::Gallery;
    }
    // Kanban itself and any unknown type end up here.
    return LineIcon::Kanban;
}

struct ViewType {
    const char* type;
    const char* label;
};

// The order is that of the add menu. The type strings must match those viewIcon compares with, or
// the entry gets the kanban icon.
constexpr ViewType kViewTypes[] = {
    {"kanban", "Kanban"}, {"table", "Tabella"}, {"calendar", "Calendario"}, {"gallery", "Galleria"}};

// The colours are written into the text, so a style sheet already set does not follow the theme;
// that is why the theme's change signal leads to rebuild. HexArgb keeps the alpha of translucent
// colours, which the plain name() would drop.
QString tabStyle() {
    return QStringLiteral("QToolButton { border: none; border-radius: %1px; padding: 5px 10px; color: %2; }"
                          "QToolButton:hover { background: %3; }"
                          "QToolButton:checked { background: %4; color: %5; font-weight: 600; }")
        .arg(int(Theme::RadiusSm))
        .arg(theme().color(ThemeColor::Ink2).name())
        .arg(theme().color(ThemeColor::BgHover).name(QColor::HexArgb))
        .arg(theme().color(ThemeColor::BgRaised).name(QColor::HexArgb))
        .arg(theme().color(ThemeColor::Ink).name());
}

} // namespace

// The base class is not called: it would treat the double click as another press, and the release
// after it would emit a second clicked.
void ViewTabButton::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT doubleClicked();
}

ViewTabs::ViewTabs(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("viewTabs"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(24, 6, 24, 6);
    m_row->setSpacing(4);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addView"));
    m_add->setToolTip(tr("Aggiungi vista"));
    m_add->setAutoRaise(true);
    m_add->setFixedSize(28, 28);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QToolButton::clicked, this, &ViewTabs::openAddMenu);
    // The "+" and the stretch after it are permanent and stay out of m_items. rebuild relies on
    // this, since it finds every insert position from the "+".
    m_row->addWidget(m_add);
    m_row->addStretch(1);
    connect(&theme(), &Theme::changed, this, &ViewTabs::rebuild);
}

void ViewTabs::setBoard(const Ptr<Board>& board, const QString& activeTab) {
    // Leaving the row alone when nothing changed also keeps a rename in progress, with its typed
    // text and focus.
    if (board == m_board && activeTab == m_active) {
        return;
    }
    m_board = board;
    m_active = activeTab;
    rebuild();
}

ViewTabButton* ViewTabs::addTab(const QString& tab, const QString& label, LineIcon icon) {
    auto* button = new ViewTabButton(this);
    button->setObjectName(QStringLiteral("viewTab:") + tab);
    button->setText(label);
    button->setIcon(lineIcon(icon, ThemeColor::Ink2, 15));
    button->setIconSize(iconBesideLabelSize(15));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setChecked(tab == m_active);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(uiFont(13, tab == m_active ? QFont::DemiBold : QFont::Normal));
    button->setStyleSheet(tabStyle());
    connect(button, &QToolButton::clicked, this, [this, button, tab] {
        // A checkable button has already toggled itself when clicked arrives. This puts the mark
        // back to the real active tab, so it moves only once setBoard confirms the choice.
        button->setChecked(tab == m_active);
        // Clicking another tab selects it; clicking the active one opens its menu. The lookup in
        // the board leaves out the scrum tabs, which have no view behind them.
        if (tab != m_active) {
            Q_EMIT tabChosen(tab);
        } else if (m_board && m_board->view(tab)) {
            openViewMenu(button, tab);
        }
    });
    // Inserting at the index of the "+" pushes it to the right, so tabs keep the order of the
    // calls: A then B gives A, B, "+".
    m_row->insertWidget(m_row->indexOf(m_add), button);
    m_items.append(button);
    return button;
}

void ViewTabs::rebuild() {
    // Deletion is deferred because a rebuild can start inside a signal of one of these items, such
    // as a tab's double click or the rename field's editingFinished.
    for (QWidget* item : std::as_const(m_items)) {
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    m_renameField = nullptr;
    m_add->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2));
    if (!m_board) {
        return;
    }
    for (const BoardView& view : m_board->views) {
        // The view being renamed gets a text field in the place of its tab.
        if (view.id == m_renaming) {
            auto* field = new QLineEdit(view.name, this);
            field->setObjectName(QStringLiteral("viewRename"));
            field->setFixedWidth(kRenameWidth);
            styleField(field);
            connect(field, &QLineEdit::editingFinished, this, &ViewTabs::finishRenaming);
            m_row->insertWidget(m_row->indexOf(m_add), field);
            m_items.append(field);
            m_renameField = field;
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            continue;
        }
        ViewTabButton* button = addTab(view.id, view.name, viewIcon(view.type));
        const QString id = view.id;
        connect(button, &ViewTabButton::doubleClicked, this, [this, id] { startRenaming(id); });
    }
    if (m_board->scrumEnabled) {
        auto* separator = new QWidget(this);
        separator->setFixedSize(1, 18);
        separator->setStyleSheet(
            QStringLiteral("background: %1;").arg(theme().color(ThemeColor::Line).name(QColor::HexArgb)));
        m_row->insertWidget(m_row->indexOf(m_add), separator);
        m_items.append(separator);
        ViewTabButton* backlog = addTab(QStringLiteral("backlog"), tr("Backlog"), LineIcon::List);
        ViewTabButton* sprint = addTab(QStringLiteral("sprint"), tr("Sprint"), LineIcon::Timer);
        // addTab has put these before the "+", so they are taken out first; otherwise they would
        // count in its index. With views A and B the "+" is then at 2, and the three go to 3, 4
        // and 5, ahead of the stretch.
        for (QWidget* item :
             {static_cast<QWidget*>(separator), static_cast<QWidget*>(backlog), static_cast<QWidget*>(sprint)}) {
            m_row->removeWidget(item);
        }
        // After the "+": the scrum tabs are not views.
        const int after = m_row->indexOf(m_add) + 1;
        m_row->insertWidget(after, separator);
        m_row->insertWidget(after + 1, backlog);
        m_row->insertWidget(after + 2, sprint);
    }
}

void ViewTabs::startRenaming(const QString& viewId) {
    // Must be set before the rebuild, which reads it to decide where the field goes. Nothing is
    // stored until the rename ends.
    m_renaming = viewId;
    rebuild();
}

void ViewTabs::finishRenaming() {
    // editingFinished can come twice, for Return and again when the field loses focus as it is
    // hidden. The first call empties m_renaming, so the second stops here.
    if (!m_renameField || m_renaming.isEmpty() || !m_board) {
        return;
    }
    const QString name = m_renameField->text().trimmed();
    // Cleared before the store is updated: if that update leads to a rebuild, it must create a
    // normal tab and not a new rename field.
    const QString viewId = std::exchange(m_renaming, QString());
    m_renameField = nullptr;
    // A blank name keeps the old one.
    if (!name.isEmpty()) {
        updateBoard(m_store, m_board->id, tr("Rinomina vista"), [&](Board& board, DocumentDraft&) {
            for (BoardView& view : board.views) {
                if (view.id == viewId) {
                    view.name = name;
                }
            }
        });
    }
    // Needed for a blank name too, where no store update happens and the field still has to give
    // way to the tab.
    rebuild();
}

void ViewTabs::openViewMenu(QWidget* anchor, const QString& viewId) {
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("viewMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* menu = new Menu;
    // The entries keep ids rather than m_board, which may be a different board by the time one is
    // clicked. The caller has checked that m_board is set.
    const QString boardId = m_board->id;
    // Captures the menu and the popover by reference, so it may be used only within this method.
    // The actions passed to it run later and therefore capture by value.
    const auto entry = [&](const QString& name, const QString& label, std::function<void()> act) {
        MenuItem* item = menu->addItem(label);
        item->setObjectName(name);
        closeThenRun(item, popover, std::move(act));
        return item;
    };
    entry(QStringLiteral("renameView"), tr("Rinomina vista"), [this, viewId] { startRenaming(viewId); });
    entry(QStringLiteral("duplicateView"), tr("Duplica vista"), [this, boardId, viewId] {
        // Created outside the update so that the same id can be announced afterwards, once the
        // store has the copy.
        const QString copyId = newId(QStringLiteral("v"), m_store.clock());
        updateBoard(m_store, boardId, tr("Duplica vista"), [&](Board& board, DocumentDraft&) {
            for (qsizetype i = 0; i < board.views.size(); ++i) {
                if (board.views[i].id == viewId) {
                    BoardView copy = board.views[i];
                    copy.id = copyId;
                    copy.name = copy.name + QStringLiteral(" (copia)");
                    for (ViewFilter& filter : copy.filters) {
                        // The filters panel finds conditions by id, so the copy gets ids of its
                        // own instead of sharing those of the original.
                        filter.id = newId(QStringLiteral("f"), m_store.clock());
                    }
                    // Goes right after the original: a view at index 1 gets its copy at 2. The
                    // loop ends here because the list has just changed under it.
                    board.views.insert(i + 1, copy);
                    break;
                }
            }
        });
        Q_EMIT tabChosen(copyId);
    });
    MenuItem* remove = entry(QStringLiteral("deleteView"), tr("Elimina vista"), [this, boardId, viewId] {
        updateBoard(m_store, boardId, tr("Elimina vista"), [&](Board& board, DocumentDraft&) {
            // Checked again although the entry is disabled for a single view, since the board may
            // have lost views while the menu was open. A board thus keeps its last view.
            if (board.views.size() > 1) {
                board.views.removeIf([&](const BoardView& view) { return view.id == viewId; });
            }
        });
        // Read again from the store, because m_board may still be the board from before the
        // deletion.
        if (const Ptr<Board> board = findBoard(m_store.data(), boardId); board && !board->views.isEmpty()) {
            Q_EMIT tabChosen(board->views.first().id);
        }
    });
    remove->setDanger(true);
    remove->setEnabled(m_board->views.size() > 1);
    popover->setContent(menu);
    popover->open(PopoverAnchor::at(anchor));
}

void ViewTabs::openAddMenu() {
    if (!m_board) {
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("addViewMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* menu = new Menu;
    const QString boardId = m_board->id;
    for (const ViewType& type : kViewTypes) {
        MenuItem* item = menu->addItem(QString::fromUtf8(type.label), viewIcon(QString::fromLatin1(type.type)));
        item->setObjectName(QStringLiteral("addView:") + QLatin1String(type.type));
        const QString typeId = QLatin1String(type.type);
        const QString label = QString::fromUtf8(type.label);
        closeThenRun(item, popover, [this, boardId, typeId, label] {
            // Built before the update so that its id is known for tabChosen. Appended last, it
            // shows up just before the "+".
            const BoardView view = newView(typeId, label, {}, m_store.clock());
            updateBoard(m_store, boardId, tr("Nuova vista"),
                        [&](Board& board, DocumentDraft&) { board.views.append(view); });
            Q_EMIT tabChosen(view.id);
        });
    }
    popover->setContent(menu);
    popover->open(PopoverAnchor::at(m_add));
}

} // namespace velaro
