/*
 * Shows a board's card groups as a row of columns and runs the drags that reorder cards or move
 * them between columns. setData() takes in the document and fills a live order, a list of card ids
 * per group, which showLiveOrder() turns into what each column displays. A drag changes the live
 * order and its own target while the document stays as it was. finishDrop() then writes the result
 * once, and the data that comes back from that write passes through setData() again. Pointer and
 * keyboard drags share this state and the same finish, but only a pointer drag uses the floating
 * tile, whose flight ends in settled().
 */
#include "ui/board/kanban/KanbanView.h"

#include "core/operations/BoardOperations.h"
#include "core/operations/CardOperations.h"
#include "ui/board/kanban/KanbanColumn.h"
#include "ui/card/CardQuickMenu.h"
#include "ui/card/CardTile.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/Easing.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

#include <cmath>

namespace velaro {

// The image of the dragged card that follows the pointer, and after a drop settles into the card's tile.
class FloatingTile : public QWidget {
public:
    static constexpr int kMargin = 16; // room for the shadow, the scale and the turn

    // The animation runs from 0 to 1 and drives both the position and the lift. A quarter of the
    // way through the curve's value, the tile has covered a quarter of the path and its lift is
    // 0.75. The box keeps its starting size throughout, as only the top left corner is
    // interpolated.
    explicit FloatingTile(KanbanView& view) : QWidget(&view), m_view(view), m_settle(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("floatingTile"));
        // The tile lies under the pointer for the whole drag, so mouse events must pass through it
        // to the widgets below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_settle->setStartValue(0.0);
        m_settle->setEndValue(1.0);
        m_settle->setDuration(motion::kSettleMs);
        m_settle->setEasingCurve(motion::settleCurve());
        connect(m_settle, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const qreal done = value.toReal();
            m_lift = 1 - done;
            place(QRectF(m_from.topLeft() + (m_to.topLeft() - m_from.topLeft()) * done, m_from.size()));
        });
        // Qt emits finished() when the animation reaches its end, not when stop() cuts it short,
        // so a flight broken off by showCard() does not reach settled() this way.
        connect(m_settle, &QVariantAnimation::finished, this, [this] {
            hide();
            m_view.settled();
        });
        hide();
    }

    // Stops a flight still in progress first, since its next step would otherwise pull the box
    // away from the pointer and lower the lift.
    void showCard(const Ptr<Card>& card, const QRectF& box) {
        m_settle->stop();
        m_card = card;
        m_lift = 1;
        place(box);
        raise();
        show();
    }

    // Flies from where it is to `box` (in the kanban's coordinates) and lies down flat, then hides. `card`: the
    // record the drop made.
    void settle(const Ptr<Card>& card, const QRectF& box) {
        m_card = card;
        // The flight starts at the box last placed, so showCard() must have run before for this
        // card.
        m_from = m_box;
        m_to = box;
        m_settle->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_card) {
            return;
        }
        QPainter painter(this);
        TileFlags flags;
        flags.overlay = true;
        flags.lift = m_lift;
        flags.reducedMotion = m_view.reducedMotion();
        const QPixmap face = m_view.tiles().face(m_card, m_view.context(), m_view.view().visibleFields, m_box.width(),
                                                 devicePixelRatioF());
        // The box is in the kanban's coordinates while the painter works in this widget's, hence
        // the subtraction of pos(). This also keeps the fraction of a pixel that the widget's
        // whole-number geometry loses.
        tile::paintFace(painter, m_box.topLeft() - pos(), face, flags);
    }

private:
    void place(const QRectF& box) {
        // The exact box is kept for painting and as the start of a later flight; the geometry is
        // only its rounded-out rectangle with the margin around it.
        m_box = box;
        setGeometry(box.toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin));
        update();
    }

    KanbanView& m_view;
    QVariantAnimation* m_settle;
    Ptr<Card> m_card;
    QRectF m_box;
    QRectF m_from;
    QRectF m_to;
    qreal m_lift = 1;
};

// Measures each target by the mean distance between matching corners, so size counts as well as
// position. For a dragged box of 100 by 50 at the origin, a tile of the same size at (30, 40)
// scores 50, while a column of 100 by 250 at the origin scores (0 + 0 + 200 + 200) / 4 = 100, so
// the tile wins. On a tie the earlier target stays; an empty list gives no target.
std::optional<DropTarget> closestTarget(const QRectF& dragged, const QList<DropTarget>& targets) {
    const auto corners = [](const QRectF& box) {
        return std::array<QPointF, 4>{box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()};
    };
    const auto from = corners(dragged);
    std::optional<DropTarget> best;
    qreal bestDistance = 0;
    for (const DropTarget& target : targets) {
        const auto to = corners(target.box);
        qreal distance = 0;
        for (int i = 0; i < 4; ++i) {
            distance += std::hypot(from[i].x() - to[i].x(), from[i].y() - to[i].y());
        }
        distance /= 4;
        if (!best || distance < bestDistance) {
            best = target;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// Column targets and card ids share one string field in the drag. The prefix tells them apart, and
// finishDrop() tests for the same text, so the two must change together.
QString columnTargetId(const QString& groupKey) {
    return QStringLiteral("col:") + groupKey;
}

QStringList cardIds(const RecordList<Card>& cards) {
    QStringList ids;
    ids.reserve(cards.size());
    for (const Ptr<Card>& card : cards) {
        ids.append(card->id);
    }
    return ids;
}

} // namespace

KanbanView::KanbanView(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("kanbanView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("kanbanScroll"));
    // The columns and their tiles take the focus; the strip around them draws none and so must take none.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("kanbanStrip"));
    m_strip->setAutoFillBackground(false);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(24, 16, 24, 16);
    m_row->setSpacing(kColumnGap);
    // The stretch stays last in the row and pushes the columns to the left; rebuildColumns()
    // inserts in front of it by index.
    m_row->addStretch(1);
    m_scroll->setWidget(m_strip);
    layout->addWidget(m_scroll);
    // The tile is a direct child of the kanban and belongs to no layout, so it can be placed
    // freely above the scroll area and cross from one column to the next.
    m_floating = new FloatingTile(*this);
    connect(&theme(), &Theme::changed, this, [this] {
        // The cache is emptied before the bodies lay out again, so that they don't pick up faces
        // painted in the old colours.
        m_tiles.clear();
        for (KanbanColumn* column : std::as_const(m_columns)) {
            column->body()->invalidateHeights();
        }
    });
}

QWidget* KanbanView::floatingTile() const {
    return m_floating;
}

bool KanbanView::reducedMotion() const {
    return prefersReducedMotion();
}

// Takes over a new state of the board. The comparisons with the old state have to come before the
// members are overwritten, and the card index, tile cache and live order must be up to date before
// the columns are filled at the end.
void KanbanView::setData(const WorkspaceDocument& doc, const Ptr<Board>& board, const BoardView& view,
                         const QList<CardGroup>& groups, const QList<FieldDef>& fields, const FieldChanges& defaults) {
    // While finishDrop() is writing, the data is only parked, and a later call replaces an earlier
    // one. finishDrop() passes it back in here once the write has returned.
    if (m_writingDrop) {
        m_dataAfterDrop = Data{doc, board, view, groups, fields, defaults};
        return;
    }
    // Tiles depend on the board, the people, sprints and initiatives, the fields, the visible keys and the day
    // (due dates); a moved card alone only lays out that card again.
    const QDate today = m_store.clock().today();
    // View settings (collapsed, hidden, metric) live in the board too, but change no tile.
    const bool boardChanged = !m_board || m_board->statuses != board->statuses || m_board->tags != board->tags ||
                              m_board->properties != board->properties;
    const bool contextChanged = boardChanged || m_doc.people != doc.people || m_doc.sprints != doc.sprints ||
                                m_doc.roadmaps != doc.roadmaps || m_view.visibleFields != view.visibleFields ||
                                m_fields != fields || m_today != today;
    m_today = today;
    m_doc = doc;
    m_board = board;
    m_view = view;
    m_groups = groups;
    m_fields = fields;
    m_defaults = defaults;
    // The context points into this object's own members and to the current board, so it has to be
    // made again whenever the board is replaced.
    m_context = CardContext{&m_doc, m_board.get(), &m_fields, &m_store.clock()};
    m_cardsById.clear();
    // Cards of hidden groups are collected too, so their tiles stay in the cache and their records
    // can be looked up by id.
    QSet<const Card*> shown;
    for (const CardGroup& group : m_groups) {
        for (const Ptr<Card>& card : group.cards) {
            m_cardsById.insert(card->id, card);
            shown.insert(card.get());
        }
    }
    if (contextChanged) {
        m_tiles.clear();
    } else {
        m_tiles.retain(shown);
    }
    // During a drag the live order holds the user's unfinished move and is kept. Cards that arrive
    // meanwhile appear once the drag has ended, and ids whose card is gone are skipped by
    // showLiveOrder().
    if (!m_drag) {
        resetLiveOrder();
    }
    // Describes what the built widgets depend on, so that columns survive a mere change of cards.
    // A hidden group adds its card count because its label is written only in rebuildColumns():
    // going from 3 to 4 cards there rebuilds the row, while the same change in a shown column goes
    // through setGroup().
    QStringList shape;
    for (const CardGroup& group : m_groups) {
        shape.append((m_view.hiddenGroups.contains(group.key) ? QStringLiteral("hidden %1 %2").arg(group.cards.size())
                                                              : QStringLiteral("shown ")) +
                     group.key + QLatin1Char(' ') + group.label + QLatin1Char(' ') + group.color);
    }
    if (shape != m_builtShape) {
        m_builtShape = shape;
        rebuildColumns();
    }
    // The collapsed state is not part of the shape, so it is applied on each call, to kept and new
    // columns alike.
    for (KanbanColumn* column : m_columns) {
        column->setCollapsed(m_view.collapsedGroups.contains(column->groupKey()));
        if (contextChanged) {
            column->body()->invalidateHeights();
        }
    }
    showLiveOrder();
}

// The pointer leads into m_groups and holds only until setData() replaces that list. Null for an
// unknown key.
const CardGroup* KanbanView::group(const QString& key) const {
    for (const CardGroup& group : m_groups) {
        if (group.key == key) {
            return &group;
        }
    }
    return nullptr;
}

// Replaces the column widgets and the box of hidden columns with new ones. The new columns get
// their cards from the showLiveOrder() call that follows in setData().
void KanbanView::rebuildColumns() {
    // Columns may be rebuilt from inside their own click handlers: they go once the event is done.
    for (KanbanColumn* column : std::as_const(m_columns)) {
        m_row->removeWidget(column);
        column->hide();
        column->deleteLater();
    }
    m_columns.clear();
    if (m_hiddenBox) {
        m_row->removeWidget(m_hiddenBox);
        m_hiddenBox->hide();
        m_hiddenBox->deleteLater();
        m_hiddenBox = nullptr;
    }
    int at = 0;
    QList<const CardGroup*> hidden;
    for (const CardGroup& group : m_groups) {
        if (m_view.hiddenGroups.contains(group.key)) {
            hidden.append(&group);
            continue;
        }
        auto* column = new KanbanColumn(*this, group, m_strip);
        m_row->insertWidget(at++, column);
        m_columns.append(column);
    }
    if (hidden.isEmpty()) {
        return;
    }
    auto* box = new QWidget(m_strip);
    box->setObjectName(QStringLiteral("hiddenColumns"));
    box->setFixedWidth(220);
    auto* list = new QVBoxLayout(box);
    list->setContentsMargins(12, 12, 12, 12);
    list->setSpacing(4);
    auto* heading = new QLabel(tr("Colonne nascoste"), box);
    heading->setFont(uiFont(11, QFont::DemiBold));
    setTextColor(heading, ThemeColor::Ink3);
    list->addWidget(heading);
    for (const CardGroup* group : hidden) {
        auto* button = new QPushButton(box);
        button->setObjectName(QStringLiteral("showColumn:") + group->key);
        button->setToolTip(tr("Mostra colonna"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(8, 4, 8, 4);
        auto* dot = new QLabel(button);
        dot->setFixedSize(8, 8);
        // The colour and, further down, the key are copied for the lambdas, because the group they
        // come from may be replaced while the button still exists.
        const QString tone = group->color;
        setThemedStyleSheet(dot, [tone] {
            return QStringLiteral("background: %1; border-radius: 4px;").arg(theme().tone(tone).strong.name());
        });
        auto* label = new QLabel(group->label, button);
        auto* count = new QLabel(QString::number(group->cards.size()), button);
        setTextColor(count, ThemeColor::Ink3);
        auto* eye = new QLabel(button);
        eye->setPixmap(lineIcon(LineIcon::Eye, ThemeColor::Ink3, 14).pixmap(14, 14));
        row->addWidget(dot);
        row->addWidget(label, 1);
        row->addWidget(count);
        row->addWidget(eye);
        button->setMinimumHeight(30);
        const QString key = group->key;
        connect(button, &QPushButton::clicked, this, [this, key] { setHidden(key, false); });
        list->addWidget(button);
    }
    list->addStretch(1);
    setThemedStyleSheet(box, [] {
        return QStringLiteral("#hiddenColumns { border: 1.5px dashed %1; border-radius: %2px; }"
                              "QPushButton { border: none; border-radius: %3px; text-align: left; }"
                              "QPushButton:hover { background: %4; }")
            .arg(theme().color(ThemeColor::LineStrong).name(QColor::HexArgb))
            .arg(int(Theme::RadiusLg))
            .arg(int(Theme::RadiusSm))
            .arg(theme().color(ThemeColor::BgHover).name(QColor::HexArgb));
    });
    // By now `at` equals the number of columns inserted, so the box lands after the last column
    // and before the stretch.
    m_row->insertWidget(at, box, 0, Qt::AlignTop);
    m_hiddenBox = box;
}

KanbanColumn* KanbanView::column(const QString& groupKey) const {
    for (KanbanColumn* column : m_columns) {
        if (column->groupKey() == groupKey) {
            return column;
        }
    }
    return nullptr;
}

// Puts the live order back to the document's order, hidden groups included; any move not yet
// written is dropped.
void KanbanView::resetLiveOrder() {
    m_live.clear();
    for (const CardGroup& group : m_groups) {
        m_live.insert(group.key, cardIds(group.cards));
    }
}

// Pushes the live order, the drop ring and the preview to all columns. Call it after any change to
// m_live or to the drag, as nothing else carries these to the widgets.
void KanbanView::showLiveOrder() {
    for (KanbanColumn* column : m_columns) {
        const CardGroup* source = group(column->groupKey());
        if (!source) {
            continue;
        }
        RecordList<Card> shown;
        const QStringList ids = m_live.value(column->groupKey());
        shown.reserve(ids.size());
        for (const QString& id : ids) {
            if (const Ptr<Card> card = m_cardsById.value(id)) {
                shown.append(card);
            }
        }
        column->setGroup(*source, shown);
        // The ring marks a column that is itself the target; over one of its tiles, the preview
        // shows the landing place instead.
        column->setRing(m_drag && m_drag->target == columnTargetId(column->groupKey()));
        // Over another card of its own column, the pointer-dragged card shows where it would land.
        const bool preview = m_drag && !m_drag->keyboard && ids.contains(m_drag->cardId) &&
                             m_drag->target != m_drag->cardId && ids.contains(m_drag->target);
        // With the order A, B, C, D and A held over C, this passes 0 and 2. The live order stays
        // as it is until finishDrop() makes the same move for real.
        column->body()->setPreviewMove(preview ? int(ids.indexOf(m_drag->cardId)) : -1,
                                       preview ? int(ids.indexOf(m_drag->target)) : -1);
    }
}

// The search also covers hidden groups. An empty string means that no group holds the card.
QString KanbanView::liveColumnOf(const QString& cardId) const {
    for (auto it = m_live.cbegin(); it != m_live.cend(); ++it) {
        if (it.value().contains(cardId)) {
            return it.key();
        }
    }
    return {};
}

// Takes the card out of all lists before inserting it, so that it stands in one place only.
// `index` therefore counts in the target list without the card, and is clamped: 5 in a list of two
// becomes 2.
void KanbanView::moveLive(const QString& cardId, const QString& toKey, qsizetype index) {
    for (QStringList& ids : m_live) {
        ids.removeAll(cardId);
    }
    QStringList& target = m_live[toKey];
    target.insert(std::clamp<qsizetype>(index, 0, target.size()), cardId);
}

// The tile's box in the kanban's coordinates, or a null box if the card is in no visible body or
// is scrolled wholly out of view. settle() takes null as a sign to skip the flight. A tile partly
// in view counts.
QRectF KanbanView::tileBoxIn(const QString& cardId) const {
    for (KanbanColumn* column : m_columns) {
        ColumnBody* body = column->body();
        const int index = body->indexOf(cardId);
        if (index >= 0 && body->isVisible()) {
            const QRectF box = body->tileRect(index);
            if (!box.intersects(QRectF(body->viewport()->rect()))) {
                return {};
            }
            return QRectF(body->viewport()->mapTo(this, QPoint(0, 0)) + box.topLeft(), box.size());
        }
    }
    return {};
}

// Lists each column followed by its tiles in view, all in the kanban's coordinates, to match the
// dragged box. A collapsed column offers just itself.
QList<DropTarget> KanbanView::dropTargets() const {
    QList<DropTarget> targets;
    for (KanbanColumn* column : m_columns) {
        const QString key = column->groupKey();
        targets.append({columnTargetId(key), key,
                        QRectF(column->mapTo(this, QPoint(0, 0)), QSizeF(column->width(), column->contentHeight())),
                        true});
        ColumnBody* body = column->body();
        if (column->isCollapsed()) {
            continue;
        }
        const auto [first, last] = body->visibleRange();
        // The end of the range is exclusive, and the check against the card count keeps the index
        // valid should the range reach past the list.
        for (int i = first; i < last && i < body->cards().size(); ++i) {
            const QRectF box = body->tileRect(i);
            targets.append({body->cards()[i]->id, key,
                            QRectF(body->viewport()->mapTo(this, QPoint(0, 0)) + box.topLeft(), box.size()), false});
        }
    }
    return targets;
}

void KanbanView::startPointerDrag(ColumnBody* body, const QString& cardId, const QPointF& pressGlobalPos,
                                  const QPointF& globalPos) {
    const int index = body->indexOf(cardId);
    if (index < 0 || m_drag) {
        return;
    }
    const QRectF tileBox = body->tileRect(index);
    const QPointF boxTopLeft = QPointF(body->viewport()->mapTo(this, QPoint(0, 0))) + tileBox.topLeft();
    // The grab offset is taken from where the button went down, not from where the pointer is now.
    // A tile pressed 12 px right of and 8 px below its corner keeps that point under the pointer,
    // with no jump when the drag begins.
    const QPointF pointer = mapFromGlobal(pressGlobalPos);
    m_drag =
        Drag{cardId, liveColumnOf(cardId), false, pointer - boxTopLeft, QRectF(boxTopLeft, tileBox.size()), cardId};
    body->viewport()->setCursor(Qt::ClosedHandCursor);
    movePointerDrag(globalPos);
}

// The steps depend on their order: the box follows the pointer, the lists scroll, and then the
// target is sought, so that tiles are measured where they stand after scrolling.
void KanbanView::movePointerDrag(const QPointF& globalPos) {
    if (!m_drag || m_drag->keyboard) {
        return;
    }
    const QPointF pointer = mapFromGlobal(globalPos);
    m_drag->box.moveTopLeft(pointer - m_drag->grab);
    autoScroll(pointer);
    updateTarget();
    if (const Ptr<Card> card = m_cardsById.value(m_drag->cardId)) {
        // Ends the settling state of an earlier drop, since showCard() stops that flight and its
        // finished signal won't come.
        settled();
        m_floating->showCard(card, m_drag->box);
    }
}

void KanbanView::autoScroll(const QPointF& pointer) {
    // Near an edge the list under the pointer scrolls, so that long columns and wide boards stay reachable.
    constexpr int kEdge = 36;
    constexpr int kStep = 18;
    const auto step = [&](qreal position, qreal length) {
        // In a list 400 px high, a position of 20 scrolls by -18, 380 by +18 and 200 not at all.
        // Positions outside the list count as near its edge, and the scroll bar clamps the value
        // at its ends.
        return position < kEdge ? -kStep : position > length - kEdge ? kStep : 0;
    };
    QScrollBar* strip = m_scroll->horizontalScrollBar();
    strip->setValue(strip->value() + step(pointer.x(), width()));
    for (KanbanColumn* column : m_columns) {
        ColumnBody* body = column->body();
        const QPointF inBody = body->viewport()->mapFrom(this, pointer.toPoint());
        if (body->isVisible() && inBody.x() >= 0 && inBody.x() < body->viewport()->width()) {
            QScrollBar* bar = body->verticalScrollBar();
            bar->setValue(bar->value() + step(inBody.y(), body->viewport()->height()));
        }
    }
}

// Within the card's own column only the target changes, and the preview shows the move. Entering
// another column changes the live order at once, so that the card's tile is shown there.
void KanbanView::updateTarget() {
    const std::optional<DropTarget> target = closestTarget(m_drag->box, dropTargets());
    m_drag->target = target ? target->id : QString();
    if (target) {
        const QString current = liveColumnOf(m_drag->cardId);
        if (target->groupKey != current) {
            // The tile jumps to the other column at once; the drop then only fixes its place there.
            QStringList& ids = m_live[target->groupKey];
            // Over the column itself the card goes to the end. Over a tile whose middle is at 130,
            // a dragged box with its top at 140 goes after that tile, and one at 120 goes before
            // it. The card is not in this list yet, so taking it out of its old one doesn't shift
            // the index.
            qsizetype index = ids.size();
            if (!target->column) {
                const qsizetype at = ids.indexOf(target->id);
                if (at >= 0) {
                    index = m_drag->box.top() > target->box.center().y() ? at + 1 : at;
                }
            }
            moveLive(m_drag->cardId, target->groupKey, index);
        }
    }
    showLiveOrder();
}

void KanbanView::endPointerDrag(const QPointF& globalPos) {
    if (!m_drag || m_drag->keyboard) {
        return;
    }
    // Letting go outside the kanban cancels the drag. Inside, one last move brings the target up
    // to the point of release before the drop.
    if (!rect().contains(mapFromGlobal(globalPos).toPoint())) {
        cancelDrag();
        return;
    }
    movePointerDrag(globalPos);
    finishDrop();
}

void KanbanView::startKeyboardDrag(ColumnBody* body, const QString& cardId) {
    if (m_drag || body->indexOf(cardId) < 0) {
        return;
    }
    // A keyboard drag has no grab point or box. Its target is the card itself, so neither a ring
    // nor a preview shows at the start.
    m_drag = Drag{cardId, liveColumnOf(cardId), true, {}, {}, cardId};
    showLiveOrder();
}

// Returns whether the key was used. Escape cancels both kinds of drag; the other keys act on a
// keyboard drag alone, and there the live order changes directly, without a preview.
bool KanbanView::keyboardDragKey(int key) {
    if (!m_drag) {
        return false;
    }
    if (key == Qt::Key_Escape) {
        cancelDrag();
        return true;
    }
    if (!m_drag->keyboard) {
        return false;
    }
    const QString id = m_drag->cardId;
    const QString current = liveColumnOf(id);
    QStringList& ids = m_live[current];
    const qsizetype index = ids.indexOf(id);
    QString landed = current;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // The live order already has the card in its place, so naming the card as its own target
        // keeps finishDrop() from moving it again.
        m_drag->target = id;
        finishDrop();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const qsizetype to = index + (key == Qt::Key_Up ? -1 : 1);
        // At the top or bottom of the column the card stays put, but the key still counts as used.
        if (index >= 0 && to >= 0 && to < ids.size()) {
            ids.move(index, to);
        }
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const qsizetype at = m_columns.indexOf(column(current));
        const qsizetype next = at + (key == Qt::Key_Left ? -1 : 1);
        if (at < 0 || next < 0 || next >= m_columns.size()) {
            return true;
        }
        landed = m_columns[next]->groupKey();
        // The card keeps its row where it can: from index 4 it goes to index 4 of the next column,
        // or to the end if that column is shorter.
        moveLive(id, landed, std::max<qsizetype>(0, index));
        m_drag->target = m_columns[next]->isCollapsed() ? columnTargetId(landed) : id;
        break;
    }
    default:
        return false;
    }
    showLiveOrder();
    // Focus follows the card only after showLiveOrder(), when the body of the new column has been
    // given it.
    if (KanbanColumn* column = this->column(landed)) {
        column->body()->focusCard(id);
        column->body()->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void KanbanView::cancelDrag() {
    if (!m_drag) {
        return;
    }
    // The drag is cleared before the columns are refreshed, so that their rings and previews
    // vanish with it.
    m_drag.reset();
    m_floating->hide();
    clearDragCursors();
    resetLiveOrder();
    showLiveOrder();
}

void KanbanView::clearDragCursors() {
    for (KanbanColumn* column : std::as_const(m_columns)) {
        column->body()->viewport()->unsetCursor();
    }
}

// Settles the final order, shows it, and writes it only if it differs from the document. Needs a
// running drag.
void KanbanView::finishDrop() {
    // A copy, because m_drag is reset both by cancelDrag() and further down, while its values are
    // needed to the end.
    const Drag drag = *m_drag;
    const QString key = liveColumnOf(drag.cardId);
    const CardGroup* target = group(key);
    if (drag.target.isEmpty() || !target) {
        cancelDrag();
        return;
    }
    QStringList ids = m_live.value(key);
    // Makes the previewed move real: A dropped on C in A, B, C, D gives B, C, A, D. A column
    // target, or the card itself, leaves the live order as it is.
    if (!drag.target.startsWith(QLatin1String("col:")) && drag.target != drag.cardId) {
        const qsizetype to = ids.indexOf(drag.target);
        if (to >= 0) {
            ids.move(ids.indexOf(drag.cardId), to);
        }
    }
    const bool unchanged = ids == cardIds(target->cards);
    // Where the card lands, for the celebration: the floating tile, or the tile a keyboard drop left in place.
    // The order is final now, so no preview shifts the tiles any more.
    m_live[key] = ids;
    m_drag->target = drag.cardId;
    showLiveOrder();
    const QRectF landed = drag.keyboard ? tileBoxIn(drag.cardId) : drag.box;
    const QPointF origin = mapTo(window(), QPointF(landed.center().x(), landed.top()).toPoint());
    // The drag has to be over before the new data is taken in; otherwise setData() would keep the
    // live order instead of reading it from the document.
    m_drag.reset();
    clearDragCursors();
    if (unchanged) {
        resetLiveOrder();
        showLiveOrder();
        settle(drag.keyboard ? QString() : drag.cardId);
        return;
    }
    const FieldDef* grouping = groupingField(m_view, m_fields);
    const QString groupingKey = grouping ? grouping->key : QStringLiteral("status");
    // The write notifies others, and this view may be destroyed in the course of it; the guarded
    // pointer tells before any member is touched again.
    const QPointer<KanbanView> self(this);
    // One change of the document. The page hears of it at once and hands the new data over: it is taken in after.
    m_writingDrop = true;
    const bool completed = placeCardInGroup(m_store, drag.cardId, groupingKey, key, ids);
    if (!self) {
        return;
    }
    m_writingDrop = false;
    // The parked data is taken out of the member before setData() runs, so it is used once.
    if (std::optional<Data> data = std::exchange(m_dataAfterDrop, std::nullopt)) {
        setData(data->doc, data->board, data->view, data->groups, data->fields, data->defaults);
    }
    // The document has changed already; the floating tile only shows the way there.
    settle(drag.keyboard ? QString() : drag.cardId);
    if (completed) {
        velaro::celebrate(this, QStringLiteral("card"), origin);
    }
}

// Starts the flight to the card's tile. Without an id, as after a keyboard drop, without a tile in
// view or with reduced motion, the floating tile is hidden at once. Must run after the columns
// have their final order, since the end point is read from the layout.
void KanbanView::settle(const QString& cardId) {
    const QRectF box = cardId.isEmpty() ? QRectF() : tileBoxIn(cardId);
    if (box.isNull() || reducedMotion()) {
        m_floating->hide();
        settled();
        return;
    }
    m_settlingId = cardId;
    m_floating->settle(m_cardsById.value(cardId), box);
    for (KanbanColumn* column : std::as_const(m_columns)) {
        column->body()->viewport()->update();
    }
}

// Runs on each pointer move as well as at the end of a flight, so it returns early when nothing is
// settling and spares the columns a repaint.
void KanbanView::settled() {
    if (m_settlingId.isEmpty()) {
        return;
    }
    m_settlingId.clear();
    for (KanbanColumn* column : std::as_const(m_columns)) {
        column->body()->viewport()->update();
    }
}

// Moves the focus to the nearest column in the direction of `step` that has tiles showing, or
// leaves it alone if there is none. `step` must not be 0, or the loop would stay on a skipped
// column.
void KanbanView::focusNeighbour(ColumnBody* from, int step) {
    // The cast pointer is only compared with the known columns here, not followed, so a body with
    // some other parent ends in the return below.
    qsizetype at = m_columns.indexOf(static_cast<KanbanColumn*>(from->parentWidget()));
    if (at < 0) {
        return;
    }
    // The height of the focused tile's middle, kept across columns; without a focused tile, the top.
    const QRectF box = from->tileRect(from->indexOf(from->focusedCardId()));
    const qreal y = box.isNull() ? 0 : from->viewport()->mapTo(this, QPoint(0, 0)).y() + box.center().y();
    // Collapsed and empty columns have no tile to take the focus: the next one does.
    for (at += step; at >= 0 && at < m_columns.size(); at += step) {
        ColumnBody* body = m_columns[at]->body();
        if (m_columns[at]->isCollapsed() || body->cards().isEmpty()) {
            continue;
        }
        // Bodies may start at different heights, so the height is converted: a middle at 300 in
        // the kanban is 210 in a viewport that starts at 90. The list is not empty here, so
        // nearestIndex() finds a tile.
        const qreal inBody = y - body->viewport()->mapTo(this, QPoint(0, 0)).y();
        body->focusCard(body->cards()[body->nearestIndex(inBody)]->id);
        body->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void KanbanView::openCard(const QString& cardId) {
    m_store.openCard(cardId);
}

void KanbanView::openQuickMenu(const QString& cardId, const QPoint& windowPos) {
    CardQuickMenu::open(m_store, this, cardId, windowPos);
}

// Changes the stored view, not the widget; the column follows when setData() receives the new
// view. Removing the key before adding it keeps it from being listed twice.
void KanbanView::setCollapsed(const QString& groupKey, bool collapsed) {
    updateView(m_store, m_board->id, m_view.id, [&](BoardView& view, DocumentDraft&) {
        view.collapsedGroups.removeAll(groupKey);
        if (collapsed) {
            view.collapsedGroups.append(groupKey);
        }
    });
}

// Works like setCollapsed(), but a changed hidden list also changes the shape in setData(), so the
// columns are rebuilt.
void KanbanView::setHidden(const QString& groupKey, bool hidden) {
    updateView(m_store, m_board->id, m_view.id, [&](BoardView& view, DocumentDraft&) {
        view.hiddenGroups.removeAll(groupKey);
        if (hidden) {
            view.hiddenGroups.append(groupKey);
        }
    });
}

void KanbanView::toggleMetric() {
    updateView(m_store, m_board->id, m_view.id, [](BoardView& view, DocumentDraft&) {
        // Any value other than points, an unset one included, switches to points.
        view.columnMetric = view.columnMetric == u"points" ? QStringLiteral("count") : QStringLiteral("points");
    });
}

// Builds the card from the title, the view's defaults and the changes that place it in this
// column's group, in that order.
void KanbanView::createInline(const QString& groupKey, const QString& title, bool top) {
    FieldChanges fields{{QStringLiteral("title"), title}};
    fields.append(m_defaults);
    if (const FieldDef* grouping = groupingField(m_view, m_fields)) {
        fields.append(groupFieldChanges(grouping->key, groupKey));
    }
    createCard(m_store, m_board->id, fields, {top ? CardPosition::Top : CardPosition::End, false});
}

void KanbanView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the floating tile above the scroll area, which covers the whole kanban.
    m_floating->raise();
}

} // namespace velaro
