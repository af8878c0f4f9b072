/*
 * Draws the values of a card's fields, and measures them with the same code, so a width asked for
 * in advance agrees with what is painted later. paintFieldValue reads the value, settles the empty
 * case, tries the built-in keys and leaves the rest to the paint function of the field's kind;
 * both ways end in the `piece` functions, which work out a width first and draw only when given a
 * painter. FieldValueView wraps this for one field: sizeHint measures, paintEvent draws and
 * collects the active spots, and the mouse handlers test the pointer against the spots of the
 * latest paint.
 */
#include "ui/card/FieldValueView.h"

#include "core/domain/Vocabularies.h"
#include "core/query/FieldValue.h"
#include "core/util/Dates.h"
#include "ui/card/FieldKinds.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace velaro {

namespace {

constexpr qreal kChipHeight = 19;
constexpr qreal kChipPadding = 7;
constexpr qreal kChipTextPx = 11;
constexpr qreal kGap = 6;

// Rounded up to a whole pixel, so that a box made from this width has room for the whole text and
// drawText does not elide it for a fraction.
qreal textWidth(const QFont& font, const QString& text) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

// The vertical offset that centres a piece of `height` on the line.
qreal centred(qreal height) {
    return (piece::kHeight - height) / 2;
}

// Elides the text to the width of the box, which is how the pieces that take a maxWidth cut their
// labels. The font and pen stay set on the painter afterwards.
void drawText(QPainter& painter, const QRectF& box, const QFont& font, const QColor& color, const QString& text,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, alignment, QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}

// The text of an address without its scheme.
QString shortUrl(QString url) {
    for (const QLatin1String scheme : {QLatin1String("https://"), QLatin1String("http://")}) {
        if (url.startsWith(scheme, Qt::CaseInsensitive)) {
            return url.mid(scheme.size());
        }
    }
    return url;
}

} // namespace

namespace piece {

qreal person(QPainter* painter, QPointF topLeft, const FieldOption* person, qreal maxWidth) {
    if (!person) {
        return 0;
    }
    const QFont font = uiFont(12);
    const qreal side = 18;
    // A name 60 wide needs 18 + 6 + 60 = 84. With a maxWidth of 70 the avatar keeps its 18 and the
    // name is elided to the remaining 46.
    const qreal width = std::min(maxWidth, side + kGap + textWidth(font, person->label));
    if (painter) {
        avatar(*painter, QRectF(topLeft.x(), topLeft.y() + centred(side), side, side), person->label, person->color);
        drawText(*painter, QRectF(topLeft.x() + side + kGap, topLeft.y(), width - side - kGap, kHeight), font,
                 theme().color(ThemeColor::Ink), person->label);
    }
    return width;
}

qreal text(QPainter* painter, QPointF topLeft, const QString& text, ThemeColor color, qreal maxWidth) {
    const QFont font = uiFont(12);
    const qreal width = std::min(maxWidth, textWidth(font, text));
    if (painter) {
        drawText(*painter, QRectF(topLeft, QSizeF(width, kHeight)), font, theme().color(color), text);
    }
    return width;
}

qreal checkbox(QPainter* painter, QPointF topLeft, bool ticked) {
    const qreal side = 14;
    if (painter) {
        // The half-pixel shift puts the centre of the outline on the middle of the pixels, which
        // keeps the thin line crisp; the outline is therefore 13 wide inside a side of 14.
        const QRectF box(topLeft.x() + 0.5, topLeft.y() + centred(side) + 0.5, side - 1, side - 1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme().color(ticked ? ThemeColor::Accent : ThemeColor::LineStrong), 1.2));
        painter->setBrush(ticked ? theme().color(ThemeColor::Accent) : Qt::transparent);
        painter->drawRoundedRect(box, Theme::RadiusXs, Theme::RadiusXs);
        painter->restore();
        if (ticked) {
            paintLineIcon(*painter, LineIcon::Check, box.adjusted(1.5, 1.5, -1.5, -1.5),
                          theme().color(ThemeColor::AccentInk));
        }
    }
    return side;
}

qreal url(QPainter* painter, QPointF topLeft, const QString& url, qreal maxWidth, QList<PaintedSpot>* spots) {
    const QFont font = uiFont(12);
    const qreal icon = 12;
    // Only the shortened text is measured, with 4 pixels and the icon after it. When maxWidth is
    // the smaller, the text gives way and the icon stays at the right end.
    const qreal width = std::min(maxWidth, textWidth(font, shortUrl(url)) + 4 + icon);
    if (painter) {
        const QColor link = theme().color(ThemeColor::Link);
        drawText(*painter, QRectF(topLeft.x(), topLeft.y(), width - icon - 4, kHeight), font, link, shortUrl(url));
        paintLineIcon(*painter, LineIcon::ExternalLink,
                      QRectF(topLeft.x() + width - icon, topLeft.y() + centred(icon), icon, icon), link);
    }
    if (spots) {
        // The spot covers both text and icon and carries the full address twice, as the tooltip
        // and as the link, since the drawn text lacks the scheme and may be elided.
        spots->append({QRectF(topLeft, QSizeF(width, kHeight)), url, url});
    }
    return width;
}

qreal chip(QPainter* painter, QPointF topLeft, const QString& label, const QString& colorId, const QString& emoji,
           bool square) {
    const QFont font = uiFont(int(kChipTextPx), QFont::Medium);
    // There is no maxWidth here: the label is drawn whole, and a caller short of room has to
    // measure first, as the multiple choice does. A label 40 wide gives 54, or 70 with an emoji.
    qreal width = 2 * kChipPadding + textWidth(font, label);
    if (!emoji.isEmpty()) {
        width += kChipTextPx + 5;
    }
    if (!painter) {
        return width;
    }
    const Tone tone = theme().tone(colorId);
    const QRectF box(topLeft.x(), topLeft.y() + centred(kChipHeight), width, kChipHeight);
    const qreal radius = square ? qreal(Theme::RadiusXs) : kChipHeight / 2;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tone.background);
    painter->drawRoundedRect(box, radius, radius);
    qreal left = box.left() + kChipPadding;
    if (!emoji.isEmpty()) {
        // From the emoji cache: a colour emoji drawn afresh costs a bitmap decode and scale, chip after chip.
        painter->setPen(tone.ink);
        paintEmoji(*painter, QRectF(left, box.top(), kChipTextPx + 2, box.height()), emoji,
                   emojiFont(int(kChipTextPx)));
        // The same step that was added to the width above; the two must change together or the
        // label no longer fits the chip.
        left += kChipTextPx + 5;
    }
    painter->setFont(font);
    painter->setPen(tone.ink);
    painter->drawText(QRectF(left, box.top(), box.right() - left, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      label);
    painter->restore();
    return width;
}

void avatar(QPainter& painter, const QRectF& circle, const QString& name, const QString& colorId) {
    const Tone tone = theme().tone(colorId);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.background);
    painter.drawEllipse(circle);
    // The 18 pixel avatar beside a person's name gets the 9 pixel initials.
    painter.setFont(uiFont(circle.height() > 24 ? 12 : 9, QFont::DemiBold));
    painter.setPen(tone.ink);
    painter.drawText(circle, Qt::AlignCenter, avatarInitials(name));
    painter.restore();
}

qreal dueDate(QPainter* painter, QPointF topLeft, const QString& isoDate, bool done, const Clock& clock) {
    // Worked out even when only measuring, because an overdue or present-day date is set in
    // demi-bold, which changes the width of its label.
    const QString urgency = dueUrgency(isoDate, done, clock);
    const bool strong = urgency == u"overdue" || urgency == u"today";
    const QFont font = uiFont(12, strong ? QFont::DemiBold : QFont::Normal);
    const QString label = relativeDayLabel(isoDate, clock);
    const qreal icon = 13;
    const qreal width = icon + 4 + textWidth(font, label);
    if (painter) {
        const QColor color = urgency == u"overdue" ? theme().color(ThemeColor::Danger)
                             : urgency == u"today" ? theme().color(ThemeColor::Warning)
                                                   : theme().color(ThemeColor::Ink2);
        paintLineIcon(*painter, LineIcon::Calendar, QRectF(topLeft.x(), topLeft.y() + centred(icon), icon, icon),
                      color);
        drawText(*painter, QRectF(topLeft.x() + icon + 4, topLeft.y(), width - icon - 4, kHeight), font, color, label);
    }
    return width;
}

qreal pointsBadge(QPainter* painter, QPointF topLeft, double points) {
    const QFont font = uiFont(11, QFont::DemiBold);
    const QString text = numberText(points);
    const qreal height = 18;
    // Never narrower than it is high, so a short number sits in a circle: text 5 wide would give
    // 17 and is raised to 18, while text 14 wide gives a pill of 26.
    const qreal width = std::max(height, textWidth(font, text) + 12);
    if (painter) {
        const QRectF box(topLeft.x(), topLeft.y() + centred(height), width, height);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme().color(ThemeColor::BgSunken));
        painter->drawRoundedRect(box, height / 2, height / 2);
        painter->restore();
        drawText(*painter, box, font, theme().color(ThemeColor::Ink2), text, Qt::AlignCenter);
    }
    return width;
}

qreal epic(QPainter* painter, QPointF topLeft, const QString& title, const QString& colorId, qreal maxWidth) {
    const QFont font = uiFont(12, QFont::Medium);
    const qreal width = std::min(maxWidth, 3 + kGap + textWidth(font, title));
    if (painter) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme().tone(colorId).strong);
        // The bar is 3 wide and 14 high, leaving 3 pixels free above and below it on the line.
        painter->drawRoundedRect(QRectF(topLeft.x(), topLeft.y() + 3, 3, kHeight - 6), 1.5, 1.5);
        painter->restore();
        drawText(*painter, QRectF(topLeft.x() + 3 + kGap, topLeft.y(), width - 3 - kGap, kHeight), font,
                 theme().color(ThemeColor::Ink2), title);
    }
    return width;
}

} // namespace piece

// Searches the roadmaps in order and stops at the first initiative with the id, so a repeated id
// resolves to the earliest one.
std::optional<EpicLook> epicLook(const WorkspaceDocument& doc, const Nullable<QString>& epicId) {
    if (!epicId || epicId->isEmpty()) {
        return std::nullopt;
    }
    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        for (const Initiative& item : roadmap->items) {
            if (item.id != *epicId) {
                continue;
            }
            QString color = item.color.value_or(QString());
            if (color.isEmpty()) {
                // Only the lanes of the roadmap that holds the initiative are searched. A lane
                // without a colour leaves the string empty, and the default below applies.
                for (const Lane& lane : roadmap->lanes) {
                    if (lane.id == item.laneId) {
                        color = lane.color;
                    }
                }
            }
            return EpicLook{item.title, color.isEmpty() ? QStringLiteral("periwinkle") : color};
        }
    }
    return std::nullopt;
}

qreal paintFieldValue(QPainter* painter, const QRectF& box, const Card& card, const FieldDef& field,
                      const CardContext& context, const QString& placeholder, QList<PaintedSpot>* spots) {
    // The painters get this local by reference through FieldPaint, so they may use it only during
    // the call.
    const FieldValue value = fieldValue(card, field.key);
    // Centres the 20 high line in the box: in a row 36 high it starts 8 pixels down. In a box
    // lower than the line the offset is negative and the line sticks out equally above and below.
    const QPointF at(box.left(), box.top() + (box.height() - piece::kHeight) / 2);
    const qreal maxWidth = box.width();
    // Comes before the tests by key, so an empty owner, date or initiative shows the placeholder
    // as well. A kind with drawsEmpty passes on to its painter, which is how an unticked checkbox
    // gets drawn.
    if (value.isEmpty() && !fieldKindLook(field.kind).drawsEmpty) {
        return placeholder.isEmpty() ? 0 : piece::text(painter, at, placeholder, ThemeColor::Ink3, maxWidth);
    }
    // The context's clock must not be null once there is a value to draw; the document is needed
    // only for the initiative.
    const Clock& clock = *context.clock;
    if (field.key == u"owner") {
        return piece::person(painter, at, field.option(value.toText()), maxWidth);
    }
    if (field.key == u"type") {
        // Types are looked up in the shared vocabulary, not in the field's options; an unknown one
        // draws nothing and returns 0.
        const IconTerm* type = cardType(value.toText());
        return type ? piece::chip(painter, at, type->label.toString(), type->color.toString(), type->icon.toString())
                    : 0;
    }
    if (field.key == u"points") {
        return piece::pointsBadge(painter, at, value.toNumber());
    }
    if (field.key == u"dueDate") {
        return piece::dueDate(painter, at, value.toText(), false, clock);
    }
    if (field.key == u"epic") {
        // The value served only for the empty test; the look comes from the card's own epicId. An
        // id that no roadmap holds takes no width.
        const std::optional<EpicLook> look = epicLook(*context.doc, card.epicId);
        return look ? piece::epic(painter, at, look->title, look->color, maxWidth) : 0;
    }
    if (field.key == u"checklist") {
        // The value is a fraction, so 0.667 becomes 67%.
        return piece::text(painter, at, QString::number(std::lround(value.toNumber() * 100)) + QLatin1Char('%'),
                           ThemeColor::Ink2, maxWidth);
    }
    return fieldKindLook(field.kind).paint({painter, at, maxWidth, value, field, clock, spots});
}

FieldValueView::FieldValueView(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events arrive only while a button is held, and the hand cursor would
    // not appear over a link.
    setMouseTracking(true);
    repaintOnThemeChange(this);
}

void FieldValueView::setValue(const WorkspaceDocument& doc, const Ptr<Board>& board, const Ptr<Card>& card,
                              const FieldDef& field, const QString& placeholder) {
    m_doc = doc;
    m_board = board;
    m_card = card;
    // Kept as a list of one because CardContext points to a list of fields.
    m_fields = {field};
    m_placeholder = placeholder;
    // A new value may need another width, so the layout has to ask for sizeHint again; update
    // alone would only repaint at the old size.
    updateGeometry();
    update();
}

// The result points into this widget's members, so it is meant for one call and must not outlive
// the widget or be kept across setValue.
CardContext FieldValueView::context() const {
    return CardContext{&m_doc, m_board.get(), &m_fields, &systemClock()};
}

QSize FieldValueView::sizeHint() const {
    if (!m_card || m_fields.isEmpty()) {
        return QSize(0, int(piece::kHeight));
    }
    // The width of 10000 stands for no limit, so the hint is the full width of the text and not an
    // elided one. No spots are passed, which leaves those of the last paint untouched.
    const qreal width = paintFieldValue(nullptr, QRectF(0, 0, 10000, piece::kHeight), *m_card, m_fields.first(),
                                        context(), m_placeholder);
    return QSize(int(std::ceil(width)), int(piece::kHeight));
}

void FieldValueView::paintEvent(QPaintEvent*) {
    // Cleared before the early return, so a view without a card keeps no links from the card it
    // showed before, and repeated paints do not pile up spots.
    m_spots.clear();
    if (!m_card || m_fields.isEmpty()) {
        return;
    }
    QPainter painter(this);
    // Drawn in the widget's own coordinates, the same ones in which the mouse handlers read the
    // pointer's position.
    paintFieldValue(&painter, QRectF(rect()), *m_card, m_fields.first(), context(), m_placeholder, &m_spots);
}

void FieldValueView::mousePressEvent(QMouseEvent* event) {
    for (const PaintedSpot& spot : m_spots) {
        if (!spot.url.isEmpty() && spot.box.contains(event->position())) {
            // An address written without a scheme is completed here before it is opened.
            QDesktopServices::openUrl(QUrl::fromUserInput(spot.url));
            // Accepting and returning keeps the press from the parent widget. Any other press goes
            // to the base class, which lets it travel on to the parent.
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void FieldValueView::mouseMoveEvent(QMouseEvent* event) {
    bool overLink = false;
    for (const PaintedSpot& spot : m_spots) {
        // The same test as for a press, so the hand appears just where a click would open
        // something; a spot with only a tooltip keeps the arrow.
        overLink = overLink || (!spot.url.isEmpty() && spot.box.contains(event->position()));
    }
    setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

} // namespace velaro
