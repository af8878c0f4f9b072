#include "core/query/CardSearchText.h"

#include "core/util/Text.h"

#include <QPointer>
#include <QThreadPool>

#include <vector>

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

void CardSearchCache::insert(const Ptr<Card>& card, QString text) {
    auto found = m_entries.find(card.get());
    if (found != m_entries.end() && found->second.record.lock() == card)
        return;
    if (m_entries.size() >= m_pruneAt) {
        dropDeadRecords();
        m_pruneAt = std::max<size_t>(4096, m_entries.size() * 2);
    }
    m_entries[card.get()] = {card, std::move(text)};
}

CardSearchCache& sharedCardSearchCache() {
    static CardSearchCache cache;
    return cache;
}

void warmCardSearchCache(const RecordList<Card>& cards, QObject* context, std::function<void()> done) {
    QPointer<QObject> target(context);
    // The records never change, so reading them on another thread is safe; only the cache stays on its thread.
    QThreadPool::globalInstance()->start([cards, target, done = std::move(done)] {
        auto texts = std::make_shared<std::vector<std::pair<Ptr<Card>, QString>>>();
        texts->reserve(size_t(cards.size()));
        for (const Ptr<Card>& card : cards)
            texts->emplace_back(card, cardSearchText(*card));
        QMetaObject::invokeMethod(
            target,
            [texts, done] {
                CardSearchCache& cache = sharedCardSearchCache();
                for (auto& [card, text] : *texts)
                    cache.insert(card, std::move(text));
                if (done)
                    done();
            },
            Qt::QueuedConnection);
    });
}

void CardSearchCache::dropDeadRecords() {
    std::erase_if(m_entries, [](const auto& item) { return item.second.record.expired(); });
}

} // namespace velaro
