/*
 * Folds card text for searching and sorting, either on demand through the cache or ahead of time
 * on a pool thread that queues its finished texts back to the cache's thread.
 */
#include "core/query/CardSearchText.h"

#include "core/util/Text.h"

#include <QPointer>
#include <QThreadPool>

#include <vector>

namespace velaro {

QString cardSearchText(const Card& card) {
    // The space keeps the two texts apart: without it, "Plan" and "Budget" would match a search
    // for "planb".
    return foldText(card.title + u' ' + htmlToText(card.description));
}

const QString& CardSearchCache::foldedTitle(const Ptr<Card>& card) {
    // Must fold as sortValueOf() does, since sortCards() takes title values from either.
    return m_titles.get(card, [](const Card& c) { return foldText(c.title); });
}

CardSearchCache& sharedCardSearchCache() {
    static CardSearchCache cache;
    return cache;
}

void warmCardSearchCache(const RecordList<Card>& cards, QObject* context, std::function<void()> done) {
    QPointer<QObject> target(context);
    // The records never change, so reading them on another thread is safe; only the cache stays on its thread.
    QThreadPool::globalInstance()->start([cards, target, done = std::move(done)] {
        // Shared, so that the queued call can move the texts out without copying them.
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

} // namespace velaro
