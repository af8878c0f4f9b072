/*
 * Draws a row of exclusive options and keeps the value of the chosen one, which need not match an
 * option. Painting and mouse hits both ask segmentRect for the geometry, so what is drawn is what
 * can be pressed. A click or an arrow key goes through choose, which stores the value, repaints
 * and emits `chosen`; setValue stores and repaints without a signal, so code can set the state
 * without triggering its own handler.
 */
#include "ui/widgets/SegmentedSwitch.h"

#include "ui/widgets/Painting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <numeric>

namespace velaro {

namespace {

constexpr int kHeight = 32;
constexpr int kInset = 3;
constexpr int kSegmentPadding = 14;
constexpr int kTextPx = 13;
constexpr int kIconSide = 14;
constexpr int kIconGap = 6;

} // namespace

SegmentedSwitch::SegmentedSwitch(QList<Option> options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
}

void SegmentedSwitch::setValue(const QString& value) {
    if (value != m_value) {
        m_value = value;
        update();
    }
}

int SegmentedSwitch::indexOf(const QString& value) const {
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        if (m_options[i].value == value) {
            return int(i);
        }
    }
    return -1;
}

// The preferred size depends on this flag, so the layout is told through updateGeometry as well as
// the widget being repainted.
void SegmentedSwitch::setNaturalWidths(bool natural) {
    m_natural = natural;
    updateGeometry();
    update();
}

// Each width is the label's advance plus 14 px padding on both sides, and 20 px more for an icon
// with its gap: a 40 px label needs 68, or 88 with an icon. Unless widths are natural, the widest
// replaces them all.
QList<int> SegmentedSwitch::labelWidths() const {
    const QFontMetrics metrics(uiFont(kTextPx, QFont::Medium));
    QList<int> widths;
    int widest = 0;
    for (const Option& option : m_options) {
        const int icon = option.icon ? kIconSide + kIconGap : 0;
        widths.append(icon + metrics.horizontalAdvance(option.label) + 2 * kSegmentPadding);
        widest = std::max(widest, widths.last());
    }
    if (!m_natural) {
        widths.fill(widest);
    }
    return widths;
}

QSize SegmentedSwitch::sizeHint() const {
    const QList<int> widths = labelWidths();
    return {2 * kInset + std::accumulate(widths.cbegin(), widths.cend(), 0), kHeight};
}

// An unknown value gives an empty rectangle, which contains no point.
QRect SegmentedSwitch::segmentRect(const QString& value) const {
    const int index = indexOf(value);
    if (index < 0 || m_options.isEmpty()) {
        return {};
    }
    // Each segment takes its share of the width the switch was given.
    const QList<int> widths = labelWidths();
    const int total = std::accumulate(widths.cbegin(), widths.cend(), 0);
    const int inner = width() - 2 * kInset;
    const int before = std::accumulate(widths.cbegin(), widths.cbegin() + index, 0);
    // Both edges are scaled from running sums, so a segment's right edge is computed exactly like
    // the next one's left and rounding leaves no gap. Three widths of 80 in a switch 247 wide give
    // an inner width of 241 and edges at 3, 83, 163 and 244.
    const int left = kInset + inner * before / total;
    const int right = kInset + inner * (before + widths[index]) / total;
    return QRect(left, kInset, right - left, height() - 2 * kInset);
}

// Out-of-range indices are ignored, which lets keyPressEvent pass current + 1 unchecked. Picking
// the chosen option again emits nothing.
void SegmentedSwitch::choose(int index) {
    if (index < 0 || index >= m_options.size() || m_options[index].value == m_value) {
        return;
    }
    // The value is stored before the signal, so a handler already reads the new value.
    m_value = m_options[index].value;
    update();
    Q_EMIT chosen(m_value);
}

void SegmentedSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgSunken));
    painter.drawRoundedRect(track, Theme::RadiusSm + 1, Theme::RadiusSm + 1);
    painter.setFont(uiFont(kTextPx, QFont::Medium));
    for (const Option& option : m_options) {
        const QRectF segment = segmentRect(option.value);
        const bool isChosen = option.value == m_value;
        if (isChosen) {
            paintSoftShadow(painter, segment, Theme::RadiusSm - 1, 2);
            painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
            painter.setBrush(theme().color(ThemeColor::BgRaised));
            painter.drawRoundedRect(segment, Theme::RadiusSm - 1, Theme::RadiusSm - 1);
        }
        const QColor ink = theme().color(isChosen ? ThemeColor::Ink : ThemeColor::Ink2);
        painter.setPen(ink);
        if (!option.icon) {
            painter.drawText(segment, Qt::AlignCenter, option.label);
            continue;
        }
        // The icon and the label centred together.
        const qreal textWidth = painter.fontMetrics().horizontalAdvance(option.label);
        const qreal left = segment.center().x() - (kIconSide + kIconGap + textWidth) / 2;
        paintLineIcon(painter, *option.icon, QRectF(left, segment.center().y() - kIconSide / 2.0, kIconSide, kIconSide),
                      ink);
        painter.setPen(ink);
        // The extra pixel keeps a rounded text width from clipping the last glyph.
        painter.drawText(QRectF(left + kIconSide + kIconGap, segment.top(), textWidth + 1, segment.height()),
                         Qt::AlignVCenter | Qt::AlignLeft, option.label);
    }
    if (hasFocus()) {
        paintFocusRing(painter, track, Theme::RadiusSm + 1);
    }
}

void SegmentedSwitch::mousePressEvent(QMouseEvent* event) {
    for (const Option& option : m_options) {
        if (segmentRect(option.value).contains(event->position().toPoint())) {
            choose(indexOf(option.value));
            return;
        }
    }
}

// Without a chosen option current is -1, and either arrow picks the first one. At the ends the
// arrow does nothing, yet the key is still consumed rather than passed to the parent.
void SegmentedSwitch::keyPressEvent(QKeyEvent* event) {
    const int current = indexOf(m_value);
    if (event->key() == Qt::Key_Left) {
        choose(std::max(0, current - 1));
    } else if (event->key() == Qt::Key_Right) {
        choose(current + 1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

} // namespace velaro
