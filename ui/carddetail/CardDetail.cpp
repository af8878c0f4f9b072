/*
 * Shows the open card in a modal dialog: a top line with board, column and actions above two
 * scrolling columns. The store decides what is shown, and both of its change signals lead to one
 * method that finds the card, compares it with what was last drawn and redraws only on a
 * difference. When the card or its board cannot be found the dialog goes dormant and wakes once
 * they are back. The actions button opens a menu, from which a second one can move the card to
 * another board.
 */
#include "ui/carddetail/CardDetail.h"

#include "core/operations/CardOperations.h"
#include "ui/card/CardActions.h"
#include "ui/carddetail/CardMainColumn.h"
#include "ui/carddetail/CardSideColumn.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Shared by the actions menu and the move menu, which replace each other at the same button.
constexpr int kMenuWidth = 250;

// Asks for all the height its content wants, so that the dialog grows with the card up to the window's height
// and only then scrolls.
class ContentScroll : public QScrollArea {
public:
    explicit ContentScroll(QWidget* parent) : QScrollArea(parent) {}

    // QScrollArea's own hint is capped at a size based on the font, which would make a long card
    // scroll too early. The frame is added on both sides, top and bottom.
    QSize sizeHint() const override {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return QSize(content.width(), content.height() + 2 * frameWidth());
    }

protected:
    // A LayoutRequest on the content means its wanted size may have changed. updateGeometry makes
    // the surrounding layout ask sizeHint again. The event still goes to the base class, which
    // keeps its own handling of the content.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }
};

// The top line's bottom rule.
class TopLine : public QWidget {
public:
    explicit TopLine(QWidget* parent) : QWidget(parent) { repaintOnThemeChange(this); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // One pixel high on the last row: at a height of 49 it covers y 48. The colour is read at
        // each paint, so a repaint after a theme change is enough.
        painter.fillRect(QRect(0, height() - 1, width(), 1), theme().color(ThemeColor::Line));
    }
};

} // namespace

// Builds the empty frame once; the card's content comes from follow, which runs at the end and
// again on each store signal.
CardDetail::CardDetail(AppStore& store, QWidget* owner, CloudService* cloud)
    : Modal(owner), m_store(store), m_boardIcon(new QLabel), m_where(new QLabel), m_actions(nullptr), m_scroll(nullptr),
      m_main(nullptr), m_side(nullptr) {
    setObjectName(QStringLiteral("cardDetail"));
    setMaxWidth(kMaxWidth);
    setAnimatedEntrance(false);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new TopLine(body);
    top->setObjectName(QStringLiteral("cardTopLine"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(20, 10, 12, 10);
    topRow->setSpacing(8);
    // The two labels are created in the initialiser list, before the top line exists, so they get
    // their parent here.
    m_boardIcon->setParent(top);
    m_boardIcon->setFont(emojiFont(15));
    m_where->setParent(top);
    m_where->setObjectName(QStringLiteral("cardWhere"));
    m_where->setFont(uiFont(13));
    setTextColor(m_where, ThemeColor::Ink2);
    m_actions = iconButton(QStringLiteral("cardActions"), LineIcon::Ellipsis, tr("Azioni"), top, 28);
    // Reachable with Tab, but a mouse click does not take the focus from the field being edited.
    m_actions->setFocusPolicy(Qt::TabFocus);
    connect(m_actions, &QToolButton::clicked, this, &CardDetail::openActions);
    QToolButton* close = iconButton(QStringLiteral("cardClose"), LineIcon::Close, tr("Chiudi (Esc)"), top, 28);
    close->setFocusPolicy(Qt::TabFocus);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    topRow->addWidget(m_boardIcon);
    topRow->addWidget(m_where, 1);
    topRow->addWidget(m_actions);
    topRow->addWidget(close);
    layout->addWidget(top);

    m_scroll = new ContentScroll(body);
    m_scroll->setObjectName(QStringLiteral("cardScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* columns = new QWidget;
    columns->setAutoFillBackground(false);
    auto* columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->setSpacing(0);
    m_main = new CardMainColumn(store, columns, cloud);
    m_side = new CardSideColumn(store, columns);
    // The stretch gives the main column all spare width, while the side column keeps the width it
    // asks for.
    columnsLayout->addWidget(m_main, 1);
    columnsLayout->addWidget(m_side);
    m_scroll->setWidget(columns);
    columns->installEventFilter(m_scroll);
    layout->addWidget(m_scroll, 1);
    setBody(body, BodyPadding::Flush);

    // The first signal covers switching to another card, the second any change to the document.
    // Both end in the same check, so it does not matter which comes first.
    connect(&m_store, &AppStore::overlaysChanged, this, &CardDetail::follow);
    connect(&m_store, &AppStore::documentChanged, this, &CardDetail::follow);
    // Opening focuses the title of an untitled card, after the dialog took the focus for itself.
    connect(this, &Modal::opened, this, [this] { m_main->focusEmptyTitle(); });
    // Fills the dialog for the card that is open already, without waiting for a signal.
    follow();
}

// Brings the dialog in line with the store. It can be called at any time, since it returns early
// when nothing it shows has changed.
void CardDetail::follow() {
    const std::optional<QString>& openId = m_store.overlays().openCardId;
    if (!openId) {
        return; // the overlay host closes the panel
    }
    const WorkspaceDocument& doc = m_store.data();
    const Ptr<Card> card = findCard(doc, *openId);
    const Ptr<Board> board = card ? findBoard(doc, card->boardId) : nullptr;
    if (!card || !board) {
        // Nothing to show; the open id stays as it is, and the card may come back (an undo, a colleague).
        setDormant(true);
        return;
    }
    // Has to be worked out before m_cardId is overwritten below, because it also decides about the
    // focus at the end.
    const bool another = *openId != m_cardId;
    // Compares only the parts of the document listed here with the last drawing. A change to some
    // other card or board therefore causes no redraw. If a column starts to show another part of
    // the document, it must be added here or it will go stale.
    const bool same = !another && card == m_card && board == m_board && doc.people == m_shown.people &&
                      doc.todos == m_shown.todos && doc.sprints == m_shown.sprints && doc.roadmaps == m_shown.roadmaps;
    // Comes before the early return: a card that comes back unchanged needs no redraw, but the
    // dialog must still wake up.
    setDormant(false);
    if (same) {
        return;
    }
    m_cardId = *openId;
    showCard(card, board);
    // Only for a switch inside an open dialog. On first opening the handler of the opened signal
    // does this, and a mere refresh must not pull the focus away from the user.
    if (another && isOpen()) {
        m_main->focusEmptyTitle();
    }
}

// Records what is drawn and fills all parts from the same document. The three records must be
// updated together, since follow compares against them.
void CardDetail::showCard(const Ptr<Card>& card, const Ptr<Board>& board) {
    const WorkspaceDocument& doc = m_store.data();
    m_card = card;
    m_board = board;
    m_shown = doc;
    m_boardIcon->setText(board->icon);
    m_boardIcon->setVisible(!board->icon.isEmpty());
    // Stays empty when the card's status matches no column of the board; the line then shows the
    // board title alone. A board "Site" with the column "Doing" gives "Site  ·  Doing".
    QString column;
    for (const Column& each : board->statuses) {
        if (each.id == card->status) {
            column = each.name;
        }
    }
    m_where->setText(column.isEmpty() ? board->title : board->title + QStringLiteral("  ·  ") + column);
    m_main->show(doc, board, card);
    m_side->show(doc, board, card);
}

// Works as a toggle: a click while a menu is open closes it. As m_menu also holds the move menu,
// that one is closed the same way.
void CardDetail::openActions() {
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    // Looked up again by id, because the card may have left the document while the dialog is
    // dormant.
    const Ptr<Card> card = findCard(m_store.data(), m_cardId);
    if (!card) {
        return;
    }
    auto* popover = new Popover(m_actions);
    popover->setObjectName(QStringLiteral("cardActionsMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    popover->setRequestedWidth(kMenuWidth);
    auto* menu = new Menu;
    const QString prefix = QStringLiteral("detail");
    addCardAction(*menu, popover, m_store, *card, CardActionId::Duplicate, prefix, CardActionPlace::Detail);
    MenuItem* move = menu->addItem(tr("Sposta in un’altra board…"), LineIcon::Kanban);
    move->setObjectName(QStringLiteral("detailMove"));
    // The move menu is a popover of its own at the same button, so this one is closed before it
    // opens.
    closeThenRun(move, popover, [this] { openMoveMenu(); });
    addCardAction(*menu, popover, m_store, *card, CardActionId::CreateLinkedTodo, prefix, CardActionPlace::Detail);
    addCardAction(*menu, popover, m_store, *card, CardActionId::SaveAsTemplate, prefix, CardActionPlace::Detail);
    menu->addSeparator();
    addCardAction(*menu, popover, m_store, *card, CardActionId::Delete, prefix, CardActionPlace::Detail);
    popover->setContent(menu);
    popover->open(PopoverAnchor::at(m_actions));
    m_menu = popover;
}

void CardDetail::openMoveMenu() {
    const Ptr<Card> card = findCard(m_store.data(), m_cardId);
    if (!card) {
        return;
    }
    auto* popover = new Popover(m_actions);
    popover->setObjectName(QStringLiteral("cardMoveMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    popover->setRequestedWidth(kMenuWidth);
    auto* menu = new Menu;
    menu->addHeading(tr("Sposta in"));
    // Copied so that the move concerns the card the menu was opened for, even if the dialog shows
    // another one by then.
    const QString cardId = m_cardId;
    for (const Ptr<Board>& board : m_store.data().boards) {
        // Leaves out the card's own board and archived ones. A board without an archived value
        // counts as not archived.
        if (board->id == card->boardId || board->archived.value_or(false)) {
            continue;
        }
        MenuItem* item = menu->addItem(board->title, board->icon);
        item->setObjectName(QStringLiteral("detailMoveTo:") + board->id);
        // Id and title are copied for the handler, which runs after this loop has ended and should
        // not depend on the board object. The message therefore shows the title as it was when the
        // menu opened.
        const QString boardId = board->id;
        const QString title = board->title;
        closeThenRun(item, popover, [this, cardId, boardId, title] {
            moveCardToBoard(m_store, cardId, boardId);
            m_store.toast(tr("Spostata in “%1”").arg(title));
        });
    }
    popover->setContent(menu);
    popover->open(PopoverAnchor::at(m_actions));
    m_menu = popover;
}

} // namespace velaro
