/*
 * Draws one list of the planning screen as rows of equal height in a single widget, and turns
 * mouse and key input into calls on the view. The list keeps card ids and looks the cards up in
 * the view when it lays out or paints a row. Painting, hit tests and tooltips go through the same
 * layout function, so a part is hit where its settled row shows it. A press is remembered and
 * becomes a drag or a click later; the drag itself belongs to the view, which is asked first about
 * moves, releases and keys. New ids set during a drag make nearby rows slide into place.
 */
#include "ui/board/backlog/CardRowList.h"

#include "core/domain/Vocabularies.h"
#include "core/scrum/SprintOperations.h"
#include "ui/board/backlog/BacklogView.h"
#include "ui/card/CardQuickMenu.h"
#include "ui/card/FieldValueView.h"
#include "ui/card/PropertyEditors.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/Easing.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

namespace velaro {

namespace {

// Split in two by rowParts(): 2 px above the box and 2 px below it, so neighbouring boxes end up 4
// px apart while the rows themselves touch and each y belongs to one row.
constexpr int kRowGap = 4;
constexpr int kSlideMs = 200;
constexpr int kSlideReach = 3; // rows further away jump instead of sliding
constexpr int kPad = 8;
constexpr int kAvatar = 22;

// Where the parts of a row go: the grip and the type at the left, the title, then from the right the points
// badge, the owner, the column (sprint lists) and the priority.
struct RowParts {
    QRectF box;
    QRectF handle;
    QRectF type;
    QRectF title;
    QPointF priority; // top left of a piece line; unused without priority
    // Top left as well; it stays at its default when the column is not asked for or the board has
    // no column for the card's status.
    QPointF column;
    // Reserved even for a card without owner, so the owners stay in line when the points badges
    // have the same width.
    QRectF avatar;
    QRectF points;
};

// Works inwards from both edges, with `right` as the limit still free for the next part. In a row
// 500 wide without points, column or priority, the points slot spans 468 to 492, the avatar 438 to
// 460, and `right` ends at 430. The type ends at 44, so the title runs from 50 to 424.
RowParts rowParts(const QRect& row, const Card& card, const Board& board, bool showColumn) {
    RowParts parts;
    parts.box = QRectF(row).adjusted(0, kRowGap / 2.0, 0, -kRowGap / 2.0);
    const qreal centre = parts.box.center().y();
    const qreal line = centre - piece::kHeight / 2;
    parts.handle = QRectF(parts.box.left() + 4, centre - 8, 16, 16);
    parts.type = QRectF(parts.handle.right() + 4, centre - 10, 20, 20);
    qreal right = parts.box.right() - kPad;
    // With a null painter the piece functions serve to measure: the returned width places the
    // part, and paintRow() calls the same functions with a painter. A card without points gets a
    // slot 24 wide.
    const qreal badge = card.points ? piece::pointsBadge(nullptr, {}, *card.points) : 24;
    parts.points = QRectF(right - badge, centre - 9, badge, 18);
    right = parts.points.left() - 8;
    parts.avatar = QRectF(right - kAvatar, centre - kAvatar / 2.0, kAvatar, kAvatar);
    right = parts.avatar.left() - 8;
    if (showColumn) {
        if (const Column* column = board.column(card.status)) {
            right -= piece::chip(nullptr, {}, column->name, column->color);
            parts.column = QPointF(right, line);
            right -= 6;
        }
    }
    if (const CardPriority* priority = card.priority ? cardPriority(*card.priority) : nullptr) {
        right -= piece::chip(nullptr, {}, priority->label.toString(), priority->color.toString());
        parts.priority = QPointF(right, line);
        right -= 6;
    }
    // The 12 is 6 px of air on each side of the title. In a narrow row the chips can use up the
    // space, and the clamp keeps the width from going negative.
    parts.title = QRectF(parts.type.right() + 6, parts.box.top(), std::max<qreal>(0, right - parts.type.right() - 12),
                         parts.box.height());
    return parts;
}

} // namespace

// The anchor and the animation are children of the list and are deleted with it.
CardRowList::CardRowList(BacklogView& view, const QString& key, const QString& emptyText, QWidget* parent)
    : QWidget(parent), m_view(view), m_key(key), m_emptyText(emptyText), m_pointsAnchor(new QWidget(this)),
      m_slide(new QVariantAnimation(this)) {
    // The animated value is the share of each row's starting offset still left: at 1 a row is
    // drawn at its old place, at 0 at its new one.
    m_slide->setStartValue(1.0);
    m_slide->setEndValue(0.0);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(cubicBezier(0.25, 0.1, 0.25, 1)); // ease
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_slideShare = value.toReal();
        update();
    });
    // Qt emits this when the animation runs to its end, not when it is stopped halfway, so
    // restarting a slide in setCards() does not clear the new offsets.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        m_slideFrom.clear();
        m_slideShare = 0;
    });
    setObjectName(QStringLiteral("rows:") + key);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the hover row could
    // not follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pointsAnchor->setObjectName(QStringLiteral("pointsAnchor"));
    // The anchor lies over a points badge after openPoints(); clicks there must still reach the
    // list.
    m_pointsAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pointsAnchor->resize(1, 1);
    repaintOnThemeChange(this);
}

// Replaces the shown ids. The slide offsets are worked out first because they compare the old
// m_ids with the new ids; the focused row is forgotten if its card has left the list.
void CardRowList::setCards(const QStringList& ids) {
    const bool resized = ids.isEmpty() != m_ids.isEmpty() || ids.size() != m_ids.size();
    if (m_view.isDragging() && isVisible() && !prefersReducedMotion()) {
        // Rows in view that moved by a few places start from where they are drawn now (a slide under way
        // included); only those can be seen sliding, so a long list costs what the screen shows.
        const QRect seen = visibleRegion().boundingRect();
        // Widened by the reach on both sides, since a row whose new place is just outside the view
        // may still cross it while sliding. With no ids, `last` is -1 and the loop does not run.
        const qsizetype first = std::max(0, seen.top() / kRowHeight - kSlideReach);
        const qsizetype last = std::min<qsizetype>(ids.size() - 1, seen.bottom() / kRowHeight + kSlideReach);
        QHash<QString, qreal> from;
        for (qsizetype index = first; index <= last && !seen.isEmpty(); ++index) {
            qsizetype before = -1;
            // Looks for the card's old place at most three rows either way. A card not found
            // there, new to the list or moved further, gets offset 0 and appears at its new place
            // at once.
            for (qsizetype near = std::max<qsizetype>(0, index - kSlideReach);
                 near <= std::min<qsizetype>(m_ids.size() - 1, index + kSlideReach) && before < 0; ++near) {
                before = m_ids[near] == ids[index] ? near : -1;
            }
            const qreal drawn = m_slideFrom.value(ids[index]) * m_slideShare;
            // Positive means starting below the new place. When the card of row 2 is taken out,
            // the one from row 3 moves to row 2 and starts at (3 - 2) * kRowHeight, one row down.
            // Adding `drawn` carries on from the current position of an unfinished slide instead
            // of jumping.
            const qreal offset = before < 0 ? 0 : (before - index) * kRowHeight + drawn;
            if (std::abs(offset) > 0.5) {
                from.insert(ids[index], offset);
            }
        }
        if (!from.isEmpty()) {
            m_slideFrom = from;
            m_slideShare = 1;
            // Starting a running animation has no effect in Qt, so it is stopped first to run
            // again from the beginning.
            m_slide->stop();
            m_slide->start();
        }
    }
    m_ids = ids;
    if (!m_focusId.isEmpty() && !m_ids.contains(m_focusId)) {
        m_focusId.clear();
    }
    // The height depends on the number of rows alone, so a mere reorder needs a repaint but no new
    // layout around the list.
    if (resized) {
        updateGeometry();
        setFixedHeight(sizeHint().height());
    }
    update();
}

QSize CardRowList::sizeHint() const {
    return QSize(300, m_ids.isEmpty() ? kEmptyHeight : int(m_ids.size()) * kRowHeight);
}

// The settled place of a row, without any slide offset; the index is not checked against the list.
QRect CardRowList::rowRect(int index) const {
    return QRect(0, index * kRowHeight, width(), kRowHeight);
}

// An index outside the list gives an empty id; when the view finds no card, the rectangle is empty
// and no point hits it.
QRect CardRowList::handleRect(int index) const {
    const Ptr<Card> card = m_view.card(m_ids.value(index));
    return card ? rowParts(rowRect(index), *card, m_view.board(), m_key != kSprintBacklog).handle.toAlignedRect()
                : QRect();
}

QRect CardRowList::pointsRect(int index) const {
    const Ptr<Card> card = m_view.card(m_ids.value(index));
    return card ? rowParts(rowRect(index), *card, m_view.board(), m_key != kSprintBacklog).points.toAlignedRect()
                : QRect();
}

bool CardRowList::isSliding() const {
    return m_slide->state() == QAbstractAnimation::Running;
}

void CardRowList::setTargeted(bool targeted) {
    if (m_targeted != targeted) {
        m_targeted = targeted;
        update();
    }
}

// The id is set before the focus, because focusInEvent() picks the first row when it finds none
// chosen. The explicit update covers a list that already had the focus.
void CardRowList::focusCard(const QString& cardId) {
    m_focusId = cardId;
    setFocus(Qt::OtherFocusReason);
    update();
}

void CardRowList::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_targeted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(theme().tone(u"sky").background, 0.8));
        painter.drawRoundedRect(QRectF(rect()), Theme::RadiusSm, Theme::RadiusSm);
    }
    if (m_ids.isEmpty()) {
        const QRectF box = QRectF(rect()).adjusted(1, 4, -1, -4);
        painter.setPen(QPen(theme().color(ThemeColor::LineStrong), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
        painter.setPen(theme().color(ThemeColor::Ink3));
        painter.setFont(uiFont(12));
        painter.drawText(box, Qt::AlignCenter, m_emptyText);
        return;
    }
    // Sliding rows may come from a few places away.
    const int reach = m_slideFrom.isEmpty() ? 0 : kSlideReach;
    const int first = std::max(0, event->rect().top() / kRowHeight - reach);
    const int last = std::min(int(m_ids.size()) - 1, event->rect().bottom() / kRowHeight + reach);
    for (int index = first; index <= last; ++index) {
        paintRow(painter, index);
    }
}

// An id without a card leaves its row blank but keeps its height, so the rows below stay where the
// hit tests expect them.
void CardRowList::paintRow(QPainter& painter, int index) {
    const Ptr<Card> card = m_view.card(m_ids[index]);
    if (!card) {
        return;
    }
    const Board& board = m_view.board();
    const qreal slide = m_slideFrom.value(card->id) * m_slideShare;
    const RowParts parts = rowParts(rowRect(index), *card, board, m_key != kSprintBacklog);
    painter.save();
    // Moves the drawing only; the layout and the hit tests keep using the settled row.
    painter.translate(0, slide);
    if (card->id == m_view.draggedId()) {
        painter.setOpacity(0.35); // the dragged card's slot
    }
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(index == m_hover ? ThemeColor::BgRaised : ThemeColor::BgSurface));
    // The half pixel centres the 1 px outline on whole pixels, so it stays sharp with antialiasing
    // on.
    painter.drawRoundedRect(parts.box.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusSm, Theme::RadiusSm);
    if (index == m_hover) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(ThemeColor::BgHover));
        painter.drawRoundedRect(parts.box.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusSm, Theme::RadiusSm);
        // The grip shows on the hovered row alone, though its area accepts a press on any row.
        paintLineIcon(painter, LineIcon::Grip, parts.handle, theme().color(ThemeColor::Ink3));
    }
    if (hasFocus() && card->id == m_focusId) {
        paintFocusRing(painter, parts.box, Theme::RadiusSm);
    }

    painter.setPen(theme().color(ThemeColor::Ink3));
    if (const IconTerm* type = card->type ? cardType(*card->type) : nullptr) {
        paintEmoji(painter, parts.type, type->icon.toString(), emojiFont(14));
    } else {
        painter.setFont(uiFont(14));
        painter.drawText(parts.type, Qt::AlignCenter, QStringLiteral("·"));
    }

    const bool done = isDoneStatus(board, card->status);
    QFont titleFont = uiFont(13, QFont::Medium);
    titleFont.setStrikeOut(done);
    painter.setFont(titleFont);
    const bool untitled = card->title.trimmed().isEmpty();
    painter.setPen(theme().color(done || untitled ? ThemeColor::Ink3 : ThemeColor::Ink));
    const QString title = untitled ? tr("Senza titolo") : card->title;
    painter.drawText(parts.title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(title, Qt::ElideRight, int(parts.title.width())));

    // This test and the column test below must match those in rowParts(); otherwise a chip would
    // be drawn at an unset position, or space left for a chip that is not drawn.
    if (const CardPriority* priority = card->priority ? cardPriority(*card->priority) : nullptr) {
        piece::chip(&painter, parts.priority, priority->label.toString(), priority->color.toString());
    }
    if (m_key != kSprintBacklog) {
        if (const Column* column = board.column(card->status)) {
            piece::chip(&painter, parts.column, column->name, column->color);
        }
    }
    if (const Ptr<Person> owner = card->ownerId ? findPerson(m_view.document(), *card->ownerId) : nullptr) {
        piece::avatar(painter, parts.avatar, owner->name, owner->color);
    }
    if (card->points) {
        piece::pointsBadge(&painter, QPointF(parts.points.left(), parts.points.center().y() - piece::kHeight / 2),
                           *card->points);
    } else {
        // A card without points still shows an outlined slot, as a click there opens the points
        // editor.
        painter.setPen(QPen(theme().color(ThemeColor::LineStrong), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(parts.points.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        painter.setPen(theme().color(ThemeColor::Ink3));
        painter.setFont(uiFont(11, QFont::DemiBold));
        painter.drawText(parts.points, Qt::AlignCenter, QStringLiteral("–"));
    }
    painter.restore();
}

QString CardRowList::tooltipAt(const QPoint& pos) const {
    const int index = pos.y() / kRowHeight;
    const Ptr<Card> card = m_ids.isEmpty() ? nullptr : m_view.card(m_ids.value(index));
    if (!card) {
        return {};
    }
    const RowParts parts = rowParts(rowRect(index), *card, m_view.board(), m_key != kSprintBacklog);
    if (parts.points.contains(pos)) {
        return tr("Story point");
    }
    if (parts.type.contains(pos)) {
        const IconTerm* type = card->type ? cardType(*card->type) : nullptr;
        return type ? type->label.toString() : QString();
    }
    if (parts.avatar.contains(pos) && card->ownerId) {
        const Ptr<Person> owner = findPerson(m_view.document(), *card->ownerId);
        return owner ? owner->name : QString();
    }
    return {};
}

bool CardRowList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = tooltipAt(help->pos());
        // Moving from a part with a tip to one without must take the old tip away.
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// Places the anchor over the badge so that the editor has a widget of that position and size to
// open from. The index must be a valid row, which mousePressEvent() checks beforehand.
void CardRowList::openPoints(int index) {
    m_pointsAnchor->setGeometry(pointsRect(index));
    PropertyEditors::open(m_view.store(), m_pointsAnchor, m_ids[index], QStringLiteral("points"));
}

void CardRowList::mousePressEvent(QMouseEvent* event) {
    m_pressAt.reset();
    const int index = event->position().y() / kRowHeight;
    if (event->button() != Qt::LeftButton || m_ids.isEmpty() || index >= m_ids.size()) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Returning with m_pressAt empty means the following release neither opens the card nor starts
    // a drag.
    if (pointsRect(index).contains(event->position().toPoint())) {
        openPoints(index);
        return;
    }
    m_pressAt = event->position().toPoint();
    m_pressedId = m_ids[index];
    // The 16 px grip is enlarged to a zone about 24 wide and 32 high, reaching the left edge of
    // the row, so it is easier to catch.
    m_pressOnHandle = handleRect(index).adjusted(-4, -8, 4, 8).contains(*m_pressAt);
    m_focusId = m_pressedId;
    update();
}

void CardRowList::mouseMoveEvent(QMouseEvent* event) {
    const QPointF global = event->globalPosition();
    if (m_view.isDragging()) {
        m_view.movePointerDrag(global);
        return;
    }
    // The distance is horizontal plus vertical movement: 3 px across and 2 px down count as 5. The
    // press point is handed over with the current one, so the row can be held where it was pressed
    // rather than where the threshold was crossed.
    if (m_pressAt && m_pressOnHandle && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - *m_pressAt).manhattanLength() >= kDragThreshold) {
        m_view.startPointerDrag(this, m_pressedId, mapToGlobal(QPointF(*m_pressAt)), global);
        m_pressAt.reset();
        return;
    }
    const int hover = m_ids.isEmpty() ? -1 : int(event->position().y()) / kRowHeight;
    if (hover != m_hover) {
        m_hover = hover < m_ids.size() ? hover : -1;
        setCursor(m_hover >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void CardRowList::mouseReleaseEvent(QMouseEvent* event) {
    if (m_view.isDragging() && event->button() == Qt::LeftButton) {
        m_view.endPointerDrag(event->globalPosition());
        return;
    }
    const std::optional<QPoint> press = m_pressAt;
    m_pressAt.reset();
    // A press on the grip never opens the card, even if the pointer moved too little to start a
    // drag.
    if (!press || event->button() != Qt::LeftButton || m_pressOnHandle) {
        return;
    }
    const int index = int(event->position().y()) / kRowHeight;
    // Comparing ids instead of row numbers means the card opens only if it is still under the
    // pointer. Releasing on another row or outside the list cancels the click.
    if (m_ids.value(index) == m_pressedId) {
        m_view.openCard(m_pressedId);
    }
}

void CardRowList::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_hover >= 0) {
        m_hover = -1;
        update();
    }
}

void CardRowList::contextMenuEvent(QContextMenuEvent* event) {
    const int index = event->pos().y() / kRowHeight;
    if (m_ids.isEmpty() || index >= m_ids.size() || m_view.isDragging()) {
        return;
    }
    event->accept();
    // The menu gets its position in window coordinates, not in those of the list.
    CardQuickMenu::open(m_view.store(), this, m_ids[index], mapTo(window(), event->pos()));
}

void CardRowList::keyPressEvent(QKeyEvent* event) {
    // The view comes first: during a keyboard drag the arrows, Space and Enter move or drop the
    // card and must not move the focus or open it.
    if (m_view.keyboardDragKey(event->key())) {
        return;
    }
    const int index = indexOf(m_focusId);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = event->key() == Qt::Key_Up ? -1 : 1;
        // With no focused row both arrows go to row 0. In an empty list that is already past the
        // end, so the focus passes on to the neighbouring list.
        const int next = index < 0 ? 0 : index + step;
        if (next >= 0 && next < m_ids.size()) {
            m_focusId = m_ids[next];
            update();
        } else {
            m_view.focusNeighbour(this, step);
        }
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (index >= 0) {
            m_view.openCard(m_focusId);
        }
        return;
    case Qt::Key_Space:
        if (index >= 0) {
            m_view.startKeyboardDrag(this, m_focusId);
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CardRowList::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Coming back to the list keeps the row focused before; the first row is chosen only if there
    // is none, so the keys have a card to act on.
    if (m_focusId.isEmpty() && !m_ids.isEmpty()) {
        m_focusId = m_ids.first();
    }
    update();
}

void CardRowList::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace velaro
