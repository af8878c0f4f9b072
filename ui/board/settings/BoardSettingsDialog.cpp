/*
 * Builds the settings dialog of one board, whose sections (general data, columns, tags,
 * properties, card templates) edit the stored board directly, with no save step. Controls send
 * their edits through change() or a board operation to the store, and the store's notifications
 * lead back to rebuild(). There shape() decides between two ways of showing the new state: when
 * structure, colours or counts differ, the section is made anew; when only texts may differ, the
 * registered followers refresh the fields in place, so a field is not replaced while someone types
 * in it. Handlers keep ids, and positions where order matters, which stay valid because a change
 * of either is part of the shape and replaces the controls.
 */
#include "ui/board/settings/BoardSettingsDialog.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/BoardOperations.h"
#include "core/util/Ids.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/IconPicker.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Selector.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace velaro {

namespace {

// Side of the colour buttons in px, used for both width and height so that they stay square.
constexpr int kColorButton = 22;

QLabel* faint(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(uiFont(12));
    setTextColor(label, ThemeColor::Ink3);
    return label;
}

// The format is set to rich text because the texts passed here may carry markup, such as the bold
// word in the columns section; a literal "<" or "&" in them has to be escaped.
QLabel* explanation(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setFont(uiFont(12));
    setTextColor(label, ThemeColor::Ink2);
    return label;
}

// The object name is more than a label: rebuild() looks a control up by it to give the focus back,
// so it has to be unique within a section and the same from one build to the next. That is why
// callers append the record's id and not its position.
QToolButton* iconButton(const QString& objectName, LineIcon icon, const QString& tooltip, bool danger,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(lineIcon(icon, danger ? ThemeColor::Danger : ThemeColor::Ink2, 14));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(26, 26);
    return button;
}

Button* addButton(const QString& objectName, const QString& label, QWidget* parent) {
    auto* button = new Button(label, Button::Style::Ghost, parent);
    button->setObjectName(objectName);
    button->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    return button;
}

// The new line belongs to `into` once added, so callers fill it and never delete it.
QHBoxLayout* row(QVBoxLayout* into) {
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    into->addLayout(line);
    return line;
}

} // namespace

BoardSettingsDialog::BoardSettingsDialog(AppStore& store, const QString& boardId, QWidget* owner)
    : Modal(owner), m_store(store), m_boardId(boardId) {
    setObjectName(QStringLiteral("boardSettings"));
    setTitle(tr("Configura board"));
    setMaxWidth(kWidth);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // These keys are the ones shape() and rebuild() compare against. "templates" is the fallback
    // branch in both, so a new section needs its own branch in each or it would show the
    // templates.
    m_switch = new SegmentedSwitch({{QStringLiteral("general"), tr("Generale")},
                                    {QStringLiteral("columns"), tr("Colonne")},
                                    {QStringLiteral("tags"), tr("Etichette")},
                                    {QStringLiteral("properties"), tr("Proprietà")},
                                    {QStringLiteral("templates"), tr("Template card")}},
                                   body);
    m_switch->setObjectName(QStringLiteral("settingsSections"));
    connect(m_switch, &SegmentedSwitch::chosen, this, &BoardSettingsDialog::showSection);
    column->addWidget(m_switch, 0, Qt::AlignLeft);
    m_sectionBox = new QVBoxLayout;
    m_sectionBox->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_sectionBox);
    setBody(body);
    // Follows this one board in the store. The callback ignores the board it gets because
    // rebuild() looks it up again by id. Until showSection() has named a section, rebuild()
    // returns at once, so a call during construction builds nothing.
    m_board = std::make_unique<Selector<Ptr<Board>>>(
        store, this, [boardId](const WorkspaceDocument& doc) { return findBoard(doc, boardId); },
        [this](const Ptr<Board>&) { rebuild(); });
    // The counts of cards per column come from the cards.
    connect(&store, &AppStore::documentChanged, this,
            [this](const WorkspaceDocument& before, const WorkspaceDocument& now) {
                // Boards are followed by the selector above; these are the two other lists that
                // sections read: cards for the column counts, workstreams for the choices in the
                // general section. A change that doesn't touch the section on show leaves the
                // shape equal and costs no more than a run of the followers.
                if (before.cards != now.cards || before.workstreams != now.workstreams) {
                    rebuild();
                }
            });
}

BoardSettingsDialog::~BoardSettingsDialog() = default;

// Works on an open dialog too: it then just switches the section. The section is built before the
// dialog opens, so it never opens empty while the board exists.
void BoardSettingsDialog::present(const QString& section) {
    showSection(section);
    if (!isOpen()) {
        open();
    }
}

void BoardSettingsDialog::showSection(const QString& section) {
    m_section = section;
    m_switch->setValue(section);
    // An empty shape equals none that shape() returns, since each starts with the section's key.
    // The section is therefore built anew even when it is the one already on show.
    m_builtShape.clear();
    rebuild();
}

// The common way for the controls to write: it narrows the store's update to an edit of this
// board. Many edits capture local variables by reference, so they rely on being run before this
// call returns and must not be kept for later. Text fields pass a `coalesceKey` that stays the
// same from one keystroke to the next and differs from field to field.
void BoardSettingsDialog::change(const QString& label, const std::function<void(Board&)>& edit,
                                 const QString& coalesceKey) {
    updateBoard(
        m_store, m_boardId, label, [&](Board& board, DocumentDraft&) { edit(board); }, coalesceKey);
}

// Counts by column id. A column without cards has no entry, so readers use value(), which gives 0
// for it.
QHash<QString, int> BoardSettingsDialog::cardsPerColumn() const {
    // Archived cards count too: deleting the column moves them as well.
    QHash<QString, int> counts;
    for (const Ptr<Card>& card : m_store.data().cards) {
        if (card->boardId == m_boardId) {
            ++counts[card->status];
        }
    }
    return counts;
}

// Describes what the controls of the current section were built from, apart from texts that can be
// refreshed in place. Whatever a builder copies into a control or a handler without registering a
// follower belongs here, or the control would go on showing the old value. Names typed in text
// fields stay out on purpose: with them in, the first letter typed would change the shape and
// replace the field under the cursor.
QString BoardSettingsDialog::shape(const Board& board) const {
    QStringList parts{m_section};
    if (m_section == u"general") {
        parts << board.icon << board.workstreamId.value_or(QString()) << board.color
              << QString::number(board.scrumEnabled);
        // The workstream choices are filled once per build, so their ids, icons and names count as
        // structure here, unlike the board's own title and description, which have followers.
        for (const Ptr<Workstream>& workstream : m_store.data().workstreams) {
            parts << workstream->id << workstream->icon << workstream->name;
        }
    } else if (m_section == u"columns") {
        const QHash<QString, int> counts = cardsPerColumn();
        for (const Column& column : board.statuses) {
            // The order of the parts matters as much as their values: swapping two columns gives
            // another string, which renews the positions held by the move buttons. The card count
            // is included because the count label and the delete handler both hold a copy of it.
            parts << column.id << column.color << column.category << QString::number(counts.value(column.id));
        }
    } else if (m_section == u"tags") {
        for (const ChoiceOption& tag : board.tags) {
            parts << tag.id << tag.color;
        }
    } else if (m_section == u"properties") {
        for (const PropertyDef& property : board.properties) {
            parts << property.id << property.type;
            for (const ChoiceOption& option : property.options) {
                // Option values are left out because they are typed in the chips; ids and colours
                // are in, so adding, deleting or recolouring an option rebuilds the section.
                parts << option.id << option.color;
            }
        }
    } else {
        for (const CardTemplate& cardTemplate : board.cardTemplates) {
            // The checklist appears as a number of items, so its size is enough: editing an item's
            // text changes nothing on show.
            parts << cardTemplate.id << cardTemplate.icon << QString::number(cardTemplate.checklist.size());
        }
    }
    // The separator is a control character, so that neighbouring parts can't run together: "ab",
    // "c" and "a", "bc" would both read "abc" without it.
    return parts.join(QChar(0x1f));
}

// Brings the section in line with the stored board, and can be called at any time and repeatedly.
// With an equal shape it runs the followers; otherwise it makes the section anew and carries the
// focus over. If the board is no longer found, it returns and leaves what is on show as it was.
void BoardSettingsDialog::rebuild() {
    const Ptr<Board> board = findBoard(m_store.data(), m_boardId);
    if (!board || m_section.isEmpty()) {
        return;
    }
    const QString now = shape(*board);
    if (now == m_builtShape) {
        for (const auto& follow : std::as_const(m_followers)) {
            follow(*board);
        }
        return;
    }
    m_builtShape = now;
    // The followers hold plain pointers to the old section's fields, so they have to go along with
    // it; the builders below register new ones.
    m_followers.clear();
    // The focus stays on the control of the same name, so that the keyboard is not sent out of the dialog.
    QWidget* focused = QApplication::focusWidget();
    // Taken before the old section is hidden, since hiding a widget takes the focus away from it.
    // The name stays empty when the focus is outside the section, for example on the switch or in
    // another window, and the focus is then left alone.
    const QString focusName = m_shown && focused && m_shown->isAncestorOf(focused) ? focused->objectName() : QString();
    // The old section may be the sender of the change that rebuilds it: it goes once its event is done.
    if (m_shown) {
        m_sectionBox->removeWidget(m_shown);
        // Deletion waits for the event loop, so the old section is hidden now; otherwise both
        // would be visible until then.
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = m_section == u"general"      ? buildGeneral(*board)
              : m_section == u"columns"    ? buildColumns(*board)
              : m_section == u"tags"       ? buildTags(*board)
              : m_section == u"properties" ? buildProperties(*board)
                                           : buildTemplates(*board);
    m_shown->setObjectName(QStringLiteral("settingsSection:") + m_section);
    m_sectionBox->addWidget(m_shown);
    m_shown->show(); // at once, not on the layout's next turn: the dialog shows the live board
    if (!focusName.isEmpty()) {
        // The control may be gone (a deleted row) or disabled, and a disabled widget can't take
        // the focus. Example: the second column is moved up by keyboard; its up button now belongs
        // to the first row and is disabled, so the focus goes to the section switch.
        QWidget* again = m_shown->findChild<QWidget*>(focusName);
        (again && again->isEnabled() ? again : static_cast<QWidget*>(m_switch))->setFocus(Qt::OtherFocusReason);
    }
}

// Makes a field tied to one text of the board in both directions: `write` stores what is typed,
// keystroke by keystroke, and `read` fetches the stored text for the follower. Both outlive the
// builder that passes them, so they must capture by value, and they have to cope with a record
// that has been deleted meanwhile: `write` then changes nothing and `read` returns an empty
// string.
QLineEdit* BoardSettingsDialog::textField(const QString& objectName, const QString& text, const QString& label,
                                          const QString& coalesceKey, std::function<void(Board&, const QString&)> write,
                                          std::function<QString(const Board&)> read, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setFont(uiFont(13));
    styleField(field);
    // textEdited is emitted for the user's typing but not for setText(), so a follower that
    // updates the field doesn't write back to the store.
    connect(field, &QLineEdit::textEdited, this, [this, label, coalesceKey, write](const QString& typed) {
        change(
            label, [&](Board& board) { write(board, typed); }, coalesceKey);
    });
    m_followers.append([field, read](const Board& board) {
        const QString stored = read(board);
        // While the field has the focus, what the user typed stands, even if the stored form reads
        // differently; setText() would also send the cursor to the end. The comparison spares
        // fields that are already right.
        if (!field->hasFocus() && field->text() != stored) {
            field->setText(stored);
        }
    });
    return field;
}

// ---------------------------------------------------------------------------------------------------------------
// The colour button of the lists: a rounded square in the colour, opening the swatches.

namespace {

// Calls `pick` with the chosen colour and stores nothing itself. `colorId` is fixed for the
// button's life; a new colour reaches the screen because the lists' colours are part of the shape,
// so the section is rebuilt with a new button.
QToolButton* colorButton(const QString& objectName, const QString& colorId, QWidget* parent,
                         std::function<void(const QString&)> pick) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(QCoreApplication::translate("velaro::BoardSettingsDialog", "Colore"));
    button->setFixedSize(kColorButton, kColorButton);
    button->setCursor(Qt::PointingHandCursor);
    // Passed as a function and not as a finished string, because the tones depend on the theme in
    // use when it is called.
    setThemedStyleSheet(button, [colorId] {
        const Tone tone = theme().tone(colorId);
        return QStringLiteral("QToolButton { background: %1; border: 1.5px solid %2; border-radius: 6px; }")
            .arg(tone.background.name(QColor::HexArgb), tone.strong.name(QColor::HexArgb));
    });
    QObject::connect(button, &QToolButton::clicked, button, [button, colorId, pick] {
        auto* popover = new Popover(button);
        popover->setObjectName(QStringLiteral("colorPopover"));
        popover->setAttribute(Qt::WA_DeleteOnClose);
        popover->setRequestedWidth(190);
        auto* swatches = new ColorSwatches;
        swatches->setChosen(colorId);
        QObject::connect(swatches, &ColorSwatches::colorPicked, popover, [popover, pick](const QString& chosen) {
            // Closed before picking, because `pick` changes the board and so replaces the section
            // that holds the button, the popover's parent. WA_DeleteOnClose defers the deletion to
            // the event loop, so this handler and its captures are still alive for the call after
            // it.
            popover->close();
            pick(chosen);
        });
        popover->setContent(swatches);
        popover->open(PopoverAnchor::at(button));
    });
    return button;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Sections

QWidget* BoardSettingsDialog::buildGeneral(const Board& board) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QHBoxLayout* head = row(column);
    auto* icon = new IconPicker(section);
    icon->setObjectName(QStringLiteral("settingsIcon"));
    icon->setSide(36);
    icon->setEmoji(board.icon);
    connect(icon, &IconPicker::iconPicked, this,
            [this](const QString& emoji) { change(tr("Icona"), [&](Board& b) { b.icon = emoji; }); });
    head->addWidget(icon);
    head->addWidget(textField(
        QStringLiteral("settingsTitle"), board.title, tr("Titolo"), QStringLiteral("bt:") + m_boardId,
        [](Board& b, const QString& text) { b.title = text; }, [](const Board& b) { return b.title; }, section));

    column->addWidget(dialogFieldLabel(tr("Descrizione"), section));
    auto* description = new QPlainTextEdit(board.description, section);
    description->setObjectName(QStringLiteral("settingsDescription"));
    description->setPlaceholderText(tr("A cosa serve questa board?"));
    description->setFixedHeight(72);
    styleField(description);
    // Connected after the stored text was put in, so building the section writes nothing. Unlike a
    // line edit's textEdited, this signal also fires for text set by code.
    connect(description, &QPlainTextEdit::textChanged, this, [this, description] {
        const QString text = description->toPlainText();
        change(
            tr("Descrizione"), [&](Board& b) { b.description = text; }, QStringLiteral("bd:") + m_boardId);
    });
    m_followers.append([description](const Board& b) {
        // The comparison matters more here than in textField(): setPlainText() emits textChanged
        // even for an equal text, and that would write to the board again. The focus check keeps
        // the text and cursor of someone typing.
        if (!description->hasFocus() && description->toPlainText() != b.description) {
            description->setPlainText(b.description);
        }
    });
    column->addWidget(description);

    column->addWidget(dialogFieldLabel(tr("Workstream"), section));
    auto* workstream = new Select(section);
    workstream->setObjectName(QStringLiteral("settingsWorkstream"));
    // The empty id stands for "no workstream"; the handler below turns it back into an unset
    // value, so an empty string is never stored as an id.
    workstream->addItem(tr("Senza workstream"), QString());
    for (const Ptr<Workstream>& each : m_store.data().workstreams) {
        workstream->addItem(each->icon + u' ' + each->name, each->id);
    }
    // findData() gives -1 for an id that is not in the list, and the first entry is shown then.
    // Showing it doesn't alter the board: `activated` is emitted when the user chooses, not when
    // code sets the index.
    workstream->setCurrentIndex(std::max(0, workstream->findData(board.workstreamId.value_or(QString()))));
    connect(workstream, &QComboBox::activated, this, [this, workstream](int index) {
        const QString id = workstream->itemData(index).toString();
        change(tr("Workstream"),
               [&](Board& b) { b.workstreamId = id.isEmpty() ? Nullable<QString>() : Nullable<QString>(id); });
    });
    column->addWidget(workstream, 0, Qt::AlignLeft);

    column->addWidget(dialogFieldLabel(tr("Colore"), section));
    auto* colors = new ColorSwatches(section);
    colors->setObjectName(QStringLiteral("settingsColor"));
    colors->setChosen(board.color);
    connect(colors, &ColorSwatches::colorPicked, this,
            [this](const QString& color) { change(tr("Colore"), [&](Board& b) { b.color = color; }); });
    column->addWidget(colors);

    auto* scrum = new QCheckBox(tr("Scrum attivo"), section);
    scrum->setObjectName(QStringLiteral("settingsScrum"));
    scrum->setChecked(board.scrumEnabled);
    styleCheckBox(scrum);
    // `clicked` comes from the user and not from setChecked(). The edit inverts the stored flag
    // instead of copying the box's state; the flag is part of the shape, so the box is then made
    // again from the stored value.
    connect(scrum, &QCheckBox::clicked, this,
            [this] { change(tr("Scrum"), [](Board& b) { b.scrumEnabled = !b.scrumEnabled; }); });
    column->addSpacing(4);
    column->addWidget(scrum, 0, Qt::AlignLeft);
    column->addWidget(
        faint(tr("Aggiunge Backlog e Sprint: pianificazione, story point, burndown e velocity."), section));
    return section;
}

// One row per column, in board order, with colour, name, category, WIP limit, card count, the two
// move buttons and delete. The handlers find their column by id, except the move buttons, which
// work by position.
QWidget* BoardSettingsDialog::buildColumns(const Board& board) {
    auto* section = new QWidget;
    auto* list = new QVBoxLayout(section);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    list->addWidget(explanation(
        tr("Le colonne sono gli stati delle card. La <b>categoria</b> dice a Velaro cosa significa lo stato: "
           "“Completato” chiude la card (conta nel burndown), “Bloccato” mostra il campo “In attesa di…”."),
        section));
    const qsizetype count = board.statuses.size();
    const QHash<QString, int> counts = cardsPerColumn();
    for (qsizetype i = 0; i < count; ++i) {
        const Column& column = board.statuses[i];
        // Copied for the handlers: `column` refers into the board record of this build, which may
        // be released by the time a signal arrives.
        const QString id = column.id;
        QHBoxLayout* line = row(list);
        line->addWidget(
            colorButton(QStringLiteral("columnColor:") + id, column.color, section, [this, id](const QString& color) {
                change(tr("Colore colonna"), [&](Board& b) {
                    // The loop assigns to every column but changes the matching one only; if the
                    // column has gone meanwhile, nothing changes.
                    for (Column& c : b.statuses) {
                        c.color = c.id == id ? color : c.color;
                    }
                });
            }));
        const auto findColumn = [id](const Board& b) -> const Column* { return b.column(id); };
        line->addWidget(textField(
                            QStringLiteral("columnName:") + id, column.name, tr("Rinomina colonna"),
                            QStringLiteral("st:") + id,
                            [id](Board& b, const QString& text) {
                                for (Column& c : b.statuses) {
                                    c.name = c.id == id ? text : c.name;
                                }
                            },
                            [findColumn](const Board& b) {
                                const Column* c = findColumn(b);
                                return c ? c->name : QString();
                            },
                            section),
                        1);
        auto* category = new Select(section);
        category->setObjectName(QStringLiteral("columnCategory:") + id);
        category->setFixedWidth(130);
        for (const ColumnCategory& each : columnCategories()) {
            category->addItem(each.label.toString(), each.key.toString());
        }
        // A category that is not in the vocabulary shows as the first entry, and the stored value
        // stays until the user chooses another.
        category->setCurrentIndex(std::max(0, category->findData(column.category)));
        connect(category, &QComboBox::activated, this, [this, id, category](int index) {
            const QString key = category->itemData(index).toString();
            change(tr("Categoria colonna"), [&](Board& b) {
                for (Column& c : b.statuses) {
                    c.category = c.id == id ? key : c.category;
                }
            });
        });
        line->addWidget(category);
        // The limit is stored as a double but shown and typed as a whole number: a stored 12.7
        // would read 12. As with other fields, each keystroke is stored, so typing 12 sets the
        // limit to 1 and then to 12, both under the same coalescing key.
        QLineEdit* wip = textField(
            QStringLiteral("columnWip:") + id, column.wipLimit ? QString::number(qint64(*column.wipLimit)) : QString(),
            tr("Limite WIP"), QStringLiteral("wip:") + id,
            [id](Board& b, const QString& text) {
                for (Column& c : b.statuses) {
                    if (c.id == id) {
                        // A cleared field means no limit, which is an unset value and not the
                        // number 0.
                        c.wipLimit = text.trimmed().isEmpty() ? Nullable<double>() : Nullable<double>(text.toDouble());
                    }
                }
            },
            [findColumn](const Board& b) {
                const Column* c = findColumn(b);
                return c && c->wipLimit ? QString::number(qint64(*c->wipLimit)) : QString();
            },
            section);
        wip->setFixedWidth(70);
        wip->setPlaceholderText(tr("WIP"));
        wip->setToolTip(tr("Limite WIP (opzionale)"));
        wip->setValidator(new QIntValidator(0, 999999, wip));
        line->addWidget(wip);
        const int cards = counts.value(id);
        auto* counted = faint(tr("%n card", nullptr, cards), section);
        counted->setObjectName(QStringLiteral("columnCount:") + id);
        counted->setWordWrap(false);
        counted->setMinimumWidth(52);
        line->addWidget(counted);
        for (const int step : {-1, 1}) {
            QToolButton* move =
                iconButton((step < 0 ? QStringLiteral("columnUp:") : QStringLiteral("columnDown:")) + id,
                           step < 0 ? LineIcon::ArrowUp : LineIcon::ArrowDown,
                           step < 0 ? tr("Sposta su") : tr("Sposta giù"), false, section);
            // These conditions keep `i + step` inside the list, which swapItemsAt() requires. With
            // 3 columns, the first (i = 0) can't go up and the last (i = 2) can't go down, since 2
            // + 1 < 3 is false. The position is captured; a reorder changes the shape, and the new
            // buttons get new positions.
            move->setEnabled(step < 0 ? i > 0 : i + 1 < count);
            connect(move, &QToolButton::clicked, this, [this, i, step] {
                change(tr("Riordina colonne"), [&](Board& b) { b.statuses.swapItemsAt(i, i + step); });
            });
            line->addWidget(move);
        }
        QToolButton* remove =
            iconButton(QStringLiteral("columnDelete:") + id, LineIcon::Trash, tr("Elimina colonna"), true, section);
        // A board keeps at least one column, since the deleted one's cards need somewhere to go.
        remove->setEnabled(count > 1);
        // The cards go to the first column, or to the second when the first is the one deleted.
        // With 3 columns, i = 2 gives index 0 and i = 0 gives 1 % 3 = 1. With a single column 1 %
        // 1 is 0, so the index stays in range even though the button is disabled.
        const QString target = board.statuses[i == 0 ? 1 % count : 0].id;
        const QString targetName = board.statuses[i == 0 ? 1 % count : 0].name;
        const QString name = column.name;
        connect(remove, &QToolButton::clicked, this, [this, id, target, targetName, name, cards] {
            AppStore* store = &m_store;
            const QString boardId = m_boardId;
            // An empty column goes without a question. The count was copied when the row was
            // built, and a change of it rebuilds the row.
            if (cards == 0) {
                deleteColumn(*store, boardId, id, target);
                return;
            }
            confirm(tr("Eliminare “%1”?").arg(name),
                    tr("Le %1 card della colonna verranno spostate in “%2”.").arg(cards).arg(targetName),
                    tr("Elimina colonna"), true)
                .then(this, [store, boardId, id, target](bool yes) {
                    // The answer comes later, when the section may have been rebuilt, so the
                    // continuation works with copied ids and the store and touches none of the
                    // row's widgets.
                    if (yes) {
                        deleteColumn(*store, boardId, id, target);
                    }
                });
        });
        line->addWidget(remove);
    }
    Button* add = addButton(QStringLiteral("addColumn"), tr("Aggiungi colonna"), section);
    connect(add, &Button::clicked, this, [this] {
        Column column;
        // The id is made before the edit, which then just appends. The new id changes the shape,
        // and that is what makes the row appear.
        column.id = newId(QStringLiteral("s"), m_store.clock());
        column.name = QStringLiteral("Nuova colonna");
        column.color = randomColor();
        column.category = QStringLiteral("doing");
        change(tr("Nuova colonna"), [&](Board& b) { b.statuses.append(column); });
    });
    list->addWidget(add, 0, Qt::AlignLeft);
    return section;
}

// One row per tag with colour, name and delete. Unlike columns, tags have no order buttons and are
// deleted without a question.
QWidget* BoardSettingsDialog::buildTags(const Board& board) {
    auto* section = new QWidget;
    auto* list = new QVBoxLayout(section);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    if (board.tags.isEmpty()) {
        list->addWidget(faint(tr("Nessuna etichetta. Puoi crearle anche direttamente dalla card."), section));
    }
    for (const ChoiceOption& tag : board.tags) {
        const QString id = tag.id;
        QHBoxLayout* line = row(list);
        line->addWidget(
            colorButton(QStringLiteral("tagColor:") + id, tag.color, section, [this, id](const QString& color) {
                change(tr("Colore etichetta"), [&](Board& b) {
                    for (ChoiceOption& t : b.tags) {
                        t.color = t.id == id ? color : t.color;
                    }
                });
            }));
        line->addWidget(textField(
                            QStringLiteral("tagName:") + id, tag.value, tr("Rinomina etichetta"),
                            QStringLiteral("tag:") + id,
                            [id](Board& b, const QString& text) {
                                // Matches by id, so two tags with the same text are renamed
                                // independently.
                                for (ChoiceOption& t : b.tags) {
                                    t.value = t.id == id ? text : t.value;
                                }
                            },
                            [id](const Board& b) {
                                const ChoiceOption* t = b.tag(id);
                                return t ? t->value : QString();
                            },
                            section),
                        1);
        QToolButton* remove =
            iconButton(QStringLiteral("tagDelete:") + id, LineIcon::Trash, tr("Elimina etichetta"), true, section);
        // The tag leaves the board's list only: cards keep its id, which every display then ignores.
        connect(remove, &QToolButton::clicked, this, [this, id] {
            change(tr("Elimina etichetta"),
                   [&](Board& b) { b.tags.removeIf([&](const ChoiceOption& t) { return t.id == id; }); });
        });
        line->addWidget(remove);
    }
    Button* add = addButton(QStringLiteral("addTag"), tr("Aggiungi etichetta"), section);
    connect(add, &Button::clicked, this, [this] {
        const ChoiceOption tag{
            newId(QStringLiteral("o"), m_store.clock()), QStringLiteral("Nuova etichetta"), randomColor(), {}};
        change(tr("Nuova etichetta"), [&](Board& b) { b.tags.append(tag); });
    });
    list->addWidget(add, 0, Qt::AlignLeft);
    return section;
}

QWidget* BoardSettingsDialog::buildProperties(const Board& board) {
    auto* section = new QWidget;
    auto* list = new QVBoxLayout(section);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    list->addWidget(explanation(tr("Le proprietà personalizzate (testo, numeri, selezioni, date, persone, link…) si "
                                   "aggiungono ai campi di base (owner, priorità, story point…)."),
                                section));
    // Applies `edit` to the property with this id and does nothing if it is gone. Handlers copy
    // this lambda, which has no captures and can therefore outlive the builder.
    const auto editProperty = [](Board& b, const QString& id, const std::function<void(PropertyDef&)>& edit) {
        for (PropertyDef& p : b.properties) {
            if (p.id == id) {
                edit(p);
            }
        }
    };
    for (qsizetype i = 0; i < board.properties.size(); ++i) {
        const PropertyDef& property = board.properties[i];
        const QString id = property.id;
        QHBoxLayout* line = row(list);
        QLineEdit* name = textField(
            QStringLiteral("propertyName:") + id, property.name, tr("Rinomina proprietà"), QStringLiteral("prop:") + id,
            [id, editProperty](Board& b, const QString& text) {
                editProperty(b, id, [&](PropertyDef& p) { p.name = text; });
            },
            [id](const Board& b) {
                const PropertyDef* p = b.property(id);
                return p ? p->name : QString();
            },
            section);
        name->setMinimumWidth(160);
        line->addWidget(name, 1);
        auto* kind = new Select(section);
        kind->setObjectName(QStringLiteral("propertyType:") + id);
        kind->setFixedWidth(170);
        for (const Term& each : propertyKinds()) {
            kind->addItem(each.label.toString(), each.key.toString());
        }
        kind->setCurrentIndex(std::max(0, kind->findData(property.type)));
        // Stored values are not converted: a select turned into text shows the option ids it held.
        connect(kind, &QComboBox::activated, this, [this, id, kind, editProperty](int index) {
            const QString type = kind->itemData(index).toString();
            change(tr("Tipo proprietà"),
                   [&](Board& b) { editProperty(b, id, [&](PropertyDef& p) { p.type = type; }); });
        });
        line->addWidget(kind);
        QToolButton* up =
            iconButton(QStringLiteral("propertyUp:") + id, LineIcon::ArrowUp, tr("Sposta su"), false, section);
        // Keeps `i - 1` from reaching -1 for the first property. There is no button for moving
        // down: a property goes down when the one below it is moved up.
        up->setEnabled(i > 0);
        connect(up, &QToolButton::clicked, this,
                [this, i] { change(tr("Riordina proprietà"), [&](Board& b) { b.properties.swapItemsAt(i, i - 1); }); });
        line->addWidget(up);
        QToolButton* remove =
            iconButton(QStringLiteral("propertyDelete:") + id, LineIcon::Trash, tr("Elimina"), true, section);
        const QString propertyName = property.name;
        // This asks every time, whether or not a card has a value, and then runs an operation of
        // its own instead of change(), because the cards' values are concerned as well as the
        // board's list.
        connect(remove, &QToolButton::clicked, this, [this, id, propertyName] {
            AppStore* store = &m_store;
            const QString boardId = m_boardId;
            confirm(tr("Eliminare “%1”?").arg(propertyName),
                    tr("Il valore verrà rimosso da tutte le card della board."), tr("Elimina"), true)
                .then(this, [store, boardId, id](bool yes) {
                    if (yes) {
                        deleteBoardProperty(*store, boardId, id);
                    }
                });
        });
        line->addWidget(remove);
        // The other types have no options, so their row ends here; the rest of the loop builds the
        // second line with the option chips.
        if (property.type != u"select" && property.type != u"multiSelect") {
            continue;
        }
        auto* options = new QHBoxLayout;
        options->setContentsMargins(0, 0, 0, 6);
        options->setSpacing(6);
        for (const ChoiceOption& option : property.options) {
            const QString optionId = option.id;
            auto* chip = new QFrame(section);
            chip->setObjectName(QStringLiteral("option:") + optionId);
            // Copied into the style function below, which may run after this build's record is
            // released. A new colour changes the shape and so makes a new chip.
            const QString color = option.color;
            setThemedStyleSheet(chip, [color] {
                const Tone tone = theme().tone(color);
                return QStringLiteral("QFrame { background: %1; border-radius: 10px; }"
                                      "QLineEdit, QToolButton { background: transparent; border: none; color: %2; }")
                    .arg(tone.background.name(QColor::HexArgb), tone.ink.name(QColor::HexArgb));
            });
            auto* inside = new QHBoxLayout(chip);
            inside->setContentsMargins(8, 1, 2, 1);
            inside->setSpacing(0);
            auto* value = new QLineEdit(option.value, chip);
            value->setObjectName(QStringLiteral("optionValue:") + optionId);
            value->setFont(uiFont(12));
            // Sizes the field to its text at about 7.5 px per character, with a minimum of 40 px
            // that leaves a short or empty value clickable: 4 characters give 30 and so 40, 10
            // characters give 75.
            const auto fit = [value](const QString& text) {
                value->setFixedWidth(std::max(40, int(7.5 * text.size())));
            };
            fit(option.value);
            connect(value, &QLineEdit::textEdited, this, [this, id, optionId, editProperty, fit](const QString& text) {
                // The width is adjusted here because typing doesn't rebuild the chip: the option's
                // value is not part of the shape.
                fit(text);
                change(
                    tr("Opzione"),
                    [&](Board& b) {
                        editProperty(b, id, [&](PropertyDef& p) {
                            for (ChoiceOption& o : p.options) {
                                o.value = o.id == optionId ? text : o.value;
                            }
                        });
                    },
                    QStringLiteral("opt:") + optionId);
            });
            inside->addWidget(value);
            auto* drop = new QToolButton(chip);
            drop->setObjectName(QStringLiteral("optionDelete:") + optionId);
            drop->setText(QStringLiteral("×"));
            drop->setAutoRaise(true);
            drop->setCursor(Qt::PointingHandCursor);
            connect(drop, &QToolButton::clicked, this, [this, id, optionId, editProperty] {
                change(tr("Elimina opzione"), [&](Board& b) {
                    editProperty(b, id, [&](PropertyDef& p) {
                        // Removes the option from the property's list and leaves the cards alone:
                        // this edit touches the board record and nothing else.
                        p.options.removeIf([&](const ChoiceOption& o) { return o.id == optionId; });
                    });
                });
            });
            inside->addWidget(drop);
            options->addWidget(chip);
        }
        Button* addOption = addButton(QStringLiteral("addOption:") + id, tr("Opzione"), section);
        connect(addOption, &Button::clicked, this, [this, id, editProperty] {
            // The new option starts with a placeholder text, to be renamed in its chip; its id,
            // not its text, is what the edits above match on.
            const ChoiceOption option{
                newId(QStringLiteral("o"), m_store.clock()), QStringLiteral("Opzione"), randomColor(), {}};
            change(tr("Nuova opzione"),
                   [&](Board& b) { editProperty(b, id, [&](PropertyDef& p) { p.options.append(option); }); });
        });
        options->addWidget(addOption);
        options->addStretch(1);
        list->addLayout(options);
    }
    Button* add = addButton(QStringLiteral("addProperty"), tr("Aggiungi proprietà"), section);
    // Goes through the board operation and not change(). It starts as text, a type without
    // options; the type is then chosen in the new row.
    connect(add, &Button::clicked, this, [this] {
        addBoardProperty(m_store, m_boardId, QStringLiteral("Nuova proprietà"), QStringLiteral("text"));
    });
    list->addWidget(add, 0, Qt::AlignLeft);
    return section;
}

// One row per template with icon, name, number of checklist items and delete. Templates can be
// renamed, given another icon or removed here; their other contents are not editable in this
// section, and nothing in it creates one.
QWidget* BoardSettingsDialog::buildTemplates(const Board& board) {
    auto* section = new QWidget;
    auto* list = new QVBoxLayout(section);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    list->addWidget(explanation(tr("I template precompilano tipo, priorità, descrizione e checklist. Li trovi nel "
                                   "menu “Nuova” della board; per crearne uno da una card esistente usa “Salva come "
                                   "template”."),
                                section));
    if (board.cardTemplates.isEmpty()) {
        list->addWidget(faint(tr("Nessun template."), section));
    }
    // Same contract as editProperty: matches by id, does nothing when the template is gone, and
    // has no captures, so handlers can copy it.
    const auto editTemplate = [](Board& b, const QString& id, const std::function<void(CardTemplate&)>& edit) {
        for (CardTemplate& t : b.cardTemplates) {
            if (t.id == id) {
                edit(t);
            }
        }
    };
    for (const CardTemplate& cardTemplate : board.cardTemplates) {
        const QString id = cardTemplate.id;
        QHBoxLayout* line = row(list);
        auto* icon = new IconPicker(section);
        icon->setObjectName(QStringLiteral("templateIcon:") + id);
        icon->setSide(28);
        icon->setEmoji(cardTemplate.icon);
        connect(icon, &IconPicker::iconPicked, this, [this, id, editTemplate](const QString& emoji) {
            change(tr("Icona template"),
                   [&](Board& b) { editTemplate(b, id, [&](CardTemplate& t) { t.icon = emoji; }); });
        });
        line->addWidget(icon);
        line->addWidget(textField(
                            QStringLiteral("templateName:") + id, cardTemplate.name, tr("Nome template"),
                            QStringLiteral("tpl:") + id,
                            [id, editTemplate](Board& b, const QString& text) {
                                editTemplate(b, id, [&](CardTemplate& t) { t.name = text; });
                            },
                            [id](const Board& b) {
                                // Searches the board it is given and not the one of this build, so
                                // the follower reads the current name; an empty string means that
                                // the template no longer exists.
                                for (const CardTemplate& t : b.cardTemplates) {
                                    if (t.id == id) {
                                        return t.name;
                                    }
                                }
                                return QString();
                            },
                            section),
                        1);
        auto* items = faint(tr("%1 elementi checklist").arg(cardTemplate.checklist.size()), section);
        items->setWordWrap(false);
        line->addWidget(items);
        QToolButton* remove =
            iconButton(QStringLiteral("templateDelete:") + id, LineIcon::Trash, tr("Elimina template"), true, section);
        // Deleted at once, without a question. The id leaves the shape, so the row goes with the
        // rebuild that follows.
        connect(remove, &QToolButton::clicked, this, [this, id] {
            change(tr("Elimina template"),
                   [&](Board& b) { b.cardTemplates.removeIf([&](const CardTemplate& t) { return t.id == id; }); });
        });
        line->addWidget(remove);
    }
    return section;
}

} // namespace velaro
