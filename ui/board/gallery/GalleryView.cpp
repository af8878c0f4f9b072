/*
 * Paints cards as tiles in rows on a scrolling viewport, followed by a dashed tile that creates a
 * new card. relayout derives the column count, tile width and row tops; tileRect and indexAt
 * translate between tile index and viewport position from those values, so it has to run after new
 * data, a resize or a theme change. Index m_cards.size() stands for the dashed tile. Links and
 * tooltips inside a tile are not stored: the handlers paint the tile again off screen to learn
 * where they are.
 */
#include "ui/board/gallery/GalleryView.h"

#include "core/operations/CardOperations.h"
#include "ui/card/CardQuickMenu.h"
#include "ui/card/CardTile.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QDesktopServices>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include <cmath>

namespace velaro {

GalleryView::GalleryView(AppStore& store, QWidget* parent) : QAbstractScrollArea(parent), m_store(store) {
    setObjectName(QStringLiteral("galleryView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    // Tiles are measured again and not just repainted, since row heights come from tile::height.
    connect(&theme(), &Theme::changed, this, &GalleryView::relayout);
}

void GalleryView::setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                          const RecordList<Card>& cards, const QList<FieldDef>& fields) {
    m_doc = doc;
    m_board = board;
    m_view = view;
    m_cards = cards;
    m_fields = fields;
    relayout();
}

// Holds pointers into this view's members, so it is built afresh where needed and not kept past a
// setData.
CardContext GalleryView::context() const {
    return CardContext{&m_doc, m_board.get(), &m_fields, &m_store.clock()};
}

// Adds the status to a copy of the view's fields, leaving m_view as it was.
QStringList GalleryView::shownFields() const {
    QStringList keys = m_view.visibleFields;
    if (!keys.contains(QStringLiteral("status"))) {
        keys.append(QStringLiteral("status"));
    }
    return keys;
}

void GalleryView::relayout() {
    const int width = viewport()->width() - 2 * kMargin;
    // n columns need n widths and n - 1 gaps, so one gap is added to both sides of the division.
    // With a minimum of 200 and a gap of 20, a width of 700 gives 720 / 220 = 3 columns of (700 -
    // 40) / 3 = 220.
    m_columns = std::max(1, (width + kGap) / (kMinColumnWidth + kGap));
    m_tileWidth = std::max(kMinColumnWidth, (width - (m_columns - 1) * kGap) / m_columns);
    m_rowTops.clear();
    const QStringList keys = shownFields();
    const CardContext cards = context();
    int y = kMargin;
    const int tiles = int(m_cards.size()) + 1; // with the "Nuova card" tile
    for (int first = 0; first < tiles; first += m_columns) {
        m_rowTops.append(y);
        int tallest = kMinTileHeight;
        // The second bound leaves out the dashed tile, which has no card to measure; alone in a
        // row it gets the minimum height.
        for (int i = first; i < std::min(tiles, first + m_columns) && i < m_cards.size(); ++i) {
            tallest = std::max(tallest, int(std::ceil(tile::height(*m_cards[i], cards, keys, m_tileWidth, true))));
        }
        y += tallest + kGap;
    }
    // Replaces the gap after the last row with the bottom margin. Seven cards in three columns
    // make 8 tiles, 3 rows and 4 entries, the last being the end of the content.
    m_rowTops.append(y - kGap + kMargin);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, m_rowTops.last() - viewport()->height()));
    viewport()->update();
}

QRect GalleryView::tileRect(int index) const {
    if (index < 0 || index > m_cards.size() || m_rowTops.size() < 2) {
        return {};
    }
    const int row = index / m_columns;
    const int column = index % m_columns;
    // The last entry is the content's end and not a row top, so the last row subtracts the margin
    // instead of the gap.
    const int bottom = row + 1 < m_rowTops.size() - 1 ? m_rowTops[row + 1] - kGap : m_rowTops.last() - kMargin;
    const int top = m_rowTops[row];
    // A tile is as tall as its row, so that a row reads as one line of cards.
    return QRect(kMargin + column * (m_tileWidth + kGap), top - verticalScrollBar()->value(), m_tileWidth,
                 bottom - top);
}

int GalleryView::indexAt(const QPoint& pos) const {
    const int y = pos.y() + verticalScrollBar()->value();
    // Finds the first top below y; the row is the one before it. With entries 10, 210 and 400, y =
    // 250 stops at 400 (position 2), which gives row 1.
    const auto after = std::upper_bound(m_rowTops.cbegin(), m_rowTops.cend(), y);
    const int row = int(after - m_rowTops.cbegin()) - 1;
    const int column = (pos.x() - kMargin) / (m_tileWidth + kGap);
    const int index = row * m_columns + column;
    // Division rounds toward zero, so a point left of the margin could pass for column 0 without
    // the x test. The column test keeps a point on the right from counting as a tile of the next
    // row, and contains rejects the gaps.
    return row >= 0 && pos.x() >= kMargin && column < m_columns && tileRect(index).contains(pos) ? index : -1;
}

void GalleryView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QStringList keys = shownFields();
    const CardContext cards = context();
    TileFlags flags;
    flags.preview = true;
    const int height = viewport()->height();
    for (int i = 0; i <= m_cards.size(); ++i) {
        const QRect box = tileRect(i);
        if (box.bottom() < 0) {
            // With three columns and i = 3, i becomes 5 and the loop goes on at 6, the start of
            // the next row.
            i += m_columns - 1 - i % m_columns; // the rest of the row is above too
            continue;
        }
        if (box.top() > height) {
            break;
        }
        if (i < m_cards.size()) {
            tile::paint(painter, box, *m_cards[i], cards, keys, flags);
            continue;
        }
        const QColor ink =
            theme().color(underMouse() && indexAt(viewport()->mapFromGlobal(QCursor::pos())) == i ? ThemeColor::Ink2
                                                                                                  : ThemeColor::Ink3);
        painter.setPen(QPen(theme().color(ThemeColor::LineStrong), 1.5, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), Theme::RadiusMd, Theme::RadiusMd);
        const QFont font = uiFont(13, QFont::Medium);
        const int textWidth = QFontMetrics(font).horizontalAdvance(tr("Nuova card"));
        const QRectF plus(box.center().x() - (textWidth + 20) / 2.0, box.center().y() - 6, 12, 12);
        paintPlus(painter, plus, ink);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(plus.right() + 8, box.top(), textWidth + 2, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, tr("Nuova card"));
    }
}

void GalleryView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void GalleryView::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
}

void GalleryView::mouseReleaseEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    // The click counts when press and release hit the same tile.
    if (event->button() != Qt::LeftButton || index < 0 || index != std::exchange(m_pressed, -1)) {
        return;
    }
    if (index == m_cards.size()) {
        createCard(m_store, m_board->id, {}, {CardPosition::End, true});
        return;
    }
    // A click on an address opens it, not the card.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    // tile::paint reports the spots while it paints; the single pixel is thrown away. Rectangle,
    // fields and flags match those of paintEvent, so the boxes fit what is on screen.
    QPainter painter(&scratch);
    QList<PaintedSpot> spots;
    TileFlags flags;
    flags.preview = true;
    tile::paint(painter, tileRect(index), *m_cards[index], context(), shownFields(), flags, &spots);
    for (const PaintedSpot& spot : spots) {
        if (!spot.url.isEmpty() && spot.box.contains(event->position())) {
            // fromUserInput also accepts an address typed without a scheme.
            QDesktopServices::openUrl(QUrl::fromUserInput(spot.url));
            return;
        }
    }
    m_store.openCard(m_cards[index]->id);
}

void GalleryView::contextMenuEvent(QContextMenuEvent* event) {
    const int index = indexAt(event->pos());
    // The dashed tile has no card, so it gets no menu.
    if (index < 0 || index >= m_cards.size()) {
        return;
    }
    event->accept();
    CardQuickMenu::open(m_store, this, m_cards[index]->id, viewport()->mapTo(window(), event->pos()));
}

// Hover and tooltip events of the viewport arrive here. Mouse moves still go on to the base class
// after the repaint request.
bool GalleryView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
        viewport()->update(newCardRect()); // the dashed tile darkens under the pointer
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAt(help->pos());
        QString tip;
        if (index >= 0 && index < m_cards.size()) {
            QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&scratch);
            QList<PaintedSpot> spots;
            TileFlags flags;
            flags.preview = true;
            tile::paint(painter, tileRect(index), *m_cards[index], context(), shownFields(), flags, &spots);
            for (const PaintedSpot& spot : spots) {
                if (spot.box.contains(help->pos())) {
                    // The loop runs on, so where spots overlap the one painted last gives the tip.
                    tip = spot.tooltip;
                }
            }
        }
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace velaro
