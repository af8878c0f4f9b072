#pragma once

#include "core/roadmap/InitiativeProgress.h"
#include "core/store/AppStore.h"

#include <QHash>
#include <QWidget>

#include <optional>

class QToolButton;

namespace velaro {

// The roadmap's initiatives in three painted columns, Now, Next and Later, each ordered by lane and start. A
// card is dragged to another column to change its horizon (after 5 px of travel); a click opens it.
class HorizonsBoard : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCardHeight = 106;

    HorizonsBoard(AppStore& store, QWidget* parent = nullptr);

    void setRoadmap(const Ptr<Roadmap>& roadmap);
    // The initiatives of a horizon in the order shown.
    QStringList column(const QString& horizon) const;
    QRectF cardRect(const QString& itemId) const;
    QRectF columnRect(const QString& horizon) const;
    QToolButton* addButton(const QString& horizon) const;
    bool isDragging() const { return m_dragging; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void initiativeOpened(const QString& itemId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Placed {
        const Initiative* item;
        const Lane* lane; // null when the lane is gone
        int column;
        QRectF box;
    };

    void relayout();
    const Placed* placedAt(const QPointF& pos) const;
    int columnAt(const QPointF& pos) const;
    void paintCard(QPainter& painter, const Placed& placed, const QRectF& box) const;
    void newInitiative(const QString& horizon);

    AppStore& m_store;
    Ptr<Roadmap> m_roadmap;
    QList<Placed> m_placed;
    QHash<QString, InitiativeProgress> m_progress;
    QList<QToolButton*> m_add;
    int m_contentHeight = 0;
    // The press on a card, and whether it has travelled far enough to be a drag.
    std::optional<QString> m_pressed;
    QPointF m_pressPos;
    QPointF m_pointer;
    bool m_dragging = false;
};

} // namespace velaro
