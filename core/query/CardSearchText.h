#pragma once

#include "core/document/Card.h"

#include <QString>

#include <memory>
#include <unordered_map>

namespace velaro {

// What the board search looks in: the card's title and the text of its description, folded.
QString cardSearchText(const Card& card);

// The search text of cards, kept for as long as each card record lives. A record never changes, so its text is
// made once rather than on every keystroke; a changed card is a new record and gets its text anew.
class CardSearchCache {
public:
    const QString& searchText(const Ptr<Card>& card);

private:
    struct Entry {
        std::weak_ptr<const Card> record;
        QString text;
    };
    void dropDeadRecords();

    std::unordered_map<const Card*, Entry> m_entries;
    size_t m_pruneAt = 4096;
};

} // namespace velaro
