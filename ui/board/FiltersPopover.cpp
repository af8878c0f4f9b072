/*
 * Shows the filter conditions of one board view and turns the user's edits into store updates.
 * setData copies the view and reduces it to a text, the shape; only a new shape makes rebuild lay
 * out the mode switch, the rows and the bottom buttons again. The controls' handlers never edit
 * the copy: they go through changeFilters to the store, so an edit reaches the panel's own state
 * only when setData brings the changed view back. Handlers remember a condition by its id, because
 * the copied list may have been replaced by the time they run.
 */
#include "ui/board/FiltersPopover.h"

#include "core/operations/BoardOperations.h"
#include "core/query/CardFilter.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"
#include "ui/card/FieldKinds.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace velaro {

namespace {

QComboBox* combo(const QString& objectName, QWidget* parent) {
    auto* box = new Select(parent);
    box->setObjectName(objectName);
    box->setFont(uiFont(12));
    // The popover is narrow: long labels are cut rather than widening the row.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width hint follows these four characters plus the icon, not
    // the longest item.
    box->setMinimumContentsLength(4);
    return box;
}

// A value typed letter by letter, not picked.
bool typedIn(FilterInput input) {
    // Written as an exclusion: an input kind not named here counts as typed, so its value stays
    // out of the shape.
    return input != FilterInput::Choice && input != FilterInput::Checkbox;
}

} // namespace

// The column starts empty. Even the add button appears only with the first rebuild.
FiltersPanel::FiltersPanel(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("filtersPanel"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(8);
}

void FiltersPanel::setData(const Ptr<Board>& board, const BoardView& view, const QList<FieldDef>& fields) {
    // The copies are replaced on every call, also when no rebuild follows, because handlers of
    // existing rows read the board, the view id and the fields at the moment they run.
    m_board = board;
    m_view = view;
    m_fields = fields;
    // Values typed in text fields are not part of the shape: rebuilding would take the focus away mid-word.
    QString shape = view.id + view.filterMode;
    for (const ViewFilter& filter : view.filters) {
        const FieldDef* field = findField(fields, filter.field);
        // A condition f1 on a choice field owner, with operator is and value u1, adds "|f1 owner
        // is u1". On a typed field the same condition stops after the operator, so each keystroke
        // gives an equal shape.
        shape += QLatin1Char('|') + filter.id + QLatin1Char(' ') + filter.field + QLatin1Char(' ') + filter.op;
        if (!field || !typedIn(fieldKindLook(field->kind).filterInput)) {
            shape += QLatin1Char(' ') + filter.values.join(QLatin1Char(','));
        }
    }
    if (shape != m_shape) {
        m_shape = shape;
        rebuild();
    }
}

// The one way from the controls to the store. `change` gets the view being edited, not m_view, so
// callers must find their condition in it again. It is captured by reference, which requires
// updateView to run it before returning. Without a board nothing happens.
void FiltersPanel::changeFilters(const std::function<void(BoardView&)>& change) {
    if (m_board) {
        updateView(m_store, m_board->id, m_view.id, [&](BoardView& view, DocumentDraft&) { change(view); });
    }
}

void FiltersPanel::setValue(const QString& filterId, const QString& value) {
    changeFilters([&](BoardView& view) {
        for (ViewFilter& filter : view.filters) {
            if (filter.id == filterId) {
                // Empty text becomes an empty list rather than a list holding one empty string, so
                // a cleared value looks the same as one never set. An id that is no longer in the
                // view changes nothing.
                filter.values = value.isEmpty() ? QStringList() : QStringList{value};
            }
        }
    });
}

void FiltersPanel::rebuild() {
    // takeAt gives up the layout item but leaves its widget alive, so both are disposed of. The
    // widget is hidden now and deleted later, because the rebuild may have been started by a
    // signal of that very widget.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QList<ViewFilter>& filters = m_view.filters;
    // The mode only matters between conditions, so the switch appears from two on. Dropping back
    // to one hides it but keeps the stored filterMode.
    if (filters.size() > 1) {
        auto* mode = new QWidget(this);
        auto* row = new QHBoxLayout(mode);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new QLabel(tr("Mostra le card che soddisfano"), mode));
        for (const auto& [value, label] : {std::pair{QStringLiteral("and"), QStringLiteral("tutte")},
                                           std::pair{QStringLiteral("or"), tr("almeno una")}}) {
            auto* button =
                new Button(label, m_view.filterMode == value ? Button::Style::Primary : Button::Style::Secondary, mode);
            button->setObjectName(QStringLiteral("filterMode:") + value);
            connect(button, &QAbstractButton::clicked, this,
                    [this, value] { changeFilters([&](BoardView& view) { view.filterMode = value; }); });
            row->addWidget(button);
        }
        row->addWidget(new QLabel(tr("le condizioni"), mode));
        row->addStretch(1);
        m_column->addWidget(mode);
    }
    if (filters.isEmpty()) {
        auto* none = new QLabel(tr("Nessun filtro attivo."), this);
        none->setObjectName(QStringLiteral("noFilters"));
        setTextColor(none, ThemeColor::Ink3);
        m_column->addWidget(none);
    }
    for (const ViewFilter& filter : filters) {
        m_column->addWidget(buildRow(filter));
    }
    auto* bottom = new QWidget(this);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 4, 0, 0);
    auto* add = new Button(tr("Aggiungi filtro"), Button::Style::Ghost, bottom);
    add->setObjectName(QStringLiteral("addFilter"));
    add->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    connect(add, &QAbstractButton::clicked, this, [this] {
        // The id is the key by which the row's handlers find the condition, so it must be unique
        // within the view.
        const QString id = newId(QStringLiteral("f"), m_store.clock());
        changeFilters([&](BoardView& view) {
            view.filters.append(ViewFilter{id, QStringLiteral("owner"), QStringLiteral("is"), {}, {}});
        });
    });
    row->addWidget(add);
    row->addStretch(1);
    if (!filters.isEmpty()) {
        auto* clear = new Button(tr("Rimuovi tutti"), Button::Style::Ghost, bottom);
        clear->setObjectName(QStringLiteral("clearFilters"));
        clear->setIcon(lineIcon(LineIcon::Close, ThemeColor::Ink2, 14));
        connect(clear, &QAbstractButton::clicked, this,
                [this] { changeFilters([](BoardView& view) { view.filters.clear(); }); });
        row->addWidget(clear);
    }
    m_column->addWidget(bottom);
}

QWidget* FiltersPanel::buildRow(const ViewFilter& filter) {
    auto* rowWidget = new QWidget(this);
    rowWidget->setObjectName(QStringLiteral("filterRow:") + filter.id);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Copied because `filter` refers into m_view.filters, which the next setData replaces while
    // the handlers below live on.
    const QString id = filter.id;

    QComboBox* fieldBox = combo(QStringLiteral("filterField"), rowWidget);
    for (const FieldDef& field : m_fields) {
        if (fieldKindLook(field.kind).filterable) {
            fieldBox->addItem(field.label, field.key);
        }
    }
    // A field that is not offered gives index -1, so the box shows no selection instead of a wrong
    // field.
    fieldBox->setCurrentIndex(fieldBox->findData(filter.field));
    // activated reports only the user's picks, but also a pick of the entry already shown. The
    // comparison with `key` below keeps such a pick from wiping the operator and the values.
    connect(fieldBox, &QComboBox::activated, this, [this, fieldBox, id](int index) {
        const QString key = fieldBox->itemData(index).toString();
        const FieldDef* field = findField(m_fields, key);
        const QStringList operators = field ? filterOperators(field->kind) : QStringList();
        changeFilters([&](BoardView& view) {
            for (ViewFilter& edited : view.filters) {
                if (edited.id == id && edited.field != key) {
                    edited.field = key;
                    // The old operator and values belonged to the old field's kind, so the
                    // condition restarts with the first operator of the new kind, or an empty one
                    // if the field is unknown.
                    edited.op = operators.value(0);
                    edited.values.clear();
                }
            }
        });
    });
    fieldBox->setMaximumWidth(96);
    row->addWidget(fieldBox);

    const FieldDef* field = findField(m_fields, filter.field);
    QComboBox* opBox = combo(QStringLiteral("filterOperator"), rowWidget);
    // A condition whose field no longer exists lists the text operators and, further down, gets no
    // value input. It can still be removed or moved to another field.
    for (const QString& op : filterOperators(field ? field->kind : FieldKind::Text)) {
        opBox->addItem(operatorLabel(op), op);
    }
    opBox->setCurrentIndex(opBox->findData(filter.op));
    connect(opBox, &QComboBox::activated, this, [this, opBox, id](int index) {
        const QString op = opBox->itemData(index).toString();
        changeFilters([&](BoardView& view) {
            for (ViewFilter& edited : view.filters) {
                if (edited.id == id) {
                    // The values are left alone: an operator that needs none merely hides the
                    // input, and switching back shows the earlier value again.
                    edited.op = op;
                }
            }
        });
    });
    opBox->setMaximumWidth(84);
    row->addWidget(opBox);
    if (field && operatorNeedsValue(filter.op)) {
        row->addWidget(buildValue(filter, *field), 1);
    } else {
        // Takes the place of the value input, so the remove button stays at the right edge.
        row->addStretch(1);
    }

    auto* remove = new QToolButton(rowWidget);
    remove->setObjectName(QStringLiteral("removeFilter"));
    remove->setToolTip(tr("Rimuovi filtro"));
    remove->setAutoRaise(true);
    remove->setIcon(lineIcon(LineIcon::Close, ThemeColor::Ink3, 14));
    connect(remove, &QToolButton::clicked, this, [this, id] {
        changeFilters(
            [&](BoardView& view) { view.filters.removeIf([&](const ViewFilter& filter) { return filter.id == id; }); });
    });
    row->addWidget(remove);
    return rowWidget;
}

// Shows only the first value, and an edit through setValue replaces the whole list with at most
// one. The control starts as a child of the panel; adding it to the row's layout makes it a child
// of the row, so it is deleted with it.
QWidget* FiltersPanel::buildValue(const ViewFilter& filter, const FieldDef& field) {
    const QString id = filter.id;
    const QString current = filter.values.value(0);
    const FieldKindLook& look = fieldKindLook(field.kind);
    switch (look.filterInput) {
    case FilterInput::Choice: {
        QComboBox* box = combo(QStringLiteral("filterValue"), this);
        box->setMinimumContentsLength(4);
        // Carries empty data, so picking it clears the value through setValue. The "(vuoto)" entry
        // differs: it stores a key of its own.
        box->addItem(QStringLiteral("— scegli —"), QString());
        if (look.offersNoValue) {
            box->addItem(QStringLiteral("(vuoto)"), kNoValueKey.toString());
        }
        for (const FieldOption& option : field.options) {
            box->addItem(option.label, option.id);
        }
        // findData gives -1 for a stored id that is no longer among the options, and max turns
        // that into entry 0. The stored value itself stays until the user picks something.
        box->setCurrentIndex(std::max(0, box->findData(current)));
        connect(box, &QComboBox::activated, this,
                [this, box, id](int index) { setValue(id, box->itemData(index).toString()); });
        return box;
    }
    case FilterInput::Checkbox: {
        QComboBox* box = combo(QStringLiteral("filterValue"), this);
        box->addItem(QStringLiteral("spuntato"), QStringLiteral("true"));
        box->addItem(tr("non spuntato"), QStringLiteral("false"));
        box->setCurrentIndex(current == u"false" ? 1 : 0);
        connect(box, &QComboBox::activated, this,
                [this, box, id](int index) { setValue(id, box->itemData(index).toString()); });
        return box;
    }
    // These three share the line edit below. Without a default case, the compiler can warn when a
    // new input kind is not handled here.
    case FilterInput::Date:
    case FilterInput::Number:
    case FilterInput::Text:
        break;
    }
    auto* edit = new QLineEdit(current, this);
    edit->setObjectName(QStringLiteral("filterValue"));
    edit->setFont(uiFont(12));
    styleField(edit);
    if (look.filterInput == FilterInput::Date) {
        // Only a whole, valid date filters; anything else is no value yet.
        edit->setPlaceholderText(QStringLiteral("aaaa-mm-gg"));
        // Runs on each keystroke, so breaking a valid date while editing clears the stored value
        // until the text is a date again. The field survives these writes because its value is not
        // in the shape.
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
            setValue(id, dateFromIso(text.trimmed()).isValid() ? text.trimmed() : QString());
        });
    } else {
        if (look.filterInput == FilterInput::Number) {
            edit->setValidator(new QDoubleValidator(edit));
        }
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) { setValue(id, text); });
    }
    return edit;
}

} // namespace velaro
