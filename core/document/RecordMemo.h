#pragma once

#include "core/document/Record.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace velaro {

// A value derived from each record, kept for as long as the record lives. Records never change, so the value is made
// once rather than on every keystroke; an edited record is a new record and gets its value anew.
template <class R, class V> class RecordMemo {
public:
    template <class Make> const V& get(const Ptr<R>& record, Make&& make) {
        auto found = m_entries.find(record.get());
        // An address may be reused by a new record once the old one is gone: the weak pointer tells them apart.
        if (found != m_entries.end() && found->second.record.lock() == record)
            return found->second.value;
        prune();
        Entry& entry = m_entries[record.get()];
        entry = {record, make(*record)};
        return entry.value;
    }

    // Keeps a value made elsewhere for the record, unless the record has one already.
    void insert(const Ptr<R>& record, V value) {
        auto found = m_entries.find(record.get());
        if (found != m_entries.end() && found->second.record.lock() == record)
            return;
        prune();
        m_entries[record.get()] = {record, std::move(value)};
    }

    size_t size() const { return m_entries.size(); }

private:
    // Entries of records gone are dropped now and then, as the map grows.
    void prune() {
        if (m_entries.size() >= m_pruneAt) {
            std::erase_if(m_entries, [](const auto& item) { return item.second.record.expired(); });
            m_pruneAt = std::max<size_t>(4096, m_entries.size() * 2);
        }
    }

    struct Entry {
        std::weak_ptr<const R> record;
        V value;
    };

    std::unordered_map<const R*, Entry> m_entries;
    size_t m_pruneAt = 4096;
};

} // namespace velaro
