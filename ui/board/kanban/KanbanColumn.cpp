/*
 * Draws one kanban column and turns mouse and keyboard input on it into calls on the KanbanView.
 * KanbanColumn lays out the head, the scrolling ColumnBody and the inline new-card field, and
 * hands the body the cards to show. ColumnBody has no widget per card: relayout turns card heights
 * into a list of tops, and hit testing, painting, scrolling and drag previews work from that list.
 * Dragging, collapsing, hiding and card creation are asked of the view, which the column and its
 * body both hold by reference. Two 0-to-1 animations add reorder slides and hover lift on top of
 * the resting layout.
 */
#include "ui/board/kanban/KanbanColumn.h"

#include "core/query/FieldValue.h"
#include "ui/board/kanban/KanbanView.h"
#include "ui/board/kanban/TileCache.h"
#include "ui/card/CardTile.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/Easing.h"
#include "ui/widgets/FieldFrame.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/OverlayScrollBar.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QVariantAnimation>

#include <algorithm>

namespace velaro {

namespace {

// A flat button with a 14 px icon centred in a 24 px square; the object name is what styles and
// lookups can find it by.
QToolButton* headButton(const QString& objectName, LineIcon icon, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setIcon(lineIcon(icon, ThemeColor::Ink2, 14));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// ColumnBody

ColumnBody::ColumnBody(KanbanView& view, const QString& groupKey, QWidget* parent)
    : QAbstractScrollArea(parent), m_view(view), m_key(groupKey) {
    setObjectName(QStringLiteral("columnBody:") + groupKey);
    setFrameShape(QFrame::NoFrame);
    // Tab reaches the column; a press takes the focus only on a tile (mousePressEvent), so a click on the
    // empty part never rings a tile that was not clicked.
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Over the tiles' right edge: the tiles keep their width, and their layout, when the column starts scrolling.
    new OverlayScrollBar(this);
    // As tall as its tiles, so that what follows them sits right after the last one; it scrolls when the column
    // is shorter.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Hover follows the pointer with no button held, so move events are needed even without a
    // press.
    viewport()->setMouseTracking(true);
    // Viewport and area both stay unfilled, so the rounded background painted by KanbanColumn
    // shows between the tiles.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    // Both animations run a plain 0 to 1 and repaint the viewport on each step; the per-card start
    // values live in the hash passed in. That hash is captured by reference, so it has to be a
    // member that lives as long as this widget. It is emptied when the run ends, which puts the
    // tiles at rest.
    const auto animation = [this](int ms, const QEasingCurve& curve, QHash<QString, qreal>& from) {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(ms);
        animation->setEasingCurve(curve);
        connect(animation, &QVariantAnimation::valueChanged, viewport(), qOverload<>(&QWidget::update));
        connect(animation, &QVariantAnimation::finished, this, [this, &from] {
            from.clear();
            viewport()->update();
        });
        return animation;
    };
    m_slide = animation(motion::kReorderMs, motion::reorderCurve(), m_slideFrom);
    m_rise = animation(motion::kHoverMs, motion::reorderCurve(), m_riseFrom);
}

// The floor of 60 keeps the width usable for measuring when the viewport is very narrow or has no
// size yet.
qreal ColumnBody::tileWidth() const {
    return std::max(60, viewport()->width() - 2 * kInset);
}

// Must ask with the same context, visible fields and width as paintEvent, or tiles would be drawn
// at a size other than the one laid out.
qreal ColumnBody::heightOf(const Ptr<Card>& card) {
    return m_view.tiles().height(card, m_view.context(), m_view.view().visibleFields, tileWidth());
}

// The order matters: drawnTops reads the old cards and tops, so it runs before they are replaced,
// and slideFrom compares against the new resting places, so it runs after relayout.
void ColumnBody::setCards(const RecordList<Card>& cards) {
    const QHash<QString, qreal> tops = drawnTops();
    m_cards = cards;
    relayout();
    slideFrom(tops);
}

// For when the cards are the same but their heights may not be. No earlier tops are taken, so
// nothing slides.
void ColumnBody::invalidateHeights() {
    relayout();
}

// Rebuilds m_tops, the top of each tile counted from the first tile, without inset or scroll
// position. The list stays sorted and as long as m_cards; the binary searches and tileRect depend
// on both.
void ColumnBody::relayout() {
    // A body not shown yet (a column being built, or collapsed) has no width of its own: its tiles are measured
    // when it shows, once, at the width they are drawn at.
    const bool shown = isVisible();
    m_tops.resize(m_cards.size());
    qreal y = 0;
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        m_tops[i] = y;
        y += (shown ? heightOf(m_cards[i]) : 0) + kTileGap;
    }
    // The gap added after the last tile is taken off again and an inset is added above and below.
    // With heights 50 and 70 and a gap of, say, 8, the tops are 0 and 58, y ends at 136, and the
    // total is 128 plus two insets.
    m_total = m_cards.isEmpty() ? 0 : y - kTileGap + 2 * kInset;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Rounded up, so a fractional last pixel can still be scrolled to. When the range shrinks, Qt
    // pulls the current value back into it.
    bar->setRange(0, std::max(0, int(std::ceil(m_total)) - viewport()->height()));
    // The index may now point past the end or at another card, so the hover is dropped; the next
    // mouse move finds the tile under the pointer again.
    if (m_hover >= m_cards.size() || (m_hover >= 0 && m_cards[m_hover]->id != m_hoverId)) {
        setHover(-1);
    }
    // The size hint follows m_total, so the parent layout has to ask for it again.
    updateGeometry();
    viewport()->update();
}

int ColumnBody::indexOf(const QString& cardId) const {
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i]->id == cardId) {
            return int(i);
        }
    }
    return -1;
}

// The tile's place in viewport coordinates, before any preview or slide. Heights are not stored: a
// tile ends one gap above the next top, and the last one ends at m_total less the two insets. An
// index out of range gives a null rectangle, which callers use as "no such tile".
QRectF ColumnBody::tileRect(int index) const {
    if (index < 0 || index >= m_cards.size()) {
        return {};
    }
    const qreal top = kInset + m_tops[index] - verticalScrollBar()->value();
    const qreal bottom = index + 1 < m_tops.size() ? m_tops[index + 1] - kTileGap : m_total - 2 * kInset;
    return QRectF(kInset, top, tileWidth(), bottom - m_tops[index]);
}

// upper_bound finds the first top below the point, so the tile before it is the candidate. The
// rectangle test then rejects gaps and side margins: with tops 0 and 58 and a first tile 50 high,
// y = 55 picks tile 0 but lies under it, so the result is -1.
int ColumnBody::indexAt(const QPointF& viewportPos) const {
    const qreal y = viewportPos.y() + verticalScrollBar()->value() - kInset;
    const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cend(), y);
    const int index = int(after - m_tops.cbegin()) - 1;
    return index >= 0 && tileRect(index).contains(viewportPos) ? index : -1;
}

// Unlike indexAt, this ignores x and counts a gap as part of the tile above it. Points above the
// first tile give 0, points below the last give the last index, and -1 means an empty column.
int ColumnBody::nearestIndex(qreal y) const {
    if (m_cards.isEmpty()) {
        return -1;
    }
    const qreal at = y + verticalScrollBar()->value() - kInset;
    const int index = int(std::upper_bound(m_tops.cbegin(), m_tops.cend(), at) - m_tops.cbegin()) - 1;
    return std::clamp(index, 0, int(m_cards.size()) - 1);
}

// A half-open range: first is the tile at or above the upper edge, last is one past the final tile
// whose top is in reach. Callers that loop up to and including last do so to take in one extra
// tile, and must check it against the card count.
std::pair<int, int> ColumnBody::visibleRange() const {
    const qreal top = verticalScrollBar()->value() - kInset;
    const qreal bottom = top + viewport()->height() + kInset;
    const int first = std::max(0, int(std::upper_bound(m_tops.cbegin(), m_tops.cend(), top) - m_tops.cbegin()) - 1);
    const int last = int(std::upper_bound(m_tops.cbegin(), m_tops.cend(), bottom) - m_tops.cbegin());
    return {first, last};
}

// Scrolls by the least amount that shows the tile plus an inset of room. The upper edge is tested
// first, so a tile taller than the viewport that sticks out at both ends is aligned by its top. An
// index of -1 does nothing.
void ColumnBody::ensureVisible(int index) {
    const QRectF box = tileRect(index);
    if (box.isNull()) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    if (box.top() < 0) {
        bar->setValue(bar->value() + int(std::floor(box.top())) - kInset);
    } else if (box.bottom() > viewport()->height()) {
        bar->setValue(bar->value() + int(std::ceil(box.bottom() - viewport()->height())) + kInset);
    }
}

// Shows the card at from as if it already stood at to, without touching m_cards. Repeating the
// same pair is ignored, so a slide under way is not restarted; the old tops are read before the
// indexes change.
void ColumnBody::setPreviewMove(int from, int to) {
    if (from != m_previewFrom || to != m_previewTo) {
        const QHash<QString, qreal> tops = drawnTops();
        m_previewFrom = from;
        m_previewTo = to;
        slideFrom(tops);
        viewport()->update();
    }
}

// Where a tile rests once the preview is applied. Moving 1 to 3 shifts tiles 2 and 3 up by the
// height of tile 1 plus a gap, and tile 1 takes the old bottom edge of tile 3; moving 3 to 1
// shifts 1 and 2 down and aligns the tops. Aligning on the far edge keeps the gaps equal when
// heights differ.
QRectF ColumnBody::restingRect(int index) const {
    QRectF box = tileRect(index);
    const int from = m_previewFrom;
    const int to = m_previewTo;
    if (from < 0 || to < 0 || from == to || from >= m_cards.size() || to >= m_cards.size()) {
        return box;
    }
    const qreal shift = tileRect(from).height() + kTileGap;
    if (index == from) {
        const QRectF target = tileRect(to);
        from < to ? box.moveBottom(target.bottom()) : box.moveTop(target.top());
    } else if (from < to && index > from && index <= to) {
        box.translate(0, -shift);
    } else if (from > to && index >= to && index < from) {
        box.translate(0, shift);
    }
    return box;
}

// Adds what is left of the slide to the resting place. A tile that started 60 px too low is drawn
// 45 px too low when the animation value is 0.25, and at rest when it reaches 1.
QRectF ColumnBody::drawnRect(int index) const {
    const QRectF box = restingRect(index);
    if (m_slideFrom.isEmpty() || box.isNull()) {
        return box;
    }
    const qreal left = 1 - m_slide->currentValue().toReal();
    return box.translated(0, m_slideFrom.value(m_cards[index]->id) * left);
}

// Records where tiles appear on screen now, mid-slide offsets and scrolling included, keyed by
// card id because indexes change when the list does. Limited to the tiles in view and their
// neighbours.
QHash<QString, qreal> ColumnBody::drawnTops() const {
    QHash<QString, qreal> tops;
    const auto [first, last] = visibleRange();
    for (int i = std::max(0, first - 1); i <= last && i < m_cards.size(); ++i) {
        tops.insert(m_cards[i]->id, drawnRect(i).top());
    }
    return tops;
}

void ColumnBody::slideFrom(const QHash<QString, qreal>& tops) {
    // Tiles move while a drag reorders them, and go on to their place when the drop lands in mid-slide; other
    // changes (an undo, a colleague's edit) show at once.
    const bool sliding = m_slide->state() == QAbstractAnimation::Running;
    if (m_view.reducedMotion() || (!m_view.isDragging() && !sliding)) {
        m_slide->stop();
        m_slideFrom.clear();
        return;
    }
    // Offsets are worked out while the old slide still stands, then swapped in together. A card
    // with no earlier top, such as one that just came into this column, has nowhere to slide from
    // and appears in place; shifts under half a pixel are dropped as invisible.
    QHash<QString, qreal> from;
    const auto [first, last] = visibleRange();
    for (int i = std::max(0, first - 1); i <= last && i < m_cards.size(); ++i) {
        const auto was = tops.constFind(m_cards[i]->id);
        if (was == tops.cend()) {
            continue;
        }
        const qreal offset = *was - restingRect(i).top();
        if (std::abs(offset) >= 0.5) {
            from.insert(m_cards[i]->id, offset);
        }
    }
    m_slide->stop();
    m_slideFrom = from;
    if (!from.isEmpty()) {
        m_slide->start();
    }
}

bool ColumnBody::isAnimating() const {
    return m_slide->state() == QAbstractAnimation::Running || m_rise->state() == QAbstractAnimation::Running;
}

// How far a tile is lifted, from 0 to 1. At rest it is 1 for the hovered card and 0 for others;
// during a run it moves from the stored start, or 0 if none is stored, towards that target.
qreal ColumnBody::riseOf(const QString& cardId) const {
    const qreal target = !cardId.isEmpty() && cardId == m_hoverId ? 1 : 0;
    if (m_rise->state() != QAbstractAnimation::Running) {
        return target;
    }
    const qreal start = m_riseFrom.value(cardId, 0);
    return start + (target - start) * m_rise->currentValue().toReal();
}

void ColumnBody::setHover(int index) {
    const QString id = index >= 0 && index < m_cards.size() ? m_cards[index]->id : QString();
    // Stored even when the card is the same, since that card may have moved to another index.
    m_hover = index;
    if (id == m_hoverId) {
        return;
    }
    if (m_view.reducedMotion()) {
        m_hoverId = id;
        viewport()->update();
        return;
    }
    // Each tile goes on from where it is now: one rising, the one left behind sinking back.
    QHash<QString, qreal> from;
    // Read before the animation stops and m_hoverId changes, because riseOf depends on both. Going
    // from A to B and back when the value is 0.4 gives starts of 0.6 for A and 0.4 for B, so
    // neither jumps.
    for (auto it = m_riseFrom.cbegin(); it != m_riseFrom.cend(); ++it) {
        from.insert(it.key(), riseOf(it.key()));
    }
    if (!m_hoverId.isEmpty()) {
        from.insert(m_hoverId, riseOf(m_hoverId));
    }
    m_rise->stop();
    m_hoverId = id;
    m_riseFrom = from;
    m_rise->start();
}

// An id that is not in this column is still remembered, but nothing scrolls and no tile shows the
// ring.
void ColumnBody::focusCard(const QString& cardId) {
    m_focusId = cardId;
    ensureVisible(indexOf(cardId));
    viewport()->update();
}

// The 16 is the column's left and right margins of 8 each. The height follows the tiles, and an
// empty body still keeps kMinHeight.
QSize ColumnBody::sizeHint() const {
    return QSize(KanbanColumn::kWidth - 16, std::max(kMinHeight, int(std::ceil(m_total))));
}

// Small on purpose: it lets the layout squeeze the body below its full height, which is what makes
// it scroll.
QSize ColumnBody::minimumSizeHint() const {
    return QSize(KanbanColumn::kWidth - 16, kMinHeight);
}

void ColumnBody::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const auto [first, last] = visibleRange();
    const QString dragged = m_view.draggedId();
    const QString settling = m_view.settlingId();
    const qreal ratio = viewport()->devicePixelRatioF();
    TileCache& tiles = m_view.tiles();
    TileFlags flags;
    flags.reducedMotion = m_view.reducedMotion();
    // One tile more on each side: a preview or a slide may shift a tile into view.
    for (int i = std::max(0, first - 1); i <= last && i < m_cards.size(); ++i) {
        const Ptr<Card>& card = m_cards[i];
        if (card->id == settling) {
            continue; // the floating tile is landing there
        }
        flags.dragging = card->id == dragged;
        // While a card is dragged no tile is lifted, even the one that was hovered when the drag
        // began.
        flags.hover = dragged.isEmpty() ? riseOf(card->id) : 0;
        flags.focused = hasFocus() && card->id == m_focusId;
        if (flags.dragging) {
            // The one placeholder is drawn directly: it has no shadow.
            tile::paint(painter, drawnRect(i), *card, m_view.context(), m_view.view().visibleFields, flags);
            continue;
        }
        // The cached face is asked for at the screen's pixel ratio, so it stays sharp on
        // high-density displays; the flags are applied when it is drawn.
        const QPixmap face = tiles.face(card, m_view.context(), m_view.view().visibleFields, tileWidth(), ratio);
        tile::paintFace(painter, drawnRect(i).topLeft(), face, flags);
    }
}

void ColumnBody::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

// The first real measuring happens here, because relayout counts heights as 0 while the body is
// hidden.
void ColumnBody::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    relayout();
}

void ColumnBody::mousePressEvent(QMouseEvent* event) {
    const int index = indexAt(event->position());
    if (index < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // Any button on a tile puts the focus on that tile: the quick menu of a right click acts on it.
    m_focusId = m_cards[index]->id;
    // m_focusId is set first, so focusInEvent finds a valid card and does not fall back to the
    // first tile in view.
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
    event->accept();
    // Remembers the press without acting on it: mouseMoveEvent turns it into a drag once the
    // pointer has gone far enough, otherwise mouseReleaseEvent turns it into a click.
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->position();
        m_pressedId = m_cards[index]->id;
    }
}

void ColumnBody::mouseMoveEvent(QMouseEvent* event) {
    if (m_view.isDragging()) {
        m_view.movePointerDrag(event->globalPosition());
        return;
    }
    if (m_pressAt && (event->position() - *m_pressAt).manhattanLength() >= KanbanView::kDragThreshold) {
        const QString id = m_pressedId;
        // Taking the press point also clears it, so the release that follows cannot count as a
        // click. The drag gets the place of the press as well as the current one, both in global
        // coordinates.
        const QPointF pressed = viewport()->mapToGlobal(*std::exchange(m_pressAt, std::nullopt));
        m_view.startPointerDrag(this, id, pressed, event->globalPosition());
        return;
    }
    setHover(indexAt(event->position()));
}

void ColumnBody::mouseReleaseEvent(QMouseEvent* event) {
    if (m_view.isDragging()) {
        m_view.endPointerDrag(event->globalPosition());
        return;
    }
    // Cleared on any release outside a drag. A click needs a left press and a left release on the
    // same card; the ids are compared, not the indexes, since the list may change in between.
    const std::optional<QPointF> pressed = std::exchange(m_pressAt, std::nullopt);
    const int index = indexAt(event->position());
    if (!pressed || event->button() != Qt::LeftButton || index < 0 || m_cards[index]->id != m_pressedId) {
        return;
    }
    // A click on an address opens it, not the card.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    QList<PaintedSpot> spots;
    // Painted into a throwaway 1x1 image just to collect the spots: the pixels are not used.
    // Passing the tile's viewport rectangle makes the boxes comparable with the event position.
    tile::paint(painter, tileRect(index), *m_cards[index], m_view.context(), m_view.view().visibleFields, {}, &spots);
    for (const PaintedSpot& spot : spots) {
        if (!spot.url.isEmpty() && spot.box.contains(event->position())) {
            QDesktopServices::openUrl(QUrl::fromUserInput(spot.url));
            return;
        }
    }
    m_view.openCard(m_pressedId);
}

void ColumnBody::leaveEvent(QEvent* event) {
    setHover(-1);
    QAbstractScrollArea::leaveEvent(event);
}

void ColumnBody::focusInEvent(QFocusEvent* event) {
    // Tabbing into the column shows the focus on a tile at once: the one focused before, else the first in view.
    if (indexOf(m_focusId) < 0 && !m_cards.isEmpty()) {
        m_focusId = m_cards[std::min(visibleRange().first, int(m_cards.size()) - 1)]->id;
    }
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ColumnBody::contextMenuEvent(QContextMenuEvent* event) {
    // Viewport events reach the scroll area in viewport coordinates.
    const int index = indexAt(event->pos());
    if (index < 0 || m_view.isDragging()) {
        return;
    }
    event->accept();
    m_view.openQuickMenu(m_cards[index]->id, viewport()->mapTo(window(), event->pos()));
}

// QWidget handles Tab in event() and moves the focus before keyPressEvent would see it, so the key
// has to be caught here. Backtab is passed on as Tab, and if the view does not take the key the
// usual focus change follows.
bool ColumnBody::event(QEvent* event) {
    // Tab drops a card picked up with the keyboard instead of moving the focus.
    if (event->type() == QEvent::KeyPress && m_view.isDragging()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_view.keyboardDragKey(Qt::Key_Tab)) {
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// During a drag the view gets the key first and the card navigation below is skipped. Otherwise Up
// and Down move the focused tile and stop at the ends, Left and Right go to a neighbouring column,
// and Space or Enter picks the card up. With no valid focused card, Up and Down both start at the
// first tile.
void ColumnBody::keyPressEvent(QKeyEvent* event) {
    if (m_view.isDragging()) {
        if (m_view.keyboardDragKey(event->key())) {
            event->accept();
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    int index = indexOf(m_focusId);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!m_cards.isEmpty()) {
            index =
                index < 0 ? 0 : std::clamp(index + (event->key() == Qt::Key_Up ? -1 : 1), 0, int(m_cards.size()) - 1);
            focusCard(m_cards[index]->id);
        }
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_view.focusNeighbour(this, event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (index >= 0) {
            m_view.startKeyboardDrag(this, m_focusId);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool ColumnBody::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = indexAt(help->pos());
        QString tip;
        if (index >= 0) {
            QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&scratch);
            QList<PaintedSpot> spots;
            tile::paint(painter, tileRect(index), *m_cards[index], m_view.context(), m_view.view().visibleFields, {},
                        &spots);
            // No break at the first hit: where spots overlap, the one painted last gives the
            // tooltip.
            for (const PaintedSpot& spot : spots) {
                if (spot.box.contains(help->pos())) {
                    tip = spot.tooltip;
                }
            }
        }
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, viewport());
        // Handled even without a text, so a tooltip left from another spot is hidden and the
        // default handling does not run.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// KanbanColumn

KanbanColumn::KanbanColumn(KanbanView& view, const CardGroup& group, QWidget* parent)
    : QWidget(parent), m_view(view), m_group(group) {
    setObjectName(QStringLiteral("column:") + group.key);
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_Hover);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 10, 8, 8);
    column->setSpacing(6);

    m_head = new QWidget(this);
    auto* head = new QHBoxLayout(m_head);
    head->setContentsMargins(4, 0, 0, 0);
    head->setSpacing(6);
    m_chip = new Chip(group.label, group.color, m_head);
    m_chip->setObjectName(QStringLiteral("columnChip"));
    head->addWidget(m_chip);
    m_total = new QLabel(m_head);
    m_total->setObjectName(QStringLiteral("columnTotal"));
    head->addWidget(m_total);
    head->addStretch(1);
    m_add = headButton(QStringLiteral("columnAddTop"), LineIcon::Plus, tr("Aggiungi in cima"), m_head);
    m_more = headButton(QStringLiteral("columnMenuButton"), LineIcon::Ellipsis, QString(), m_head);
    head->addWidget(m_add);
    head->addWidget(m_more);
    connect(m_add, &QToolButton::clicked, this, [this] { openInline(InlinePlace::Top); });
    connect(m_more, &QToolButton::clicked, this, &KanbanColumn::openMenu);
    column->addWidget(m_head);

    m_body = new ColumnBody(view, group.key, this);
    column->addWidget(m_body);

    m_newCard = new Button(tr("Nuova card"), Button::Style::Ghost, this);
    m_newCard->setObjectName(QStringLiteral("columnNewCard"));
    m_newCard->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    connect(m_newCard, &QAbstractButton::clicked, this, [this] { openInline(InlinePlace::Bottom); });
    column->addWidget(m_newCard, 0, Qt::AlignLeft);
    // The room under the last tile, the button and the inline field.
    column->addStretch(1);

    repaintOnThemeChange(this);
    // Comes last because setGroup writes to the chip, the body and the total label, which must
    // exist by then.
    setGroup(group, group.cards);
    showActions();
}

// The shown list, not group.cards, is what is drawn and counted. An equal list leaves the body
// alone, which spares a relayout; the total is refreshed either way, since the limit or the metric
// may have changed.
void KanbanColumn::setGroup(const CardGroup& group, const RecordList<Card>& shown) {
    m_group = group;
    m_chip->setText(group.label);
    m_chip->setColor(group.color);
    m_chip->setEmoji(group.icon);
    m_shownCount = int(shown.size());
    if (m_body->cards() != shown) {
        m_body->setCards(shown);
    }
    refreshTotal();
    update();
}

void KanbanColumn::refreshTotal() {
    const BoardView& view = m_view.view();
    // A limit of 0 or none means no limit.
    const double limit = group().wipLimit.value_or(0);
    const bool limited = limit > 0;
    QString text;
    if (view.columnMetric == u"points") {
        double points = 0;
        for (const Ptr<Card>& card : m_body->cards()) {
            points += card->points.value_or(0);
        }
        text = numberText(points) + QStringLiteral(" pt");
    } else {
        text =
            limited ? QStringLiteral("%1/%2").arg(m_shownCount).arg(numberText(limit)) : QString::number(m_shownCount);
    }
    // The limit is on the number of cards even when the label shows points. With a limit of 5 and
    // 6 cards the count reads "6/5", bold and in the danger colour; exactly 5 is still within it.
    const bool over = limited && m_shownCount > limit;
    m_total->setText(text);
    m_total->setToolTip(limited ? tr("Limite WIP: %1").arg(numberText(limit)) : QString());
    m_total->setProperty("danger", over);
    m_total->setFont(uiFont(12, over ? QFont::Bold : QFont::Medium));
    // Set on every refresh (the page refreshes on theme changes too), so no theme connection of its own.
    QPalette palette = m_total->palette();
    palette.setColor(QPalette::WindowText, theme().color(over ? ThemeColor::Danger : ThemeColor::Ink3));
    m_total->setPalette(palette);
}

void KanbanColumn::setCollapsed(bool collapsed) {
    // Returns early when the flag is unchanged and the head is already shown or hidden to match.
    // isVisibleTo is used because isVisible would be false for every child while the column itself
    // is not on screen.
    if (collapsed == m_collapsed && m_head->isVisibleTo(this) != collapsed) {
        return;
    }
    m_collapsed = collapsed;
    m_head->setVisible(!collapsed);
    m_body->setVisible(!collapsed);
    // The button stays away while the inline field is open in its place.
    m_newCard->setVisible(!collapsed && m_inlinePlace == InlinePlace::None);
    if (m_inlineBox) {
        m_inlineBox->setVisible(!collapsed);
    }
    setFixedWidth(collapsed ? kCollapsedWidth : kWidth);
    setToolTip(collapsed ? tr("Espandi colonna") : QString());
    setCursor(collapsed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

// The height taken up by real content, without the empty stretch below it, and at most the
// column's own height.
int KanbanColumn::contentHeight() const {
    if (m_collapsed) {
        return std::min(height(), kCollapsedTargetHeight);
    }
    // Down to the last part shown under the tiles: the "Nuova card" button or the inline field.
    int bottom = m_body->geometry().bottom();
    for (const QWidget* part : {static_cast<const QWidget*>(m_newCard), static_cast<const QWidget*>(m_inlineBox)}) {
        if (part && part->isVisibleTo(this)) {
            bottom = std::max(bottom, part->geometry().bottom());
        }
    }
    // QRect::bottom is the last row inside the rectangle, hence the + 1: a last part ending at row
    // 299 gives 300 plus the bottom margin of 8, so 308.
    return std::min(height(), bottom + 1 + layout()->contentsMargins().bottom());
}

void KanbanColumn::setRing(bool ring) {
    if (ring != m_ring) {
        m_ring = ring;
        update();
    }
}

// Decides from the current state, so it can be called after any change to it: the buttons show
// while the pointer is over the column or its menu is open.
void KanbanColumn::showActions() {
    const bool shown = m_hovered || (m_menu && m_menu->isOpen());
    // Kept in the layout while hidden, so the head does not jump.
    for (QToolButton* button : {m_add, m_more}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        button->setVisible(shown);
    }
}

void KanbanColumn::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    showActions();
    QWidget::enterEvent(event);
}

void KanbanColumn::leaveEvent(QEvent* event) {
    m_hovered = false;
    showActions();
    QWidget::leaveEvent(event);
}

// A collapsed column is one large button. The change goes through the view by group key, and
// releasing outside the column cancels it.
void KanbanColumn::mouseReleaseEvent(QMouseEvent* event) {
    if (m_collapsed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_view.setCollapsed(m_group.key, false);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// A second click on the button closes the open menu. Otherwise a new popover is built, so the
// metric entry matches the current setting, and Qt deletes it on close.
void KanbanColumn::openMenu() {
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("columnMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* menu = new Menu;
    // The entries hold the view and a copy of the key instead of this column, so they do not need
    // it to exist when they run.
    const QString key = m_group.key;
    KanbanView& view = m_view;
    const auto entry = [&](const QString& name, const QString& label, std::function<void()> act) {
        MenuItem* item = menu->addItem(label);
        item->setObjectName(name);
        closeThenRun(item, popover, std::move(act));
    };
    entry(QStringLiteral("collapseColumn"), tr("Comprimi colonna"), [&view, key] { view.setCollapsed(key, true); });
    entry(QStringLiteral("hideColumn"), tr("Nascondi colonna"), [&view, key] { view.setHidden(key, true); });
    // The label names what a click would switch to, not what is shown now.
    entry(QStringLiteral("toggleMetric"),
          view.view().columnMetric == u"points" ? tr("Mostra numero di card") : tr("Mostra somma story point"),
          [&view] { view.toggleMetric(); });
    popover->setContent(menu);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    connect(popover, &Popover::closed, this, &KanbanColumn::showActions);
    m_menu = popover;
    popover->open(PopoverAnchor::at(m_more));
    // The pointer leaves the column when it goes to the menu; the open menu keeps the buttons, its
    // anchor among them, in sight.
    showActions();
}

// Builds the field on first use and afterwards just moves it. A title already being typed is kept
// when the place changes from top to bottom or back.
void KanbanColumn::openInline(InlinePlace place) {
    if (!m_inlineBox) {
        m_inlineBox = new QWidget(this);
        m_inlineBox->setObjectName(QStringLiteral("inlineNewCard"));
        auto* box = new QVBoxLayout(m_inlineBox);
        box->setContentsMargins(ColumnBody::kInset, 0, ColumnBody::kInset, 0);
        box->setSpacing(6);
        m_field = new InlineField(InlineField::Mode::SingleLine, m_inlineBox);
        m_field->setObjectName(QStringLiteral("inlineTitle"));
        m_field->setPlaceholder(tr("Titolo della card… (Invio per creare)"));
        m_field->setEnterAction([this] { submitInline(); });
        m_field->installEventFilter(this);
        box->addWidget(new FieldFrame(m_field, m_inlineBox));
        auto* actions = new QHBoxLayout;
        actions->setSpacing(6);
        auto* add = new Button(tr("Aggiungi"), Button::Style::Primary, m_inlineBox);
        add->setObjectName(QStringLiteral("inlineAdd"));
        add->setFocusPolicy(Qt::NoFocus); // the field keeps the focus for the next title
        auto* cancel = new Button(tr("Annulla"), Button::Style::Ghost, m_inlineBox);
        cancel->setObjectName(QStringLiteral("inlineCancel"));
        auto* hint = new QLabel(tr("Esc per chiudere"), m_inlineBox);
        hint->setFont(uiFont(11));
        setTextColor(hint, ThemeColor::Ink3);
        actions->addWidget(add);
        actions->addWidget(cancel);
        actions->addStretch(1);
        actions->addWidget(hint);
        box->addLayout(actions);
        connect(add, &QAbstractButton::clicked, this, &KanbanColumn::submitInline);
        connect(cancel, &QAbstractButton::clicked, this, &KanbanColumn::closeInline);
    }
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Removed before the new index is worked out, since the box itself shifts the body. From the
    // top place, head, box, body becomes head, body, and the bottom place is then index 2, between
    // the body and the button; the top place is index 1, right after the head.
    column->removeWidget(m_inlineBox);
    column->insertWidget(place == InlinePlace::Top ? 1 : column->indexOf(m_body) + 1, m_inlineBox);
    m_inlinePlace = place;
    m_inlineBox->show();
    m_newCard->hide();
    // Done after hiding the button, because Qt moves the focus elsewhere when the widget that
    // holds it is hidden.
    m_field->setFocus(Qt::OtherFocusReason);
}

// Throws away the typed text. Before the first openInline there is no field, and the call does
// nothing.
void KanbanColumn::closeInline() {
    if (!m_inlineBox) {
        return;
    }
    m_inlinePlace = InlinePlace::None;
    m_field->setText(QString());
    m_inlineBox->hide();
    m_newCard->setVisible(!m_collapsed);
}

// A blank title is ignored and the field stays open. Otherwise the title and place are read and
// the field is emptied before the view is called, so it is ready for the next title whatever that
// call sets off.
void KanbanColumn::submitInline() {
    const QString title = m_field->text().trimmed();
    if (title.isEmpty()) {
        return;
    }
    const bool top = m_inlinePlace == InlinePlace::Top;
    m_field->setText(QString());
    m_view.createInline(m_group.key, title, top);
}

// Sees Esc before the field does and swallows it, so it closes the field here and goes no further.
bool KanbanColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeInline();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void KanbanColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tone tone = theme().tone(m_group.color);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().color(ThemeColor::BgSunken));
    painter.drawRoundedRect(box, Theme::RadiusLg, Theme::RadiusLg);
    if (m_ring) {
        painter.setPen(QPen(tone.strong, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 px pen is centred on its path, so an inset of 1 puts the ring on pixels 0 to 2 and
        // nothing is cut off at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), Theme::RadiusLg, Theme::RadiusLg);
    }
    if (!m_collapsed) {
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.strong);
    // From here the collapsed strip is drawn by hand, as the head and body are hidden: the group's
    // dot at 16 to 24 px, the card count at 30 to 50, and the label from 58 down.
    painter.drawEllipse(QPointF(width() / 2.0, 20), 4, 4);
    painter.setFont(uiFont(12, QFont::DemiBold));
    painter.setPen(theme().color(ThemeColor::Ink2));
    painter.drawText(QRectF(0, 30, width(), 20), Qt::AlignCenter, QString::number(m_shownCount));
    painter.save();
    painter.translate(width() / 2.0, 58);
    // After the turn x runs down the column, so the text box's width is vertical room. In a column
    // 400 high it is 330 long, from 58 to 388, leaving 12 px at the bottom; longer labels are
    // elided to that length.
    painter.rotate(90);
    painter.setFont(uiFont(13, QFont::Medium));
    painter.setPen(theme().color(ThemeColor::Ink));
    painter.drawText(QRectF(0, -10, height() - 70, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_group.label, Qt::ElideRight, height() - 70));
    painter.restore();
}

} // namespace velaro
