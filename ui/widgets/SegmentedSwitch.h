#pragma once

#include "ui/widgets/LineIcons.h"

#include <QWidget>

#include <optional>

namespace velaro {

// A switch of a few exclusive options side by side on a sunken track, the chosen one raised. A click or the arrow
// keys choose; `chosen` reports the option's value.
class SegmentedSwitch : public QWidget {
    Q_OBJECT

public:
    struct Option {
        QString value;
        QString label;
        std::optional<LineIcon> icon = std::nullopt; // drawn before the label
    };

    explicit SegmentedSwitch(QList<Option> options, QWidget* parent = nullptr);

    // Segments as wide as their own labels instead of all as wide as the widest.
    void setNaturalWidths(bool natural);
    void setValue(const QString& value);
    QString value() const { return m_value; }
    // Where an option's segment lies, for a pointer to press it.
    QRect segmentRect(const QString& value) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void chosen(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int indexOf(const QString& value) const;
    void choose(int index);

    QList<int> labelWidths() const;

    QList<Option> m_options;
    bool m_natural = false;
    QString m_value;
};

} // namespace velaro
