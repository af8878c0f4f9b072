#pragma once

#include <QComboBox>

namespace velaro {

// The drop-down list of the interface: the theme's colours in light and dark, a plain list popup that follows them
// (the platform's would not), and a chevron that says it opens.
class Select : public QComboBox {
    Q_OBJECT

public:
    explicit Select(QWidget* parent = nullptr);

    // Draws the closed select in a palette colour's tone (its background and ink); empty: the plain field.
    void setTone(const QString& colorId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTheme();

    QString m_tone;
};

} // namespace velaro
