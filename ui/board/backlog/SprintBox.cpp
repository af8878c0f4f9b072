/*
 * Shows one sprint and turns clicks and edits on it into store operations. The constructor builds
 * the widgets once, and setSprint fills them from the sprint and the ids of its cards. The
 * handlers never change m_sprint themselves: they pass its id to updateSprint, startSprint or
 * deleteSprint, or to the dialog that closes the sprint. Dates, goal and card list sit in one
 * container that collapsing hides, while the head and the action line stay outside it.
 */
#include "ui/board/backlog/SprintBox.h"

#include "core/query/FieldValue.h"
#include "core/scrum/SprintOperations.h"
#include "core/util/Dates.h"
#include "ui/board/backlog/BacklogView.h"
#include "ui/board/backlog/CardRowList.h"
#include "ui/board/backlog/CloseSprintDialog.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velaro {

namespace {

Button* headAction(const QString& objectName, const QString& text, LineIcon icon, QWidget* parent) {
    auto* button = new Button(text, Button::Style::Secondary, parent);
    button->setObjectName(objectName);
    button->setIcon(lineIcon(icon, ThemeColor::Ink2, 14));
    return button;
}

// Estimates 8.5 px a character, cut to a whole number, and never goes under 70 px so that a short
// name stays easy to click: 8 characters give 68 and so 70, 20 characters give 170.
int nameWidth(const QString& name) {
    return std::max(70, int(8.5 * name.size()));
}

} // namespace

// Name, figures, dates and goal stay blank here, so setSprint has to follow before the box is
// shown. The handlers capture this and read m_sprint when they run, not the sprint argument, so
// they act on whatever sprint object setSprint stored last.
SprintBox::SprintBox(BacklogView& view, const Ptr<Sprint>& sprint, QWidget* parent)
    : QWidget(parent), m_view(view), m_sprint(sprint) {
    setObjectName(QStringLiteral("sprintBox:") + sprint->id);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    m_chevron = new QToolButton(this);
    m_chevron->setObjectName(QStringLiteral("sprintChevron"));
    m_chevron->setAutoRaise(true);
    m_chevron->setFixedSize(22, 22);
    m_chevron->setCursor(Qt::PointingHandCursor);
    // The chevron takes focus from the Tab key but not from a click, so collapsing with the mouse
    // doesn't pull focus out of a field being edited.
    m_chevron->setFocusPolicy(Qt::TabFocus);
    connect(m_chevron, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    head->addWidget(m_chevron);

    m_name = new InlineField(InlineField::Mode::SingleLine, this);
    m_name->setObjectName(QStringLiteral("sprintName"));
    m_name->setTextFont(uiFont(14, QFont::DemiBold));
    connect(m_name, &InlineField::edited, this, [this](const QString& text) {
        // The field is resized to the new text at once, without waiting for setSprint. The store
        // is only written when the name really differs.
        m_name->setFixedWidth(nameWidth(text));
        if (text != m_sprint->name) {
            updateSprint(m_view.store(), m_sprint->id, {{QStringLiteral("name"), text}});
        }
    });
    head->addWidget(m_name);
    m_state = new Chip(QString(), QStringLiteral("teal"), this);
    m_state->setObjectName(QStringLiteral("sprintState"));
    m_state->setSize(Chip::Size::Small);
    head->addWidget(m_state);
    head->addStretch(1);
    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("sprintFigures"));
    m_figures->setFont(uiFont(12));
    setTextColor(m_figures, ThemeColor::Ink2);
    head->addWidget(m_figures);

    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("sprintMenuButton"));
    m_more->setAutoRaise(true);
    m_more->setFixedSize(26, 26);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setIcon(lineIcon(LineIcon::Ellipsis, ThemeColor::Ink2, 14));
    connect(m_more, &QToolButton::clicked, this, &SprintBox::openMenu);
    head->addWidget(m_more);
    column->addLayout(head);

    // The actions stand on their own line under the name: the side column is too narrow for both.
    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    // The left margin of 28 is the chevron's 22 plus the head's spacing of 6, which lines the
    // buttons up with the sprint's name.
    actions->setContentsMargins(28, 0, 0, 0);
    actions->setSpacing(6);
    m_start = headAction(QStringLiteral("startSprint"), tr("Avvia"), LineIcon::Play, m_actions);
    connect(m_start, &QAbstractButton::clicked, this, [this] { startSprint(m_view.store(), m_sprint->id); });
    actions->addWidget(m_start);
    m_openBoard = headAction(QStringLiteral("openSprintBoard"), tr("Apri board sprint"), LineIcon::Kanban, m_actions);
    connect(m_openBoard, &QAbstractButton::clicked, this, [this] { m_view.showSprintBoard(m_sprint->id); });
    actions->addWidget(m_openBoard);
    m_close = headAction(QStringLiteral("closeSprint"), tr("Chiudi"), LineIcon::Stop, m_actions);
    connect(m_close, &QAbstractButton::clicked, this, &SprintBox::openCloseDialog);
    actions->addWidget(m_close);
    actions->addStretch(1);

    m_details = new QWidget(this);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(8);
    auto* dates = new QHBoxLayout;
    dates->setSpacing(6);
    // Builds either date field; member is the sprint property it writes. The inner handler copies
    // field and member because it outlives this constructor, while the outer lambda can capture by
    // reference since it is only called here.
    const auto dateField = [&](const QString& name, const QString& member) {
        auto* field = new DateField(view.store().clock(), m_details);
        field->setObjectName(name);
        field->setFixedWidth(128);
        connect(field, &DateField::dateEdited, this, [this, field, member](const Nullable<QString>& date) {
            if (date) {
                updateSprint(m_view.store(), m_sprint->id, {{member, *date}});
            } else {
                // A sprint always has both dates: a cleared field shows the date again.
                field->setDate(member == u"startDate" ? m_sprint->startDate : m_sprint->endDate);
            }
        });
        return field;
    };
    m_startDate = dateField(QStringLiteral("sprintStart"), QStringLiteral("startDate"));
    m_endDate = dateField(QStringLiteral("sprintEnd"), QStringLiteral("endDate"));
    auto* arrow = new QLabel(QStringLiteral("→"), m_details);
    setTextColor(arrow, ThemeColor::Ink3);
    dates->addWidget(m_startDate);
    dates->addWidget(arrow);
    dates->addWidget(m_endDate);
    m_goal = new QLineEdit(m_details);
    m_goal->setObjectName(QStringLiteral("sprintGoal"));
    m_goal->setPlaceholderText(tr("Obiettivo dello sprint…"));
    m_goal->setMinimumWidth(80);
    styleField(m_goal);
    // textEdited fires for typing but not for setText, so when setSprint fills in the goal nothing
    // is written back to the store. Each keystroke is an update of its own.
    connect(m_goal, &QLineEdit::textEdited, this, [this](const QString& text) {
        updateSprint(m_view.store(), m_sprint->id, {{QStringLiteral("goal"), text}});
    });
    dates->addWidget(m_goal, 1);
    details->addLayout(dates);
    m_list = new CardRowList(view, sprint->id, tr("Trascina qui le card dal backlog"), m_details);
    details->addWidget(m_list);
    column->addWidget(m_actions);
    column->addWidget(m_details);
    repaintOnThemeChange(this);
    // Gives the chevron its first icon and tooltip, and so needs both m_chevron and m_details to
    // exist.
    setCollapsed(false);
}

// m_sprint is replaced first because refreshFigures and paintEvent read the state from it. Name
// and goal are left alone while they have focus, so a refresh that arrives during typing doesn't
// overwrite the text or move the cursor.
void SprintBox::setSprint(const Ptr<Sprint>& sprint, bool otherActive, const QStringList& cards) {
    m_sprint = sprint;
    const bool active = sprint->state == u"active";
    if (m_name->text() != sprint->name && !m_name->hasFocus()) {
        m_name->setText(sprint->name);
    }
    m_name->setFixedWidth(nameWidth(sprint->name));
    if (active) {
        // A sprint that ends in 3 days reads "3 gg" and one that ends today "0 gg"; only a
        // negative count reads as expired.
        const int days = daysFromToday(sprint->endDate, m_view.store().clock());
        m_state->setText(tr("Attivo · ") + (days < 0 ? tr("scaduto") : tr("%1 gg").arg(days)));
    }
    m_state->setVisible(active);
    m_start->setVisible(sprint->state == u"planned");
    // Only one sprint of the board is started at a time from here: while another is active the
    // button stays visible but disabled, and its tooltip says why.
    m_start->setEnabled(!otherActive);
    m_start->setToolTip(otherActive ? tr("Chiudi prima lo sprint attivo") : tr("Avvia lo sprint"));
    m_openBoard->setVisible(active);
    m_close->setVisible(active);
    // For any state other than planned or active the whole line is hidden, so it takes no height
    // in the layout.
    m_actions->setVisible(sprint->state == u"planned" || active);
    m_startDate->setDate(sprint->startDate);
    m_endDate->setDate(sprint->endDate);
    if (m_goal->text() != sprint->goal && !m_goal->hasFocus()) {
        m_goal->setText(sprint->goal);
        m_goal->setCursorPosition(0); // a long goal reads from its start
    }
    // The list is only reset when the ids or their order changed. This has to come before
    // refreshFigures, which counts what the list holds.
    if (m_list->cards() != cards) {
        m_list->setCards(cards);
    }
    refreshFigures();
    update();
}

// A card without points adds 0, and an id that finds no card adds no points but still counts in
// the number of cards. With cards of 3 points done, 5 open and one without points, an active
// sprint shows 3/8 pt and 3 cards, any other 8 pt and 3 cards.
void SprintBox::refreshFigures() {
    double total = 0;
    double done = 0;
    const QStringList& cards = m_list->cards();
    for (const QString& id : cards) {
        if (const Ptr<Card> card = m_view.card(id)) {
            total += card->points.value_or(0);
            if (isDoneStatus(m_view.board(), card->status)) {
                done += card->points.value_or(0);
            }
        }
    }
    const QString count = tr("%1 card").arg(cards.size());
    m_figures->setText(m_sprint->state == u"active"
                           ? tr("%1/%2 pt · %3").arg(numberText(done), numberText(total), count)
                           : tr("%1 pt · %2").arg(numberText(total), count));
}

void SprintBox::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    m_details->setVisible(!collapsed);
    m_chevron->setIcon(lineIcon(collapsed ? LineIcon::ChevronRight : LineIcon::ChevronDown, ThemeColor::Ink2, 14));
    m_chevron->setToolTip(collapsed ? tr("Espandi") : tr("Comprimi"));
}

void SprintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = m_sprint->state == u"active";
    const Tone teal = theme().tone(u"teal");
    painter.setPen(QPen(active ? withAlpha(teal.strong, 0.55) : theme().color(ThemeColor::Line), 1));
    painter.setBrush(active ? withAlpha(teal.background, theme().isDark() ? 0.35 : 0.6)
                            : theme().color(ThemeColor::BgSurface));
    // The half-pixel inset puts the centre of the 1 px outline in the middle of the edge pixels;
    // on the bare rect half of the line would fall outside the widget and be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
}

void SprintBox::openMenu() {
    // A click while the menu is open closes it. The popover deletes itself on closing and m_menu
    // is a QPointer, so it turns null by itself and the next click builds a new menu.
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("sprintMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    auto* menu = new Menu;
    MenuItem* remove = menu->addItem(tr("Elimina sprint"), LineIcon::Trash);
    remove->setObjectName(QStringLiteral("deleteSprint"));
    remove->setDanger(true);
    closeThenRun(remove, popover, [this] { confirmDelete(); });
    popover->setContent(menu);
    m_menu = popover;
    popover->open(PopoverAnchor::at(m_more));
}

void SprintBox::confirmDelete() {
    // The answer arrives later, when setSprint may have replaced m_sprint. The store and id are
    // therefore taken now, and the deletion applies to the sprint named in the question.
    AppStore* store = &m_view.store();
    const QString id = m_sprint->id;
    confirm(tr("Eliminare %1?").arg(m_sprint->name), tr("Le card tornano nel backlog."), tr("Elimina"), true)
        .then(this, [store, id](bool yes) {
            if (yes) {
                deleteSprint(*store, id);
            }
        });
}

void SprintBox::openCloseDialog() {
    // No pointer is kept: the dialog sets WA_DeleteOnClose on itself.
    auto* dialog = new CloseSprintDialog(m_view.store(), m_sprint->id, this);
    dialog->open();
}

} // namespace velaro
