#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Popover.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;
class QToolButton;

namespace velaro {

class Button;
class CloudService;
class EmptyState;
class NoteEditorPane;
class NotesList;

// "Nuova call" and the menu of the other kinds ("✨ Importa trascrizione" waits for the assistant): the page's
// header and its empty state both show them.
class NewNoteButtons : public QWidget {
    Q_OBJECT

public:
    // The transcript import is offered only with a server client.
    NewNoteButtons(AppStore& store, const QString& objectPrefix, QWidget* parent = nullptr,
                   CloudService* cloud = nullptr);

    Button* importButton() const { return m_import; }
    Button* newCallButton() const { return m_newCall; }
    QToolButton* kindsButton() const { return m_kinds; }
    Popover* kindsMenu() const { return m_menu; }
    void openKindsMenu();

private:
    AppStore& m_store;
    Button* m_import;
    Button* m_newCall;
    QToolButton* m_kinds;
    QPointer<Popover> m_menu;
};

// Notes of calls and meetings: the header with the new-note buttons, the list of notes and the open note. The open
// note is the route's; without one, or with one that does not exist, the most recently updated note opens in its
// place (no step in the back history), and without any note the page says how to start.
class NotesPage : public QWidget {
    Q_OBJECT

public:
    NotesPage(AppStore& store, const Route& route, QWidget* parent = nullptr, CloudService* cloud = nullptr);

    NotesList* list() const { return m_list; }
    NoteEditorPane* pane() const { return m_pane; }
    EmptyState* emptyState() const { return m_empty; }
    NewNoteButtons* headerButtons() const { return m_headerButtons; }
    NewNoteButtons* emptyButtons() const { return m_emptyButtons; }
    bool showsEmptyState() const;

private:
    void show(const QString& noteId);

    AppStore& m_store;
    NewNoteButtons* m_headerButtons;
    NotesList* m_list;
    QStackedWidget* m_right;
    NoteEditorPane* m_pane;
    QWidget* m_emptyPage;
    EmptyState* m_empty;
    NewNoteButtons* m_emptyButtons;
};

} // namespace velaro
