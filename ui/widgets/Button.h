#pragma once

#include <QAbstractButton>

namespace velaro {

// The push button of dialogs and empty states, drawn from the theme.
class Button : public QAbstractButton {
    Q_OBJECT

public:
    enum class Style {
        Primary,   // the accent colour: the main action
        Secondary, // a bordered surface
        Danger,    // a destructive main action
        Ghost,     // text only until hovered
    };

    explicit Button(const QString& text, Style style = Style::Secondary, QWidget* parent = nullptr);

    void setStyle(Style style);
    // A shortcut shown as a small key cap after the label ("Ctrl⇧N").
    void setKeyCap(const QString& keyCap);
    Style style() const { return m_style; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    QString m_keyCap;
};

} // namespace velaro
