/*
 * Measures and paints a card as a tile with one layout routine: contents() stacks the sections
 * from top to bottom, and with a null painter it only computes their height. height() uses that
 * measuring run, and paint() draws the same sections into a frame at least that tall. face()
 * renders the resting tile into a pixmap that paintFace() can draw repeatedly, and both painting
 * paths go through decorated() for shadows, hover, dragging, lift and focus. Every step in
 * contents() that moves y must do so with or without a painter, or measured and painted heights
 * drift apart.
 */
#include "ui/card/CardTile.h"

#include "core/domain/Vocabularies.h"
#include "core/query/FieldValue.h"
#include "core/util/Text.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace velaro {

namespace {

constexpr qreal kRowGap = 8;
constexpr qreal kTitlePx = 13;

// Keys that have their own place on the tile, or none at all; the rest (custom properties) get a labelled row.
bool hasOwnPlace(QStringView key) {
    // Status and sprint appear as chips and the epic as its own line, while startDate, createdAt,
    // updatedAt and title get no labelled row even when they are among the visible keys.
    static const QStringList keys{QStringLiteral("type"),      QStringLiteral("priority"),  QStringLiteral("owner"),
                                  QStringLiteral("dueDate"),   QStringLiteral("points"),    QStringLiteral("tags"),
                                  QStringLiteral("checklist"), QStringLiteral("epic"),      QStringLiteral("status"),
                                  QStringLiteral("sprint"),    QStringLiteral("startDate"), QStringLiteral("createdAt"),
                                  QStringLiteral("updatedAt"), QStringLiteral("title")};
    return keys.contains(key);
}

// Lays out `text` in lines of `width`, at most `maxLines` (the last cut with an ellipsis); draws when a painter is
// given. Returns the height used.
qreal wrappedText(QPainter* painter, QPointF topLeft, qreal width, const QString& text, const QFont& font,
                  const QColor& color, int maxLines) {
    const QFontMetricsF metrics(font);
    // A line feed would be drawn inside one line, over the next: as a line separator it ends the line.
    QTextLayout layout(QString(text).replace(u'\n', QChar::LineSeparator), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QString> lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The width has to be set before the line's length is read, since it decides where the
        // text breaks.
        line.setLineWidth(width);
        // The last permitted line takes all the text that is left, not just its own share, so that
        // elidedText() can tell whether something must be cut. With maxLines 4, the fourth line
        // starts from everything after the third; simplified() turns remaining line separators
        // into spaces so it stays on one line.
        if (lines.size() == maxLines - 1) {
            lines.append(metrics.elidedText(layout.text().mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(layout.text().mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // Rounded up to a whole number, so the height returned is an exact multiple of the step
    // between drawn lines, whether or not anything is drawn.
    const qreal lineHeight = std::ceil(metrics.height() * 1.05);
    if (painter) {
        painter->setFont(font);
        painter->setPen(color);
        for (int i = 0; i < lines.size(); ++i) {
            painter->drawText(QRectF(topLeft.x(), topLeft.y() + i * lineHeight, width, lineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
        }
    }
    return lines.size() * lineHeight;
}

// A chip waiting to be placed: all are gathered first, so that the gap above them is added only
// when there is at least one. Tags are the square ones.
struct Chip {
    QString label;
    QString color;
    bool square = false;
};

// The tile's contents from `topLeft`, `width` wide; returns their height.
qreal contents(QPainter* painter, QPointF topLeft, qreal width, const Card& card, const CardContext& context,
               const QStringList& visible, const TileFlags& flags, QList<PaintedSpot>* spots) {
    // The context's board, document, field list and clock are dereferenced without a check, so the
    // caller must supply them.
    const Board& board = *context.board;
    const WorkspaceDocument& doc = *context.doc;
    const auto shown = [&](QStringView key) { return visible.contains(key); };
    const Column* column = board.column(card.status);
    // A card whose status matches no column of the board counts as not done, and gets neither a
    // status chip nor a waiting box.
    const bool done = column && column->category == u"done";
    qreal y = topLeft.y();
    const qreal x = topLeft.x();

    // 1. Title line.
    QString lead = card.icon;
    QString leadTip;
    // The card's own icon wins over the type's, and shows even when the type field is hidden. Only
    // the type's icon gets a tooltip, as it stands for a label that is not written out.
    if (lead.isEmpty() && shown(u"type") && card.type) {
        if (const IconTerm* type = cardType(*card.type)) {
            lead = type->icon.toString();
            leadTip = type->label.toString();
        }
    }
    qreal titleLeft = x;
    if (!lead.isEmpty()) {
        const QRectF iconBox(x, y, 18, 18);
        if (painter) {
            paintEmoji(*painter, iconBox, lead, emojiFont(13));
        }
        if (spots && !leadTip.isEmpty()) {
            spots->append({iconBox, leadTip, {}});
        }
        // The title is indented past the icon on all its lines: in a width of 200 it keeps 178.
        titleLeft += 22;
    }
    const bool untitled = card.title.trimmed().isEmpty();
    QFont titleFont = uiFont(int(kTitlePx), untitled ? QFont::Normal : QFont::Medium);
    titleFont.setItalic(untitled);
    const QColor titleColor = theme().color(untitled ? ThemeColor::Ink3 : done ? ThemeColor::Ink2 : ThemeColor::Ink);
    // A one-line title may be lower than the 18 pixel icon, so the taller of the two decides where
    // the next section starts.
    y += std::max<qreal>(lead.isEmpty() ? 0 : 18,
                         wrappedText(painter, QPointF(titleLeft, y), x + width - titleLeft,
                                     untitled ? QCoreApplication::translate("CardTile", "Senza titolo") : card.title,
                                     titleFont, titleColor, 4));

    // 2. Description preview (gallery).
    if (flags.preview && !card.description.isEmpty()) {
        const QString text = htmlToText(card.description);
        // Markup without any text in it yields an empty string here, and then not even the gap is
        // added.
        if (!text.isEmpty()) {
            y += 6 +
                 wrappedText(painter, QPointF(x, y + 6), width, text, uiFont(12), theme().color(ThemeColor::Ink2), 4);
        }
    }

    // 3. Waiting box.
    if (column && column->category == u"blocked" && !card.waitingFor.trimmed().isEmpty()) {
        y += kRowGap;
        const Tone rose = theme().tone(u"rose");
        // Measured before drawing because the box behind the text needs its height. The text
        // starts 28 in and is 34 narrower than the tile, which leaves 6 at the right: in a width
        // of 200 it runs from 28 to 194. The drawing call below must use the same width, font and
        // line limit.
        const qreal textHeight = wrappedText(nullptr, {}, width - 34, card.waitingFor, uiFont(12), rose.ink, 3);
        const QRectF box(x, y, width, textHeight + 12);
        if (painter) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(rose.background);
            painter->drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
            painter->restore();
            paintLineIcon(*painter, LineIcon::Hourglass, QRectF(x + 9, y + 7, 13, 13), rose.ink);
            wrappedText(painter, QPointF(x + 28, y + 6), width - 34, card.waitingFor, uiFont(12), rose.ink, 3);
        }
        y += box.height();
    }

    // 4. Chips.
    QList<Chip> chips;
    // From here to the tags, an id that no longer resolves to a column, priority, sprint or tag is
    // passed over, so it leaves no empty chip.
    if (shown(u"status") && column) {
        chips.append({column->name, column->color});
    }
    if (shown(u"priority") && card.priority) {
        if (const CardPriority* priority = cardPriority(*card.priority)) {
            chips.append({priority->label.toString(), priority->color.toString()});
        }
    }
    if (shown(u"sprint") && card.sprintId) {
        if (const Ptr<Sprint> sprint = findSprint(doc, *card.sprintId)) {
            chips.append({sprint->name, QStringLiteral("teal")});
        }
    }
    if (shown(u"tags")) {
        for (const QString& tagId : card.tags) {
            if (const ChoiceOption* tag = board.tag(tagId)) {
                chips.append({tag->value, tag->color, true});
            }
        }
    }
    if (!chips.isEmpty()) {
        y += kRowGap;
        qreal cx = x;
        for (const Chip& chip : chips) {
            const qreal chipWidth = std::min(width, piece::chip(nullptr, {}, chip.label, chip.color, {}, chip.square));
            // Wraps to a new line unless the chip is the first on its line, which keeps an
            // overlong chip from leaving a blank line above it. In a width of 200, chips of 90, 80
            // and 60 start at 0, 94 and 178; the last would end at 238, so it goes to the next
            // line.
            if (cx > x && cx + chipWidth > x + width) {
                cx = x;
                y += piece::kHeight + 4;
            }
            if (painter) {
                painter->save();
                // The width may have been capped to the tile's, but piece::chip() is not told so;
                // the clip cuts off what would stick out.
                painter->setClipRect(QRectF(cx, y, chipWidth, piece::kHeight));
                piece::chip(painter, QPointF(cx, y), chip.label, chip.color, {}, chip.square);
                painter->restore();
            }
            cx += chipWidth + 4;
        }
        y += piece::kHeight;
    }

    // 5. Initiative.
    if (shown(u"epic")) {
        // The gap is added only once the epic is found, so a card without one leaves no hole.
        if (const std::optional<EpicLook> look = epicLook(doc, card.epicId)) {
            y += kRowGap;
            piece::epic(painter, QPointF(x, y), look->title, look->color, width);
            y += piece::kHeight;
        }
    }

    // 6. Custom property rows, in field order.
    for (const FieldDef& field : *context.fields) {
        if (!shown(field.key) || hasOwnPlace(field.key) || fieldValue(card, field.key).isEmpty()) {
            continue;
        }
        y += 6;
        const QFont labelFont = uiFont(11, QFont::DemiBold);
        // The label takes its natural width up to 40% of the row, and the value gets the rest
        // after a gap of 8. In a width of 200 a long label is elided at 80 and the value starts at
        // 88 with 112 left.
        const qreal labelWidth =
            std::min(width * 0.4, std::ceil(QFontMetricsF(labelFont).horizontalAdvance(field.label)));
        if (painter) {
            painter->setFont(labelFont);
            painter->setPen(theme().color(ThemeColor::Ink2));
            painter->drawText(QRectF(x, y, labelWidth, piece::kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetricsF(labelFont).elidedText(field.label, Qt::ElideRight, labelWidth));
        }
        paintFieldValue(painter, QRectF(x + labelWidth + 8, y, width - labelWidth - 8, piece::kHeight), card, field,
                        context, {}, spots);
        y += piece::kHeight;
    }

    // 7. Meta row.
    const bool due = shown(u"dueDate") && card.dueDate && !card.dueDate->isEmpty();
    const bool points = shown(u"points") && card.points;
    const bool checklist = shown(u"checklist") && !card.checklist.isEmpty();
    const bool comments = !card.comments.isEmpty();
    // The description icon stands in for the text, so it is dropped when the preview is on.
    const bool described = !flags.preview && !card.description.isEmpty();
    // An owner id without a matching person gives null, and then the avatar alone does not bring
    // up the meta row.
    const Ptr<Person> owner = shown(u"owner") && card.ownerId ? findPerson(doc, *card.ownerId) : nullptr;
    if (due || points || checklist || comments || described || owner) {
        y += 10;
        qreal mx = x;
        const QColor muted = theme().color(ThemeColor::Ink2);
        // Draws an icon with optional text at mx and moves mx past it. The 4 added to the text
        // width is the space between icon and text: text 20 wide makes a box of 13 + 24 = 37, and
        // the next item starts 47 further on. The advance happens without a painter too.
        const auto iconCount = [&](LineIcon icon, const QString& text, const QColor& color, const QString& tip) {
            const QFont font = uiFont(12);
            const qreal textWidth = text.isEmpty() ? 0 : std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 4;
            const QRectF box(mx, y, 13 + textWidth, piece::kHeight);
            if (painter) {
                paintLineIcon(*painter, icon, QRectF(mx, y + 3.5, 13, 13), color);
                if (!text.isEmpty()) {
                    painter->setFont(font);
                    painter->setPen(color);
                    painter->drawText(QRectF(mx + 17, y, textWidth, piece::kHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                      text);
                }
            }
            if (spots) {
                spots->append({box, tip, {}});
            }
            mx += box.width() + 10;
        };
        if (due) {
            mx += piece::dueDate(painter, QPointF(mx, y), *card.dueDate, done, *context.clock) + 10;
        }
        if (points) {
            const qreal badge = piece::pointsBadge(painter, QPointF(mx, y), *card.points);
            if (spots) {
                spots->append(
                    {QRectF(mx, y, badge, piece::kHeight), QCoreApplication::translate("CardTile", "Story point"), {}});
            }
            mx += badge + 10;
        }
        if (checklist) {
            int doneItems = 0;
            for (const ChecklistItem& item : card.checklist) {
                doneItems += item.done ? 1 : 0;
            }
            const bool complete = doneItems == card.checklist.size();
            iconCount(LineIcon::Check, QStringLiteral("%1/%2").arg(doneItems).arg(card.checklist.size()),
                      complete ? theme().color(ThemeColor::Success) : muted,
                      QCoreApplication::translate("CardTile", "Checklist"));
        }
        if (comments) {
            iconCount(LineIcon::Comment, QString::number(card.comments.size()), muted,
                      QCoreApplication::translate("CardTile", "Commenti"));
        }
        if (described) {
            iconCount(LineIcon::Text, {}, muted, QCoreApplication::translate("CardTile", "Ha una descrizione"));
        }
        if (owner) {
            // Placed from the right edge, whatever the items on the left take up, so mx plays no
            // part.
            const QRectF circle(x + width - 22, y - 1, 22, 22);
            if (painter) {
                piece::avatar(*painter, circle, owner->name, owner->color);
            }
            if (spots) {
                spots->append({circle, owner->name, {}});
            }
        }
        y += piece::kHeight;
    }
    return y - topLeft.y();
}

void paintSurface(QPainter& painter, const QRectF& surface) {
    // The half pixel inset keeps the 1 pixel outline wholly inside the surface, with its centre on
    // pixel centres so it stays crisp.
    painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgRaised));
    painter.drawRoundedRect(surface.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
}

// Draws the tile's state around its face: `drawFace` paints the surface and contents into the box it is given, and
// with `restingShadow` the resting shadow as well. A lifted tile adds a deeper shadow under the resting one.
template <typename DrawFace>
void decorated(QPainter& painter, const QRectF& frame, const TileFlags& flags, bool restingShadow,
               DrawFace&& drawFace) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool moving = !flags.reducedMotion;
    if (flags.overlay && moving && flags.lift > 0) {
        // The floating image: a little larger and turned, as if lifted off the board.
        const qreal scale = 1 + 0.04 * flags.lift;
        // Moving the origin to the centre and back makes the tile turn and grow around its middle,
        // not around the painter's origin. At lift 0.5 it is turned by 1 degree and scaled to
        // 1.02.
        painter.translate(frame.center());
        painter.rotate(2 * flags.lift);
        painter.scale(scale, scale);
        painter.translate(-frame.center());
    }
    // A tile being dragged and the floating image ignore the pointer; otherwise hover is a
    // strength from 0 to 1. It raises the tile by at most one pixel, and with reduced motion only
    // the shadow answers to it.
    const qreal hover = flags.dragging || flags.overlay ? 0 : std::clamp<qreal>(flags.hover, 0, 1);
    const QRectF surface = moving ? frame.translated(0, -hover) : frame;
    if (flags.dragging) {
        // Stays in force for the face and focus ring below, until restore(); no shadow is drawn
        // here for the faded tile.
        painter.setOpacity(0.28);
    } else {
        const qreal lifted = flags.overlay ? flags.lift : hover;
        if (lifted > 0) {
            // The shadow fades in with the lift or hover, and full opacity must return before the
            // face is drawn, or the face would fade along with it.
            painter.setOpacity(lifted);
            paintSoftShadow(painter, surface, Theme::RadiusMd, flags.overlay ? 4 : 2);
            painter.setOpacity(1);
        }
        // Skipped when the face already carries its resting shadow, as the pixmap from face()
        // does; it would otherwise be drawn twice and look darker.
        if (!restingShadow) {
            paintSoftShadow(painter, surface, Theme::RadiusMd, 1);
        }
    }
    drawFace(surface);
    if (flags.focused) {
        // The ring lies 3 pixels outside the surface, and its radius grows by the same 3 so that
        // its corners run parallel to the tile's.
        paintFocusRing(painter, surface.adjusted(-3, -3, 3, 3), Theme::RadiusMd + 3);
    }
    painter.restore();
}

} // namespace

namespace tile {

// Depends on the width, since wrapping decides the number of lines, and on `preview`, the only
// flag contents() reads. Hover, focus and lift therefore never change a tile's height. The result
// is rounded up to whole pixels.
qreal height(const Card& card, const CardContext& context, const QStringList& visible, qreal width, bool preview) {
    TileFlags flags;
    flags.preview = preview;
    return std::ceil(
        contents(nullptr, QPointF(kPadding, kPadding), width - 2 * kPadding, card, context, visible, flags, nullptr) +
        2 * kPadding);
}

void paint(QPainter& painter, const QRectF& box, const Card& card, const CardContext& context,
           const QStringList& visible, const TileFlags& flags, QList<PaintedSpot>* spots) {
    // A box that is too low is extended downwards to fit the contents, and a taller one is kept as
    // it is. This lays the contents out once to measure before they are laid out again to draw.
    const QRectF frame(box.topLeft(), QSizeF(box.width(), std::max(box.height(), height(card, context, visible,
                                                                                        box.width(), flags.preview))));
    decorated(painter, frame, flags, false, [&](const QRectF& surface) {
        paintSurface(painter, surface);
        contents(&painter, surface.topLeft() + QPointF(kPadding, kPadding), surface.width() - 2 * kPadding, card,
                 context, visible, flags, spots);
    });
}

// Renders the surface, contents and resting shadow with a transparent margin on every side, which
// gives the shadow room beyond the tile's edge. `height` is taken as given, so it should come from
// the height() of the same card and width. No spots are collected, and hover, focus and dragging
// are left to paintFace().
QPixmap face(const Card& card, const CardContext& context, const QStringList& visible, qreal width, qreal height,
             qreal pixelRatio) {
    const QSizeF size(width + 2 * kFaceMargin, height + 2 * kFaceMargin);
    QPixmap image(QSize(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio))));
    // Set before the painter is opened, so that the drawing below uses logical coordinates: at a
    // ratio of 2 the image has twice the pixels each way but the same layout.
    image.setDevicePixelRatio(pixelRatio);
    // A new pixmap's pixels are undefined until filled, and the margin and rounded corners must
    // let the background through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF surface(kFaceMargin, kFaceMargin, width, height);
    paintSoftShadow(painter, surface, Theme::RadiusMd, 1);
    paintSurface(painter, surface);
    contents(&painter, surface.topLeft() + QPointF(kPadding, kPadding), width - 2 * kPadding, card, context, visible,
             {}, nullptr);
    return image;
}

// `topLeft` is where the tile's surface goes, not the image: the margin is taken off the size here
// and the image is drawn that much further up and left. Shadow depth, lift and focus ring thus
// follow the visible tile.
void paintFace(QPainter& painter, const QPointF& topLeft, const QPixmap& face, const TileFlags& flags) {
    const QSizeF size = face.deviceIndependentSize() - QSizeF(2 * kFaceMargin, 2 * kFaceMargin);
    decorated(painter, QRectF(topLeft, size), flags, true, [&](const QRectF& surface) {
        // Turned and scaled (the floating image), the face is filtered; moved only, it stays sharp.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, painter.transform().type() > QTransform::TxTranslate);
        painter.drawPixmap(surface.topLeft() - QPointF(kFaceMargin, kFaceMargin), face);
    });
}

} // namespace tile

} // namespace velaro
