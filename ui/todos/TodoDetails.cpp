#include "ui/todos/TodoDetails.h"

#include "core/document/DocumentJson.h"
#include "core/domain/Vocabularies.h"
#include "core/todos/TodoOperations.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/TickBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace velaro {

namespace {

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(uiFont(11, QFont::DemiBold));
    setTextColor(label, ThemeColor::Ink3);
    return label;
}

// The text of an inline field is replaced only when it says something else, so that the caret and the undo of
// the field stay where they are while the person types.
void showText(InlineField* field, const QString& text) {
    if (field->text() != text && !field->hasFocus()) {
        field->setText(text);
    }
}

} // namespace

TodoDetails::TodoDetails(AppStore& store, const Ptr<Todo>& todo, QWidget* parent)
    : QWidget(parent), m_store(store), m_todoId(todo->id) {
    setObjectName(QStringLiteral("todoDetails"));
    auto* column = new QVBoxLayout(this);
    // The top margin of 2 keeps the title clear of the line that paintEvent() draws along the
    // upper edge.
    column->setContentsMargins(0, 2, 0, 12);
    column->setSpacing(10);

    m_title = new InlineField(InlineField::Mode::SingleLine, this);
    m_title->setObjectName(QStringLiteral("todoTitleField"));
    m_title->setTextFont(uiFont(15, QFont::DemiBold));
    m_title->setPlaceholder(tr("Titolo del todo"));
    connect(m_title, &InlineField::edited, this, [this](const QString& text) {
        // Text equal to the record writes nothing, so showing a stored title cannot turn into an
        // update of its own.
        if (m_todo && text != m_todo->title) {
            write({{QStringLiteral("title"), text}}, true);
        }
    });
    column->addWidget(m_title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(fieldLabel(tr("Scadenza"), this), 0, 0);
    grid->addWidget(fieldLabel(tr("Lista"), this), 0, 1);
    grid->addWidget(fieldLabel(tr("Priorità"), this), 0, 2);
    m_due = new DateField(store.clock(), this);
    m_due->setObjectName(QStringLiteral("todoDueField"));
    connect(m_due, &DateField::dateEdited, this, [this](const Nullable<QString>& date) {
        write({{QStringLiteral("dueDate"), jsonOrNull(date)}});
    });
    grid->addWidget(m_due, 1, 0);
    m_list = new Select(this);
    m_list->setObjectName(QStringLiteral("todoListSelect"));
    // The `activated` signal comes only from a choice by the person, not from setCurrentIndex(),
    // so fillLists() can select a row without writing. The Inbox row carries an empty id, which is
    // stored as null.
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        const QString listId = m_list->itemData(index).toString();
        write({{QStringLiteral("listId"), listId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(listId)}});
    });
    grid->addWidget(m_list, 1, 1);
    auto* priorities = new QHBoxLayout;
    priorities->setSpacing(4);
    for (const ColoredTerm& priority : todoPriorities()) {
        auto* button = new Button(priority.label.toString(), Button::Style::Secondary, this);
        button->setObjectName(QStringLiteral("todoPriority_") + priority.key.toString());
        button->setProperty("priority", priority.key.toString());
        // The key is copied into the lambda because the loop variable is gone by the time of the
        // click. The active state is read from m_todo at the click, not from the button's style.
        connect(button, &Button::clicked, this, [this, key = priority.key.toString()] {
            // Pressing the active priority clears it.
            const bool active = m_todo && m_todo->priority == key;
            write({{QStringLiteral("priority"), active ? QJsonValue(QJsonValue::Null) : QJsonValue(key)}});
        });
        priorities->addWidget(button);
        m_priorities.append(button);
    }
    grid->addLayout(priorities, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(6);
    // Inside the constructor this lambda hides the method of the same name. The method later finds
    // the buttons by the object name set here, so the prefix must be the same in both.
    const auto dateButton = [&](const QString& name, const QString& label) {
        auto* button = new Button(label, Button::Style::Ghost, this);
        button->setObjectName(QStringLiteral("todoDate_") + name);
        dates->addWidget(button);
        return button;
    };
    m_today = dateButton(QStringLiteral("today"), tr("Oggi"));
    m_tomorrow = dateButton(QStringLiteral("tomorrow"), tr("Domani"));
    m_week = dateButton(QStringLiteral("week"), tr("+1 settimana"));
    m_clearDate = dateButton(QStringLiteral("clear"), tr("Rimuovi data"));
    dates->addStretch(1);
    connect(m_today, &Button::clicked, this, [this] { setDueInDays(0); });
    connect(m_tomorrow, &Button::clicked, this, [this] { setDueInDays(1); });
    connect(m_week, &Button::clicked, this, [this] { setDueInDays(7); });
    connect(m_clearDate, &Button::clicked, this, [this] {
        write({{QStringLiteral("dueDate"), QJsonValue(QJsonValue::Null)}});
    });
    column->addLayout(dates);

    column->addWidget(fieldLabel(tr("Sotto-attività"), this));
    m_subtasks = new QVBoxLayout;
    m_subtasks->setSpacing(2);
    column->addLayout(m_subtasks);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(6);
    auto* plus = new QLabel(this);
    plus->setFixedSize(16, 16);
    plus->setPixmap(lineIcon(LineIcon::Plus, ThemeColor::Ink3).pixmap(16, 16));
    m_newSubtask = new QLineEdit(this);
    m_newSubtask->setObjectName(QStringLiteral("todoNewSubtask"));
    m_newSubtask->setPlaceholderText(tr("Aggiungi sotto-attività"));
    m_newSubtask->setFrame(false);
    m_newSubtask->setFont(uiFont(13));
    setThemedStyleSheet(m_newSubtask,
                        [] { return QStringLiteral("QLineEdit { background: transparent; border: none; }"); });
    setTextColor(m_newSubtask, ThemeColor::Ink);
    connect(m_newSubtask, &QLineEdit::returnPressed, this, &TodoDetails::addSubtask);
    addRow->addWidget(plus);
    addRow->addWidget(m_newSubtask, 1);
    column->addLayout(addRow);

    m_notes = new InlineField(InlineField::Mode::MultiLine, this);
    m_notes->setObjectName(QStringLiteral("todoNotesField"));
    m_notes->setPlaceholder(tr("Note…"));
    m_notes->setTextFont(uiFont(13));
    connect(m_notes, &InlineField::edited, this, [this](const QString& text) {
        if (m_todo && text != m_todo->notes) {
            write({{QStringLiteral("notes"), text}}, true);
        }
    });
    column->addWidget(m_notes);

    setTodo(todo);
    repaintOnThemeChange(this);
}

Button* TodoDetails::priorityButton(const QString& priority) const {
    for (Button* button : m_priorities) {
        if (button->property("priority").toString() == priority) {
            return button;
        }
    }
    return nullptr;
}

Button* TodoDetails::dateButton(const QString& name) const {
    for (Button* button : {m_today, m_tomorrow, m_week, m_clearDate}) {
        if (button->objectName() == QStringLiteral("todoDate_") + name) {
            return button;
        }
    }
    return nullptr;
}

// Null is ignored and the last record stays on show. Records are compared by pointer: the same
// pointer counts as unchanged, and then only the lists are looked at again.
void TodoDetails::setTodo(const Ptr<Todo>& todo) {
    if (!todo || todo == m_todo) {
        if (todo) {
            fillLists(); // the lists may have changed while the todo did not
        }
        return;
    }
    // Must be set before fillLists() and rebuildSubtasks(), which read m_todo and not the
    // argument.
    m_todo = todo;
    showText(m_title, todo->title);
    m_due->setDate(todo->dueDate);
    m_clearDate->setVisible(todo->dueDate.has_value());
    for (Button* button : m_priorities) {
        button->setStyle(todo->priority == button->property("priority").toString() ? Button::Style::Primary
                                                                                   : Button::Style::Secondary);
    }
    fillLists();
    rebuildSubtasks();
    showText(m_notes, todo->notes);
}

void TodoDetails::fillLists() {
    const RecordList<TodoList>& lists = m_store.data().todoLists;
    if (!(lists == m_shownLists)) {
        m_shownLists = lists;
        m_list->clear();
        m_list->addItem(tr("📥 Inbox"), QString());
        for (const Ptr<TodoList>& list : lists) {
            m_list->addItem((list->icon + QLatin1Char(' ') + list->name).trimmed(), list->id);
        }
    }
    // findData() gives -1 for a list id that is not among the rows, and max() turns that into 0,
    // the index of the Inbox row.
    const int index = m_list->findData(m_todo->listId.value_or(QString()));
    m_list->setCurrentIndex(std::max(0, index));
}

// Works in two steps: the row widgets are built again only when the ids or their order change,
// then the texts and ticks are filled in on each call. Ticking a box or typing in a row thus keeps
// the widgets, and with them the focus and the caret.
void TodoDetails::rebuildSubtasks() {
    QStringList ids;
    for (const ChecklistItem& item : m_todo->subtasks) {
        ids.append(item.id);
    }
    if (ids != m_shownSubtaskIds) {
        m_shownSubtaskIds = ids;
        while (QLayoutItem* item = m_subtasks->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (int i = 0; i < ids.size(); ++i) {
            auto* line = new QWidget(this);
            line->setObjectName(QStringLiteral("todoSubtask"));
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(6);
            auto* check = new TickBox(TickBox::Shape::Square, line);
            check->setObjectName(QStringLiteral("todoSubtaskDone"));
            check->setCursor(Qt::PointingHandCursor);
            auto* text = new InlineField(InlineField::Mode::SingleLine, line);
            text->setObjectName(QStringLiteral("todoSubtaskText"));
            text->setTextFont(uiFont(13));
            auto* remove = new QToolButton(line);
            remove->setObjectName(QStringLiteral("todoSubtaskRemove"));
            remove->setAutoRaise(true);
            remove->setCursor(Qt::PointingHandCursor);
            remove->setIcon(lineIcon(LineIcon::Close, ThemeColor::Ink3, 14));
            remove->setToolTip(tr("Rimuovi"));
            row->addWidget(check);
            row->addWidget(text, 1);
            row->addWidget(remove);
            const QString id = ids[i];
            // Finds the subtask by id when an edit happens, because its position may have changed
            // since the row was built. With a, b and c, once b is gone the row of c finds index 1,
            // not 2. The result is -1 when the id is no longer there; the edit then changes
            // nothing and nothing is written.
            const auto at = [id](QJsonArray& items) {
                for (qsizetype j = 0; j < items.size(); ++j) {
                    if (items[j].toObject().value(QStringLiteral("id")).toString() == id) {
                        return j;
                    }
                }
                return qsizetype(-1);
            };
            // Uses `clicked` and not `toggled`, because the setChecked() below would set off
            // `toggled` and write the shown state back.
            connect(check, &QAbstractButton::clicked, this, [this, at](bool done) {
                editSubtasks([&](QJsonArray& items) {
                    if (const qsizetype j = at(items); j >= 0) {
                        // toObject() returns a copy, so the changed object has to be put back into
                        // the array.
                        QJsonObject item = items[j].toObject();
                        item.insert(QStringLiteral("done"), done);
                        items[j] = item;
                    }
                });
            });
            connect(text, &InlineField::edited, this, [this, at](const QString& value) {
                editSubtasks(
                    [&](QJsonArray& items) {
                        if (const qsizetype j = at(items); j >= 0) {
                            QJsonObject item = items[j].toObject();
                            if (item.value(QStringLiteral("text")).toString() != value) {
                                item.insert(QStringLiteral("text"), value);
                                items[j] = item;
                            }
                        }
                    },
                    true);
            });
            connect(remove, &QToolButton::clicked, this, [this, at] {
                editSubtasks([&](QJsonArray& items) {
                    if (const qsizetype j = at(items); j >= 0) {
                        items.removeAt(j);
                    }
                });
            });
            m_subtasks->addWidget(line);
        }
        Q_EMIT heightChanged();
    }
    // Layout and subtasks run in step here: the layout holds one row per id, built in the same
    // order, and nothing else. A stretch or another widget added to m_subtasks would break the
    // match by index.
    for (int i = 0; i < m_subtasks->count(); ++i) {
        QWidget* line = m_subtasks->itemAt(i)->widget();
        const ChecklistItem& item = m_todo->subtasks[i];
        line->findChild<TickBox*>()->setChecked(item.done);
        showText(line->findChild<InlineField*>(), item.text);
    }
}

void TodoDetails::write(const FieldChanges& changes, bool coalesce) {
    updateTodo(m_store, m_todoId, changes, coalesce);
}

void TodoDetails::setDueInDays(int days) {
    // Counts from the store clock's today, not from the current due date, so pressing the button
    // twice gives the same date. On the 28th of a 30-day month, 7 gives the 5th of the next.
    write({{QStringLiteral("dueDate"), isoDate(m_store.clock().today().addDays(days))}});
}

// Runs `edit` on a copy of the subtasks as JSON and writes the whole array only if it came out
// different, so an edit without effect makes no update. The start is m_todo: after adding x to
// [a], a further edit must see [a, x] there, or its array would go out without x.
void TodoDetails::editSubtasks(const std::function<void(QJsonArray&)>& edit, bool coalesce) {
    if (!m_todo) {
        return;
    }
    const QJsonArray before = recordToJson(*m_todo).value(QStringLiteral("subtasks")).toArray();
    QJsonArray items = before;
    edit(items);
    if (items != before) {
        write({{QStringLiteral("subtasks"), items}}, coalesce);
    }
}

void TodoDetails::addSubtask() {
    const QString text = m_newSubtask->text().trimmed();
    // Blank text adds no subtask and is left in the field as it is.
    if (text.isEmpty()) {
        return;
    }
    editSubtasks([&](QJsonArray& items) {
        // The new id differs from those shown, so the next setTodo() builds the rows again with
        // this one at the end.
        items.append(QJsonObject{{QStringLiteral("id"), newId(QStringLiteral("st"), m_store.clock())},
                                 {QStringLiteral("text"), text},
                                 {QStringLiteral("done"), false}});
    });
    m_newSubtask->clear();
}

bool TodoDetails::event(QEvent* event) {
    // Qt sends LayoutRequest when something in the layout changes its size hint or is shown or
    // hidden. This covers changes of height that rebuildSubtasks() does not announce. The height
    // may also turn out the same, so a listener should measure and not assume a change.
    if (event->type() == QEvent::LayoutRequest) {
        const bool handled = QWidget::event(event);
        Q_EMIT heightChanged();
        return handled;
    }
    return QWidget::event(event);
}

void TodoDetails::paintEvent(QPaintEvent*) {
    // A hairline between the row line above and the details.
    QPainter painter(this);
    painter.setPen(theme().color(ThemeColor::Line));
    // At y 0.5 the one-pixel pen is centred on the top pixel row and covers 0 to 1; at 0 half of
    // it would lie outside the widget.
    painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
}

} // namespace velaro
