/*
 * Draws a person's initials centred in a tinted circle, both as a widget and through a free
 * function for views that paint their own rows. Both paths end in paintAvatar, which looks up the
 * tone in the theme on each call, so a repaint is enough to follow a theme change. The setters
 * store their value and then refresh what depends on it: tooltip, fixed size or pixels.
 */
#include "ui/widgets/Avatar.h"

#include "ui/widgets/Painting.h"

#include <QPainter>

namespace velaro {

namespace {

// The first character of a word, keeping a surrogate pair whole.
QString firstLetter(QStringView word) {
    // front() needs a non-empty word, which the SkipEmptyParts split in avatarInitials ensures.
    // The size check keeps first(2) within a word that is a lone high surrogate.
    return word.first(word.front().isHighSurrogate() && word.size() > 1 ? 2 : 1).toString();
}

} // namespace

QString avatarInitials(const QString& name) {
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return QStringLiteral("?");
    }
    QString initials = firstLetter(words[0]);
    if (words.size() > 1) {
        initials += firstLetter(words[1]);
    }
    return initials.toUpper();
}

Avatar::Avatar(const QString& name, const QString& colorId, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("avatar"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPerson(name, colorId);
    repaintOnThemeChange(this);
}

void Avatar::setPerson(const QString& name, const QString& colorId) {
    m_name = name;
    m_color = colorId;
    setAccessibleName(name);
    updateToolTip();
    update();
}

void Avatar::setTitle(const QString& title) {
    m_title = title;
    updateToolTip();
}

void Avatar::setLarge(bool large) {
    m_large = large;
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

void Avatar::updateToolTip() {
    setToolTip(m_title.isEmpty() ? m_name : m_title);
}

QSize Avatar::sizeHint() const {
    return m_large ? QSize(30, 30) : QSize(22, 22);
}

void paintAvatar(QPainter& painter, const QRectF& circle, const QString& name, const QString& colorId, bool large) {
    const Tone tone = theme().tone(colorId);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.background);
    painter.drawEllipse(circle);
    painter.setFont(uiFont(large ? 12 : 9, QFont::DemiBold));
    painter.setPen(tone.ink);
    painter.drawText(circle, Qt::AlignCenter, avatarInitials(name));
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest centred square keeps the face round in any shape: at 30 by 22 the side is 22 and
    // the circle starts at x = 4.
    const int side = std::min(width(), height());
    paintAvatar(painter, QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side), m_name, m_color, m_large);
}

} // namespace velaro
