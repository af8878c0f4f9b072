#pragma once

// The exchanged collections of the document with their kinds, for code that treats every kind alike.

#include "core/document/WorkspaceDocument.h"
#include "core/sync/ChangeOp.h"

namespace velaro {

// Calls `visit(kind, member)` for each exchanged collection in the exchange order; `member` points at the
// document's RecordList of that kind, so a generic lambda learns the record type from it.
template <class Visit> void forEachEntityKind(Visit&& visit) {
    visit(EntityKind::Person, &WorkspaceDocument::people);
    visit(EntityKind::Workstream, &WorkspaceDocument::workstreams);
    visit(EntityKind::Board, &WorkspaceDocument::boards);
    visit(EntityKind::Card, &WorkspaceDocument::cards);
    visit(EntityKind::Sprint, &WorkspaceDocument::sprints);
    visit(EntityKind::Roadmap, &WorkspaceDocument::roadmaps);
    visit(EntityKind::Note, &WorkspaceDocument::notes);
    visit(EntityKind::TodoList, &WorkspaceDocument::todoLists);
    visit(EntityKind::Todo, &WorkspaceDocument::todos);
}

// Calls `visit(member)` for the collection of that kind only.
template <class Visit> void visitEntityKind(EntityKind kind, Visit&& visit) {
    forEachEntityKind([&](EntityKind candidate, auto member) {
        if (candidate == kind)
            visit(member);
    });
}

} // namespace velaro
