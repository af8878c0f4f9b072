/*
 * Shows the backlog beside the open sprints and lets rows be dragged within and between their
 * lists, by pointer or keyboard. setBoard() keeps a snapshot of the document; rebuild() derives
 * the card index, the planned lists and the sprint boxes from it, and showLive() passes the order
 * to the widgets. A drag changes only m_live, the working copy of the lists: finishDrop() writes
 * the result with planCard(), while cancelDrag() discards it by rebuilding. While m_drag is set, a
 * new document is stored but its rebuild waits, so that the lists are not reset in the middle of a
 * drag.
 */
#include "ui/board/backlog/BacklogView.h"

#include "core/operations/CardOperations.h"
#include "core/query/FieldValue.h"
#include "core/scrum/SprintOperations.h"
#include "core/scrum/Velocity.h"
#include "core/util/Dates.h"
#include "ui/board/backlog/CardRowList.h"
#include "ui/board/backlog/SprintBox.h"
#include "ui/board/backlog/VelocityChartView.h"
#include "ui/board/kanban/KanbanView.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Celebration.h"
#include "ui/widgets/Easing.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace velaro {

namespace {

// A drop target is either a card or a whole list, and Drag::target holds the id of either. The
// prefix keeps the two apart: the list with key `s1` becomes `cont:s1`.
QString containerId(const QString& key) {
    return QStringLiteral("cont:") + key;
}

// Makes the content as wide as the viewport, so only vertical scrolling is needed. Neither
// viewport nor content fills its background, which lets the page's tint show through.
QScrollArea* scrollOver(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns this property on.
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

// The copy of the dragged row that follows the pointer: its title on a raised surface, turned by a degree. On a
// drop it settles over the row's new place.
class FloatingRow : public QWidget {
public:
    // Room around the row for the shadow and the turned corners, which would otherwise be cut off
    // at the widget's edge.
    static constexpr int kMargin = 12;
    static constexpr int kSettleMs = 250;

    explicit FloatingRow(QWidget* parent) : QWidget(parent), m_settle(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("floatingRow"));
        // Mouse events pass through to the widgets below, so the copy under the pointer does not
        // take them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_settle->setStartValue(0.0);
        m_settle->setEndValue(1.0);
        m_settle->setDuration(kSettleMs);
        m_settle->setEasingCurve(cubicBezier(0.25, 0.1, 0.25, 1)); // ease
        connect(m_settle, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const qreal done = value.toReal();
            // Only the position is interpolated; the size stays that of the start. From (0, 0) to
            // (100, 40), a value of 0.5 puts the row at (50, 20).
            place(QRectF(m_from.topLeft() + (m_to.topLeft() - m_from.topLeft()) * done, m_from.size()));
        });
        connect(m_settle, &QVariantAnimation::finished, this, &QWidget::hide);
        hide();
    }

    void showAt(const QString& title, const QRectF& box) {
        // A settle still running from the last drop would go on moving the widget and hide it at
        // its end, in the middle of the new drag.
        m_settle->stop();
        m_title = title;
        place(box);
        raise();
        show();
    }
    void place(const QRectF& box) {
        // Keeps the exact box for settle() to start from, as the geometry is rounded outwards to
        // whole pixels. A box at x 10.4 and 100 wide aligns to 10 and 101, and with the margins
        // becomes -2 and 125.
        m_box = box;
        setGeometry(box.toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin));
        update();
    }
    // Flies to `to`, or goes at once when the person asked for reduced motion.
    void settle(const QRectF& to) {
        if (prefersReducedMotion() || !isVisible()) {
            hide();
            return;
        }
        m_from = m_box;
        m_to = to;
        m_settle->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kMargin, kMargin + 2, -kMargin, -kMargin - 2);
        // Rotation goes around the painter's origin, so the centre of the box is moved there and
        // back again. Without this the row would swing away from its place.
        painter.translate(box.center());
        painter.rotate(1);
        painter.translate(-box.center());
        paintSoftShadow(painter, box, Theme::RadiusSm, 3);
        painter.setPen(QPen(theme().color(ThemeColor::LineStrong), 1));
        painter.setBrush(theme().color(ThemeColor::BgRaised));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
        painter.setPen(theme().color(ThemeColor::Ink));
        painter.setFont(uiFont(13, QFont::Medium));
        const QRectF text = box.adjusted(46, 0, -12, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(m_title, Qt::ElideRight, int(text.width())));
    }

private:
    QString m_title;
    QRectF m_box;
    QRectF m_from;
    QRectF m_to;
    QVariantAnimation* m_settle;
};

// Both columns have the same stretch, but the sprint side is held between its minimum and maximum
// width, and the backlog takes what is left.
BacklogView::BacklogView(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("backlogView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 0);
    row->setSpacing(kGap);
    row->addWidget(buildBacklogColumn(), 1);
    QWidget* side = buildSprintSide();
    side->setMinimumWidth(kSideMinWidth);
    side->setMaximumWidth(kSideMaxWidth);
    row->addWidget(side, 1);
    // A child of the view itself and not of a scroll area, so it can cross from one column to the
    // other without being clipped, and its geometry is in the view's coordinates.
    m_floating = new FloatingRow(this);
}

// Returned as a plain QWidget because the FloatingRow class is defined only in this source file.
QWidget* BacklogView::floatingRow() const {
    return m_floating;
}

QWidget* BacklogView::buildBacklogColumn() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 6, 20);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(themedLabel(tr("Backlog"), 15, QFont::DemiBold, ThemeColor::Ink, content));
    m_summary = themedLabel(QString(), 12, QFont::Normal, ThemeColor::Ink3, content);
    m_summary->setObjectName(QStringLiteral("backlogSummary"));
    head->addWidget(m_summary);
    head->addStretch(1);
    column->addLayout(head);

    m_quickAdd = new QLineEdit(content);
    m_quickAdd->setObjectName(QStringLiteral("backlogQuickAdd"));
    m_quickAdd->setPlaceholderText(tr("Aggiungi una user story al backlog e premi Invio"));
    m_quickAdd->addAction(lineIcon(LineIcon::Plus, ThemeColor::Ink3, 14), QLineEdit::LeadingPosition);
    m_quickAdd->setMinimumHeight(36);
    styleField(m_quickAdd);
    connect(m_quickAdd, &QLineEdit::returnPressed, this, &BacklogView::submitQuickAdd);
    column->addWidget(m_quickAdd);

    // Its key is kSprintBacklog where a sprint's list has the sprint id, so the drag code treats
    // all the lists alike.
    m_backlogList = new CardRowList(*this, kSprintBacklog, tr("Backlog vuoto: tutto pianificato!"), content);
    column->addWidget(m_backlogList);
    column->addStretch(1);
    return scrollOver(content, this);
}

// Builds the fixed parts once. The sprint boxes are added to m_boxLayout by rebuildBoxes(), and
// refreshVelocity() decides which parts of the velocity panel show.
QWidget* BacklogView::buildSprintSide() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 6, 20);
    column->setSpacing(12);
    auto* head = new QHBoxLayout;
    head->addWidget(themedLabel(tr("Sprint"), 15, QFont::DemiBold, ThemeColor::Ink, content));
    head->addStretch(1);
    m_newSprint = new Button(tr("Nuovo sprint"), Button::Style::Secondary, content);
    m_newSprint->setObjectName(QStringLiteral("newSprint"));
    m_newSprint->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    connect(m_newSprint, &QAbstractButton::clicked, this, [this] {
        if (m_board) {
            createSprint(m_store, m_board->id);
        }
    });
    head->addWidget(m_newSprint);
    column->addLayout(head);

    m_noSprint = new Panel(content);
    m_noSprint->setObjectName(QStringLiteral("noOpenSprint"));
    auto* noSprint = new QVBoxLayout(m_noSprint);
    noSprint->setContentsMargins(16, 16, 16, 16);
    QLabel* text = themedLabel(tr("Nessuno sprint aperto. Creane uno e trascinaci dentro le card dal backlog."), 13,
                               QFont::Normal, ThemeColor::Ink2, m_noSprint);
    text->setWordWrap(true);
    noSprint->addWidget(text);
    column->addWidget(m_noSprint);
    m_boxLayout = new QVBoxLayout;
    m_boxLayout->setSpacing(12);
    column->addLayout(m_boxLayout);

    auto* velocity = new Panel(content);
    velocity->setObjectName(QStringLiteral("velocityPanel"));
    auto* panel = new QVBoxLayout(velocity);
    panel->setContentsMargins(16, 14, 16, 14);
    panel->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(themedLabel(tr("Velocity"), 13, QFont::DemiBold, ThemeColor::Ink, velocity));
    title->addStretch(1);
    m_average = themedLabel(QString(), 12, QFont::Normal, ThemeColor::Ink2, velocity);
    m_average->setObjectName(QStringLiteral("velocityAverage"));
    // refreshVelocity() puts the number in bold tags.
    m_average->setTextFormat(Qt::RichText);
    title->addWidget(m_average);
    panel->addLayout(title);
    m_velocity = new VelocityChartView(velocity);
    panel->addWidget(m_velocity);
    m_velocityEmpty = themedLabel(velocityEmptyText(), 12, QFont::Normal, ThemeColor::Ink3, velocity);
    m_velocityEmpty->setObjectName(QStringLiteral("velocityEmpty"));
    m_velocityEmpty->setWordWrap(true);
    panel->addWidget(m_velocityEmpty);
    m_legend = new QWidget(velocity);
    auto* legend = new QHBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(6);
    for (const auto& [colorId, strong, text] : {std::tuple{QStringLiteral("lilac"), false, tr(" impegnati")},
                                                std::tuple{QStringLiteral("teal"), true, tr(" completati")}}) {
        auto* swatch = new QWidget(m_legend);
        swatch->setFixedSize(10, 10);
        // Plain locals, since a lambda in C++17 cannot capture a structured binding. They are
        // captured by value because the function may run after the loop has ended; the tone is
        // looked up inside it, so each call uses the current theme.
        const QString id = colorId;
        const bool useStrong = strong;
        setThemedStyleSheet(swatch, [id, useStrong] {
            const Tone tone = theme().tone(id);
            return QStringLiteral("background: %1; border-radius: 3px;")
                .arg((useStrong ? tone.strong : tone.background).name());
        });
        legend->addWidget(swatch);
        legend->addWidget(themedLabel(text, 12, QFont::Normal, ThemeColor::Ink2, m_legend));
        legend->addSpacing(8);
    }
    legend->addStretch(1);
    panel->addWidget(m_legend);
    m_closedLines = new QWidget(velocity);
    m_closedLines->setObjectName(QStringLiteral("closedSprints"));
    m_closedLayout = new QVBoxLayout(m_closedLines);
    m_closedLayout->setContentsMargins(0, 4, 0, 0);
    m_closedLayout->setSpacing(4);
    panel->addWidget(m_closedLines);
    column->addWidget(velocity);
    column->addStretch(1);
    return scrollOver(content, this);
}

// During a drag only the snapshot and the board are replaced. The card index and the lists stay as
// they were until the drag ends and finishDrop() or cancelDrag() rebuilds.
void BacklogView::setBoard(const WorkspaceDocument& doc, const Ptr<Board>& board) {
    m_doc = doc;
    m_board = board;
    if (m_drag) {
        m_pendingRebuild = true;
        return;
    }
    rebuild();
}

// The order matters: rebuildBoxes() reads m_lists, showLive() fills the boxes it leaves, and the
// summary looks cards up in m_cards. Whatever a drag had changed in m_live is overwritten here.
void BacklogView::rebuild() {
    m_pendingRebuild = false;
    if (!m_board) {
        return;
    }
    m_cards.clear();
    for (const Ptr<Card>& card : m_doc.cards) {
        if (card->boardId == m_board->id) {
            m_cards.insert(card->id, card);
        }
    }
    m_lists = planningLists(m_doc, m_board->id);
    m_live = m_lists.cards;
    rebuildBoxes();
    showLive();
    refreshVelocity();
}

// Keeps the box of each sprint that is still open, so the widget survives updates of the document.
// With boxes for A and B and open sprints B and C, B is reused, C is created and A is left over in
// `kept` to be removed.
void BacklogView::rebuildBoxes() {
    QHash<QString, SprintBox*> kept;
    for (SprintBox* box : std::as_const(m_boxes)) {
        kept.insert(box->sprintId(), box);
    }
    QList<SprintBox*> boxes;
    for (const Ptr<Sprint>& sprint : std::as_const(m_lists.openSprints)) {
        // take() also removes the entry, so whatever is left after the loop belongs to sprints
        // that are no longer open.
        SprintBox* box = kept.take(sprint->id);
        if (!box) {
            box = new SprintBox(*this, sprint, m_noSprint->parentWidget());
        }
        boxes.append(box);
    }
    for (SprintBox* gone : std::as_const(kept)) {
        gone->hide();
        gone->deleteLater(); // the box may be handling the click that removed it
    }
    // The layout is touched only when the set or the order changed. Taking the boxes out and
    // adding them again in sequence gives the new order; for a new box the removal does nothing.
    if (boxes != m_boxes) {
        for (SprintBox* box : std::as_const(boxes)) {
            m_boxLayout->removeWidget(box);
        }
        for (SprintBox* box : std::as_const(boxes)) {
            m_boxLayout->addWidget(box);
        }
        m_boxes = boxes;
    }
    m_noSprint->setVisible(m_boxes.isEmpty());
}

// Passes m_live to the widgets, both after a rebuild and at each step of a drag. The summary comes
// last because it counts the cards the backlog list has just been given.
void BacklogView::showLive() {
    const auto active = std::find_if(m_lists.openSprints.begin(), m_lists.openSprints.end(),
                                     [](const Ptr<Sprint>& sprint) { return sprint->state == u"active"; });
    const QString activeId = active == m_lists.openSprints.end() ? QString() : (*active)->id;
    for (SprintBox* box : std::as_const(m_boxes)) {
        const Ptr<Sprint> sprint = findSprint(m_doc, box->sprintId());
        // The second argument is true when a different sprint is the active one. With A active, A
        // gets false and B gets true; with none active, all get false.
        box->setSprint(sprint, !activeId.isEmpty() && activeId != sprint->id, m_live.value(sprint->id));
    }
    // An unchanged backlog is not set again, so a drag between two sprints leaves that list alone.
    if (m_backlogList->cards() != m_live.value(kSprintBacklog)) {
        m_backlogList->setCards(m_live.value(kSprintBacklog));
    }
    const QString target = m_drag ? m_drag->target : QString();
    for (CardRowList* list : allLists()) {
        // A list is marked only when it is the target as a whole. Over one of its rows the target
        // is a card id, which does not match.
        list->setTargeted(target == containerId(list->key()));
        list->update();
    }
    refreshSummary();
}

// Adds up the cards on show, so the figures follow a drag before anything is written. Cards with 3
// points, 5 points and no estimate give 3 cards, 8 pt and 1 to estimate; an estimate of 0 counts
// as estimated.
void BacklogView::refreshSummary() {
    const QStringList& ids = m_backlogList->cards();
    double total = 0;
    int unestimated = 0;
    for (const QString& id : ids) {
        const Ptr<Card> card = m_cards.value(id);
        if (card && card->points) {
            total += *card->points;
        } else if (card) {
            ++unestimated;
        }
    }
    QString text = tr("%1 card · %2 pt").arg(ids.size()).arg(numberText(total));
    if (unestimated > 0) {
        text += tr(" · %1 da stimare").arg(unestimated);
    }
    m_summary->setText(text);
}

// The chart and its legend take turns with the text for an empty chart. The average is hidden
// separately, whenever there is none to show.
void BacklogView::refreshVelocity() {
    const QString& boardId = m_board->id;
    const VelocityChart chart = velaro::velocityChart(m_doc, boardId);
    m_velocity->setChart(chart);
    m_velocity->setVisible(!chart.columns.isEmpty());
    m_legend->setVisible(!chart.columns.isEmpty());
    m_velocityEmpty->setVisible(chart.columns.isEmpty());
    const std::optional<qint64> average = averageVelocity(m_doc, boardId);
    m_average->setVisible(average.has_value());
    if (average) {
        m_average->setText(tr("media ultimi sprint: ") + QStringLiteral("<b>%1</b>").arg(tr("%1 pt").arg(*average)));
    }

    // takeAt() hands over the layout item, and deleting the item does not delete its widget, so
    // both are deleted here.
    while (QLayoutItem* item = m_closedLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<Ptr<Sprint>> closed;
    for (const Ptr<Sprint>& sprint : sprintsNewestFirst(m_doc, boardId)) {
        // Keeps the first four closed sprints in the order the list gives them.
        if (sprint->state == u"closed" && closed.size() < 4) {
            closed.append(sprint);
        }
    }
    const Clock& clock = m_store.clock();
    const QString year = QString::number(clock.today().year());
    for (const Ptr<Sprint>& sprint : std::as_const(closed)) {
        auto* line = new QWidget(m_closedLines);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        // The flag is true for dates outside the current year: if today is in 2025, `2024-12-20`
        // passes true and `2025-03-01` false.
        const auto day = [&](const QString& date) { return dateLabel(date, !date.startsWith(year), clock); };
        // All three texts go into one arg() call, which replaces the markers in a single pass. In
        // chained calls, a sprint name containing `%2` would be taken for a marker.
        row->addWidget(themedLabel(tr("%1 · %2–%3").arg(sprint->name, day(sprint->startDate), day(sprint->endDate)), 12,
                                   QFont::Normal, ThemeColor::Ink2, line));
        row->addStretch(1);
        row->addWidget(themedLabel(
            tr("%1/%2 pt")
                .arg(numberText(sprint->completedPoints.value_or(0)), numberText(sprint->committedPoints.value_or(0))),
            12, QFont::Medium, ThemeColor::Ink, line));
        m_closedLayout->addWidget(line);
    }
    m_closedLines->setVisible(!closed.isEmpty());
}

SprintBox* BacklogView::sprintBox(const QString& sprintId) const {
    for (SprintBox* box : m_boxes) {
        if (box->sprintId() == sprintId) {
            return box;
        }
    }
    return nullptr;
}

// The order is that of the screen, backlog first and then the boxes from top to bottom. Arrow keys
// and focusNeighbour() rely on it to find the next list.
QList<CardRowList*> BacklogView::allLists() const {
    QList<CardRowList*> lists{m_backlogList};
    for (SprintBox* box : m_boxes) {
        lists.append(box->list());
    }
    return lists;
}

// Null for a sprint that has no box, so callers have to test the result.
CardRowList* BacklogView::listOf(const QString& key) const {
    if (key == kSprintBacklog) {
        return m_backlogList;
    }
    SprintBox* box = sprintBox(key);
    return box ? box->list() : nullptr;
}

// Searches the working lists and not the document, so during a drag it tells where the card is
// shown. Empty if no list holds it.
QString BacklogView::liveKeyOf(const QString& cardId) const {
    for (auto list = m_live.cbegin(); list != m_live.cend(); ++list) {
        if (list->contains(cardId)) {
            return list.key();
        }
    }
    return {};
}

// Changes only the working copy; the caller has to run showLive() for it to be seen. An unknown
// card or list is ignored, and the contains() test keeps operator[] from adding a list under an
// unknown key.
void BacklogView::moveLive(const QString& cardId, const QString& toKey, qsizetype index) {
    const QString from = liveKeyOf(cardId);
    if (from.isEmpty() || !m_live.contains(toKey)) {
        return;
    }
    QStringList& source = m_live[from];
    if (from == toKey) {
        // The card itself counts here, so the last valid index is size - 1: in a, b, c, moving a
        // to 2 gives b, c, a. In another list the index may equal the size, which appends the
        // card.
        source.move(source.indexOf(cardId), std::clamp<qsizetype>(index, 0, source.size() - 1));
        return;
    }
    source.removeAll(cardId);
    QStringList& target = m_live[toKey];
    target.insert(std::clamp<qsizetype>(index, 0, target.size()), cardId);
}

// Takes both the press and the current position: the grab offset comes from the press, so the row
// does not jump by the distance the pointer covered before the drag began. Nothing starts if a
// drag is running or the card is not in the list.
void BacklogView::startPointerDrag(CardRowList* list, const QString& cardId, const QPointF& pressGlobalPos,
                                   const QPointF& globalPos) {
    const Ptr<Card> card = m_cards.value(cardId);
    const int index = list->indexOf(cardId);
    if (!card || index < 0 || m_drag) {
        return;
    }
    // rowRect() is in the list's coordinates; a drag works in those of the view, since its targets
    // lie in different lists.
    const QRectF row = QRectF(list->rowRect(index)).translated(QPointF(list->mapTo(this, QPoint(0, 0))));
    const QPointF press = mapFromGlobal(pressGlobalPos);
    // The target starts as the card itself, so resting on its own slot does not count as a move.
    m_drag = Drag{cardId, list->key(), false, press - row.topLeft(), row, cardId};
    m_floating->showAt(card->title.trimmed().isEmpty() ? CardRowList::tr("Senza titolo") : card->title, row);
    setCursor(Qt::ClosedHandCursor);
    list->update(); // the row's slot dims
    // Catches up at once with where the pointer already is.
    movePointerDrag(globalPos);
}

void BacklogView::movePointerDrag(const QPointF& globalPos) {
    if (!m_drag || m_drag->keyboard) {
        return;
    }
    m_drag->box.moveTopLeft(mapFromGlobal(globalPos) - m_drag->grab);
    m_floating->place(m_drag->box);
    updateTarget();
}

// Collects the lists and their rows in view as drop targets, asks closestTarget() for the one that
// fits the floating box, and moves the card in m_live accordingly. The rows make way during the
// drag, and the drop only has to save what is already shown.
void BacklogView::updateTarget() {
    QList<DropTarget> targets;
    for (CardRowList* list : allLists()) {
        if (!list->isVisibleTo(this)) {
            continue; // a collapsed box takes nothing
        }
        const QPoint origin = list->mapTo(this, QPoint(0, 0));
        // The list as a whole is a target too, marked by the last flag; without it an empty list
        // could not receive a card.
        targets.append(
            DropTarget{containerId(list->key()), list->key(), QRectF(list->rect()).translated(origin), true});
        // Only the rows in view: a long backlog costs what the screen shows.
        const QRect seen = list->visibleRegion().boundingRect();
        // With no row in view, the list itself stays a target.
        if (seen.isEmpty() || list->cards().isEmpty()) {
            continue;
        }
        // Integer division gives the rows that hold the first and the last visible pixel. The last
        // one is limited to the cards there are, as the visible part may reach below them.
        const int first = seen.top() / CardRowList::kRowHeight;
        const int last = std::min(int(list->cards().size()) - 1, seen.bottom() / CardRowList::kRowHeight);
        for (int index = first; index <= last; ++index) {
            targets.append(
                DropTarget{list->cards()[index], list->key(), QRectF(list->rowRect(index)).translated(origin), false});
        }
    }
    const std::optional<DropTarget> target = closestTarget(m_drag->box, targets);
    if (!target) {
        return;
    }
    const QString current = liveKeyOf(m_drag->cardId);
    // Over a row, the card moves unless the row is its own. Over a list it moves only if it is not
    // in there yet; otherwise passing the free space of its own list would send it to the end.
    const bool moves = !target->column ? target->id != m_drag->cardId : target->groupKey != current;
    if (!moves && target->id == m_drag->target) {
        return; // the lists stay as they are shown
    }
    if (!target->column && moves) {
        // The index is looked up before the move. Within a list the card takes the row's place: in
        // a, b, c, dragging a over c gives b, c, a. Coming from another list, it goes in front of
        // the row.
        moveLive(m_drag->cardId, target->groupKey, m_live.value(target->groupKey).indexOf(target->id));
    } else if (moves) {
        moveLive(m_drag->cardId, target->groupKey, m_live.value(target->groupKey).size());
    }
    m_drag->target = target->id;
    showLive();
}

void BacklogView::endPointerDrag(const QPointF& globalPos) {
    if (!m_drag || m_drag->keyboard) {
        return;
    }
    // Applies the release position first, so the drop does not depend on the last move event.
    movePointerDrag(globalPos);
    finishDrop();
}

void BacklogView::startKeyboardDrag(CardRowList* list, const QString& cardId) {
    if (m_drag || !m_cards.contains(cardId)) {
        return;
    }
    // The grab offset and the box stay empty, as no floating copy is shown: the row itself moves
    // through the lists.
    m_drag = Drag{cardId, list->key(), true, {}, {}, cardId};
    showLive();
}

// Returns whether the key was used. Escape cancels either kind of drag, but a pointer drag leaves
// all other keys to the caller.
bool BacklogView::keyboardDragKey(int key) {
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
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishDrop();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int step = key == Qt::Key_Up ? -1 : 1;
        const QString current = liveKeyOf(id);
        const qsizetype index = m_live.value(current).indexOf(id);
        const qsizetype to = index + step;
        if (to >= 0 && to < m_live.value(current).size()) {
            moveLive(id, current, to);
        } else {
            // Past the end of a list: into the next list along the screen, at its near end.
            const QList<CardRowList*> lists = allLists();
            qsizetype at = -1;
            for (qsizetype i = 0; i < lists.size(); ++i) {
                at = lists[i]->key() == current ? i : at;
            }
            // Down on the last backlog card puts it first in the top sprint's list, and Up from
            // there puts it back at the end of the backlog.
            const qsizetype next = at + step;
            // At either end of the screen the card stays where it is and is still held.
            if (at < 0 || next < 0 || next >= lists.size()) {
                return true;
            }
            const QString nextKey = lists[next]->key();
            moveLive(id, nextKey, step < 0 ? m_live.value(nextKey).size() : 0);
        }
        // Naming the card as the target removes the mark from any list.
        m_drag->target = id;
        showLive();
        // The card may now be in another list, so the focus has to follow it for the next key to
        // arrive there.
        if (CardRowList* list = listOf(liveKeyOf(id))) {
            list->focusCard(id);
        }
        break;
    }
    default:
        return true; // the card is held: other keys do nothing meanwhile
    }
    return true;
}

void BacklogView::cancelDrag() {
    if (!m_drag) {
        return;
    }
    const QString id = m_drag->cardId;
    // m_drag is cleared before the rebuild, so that showLive() no longer marks a target. The
    // rebuild uses the latest snapshot, including one that arrived during the drag.
    endDrag();
    m_floating->hide();
    rebuild();
    if (CardRowList* list = listOf(liveKeyOf(id))) {
        list->focusCard(id);
    }
}

// The floating row is left to the callers: a cancel hides it at once, while a drop may let it
// settle.
void BacklogView::endDrag() {
    m_drag.reset();
    unsetCursor();
}

// Needs a running drag. What is needed from m_drag is copied first, since endDrag() clears it, and
// the drag ends before the write because setBoard() puts off its rebuild for as long as one is
// running.
void BacklogView::finishDrop() {
    const QString id = m_drag->cardId;
    const bool keyboard = m_drag->keyboard;
    const QString container = liveKeyOf(id);
    const QStringList order = m_live.value(container);
    endDrag();
    const WorkspaceDocument before = m_store.data();
    if (!container.isEmpty()) {
        planCard(m_store, id, container, order);
    }
    if (m_store.data().cards == before.cards) {
        // Without a change in the store no new document can be expected to reset m_live, which
        // still holds the dragged order.
        rebuild(); // nothing written: the lists go back to the document's
    } else if (m_pendingRebuild) {
        // A document held back during the drag is still waiting. If the write had already led to a
        // rebuild, the flag would be clear.
        rebuild();
    }
    // Looked up again after the rebuilds, which may have put the card in a different list from the
    // one it was dropped on.
    CardRowList* list = listOf(liveKeyOf(id));
    if (keyboard && list) {
        list->focusCard(id);
    }
    if (!keyboard) {
        // The copy flies only to a row that exists and can be seen. In a collapsed box or without
        // a row it has nowhere to land and is hidden.
        const int index = list ? list->indexOf(id) : -1;
        index >= 0 && list->isVisibleTo(this)
            ? m_floating->settle(QRectF(list->rowRect(index)).translated(QPointF(list->mapTo(this, QPoint(0, 0)))))
            : m_floating->hide();
    }
}

// Skips empty and collapsed lists and enters the next one at its near end: the first card going
// down, the last going up. False means there is none further on and the focus has not moved.
bool BacklogView::focusNeighbour(CardRowList* from, int step) {
    const QList<CardRowList*> lists = allLists();
    for (qsizetype i = lists.indexOf(from) + step; i >= 0 && i < lists.size(); i += step) {
        CardRowList* list = lists[i];
        if (list->isVisibleTo(this) && !list->cards().isEmpty()) {
            list->focusCard(step > 0 ? list->cards().first() : list->cards().last());
            return true;
        }
    }
    return false;
}

void BacklogView::openCard(const QString& cardId) {
    m_store.openCard(cardId);
}

// A title of blanks alone creates nothing and leaves the field as it is. After a card is created
// the field is emptied, ready for the next story.
void BacklogView::submitQuickAdd() {
    const QString title = m_quickAdd->text().trimmed();
    if (title.isEmpty() || !m_board) {
        return;
    }
    createCard(m_store, m_board->id,
               {{QStringLiteral("title"), title}, {QStringLiteral("type"), QStringLiteral("story")}});
    m_quickAdd->clear();
}

} // namespace velaro
