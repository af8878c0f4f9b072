#pragma once

#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace velaro {

// The bar's track and fill (a share from 0 to 1) across `box`, for views that paint their rows.
void paintProgressBar(QPainter& painter, const QRectF& box, double fraction, const QString& colorId);

// A 6 px rounded bar filled to a percentage (clamped to 0–100) in the strong shade of its tone, `mint` by default.
// Changes of the value slide over 0.3 s.
class ProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void setValue(double percent);
    double value() const { return m_value; }
    // The filled share the bar moves to, 0 to 1.
    double fillFraction() const;
    void setColor(const QString& colorId);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0;
    double m_shown = 0; // the share drawn now, while sliding
    QString m_color = QStringLiteral("mint");
    QVariantAnimation* m_slide;
};

} // namespace velaro
