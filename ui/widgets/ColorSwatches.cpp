/*
 * Offers the palette's colours as a row of round buttons and reports the one that was clicked. The
 * row builds one swatch for each palette colour and passes its click on as colorPicked with the
 * colour id. A click does not move the ring by itself: the listener calls setChosen() on the row,
 * which updates every swatch.
 */
#include "ui/widgets/ColorSwatches.h"

#include "core/domain/Vocabularies.h"
#include "ui/widgets/Painting.h"

#include <QHBoxLayout>
#include <QPainter>

namespace velaro {

namespace {

constexpr int kSide = 22;
constexpr int kRingGap = 3;

} // namespace

ColorSwatch::ColorSwatch(const QString& colorId, QWidget* parent) : QAbstractButton(parent), m_colorId(colorId) {
    setObjectName(QStringLiteral("swatch-") + colorId);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // An id that is not in the palette still gives a working swatch, only without tooltip and
    // accessible name.
    if (const PaletteColor* color = paletteColor(colorId)) {
        const QString tip = color->label.toString() + QStringLiteral(" · ") + color->hex.toString();
        setToolTip(tip);
        setAccessibleName(tip);
    }
    repaintOnThemeChange(this);
}

void ColorSwatch::setChosen(bool chosen) {
    m_chosen = chosen;
    update();
}

QSize ColorSwatch::sizeHint() const {
    // The gap is counted on both sides, 22 + 2 * 3 = 28 px, so the ring has room and choosing a
    // swatch does not resize it.
    return QSize(kSide + 2 * kRingGap, kSide + 2 * kRingGap);
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tone tone = theme().tone(m_colorId);
    const QRectF circle = QRectF(rect()).adjusted(kRingGap, kRingGap, -kRingGap, -kRingGap);
    painter.setPen(QPen(withAlpha(tone.strong, 0.55), 1));
    painter.setBrush(tone.background);
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    // The chosen ring goes before the focus ring, so a chosen swatch looks the same with and
    // without the focus.
    if (m_chosen) {
        painter.setPen(QPen(tone.strong, 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 px pen centred 1 px inside the edge covers the outer 2 px, which leaves 1 px free
        // before the disc.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    } else if (hasFocus()) {
        paintFocusRing(painter, QRectF(rect()), rect().width() / 2.0);
    }
}

ColorSwatches::ColorSwatches(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("colorSwatches"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (const PaletteColor& color : velaro::palette()) {
        auto* swatch = new ColorSwatch(color.id.toString(), this);
        connect(swatch, &QAbstractButton::clicked, this, [this, swatch] { Q_EMIT colorPicked(swatch->colorId()); });
        row->addWidget(swatch);
        m_swatches.append(swatch);
    }
    row->addStretch(1);
}

void ColorSwatches::setChosen(const QString& colorId) {
    m_chosen = colorId;
    // At most the matching swatch keeps its ring; an id that matches none clears them all.
    for (ColorSwatch* swatch : m_swatches) {
        swatch->setChosen(swatch->colorId() == colorId);
    }
}

ColorSwatch* ColorSwatches::swatch(const QString& colorId) const {
    for (ColorSwatch* swatch : m_swatches) {
        if (swatch->colorId() == colorId) {
            return swatch;
        }
    }
    return nullptr;
}

} // namespace velaro
