/*
 * Lists a card's properties as clickable rows and offers a popover that adds a property to the
 * whole board. CardSideColumn::show() derives the field list from the board, rebuilds the rows
 * only when the keys or the board change, and passes the current card to each row. A row paints
 * its icon and label itself, leaves the value to a FieldValueView, and opens an editor through
 * PropertyEditors. Rows and field list share one order, so they are matched by index.
 */
#include "ui/carddetail/CardSideColumn.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/BoardOperations.h"
#include "core/util/Dates.h"
#include "ui/card/FieldKinds.h"
#include "ui/card/FieldValueView.h"
#include "ui/card/PropertyEditors.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Select.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kRowHeight = 32;
constexpr int kSidePadding = 14;

// The table is built once, on the first call. Keys it does not list, such as those of properties
// added to a board, get the letter icon.
LineIcon fieldIcon(const QString& key) {
    static const QHash<QString, LineIcon> kIcons = {
        {QStringLiteral("status"), LineIcon::CircleDot},   {QStringLiteral("owner"), LineIcon::Person},
        {QStringLiteral("priority"), LineIcon::Flag},      {QStringLiteral("type"), LineIcon::Layers},
        {QStringLiteral("points"), LineIcon::Hash},        {QStringLiteral("sprint"), LineIcon::Timer},
        {QStringLiteral("epic"), LineIcon::Waypoints},     {QStringLiteral("tags"), LineIcon::Tag},
        {QStringLiteral("startDate"), LineIcon::Calendar}, {QStringLiteral("dueDate"), LineIcon::Calendar},
        {QStringLiteral("createdAt"), LineIcon::Clock},    {QStringLiteral("updatedAt"), LineIcon::ClockArrow},
    };
    return kIcons.value(key, LineIcon::Letter);
}

// The text for a field without a value. Unlisted keys fall through to the general "Vuoto".
QString fieldPlaceholder(const QString& key) {
    if (key == u"owner") {
        return CardSideColumn::tr("Assegna");
    }
    if (key == u"priority" || key == u"type") {
        return CardSideColumn::tr("Imposta");
    }
    if (key == u"points") {
        return CardSideColumn::tr("Stima");
    }
    if (key == u"sprint") {
        return CardSideColumn::tr("Backlog");
    }
    if (key == u"epic") {
        return CardSideColumn::tr("Collega iniziativa");
    }
    if (key == u"tags" || key == u"startDate" || key == u"dueDate") {
        return CardSideColumn::tr("Aggiungi");
    }
    return CardSideColumn::tr("Vuoto");
}

// The fields the side column shows, in field-list order.
QList<FieldDef> shownFields(const Board& board, const WorkspaceDocument& doc) {
    // Title and checklist are left out because the main column shows them. The sprint depends on
    // scrumEnabled, so switching that setting changes the key list, and show() then rebuilds the
    // rows.
    QList<FieldDef> shown;
    for (const FieldDef& field : boardFields(board, doc)) {
        if (field.key == u"title" || field.key == u"checklist" || (field.key == u"sprint" && !board.scrumEnabled)) {
            continue;
        }
        shown.append(field);
    }
    return shown;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// PropertyRow

PropertyRow::PropertyRow(AppStore& store, const FieldDef& field, QWidget* parent)
    : QAbstractButton(parent), m_store(store), m_key(field.key), m_value(new FieldValueView(this)) {
    setObjectName(QStringLiteral("property:") + field.key);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, &PropertyRow::edit);
    repaintOnThemeChange(this);
}

// Called for each refresh, so a row kept from before also picks up a renamed label or a field that
// became read-only. The key is the exception: it is fixed in the constructor and must match the
// field passed here.
void PropertyRow::show(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card,
                       const FieldDef& field) {
    m_cardId = card->id;
    m_label = field.label;
    m_editable = fieldEditor(field) != FieldEditor::ReadOnly;
    // Tab skips a read-only row. The row still receives clicks, so edit() checks m_editable again.
    setFocusPolicy(m_editable ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(m_editable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAccessibleName(field.label);
    m_value->setValue(doc, board, card, field, fieldPlaceholder(field.key));
    update();
}

QSize PropertyRow::sizeHint() const {
    return QSize(CardSideColumn::kWidth - 2 * kSidePadding, kRowHeight);
}

// The part to the right of the label. Both the placing of the value and the painting of hover and
// focus use it, so the highlight stays around the value when the label width changes.
QRect PropertyRow::valueCell() const {
    return QRect(kLabelWidth, 0, width() - kLabelWidth, height());
}

void PropertyRow::resizeEvent(QResizeEvent*) {
    // The value view is in no layout; its place is set by hand at each resize. The insets leave
    // room inside the highlighted cell.
    m_value->setGeometry(valueCell().adjusted(8, 0, -6, 0));
}

void PropertyRow::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // The hover background depends on underMouse() at paint time, so entering and leaving must
    // each ask for a repaint.
    update();
}

void PropertyRow::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

void PropertyRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor faint = theme().color(ThemeColor::Ink3);
    // Centres the 14 px icon: in a row 32 px high it starts at y = 9. It ends at x = 16, and the
    // label begins at 22.
    paintLineIcon(painter, fieldIcon(m_key), QRectF(2, (height() - 14) / 2.0, 14, 14), faint);
    painter.setFont(uiFont(12));
    painter.setPen(theme().color(ThemeColor::Ink2));
    const QRect labelBox(22, 0, kLabelWidth - 26, height());
    painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(m_label, Qt::ElideRight, labelBox.width()));
    // A read-only row ends here, so it shows neither hover nor focus as a sign that it could be
    // edited.
    if (!m_editable) {
        return;
    }
    // In a row 32 px high this gives a cell of 26 px, which keeps the highlights of neighbouring
    // rows 6 px apart.
    const QRectF cell = QRectF(valueCell()).adjusted(2, 3, 0, -3);
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(isDown() ? ThemeColor::BgActive : ThemeColor::BgHover));
        painter.drawRoundedRect(cell, Theme::RadiusXs + 2, Theme::RadiusXs + 2);
    }
    if (m_keyboardFocus) {
        paintFocusRing(painter, cell, Theme::RadiusXs + 2);
    }
}

void PropertyRow::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // The ring shows where the keyboard is, not where the pointer clicked.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void PropertyRow::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    m_keyboardFocus = false;
    update();
}

void PropertyRow::keyPressEvent(QKeyEvent* event) {
    // The base class already turns Space into a click. Return and Enter are handled here so they
    // open the editor as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        edit();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PropertyRow::edit() {
    if (!m_editable) {
        return;
    }
    // A second activation closes the open editor instead of stacking another on it.
    if (m_editor && m_editor->isOpen()) {
        m_editor->close();
        return;
    }
    m_editor = PropertyEditors::open(m_store, this, m_cardId, m_key);
}

// ---------------------------------------------------------------------------------------------------------------
// CardSideColumn

CardSideColumn::CardSideColumn(AppStore& store, QWidget* parent)
    : QWidget(parent), m_store(store), m_rowsLayout(new QVBoxLayout), m_completed(new QLabel(this)) {
    setObjectName(QStringLiteral("cardSide"));
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSidePadding, 16, kSidePadding, 16);
    layout->setSpacing(4);
    // The rows have a layout of their own, so rebuilt rows stay above the add button and the
    // completion line.
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    layout->addLayout(m_rowsLayout);

    auto* add = new QToolButton(this);
    add->setObjectName(QStringLiteral("addProperty"));
    add->setText(tr("Aggiungi proprietà"));
    add->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink3, 14));
    add->setIconSize(iconBesideLabelSize(14));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setFont(uiFont(12));
    setThemedStyleSheet(add, [] {
        return QStringLiteral("QToolButton { border: none; border-radius: 6px; padding: 5px 6px; color: %1; }"
                              "QToolButton:hover { background: %2; color: %3; }")
            .arg(theme().color(ThemeColor::Ink3).name(QColor::HexArgb),
                 theme().color(ThemeColor::BgHover).name(QColor::HexArgb),
                 theme().color(ThemeColor::Ink2).name(QColor::HexArgb));
    });
    connect(add, &QToolButton::clicked, this, &CardSideColumn::openAddProperty);
    m_addButton = add;
    layout->addWidget(add, 0, Qt::AlignLeft);

    m_completed->setObjectName(QStringLiteral("cardCompleted"));
    m_completed->setFont(uiFont(12));
    setTextColor(m_completed, ThemeColor::Ink3);
    m_completed->hide();
    layout->addSpacing(8);
    layout->addWidget(m_completed);
    layout->addStretch(1);
    repaintOnThemeChange(this);
}

void CardSideColumn::show(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card) {
    const QList<FieldDef> fields = shownFields(*board, doc);
    QStringList keys;
    keys.reserve(fields.size());
    for (const FieldDef& field : fields) {
        keys.append(field.key);
    }
    // While keys and board stay the same the rows are kept, and with them the keyboard focus. The
    // board id is compared too, because two boards can have the same keys.
    if (keys != m_keys || board->id != m_boardId) {
        // qDeleteAll() deletes the rows but leaves their pointers in the list, so it must be
        // cleared before new rows are appended.
        qDeleteAll(m_rows);
        m_rows.clear();
        for (const FieldDef& field : fields) {
            auto* row = new PropertyRow(m_store, field, this);
            m_rowsLayout->addWidget(row);
            m_rows.append(row);
        }
        m_keys = keys;
        m_boardId = board->id;
        // The rows come before "Aggiungi proprietà" when tabbing.
        QWidget* previous = nullptr;
        // Rebuilt rows are younger than the add button and would come after it in the tab chain.
        // For the rows status and owner, the calls link status to owner and then owner to the
        // button. With no rows, nothing is linked.
        for (PropertyRow* row : m_rows) {
            if (previous) {
                setTabOrder(previous, row);
            }
            previous = row;
        }
        if (previous) {
            setTabOrder(previous, m_addButton);
        }
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        m_rows[i]->show(doc, board, card, fields[i]);
    }
    if (card->completedAt) {
        m_completed->setText(tr("Completata %1").arg(timestampLabel(*card->completedAt, m_store.clock())));
    }
    m_completed->setVisible(card->completedAt.has_value());
}

// Returns null when the field is not shown, for example the sprint on a board without scrum. The
// pointer is good only until show() next rebuilds the rows.
PropertyRow* CardSideColumn::row(const QString& fieldKey) const {
    for (PropertyRow* row : m_rows) {
        if (row->fieldKey() == fieldKey) {
            return row;
        }
    }
    return nullptr;
}

void CardSideColumn::openAddProperty() {
    if (m_addProperty && m_addProperty->isOpen()) {
        m_addProperty->close();
        return;
    }
    auto* popover = new Popover(m_addButton);
    popover->setObjectName(QStringLiteral("addPropertyPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setRequestedWidth(kAddPropertyWidth);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* name = new QLineEdit(body);
    name->setObjectName(QStringLiteral("propertyName"));
    name->setPlaceholderText(tr("Nome proprietà"));
    styleField(name);
    auto* kind = new Select(body);
    kind->setObjectName(QStringLiteral("propertyKind"));
    for (const Term& term : propertyKinds()) {
        kind->addItem(term.label.toString(), term.key.toString());
    }
    // findData() gives -1 when "text" is not among the kinds; max() then selects the first entry.
    kind->setCurrentIndex(std::max(0, kind->findData(QStringLiteral("text"))));
    auto* submit = new Button(tr("Aggiungi alla board"), Button::Style::Primary, body);
    submit->setObjectName(QStringLiteral("propertySubmit"));
    layout->addWidget(name);
    layout->addWidget(kind);
    layout->addWidget(submit);
    // The board id is copied when the popover opens, so the property goes to that board even if
    // the column shows another one by the time it is submitted.
    const QString boardId = m_boardId;
    AppStore* store = &m_store;
    const auto add = [store, boardId, name, kind, popover] {
        if (addBoardProperty(*store, boardId, name->text(), kind->currentData().toString()).isEmpty()) {
            return; // a blank name adds nothing
        }
        // The field is cleared before close(), since closing starts the deletion of the popover
        // and its contents.
        name->clear();
        popover->close();
    };
    // The popover is the context of both connections, so they end with it.
    connect(name, &QLineEdit::returnPressed, popover, add);
    connect(submit, &Button::clicked, popover, add);
    // The field can take the focus only once it is on screen, so this waits for opened. The
    // connection is made before open() in order not to miss the signal.
    connect(popover, &Popover::opened, name, [name] { name->setFocus(Qt::PopupFocusReason); });
    popover->setContent(body);
    popover->open(PopoverAnchor::at(m_addButton));
    m_addProperty = popover;
}

void CardSideColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().color(ThemeColor::BgSunken));
    // A 1 px line at the left edge separates this column from the main one. It is painted after
    // the background, which would otherwise cover it.
    painter.fillRect(QRect(0, 0, 1, height()), theme().color(ThemeColor::Line));
}

} // namespace velaro
