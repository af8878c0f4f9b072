#pragma once

#include <QComboBox>

namespace velaro {

// The drop-down list of the interface: the theme's colours in light and dark, a plain list popup that follows them
// (the platform's would not), and a chevron that says it opens.
class Select : public QComboBox {
    Q_OBJECT

public:
    explicit Select(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTheme();
};

} // namespace velaro
