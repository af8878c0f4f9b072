/*
 * Builds the widgets for one card once, then refills them from the store's data each time show()
 * is called. Data flows down from show() into showChecklist(), showTodos(), showComments() and
 * showActivity(), while edits flow back as store operations that carry m_cardId; new rows and
 * labels appear when show() next runs with the changed card. The optional m_...Shown members
 * remember what a section last drew, so an unrelated change does not rebuild its widgets. Handlers
 * made in the constructor read m_cardId and m_card when they fire, so show() must have set both
 * before they have a card to work on.
 */
#include "ui/carddetail/CardMainColumn.h"

#include "ui/assistant/AssistantControls.h"
#include "ui/assistant/CardImprovement.h"
#include "ui/assistant/FollowupDialog.h"

#include "core/operations/CardContentOperations.h"
#include "core/todos/TodoOperations.h"
#include "core/util/Dates.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconLabel.h"
#include "ui/widgets/IconPicker.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/ProgressBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Passed to setGrowsWithText() as the least height, so an empty description still offers a visible
// area to click.
constexpr int kDescriptionMinHeight = 96;
constexpr int kCommentHeight = 64; // at least 44 px; longer texts scroll
constexpr int kActivityTimeWidth = 150;

// A section's heading row: icon and title, then whatever the caller adds at the right.
QHBoxLayout* sectionHeading(QVBoxLayout* into, LineIcon icon, const QString& title, QWidget* parent) {
    // The row is created without a parent because addLayout() below hands it to the layout that
    // receives it. It is returned without a stretch, so the caller decides whether counters and
    // buttons sit beside the title or at the far right.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 18, 0, 6);
    row->setSpacing(8);
    row->addWidget(new IconLabel(icon, parent));
    auto* label = new QLabel(title, parent);
    label->setFont(uiFont(13, QFont::DemiBold));
    setTextColor(label, ThemeColor::Ink);
    row->addWidget(label);
    into->addLayout(row);
    return row;
}

// Empties a layout and deletes its widgets, so a section can be drawn again from nothing.
// takeAt(0) detaches an item before its widget is deleted, and the loop ends when the layout has
// no item left. One level of nested layout is handled as well, which showActivity() needs because
// its lines are bare layouts; widgets in deeper nested layouts would stay behind.
void clearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            delete widget;
        } else if (QLayout* inner = item->layout()) {
            // The widgets of a nested line belong to the parent widget and not to the line, so
            // deleting the line alone would leave them on screen. Spacers give a null widget(),
            // for which delete does nothing.
            while (QLayoutItem* innerItem = inner->takeAt(0)) {
                delete innerItem->widget();
                delete innerItem;
            }
        }
        delete item;
    }
}

// A faint text button that turns into ink on hover, for small actions beside content ("Elimina").
QToolButton* textButton(const QString& objectName, const QString& text, QWidget* parent) {
    QToolButton* button = iconButton(objectName, text, parent);
    button->setText(text);
    // The button starts as an icon button; lifting the width limits lets it grow with its text,
    // while the fixed height keeps it in line with the text beside it.
    button->setMinimumWidth(0);
    button->setMaximumWidth(QWIDGETSIZE_MAX);
    button->setFixedHeight(22);
    button->setFont(uiFont(12));
    // The style is passed as a function that reads the theme at each call, not as a finished
    // string holding today's colours. HexArgb keeps the alpha of translucent colours.
    setThemedStyleSheet(button, [] {
        return QStringLiteral("QToolButton { border: none; border-radius: 5px; padding: 0 6px; color: %1; }"
                              "QToolButton:hover { background: %2; color: %3; }")
            .arg(theme().color(ThemeColor::Ink3).name(QColor::HexArgb),
                 theme().color(ThemeColor::BgHover).name(QColor::HexArgb),
                 theme().color(ThemeColor::Ink2).name(QColor::HexArgb));
    });
    return button;
}

// The rose box of a card that waits on someone.
class WaitingBox : public QWidget {
public:
    explicit WaitingBox(QWidget* parent) : QWidget(parent) { repaintOnThemeChange(this); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Tone rose = theme().tone(u"rose");
        painter.setPen(QPen(withAlpha(rose.strong, 0.5), 1));
        painter.setBrush(rose.background);
        // The half pixel inset centres the 1 px pen on whole pixels. Without it the antialiased
        // outline would spread over two pixels and be cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
        // The icon covers x from 14 to 30, and the left margin of 40 set in the CardMainColumn
        // constructor leaves 10 px between it and the text. Change the two together.
        paintLineIcon(painter, LineIcon::Hourglass, QRectF(14, 14, 16, 16), rose.ink);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// ChecklistRow

ChecklistRow::ChecklistRow(AppStore& store, const QString& cardId, const ChecklistItem& item, QWidget* parent)
    : QWidget(parent), m_box(new TickBox(TickBox::Shape::Square, this)),
      m_field(new InlineField(InlineField::Mode::SingleLine, this)),
      m_remove(iconButton(QStringLiteral("checklistRemove"), LineIcon::Close, tr("Rimuovi elemento"), this, 22)) {
    setObjectName(QStringLiteral("checklistItem:") + item.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    m_box->setAccessibleName(tr("Checklist"));
    m_field->setAccessibleName(tr("Checklist"));
    m_field->setTextFont(uiFont(14));
    m_field->setPassesEscape(true);
    // The row watches its field because focus changes go to the field and not to the row; they
    // decide whether the remove button shows.
    m_field->installEventFilter(this);
    row->addWidget(m_box, 0, Qt::AlignTop);
    row->addWidget(m_field, 1);
    row->addWidget(m_remove, 0, Qt::AlignTop);
    AppStore* storePtr = &store;
    const QString itemId = item.id;
    // The handlers hold copies of the two ids, since the item passed in is only a reference and
    // the row outlives this call. clicked fires for the person's own clicks and not for
    // setChecked(), so show() can set the box without writing to the store again.
    connect(m_box, &QAbstractButton::clicked, this,
            [storePtr, cardId, itemId](bool done) { setChecklistItemDone(*storePtr, cardId, itemId, done); });
    m_field->setTypedAction(
        [storePtr, cardId, itemId](const QString& text) { setChecklistItemText(*storePtr, cardId, itemId, text); });
    connect(m_remove, &QAbstractButton::clicked, this,
            [storePtr, cardId, itemId] { removeChecklistItem(*storePtr, cardId, itemId); });
    show(item);
    updateRemoveButton();
}

// Refreshes the row from the stored item. The text is replaced only when the field lacks the focus
// and really differs, so a change arriving while someone types does not overwrite the words or
// move the cursor. The done state is applied in either case: ticking an item strikes it out even
// while its text is being edited.
void ChecklistRow::show(const ChecklistItem& item) {
    m_box->setChecked(item.done);
    if (!m_field->hasFocus() && m_field->text() != item.text) {
        m_field->setText(item.text);
    }
    QFont font = uiFont(14);
    font.setStrikeOut(item.done);
    m_field->setTextFont(font);
    setTextColor(m_field, item.done ? ThemeColor::Ink3 : ThemeColor::Ink);
}

void ChecklistRow::updateRemoveButton() {
    // Visible on hover, and while the item is being edited so that the keyboard reaches it.
    const bool shown = underMouse() || m_field->hasFocus() || m_remove->hasFocus();
    m_remove->setEnabled(true);
    // A hidden button normally gives up its place in the layout. Retaining its size keeps the text
    // field's width constant, so the text does not shift when the pointer enters or leaves the
    // row.
    QSizePolicy policy = m_remove->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_remove->setSizePolicy(policy);
    m_remove->setVisible(shown);
}

void ChecklistRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    updateRemoveButton();
}

void ChecklistRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    updateRemoveButton();
}

bool ChecklistRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        updateRemoveButton();
    }
    // The event is only observed. Returning true would keep the focus change from the field
    // itself.
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// CardMainColumn

CardMainColumn::CardMainColumn(AppStore& store, QWidget* parent, CloudService* cloud)
    : QWidget(parent), m_store(store), m_layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("cardMain"));
    m_layout->setContentsMargins(28, 18, 28, 28);
    m_layout->setSpacing(0);

    // Icon and title.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    m_icon = new IconPicker(this);
    m_icon->setObjectName(QStringLiteral("cardIcon"));
    m_icon->setSide(34);
    m_icon->setPlaceholder(QStringLiteral("◇"));
    m_icon->setAllowClear(true);
    m_icon->setAccessibleName(tr("Icona card"));
    m_icon->setToolTip(tr("Icona card"));
    // The handler reads m_cardId at the moment of the pick, so this one connection serves each
    // card the column shows later. The title and waiting fields work the same way.
    connect(m_icon, &IconPicker::iconPicked, this,
            [this](const QString& emoji) { setCardIcon(m_store, m_cardId, emoji); });
    m_title = new InlineField(InlineField::Mode::SingleLine, this);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setPlaceholder(tr("Titolo della card"));
    m_title->setAccessibleName(tr("Titolo card"));
    m_title->setTextFont(uiFont(24, QFont::DemiBold));
    m_title->setPassesEscape(true);
    setTextColor(m_title, ThemeColor::Ink);
    m_title->setTypedAction([this](const QString& text) { setCardTitle(m_store, m_cardId, text); });
    titleRow->addWidget(m_icon, 0, Qt::AlignTop);
    titleRow->addWidget(m_title, 1);
    m_layout->addLayout(titleRow);

    // Waiting box.
    m_waitingBox = new WaitingBox(this);
    m_waitingBox->setObjectName(QStringLiteral("waitingBox"));
    auto* waitingLayout = new QVBoxLayout(m_waitingBox);
    waitingLayout->setContentsMargins(40, 12, 14, 10);
    waitingLayout->setSpacing(2);
    auto* waitingHeading = new QLabel(tr("In attesa di…"), m_waitingBox);
    waitingHeading->setFont(uiFont(13, QFont::DemiBold));
    setThemedStyleSheet(waitingHeading, [] {
        return QStringLiteral("color: %1;").arg(theme().tone(u"rose").ink.name(QColor::HexArgb));
    });
    m_waiting = new InlineField(InlineField::Mode::MultiLine, m_waitingBox);
    m_waiting->setObjectName(QStringLiteral("waitingField"));
    m_waiting->setPlaceholder(tr("Chi o cosa sblocca questa card? Es. “Bruno: conferma regole promo”"));
    m_waiting->setAccessibleName(tr("In attesa di"));
    m_waiting->setTextFont(uiFont(14));
    m_waiting->setPassesEscape(true);
    setTextColor(m_waiting, ThemeColor::Ink);
    m_waiting->setTypedAction([this](const QString& text) { setCardWaitingFor(m_store, m_cardId, text); });
    if (cloud) {
        auto* headingRow = new QHBoxLayout;
        headingRow->setSpacing(8);
        headingRow->addWidget(waitingHeading);
        headingRow->addStretch(1);
        // The topic is worked out when the function is called, so it describes the card shown
        // then. Before the first show() there is no card, and an empty topic is returned.
        headingRow->addWidget(makeFollowupButton(
            m_store, *cloud, [this] { return m_card ? followupTopicOf(m_store.data(), *m_card) : FollowupTopic{}; },
            m_waitingBox));
        waitingLayout->addLayout(headingRow);
    } else {
        waitingLayout->addWidget(waitingHeading);
    }
    waitingLayout->addWidget(m_waiting);
    m_layout->addSpacing(14);
    m_layout->addWidget(m_waitingBox);

    // Description.
    QHBoxLayout* descriptionHead = sectionHeading(m_layout, LineIcon::Text, tr("Descrizione"), this);
    descriptionHead->addStretch(1);
    // Without a cloud client m_improvement stays null, which is why show() tests it before use.
    if (cloud) {
        m_improvement = new CardImprovement(m_store, *cloud, this);
        descriptionHead->addWidget(m_improvement->improveButton());
        m_layout->addWidget(m_improvement);
    }
    // The description editor is replaced for each new card. Its own layout holds its place between
    // the heading and the checklist, so the replacement does not land at the end of the column.
    m_descriptionSlot = new QVBoxLayout;
    m_descriptionSlot->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(m_descriptionSlot);

    // Checklist.
    QHBoxLayout* checklistHead = sectionHeading(m_layout, LineIcon::List, tr("Checklist"), this);
    m_checklistCount = themedLabel(QString(), 12, QFont::Normal, ThemeColor::Ink3, this);
    m_checklistCount->setObjectName(QStringLiteral("checklistCount"));
    m_checklistProgress = new ProgressBar(this);
    m_checklistProgress->setObjectName(QStringLiteral("checklistProgress"));
    m_checklistProgress->setFixedWidth(120);
    checklistHead->addWidget(m_checklistCount);
    checklistHead->addWidget(m_checklistProgress);
    checklistHead->addStretch(1);
    m_checklistLayout = new QVBoxLayout;
    m_checklistLayout->setContentsMargins(0, 0, 0, 0);
    m_checklistLayout->setSpacing(0);
    m_layout->addLayout(m_checklistLayout);
    auto* addRow = new QHBoxLayout;
    addRow->setContentsMargins(1, 4, 0, 0);
    addRow->setSpacing(8);
    addRow->addWidget(new IconLabel(LineIcon::Plus, this));
    m_newItem = new QLineEdit(this);
    m_newItem->setObjectName(QStringLiteral("checklistNew"));
    m_newItem->setPlaceholderText(tr("Aggiungi un elemento e premi Invio"));
    m_newItem->setFrame(false);
    m_newItem->setFont(uiFont(14));
    setThemedStyleSheet(m_newItem, [] {
        return QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
            .arg(theme().color(ThemeColor::Ink).name(QColor::HexArgb));
    });
    connect(m_newItem, &QLineEdit::returnPressed, this, [this] {
        // The operation returns an empty string when it added nothing. The field is then left as
        // it is, so the text can be corrected; after a successful add it is empty and ready for
        // the next item.
        if (!addChecklistItem(m_store, m_cardId, m_newItem->text()).isEmpty()) {
            m_newItem->clear();
        }
    });
    addRow->addWidget(m_newItem, 1);
    m_layout->addLayout(addRow);

    // Linked todos.
    m_todosSection = new QWidget(this);
    m_todosSection->setObjectName(QStringLiteral("linkedTodos"));
    auto* todosOuter = new QVBoxLayout(m_todosSection);
    todosOuter->setContentsMargins(0, 0, 0, 0);
    todosOuter->setSpacing(0);
    sectionHeading(todosOuter, LineIcon::CheckSquare, tr("Todo collegati"), m_todosSection)->addStretch(1);
    m_todosLayout = new QVBoxLayout;
    m_todosLayout->setContentsMargins(0, 0, 0, 0);
    m_todosLayout->setSpacing(2);
    todosOuter->addLayout(m_todosLayout);
    m_layout->addWidget(m_todosSection);

    // Comments and activity.
    QHBoxLayout* commentsHead = sectionHeading(m_layout, LineIcon::Comment, tr("Commenti"), this);
    commentsHead->addStretch(1);
    m_activityToggle = textButton(QStringLiteral("activityToggle"), tr("Mostra attività"), this);
    connect(m_activityToggle, &QAbstractButton::clicked, this, [this] {
        // The flag is flipped even with no card, but there is nothing to draw until one is shown.
        // showActivity() then updates the button text, the visibility and, if needed, the list.
        m_activityVisible = !m_activityVisible;
        if (m_card) {
            showActivity(*m_card);
        }
    });
    commentsHead->addWidget(m_activityToggle);
    m_commentsLayout = new QVBoxLayout;
    m_commentsLayout->setContentsMargins(0, 0, 0, 0);
    m_commentsLayout->setSpacing(12);
    m_layout->addLayout(m_commentsLayout);

    auto* composer = new QHBoxLayout;
    composer->setContentsMargins(0, 12, 0, 0);
    composer->setSpacing(10);
    auto* meAvatar = new Avatar(QString(), QString(), this);
    meAvatar->setObjectName(QStringLiteral("composerAvatar"));
    composer->addWidget(meAvatar, 0, Qt::AlignTop);
    auto* composerColumn = new QVBoxLayout;
    composerColumn->setSpacing(6);
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("commentField"));
    m_comment->setPlaceholderText(tr("Scrivi un commento… (%1+Invio per inviare)").arg(modifierKey()));
    m_comment->setAccessibleName(tr("Commento"));
    // Tab leaves the field instead of inserting a tab character, so the keyboard can reach the
    // send button.
    m_comment->setTabChangesFocus(true);
    m_comment->setFixedHeight(kCommentHeight);
    // Lets eventFilter() see key presses before the text field turns Ctrl+Enter into a new line.
    m_comment->installEventFilter(this);
    styleField(m_comment);
    m_comment->setFont(uiFont(14));
    m_send = new Button(tr("Commenta"), Button::Style::Primary, this);
    m_send->setObjectName(QStringLiteral("commentSend"));
    m_send->hide();
    connect(m_send, &Button::clicked, this, &CardMainColumn::sendComment);
    // The send button shows only while there is something besides white space: typing three spaces
    // keeps it hidden, and a letter after them brings it up. Clearing the field in sendComment()
    // also passes through here and hides it again.
    connect(m_comment, &QPlainTextEdit::textChanged, this,
            [this] { m_send->setVisible(!m_comment->toPlainText().trimmed().isEmpty()); });
    composerColumn->addWidget(m_comment);
    composerColumn->addWidget(m_send, 0, Qt::AlignRight);
    composer->addLayout(composerColumn, 1);
    m_layout->addLayout(composer);

    m_activity = new QWidget(this);
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activityLayout = new QVBoxLayout(m_activity);
    m_activityLayout->setContentsMargins(0, 16, 0, 0);
    m_activityLayout->setSpacing(6);
    m_activity->hide();
    m_layout->addWidget(m_activity);
    m_layout->addStretch(1);
}

// Compares the card's id with the last one to tell a switch of card from an update of the same
// card. On a switch, drafts, the activity flag and the drawn-state records are dropped before the
// sections are filled. On an update, the sections compare new data with what they drew and keep
// their widgets where nothing changed.
void CardMainColumn::show(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card) {
    const bool another = card->id != m_cardId;
    m_cardId = card->id;
    if (m_improvement) {
        m_improvement->setCard(card->id);
    }
    if (another) {
        m_newItem->clear();
        m_comment->clear();
        m_activityVisible = false;
        m_checklistIds.clear();
        // An empty optional equals no list, not even an empty one, so the section is certain to be
        // drawn for the new card. Storing an empty list instead would make a card without comments
        // look already drawn.
        m_commentsShown.reset();
        m_activityShown.reset();
        m_todosShown.reset();
        newDescriptionEditor(card->description);
    }
    // The old card must be read before m_card is overwritten, because the description check below
    // compares the two. After a switch there is no old card to compare with, so it is left null.
    const Ptr<Card> before = another ? Ptr<Card>() : m_card;
    m_card = card;
    m_icon->setEmoji(card->icon);
    if (!m_title->hasFocus() && m_title->text() != card->title) {
        m_title->setText(card->title);
    }

    // Looks up the board column whose id is the card's status. If none matches, column stays null
    // and the waiting box is hidden. The decision rests on the column's category and not on its
    // title, so a renamed column with category "blocked" still shows the box.
    const Column* column = nullptr;
    for (const Column& each : board->statuses) {
        if (each.id == card->status) {
            column = &each;
        }
    }
    const bool waiting = column && column->category == u"blocked";
    m_waitingBox->setVisible(waiting);
    if (waiting && !m_waiting->hasFocus() && m_waiting->text() != card->waitingFor) {
        m_waiting->setText(card->waitingFor);
    }
    // The editor receives a value only when the description differs from that of the card shown
    // before. Ticking a checklist item, for example, also leads to a show(), but leaves the editor
    // alone.
    if (!before || before->description != card->description) {
        m_description->setValue(card->description);
    }
    showChecklist(*card);
    showTodos(doc, *card);
    showComments(doc, *card);
    showActivity(*card);
}

// Tests the stored title and not the text in the field. Returns false before the first show(),
// when there is no card yet.
bool CardMainColumn::focusEmptyTitle() {
    if (!m_card || !m_card->title.isEmpty()) {
        return false;
    }
    m_title->setFocus(Qt::OtherFocusReason);
    return true;
}

void CardMainColumn::newDescriptionEditor(const QString& html) {
    // A new editor per card: its undo stack, selection and menus never carry over to another card.
    delete m_description;
    m_description = new RichTextEditor(this);
    m_description->setObjectName(QStringLiteral("cardDescription"));
    m_description->setPlaceholderText(tr("Aggiungi contesto, criteri di accettazione, link… (“/” per i blocchi)"));
    m_description->setAccessibleName(tr("Descrizione"));
    // The value is loaded before changed is connected, so this first load cannot be written back
    // to the store as an edit.
    m_description->setValue(html);
    m_description->setGrowsWithText(kDescriptionMinHeight);
    connect(m_description, &RichTextEditor::changed, this,
            [this](const QString& value) { setCardDescription(m_store, m_cardId, value); });
    m_descriptionSlot->addWidget(m_description);
    // A new widget joins the end of the tab chain. This puts the editor back after the waiting
    // field, ahead of the checklist and the comments.
    setTabOrder(m_waiting, m_description);
}

// Compares the item ids in order, so adding, removing or moving an item rearranges the rows, while
// a changed text or tick only refreshes them. m_checklistRows and m_checklistIds run parallel: the
// row at an index belongs to the id at that index, and they must be updated together.
void CardMainColumn::showChecklist(const Card& card) {
    QStringList ids;
    int done = 0;
    for (const ChecklistItem& item : card.checklist) {
        ids.append(item.id);
        done += item.done ? 1 : 0;
    }
    if (ids != m_checklistIds) {
        // Rows of items that stay keep their widgets (and a field being typed in keeps its focus).
        QList<ChecklistRow*> rows;
        // Collects the rows in their new order, reusing a row where its id was known. With ids a,
        // b, c becoming c, a, the list holds the old rows of c and a; the row of b is not in it
        // and is deleted by the next loop.
        for (const ChecklistItem& item : card.checklist) {
            const qsizetype at = m_checklistIds.indexOf(item.id);
            rows.append(at >= 0 ? m_checklistRows[at] : new ChecklistRow(m_store, m_cardId, item, this));
        }
        for (ChecklistRow* row : m_checklistRows) {
            if (!rows.contains(row)) {
                delete row;
            }
        }
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Inserting a widget that is already in this layout moves it. In the example, c goes
            // to 0 and a to 1, with no widget created anew.
            m_checklistLayout->insertWidget(int(i), rows[i]);
        }
        m_checklistRows = rows;
        m_checklistIds = ids;
    }
    for (qsizetype i = 0; i < card.checklist.size(); ++i) {
        m_checklistRows[i]->show(card.checklist[i]);
    }
    const int total = int(card.checklist.size());
    m_checklistCount->setVisible(total > 0);
    m_checklistProgress->setVisible(total > 0);
    // The test also guards the division. One done item out of three gives "1/3" and a progress of
    // about 33.3.
    if (total > 0) {
        m_checklistCount->setText(QStringLiteral("%1/%2").arg(done).arg(total));
        m_checklistProgress->setValue(100.0 * done / total);
    }
}

void CardMainColumn::showTodos(const WorkspaceDocument& doc, const Card& card) {
    QList<Ptr<Todo>> todos;
    for (const Ptr<Todo>& todo : doc.todos) {
        if (todo->cardId == card.id) {
            todos.append(todo);
        }
    }
    m_todosSection->setVisible(!todos.isEmpty());
    if (todos == m_todosShown) {
        return;
    }
    m_todosShown = todos;
    clearLayout(m_todosLayout);
    for (const Ptr<Todo>& todo : todos) {
        auto* row = new QWidget(m_todosSection);
        row->setObjectName(QStringLiteral("linkedTodo:") + todo->id);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(8);
        auto* box = new TickBox(TickBox::Shape::Round, row);
        box->setChecked(todo->done);
        box->setAccessibleName(todo->title);
        // The handler outlives this loop and needs its own copy of the id. It passes on the box's
        // new state, and only the "done" field is named in the update.
        const QString todoId = todo->id;
        connect(box, &QAbstractButton::clicked, this, [this, todoId](bool done) {
            updateTodo(m_store, todoId, {{QStringLiteral("done"), done}});
        });
        auto* title = new QLabel(todo->title, row);
        QFont font = uiFont(14);
        font.setStrikeOut(todo->done);
        title->setFont(font);
        setTextColor(title, todo->done ? ThemeColor::Ink3 : ThemeColor::Ink);
        layout->addWidget(box);
        layout->addWidget(title, 1);
        m_todosLayout->addWidget(row);
    }
}

// Name and colour come from findMe() and are used for the composer and for each listed comment. A
// change of that person therefore draws the list again even when the comments are the same, which
// is why m_meShown is kept beside m_commentsShown.
void CardMainColumn::showComments(const WorkspaceDocument& doc, const Card& card) {
    const Ptr<Person> me = findMe(doc);
    const QString meName = me ? me->name : QString();
    const QString meColor = me ? me->color : QString();
    // The composer's avatar is not kept in a member, so it is found by its object name; renaming
    // it in the constructor breaks this lookup without an error. It is updated before the early
    // return, as it does not depend on the comments.
    if (auto* composerAvatar = findChild<Avatar*>(QStringLiteral("composerAvatar"))) {
        composerAvatar->setPerson(me ? meName : tr("Io"), meColor);
    }
    if (card.comments == m_commentsShown && me == m_meShown) {
        return;
    }
    m_commentsShown = card.comments;
    m_meShown = me;
    clearLayout(m_commentsLayout);
    for (const CardComment& comment : card.comments) {
        auto* item = new QWidget(this);
        item->setObjectName(QStringLiteral("comment:") + comment.id);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        row->addWidget(new Avatar(me ? meName : tr("Io"), meColor, item), 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* name = new QLabel(me && !meName.isEmpty() ? meName : tr("Io"), item);
        name->setFont(uiFont(13, QFont::DemiBold));
        setTextColor(name, ThemeColor::Ink);
        line->addWidget(name);
        line->addWidget(
            themedLabel(timestampLabel(comment.createdAt, m_store.clock()), 12, QFont::Normal, ThemeColor::Ink3, item));
        line->addStretch(1);
        QToolButton* remove = textButton(QStringLiteral("commentDelete"), tr("Elimina"), item);
        remove->setAccessibleName(tr("Elimina commento"));
        remove->setToolTip(tr("Elimina commento"));
        const QString commentId = comment.id;
        connect(remove, &QToolButton::clicked, this,
                [this, commentId] { deleteCardComment(m_store, m_cardId, commentId); });
        line->addWidget(remove);
        column->addLayout(line);
        auto* text = new QLabel(item);
        text->setObjectName(QStringLiteral("commentText"));
        // Plain text shows the comment exactly as typed. With automatic detection, a comment
        // containing <b> could be rendered as markup.
        text->setTextFormat(Qt::PlainText);
        text->setText(comment.text);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setFont(uiFont(14));
        setTextColor(text, ThemeColor::Ink);
        column->addWidget(text);
        row->addLayout(column, 1);
        m_commentsLayout->addWidget(item);
    }
}

// Button text and visibility are set first, so they are right even when the list needs no drawing.
// While hidden, the method stops without touching m_activityShown; entries that arrive meanwhile
// are drawn when the list is next opened.
void CardMainColumn::showActivity(const Card& card) {
    m_activityToggle->setText(m_activityVisible ? tr("Nascondi attività") : tr("Mostra attività"));
    m_activity->setVisible(m_activityVisible);
    if (!m_activityVisible || card.activity == m_activityShown) {
        return;
    }
    m_activityShown = card.activity;
    clearLayout(m_activityLayout);
    // Walks the list backwards, so its last entry stands at the top.
    for (auto it = card.activity.crbegin(); it != card.activity.crend(); ++it) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        QLabel* at =
            themedLabel(timestampLabel(it->at, m_store.clock()), 12, QFont::Normal, ThemeColor::Ink3, m_activity);
        at->setMinimumWidth(kActivityTimeWidth);
        auto* text = new QLabel(it->text, m_activity);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setFont(uiFont(13));
        setTextColor(text, ThemeColor::Ink2);
        line->addWidget(at, 0, Qt::AlignTop);
        line->addWidget(text, 1);
        m_activityLayout->addLayout(line);
    }
}

// Serves both the button and Ctrl+Enter. The draft is cleared only when a comment was really
// added, so a refused text is not lost.
void CardMainColumn::sendComment() {
    if (!addCardComment(m_store, m_cardId, m_comment->toPlainText()).isEmpty()) {
        m_comment->clear();
    }
}

bool CardMainColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_comment && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Both the main Return key and the keypad Enter count. Qt reports the Command key as
        // ControlModifier on macOS, so one test covers the platforms. Returning true keeps the
        // line break out of the draft; Enter without the modifier goes on to the field and starts
        // a new line.
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            sendComment();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velaro
