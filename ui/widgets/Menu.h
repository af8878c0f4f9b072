#pragma once

#include "ui/widgets/LineIcons.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace velaro {

// A full-width menu row: an optional line icon or emoji (a record's own icon), the label on one line (cut with an
// ellipsis), an optional faint hint and a check mark when ticked. The danger style draws it in the danger colour;
// disabled it is faded.
class MenuItem : public QAbstractButton {
    Q_OBJECT

public:
    explicit MenuItem(const QString& label, QWidget* parent = nullptr);

    void setEmoji(const QString& emoji);
    void setLineIcon(LineIcon icon);
    void setHint(const QString& hint);
    void setDanger(bool danger);
    bool isDanger() const { return m_danger; }
    const std::optional<LineIcon>& lineIcon() const { return m_lineIcon; }
    const QString& emoji() const { return m_emoji; }
    // The label as drawn at the current width: cut with an ellipsis when it does not fit.
    QString shownLabel() const;
    // Ticked items show a check mark; ticking never toggles by itself.
    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    // Draws the hover background as if hovered (keyboard highlight).
    void setHighlighted(bool highlighted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hasIcon() const { return m_lineIcon || !m_emoji.isEmpty(); }
    // Where the label goes across the row, given what the icon, the check mark and the hint take.
    QRect labelRect() const;

    QString m_emoji;
    std::optional<LineIcon> m_lineIcon;
    QString m_hint;
    bool m_danger = false;
    bool m_ticked = false;
    bool m_highlighted = false;
};

// A 1 px line between groups of items.
class MenuSeparator : public QWidget {
    Q_OBJECT

public:
    explicit MenuSeparator(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A small upper-case faint label over a group.
class MenuHeading : public QWidget {
    Q_OBJECT

public:
    explicit MenuHeading(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// A column of menu parts with the padding a popover expects. From the keyboard, the arrows move between the items
// that can be chosen (round the ends) and Enter chooses the focused one.
class Menu : public QWidget {
    Q_OBJECT

public:
    explicit Menu(QWidget* parent = nullptr);

    MenuItem* addItem(const QString& label, const QString& emoji = {}, const QString& hint = {});
    MenuItem* addItem(const QString& label, LineIcon icon, const QString& hint = {});
    MenuSeparator* addSeparator();
    MenuHeading* addHeading(const QString& text);
    void addWidget(QWidget* widget);
    // Gives the keyboard focus to `item`, or to the first item that can be chosen.
    void focusItem(MenuItem* item = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The enabled, shown items in their order.
    QList<MenuItem*> choosableItems() const;

    QVBoxLayout* m_layout;
};

} // namespace velaro
