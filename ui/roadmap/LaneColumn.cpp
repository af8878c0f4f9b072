/*
 * Shows a roadmap's lanes as a column of labelled rows and turns clicks and edits on them into
 * store operations. LaneColumn::setLanes is the way in: it matches rows to lanes by id, hands them
 * their lane when the data changed, and places them at the tops and heights it is given. A row
 * keeps a copy of its lane for painting and for its menu, but never changes that copy when the
 * user edits. Edits go to the store by roadmap and lane id, and a row takes on new values only
 * through setLane.
 */
#include "ui/roadmap/LaneColumn.h"

#include "core/overview/WorkstreamFigures.h"
#include "core/roadmap/RoadmapOperations.h"
#include "ui/roadmap/RoadmapTimeline.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace velaro {

namespace {

// Left inset shared by the lane names and the column heading, so their boxes start at the same x.
constexpr int kRowPadding = 14;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// LaneRow

LaneRow::LaneRow(AppStore& store, const QString& roadmapId, QWidget* parent)
    : QWidget(parent), m_store(store), m_roadmapId(roadmapId) {
    setAttribute(Qt::WA_Hover);
    repaintOnThemeChange(this);
    m_name = new InlineField(InlineField::Mode::SingleLine, this);
    m_name->setObjectName(QStringLiteral("laneName"));
    m_name->setAccessibleName(tr("Nome del flusso"));
    m_name->setTextFont(uiFont(14, QFont::DemiBold));
    setTextColor(m_name, ThemeColor::Ink);
    // Only text that arrives while the field has focus is stored. setLane sets the text only
    // without focus, so a refresh cannot come back as a rename. The coalesce key holds the lane
    // id, which keeps renames of different lanes apart.
    connect(m_name, &InlineField::edited, this, [this](const QString& value) {
        if (m_name->hasFocus()) {
            editLane(m_store, m_roadmapId, m_lane.id, QStringLiteral("Rinomina flusso"),
                     {{QStringLiteral("name"), value}},
                     {.history = true, .coalesce = QStringLiteral("lane:") + m_lane.id});
        }
    });
    m_workstream = new QLabel(this);
    m_workstream->setObjectName(QStringLiteral("laneWorkstream"));
    m_workstream->setFont(uiFont(11));
    setTextColor(m_workstream, ThemeColor::Ink3);
    m_add = iconButton(QStringLiteral("laneAdd"), LineIcon::Plus, tr("Nuova iniziativa nel flusso"), this, 24);
    connect(m_add, &QToolButton::clicked, this, [this] {
        createInitiative(m_store, m_roadmapId, {{QStringLiteral("laneId"), m_lane.id}});
    });
    m_more = iconButton(QStringLiteral("laneMore"), LineIcon::Ellipsis, tr("Altre azioni"), this, 24);
    connect(m_more, &QToolButton::clicked, this, &LaneRow::openMenu);
    m_add->hide();
    m_more->hide();
    // Shown while the keyboard is in the row too, so Tab from the name reaches them.
    connect(qApp, &QApplication::focusChanged, this, &LaneRow::showButtons);
}

// Has to run before the row is used, because painting, the menu and the edits all read m_lane. It
// also gives the row its object name, whose absence tells setLanes that a row has not been filled
// yet.
void LaneRow::setLane(const Lane& lane, int index, int laneCount) {
    m_lane = lane;
    m_index = index;
    m_laneCount = laneCount;
    setObjectName(QStringLiteral("lane:") + lane.id);
    // A focused field keeps what the user is typing, even if the lane's name differs.
    if (!m_name->hasFocus() && m_name->text() != lane.name) {
        m_name->setText(lane.name);
    }
    // An id that finds no workstream hides the label, just as a lane without a link does.
    const Ptr<Workstream> workstream =
        lane.workstreamId ? findWorkstream(m_store.data(), *lane.workstreamId) : Ptr<Workstream>();
    m_workstream->setText(workstream ? (workstream->icon.isEmpty() ? QString() : workstream->icon + u' ') +
                                           workstreamTitle(*workstream)
                                     : QString());
    m_workstream->setVisible(workstream != nullptr);
    // Two 24 px buttons with a 4 px gap make 52. The plus starts at kWidth - 58 and the menu
    // button at kWidth - 30, while the name ends at kWidth - 60, 2 px short of the plus.
    const int buttons = 2 * 24 + 4;
    // The name's height follows its width, so the width is set first.
    m_name->setFixedWidth(LaneColumn::kWidth - kRowPadding - buttons - 8);
    m_name->move(kRowPadding, 10);
    m_workstream->setGeometry(kRowPadding + 4, 36, LaneColumn::kWidth - kRowPadding - 12, 16);
    m_add->move(LaneColumn::kWidth - buttons - 6, 14);
    m_more->move(LaneColumn::kWidth - 24 - 6, 14);
    update();
}

// Null until the menu is first opened, and again once the popover has been destroyed, since m_menu
// is a QPointer.
Popover* LaneRow::menu() const {
    return m_menu;
}

void LaneRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().tone(m_lane.color).strong);
    painter.drawRoundedRect(QRectF(4, 10, 4, height() - 20), 2, 2);
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}

void LaneRow::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    showButtons();
}

void LaneRow::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    showButtons();
}

// The open menu counts as well, because the pointer leaves the row when it moves into the popover.
// Focus anywhere in the application triggers this, so a row also hides its buttons when focus goes
// elsewhere.
void LaneRow::showButtons() {
    const QWidget* focused = QApplication::focusWidget();
    const bool shown = underMouse() || (m_menu && m_menu->isOpen()) || (focused && isAncestorOf(focused));
    m_add->setVisible(shown);
    m_more->setVisible(shown);
}

// Builds a new popover on each opening, so ticks and enabled states come from the lane as it is
// now. The previous one goes through deleteLater, which lets any of its handlers still running
// finish first.
void LaneRow::openMenu() {
    if (m_menu) {
        m_menu->deleteLater();
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("laneMenu"));
    m_menu = popover;
    connect(popover, &Popover::closed, this, &LaneRow::showButtons);
    auto* menu = new Menu;
    // The colour, link and move actions carry these by value, so they stay aimed at the lane the
    // menu was opened for and do not read the row when they run.
    AppStore* store = &m_store;
    const QString roadmapId = m_roadmapId;
    const QString laneId = m_lane.id;

    menu->addHeading(tr("Colore"));
    auto* colors = new ColorSwatches(menu);
    colors->setObjectName(QStringLiteral("laneColor"));
    colors->setChosen(m_lane.color);
    connect(colors, &ColorSwatches::colorPicked, popover, [store, roadmapId, laneId, popover](const QString& color) {
        popover->close();
        editLane(*store, roadmapId, laneId, QStringLiteral("Colore flusso"), {{QStringLiteral("color"), color}});
    });
    menu->addWidget(colors);

    menu->addHeading(tr("Workstream collegato"));
    // The outer lambda captures by reference because it is called only within this method; the
    // action it registers runs later and therefore copies what it needs.
    const auto link = [&](MenuItem* item, const QJsonValue& workstreamId) {
        closeThenRun(item, popover, [store, roadmapId, laneId, workstreamId] {
            editLane(*store, roadmapId, laneId, QStringLiteral("Collega workstream"),
                     {{QStringLiteral("workstreamId"), workstreamId}});
        });
    };
    MenuItem* none = menu->addItem(tr("Nessuno"));
    none->setObjectName(QStringLiteral("laneWorkstream:none"));
    none->setTicked(!m_lane.workstreamId);
    // Unlinking sends an explicit null for workstreamId rather than leaving the field out of the
    // change.
    link(none, QJsonValue(QJsonValue::Null));
    for (const Ptr<Workstream>& workstream : m_store.data().workstreams) {
        MenuItem* item = menu->addItem(workstreamTitle(*workstream), workstream->icon);
        item->setObjectName(QStringLiteral("laneWorkstream:") + workstream->id);
        // An unlinked lane equals no id here, so only the "none" item is ticked. A link to a
        // workstream that is not in the list ticks nothing at all.
        item->setTicked(m_lane.workstreamId == workstream->id);
        link(item, workstream->id);
    }
    menu->addSeparator();
    MenuItem* up = menu->addItem(tr("Sposta su"), LineIcon::ArrowUp);
    up->setObjectName(QStringLiteral("laneUp"));
    // The index counts from 0: of three lanes, 0 cannot move up and 2 cannot move down, and a
    // single lane can do neither.
    up->setEnabled(m_index > 0);
    closeThenRun(up, popover, [store, roadmapId, laneId] { moveLane(*store, roadmapId, laneId, -1); });
    MenuItem* down = menu->addItem(tr("Sposta giù"), LineIcon::ArrowDown);
    down->setObjectName(QStringLiteral("laneDown"));
    down->setEnabled(m_index < m_laneCount - 1);
    closeThenRun(down, popover, [store, roadmapId, laneId] { moveLane(*store, roadmapId, laneId, 1); });
    MenuItem* remove = menu->addItem(tr("Elimina flusso"), LineIcon::Trash);
    remove->setObjectName(QStringLiteral("laneDelete"));
    remove->setDanger(true);
    closeThenRun(remove, popover, [this] { confirmDelete(); });

    popover->setContent(menu);
    popover->open(PopoverAnchor::at(m_more));
    // Run again now that the menu is open, so the buttons stay visible while it is.
    showButtons();
}

// Reads the roadmap from the store at this moment, so the number in the question is current. If
// the roadmap is gone, no question is asked; if the lane has no initiatives, the second sentence
// is left empty.
void LaneRow::confirmDelete() {
    const Ptr<Roadmap> roadmap = findRoadmap(m_store.data(), m_roadmapId);
    if (!roadmap) {
        return;
    }
    const auto count = std::count_if(roadmap->items.cbegin(), roadmap->items.cend(),
                                     [&](const Initiative& item) { return item.laneId == m_lane.id; });
    // The answer comes later, so the continuation works from these copies instead of the row's
    // members.
    AppStore* store = &m_store;
    const QString roadmapId = m_roadmapId;
    const QString laneId = m_lane.id;
    confirm(tr("Eliminare il flusso “%1”?").arg(m_lane.name),
            count > 0 ? tr("Verranno eliminate anche %1 iniziative.").arg(count) : QString(), tr("Elimina"), true)
        .then(this, [store, roadmapId, laneId](bool yes) {
            if (yes) {
                deleteLane(*store, roadmapId, laneId);
            }
        });
}

// ---------------------------------------------------------------------------------------------------------------
// LaneColumn

LaneColumn::LaneColumn(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("laneColumn"));
    setFixedWidth(kWidth);
    repaintOnThemeChange(this);
    // Rows and the add button are children of this widget, which starts below the heading. Rows
    // scrolled upwards are thus clipped at its top edge instead of covering the heading.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("laneColumnBody"));
    m_addLane = new Button(tr("Aggiungi flusso"), Button::Style::Ghost, m_body);
    m_addLane->setObjectName(QStringLiteral("laneAddLane"));
    m_addLane->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    m_addLane->setIconSize(iconBesideLabelSize(14));
    connect(m_addLane, &Button::clicked, this, [this] {
        if (m_roadmap) {
            addLane(m_store, m_roadmap->id, QStringLiteral("Nuovo flusso"), QStringLiteral("sky"));
        }
    });
}

// Called for scrolling as well as for new data. Rows are reused by lane id, so a name being edited
// keeps its field and focus, and a pure scroll only moves them.
void LaneColumn::setLanes(const Ptr<Roadmap>& roadmap, const QList<TimelineLane>& placed, int scroll) {
    // Compared with the previous call's values, so this must come before the two assignments
    // below. The workstreams count because the rows show their titles and icons.
    const bool lanesChanged = !m_roadmap || !roadmap || m_roadmap->lanes != roadmap->lanes ||
                              m_roadmap->id != roadmap->id || m_workstreams != m_store.data().workstreams;
    m_roadmap = roadmap;
    m_workstreams = m_store.data().workstreams;
    QHash<QString, LaneRow*> rows;
    double bottom = 0;
    if (roadmap) {
        // Lanes and bands are paired by position, and the shorter list ends the loop.
        for (qsizetype i = 0; i < roadmap->lanes.size() && i < placed.size(); ++i) {
            const Lane& lane = roadmap->lanes[i];
            // Taking the row out of m_rows leaves behind only those whose lanes were not placed;
            // they are deleted after the loop. With no roadmap, that is every row.
            LaneRow* row = m_rows.take(lane.id);
            if (!row) {
                row = new LaneRow(m_store, roadmap->id, m_body);
                // A child added to a parent that is already visible stays hidden until it is
                // shown.
                row->show();
            }
            if (lanesChanged || row->objectName().isEmpty()) {
                row->setLane(lane, int(i), int(roadmap->lanes.size()));
            }
            // Relative to the body: a band at 120 with a scroll of 50 puts the row at y 70.
            row->setGeometry(0, int(placed[i].top) - scroll, kWidth, int(placed[i].height));
            rows.insert(lane.id, row);
            bottom = placed[i].top + placed[i].height;
        }
    }
    qDeleteAll(m_rows);
    m_rows = rows;
    // Sits directly under the last placed band: top 200, height 80 and scroll 50 give y 230.
    // Without lanes, bottom is 0.
    m_addLane->setGeometry(8, int(bottom) - scroll, kWidth - 16, int(RoadmapTimeline::kAddLaneHeight));
}

void LaneColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int top = int(RoadmapTimeline::kTop);
    // The height is held at 0 when the column is shorter than its heading.
    m_body->setGeometry(0, top, kWidth, std::max(0, height() - top));
}

void LaneColumn::wheelEvent(QWheelEvent* event) {
    // Vertical turns without Shift go to the timeline's scroll bar and are accepted here, so they
    // do not travel on to the parent. Sideways or Shift turns, and any turn before a bar is set,
    // take the default path.
    if (m_verticalScroll && event->angleDelta().y() != 0 && !event->modifiers().testFlag(Qt::ShiftModifier)) {
        QApplication::sendEvent(m_verticalScroll, event);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

void LaneColumn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().color(ThemeColor::BgSurface));
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
    const double head = RoadmapTimeline::kTop;
    // The half pixel centres the 1 px line on the last pixel row of the heading, directly above
    // the body.
    painter.drawLine(QPointF(0, head - 0.5), QPointF(width(), head - 0.5));
    painter.setFont(uiFont(11, QFont::DemiBold));
    painter.setPen(theme().color(ThemeColor::Ink3));
    painter.drawText(QRectF(kRowPadding, head - 30, width() - kRowPadding, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("Flussi").toUpper());
}

} // namespace velaro
