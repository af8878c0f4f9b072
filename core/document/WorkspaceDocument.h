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

#include <type_traits>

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

// Every collection of the document with its stored name, in stored order. Code that treats the collections alike
// (reading, writing, a draft's finish) walks this list rather than naming each one.
template <class Visit> constexpr void forEachCollection(Visit&& visit) {
    visit("people", &WorkspaceDocument::people);
    visit("workstreams", &WorkspaceDocument::workstreams);
    visit("boards", &WorkspaceDocument::boards);
    visit("cards", &WorkspaceDocument::cards);
    visit("sprints", &WorkspaceDocument::sprints);
    visit("roadmaps", &WorkspaceDocument::roadmaps);
    visit("notes", &WorkspaceDocument::notes);
    visit("todoLists", &WorkspaceDocument::todoLists);
    visit("todos", &WorkspaceDocument::todos);
}

// Which collection of the document holds records of type R.
template <class R> constexpr RecordList<R> WorkspaceDocument::*collectionOf() {
    RecordList<R> WorkspaceDocument::*found = nullptr;
    forEachCollection([&found](const char*, auto member) {
        if constexpr (std::is_same_v<decltype(member), RecordList<R> WorkspaceDocument::*>) {
            found = member;
        }
    });
    return found;
}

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
