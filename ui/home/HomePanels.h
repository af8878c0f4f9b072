#pragma once

#include "core/overview/HomeSummary.h"
#include "core/store/AppStore.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Panel.h"

#include <QAbstractButton>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class QHBoxLayout;

namespace velaro {

// A panel of the home page: a grey icon, the title, a count badge when it has a count and an action at the right,
// then its lines, or its empty text when it has none.
class HomePanel : public Panel {
    Q_OBJECT

public:
    HomePanel(const QString& objectName, LineIcon icon, const QString& title, QWidget* parent);

    void setTitle(const QString& title);
    // A negative count shows no badge.
    void setCount(int count);
    // "Tutti" / "Tutte" with a chevron, running `action`.
    QAbstractButton* addAction(const QString& label, std::function<void()> action);
    // Replaces the lines; with none, the empty text is shown.
    void setLines(const QList<QWidget*>& lines, const QString& emptyText);
    QVBoxLayout* body() const { return m_body; }
    QLabel* countBadge() const { return m_count; }
    QLabel* emptyLabel() const { return m_empty; }
    QList<QWidget*> lines() const { return m_lines; }

private:
    QHBoxLayout* m_head;
    QLabel* m_title;
    QLabel* m_count;
    QVBoxLayout* m_body;
    QVBoxLayout* m_linesLayout;
    QLabel* m_empty;
    QList<QWidget*> m_lines;
};

// A painted line of a home panel that opens something on click: a card, a note, a sprint's board, a roadmap.
class HomeLine : public QAbstractButton {
    Q_OBJECT

public:
    explicit HomeLine(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(320, m_height); }

protected:
    void setLineHeight(int height);
    void paintFrame(QPainter& painter) const;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_height = 44;
};

// A card as the panels list it: its board's icon, the title (or "Senza titolo") and an optional second line, the
// due date chip and the column's name in its colour. A click opens the card detail.
class HomeCardRow : public HomeLine {
    Q_OBJECT

public:
    enum class SecondLine { None, Waiting };

    HomeCardRow(AppStore& store, const HomeCard& card, SecondLine second, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Clock& m_clock;
    HomeCard m_card;
    SecondLine m_second;
};

// An active sprint: its board and name, the days left, the goal, and its points as a bar. A click opens the
// board's sprint tab.
class SprintBlock : public HomeLine {
    Q_OBJECT

public:
    SprintBlock(AppStore& store, const SprintProgress& progress, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SprintProgress m_progress;
    SprintDeadline m_deadline;
};

// A recent note: its kind's icon, title and preview, and its day at the right. A click opens it.
class NoteLine : public HomeLine {
    Q_OBJECT

public:
    NoteLine(AppStore& store, const Ptr<Note>& note, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ptr<Note> m_note;
    QString m_icon;
    QString m_preview;
    QString m_day;
};

// A milestone ahead or an initiative at risk of the "Roadmap" panel. A click opens the roadmap.
class RoadmapLine : public HomeLine {
    Q_OBJECT

public:
    RoadmapLine(AppStore& store, const RoadmapMilestone& milestone, QWidget* parent = nullptr);
    RoadmapLine(AppStore& store, const RoadmapInitiative& initiative, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RoadmapLine(AppStore& store, const Ptr<Roadmap>& roadmap, QWidget* parent);

    bool m_milestone = true;
    QString m_title;
    QString m_color;
    QString m_when; // a milestone's "Domani · 5 mar"; an initiative's "A rischio · 40%"
};

// A workstream's card: tinted with its colour, its boards and cards, the stacked category bar and the counts of
// work in progress, blocked and done. A click opens the workstream page.
class WorkstreamTile : public QAbstractButton {
    Q_OBJECT

public:
    WorkstreamTile(AppStore& store, const WorkstreamOverview& overview, const Ptr<Person>& owner,
                   QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(260, 132); }
    // The tooltip of the bar segment under a point.
    QString segmentTip(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF barRect() const;

    WorkstreamOverview m_overview;
    Ptr<Person> m_owner;
};

// The dashed card that ends the workstream grid: "Nuova board", without a workstream.
class NewBoardTile : public QAbstractButton {
    Q_OBJECT

public:
    NewBoardTile(AppStore& store, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(260, 132); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velaro
