#include "ui/todos/QuickTodoField.h"

#include "core/domain/Vocabularies.h"
#include "core/store/AppStore.h"
#include "core/todos/TodoOperations.h"
#include "core/util/Dates.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace velaro {

QuickTodoField::QuickTodoField(AppStore& store, QWidget* parent)
    : QWidget(parent), m_store(store),
      // The lists named by "#" tokens can change while the text stays.
      m_lists(
          store, this, [](const WorkspaceDocument& doc) { return doc.todoLists; },
          [this](const RecordList<TodoList>&) {
              // An empty line has no token that could name a list, so a change of the lists
              // matters only while there is text.
              if (!m_input->text().isEmpty()) {
                  reparse();
              }
          }) {
    setObjectName(QStringLiteral("quickTodoField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* plus = new QLabel(this);
    plus->setFixedSize(16, 16);
    // The pixmap holds the colour it was drawn with, so it is made again when the theme changes.
    // The label is the context of the connection, which therefore ends together with the label the
    // lambda points to.
    const auto paintPlus = [plus] { plus->setPixmap(lineIcon(LineIcon::Plus, ThemeColor::Ink3, 16).pixmap(16, 16)); };
    paintPlus();
    connect(&theme(), &Theme::changed, plus, paintPlus);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("quickTodoInput"));
    m_input->setFrame(false);
    m_input->setPlaceholderText(tr("Aggiungi un todo… es. “Chiamare Bruno domani !alta #follow”"));
    m_input->setFont(uiFont(14));
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    setThemedStyleSheet(m_input, [] { return QStringLiteral("QLineEdit { background: transparent; border: none; }"); });
    setTextColor(m_input, ThemeColor::Ink);
    m_enterHint = new QLabel(tr("Invio ↵"), this);
    m_enterHint->setObjectName(QStringLiteral("quickTodoEnterHint"));
    m_enterHint->setFont(uiFont(11));
    setTextColor(m_enterHint, ThemeColor::Ink3);
    m_enterHint->hide();
    row->addWidget(plus);
    row->addWidget(m_input, 1);
    row->addWidget(m_enterHint);
    column->addLayout(row);

    m_tokens = new QWidget(this);
    m_tokens->setObjectName(QStringLiteral("quickTodoTokens"));
    m_tokenRow = new QHBoxLayout(m_tokens);
    m_tokenRow->setContentsMargins(24, 0, 0, 0);
    m_tokenRow->setSpacing(6);
    m_tokens->hide();
    column->addWidget(m_tokens);

    connect(m_input, &QLineEdit::textChanged, this, &QuickTodoField::reparse);
    connect(m_input, &QLineEdit::returnPressed, this, &QuickTodoField::submit);
    repaintOnThemeChange(this);
    // The input has the focus but this widget paints the border, so it has to watch the focus
    // events of its child.
    m_input->installEventFilter(this);
}

// Only asks for a repaint and lets the event go on; returning true here would keep the focus
// events from the input.
bool QuickTodoField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update(); // the border shows where the keys go
    }
    return QWidget::eventFilter(watched, event);
}

// Runs for typed text and for text set or cleared in code, since textChanged fires for both. The
// chips show only what the text itself names: a list or day that comes from m_target gets none.
void QuickTodoField::reparse() {
    const QString text = m_input->text();
    const WorkspaceDocument& doc = m_store.data();
    m_parsed = parseQuickTodo(text, doc.todoLists, m_store.clock());
    m_enterHint->setVisible(!text.isEmpty());

    // A layout item does not own its widget, so the widget is deleted first, while the item can
    // still name it. The stretch has no widget, and deleting null does nothing. Deleting at once
    // also keeps old chips out of tokenLabels(), which searches the children of m_tokens.
    while (QLayoutItem* item = m_tokenRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto addLabel = [this](const QString& objectName, const QString& text, const QString& color) {
        auto* chip = new Chip(text, color, m_tokens);
        chip->setObjectName(objectName);
        chip->setSize(Chip::Size::Small);
        m_tokenRow->addWidget(chip);
    };
    if (!text.isEmpty()) {
        if (m_parsed.dueDate) {
            addLabel(QStringLiteral("quickTodoDate"),
                     QStringLiteral("📅 ") + relativeDayLabel(*m_parsed.dueDate, m_store.clock()),
                     QStringLiteral("sky"));
        }
        if (m_parsed.priority) {
            // A key without a matching term gets no chip, and neither does a list id that is not
            // found in the document.
            if (const ColoredTerm* priority = todoPriority(*m_parsed.priority)) {
                addLabel(QStringLiteral("quickTodoPriority"), QStringLiteral("⚑ ") + priority->label.toString(),
                         priority->color.toString());
            }
        }
        if (m_parsed.listId) {
            if (const Ptr<TodoList> list = findTodoList(doc, *m_parsed.listId)) {
                // With an empty icon the joined text would start with the space, which trimmed()
                // takes off.
                addLabel(QStringLiteral("quickTodoList"), (list->icon + QLatin1Char(' ') + list->name).trimmed(),
                         list->color);
            }
        }
    }
    // The stretch keeps the chips at the left and is an item too: without chips the count is 1 and
    // the row hides, with a date and a priority it is 3 and the row shows.
    m_tokenRow->addStretch(1);
    m_tokens->setVisible(m_tokenRow->count() > 1);
}

QStringList QuickTodoField::tokenLabels() const {
    QStringList labels;
    for (const Chip* chip : m_tokens->findChildren<Chip*>()) {
        labels.append(chip->text());
    }
    return labels;
}

void QuickTodoField::submit() {
    const std::optional<QuickTodoFields> fields = quickTodoFields(m_parsed, m_target, m_store.clock());
    if (!fields) {
        return; // nothing but tokens: the text stays for the person to finish
    }
    const QString id = createTodo(m_store, {{QStringLiteral("title"), fields->title},
                                            {QStringLiteral("dueDate"), jsonOrNull(fields->dueDate)},
                                            {QStringLiteral("priority"), jsonOrNull(fields->priority)},
                                            {QStringLiteral("listId"), jsonOrNull(fields->listId)},
                                            {QStringLiteral("myDay"), jsonOrNull(fields->myDay)}});
    // Clearing replaces m_parsed through reparse(), but `fields` is a separate value. It comes
    // before the signal, so a slot of `created` finds the line already empty.
    m_input->clear();
    Q_EMIT created(id);
}

void QuickTodoField::paintEvent(QPaintEvent*) {
    // A card-like row; its border takes the accent while the line has the focus.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = m_input->hasFocus();
    painter.setPen(QPen(theme().color(focused ? ThemeColor::Focus : ThemeColor::Line), focused ? 1.5 : 1));
    painter.setBrush(theme().color(ThemeColor::BgSurface));
    // The inset is half of the wider pen: a 1.5 stroke centred 0.75 inside the edge ends exactly
    // at it, so focus does not cut the border.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), Theme::RadiusMd, Theme::RadiusMd);
}

} // namespace velaro
