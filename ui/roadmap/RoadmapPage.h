#pragma once

#include "core/store/AppStore.h"
#include "ui/widgets/Selector.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QStackedWidget;
class QToolButton;

namespace velaro {

class Button;
class HorizonsBoard;
class IconPicker;
class InitiativeEditor;
class InlineField;
class LaneColumn;
class Popover;
class RoadmapTimeline;
class SegmentedSwitch;

// One roadmap: the header (workstream of reference, icon, title, favourite, the menu with the workstream and the
// deletion), the toolbar (view and zoom, "Oggi", the summary, new milestone and initiative) and the timeline with
// its lane labels, or the Now / Next / Later board. The initiative open in the editor lives only while the page is
// shown.
class RoadmapPage : public QWidget {
    Q_OBJECT

public:
    RoadmapPage(AppStore& store, const Route& route, QWidget* parent = nullptr);
    ~RoadmapPage() override;

    const QString& roadmapId() const { return m_roadmapId; }
    const QString& openInitiative() const { return m_openInitiative; }
    // Opens the initiative in the editor; closing the editor clears it.
    void openInitiativeEditor(const QString& itemId);
    InitiativeEditor* initiativeEditor() const;

    RoadmapTimeline* timeline() const { return m_timeline; }
    HorizonsBoard* horizons() const { return m_horizons; }
    LaneColumn* laneColumn() const { return m_lanes; }
    InlineField* titleField() const { return m_title; }
    QLabel* summaryLabel() const { return m_summary; }
    SegmentedSwitch* viewSwitch() const { return m_view; }
    SegmentedSwitch* zoomSwitch() const { return m_zoom; }
    Popover* menu() const;

Q_SIGNALS:
    void initiativeOpened(const QString& itemId);

private:
    QWidget* buildHeader();
    QWidget* buildToolbar();
    void show(const Ptr<Roadmap>& roadmap);
    void showSummary();
    void syncLanes();
    void openMenu();
    void confirmDelete();
    void newInitiative();

    AppStore& m_store;
    QString m_roadmapId;
    QString m_openInitiative;
    // The roadmap and what its progress figures read.
    std::unique_ptr<Selector<std::tuple<Ptr<Roadmap>, RecordList<Card>, RecordList<Board>, RecordList<Workstream>>>>
        m_selector;
    QStackedLayout* m_screens;
    QWidget* m_missing;
    QWidget* m_content;
    QToolButton* m_breadcrumb;
    QLabel* m_slash;
    IconPicker* m_icon;
    InlineField* m_title;
    QToolButton* m_star;
    QToolButton* m_more;
    QPointer<Popover> m_menu;
    QPointer<InitiativeEditor> m_editor;
    SegmentedSwitch* m_view;
    SegmentedSwitch* m_zoom;
    Button* m_today;
    QLabel* m_summary;
    QStackedWidget* m_views;
    QWidget* m_timelineView;
    LaneColumn* m_lanes;
    RoadmapTimeline* m_timeline;
    QScrollArea* m_horizonsScroll;
    HorizonsBoard* m_horizons;
};

} // namespace velaro
