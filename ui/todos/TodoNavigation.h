#pragma once

#include "core/todos/SmartLists.h"
#include "ui/widgets/LineIcons.h"

#include <optional>

#include <QWidget>

class QToolButton;

namespace velaro {

// The line icon a smart list is drawn with.
std::optional<LineIcon> smartListIcon(const QString& iconName);

// The todo page's navigation: the smart lists, then "Liste" with its "Nuova lista" button and the user lists, each
// with its count of open todos. A click, or Enter on the keyboard highlight, asks for that list.
class TodoNavigation : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 230;
    static constexpr int kRowHeight = 32;

    explicit TodoNavigation(QWidget* parent = nullptr);

    void setItems(const QList<TodoNavItem>& items);
    const QList<TodoNavItem>& items() const { return m_items; }
    void setCurrent(const QString& listId);
    QString current() const { return m_current; }
    // The box of a list's entry.
    QRect itemRect(const QString& listId) const;
    QToolButton* newListButton() const { return m_newList; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void listChosen(const QString& listId);
    void newListRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect rowRect(int index) const;
    QRect sectionRect() const; // the "Liste" heading
    int indexAt(const QPoint& pos) const;
    int smartCount() const;

    QList<TodoNavItem> m_items;
    QString m_current;
    int m_hover = -1;
    int m_keyboard = -1;
    QToolButton* m_newList;
};

} // namespace velaro
