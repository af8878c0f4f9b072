#pragma once

#include "core/document/AppSettings.h"
#include "core/document/Board.h"
#include "core/document/Card.h"
#include "core/document/Note.h"
#include "core/document/Person.h"
#include "core/document/Roadmap.h"
#include "core/document/Sprint.h"
#include "core/document/Todo.h"
#include "core/document/Workstream.h"

namespace velaro {

// The whole data of one workspace. A value: copying it copies the collections' shared pointers only.
struct WorkspaceDocument {
    int version = 1;
    RecordList<Person> people;
    RecordList<Workstream> workstreams;
    RecordList<Board> boards;
    RecordList<Card> cards;
    RecordList<Sprint> sprints;
    RecordList<Roadmap> roadmaps;
    RecordList<Note> notes;
    RecordList<TodoList> todoLists;
    RecordList<Todo> todos;
    AppSettings settings;
    QJsonObject extra; // top-level members of other versions pass through

    // Same records (by identity) and same settings: what the store uses to tell "nothing changed".
    bool operator==(const WorkspaceDocument&) const = default;
};

WorkspaceDocument createEmptyDocument();

// Lookups by id; null when absent.
Ptr<Person> findPerson(const WorkspaceDocument& doc, const QString& id);
Ptr<Workstream> findWorkstream(const WorkspaceDocument& doc, const QString& id);
Ptr<Board> findBoard(const WorkspaceDocument& doc, const QString& id);
Ptr<Card> findCard(const WorkspaceDocument& doc, const QString& id);
Ptr<Sprint> findSprint(const WorkspaceDocument& doc, const QString& id);
Ptr<Roadmap> findRoadmap(const WorkspaceDocument& doc, const QString& id);
Ptr<Note> findNote(const WorkspaceDocument& doc, const QString& id);
Ptr<TodoList> findTodoList(const WorkspaceDocument& doc, const QString& id);
Ptr<Todo> findTodo(const WorkspaceDocument& doc, const QString& id);

// The first person marked as the user, or null.
Ptr<Person> findMe(const WorkspaceDocument& doc);

// True when the board has a column with that id whose category is `done`.
bool isDoneStatus(const Board& board, const QString& columnId);

} // namespace velaro
