// The changes between two documents, found by record identity.

#include "core/sync/EntityKinds.h"
#include "core/sync/SyncEngine.h"
#include "core/sync/SyncWire.h"

#include <QHash>
#include <QSet>

namespace velaro {

namespace {

// Chunks the two lists still share hold the very same records at the same positions: they can give no change, so
// only the other chunks are looked into. After a one-record edit that is one chunk of 64 however long the list.
template <class R>
void diffCollection(EntityKind kind, const RecordList<R>& before, const RecordList<R>& after, QList<ChangeOp>& out) {
    if (before.isSharedWith(after))
        return;
    const qsizetype chunk = RecordList<R>::chunkSize();
    auto forEachUnshared = [chunk](const RecordList<R>& list, const RecordList<R>& other, const auto& visit) {
        for (qsizetype c = 0; c < list.chunkCount(); ++c) {
            if (list.sharesChunkWith(other, c))
                continue;
            const qsizetype end = std::min(list.size(), (c + 1) * chunk);
            for (qsizetype i = c * chunk; i < end; ++i)
                visit(list[i]);
        }
    };

    QHash<QString, const R*> index; // the records of before outside shared chunks, by id
    QList<const R*> beforeOrder;
    forEachUnshared(before, after, [&](const Ptr<R>& record) {
        index.insert(record->id, record.get());
        beforeOrder.append(record.get());
    });
    forEachUnshared(after, before, [&](const Ptr<R>& record) {
        const auto found = index.constFind(record->id);
        if (found == index.cend() || *found != record.get())
            out.append(changeOfRecord(kind, *record));
        if (found != index.cend())
            index.erase(found);
    });
    if (index.isEmpty())
        return;

    // What is left was removed; unless a document held an id twice, one copy in a shared chunk, which still stands
    // and is sent instead of the removal.
    QHash<QString, const R*> kept;
    for (qsizetype c = 0; c < after.chunkCount(); ++c) {
        if (!after.sharesChunkWith(before, c))
            continue;
        const qsizetype end = std::min(after.size(), (c + 1) * chunk);
        for (qsizetype i = c * chunk; i < end; ++i) {
            if (index.contains(after[i]->id))
                kept.insert(after[i]->id, after[i].get());
        }
    }
    for (const R* record : std::as_const(beforeOrder)) {
        const auto left = index.constFind(record->id);
        if (left == index.cend() || *left != record)
            continue;
        index.erase(left);
        const R* standing = kept.value(record->id);
        out.append(standing ? changeOfRecord(kind, *standing) : ChangeOp{kind, record->id, std::nullopt});
    }
}

} // namespace

QList<ChangeOp> diffDocuments(const WorkspaceDocument& before, const WorkspaceDocument& after) {
    QList<ChangeOp> changes;
    forEachEntityKind(
        [&](EntityKind kind, auto member) { diffCollection(kind, before.*member, after.*member, changes); });
    return changes;
}

QList<ChangeOp> documentOps(const WorkspaceDocument& document) {
    return diffDocuments(createEmptyDocument(), document);
}

} // namespace velaro
