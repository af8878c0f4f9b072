#pragma once

#include "core/sync/ChangeOp.h"

#include <QHash>
#include <QList>

#include <map>
#include <memory>

namespace velaro {

using SharedChange = std::shared_ptr<const ChangeOp>;

// The local changes not yet acknowledged: one per entity, in the order the entities first changed. A newer change
// of an entity takes the older one's place. Entries are shared objects, so that an acknowledgement can tell the
// change it confirms from a newer one of the same entity made meanwhile.
class PendingChanges {
public:
    qsizetype size() const { return qsizetype(m_order.size()); }
    bool isEmpty() const { return m_order.empty(); }
    bool contains(const QString& key) const { return m_positions.contains(key); }

    void put(SharedChange change);
    // Removes the entry of the change's entity only when it is still that very change.
    bool removeIfSame(const SharedChange& change);
    void clear();

    // The first `count` entries, in order.
    QList<SharedChange> first(qsizetype count) const;
    QList<SharedChange> all() const { return first(size()); }

private:
    quint64 m_next = 0;
    std::map<quint64, SharedChange> m_order;
    QHash<QString, quint64> m_positions;
};

} // namespace velaro
