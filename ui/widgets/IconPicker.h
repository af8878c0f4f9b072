#pragma once

#include <QAbstractButton>

namespace velaro {

class Popover;

// A square button showing an emoji (or a faint placeholder) that opens the emoji groups in a 274 px popover,
// 8 columns each. A pick reports the emoji and closes; with clearing allowed "Rimuovi icona" reports "".
class IconPicker : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kPopoverWidth = 274;

    explicit IconPicker(QWidget* parent = nullptr);

    void setEmoji(const QString& emoji);
    QString emoji() const { return m_emoji; }
    void setPlaceholder(const QString& placeholder);
    void setAllowClear(bool allow);
    void setSide(int side);
    Popover* popover() const { return m_popover; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void iconPicked(const QString& emoji);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildPopover();
    void pick(const QString& emoji);

    QString m_emoji;
    QString m_placeholder = QStringLiteral("＋"); // drawn as a line plus
    bool m_allowClear = false;
    int m_side = 30;
    Popover* m_popover = nullptr;
};

} // namespace velaro
