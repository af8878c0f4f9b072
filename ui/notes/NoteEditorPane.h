#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Popover.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace velaro {

class ActionItemsBar;
class Button;
class Chip;
class DateTimeField;
class InlineField;
class ParticipantsPicker;
class RichTextEditor;
class Select;

// The open note: the row of its kind, date and time, workstream, board and participants with the board link, pin,
// export and delete; then a sheet with the title, the action items bar and the text. Every edit is written at once.
class NoteEditorPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSheetWidth = 820;
    // A note this young with a title was just made from its template: the caret goes under its first heading.
    static constexpr qint64 kFreshNoteMs = 4000;

    explicit NoteEditorPane(AppStore& store, QWidget* parent = nullptr);

    void setNote(const QString& noteId);
    const QString& noteId() const { return m_noteId; }

    Chip* kindButton() const { return m_kind; }
    DateTimeField* dateTimeField() const { return m_meetingAt; }
    Select* workstreamSelect() const { return m_workstream; }
    Select* boardSelect() const { return m_board; }
    ParticipantsPicker* participants() const { return m_participants; }
    Button* openBoardButton() const { return m_openBoard; }
    QToolButton* pinButton() const { return m_pin; }
    QToolButton* exportButton() const { return m_export; }
    QToolButton* deleteButton() const { return m_delete; }
    InlineField* titleField() const { return m_title; }
    ActionItemsBar* actionItems() const { return m_actionItems; }
    RichTextEditor* editor() const { return m_editor; }
    Popover* kindMenu() const { return m_kindMenu; }
    Popover* cardMenu() const { return m_cardMenu; }

    void openKindMenu();
    void exportMarkdown();
    // The selection actions of the text.
    void selectionToTodo(const QString& text);
    void selectionToCard(const QString& text);

private:
    QWidget* buildMetaRow();
    void newEditor(const Note& note);
    void refresh();
    void fillSelects();
    void edit(const QString& field, const QJsonValue& value);

    AppStore& m_store;
    QString m_noteId;
    Ptr<Note> m_note;
    RecordList<Workstream> m_shownWorkstreams;
    RecordList<Board> m_shownBoards;
    Chip* m_kind;
    DateTimeField* m_meetingAt;
    Select* m_workstream;
    Select* m_board;
    ParticipantsPicker* m_participants;
    Button* m_openBoard;
    QToolButton* m_pin;
    QToolButton* m_export;
    QToolButton* m_delete;
    QScrollArea* m_scroll;
    QVBoxLayout* m_sheet;
    InlineField* m_title;
    ActionItemsBar* m_actionItems;
    RichTextEditor* m_editor = nullptr;
    QPointer<Popover> m_kindMenu;
    QPointer<Popover> m_cardMenu;
    bool m_filling = false;
};

} // namespace velaro
