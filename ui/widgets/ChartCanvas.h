#pragma once

#include <QList>
#include <QPainterPath>
#include <QWidget>

namespace velaro {

// A chart drawn in a fixed coordinate box (the one its figures are computed in) and scaled evenly to the widget's
// width, so lines and text stay crisp at any width and pixel ratio. Areas of the box may carry a tooltip.
class ChartCanvas : public QWidget {
    Q_OBJECT

public:
    ChartCanvas(QSizeF box, const QString& accessibleLabel, QWidget* parent = nullptr);

    void setBox(QSizeF box);
    // At most this many pixels per unit of the box: a small chart in a wide panel stays its size, centred.
    void setMaxScale(qreal scale);
    QSizeF box() const { return m_box; }
    // The tooltip of the topmost area under a point of the widget; empty without one.
    QString tooltipAt(const QPointF& pos) const;
    // A point of the box in the widget.
    QPointF toWidget(const QPointF& boxPoint) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Draws in box units: the painter is already scaled.
    virtual void paintChart(QPainter& painter) = 0;
    void clearTips() { m_tips.clear(); }
    void addTip(const QPainterPath& area, const QString& tooltip) { m_tips.append({area, tooltip}); }
    // Text of `size` box units with its baseline at a point of the box, as the figures place it.
    static void drawText(QPainter& painter, const QPointF& at, const QString& text, Qt::Alignment horizontal,
                         qreal size, QFont::Weight weight, const QColor& color);

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    qreal scale() const;
    QPointF offset() const;

    struct Tip {
        QPainterPath area;
        QString text;
    };
    QSizeF m_box;
    qreal m_maxScale = 0; // none
    QList<Tip> m_tips;
};

} // namespace velaro
