#pragma once

#include "core/document/Card.h"
#include "ui/card/FieldValueView.h"

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QSet>

namespace velaro {

// Tile heights and faces by card record. Records are immutable and shared, so a card that did not change keeps its
// pointer from one document to the next and its tile is not laid out again; a moved card is a new record and the
// only one measured. The entries hold their records, so no key pointer is reused while it is in the cache.
class TileCache {
public:
    // Bytes of face images kept; faces beyond it are drawn again when they come back into view.
    static constexpr qsizetype kFaceBudget = qsizetype(48) << 20;

    // The drawing context (board, people, sprints, initiatives, fields, visible keys, theme, day) changed.
    void clear();
    // Drops the entries of records that are no longer shown.
    void retain(const QSet<const Card*>& shown);

    qreal height(const Ptr<Card>& card, const CardContext& context, const QStringList& visible, qreal width);
    QPixmap face(const Ptr<Card>& card, const CardContext& context, const QStringList& visible, qreal width,
                 qreal pixelRatio);

    qsizetype size() const { return m_entries.size(); }
    // Tiles laid out since the cache was made.
    int layouts() const { return m_layouts; }

private:
    struct Entry {
        Ptr<Card> card;
        qreal width = 0;
        qreal height = 0;
    };
    struct Face {
        QPixmap image;
        qreal width = 0;
    };

    QHash<const Card*, Entry> m_entries;
    QCache<const Card*, Face> m_faces{kFaceBudget / 1024}; // cost in KiB
    int m_layouts = 0;
};

} // namespace velaro
