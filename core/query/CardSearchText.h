#pragma once

#include "core/document/Card.h"
#include "core/document/RecordMemo.h"

#include <QString>

namespace velaro {

// What the board search looks in: the card's title and the text of its description, folded.
QString cardSearchText(const Card& card);

// The search text of cards, kept for as long as each card record lives. A record never changes, so its text is
// made once rather than on every keystroke; a changed card is a new record and gets its text anew.
class CardSearchCache {
public:
    const QString& searchText(const Ptr<Card>& card) { return m_texts.get(card, cardSearchText); }

private:
    RecordMemo<Card, QString> m_texts;
};

} // namespace velaro
