#include "core/query/CardSearchText.h"

#include "core/util/Text.h"

namespace velaro {

QString cardSearchText(const Card& card) {
    return foldText(card.title + u' ' + htmlToText(card.description));
}

} // namespace velaro
