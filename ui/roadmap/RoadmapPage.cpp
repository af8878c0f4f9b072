/*
 * Builds the page for one roadmap and keeps its widgets in step with the store. The controls write
 * through the core operations, and the selector then hands the changed record to show(), which
 * fills the header, the switches and both views. The title width is also adjusted as the user
 * types, before the record comes back. Handlers look the roadmap up again through m_selector when
 * they run, because the record is replaced on change and may be gone. The timeline, the board and
 * the new-initiative button all reach the editor through openInitiativeEditor().
 */
#include "ui/roadmap/RoadmapPage.h"

#include "core/operations/FavoriteOperations.h"
#include "core/overview/WorkstreamFigures.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/roadmap/RoadmapSummary.h"
#include "core/roadmap/TimelineRange.h"
#include "ui/roadmap/HorizonsBoard.h"
#include "ui/roadmap/InitiativeEditor.h"
#include "ui/roadmap/LaneColumn.h"
#include "ui/roadmap/RoadmapTimeline.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconPicker.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Select.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Estimates the width from the number of UTF-16 units instead of measuring the font: 9 px each
// plus 20, and at least 100. Ten units give 110 px, while eight would give 92 and are raised to
// 100.
int titleWidth(const QString& title) {
    return std::max(100, 9 * int(title.size()) + 20);
}

Button* toolbarButton(const QString& objectName, const QString& label, LineIcon icon, Button::Style style,
                      QWidget* parent) {
    auto* button = new Button(label, style, parent);
    button->setObjectName(objectName);
    button->setIcon(lineIcon(icon, style == Button::Style::Primary ? ThemeColor::AccentInk : ThemeColor::Ink2, 14));
    button->setIconSize(iconBesideLabelSize(14));
    return button;
}

} // namespace

RoadmapPage::RoadmapPage(AppStore& store, const Route& route, QWidget* parent)
    : QWidget(parent), m_store(store), m_roadmapId(route.roadmapId) {
    setObjectName(QStringLiteral("roadmapPage"));
    m_screens = new QStackedLayout(this);
    m_missing = new EmptyState(QStringLiteral("🗺️"), tr("Roadmap non trovata"), this);
    m_missing->setObjectName(QStringLiteral("roadmapMissing"));
    m_screens->addWidget(m_missing);

    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildToolbar());
    m_views = new QStackedWidget(m_content);
    m_timelineView = new QWidget(m_views);
    auto* timelineRow = new QHBoxLayout(m_timelineView);
    timelineRow->setContentsMargins(0, 0, 0, 0);
    timelineRow->setSpacing(0);
    m_lanes = new LaneColumn(store, m_timelineView);
    m_timeline = new RoadmapTimeline(store, m_timelineView);
    // The lane labels receive the timeline's own vertical bar, so the timeline has to be created
    // before this call.
    m_lanes->setVerticalScrollBar(m_timeline->verticalScrollBar());
    timelineRow->addWidget(m_lanes);
    timelineRow->addWidget(m_timeline, 1);
    // syncLanes() dereferences m_selector, which is still null at this point. The timeline first
    // lays out its lanes when show() gives it the roadmap at the end of this constructor, after
    // the selector has been assigned.
    connect(m_timeline, &RoadmapTimeline::lanesChanged, this, &RoadmapPage::syncLanes);
    connect(m_timeline, &RoadmapTimeline::initiativeOpened, this, &RoadmapPage::openInitiativeEditor);
    m_views->addWidget(m_timelineView);
    m_horizonsScroll = new QScrollArea(m_views);
    m_horizonsScroll->setObjectName(QStringLiteral("horizonsScroll"));
    m_horizonsScroll->setFrameShape(QFrame::NoFrame);
    m_horizonsScroll->setWidgetResizable(true);
    m_horizonsScroll->setFocusPolicy(Qt::NoFocus);
    m_horizonsScroll->viewport()->setAutoFillBackground(false);
    // The board needs no parent here, since QScrollArea::setWidget() takes ownership of it on the
    // next line.
    m_horizons = new HorizonsBoard(store);
    m_horizonsScroll->setWidget(m_horizons);
    connect(m_horizons, &HorizonsBoard::initiativeOpened, this, &RoadmapPage::openInitiativeEditor);
    m_views->addWidget(m_horizonsScroll);
    column->addWidget(m_views, 1);
    m_screens->addWidget(m_content);

    // The id is copied so that the selecting function holds its own value and does not reach into
    // the page.
    const QString id = m_roadmapId;
    m_selector = std::make_unique<
        Selector<std::tuple<Ptr<Roadmap>, RecordList<Card>, RecordList<Board>, RecordList<Workstream>>>>(
        store, this,
        [id](const WorkspaceDocument& doc) {
            // Only the roadmap is passed on to show(). Cards, boards and workstreams are in the
            // tuple so that a change in them also counts as a change, as the progress figures and
            // the breadcrumb depend on them while the roadmap record itself may stay the same.
            return std::make_tuple(findRoadmap(doc, id), doc.cards, doc.boards, doc.workstreams);
        },
        [this](const auto& value) { show(std::get<0>(value)); });
    // The summary has its colours written into its rich text, so a theme change has to compose the
    // text again.
    connect(&theme(), &Theme::changed, this, &RoadmapPage::showSummary);
    // The first fill has to come after m_selector is assigned, because showSummary() and
    // syncLanes() both read the roadmap from it.
    show(std::get<0>(m_selector->value()));
}

RoadmapPage::~RoadmapPage() = default;

Popover* RoadmapPage::menu() const {
    // The conversion from QPointer needs the complete Popover type, which the header only
    // declares. The result is null before the first opening and again once the popover has been
    // deleted.
    return m_menu;
}

QWidget* RoadmapPage::buildHeader() {
    auto* header = new QWidget(m_content);
    header->setObjectName(QStringLiteral("roadmapHeader"));
    header->setFixedHeight(52);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 0, 16, 0);
    row->setSpacing(4);

    m_breadcrumb = headerButton(QStringLiteral("roadmapBreadcrumb"), header);
    setTextColor(m_breadcrumb, ThemeColor::Ink2);
    // The workstream is read at the time of the click, not captured, because the menu can assign
    // another one while the header stays the same.
    connect(m_breadcrumb, &QToolButton::clicked, this, [this] {
        const Ptr<Roadmap> roadmap = std::get<0>(m_selector->value());
        if (roadmap && roadmap->workstreamId) {
            m_store.navigate(Route::workstream(*roadmap->workstreamId));
        }
    });
    m_slash = new QLabel(QStringLiteral("/"), header);
    setTextColor(m_slash, ThemeColor::Ink3);
    row->addWidget(m_breadcrumb);
    row->addWidget(m_slash);

    m_icon = new IconPicker(header);
    m_icon->setObjectName(QStringLiteral("roadmapIcon"));
    m_icon->setSide(26);
    connect(m_icon, &IconPicker::iconPicked, this, [this](const QString& emoji) {
        editRoadmapFields(m_store, m_roadmapId, QStringLiteral("Icona"), {{QStringLiteral("icon"), emoji}});
    });
    row->addWidget(m_icon);

    m_title = new InlineField(InlineField::Mode::SingleLine, header);
    m_title->setObjectName(QStringLiteral("roadmapTitle"));
    m_title->setAccessibleName(tr("Titolo della roadmap"));
    m_title->setPlaceholder(tr("Senza titolo"));
    QFont titleFont = uiFont(15);
    titleFont.setWeight(QFont::Weight(650));
    m_title->setTextFont(titleFont);
    setTextColor(m_title, ThemeColor::Ink);
    // The width follows the text at once, but the store is written only while the field has focus,
    // so text that show() sets from the record is not written back as a user's edit. The coalesce
    // key is the same for each edit of this title and differs between roadmaps.
    connect(m_title, &InlineField::edited, this, [this](const QString& text) {
        m_title->setFixedWidth(titleWidth(text));
        if (m_title->hasFocus()) {
            editRoadmapFields(m_store, m_roadmapId, QStringLiteral("Rinomina roadmap"),
                              {{QStringLiteral("title"), text}},
                              {.history = true, .coalesce = QStringLiteral("rt:") + m_roadmapId});
        }
    });
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addStretch(1);

    // The figures sit in the header, where a 1440 px window leaves them room beside the toolbar's switches.
    m_summary = new QLabel(header);
    m_summary->setObjectName(QStringLiteral("roadmapSummary"));
    m_summary->setFont(uiFont(12));
    // showSummary() colours its parts with span and b tags, which would appear as plain characters
    // without this format.
    m_summary->setTextFormat(Qt::RichText);
    row->addWidget(m_summary);
    row->addSpacing(8);

    m_star = headerButton(QStringLiteral("roadmapFavorite"), header);
    m_star->setToolTip(tr("Preferiti"));
    m_star->setAccessibleName(tr("Preferiti"));
    connect(m_star, &QToolButton::clicked, this,
            [this] { toggleFavorite(m_store, FavoriteKind::Roadmap, m_roadmapId); });
    row->addWidget(m_star);
    m_more = headerButton(QStringLiteral("roadmapMenuButton"), header);
    m_more->setIcon(lineIcon(LineIcon::Ellipsis, ThemeColor::Ink2));
    m_more->setAccessibleName(tr("Altre azioni"));
    connect(m_more, &QToolButton::clicked, this, &RoadmapPage::openMenu);
    row->addWidget(m_more);
    return header;
}

QWidget* RoadmapPage::buildToolbar() {
    auto* toolbar = new QWidget(m_content);
    toolbar->setObjectName(QStringLiteral("roadmapToolbar"));
    toolbar->setFixedHeight(48);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(20, 0, 16, 8);
    row->setSpacing(8);

    // The option keys are the values stored in the roadmap's view field, and show() compares
    // against the same strings. A key changed here has to change there too.
    m_view = new SegmentedSwitch(
        {{QStringLiteral("timeline"), tr("Timeline")}, {QStringLiteral("horizons"), tr("Ora · Prossimo · Più avanti")}},
        toolbar);
    m_view->setObjectName(QStringLiteral("roadmapView"));
    m_view->setNaturalWidths(true);
    // Choosing a view only writes the field. The page itself switches when the changed record
    // arrives in show(), which keeps the stored view and the visible one together. The zoom switch
    // below works the same way.
    connect(m_view, &SegmentedSwitch::chosen, this, [this](const QString& view) {
        editRoadmapFields(m_store, m_roadmapId, QStringLiteral("Vista roadmap"), {{QStringLiteral("view"), view}},
                          {.history = false, .coalesce = {}});
    });
    row->addWidget(m_view);

    // The options come from the same scale definitions through which show() resolves the stored
    // zoom, so the key it sets matches one of these segments.
    QList<SegmentedSwitch::Option> zooms;
    for (const ZoomScale& scale : zoomScales()) {
        zooms.append({scale.key.toString(), scale.label.toString()});
    }
    m_zoom = new SegmentedSwitch(zooms, toolbar);
    m_zoom->setObjectName(QStringLiteral("roadmapZoom"));
    m_zoom->setNaturalWidths(true);
    connect(m_zoom, &SegmentedSwitch::chosen, this, [this](const QString& zoom) {
        editRoadmapFields(m_store, m_roadmapId, QStringLiteral("Zoom roadmap"), {{QStringLiteral("zoom"), zoom}},
                          {.history = false, .coalesce = {}});
    });
    row->addWidget(m_zoom);
    m_today =
        toolbarButton(QStringLiteral("roadmapToday"), tr("Oggi"), LineIcon::CircleDot, Button::Style::Ghost, toolbar);
    connect(m_today, &Button::clicked, this, [this] { m_timeline->scrollToToday(true); });
    row->addWidget(m_today);
    row->addStretch(1);

    Button* milestone = toolbarButton(QStringLiteral("roadmapNewMilestone"), tr("Milestone"), LineIcon::Diamond,
                                      Button::Style::Secondary, toolbar);
    connect(milestone, &Button::clicked, this, [this] { addMilestone(m_store, m_roadmapId); });
    row->addWidget(milestone);
    Button* initiative = toolbarButton(QStringLiteral("roadmapNewInitiative"), tr("Iniziativa"), LineIcon::Plus,
                                       Button::Style::Primary, toolbar);
    connect(initiative, &Button::clicked, this, &RoadmapPage::newInitiative);
    row->addWidget(initiative);
    return toolbar;
}

// Runs at construction and on each change the selector reports. Everything is derived again from
// the record, so calling it repeatedly with the same roadmap does no harm. A null roadmap means
// the id was not found: the placeholder is shown and both views let go of the record they held.
void RoadmapPage::show(const Ptr<Roadmap>& roadmap) {
    if (!roadmap) {
        m_screens->setCurrentWidget(m_missing);
        m_timeline->setRoadmap(nullptr);
        m_horizons->setRoadmap(nullptr);
        return;
    }
    m_screens->setCurrentWidget(m_content);
    const WorkspaceDocument& doc = m_store.data();
    // A workstream id that no longer resolves gives null here just as a missing id does, and the
    // breadcrumb and its slash are hidden in both cases.
    const Ptr<Workstream> workstream = roadmap->workstreamId ? findWorkstream(doc, *roadmap->workstreamId) : nullptr;
    m_breadcrumb->setVisible(workstream != nullptr);
    m_slash->setVisible(workstream != nullptr);
    if (workstream) {
        m_breadcrumb->setText((workstream->icon.isEmpty() ? QString() : workstream->icon + u' ') +
                              workstreamTitle(*workstream));
    }
    m_icon->setEmoji(roadmap->icon);
    // While the user is typing, the field's text wins over the record, since replacing it would
    // disturb the cursor. Setting it only when it differs avoids needless resets.
    if (!m_title->hasFocus() && m_title->text() != roadmap->title) {
        m_title->setText(roadmap->title);
    }
    // The width is taken from the field and not from the record, because the two can differ while
    // the field has focus.
    m_title->setFixedWidth(titleWidth(m_title->text()));
    m_star->setIcon(favoriteIcon(roadmap->favorite.value_or(false)));
    // Any stored value other than "horizons", an empty one included, is treated as the timeline.
    // The lines below read the switch back, so it has to be set before them.
    m_view->setValue(roadmap->view == u"horizons" ? roadmap->view : QStringLiteral("timeline"));
    m_zoom->setValue(zoomScale(roadmap->zoom).key.toString());
    const bool timeline = m_view->value() == u"timeline";
    m_zoom->setVisible(timeline);
    m_today->setVisible(timeline);
    m_views->setCurrentWidget(timeline ? m_timelineView : m_horizonsScroll);
    // Both views get the record even though one of them is hidden, so switching shows current
    // content without a separate refresh.
    m_timeline->setRoadmap(roadmap);
    m_horizons->setRoadmap(roadmap);
    showSummary();
}

// With five initiatives, two in progress, one at risk and an average of 40, the text reads "5
// iniziative · 2 in corso · 1 a rischio · avanzamento medio 40%". The part about risk is left out
// when its count is zero.
void RoadmapPage::showSummary() {
    const Ptr<Roadmap> roadmap = std::get<0>(m_selector->value());
    if (!roadmap) {
        return;
    }
    const RoadmapSummary summary = roadmapSummary(m_store.data(), *roadmap);
    const QString ink = theme().color(ThemeColor::Ink2).name();
    QString text = tr("%1 iniziative · %2 in corso").arg(summary.initiatives).arg(summary.inProgress);
    if (summary.atRisk > 0) {
        text += QStringLiteral(" · <b style=\"color:%1\">%2</b>")
                    .arg(theme().color(ThemeColor::Danger).name(), tr("%1 a rischio").arg(summary.atRisk));
    }
    text += QStringLiteral(" · ") + tr("avanzamento medio %1%").arg(summary.averagePct);
    // Both values go in through a single arg() call, which replaces the placeholders in one pass.
    // Chained calls would search the inserted text again, and that text contains a percent sign of
    // its own.
    m_summary->setText(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(ink, text));
}

// Runs after each relayout and each vertical scroll of the timeline. It passes on the lanes the
// timeline has already placed, so the labels use the same tops and heights, including those that
// shift during a drag.
void RoadmapPage::syncLanes() {
    m_lanes->setLanes(std::get<0>(m_selector->value()), m_timeline->lanes(), m_timeline->verticalScrollBar()->value());
}

void RoadmapPage::openInitiativeEditor(const QString& itemId) {
    if (m_editor) {
        // The closed handler below acts on the members and not on a captured editor. If the old
        // editor stayed connected, a late signal from it would clear the new id and delete the new
        // editor.
        m_editor->disconnect(this);
        m_editor->close();
        m_editor->deleteLater();
    }
    m_openInitiative = itemId;
    m_editor = new InitiativeEditor(m_store, m_roadmapId, itemId, this);
    // Deletion is deferred because the handler runs inside a signal of the editor itself. The
    // QPointer becomes null when the object is really gone.
    connect(m_editor, &Modal::closed, this, [this] {
        m_openInitiative.clear();
        m_editor->deleteLater();
    });
    m_editor->open();
    Q_EMIT initiativeOpened(itemId);
}

InitiativeEditor* RoadmapPage::initiativeEditor() const {
    return m_editor;
}

void RoadmapPage::newInitiative() {
    const Ptr<Roadmap> roadmap = std::get<0>(m_selector->value());
    if (!roadmap) {
        return;
    }
    // An initiative needs a lane to belong to. On a roadmap without lanes the first press
    // therefore creates only the lane, and a second press creates the initiative in it.
    if (roadmap->lanes.isEmpty()) {
        addLane(m_store, m_roadmapId, QStringLiteral("Flusso principale"), QStringLiteral("periwinkle"));
        return;
    }
    const QString id = createInitiative(m_store, m_roadmapId, {{QStringLiteral("laneId"), roadmap->lanes[0].id}});
    // An empty id means there is no new initiative, so no editor is opened.
    if (!id.isEmpty()) {
        openInitiativeEditor(id);
    }
}

void RoadmapPage::openMenu() {
    // The button works as a toggle: pressing it with the menu open closes it and builds nothing.
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    const Ptr<Roadmap> roadmap = std::get<0>(m_selector->value());
    if (!roadmap) {
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("roadmapMenu"));
    // Each opening builds a new popover from current data. Deleting it on close resets the
    // QPointer in m_menu, which is why the test at the top checks the pointer first.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    popover->setRequestedWidth(280);
    auto* menu = new Menu;
    menu->addHeading(tr("Workstream di riferimento"));
    auto* workstream = new Select(menu);
    workstream->setObjectName(QStringLiteral("roadmapWorkstream"));
    // The null QVariant marks "no workstream". The handler below turns it into a JSON null, which
    // is kept distinct from an empty string.
    workstream->addItem(tr("Trasversale (nessuno)"), QVariant());
    for (const Ptr<Workstream>& each : m_store.data().workstreams) {
        workstream->addItem((each->icon.isEmpty() ? QString() : each->icon + u' ') + workstreamTitle(*each), each->id);
    }
    // findData() returns -1 for a workstream that is no longer in the list. The maximum turns that
    // into 0, the entry for none, so the box does not appear blank.
    workstream->setCurrentIndex(std::max(0, roadmap->workstreamId ? workstream->findData(*roadmap->workstreamId) : 0));
    // QComboBox emits activated only on a user's choice, so the setCurrentIndex() above writes
    // nothing to the store.
    connect(workstream, &QComboBox::activated, this, [this, workstream] {
        const QVariant id = workstream->currentData();
        editRoadmapFields(
            m_store, m_roadmapId, QStringLiteral("Workstream roadmap"),
            {{QStringLiteral("workstreamId"), id.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(id.toString())}});
    });
    menu->addWidget(workstream);
    menu->addSeparator();
    MenuItem* remove = menu->addItem(tr("Elimina roadmap"), LineIcon::Trash);
    remove->setObjectName(QStringLiteral("roadmapDelete"));
    remove->setDanger(true);
    closeThenRun(remove, popover, [this] { confirmDelete(); });
    popover->setContent(menu);
    m_menu = popover;
    popover->open(PopoverAnchor::at(m_more));
}

void RoadmapPage::confirmDelete() {
    const Ptr<Roadmap> roadmap = std::get<0>(m_selector->value());
    if (!roadmap) {
        return;
    }
    // The answer arrives later, so the continuation carries the store and the id as its own values
    // and does not read the page's members.
    AppStore* store = &m_store;
    const QString id = m_roadmapId;
    confirm(tr("Eliminare “%1”?").arg(roadmap->title), tr("Le card collegate alle iniziative non vengono eliminate."),
            tr("Elimina"), true)
        .then(this, [store, id](bool yes) {
            if (yes) {
                deleteRoadmap(*store, id);
            }
        });
}

} // namespace velaro
