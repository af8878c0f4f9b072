#pragma once

#include <QWidget>

class QPainter;

namespace velaro {

// "Anna Maria Rossi" → "AM": the first letters of the trimmed name's first two words in upper case; "?" when empty.
QString avatarInitials(const QString& name);
// The avatar's face inside `circle`, for views that paint their rows.
void paintAvatar(QPainter& painter, const QRectF& circle, const QString& name, const QString& colorId, bool large);

// A person's initials in a circle of their colour's tone, 22 px (30 px when large). The tooltip is the given title,
// else the name.
class Avatar : public QWidget {
    Q_OBJECT

public:
    explicit Avatar(const QString& name, const QString& colorId = {}, QWidget* parent = nullptr);

    void setPerson(const QString& name, const QString& colorId);
    void setTitle(const QString& title);
    void setLarge(bool large);
    QString initials() const { return avatarInitials(m_name); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateToolTip();

    QString m_name;
    QString m_color;
    QString m_title;
    bool m_large = false;
};

} // namespace velaro
