/*
 * Builds and opens the small popovers that edit one field of a card, and flips checkbox fields
 * without one. The entry point at the end looks the field up, asks which editor suits it, builds
 * that editor's content and opens it at the anchor. The content widgets hold a store pointer, a
 * card id and a field key instead of the card itself, and write through editCardField or
 * createCardOption. Most edits close the popover first, while the multiple choice stays open and
 * refreshes itself from the store. A dynamic property set on a child widget tells the shared focus
 * step where the keyboard should start.
 */
#include "ui/card/PropertyEditors.h"

#include "core/operations/CardContentOperations.h"
#include "core/operations/CardFieldEdit.h"
#include "core/query/FieldValue.h"
#include "core/util/Dates.h"
#include "ui/card/FieldKinds.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SearchablePicker.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>

namespace velaro {

namespace {

// The card's field as the board offers it now, or nothing when the card, its board or the field is gone.
std::optional<FieldDef> currentField(const AppStore& store, const QString& cardId, const QString& fieldKey) {
    const Ptr<Card> card = findCard(store.data(), cardId);
    const Ptr<Board> board = card ? findBoard(store.data(), card->boardId) : nullptr;
    if (!board) {
        return std::nullopt;
    }
    const QList<FieldDef> fields = boardFields(*board, store.data());
    const FieldDef* field = findField(fields, fieldKey);
    // Returns a copy because findField points into the local list, which is gone once this
    // function returns.
    return field ? std::optional<FieldDef>(*field) : std::nullopt;
}

// Reads the stored value anew on each call. A card that is gone gives a default FieldValue instead
// of an error.
FieldValue currentValue(const AppStore& store, const QString& cardId, const QString& fieldKey) {
    const Ptr<Card> card = findCard(store.data(), cardId);
    return card ? fieldValue(*card, fieldKey) : FieldValue();
}

// Every editor popover is built here, so that each one deletes itself on close. Qt does this with
// deleteLater, which is why handlers can call close() first and still use what they captured for
// the edit that follows.
Popover* newPopover(QWidget* anchor, int width) {
    auto* popover = new Popover(anchor);
    popover->setObjectName(QStringLiteral("propertyEditor"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setRequestedWidth(width);
    return popover;
}

// Numbers as people type them: a comma or a point before the decimals.
std::optional<double> typedNumber(const QString& text) {
    bool ok = false;
    // The replacement works on a trimmed copy, since replace changes the string in place. "3,5"
    // becomes "3.5" and reads as 3.5. There are no thousands separators: "1,000" reads as 1, and
    // "1.234,5" turns into "1.234.5", which is no number and gives nothing. Empty text gives
    // nothing too.
    const double value = QString(text.trimmed()).replace(u',', u'.').toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The caller supplies the object name, and the shared field style is applied here so that the
// editors' inputs look alike.
QLineEdit* newField(QWidget* parent, const QString& objectName) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    styleField(field);
    return field;
}

// Up and Down step a number field by `step`, never below 0.
class NumberStepper : public QObject {
public:
    // The field is the parent, so the stepper lives exactly as long as the field it filters and
    // callers need not keep the pointer.
    NumberStepper(QLineEdit* field, double step) : QObject(field), m_field(field), m_step(step) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down) {
            return false;
        }
        // Empty or unreadable text counts as 0, so Up then writes one step. With a step of 0.5,
        // Down on "0,3" would give -0.2 and is held at 0.
        const double now = typedNumber(m_field->text()).value_or(0);
        m_field->setText(numberText(std::max(0.0, now + (key == Qt::Key_Up ? m_step : -m_step))));
        // True keeps the key from the line edit; the false returns above let all other input
        // through.
        return true;
    }

private:
    QLineEdit* m_field;
    double m_step;
};

// Arrow keys move the focus through a grid of buttons.
class GridKeys : public QObject {
public:
    GridKeys(QList<QAbstractButton*> buttons, int columns, QObject* parent)
        : QObject(parent), m_buttons(std::move(buttons)), m_columns(columns) {
        // Walks the member and not the parameter, which has been moved from by now.
        for (QAbstractButton* button : m_buttons) {
            button->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        // The cast only serves a pointer comparison. An object that is not in the list gives -1,
        // which the check below rejects.
        const int index = int(m_buttons.indexOf(static_cast<QAbstractButton*>(watched)));
        int step = 0;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            step = -1;
            break;
        case Qt::Key_Right:
            step = 1;
            break;
        case Qt::Key_Up:
            step = -m_columns;
            break;
        case Qt::Key_Down:
            step = m_columns;
            break;
        default:
            return false;
        }
        // The grid is treated as one flat list in reading order. With 5 columns and 10 buttons,
        // Down from index 2 reaches 7, Down from 7 would be 12 and goes nowhere, and Left from 5
        // lands on 4, the end of the row above.
        const int next = index + step;
        if (index >= 0 && next >= 0 && next < m_buttons.size()) {
            m_buttons[next]->setFocus(Qt::TabFocusReason);
        }
        // Arrows are consumed even at the edge of the grid, otherwise QAbstractButton would apply
        // its own arrow key handling and could move the focus elsewhere.
        return true;
    }

private:
    QList<QAbstractButton*> m_buttons;
    int m_columns;
};

// Offers fixed values as buttons, a button for no estimate and a free field for other values. The
// button that matches the stored value is drawn as Primary, and that style later decides where the
// focus starts.
QWidget* storyPointsEditor(AppStore& store, Popover* popover, const QString& cardId, const QString& fieldKey) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("storyPointsEditor"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    auto* heading = new QLabel(PropertyEditors::tr("Story point (Fibonacci)"), body);
    heading->setFont(uiFont(12, QFont::DemiBold));
    setTextColor(heading, ThemeColor::Ink2);
    layout->addWidget(heading);

    const FieldValue value = currentValue(store, cardId, fieldKey);
    // Keeps "no estimate" apart from 0: an empty optional equals none of the points below, while a
    // stored 0 marks the 0 button.
    const std::optional<double> current = value.isNumber() ? std::optional<double>(value.toNumber()) : std::nullopt;
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    constexpr int kColumns = 5;
    // Nine values plus the clear button make ten, which fills two rows of five.
    static constexpr double kPoints[] = {0, 0.5, 1, 2, 3, 5, 8, 13, 21};
    QList<QAbstractButton*> buttons;
    // The handlers run long after this function has returned, so they capture the store as a
    // pointer and the id and key by value.
    AppStore* storePtr = &store;
    for (const double points : kPoints) {
        auto* button =
            new Button(numberText(points), current == points ? Button::Style::Primary : Button::Style::Secondary, body);
        button->setObjectName(QStringLiteral("points:") + numberText(points));
        closeThenRun(button, popover,
                     [storePtr, cardId, fieldKey, points] { editCardField(*storePtr, cardId, fieldKey, points); });
        buttons.append(button);
    }
    // Primary only when there is no number at all. A stored 4 matches no button, so neither a
    // value nor this one is highlighted, and none is marked for the focus.
    auto* clear = new Button(QStringLiteral("–"), current ? Button::Style::Secondary : Button::Style::Primary, body);
    clear->setObjectName(QStringLiteral("pointsNone"));
    clear->setToolTip(PropertyEditors::tr("Nessuna stima"));
    clear->setAccessibleName(PropertyEditors::tr("Nessuna stima"));
    // Stores null, which removes the estimate, whereas the 0 button stores the number 0.
    closeThenRun(clear, popover,
                 [storePtr, cardId, fieldKey] { editCardField(*storePtr, cardId, fieldKey, QJsonValue::Null); });
    buttons.append(clear);
    for (int i = 0; i < buttons.size(); ++i) {
        // Five equal columns whatever the labels: the grid decides the width, not the text.
        buttons[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons[i]->setMinimumWidth(0);
        buttons[i]->setFocusPolicy(Qt::StrongFocus);
        // The cast holds because the list contains only the Button objects created above. The
        // style doubles as the record of the current choice, so it must be set before this loop.
        if (static_cast<Button*>(buttons[i])->style() == Button::Style::Primary) {
            buttons[i]->setProperty("velaroFocusOnShow", true);
        }
        // Row and column follow from the list position: the clear button is index 9 and lands in
        // row 1, column 4. GridKeys relies on the same order and column count.
        grid->addWidget(buttons[i], i / kColumns, i % kColumns);
    }
    new GridKeys(buttons, kColumns, body);
    layout->addLayout(grid);

    QLineEdit* other = newField(body, QStringLiteral("pointsOther"));
    other->setPlaceholderText(PropertyEditors::tr("Altro valore…"));
    new NumberStepper(other, 0.5);
    QObject::connect(other, &QLineEdit::returnPressed, body, [storePtr, popover, other, cardId, fieldKey] {
        // Enter in the empty field counts as 0, not as "no estimate". Any other text has to read
        // as a number.
        const std::optional<double> typed = other->text().trimmed().isEmpty() ? 0.0 : typedNumber(other->text());
        if (!typed || *typed < 0) {
            // Refused text stays in the open popover, selected so that typing replaces it, and
            // nothing is stored.
            other->selectAll();
            return;
        }
        const double points = *typed;
        popover->close();
        editCardField(*storePtr, cardId, fieldKey, points);
    });
    layout->addWidget(other);
    return body;
}

// The option ids become the picker ids. The picker hands them back when one is picked, and they
// are stored unchanged as the field's value.
QList<PickerOption> pickerOptions(const FieldDef& field) {
    QList<PickerOption> options;
    options.reserve(field.options.size());
    for (const FieldOption& option : field.options) {
        options.append({option.id, option.label, option.color, option.icon, {}});
    }
    return options;
}

// Offers only the sprints of the given board that are not closed. The active one is teal with a
// word as hint, the others are sky with their start date as hint.
QList<PickerOption> sprintOptions(const AppStore& store, const QString& boardId) {
    QList<PickerOption> options;
    for (const Ptr<Sprint>& sprint : store.data().sprints) {
        if (sprint->boardId != boardId || sprint->state == u"closed") {
            continue;
        }
        const bool active = sprint->state == u"active";
        options.append({sprint->id,
                        sprint->name,
                        active ? QStringLiteral("teal") : QStringLiteral("sky"),
                        {},
                        active ? PropertyEditors::tr("attivo") : dateLabel(sprint->startDate, false, store.clock())});
    }
    return options;
}

// Every initiative of every roadmap, in its colour, with its roadmap's title as hint.
QList<PickerOption> initiativeOptions(const AppStore& store, const FieldDef& field) {
    QList<PickerOption> options;
    for (const Ptr<Roadmap>& roadmap : store.data().roadmaps) {
        for (const Initiative& initiative : roadmap->items) {
            // The colour comes from the field's own option for this initiative. One the field has
            // no option for is still listed, in periwinkle.
            const FieldOption* known = field.option(initiative.id);
            options.append({initiative.id,
                            initiative.title,
                            known ? known->color : QStringLiteral("periwinkle"),
                            {},
                            roadmap->title});
        }
    }
    return options;
}

// Serves sprints, initiatives and plain single choices, which differ only in how the picker is
// filled. Picking an entry, the none entry or a new label closes the popover and makes one edit.
QWidget* choiceEditor(AppStore& store, Popover* popover, const QString& cardId, const FieldDef& field,
                      FieldEditor editor) {
    auto* picker = new SearchablePicker;
    picker->setObjectName(QStringLiteral("choiceEditor"));
    AppStore* storePtr = &store;
    const QString key = field.key;
    // The card is used below without a null check. The caller must have found it already, as open
    // does when it resolves the field through currentField.
    const Ptr<Card> card = findCard(store.data(), cardId);
    const FieldValue value = fieldValue(*card, key);

    if (editor == FieldEditor::Sprint) {
        picker->setNoneEntry(true, PropertyEditors::tr("Backlog (nessuno sprint)"));
        picker->setOptions(sprintOptions(store, card->boardId));
    } else if (editor == FieldEditor::Initiative) {
        picker->setNoneEntry(true, PropertyEditors::tr("Nessuna iniziativa"));
        picker->setPlaceholder(PropertyEditors::tr("Cerca iniziativa…"));
        picker->setOptions(initiativeOptions(store, field));
    } else {
        const bool people = field.kind == FieldKind::Person;
        // A card's status cannot be cleared, so that field gets no none entry.
        picker->setNoneEntry(key != u"status", PropertyEditors::tr("Nessuno"));
        if (people) {
            picker->setOptionDrawing(personOptionDrawing);
        }
        // New options can be added only to select fields that carry a prop; for the rest, such as
        // status or people, the picker offers existing entries only.
        const bool creatable = field.prop && field.kind == FieldKind::Select;
        picker->setCreatable(creatable);
        picker->setOptions(pickerOptions(field));
        if (creatable) {
            QObject::connect(picker, &SearchablePicker::createRequested, picker,
                             [storePtr, popover, cardId, key](const QString& label) {
                                 popover->close();
                                 createCardOption(*storePtr, cardId, key, label);
                             });
        }
    }
    // The picker takes a list even for a single choice: one id, or an empty list when the field
    // has no value.
    picker->setSelectedIds(value.isEmpty() ? QStringList() : QStringList{value.toText()});
    QObject::connect(picker, &SearchablePicker::picked, picker, [storePtr, popover, cardId, key](const QString& id) {
        popover->close();
        editCardField(*storePtr, cardId, key, id);
    });
    // The none entry stores null for all three kinds; for a sprint that is what puts the card in
    // the backlog.
    QObject::connect(picker, &SearchablePicker::pickedNone, picker, [storePtr, popover, cardId, key] {
        popover->close();
        editCardField(*storePtr, cardId, key, QJsonValue::Null);
    });
    return picker;
}

// Stays open: each pick toggles one option, and what the picker shows follows the card and the board.
QWidget* multipleChoiceEditor(AppStore& store, const QString& cardId, const FieldDef& field) {
    auto* picker = new SearchablePicker;
    picker->setObjectName(QStringLiteral("multipleChoiceEditor"));
    picker->setMultiple(true);
    picker->setCreatable(true);
    AppStore* storePtr = &store;
    const QString key = field.key;
    // Reads both the options and the chosen ids again, since either may have changed. When the
    // card, board or field is gone, the picker keeps what it last showed.
    const auto refresh = [storePtr, picker, cardId, key] {
        const std::optional<FieldDef> now = currentField(*storePtr, cardId, key);
        if (!now) {
            return;
        }
        picker->setOptions(pickerOptions(*now));
        picker->setSelectedIds(currentValue(*storePtr, cardId, key).toList());
    };
    refresh();
    // With the picker as context, Qt drops this connection when the picker is destroyed, so
    // refresh never runs on a dead picker.
    QObject::connect(&store, &AppStore::documentChanged, picker, refresh);
    QObject::connect(picker, &SearchablePicker::picked, picker, [storePtr, cardId, key](const QString& id) {
        // Starts from the stored list and not from the picker's selection, so a change made
        // elsewhere is kept. With a and b stored, picking b stores a alone, and picking c stores
        // a, b and c.
        QStringList chosen = currentValue(*storePtr, cardId, key).toList();
        if (!chosen.removeOne(id)) {
            chosen.append(id);
        }
        editCardField(*storePtr, cardId, key, QJsonArray::fromStringList(chosen));
    });
    QObject::connect(picker, &SearchablePicker::createRequested, picker,
                     [storePtr, picker, cardId, key](const QString& label) {
                         // The search text is cleared only when an option id came back. Otherwise
                         // the typed label stays for another try.
                         if (!createCardOption(*storePtr, cardId, key, label).isEmpty()) {
                             picker->setQuery(QString());
                         }
                     });
    return picker;
}

// Offers a typed date, shortcuts counted from today and, if a date is set, its removal. Each of
// them closes the popover and stores an ISO date or null.
QWidget* dateEditor(AppStore& store, Popover* popover, const QString& cardId, const QString& key) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("dateEditor"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 8, 6, 4);
    layout->setSpacing(4);
    AppStore* storePtr = &store;
    const FieldValue value = currentValue(store, cardId, key);
    const Nullable<QString> date = value.isEmpty() ? Nullable<QString>() : Nullable<QString>(value.toText());

    auto* field = new DateField(store.clock(), body);
    field->setObjectName(QStringLiteral("dateEditorField"));
    // Filled before dateEdited is connected, so that setting the initial date cannot store it
    // again or close the popover.
    field->setDate(date);
    // The mark goes on the inner input, which is the widget that has to receive the keyboard.
    field->input()->setProperty("velaroFocusOnShow", true);
    QObject::connect(field, &DateField::dateEdited, body, [storePtr, popover, cardId, key](const Nullable<QString>& d) {
        popover->close();
        editCardField(*storePtr, cardId, key, d ? QJsonValue(*d) : QJsonValue(QJsonValue::Null));
    });
    layout->addWidget(field);

    auto* menu = new Menu(body);
    // One menu entry: its object name, the untranslated label and the number of days added to
    // today.
    struct Shortcut {
        const char* name;
        const char* label;
        int days;
    };
    // QT_TRANSLATE_NOOP only marks the labels for the translation tools. The actual lookup is the
    // tr call in the loop, so the context given here has to stay PropertyEditors.
    static constexpr Shortcut kShortcuts[] = {
        {"dateToday", QT_TRANSLATE_NOOP("PropertyEditors", "Oggi"), 0},
        {"dateTomorrow", QT_TRANSLATE_NOOP("PropertyEditors", "Domani"), 1},
        {"dateNextWeek", QT_TRANSLATE_NOOP("PropertyEditors", "Tra una settimana"), 7},
        {"dateInTwoWeeks", QT_TRANSLATE_NOOP("PropertyEditors", "Tra due settimane"), 14},
    };
    for (const Shortcut& shortcut : kShortcuts) {
        MenuItem* item = menu->addItem(PropertyEditors::tr(shortcut.label), LineIcon::Calendar);
        item->setObjectName(QLatin1String(shortcut.name));
        const int days = shortcut.days;
        closeThenRun(item, popover, [storePtr, cardId, key, days] {
            // Today is taken from the store's clock at the click, so a popover left open past
            // midnight counts from the new day.
            editCardField(*storePtr, cardId, key, addDaysIso(todayIso(storePtr->clock()), days, storePtr->clock()));
        });
    }
    // Removal is offered only when there was a date as the popover opened.
    if (date) {
        menu->addSeparator();
        MenuItem* remove = menu->addItem(PropertyEditors::tr("Rimuovi data"), LineIcon::Trash);
        remove->setObjectName(QStringLiteral("dateRemove"));
        remove->setDanger(true);
        closeThenRun(remove, popover,
                     [storePtr, cardId, key] { editCardField(*storePtr, cardId, key, QJsonValue::Null); });
    }
    layout->addWidget(menu);
    return body;
}

// A number or text in a field that stores on Enter or on leaving it.
QWidget* fieldEditorBody(AppStore& store, Popover* popover, const QString& cardId, const QString& key,
                         FieldEditor editor) {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("valueEditor"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 8, 8, 8);
    QLineEdit* field = newField(body, QStringLiteral("valueEditorField"));
    const FieldValue value = currentValue(store, cardId, key);
    field->setText(value.isEmpty() ? QString() : value.toText());
    field->selectAll();
    field->setProperty("velaroFocusOnShow", true);
    // The hints guide input methods such as on-screen keyboards and do not check the text. Only
    // numbers are checked, in commit; links, addresses and phone numbers are stored as typed apart
    // from outer spaces.
    switch (editor) {
    case FieldEditor::Number:
        new NumberStepper(field, 1);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case FieldEditor::Url:
        field->setInputMethodHints(Qt::ImhUrlCharactersOnly);
        break;
    case FieldEditor::Email:
        field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        break;
    case FieldEditor::Phone:
        field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        break;
    default:
        break;
    }
    layout->addWidget(field);
    AppStore* storePtr = &store;
    const bool number = editor == FieldEditor::Number;
    // Empty text clears the field with null, text is stored trimmed, and a number is stored as a
    // double, so "2,5" becomes 2.5.
    const auto commit = [storePtr, field, cardId, key, number] {
        const QString text = field->text().trimmed();
        if (text.isEmpty()) {
            editCardField(*storePtr, cardId, key, QJsonValue::Null);
        } else if (!number) {
            editCardField(*storePtr, cardId, key, text);
        } else if (const std::optional<double> typed = typedNumber(text)) {
            editCardField(*storePtr, cardId, key, *typed);
        }
        // A text that is no number leaves the value as it was.
    };
    QObject::connect(field, &QLineEdit::editingFinished, body, commit);
    // Enter also emits editingFinished, which does the storing, so this connection only has to
    // close the popover.
    QObject::connect(field, &QLineEdit::returnPressed, popover, &QWidget::close);
    return body;
}

// Gives the focus to the field marked for it once the popover shows.
void focusMarkedField(Popover* popover) {
    QObject::connect(popover, &Popover::opened, popover, [popover] {
        // The search covers all descendants and stops at the first marked one, so an editor should
        // mark a single widget. If none is marked, the focus stays where it is.
        for (QWidget* child : popover->findChildren<QWidget*>()) {
            if (child->property("velaroFocusOnShow").toBool()) {
                child->setFocus(Qt::PopupFocusReason);
                if (auto* line = qobject_cast<QLineEdit*>(child)) {
                    // Selecting the text lets the first key typed replace the old value.
                    line->selectAll();
                }
                return;
            }
        }
    });
}

} // namespace

// Resolves the field first, so the builders below can rely on the card and board being there.
// Callers must expect nullptr both when nothing could be edited and when a checkbox was flipped.
Popover* PropertyEditors::open(AppStore& store, QWidget* anchor, const QString& cardId, const QString& fieldKey) {
    const std::optional<FieldDef> field = currentField(store, cardId, fieldKey);
    if (!field) {
        return nullptr;
    }
    const FieldEditor editor = fieldEditor(*field);
    if (editor == FieldEditor::ReadOnly) {
        return nullptr;
    }
    if (editor == FieldEditor::Flip) {
        editCardField(store, cardId, fieldKey, !currentValue(store, cardId, fieldKey).toBool());
        return nullptr;
    }
    Popover* popover = nullptr;
    QWidget* content = nullptr;
    switch (editor) {
    case FieldEditor::StoryPoints:
        popover = newPopover(anchor, kStoryPointsWidth);
        content = storyPointsEditor(store, popover, cardId, fieldKey);
        break;
    case FieldEditor::Sprint:
    case FieldEditor::SingleChoice:
        popover = newPopover(anchor, kSingleChoiceWidth);
        content = choiceEditor(store, popover, cardId, *field, editor);
        break;
    case FieldEditor::Initiative:
        popover = newPopover(anchor, kInitiativeWidth);
        content = choiceEditor(store, popover, cardId, *field, editor);
        break;
    case FieldEditor::MultipleChoice:
        popover = newPopover(anchor, kMultipleChoiceWidth);
        // Gets no popover because it never closes it; a pick there is one toggle among several.
        content = multipleChoiceEditor(store, cardId, *field);
        break;
    case FieldEditor::Date:
        popover = newPopover(anchor, kDateWidth);
        content = dateEditor(store, popover, cardId, fieldKey);
        break;
    // Number, link, email, phone and any remaining kinds share the one-line field, which tells
    // them apart by the editor value.
    default:
        popover = newPopover(anchor, kFieldWidth);
        content = fieldEditorBody(store, popover, cardId, fieldKey, editor);
        break;
    }
    popover->setContent(content);
    // Must come before open, or the opened signal could pass before anyone listens and the marked
    // field would not get the focus.
    focusMarkedField(popover);
    popover->open(PopoverAnchor::at(anchor));
    return popover;
}

} // namespace velaro
