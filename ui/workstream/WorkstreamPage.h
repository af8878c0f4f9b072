#pragma once

#include "core/document/FieldChanges.h"
#include "core/overview/WorkstreamFigures.h"
#include "core/store/AppStore.h"

#include <QAbstractButton>
#include <QWidget>

class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace velaro {

class CloudService;
class ColorSwatches;
class IconPicker;
class InlineField;
class Select;

// A board of the workstream page: icon and title, its active sprint, the stacked category bar and its counts. A
// click opens the board.
class WorkstreamBoardTile : public QAbstractButton {
    Q_OBJECT

public:
    WorkstreamBoardTile(AppStore& store, const BoardFigures& figures, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(280, 104); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRectF barRect() const;

    BoardFigures m_figures;
};

// One workstream: its editable name, description and properties, the totals of its cards by category, its boards,
// the roadmap initiatives in lanes linked to it, and its notes.
class WorkstreamPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kNotes = 8;

    // Without a server client the page has no status report button.
    WorkstreamPage(AppStore& store, const Route& route, QWidget* parent = nullptr, CloudService* cloud = nullptr);

    const QString& workstreamId() const { return m_workstreamId; }
    QLabel* titleLabel() const { return m_title; }
    InlineField* nameField() const { return m_name; }
    InlineField* descriptionField() const { return m_description; }
    Select* ownerSelect() const { return m_owner; }
    Select* roleSelect() const { return m_role; }
    Select* statusSelect() const { return m_status; }
    QList<QLabel*> totalLabels() const { return m_totals; }

private:
    QWidget* buildPage();
    QWidget* buildHero();
    void refresh();
    void showBoards(const WorkstreamFigures& figures);
    void showRoadmap(const WorkstreamFigures& figures);
    void showNotes(const WorkstreamFigures& figures);
    void confirmDelete();
    void newRoadmap();
    void edit(const FieldChanges& changes, bool coalesce);

    AppStore& m_store;
    CloudService* m_cloud;
    QString m_workstreamId;
    QStackedLayout* m_screens;
    QWidget* m_missing;
    QWidget* m_content;
    QWidget* m_hero;
    QLabel* m_headerIcon;
    QLabel* m_title;
    IconPicker* m_icon;
    InlineField* m_name;
    InlineField* m_description;
    Select* m_owner;
    Select* m_role;
    Select* m_status;
    ColorSwatches* m_color;
    QList<QLabel*> m_totals;
    QGridLayout* m_boards;
    QVBoxLayout* m_roadmap;
    QVBoxLayout* m_notes;
    bool m_populatingSelects = false;
    std::optional<WorkstreamFigures> m_shown;
    RecordList<Person> m_shownPeople;
};

} // namespace velaro
