/*
 * Creates, edits, folds, deletes and reorders workstreams through store updates on a draft. A
 * workstream's place in the sidebar is its `order` number, which creation sets from the current
 * count and moving rewrites for the whole list. Deletion unlinks dependent records in the same
 * update, so one undo brings back both the workstream and its links; navigation and the toast
 * follow only when the store reports a change.
 */
#include "core/operations/WorkstreamOperations.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/OperationSupport.h"
#include "core/util/Ids.h"

#include <algorithm>

namespace velaro {

QString createWorkstream(AppStore& store, const FieldChanges& fields) {
    const Clock& clock = store.clock();
    const WorkspaceDocument& document = store.data();
    Workstream workstream;
    workstream.id = newId(QStringLiteral("w"), clock);
    workstream.name = QStringLiteral("Nuovo workstream");
    workstream.icon = QStringLiteral("🌊");
    workstream.color = randomColor();
    if (const Ptr<Person> me = findMe(document)) {
        workstream.ownerId = me->id;
    }
    // Counted before the new record is added: with three workstreams numbered 0 to 2, the new one
    // gets 3.
    workstream.order = double(document.workstreams.size());
    workstream.createdAt = clock.nowMs();
    // Comes after the defaults so that the caller's fields win over name, icon, colour, owner and
    // order.
    assignFields(workstream, fields, clock);
    store.update(QStringLiteral("Nuovo workstream"), [&](DocumentDraft& draft) { draft.add(workstream); });
    return workstream.id;
}

void updateWorkstream(AppStore& store, const QString& workstreamId, const FieldChanges& changes, bool coalesce) {
    // With coalescing on, the key holds the workstream id, so edits of two different workstreams
    // do not share one.
    store.update(QStringLiteral("Modifica workstream"),
                 [&](DocumentDraft& draft) {
                     if (Workstream* workstream = draft.edit<Workstream>(workstreamId)) {
                         assignFields(*workstream, changes, store.clock());
                     }
                 },
                 {.coalesce = coalesce ? QStringLiteral("ws:") + workstreamId : QString()});
}

void setWorkstreamCollapsed(AppStore& store, const QString& workstreamId, bool collapsed) {
    store.update(QStringLiteral("Comprimi workstream"),
                 [&](DocumentDraft& draft) {
                     if (Workstream* edited = draft.edit<Workstream>(workstreamId)) {
                         edited->collapsed = collapsed;
                     }
                 },
                 {.history = false, .coalesce = {}});
}

void deleteWorkstream(AppStore& store, const QString& workstreamId) {
    // Read before the update because the label needs the name and the record is gone afterwards.
    // An unknown id gives an empty name, and the update then changes nothing.
    const Ptr<Workstream> workstream = findWorkstream(store.data(), workstreamId);
    const QString name = workstream ? workstream->name : QString();
    const bool deleted = store.update(QStringLiteral("Elimina workstream “%1”").arg(name), [&](DocumentDraft& draft) {
        if (!draft.remove<Workstream>(workstreamId)) {
            return;
        }
        // Shared by boards, notes, roadmaps and lanes, which all link through a `workstreamId`
        // field.
        const auto linked = [&](const auto& record) { return record.workstreamId == workstreamId; };
        const auto unlink = [](auto& record) { record.workstreamId.reset(); };
        draft.editWhere<Board>(linked, unlink);
        draft.editWhere<Note>(linked, unlink);
        draft.editWhere<Roadmap>(
            [&](const Roadmap& roadmap) {
                // A roadmap can be tied to the workstream itself, through some of its lanes, or
                // both, so either link selects it.
                return linked(roadmap) || std::any_of(roadmap.lanes.cbegin(), roadmap.lanes.cend(), linked);
            },
            [&](Roadmap& roadmap) {
                // Tested again because the roadmap may have been selected for a lane alone, and
                // its own link to another workstream must then stay.
                if (linked(roadmap)) {
                    unlink(roadmap);
                }
                for (Lane& lane : roadmap.lanes) {
                    if (linked(lane)) {
                        unlink(lane);
                    }
                }
            });
    });
    if (!deleted) {
        return;
    }
    // Leaves for home after the record is gone, since the current page may be showing the deleted
    // workstream.
    store.navigate(Route::home());
    toastWithUndo(store, QStringLiteral("Workstream eliminato. Le board restano in “Senza workstream”."));
}

void moveWorkstream(AppStore& store, const QString& workstreamId, int step) {
    store.update(QStringLiteral("Riordina workstream"), [&](DocumentDraft& draft) {
        // A working list whose positions stand for sidebar places; the document changes only
        // through the edits at the end.
        RecordList<Workstream> sequence = draft.list<Workstream>();
        // Stable, so workstreams with equal `order` keep their relative document order.
        std::stable_sort(sequence.begin(), sequence.end(),
                         [](const Ptr<Workstream>& a, const Ptr<Workstream>& b) { return a->order < b->order; });
        const auto found = std::find_if(sequence.cbegin(), sequence.cend(),
                                        [&](const Ptr<Workstream>& w) { return w->id == workstreamId; });
        if (found == sequence.cend()) {
            return;
        }
        const qsizetype from = found - sequence.cbegin();
        // From position 0 a step of -1 gives -1, and from the last of three a step of +1 gives 3;
        // both are refused below.
        const qsizetype to = from + step;
        if (to < 0 || to >= sequence.size()) {
            return;
        }
        // An exchange, not a shift: with a step of 2 the workstream between the two keeps its
        // place.
        sequence.swapItemsAt(from, to);
        // Renumbers everything because swapping two order values would not separate ties. For A,
        // B, C with orders 0, 2, 2, moving C up gives A, C, B with orders 0, 1, 2.
        for (qsizetype position = 0; position < sequence.size(); ++position) {
            draft.edit<Workstream>(sequence[position]->id)->order = double(position);
        }
    });
}

} // namespace velaro
