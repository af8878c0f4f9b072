#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace velaro {

// One 22 px round swatch of a palette colour, tooltip "{label} · {hex}"; the chosen one wears a ring in its strong
// shade.
class ColorSwatch : public QAbstractButton {
    Q_OBJECT

public:
    ColorSwatch(const QString& colorId, QWidget* parent = nullptr);

    QString colorId() const { return m_colorId; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_colorId;
    bool m_chosen = false;
};

// The palette's colours in palette order; a click reports the colour id.
class ColorSwatches : public QWidget {
    Q_OBJECT

public:
    explicit ColorSwatches(QWidget* parent = nullptr);

    void setChosen(const QString& colorId);
    QString chosen() const { return m_chosen; }
    ColorSwatch* swatch(const QString& colorId) const;

Q_SIGNALS:
    void colorPicked(const QString& colorId);

private:
    QString m_chosen;
    QList<ColorSwatch*> m_swatches;
};

} // namespace velaro
