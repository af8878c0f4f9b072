/*
 * Lays out a roadmap's initiatives as cards in three columns, paints them, and turns mouse
 * gestures into an open signal or a change of horizon. setRoadmap stores the roadmap and its
 * progress, then relayout fills m_placed, the list that painting, hit testing and the lookups
 * read. Its entries point into the items and lanes of m_roadmap, so the list must be rebuilt
 * whenever that roadmap is replaced. A drop writes the new horizon to the store and leaves
 * m_placed alone; cards are placed anew by the next setRoadmap or resize.
 */
#include "ui/roadmap/HorizonsBoard.h"

#include "core/domain/Vocabularies.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/util/Dates.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <algorithm>

namespace velaro {

namespace {

constexpr double kMargin = 20;
constexpr double kGap = 16;
// Room above the first card: the label ends 34 px below the column's top and the hint under it at
// 56.
constexpr double kHead = 64;
constexpr double kCardGap = 10;
// The travel must exceed this; exactly 5 px is still a click.
constexpr double kDragDistance = 5;
constexpr double kTilt = 1.5;

// The index is not checked, so callers stay within the three columns, 0 to 2.
QString horizonKey(int column) {
    return horizons()[size_t(column)].key.toString();
}

} // namespace

HorizonsBoard::HorizonsBoard(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("horizonsBoard"));
    // Without tracking, moves arrive only while a button is held, and the hand cursor over cards
    // would not follow the pointer.
    setMouseTracking(true);
    repaintOnThemeChange(this);
    for (const Horizon& horizon : horizons()) {
        const QString key = horizon.key.toString();
        // Buttons are appended in the order of horizons(), so m_add[c] belongs to column c.
        // relayout and addButton rely on that.
        QToolButton* add =
            iconButton(QStringLiteral("horizonAdd:") + key, LineIcon::Plus, tr("Nuova iniziativa"), this);
        connect(add, &QToolButton::clicked, this, [this, key] { newInitiative(key); });
        m_add.append(add);
    }
}

void HorizonsBoard::setRoadmap(const Ptr<Roadmap>& roadmap) {
    m_roadmap = roadmap;
    // Computed once per roadmap and kept by initiative id, so that a repaint or resize does not
    // work it out again.
    m_progress = m_roadmap ? roadmapProgress(m_store.data(), *m_roadmap) : QHash<QString, InitiativeProgress>();
    for (QToolButton* add : m_add) {
        // newInitiative puts the new item in the first lane, so there must be one.
        add->setEnabled(m_roadmap && !m_roadmap->lanes.isEmpty());
    }
    relayout();
}

QToolButton* HorizonsBoard::addButton(const QString& horizon) const {
    for (qsizetype i = 0; i < m_add.size(); ++i) {
        if (horizonKey(int(i)) == horizon) {
            return m_add[i];
        }
    }
    return nullptr;
}

// Three equal columns share what the margins and gaps leave: at a width of 900 each is (900 - 40 -
// 32) / 3 = 276 wide, starting at 20, 312 and 604. The height follows the taller of the widget and
// the content. An unknown horizon gives an empty rectangle.
QRectF HorizonsBoard::columnRect(const QString& horizon) const {
    const double width = (this->width() - 2 * kMargin - 2 * kGap) / 3;
    for (int c = 0; c < 3; ++c) {
        if (horizonKey(c) == horizon) {
            return QRectF(kMargin + c * (width + kGap), kMargin, width,
                          std::max(double(height()) - 2 * kMargin, double(m_contentHeight) - kMargin));
        }
    }
    return {};
}

void HorizonsBoard::relayout() {
    // Cleared before anything else: after setRoadmap the old entries may point into a roadmap that
    // has been released.
    m_placed.clear();
    if (!m_roadmap) {
        update();
        return;
    }
    QList<Placed> all;
    for (const Initiative& item : m_roadmap->items) {
        const Lane* lane = nullptr;
        for (const Lane& each : m_roadmap->lanes) {
            if (each.id == item.laneId) {
                lane = &each;
            }
        }
        const auto column = std::find_if(horizons().begin(), horizons().end(),
                                         [&](const Horizon& horizon) { return horizon.key == item.horizon; });
        // An initiative whose horizon is not in the list gets no card and is not counted.
        if (column != horizons().end()) {
            all.append(Placed{&item, lane, int(column - horizons().begin()), {}});
        }
    }
    // By the lane's place (a lost lane counts as the first), then by start.
    const auto laneIndex = [&](const Placed& placed) {
        // The lane pointer refers to an element of m_roadmap->lanes, so subtracting the start of
        // the array gives its index.
        return placed.lane ? qsizetype(placed.lane - m_roadmap->lanes.constData()) : 0;
    };
    // Stable, so initiatives with the same lane and start keep the roadmap's order. The starts are
    // compared as stored.
    std::stable_sort(all.begin(), all.end(), [&](const Placed& a, const Placed& b) {
        const qsizetype la = laneIndex(a);
        const qsizetype lb = laneIndex(b);
        return la != lb ? la < lb : a.item->start < b.item->start;
    });
    double bottom = 0;
    for (int c = 0; c < 3; ++c) {
        // columnRect still sees the old content height here, but the layout takes only the left,
        // top and width from it, which do not depend on that height.
        const QRectF column = columnRect(horizonKey(c));
        double y = column.top() + kHead;
        for (Placed& placed : all) {
            if (placed.column == c) {
                // With the column's top at 20, the first card sits at 84 and the second at 84 +
                // 106 + 10 = 200.
                placed.box = QRectF(column.left() + 8, y, column.width() - 16, kCardHeight);
                y += kCardHeight + kCardGap;
                // Appending column by column leaves m_placed grouped by column and sorted within
                // it, the order column() returns.
                m_placed.append(placed);
            }
        }
        // The tallest column sets the content height: two cards end at 316 and give 336, and an
        // empty board gives 104.
        bottom = std::max(bottom, y);
        m_add[c]->move(int(column.right()) - 34, int(column.top()) + 10);
    }
    const int contentHeight = int(bottom + kMargin);
    // updateGeometry makes the parent layout ask for the size hints again, which can lead back
    // here through resizeEvent. The comparison stops that once the height has settled.
    if (contentHeight != m_contentHeight) {
        m_contentHeight = contentHeight;
        updateGeometry();
    }
    update();
}

QStringList HorizonsBoard::column(const QString& horizon) const {
    QStringList ids;
    for (const Placed& placed : m_placed) {
        if (horizonKey(placed.column) == horizon) {
            ids.append(placed.item->id);
        }
    }
    return ids;
}

// Empty when the initiative has no card on the board.
QRectF HorizonsBoard::cardRect(const QString& itemId) const {
    for (const Placed& placed : m_placed) {
        if (placed.item->id == itemId) {
            return placed.box;
        }
    }
    return {};
}

QSize HorizonsBoard::sizeHint() const {
    return QSize(900, m_contentHeight);
}

// The full content height is also the minimum, so a layout that honours it does not squeeze cards
// out of view.
QSize HorizonsBoard::minimumSizeHint() const {
    return QSize(600, m_contentHeight);
}

void HorizonsBoard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// The pointer goes into m_placed and holds until the next relayout.
const HorizonsBoard::Placed* HorizonsBoard::placedAt(const QPointF& pos) const {
    for (const Placed& placed : m_placed) {
        if (placed.box.contains(pos)) {
            return &placed;
        }
    }
    return nullptr;
}

// Margins and the gaps between columns give -1, which both the drop and the highlight treat as no
// target.
int HorizonsBoard::columnAt(const QPointF& pos) const {
    for (int c = 0; c < 3; ++c) {
        if (columnRect(horizonKey(c)).contains(pos)) {
            return c;
        }
    }
    return -1;
}

void HorizonsBoard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int target = m_dragging ? columnAt(m_pointer) : -1;
    const QString pressed = m_pressed.value_or(QString());
    for (int c = 0; c < 3; ++c) {
        const Horizon& horizon = horizons()[size_t(c)];
        const QRectF column = columnRect(horizon.key.toString());
        painter.setPen(target == c ? QPen(theme().color(ThemeColor::Focus), 2)
                                   : QPen(theme().color(ThemeColor::Line), 1));
        painter.setBrush(theme().color(ThemeColor::BgSunken));
        painter.drawRoundedRect(column.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusLg, Theme::RadiusLg);
        // The horizon's coloured label and its count, the hint below.
        const Tone tone = theme().tone(horizon.color);
        painter.setFont(uiFont(12, QFont::DemiBold));
        const QString label = horizon.label.toString();
        const double labelWidth = painter.fontMetrics().horizontalAdvance(label) + 16;
        const QRectF pill(column.left() + 12, column.top() + 12, labelWidth, 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tone.background);
        painter.drawRoundedRect(pill, 6, 6);
        painter.setPen(tone.ink);
        painter.drawText(pill, Qt::AlignCenter, label);
        int count = 0;
        for (const Placed& placed : m_placed) {
            count += placed.column == c ? 1 : 0;
        }
        painter.setPen(theme().color(ThemeColor::Ink3));
        painter.drawText(QRectF(pill.right() + 8, pill.top(), 40, pill.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(count));
        painter.setFont(uiFont(12));
        painter.drawText(QRectF(column.left() + 12, pill.bottom() + 4, column.width() - 24, 18),
                         Qt::AlignLeft | Qt::AlignVCenter, horizon.hint.toString());
    }
    // The dragged card's place keeps a faint copy, and the moving one is painted after the loop so
    // that it lies above all the others.
    const Placed* dragged = nullptr;
    for (const Placed& placed : m_placed) {
        const bool lifted = m_dragging && placed.item->id == pressed;
        painter.save();
        if (lifted) {
            painter.setOpacity(0.35);
            dragged = &placed;
        }
        paintCard(painter, placed, placed.box);
        painter.restore();
    }
    if (dragged) {
        // A copy under the pointer, tilted.
        const QPointF offset = m_pointer - m_pressPos;
        const QRectF box = dragged->box.translated(offset);
        painter.save();
        // Rotation turns about the painter's origin, so the origin is moved to the card's centre
        // and back. Otherwise the card would swing around the board's corner.
        painter.translate(box.center());
        painter.rotate(kTilt);
        painter.translate(-box.center());
        paintSoftShadow(painter, box, Theme::RadiusMd, 3);
        paintCard(painter, *dragged, box);
        painter.restore();
    }
}

// The box is passed apart from placed.box because the dragged copy is painted elsewhere.
void HorizonsBoard::paintCard(QPainter& painter, const Placed& placed, const QRectF& box) const {
    const Initiative& item = *placed.item;
    // The initiative's own colour wins over its lane's. An empty string counts as no colour.
    const QString color = item.color && !item.color->isEmpty() ? *item.color
                          : placed.lane                        ? placed.lane->color
                                                               : QStringLiteral("periwinkle");
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgSurface));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);
    // The clip rounds the corners of the 4 px strip along the left edge. The restore below lifts
    // it before the text is drawn.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(box.left(), box.top(), 4, box.height()), theme().tone(color).strong);
    painter.restore();

    const double left = box.left() + 16;
    const double right = box.right() - 12;
    painter.setFont(uiFont(11, QFont::DemiBold));
    // The status chip is placed first, from the right, and its left edge then limits the lane
    // chip. With an unknown status the lane may use the whole row.
    double statusLeft = right;
    if (const ColoredTerm* state = initiativeState(item.status)) {
        const Tone tone = theme().tone(state->color);
        const QString label = state->label.toString();
        const double width = painter.fontMetrics().horizontalAdvance(label) + 12;
        const QRectF chip(right - width, box.top() + 10, width, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tone.background);
        painter.drawRoundedRect(chip, 5, 5);
        painter.setPen(tone.ink);
        painter.drawText(chip, Qt::AlignCenter, label);
        statusLeft = chip.left() - 8;
    }
    if (placed.lane) {
        const Tone tone = theme().tone(placed.lane->color);
        // The 12 px are the padding, 6 on either side of the name. A long name is cut where the
        // status chip begins, less its 8 px gap.
        const double width =
            std::min(painter.fontMetrics().horizontalAdvance(placed.lane->name) + 12.0, statusLeft - left);
        const QRectF chip(left, box.top() + 10, width, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tone.background);
        painter.drawRoundedRect(chip, 4, 4);
        painter.setPen(tone.ink);
        // The available width is cut to whole pixels and given one back, so that rounding alone
        // does not elide a name that fits.
        painter.drawText(
            chip.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(placed.lane->name, Qt::ElideRight, int(chip.width() - 12) + 1));
    }
    painter.setFont(uiFont(14, QFont::DemiBold));
    painter.setPen(theme().color(ThemeColor::Ink));
    painter.drawText(QRectF(left, box.top() + 34, right - left, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(item.title, Qt::ElideRight, int(right - left)));

    const Clock& clock = m_store.clock();
    painter.setFont(uiFont(12));
    painter.setPen(theme().color(ThemeColor::Ink3));
    painter.drawText(QRectF(left, box.top() + 58, right - left, 18), Qt::AlignLeft | Qt::AlignVCenter,
                     dateLabel(item.start, false, clock) + QStringLiteral(" → ") + dateLabel(item.end, false, clock));
    const InitiativeProgress progress = m_progress.value(item.id);
    if (progress.total > 0) {
        painter.drawText(QRectF(left, box.top() + 58, right - left, 18), Qt::AlignRight | Qt::AlignVCenter,
                         tr("%1/%2 card").arg(progress.done).arg(progress.total));
    }
    double barLeft = left;
    if (item.ownerId) {
        if (const Ptr<Person> owner = findPerson(m_store.data(), *item.ownerId)) {
            paintAvatar(painter, QRectF(left, box.top() + 82, 22, 22), owner->name, owner->color, false);
            // 22 px of avatar and 8 of gap. Without an owner, or with one no longer found, the bar
            // starts at the card's left margin.
            barLeft += 30;
        }
    }
    paintProgressBar(painter, QRectF(barLeft, box.top() + 90, right - barLeft, 6), progress.pct / 100.0, color);
}

void HorizonsBoard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (const Placed* placed = placedAt(event->position())) {
        // The id is kept rather than the Placed pointer, because a relayout during the press would
        // rebuild the list.
        m_pressed = placed->item->id;
        m_pressPos = event->position();
        m_pointer = m_pressPos;
        m_dragging = false;
    }
}

void HorizonsBoard::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        setCursor(placedAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    m_pointer = event->position();
    // Once set, the flag stays until release, so bringing a card back to where it was picked up
    // does not turn the drag into a click.
    if (!m_dragging && QLineF(m_pressPos, m_pointer).length() > kDragDistance) {
        m_dragging = true;
    }
    if (m_dragging) {
        update();
    }
}

void HorizonsBoard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        return;
    }
    const QString id = *m_pressed;
    const bool dragged = m_dragging;
    // The press is copied and cleared before the signal and the store update, so whatever they set
    // off finds the board at rest.
    m_pressed.reset();
    m_dragging = false;
    update();
    if (!dragged) {
        Q_EMIT initiativeOpened(id);
        return;
    }
    const int target = columnAt(event->position());
    // A drop outside the columns changes nothing.
    if (target >= 0 && m_roadmap) {
        updateInitiative(m_store, m_roadmap->id, id, {{QStringLiteral("horizon"), horizonKey(target)}}, false);
    }
}

void HorizonsBoard::newInitiative(const QString& horizon) {
    if (!m_roadmap || m_roadmap->lanes.isEmpty()) {
        return;
    }
    // New items go to the first lane. Those for "later" begin as "idea", the others as "planned".
    const QString id = createInitiative(
        m_store, m_roadmap->id,
        {{QStringLiteral("laneId"), m_roadmap->lanes[0].id},
         {QStringLiteral("horizon"), horizon},
         {QStringLiteral("status"), horizon == u"later" ? QStringLiteral("idea") : QStringLiteral("planned")}});
    // An empty id means nothing was created, so there is nothing to open.
    if (!id.isEmpty()) {
        Q_EMIT initiativeOpened(id);
    }
}

} // namespace velaro
