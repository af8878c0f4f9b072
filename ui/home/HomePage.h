#pragma once

#include "core/overview/HomeSummary.h"
#include "core/store/AppStore.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace velaro {

class BriefingPanel;
class CloudService;
class DayWatch;
class HomePanel;
class QuickTodoField;
class TodoListView;

// The first page: what the day holds. A greeting with the summary line and the quick actions, panels of today's
// todos, cards in progress, blocked cards, active sprints, deadlines, recent notes and roadmap alerts, and a card
// per workstream. Everything comes from the document on every change; a panel redraws only when what it lists
// changed.
class HomePage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPanelCards = 8;
    static constexpr int kPanelTodos = 8;
    static constexpr int kPanelDeadlines = 7;
    static constexpr int kMaxWidth = 1180;

    // Without a server client the page shows none of the assistant's controls.
    HomePage(AppStore& store, const Route& route, QWidget* parent = nullptr, CloudService* cloud = nullptr);

    QLabel* greetingLabel() const { return m_greeting; }
    QLabel* summaryLabel() const { return m_summaryLine; }
    QLabel* dateLabel() const { return m_date; }
    HomePanel* panel(const QString& objectName) const;
    QuickTodoField* quickTodoField() const { return m_quick; }
    TodoListView* todoList() const { return m_todos; }
    BriefingPanel* briefing() const { return m_briefing; }

private:
    QWidget* buildHeader();
    QWidget* buildHero();
    void refresh();
    void showTodos(const HomeSummary& summary);
    void showCards(HomePanel* panel, const QList<HomeCard>& cards, qsizetype limit, bool waiting);
    void showSprints(const HomeSummary& summary);
    void showNotes(const HomeSummary& summary);
    void showRoadmap(const HomeSummary& summary);
    void showWorkstreams(const HomeSummary& summary);

    AppStore& m_store;
    CloudService* m_cloud;
    DayWatch* m_day;
    BriefingPanel* m_briefing = nullptr;
    QLabel* m_date;
    QLabel* m_greeting;
    QLabel* m_summaryLine;
    HomePanel* m_todayPanel;
    QuickTodoField* m_quick;
    TodoListView* m_todos;
    HomePanel* m_inProgress;
    HomePanel* m_blocked;
    HomePanel* m_sprints;
    HomePanel* m_deadlines;
    HomePanel* m_notes;
    HomePanel* m_roadmap;
    QGridLayout* m_workstreams;
    // What each part shows now, so that an edit elsewhere redraws nothing.
    std::optional<HomeSummary> m_shown;
    std::optional<QString> m_shownDay;
    RecordList<Person> m_shownPeople;
    RecordList<TodoList> m_shownLists;
};

} // namespace velaro
