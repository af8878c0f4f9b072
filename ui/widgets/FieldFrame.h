#pragma once

#include <QWidget>

namespace velaro {

// A rounded field surface around an editor that draws none of its own: a 1 px border, and the focus ring while the
// editor has the focus, in the theme's colours.
class FieldFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPadding = 6;

    FieldFrame(QWidget* editor, QWidget* parent = nullptr);

    QWidget* editor() const { return m_editor; }
    bool showsFocusRing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_editor;
};

} // namespace velaro
