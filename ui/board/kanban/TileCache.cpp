/*
 * Computes tile heights and faces on first request and returns the stored ones afterwards. A face
 * asks for its height first, so both come from one width. Neither lookup compares the context or
 * the visible keys, so clear() must run when those change.
 */
#include "ui/board/kanban/TileCache.h"

#include "ui/card/CardTile.h"

namespace velaro {

void TileCache::clear() {
    m_entries.clear();
    m_faces.clear();
}

void TileCache::retain(const QSet<const Card*>& shown) {
    m_entries.removeIf([&shown](QHash<const Card*, Entry>::iterator it) { return !shown.contains(it.key()); });
    for (const Card* key : m_faces.keys()) {
        if (!shown.contains(key)) {
            m_faces.remove(key);
        }
    }
}

qreal TileCache::height(const Ptr<Card>& card, const CardContext& context, const QStringList& visible, qreal width) {
    Entry& entry = m_entries[card.get()];
    if (!entry.card || entry.width != width) {
        entry = Entry{card, width, tile::height(*card, context, visible, width)};
        ++m_layouts;
    }
    return entry.height;
}

QPixmap TileCache::face(const Ptr<Card>& card, const CardContext& context, const QStringList& visible, qreal width,
                        qreal pixelRatio) {
    const qreal tall = height(card, context, visible, width);
    if (const Face* face = m_faces.object(card.get());
        face && face->width == width && face->image.devicePixelRatio() == pixelRatio) {
        return face->image;
    }
    auto* face = new Face{tile::face(*card, context, visible, width, tall, pixelRatio), width};
    // Copied before the insert: the cache then owns the face and deletes it at once if its cost
    // exceeds the budget.
    const QPixmap image = face->image;
    // A 300 by 200 pixel image costs 234 KiB; tiny ones count as 1.
    m_faces.insert(card.get(), face, qMax<qsizetype>(1, qsizetype(image.width()) * image.height() * 4 / 1024));
    return image;
}

} // namespace velaro
