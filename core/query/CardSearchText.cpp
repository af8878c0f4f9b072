#include "core/query/CardSearchText.h"

#include "core/util/Text.h"

namespace velaro {

QString cardSearchText(const Card& card) {
    return foldText(card.title + u' ' + htmlToText(card.description));
}

const QString& CardSearchCache::searchText(const Ptr<Card>& card) {
    auto found = m_entries.find(card.get());
    // An address may be reused by a new record once the old one is gone: the weak pointer tells them apart.
    if (found != m_entries.end() && found->second.record.lock() == card)
        return found->second.text;
    if (m_entries.size() >= m_pruneAt) {
        dropDeadRecords();
        m_pruneAt = std::max<size_t>(4096, m_entries.size() * 2);
    }
    Entry& entry = m_entries[card.get()];
    entry = {card, cardSearchText(*card)};
    return entry.text;
}

void CardSearchCache::dropDeadRecords() {
    std::erase_if(m_entries, [](const auto& item) { return item.second.record.expired(); });
}

} // namespace velaro
