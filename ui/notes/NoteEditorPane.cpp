/*
 * Shows one note for editing: a fixed row of properties and actions above a scrolling sheet with
 * title, action items and text. setNote chooses the note and, when it differs from the last,
 * builds a new text editor. User input goes to the store through updateNote and isn't written to
 * the widgets' model directly. The store's documentChanged signal then leads to refresh, which
 * reads the note again and fills the widgets. Until the first setNote call there is no editor and
 * m_note is empty, so the handlers that read the note test it first.
 */
#include "ui/notes/NoteEditorPane.h"

#include "core/domain/Vocabularies.h"
#include "core/notes/NoteActions.h"
#include "core/operations/NoteOperations.h"
#include "core/overview/NoteLines.h"
#include "core/richtext/Markdown.h"
#include "ui/notes/NoteParts.h"
#include "ui/richtext/RichTextEditor.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/DateTimeField.h"
#include "ui/widgets/ExportFile.h"
#include "ui/widgets/FlowLayout.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Select.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Given to setGrowsWithText for each new editor.
constexpr int kEditorMinHeight = 320;

// Without an icon the name stands alone, with no leading space.
QString recordLabel(const QString& icon, const QString& name) {
    return icon.isEmpty() ? name : icon + u' ' + name;
}

} // namespace

NoteEditorPane::NoteEditorPane(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("noteEditorPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row is added to the outer column and not to the scrolled page, so it stays in view while
    // a long note scrolls.
    column->addWidget(buildMetaRow());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("noteSheetScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(m_scroll);
    page->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(page);
    centre->setContentsMargins(24, 12, 24, 40);
    auto* sheet = new QWidget(page);
    sheet->setObjectName(QStringLiteral("noteSheet"));
    // The sheet grows with the pane up to this width, and the page's margins apply outside it.
    sheet->setMaximumWidth(kSheetWidth);
    m_sheet = new QVBoxLayout(sheet);
    m_sheet->setContentsMargins(0, 0, 0, 0);
    m_sheet->setSpacing(14);
    centre->addWidget(sheet, 1);

    m_title = new InlineField(InlineField::Mode::SingleLine, sheet);
    m_title->setObjectName(QStringLiteral("noteTitle"));
    m_title->setPlaceholder(tr("Titolo"));
    m_title->setTextFont(uiDisplayFont(28, QFont::DemiBold));
    m_title->setEnterAction([this] {
        // The title exists before any editor does, as editors are made in newEditor, so Enter has
        // to allow for none.
        if (m_editor) {
            m_editor->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(m_title, &InlineField::edited, this, [this](const QString& text) {
        // A text equal to the stored title isn't written, so filling the field from the note can't
        // come back as an edit. While setNote switches notes m_note is null and nothing is written
        // either.
        if (m_note && text != m_note->title) {
            edit(QStringLiteral("title"), text);
        }
    });
    m_sheet->addWidget(m_title);
    m_actionItems = new ActionItemsBar(store, sheet);
    m_sheet->addWidget(m_actionItems);
    // This stretch must stay the last item of the sheet, because newEditor inserts the editor just
    // before it.
    m_sheet->addStretch(1);
    m_scroll->setWidget(page);
    column->addWidget(m_scroll, 1);

    connect(&store, &AppStore::documentChanged, this,
            [this](const WorkspaceDocument& previous, const WorkspaceDocument& current) {
                // These are the five lists the pane draws on: the note itself, the names in the
                // selects, the participants and the action items. Changes elsewhere in the
                // document cause no refresh.
                const bool shownChanged = !(previous.notes == current.notes) || !(previous.boards == current.boards) ||
                                          !(previous.workstreams == current.workstreams) ||
                                          !(previous.people == current.people) || !(previous.todos == current.todos);
                if (shownChanged) {
                    refresh();
                }
            });
}

// Creates the property widgets empty; refresh gives them their values. The fields sit in a flow
// layout that wraps when the pane is narrow, with the action buttons beside them.
QWidget* NoteEditorPane::buildMetaRow() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("noteMetaRow"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 4, 24, 8);
    row->setSpacing(12);

    auto* fields = new QWidget(bar);
    auto* flow = new FlowLayout(fields, 8);
    m_kind = new Chip({}, {}, fields);
    m_kind->setObjectName(QStringLiteral("noteKind"));
    m_kind->setClickable(true);
    m_kind->setToolTip(tr("Tipo di nota"));
    connect(m_kind, &QAbstractButton::clicked, this, &NoteEditorPane::openKindMenu);
    flow->addWidget(m_kind);

    m_meetingAt = new DateTimeField(fields);
    m_meetingAt->setObjectName(QStringLiteral("noteMeetingAt"));
    m_meetingAt->setFixedWidth(190);
    m_meetingAt->setToolTip(tr("Data e ora della call"));
    connect(m_meetingAt, &DateTimeField::dateTimeEdited, this, [this](const std::optional<QDateTime>& at) {
        // The chosen time is stored in UTC and a cleared field as null. In a zone one hour ahead
        // of UTC, 15:00 is stored as 14:00:00.000Z; refresh converts it back to the clock's zone.
        edit(QStringLiteral("meetingAt"),
             at ? QJsonValue(at->toUTC().toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null));
    });
    flow->addWidget(m_meetingAt);

    m_workstream = new Select(fields);
    m_workstream->setObjectName(QStringLiteral("noteWorkstream"));
    m_workstream->setMinimumContentsLength(12);
    // activated is sent for a choice by the user and not for setCurrentIndex, so refresh can set
    // the index without writing to the note. The first entry carries an empty id, which is stored
    // as null; the board's select follows the same rule.
    connect(m_workstream, &QComboBox::activated, this, [this](int index) {
        const QString id = m_workstream->itemData(index).toString();
        edit(QStringLiteral("workstreamId"), id.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(id));
    });
    flow->addWidget(m_workstream);

    m_board = new Select(fields);
    m_board->setObjectName(QStringLiteral("noteBoard"));
    m_board->setMinimumContentsLength(12);
    connect(m_board, &QComboBox::activated, this, [this](int index) {
        const QString id = m_board->itemData(index).toString();
        edit(QStringLiteral("boardId"), id.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(id));
    });
    flow->addWidget(m_board);

    m_participants = new ParticipantsPicker(m_store, fields);
    flow->addWidget(m_participants);
    row->addWidget(fields, 1);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(4);
    m_openBoard = new Button(tr("Apri board"), Button::Style::Ghost, bar);
    m_openBoard->setObjectName(QStringLiteral("noteOpenBoard"));
    m_openBoard->setIcon(lineIcon(LineIcon::ExternalLink, ThemeColor::Ink2, 14));
    m_openBoard->setIconSize(iconBesideLabelSize(14));
    connect(m_openBoard, &QAbstractButton::clicked, this, [this] {
        // boardId is optional and is read at the click, so the button follows the note's current
        // board.
        if (m_note && m_note->boardId) {
            m_store.navigate(Route::board(*m_note->boardId));
        }
    });
    // Icon, tooltip and accessible name are those of an unpinned note; refresh replaces them
    // according to the note's state.
    m_pin = iconButton(QStringLiteral("notePin"), LineIcon::Pin, tr("Fissa in alto"), bar, 30);
    connect(m_pin, &QToolButton::clicked, this, [this] {
        if (m_note) {
            edit(QStringLiteral("pinned"), !m_note->pinned);
        }
    });
    m_export = iconButton(QStringLiteral("noteExport"), LineIcon::Download, tr("Esporta Markdown"), bar, 30);
    connect(m_export, &QToolButton::clicked, this, &NoteEditorPane::exportMarkdown);
    m_delete = iconButton(QStringLiteral("noteDelete"), LineIcon::Trash, tr("Elimina nota"), bar, 30);
    m_delete->setIcon(lineIcon(LineIcon::Trash, ThemeColor::Danger));
    connect(m_delete, &QToolButton::clicked, this, [this] {
        // The id is copied before the deletion. Once the note is gone refresh finds nothing and
        // returns, leaving the old content in place until the navigation moves the page on.
        const QString noteId = m_noteId;
        deleteNote(m_store, noteId);
        m_store.navigate(Route::notes());
    });
    actions->addWidget(m_openBoard);
    actions->addWidget(m_pin);
    actions->addWidget(m_export);
    actions->addWidget(m_delete);
    row->addLayout(actions);
    // Keeps the buttons on the first line when the fields wrap onto more.
    row->setAlignment(actions, Qt::AlignTop);
    return bar;
}

// Calling it again with the same id just refreshes, so the editor, cursor and scroll position are
// kept. An unknown id changes nothing.
void NoteEditorPane::setNote(const QString& noteId) {
    const Ptr<Note> note = findNote(m_store.data(), noteId);
    if (!note) {
        return;
    }
    const bool other = noteId != m_noteId;
    m_noteId = noteId;
    if (other) {
        // With m_note cleared, refresh treats the note as new and fills in its text, and the
        // title's handler can't save the new title as an edit.
        m_note = nullptr;
        // The open menus belong to the note being left, so they are closed before the new one
        // appears.
        if (m_kindMenu) {
            m_kindMenu->close();
        }
        if (m_cardMenu) {
            m_cardMenu->close();
        }
        // Set here without conditions, because refresh leaves a title field with focus alone and
        // would keep the previous note's title in it.
        m_title->setText(note->title);
        newEditor(*note);
        m_scroll->verticalScrollBar()->setValue(0);
    }
    refresh();
    if (other) {
        // A note counts as fresh when it has a title and was created less than kFreshNoteMs ago.
        // An untitled note gets the focus in the title instead, and an older one with a title gets
        // no focus at all.
        const bool fresh = !note->title.isEmpty() && m_store.clock().nowMs() - note->createdAt < kFreshNoteMs;
        if (note->title.isEmpty()) {
            m_title->setFocus(Qt::OtherFocusReason);
        } else if (fresh) {
            // Under the first heading of the template.
            for (QTextBlock block = m_editor->document()->begin(); block.isValid(); block = block.next()) {
                // Takes the first empty block that isn't a heading. If the text has none, neither
                // cursor nor focus moves.
                if (block.text().isEmpty() && block.blockFormat().headingLevel() == 0) {
                    QTextCursor cursor(block);
                    m_editor->setTextCursor(cursor);
                    m_editor->setFocus(Qt::OtherFocusReason);
                    break;
                }
            }
        }
    }
}

// Must run before refresh touches m_editor. Deleting the old editor also removes its item from the
// sheet's layout, so the position computed at the end stays right.
void NoteEditorPane::newEditor(const Note& note) {
    // A new editor per note: its undo stack, selection and menus never carry over to another note.
    delete m_editor;
    m_editor = new RichTextEditor(this);
    m_editor->setObjectName(QStringLiteral("noteEditor"));
    m_editor->setAccessibleName(tr("Testo della nota"));
    m_editor->setPlaceholderText(tr("Scrivi di getto… “/” per titoli, liste, action item. Seleziona del testo per "
                                    "trasformarlo in todo o card."));
    m_editor->setToolbarShown(true);
    m_editor->setSelectionActions({
        {tr("Todo"), LineIcon::CheckSquare, [this](const QString& text) { selectionToTodo(text); }},
        {tr("Card"), LineIcon::Kanban, [this](const QString& text) { selectionToCard(text); }},
    });
    // The text is set before changed is connected, so loading a note isn't saved as an edit.
    m_editor->setValue(note.content);
    m_editor->setGrowsWithText(kEditorMinHeight);
    // The handler keeps the id of the note this editor was made for, so its text can't end up in
    // another note when m_noteId changes.
    const QString noteId = note.id;
    connect(m_editor, &RichTextEditor::changed, this, [this, noteId](const QString& html) {
        updateNote(m_store, noteId, {{QStringLiteral("content"), html}});
    });
    // The sheet's last item is the stretch, so this places the editor between the action items and
    // the stretch. Inserting it also makes the sheet its parent.
    m_sheet->insertWidget(m_sheet->count() - 1, m_editor);
}

// Refills a select just when its list differs from the one last shown. Clearing it loses the
// current choice, so refresh sets the index after this call.
void NoteEditorPane::fillSelects() {
    const WorkspaceDocument& doc = m_store.data();
    if (!(doc.workstreams == m_shownWorkstreams)) {
        m_shownWorkstreams = doc.workstreams;
        m_workstream->clear();
        m_workstream->addItem(tr("Nessun workstream"), QString());
        for (const Ptr<Workstream>& workstream : doc.workstreams) {
            m_workstream->addItem(recordLabel(workstream->icon, workstream->name), workstream->id);
        }
    }
    if (!(doc.boards == m_shownBoards)) {
        m_shownBoards = doc.boards;
        m_board->clear();
        m_board->addItem(tr("Nessuna board"), QString());
        for (const Ptr<Board>& board : doc.boards) {
            m_board->addItem(recordLabel(board->icon, board->title), board->id);
        }
    }
}

void NoteEditorPane::refresh() {
    const WorkspaceDocument& doc = m_store.data();
    const Ptr<Note> note = findNote(doc, m_noteId);
    // Also true before the first setNote call, when no note has been chosen.
    if (!note) {
        return; // the page shows another note or the empty state
    }
    const bool same = note == m_note;
    // Stored before the fields are filled, so that the title's handler compares against the new
    // note.
    m_note = note;
    fillSelects();
    const IconTerm* kind = noteKind(note->kind);
    // A kind missing from the vocabulary is shown by its raw key, without icon or colour.
    m_kind->setText(kind ? kind->label.toString() : note->kind);
    m_kind->setEmoji(kind ? kind->icon.toString() : QString());
    m_kind->setColor(kind ? kind->color.toString() : QString());
    m_kind->updateGeometry();

    const std::optional<qint64> meeting = meetingInstant(*note);
    m_meetingAt->setDateTime(
        meeting ? std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(*meeting, m_store.clock().timeZone()))
                : std::nullopt);
    // A note without a workstream selects entry 0. If the id isn't in the list, findData returns
    // -1, which is raised to 0 on the next line.
    const int workstreamIndex = note->workstreamId ? m_workstream->findData(*note->workstreamId) : 0;
    m_workstream->setCurrentIndex(std::max(0, workstreamIndex));
    const Ptr<Workstream> workstream =
        note->workstreamId ? findWorkstream(doc, *note->workstreamId) : Ptr<Workstream>();
    m_workstream->setTone(workstream ? workstream->color : QString());
    const Ptr<Board> board = note->boardId ? findBoard(doc, *note->boardId) : Ptr<Board>();
    // A board id that no longer leads to a board is shown as none, and the button for opening it
    // is hidden below.
    m_board->setCurrentIndex(board ? std::max(0, m_board->findData(board->id)) : 0);
    m_participants->setNote(*note, doc.people);
    m_openBoard->setVisible(bool(board));
    m_pin->setIcon(lineIcon(note->pinned ? LineIcon::PinOff : LineIcon::Pin, ThemeColor::Ink2));
    const QString pinText = note->pinned ? tr("Rimuovi dalle fissate") : tr("Fissa in alto");
    m_pin->setToolTip(pinText);
    m_pin->setAccessibleName(pinText);

    if (!same) {
        // A title with the focus isn't overwritten, since replacing the text could disturb what
        // the user is typing.
        if (m_title->text() != note->title && !m_title->hasFocus()) {
            m_title->setText(note->title);
        }
        m_editor->setValue(note->content);
    }
    // Runs even when the note itself is unchanged, because its action items and the presence of
    // boards can change separately.
    m_actionItems->setNote(*note, actionItemsOf(doc, *note), !doc.boards.isEmpty());
}

// Writes a single field of the note with id m_noteId. The pane sets no widget here; the new value
// arrives through refresh.
void NoteEditorPane::edit(const QString& field, const QJsonValue& value) {
    updateNote(m_store, m_noteId, {{field, value}});
}

void NoteEditorPane::openKindMenu() {
    // A second click on the chip closes the open menu instead of opening another.
    if (m_kindMenu && m_kindMenu->isOpen()) {
        m_kindMenu->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("noteKindMenu"));
    // The popover is deleted when it closes and a new one is built at each opening, so the tick
    // reflects the note's kind at that time.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* menu = new Menu;
    for (const IconTerm& kind : noteKinds()) {
        MenuItem* item = menu->addItem(kind.label.toString(), kind.icon.toString());
        item->setObjectName(QStringLiteral("noteKind:") + kind.key.toString());
        item->setTicked(m_note && m_note->kind == kind.key);
        // The key is copied into the handler, as it runs long after the loop.
        closeThenRun(item, popover, [this, key = kind.key.toString()] { edit(QStringLiteral("kind"), key); });
    }
    popover->setContent(menu);
    m_kindMenu = popover;
    popover->open(PopoverAnchor::at(m_kind));
}

void NoteEditorPane::exportMarkdown() {
    if (!m_note) {
        return;
    }
    exportFileWithToast(m_store, noteMarkdownFileName(*m_note, m_store.clock()), noteMarkdown(*m_note),
                        tr("Markdown salvato in %1"), tr("Markdown esportato"));
}

void NoteEditorPane::selectionToTodo(const QString& text) {
    if (!createTodoFromNoteText(m_store, m_noteId, text).isEmpty()) {
        m_store.toast(tr("Aggiunto ai Todo"));
    }
}

void NoteEditorPane::selectionToCard(const QString& text) {
    // 30 px below the selection's first line, at its start.
    QTextCursor start = m_editor->textCursor();
    // The smaller of the two ends is the start whichever way the text was selected: anchor 40 and
    // position 12 give 12. textCursor() returns a copy, so the selection in the editor isn't
    // touched.
    start.setPosition(std::min(start.anchor(), start.position()));
    const QRect line = m_editor->cursorRect(start);
    // cursorRect is in viewport coordinates, which are mapped to the window for the anchor.
    const QPoint at = m_editor->viewport()->mapTo(window(), QPoint(line.left(), line.bottom() + 30));
    // The board is chosen later, so the handler keeps the note's id and the text as they are now.
    const QString noteId = m_noteId;
    m_cardMenu = openBoardMenu(m_store, this, tr("Crea card in…"), PopoverAnchor::at(at),
                               [this, noteId, text](const QString& boardId) {
                                   if (createCardFromNoteText(m_store, noteId, boardId, text).isEmpty()) {
                                       return;
                                   }
                                   // The board is looked up again in the current document; if it
                                   // isn't found, the card remains and the message is left out.
                                   if (const Ptr<Board> board = findBoard(m_store.data(), boardId)) {
                                       m_store.toast(tr("Card creata in “%1”").arg(board->title));
                                   }
                               });
}

} // namespace velaro
