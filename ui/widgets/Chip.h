#pragma once

#include "ui/widgets/LineIcons.h"

#include <QAbstractButton>

#include <optional>

namespace velaro {

// A pill in a palette colour's tone: an optional emoji or line icon, the label and an optional remove button whose
// click stays its own. The square variant (tags) has small corners; a clickable chip shows a pointer.
class Chip : public QAbstractButton {
    Q_OBJECT

public:
    enum class Size { Normal, Small }; // 22 and 19 px high

    explicit Chip(const QString& label, const QString& colorId = {}, QWidget* parent = nullptr);

    void setColor(const QString& colorId);
    QString color() const { return m_color; }
    void setEmoji(const QString& emoji);
    // A line icon before the label, in the tone's ink (instead of an emoji).
    void setLineIcon(std::optional<LineIcon> icon);
    void setSize(Size size);
    void setSquare(bool square);
    void setRemovable(bool removable);
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int chipHeight() const;
    int textPx() const;
    void placeRemoveButton();
    void updateMouseHandling();

    QString m_color;
    QString m_emoji;
    std::optional<LineIcon> m_icon;
    Size m_size = Size::Normal;
    bool m_square = false;
    bool m_clickable = false;
    QAbstractButton* m_remove = nullptr;
};

} // namespace velaro
