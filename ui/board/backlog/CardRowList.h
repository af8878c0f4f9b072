#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace velaro {

class BacklogView;

// One list of the planning screen (the backlog or a sprint's), its rows painted 40 px high: only the rows in view
// are drawn, so a backlog of thousands of cards costs what the screen shows. A row opens its card on click, its
// points badge opens the story-point editor, and its grip starts a drag that the planning screen leads.
class CardRowList : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 40;
    static constexpr int kEmptyHeight = 52;
    static constexpr int kDragThreshold = 4;

    // `key`: `backlog` or the sprint's id; sprint lists show the column of each card.
    CardRowList(BacklogView& view, const QString& key, const QString& emptyText, QWidget* parent = nullptr);

    QString key() const { return m_key; }
    void setCards(const QStringList& ids);
    const QStringList& cards() const { return m_ids; }
    int indexOf(const QString& cardId) const { return int(m_ids.indexOf(cardId)); }
    QRect rowRect(int index) const;
    // Parts of a row, in the list's coordinates.
    QRect handleRect(int index) const;
    QRect pointsRect(int index) const;
    // While a drag reorders the list, rows slide from where they were drawn to their new place.
    bool isSliding() const;
    // Sky-tinted while the list itself is the drop target.
    void setTargeted(bool targeted);
    bool isTargeted() const { return m_targeted; }

    QString focusedCardId() const { return m_focusId; }
    void focusCard(const QString& cardId);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintRow(QPainter& painter, int index);
    QString tooltipAt(const QPoint& pos) const;
    void openPoints(int index);

    BacklogView& m_view;
    QString m_key;
    QString m_emptyText;
    QStringList m_ids;
    bool m_targeted = false;
    int m_hover = -1;
    QString m_focusId;
    std::optional<QPoint> m_pressAt;
    QString m_pressedId;
    bool m_pressOnHandle = false;
    QWidget* m_pointsAnchor;           // where the story-point editor is anchored: over the clicked badge
    QHash<QString, qreal> m_slideFrom; // offsets the sliding rows started from, shrinking to none
    qreal m_slideShare = 0;
    QVariantAnimation* m_slide;
};

} // namespace velaro
