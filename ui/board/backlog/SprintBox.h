#pragma once

#include "core/document/Sprint.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace velaro {

class BacklogView;
class Button;
class Chip;
class CardRowList;
class DateField;
class InlineField;
class Popover;

// An open sprint on the planning screen: the head with its name, state, figures and actions, and, expanded, its
// dates, goal and cards. The active sprint is tinted teal.
class SprintBox : public QWidget {
    Q_OBJECT

public:
    SprintBox(BacklogView& view, const Ptr<Sprint>& sprint, QWidget* parent = nullptr);

    QString sprintId() const { return m_sprint->id; }
    // The sprint as it is now, whether another sprint of the board is active, and the ids its list shows.
    void setSprint(const Ptr<Sprint>& sprint, bool otherActive, const QStringList& cards);
    // The figures of the head, from the cards the list shows now (also while dragging).
    void refreshFigures();
    CardRowList* list() const { return m_list; }
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

    Button* startButton() const { return m_start; }
    Button* closeButton() const { return m_close; }
    Button* openBoardButton() const { return m_openBoard; }
    QToolButton* menuButton() const { return m_more; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openMenu();
    void confirmDelete();
    void openCloseDialog();

    BacklogView& m_view;
    Ptr<Sprint> m_sprint;
    bool m_collapsed = false;
    QToolButton* m_chevron;
    InlineField* m_name;
    Chip* m_state;
    QLabel* m_figures;
    Button* m_start;
    Button* m_openBoard;
    Button* m_close;
    QToolButton* m_more;
    QWidget* m_actions;
    QWidget* m_details;
    DateField* m_startDate;
    DateField* m_endDate;
    QLineEdit* m_goal;
    CardRowList* m_list;
    QPointer<Popover> m_menu;
};

} // namespace velaro
