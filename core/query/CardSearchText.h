#pragma once

#include "core/document/Card.h"
#include "core/document/RecordList.h"
#include "core/document/RecordMemo.h"

#include <QObject>
#include <QString>

#include <functional>

namespace velaro {

// What the board search looks in: the card's title and the text of its description, folded.
QString cardSearchText(const Card& card);

// The search text of cards, and their folded titles for sorting by title, kept for as long as each card record
// lives. A record never changes, so its texts are made once rather than on every keystroke or sort; a changed card
// is a new record and gets its texts anew.
class CardSearchCache {
public:
    const QString& searchText(const Ptr<Card>& card) { return m_texts.get(card, cardSearchText); }
    const QString& foldedTitle(const Ptr<Card>& card);
    // Keeps a text made elsewhere (off the interface thread) for the card, unless the card has one already.
    void insert(const Ptr<Card>& card, QString text) { m_texts.insert(card, std::move(text)); }
    size_t size() const { return m_texts.size(); }

private:
    RecordMemo<Card, QString> m_texts;
    RecordMemo<Card, QString> m_titles;
};

// The one cache of the interface thread, shared by every board page and view, so that a page opened later, or
// opened again, finds the texts already made.
CardSearchCache& sharedCardSearchCache();

// Makes the search texts of the cards on the global thread pool, then hands them to the shared cache on the thread
// of `context` (the interface's) and calls `done` there: after a load, the first search is as quick as the next.
// Nothing is handed over when `context` is gone by then.
void warmCardSearchCache(const RecordList<Card>& cards, QObject* context, std::function<void()> done = {});

} // namespace velaro
