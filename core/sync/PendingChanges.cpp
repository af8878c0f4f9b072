/*
 * Keeps a queue ordered by a rising number beside an index from entity key to that number; both
 * maps change together, so a key has one queue entry at most.
 */
#include "core/sync/PendingChanges.h"

namespace velaro {

void PendingChanges::put(SharedChange change) {
    const QString key = change->key();
    const auto known = m_positions.constFind(key);
    if (known != m_positions.cend()) {
        // The old number is kept: after A, B, A the queue is the new A, then B.
        m_order[*known] = std::move(change);
        return;
    }
    m_positions.insert(key, m_next);
    m_order.emplace(m_next++, std::move(change));
}

bool PendingChanges::removeIfSame(const SharedChange& change) {
    const auto known = m_positions.find(change->key());
    if (known == m_positions.end())
        return false;
    const auto entry = m_order.find(*known);
    // Compares pointers, not contents: an equal change put later is another object and stays.
    if (entry->second != change)
        return false;
    m_order.erase(entry);
    m_positions.erase(known);
    return true;
}

void PendingChanges::clear() {
    m_order.clear();
    m_positions.clear();
}

QList<SharedChange> PendingChanges::first(qsizetype count) const {
    QList<SharedChange> changes;
    changes.reserve(std::min(count, size()));
    for (auto it = m_order.cbegin(); it != m_order.cend() && changes.size() < count; ++it)
        changes.append(it->second);
    return changes;
}

} // namespace velaro
