#include "ui/todos/TodoRow.h"

#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace velaro {

namespace {

constexpr qreal kPadX = 8;
constexpr qreal kHandle = 16;
constexpr qreal kGap = 10;
constexpr qreal kLabelGap = 10;
// The icon's width without its gap. layoutLabels() reserves this plus 4 px and paint() advances by
// the same sum, so the two must change together.
constexpr qreal kLabelIcon = 12;

} // namespace

QFont todoTitleFont() {
    return uiFont(14);
}

// Used both to measure labels and to draw them; a different font in either place would make the
// text miss its box.
QFont todoLabelFont(bool bold) {
    return uiFont(12, bold ? QFont::DemiBold : QFont::Normal);
}

TodoRow::TodoRow(const WorkspaceDocument& doc, Ptr<Todo> todo, const TodoRowStyle& style, const Clock& clock)
    : m_todo(std::move(todo)), m_style(style), m_labels(todoRowLabels(doc, *m_todo, style.showListLabel, clock)) {}

// Left parts are placed from the left edge and the actions from the right. For a line starting at
// 0, a draggable row has its handle at 8 to 24 and its checkbox at 8 + 16 + 4 = 28; without a
// handle the checkbox moves to 8. A part the row does not have gives an empty rectangle.
QRectF TodoRow::partRect(const QRectF& line, TodoRowPart part) const {
    const qreal top = line.top() + 12; // the first line of the row: checkbox, title, actions
    qreal x = line.left() + kPadX;
    switch (part) {
    case TodoRowPart::Handle:
        return m_style.draggable ? QRectF(x, top, kHandle, 20) : QRectF();
    case TodoRowPart::Checkbox:
        x += m_style.draggable ? kHandle + 4 : 0;
        return QRectF(x, top + 0.5, kCheckbox, kCheckbox);
    case TodoRowPart::Delete:
        return QRectF(line.right() - kPadX - kActionSide, top - 3, kActionSide, kActionSide);
    case TodoRowPart::MyDay:
        return QRectF(line.right() - kPadX - 2 * kActionSide - 2, top - 3, kActionSide, kActionSide);
    // Starts 10 px after the checkbox and spans the row's full height. It also runs beneath the
    // two action buttons, which is why partAt() tests it last.
    case TodoRowPart::Main: {
        const QRectF check = partRect(line, TodoRowPart::Checkbox);
        return QRectF(QPointF(check.right() + kGap, line.top()), QPointF(line.right() - kPadX, line.top() + height()));
    }
    case TodoRowPart::CardLink:
    case TodoRowPart::NoteLink:
        // The links have no fixed place, so the labels are laid out to find them. This cannot
        // loop: layoutLabels() asks for Main, and Main needs only the checkbox.
        for (const Label& label : layoutLabels(line)) {
            if (label.part == part) {
                return label.box;
            }
        }
        return {};
    case TodoRowPart::None:
        break;
    }
    return {};
}

QString TodoRow::toolTip(TodoRowPart part) const {
    switch (part) {
    case TodoRowPart::CardLink:
        return tr("Apri la card collegata");
    case TodoRowPart::NoteLink:
        return tr("Apri la nota di origine");
    case TodoRowPart::MyDay:
        return m_labels.markedForToday ? tr("Togli da Oggi") : tr("Aggiungi a Oggi");
    case TodoRowPart::Delete:
        return tr("Elimina");
    default:
        return {};
    }
}

QRectF TodoRow::titleBox(const QRectF& line) const {
    const QRectF main = partRect(line, TodoRowPart::Main);
    return QRectF(main.left(), line.top() + 11, main.width(), 21);
}

// The order of the tests settles overlaps. Each small part gets 3 px of extra reach, but Delete
// and MyDay are only 2 px apart, so their areas overlap by 4 px and Delete, tested first, wins
// there. Likewise the checkbox wins over the handle. A hit on a label that is not a link counts as
// Main.
TodoRowPart TodoRow::partAt(const QRectF& line, const QPointF& pos) const {
    if (!QRectF(line.left(), line.top(), line.width(), height()).contains(pos)) {
        return TodoRowPart::None;
    }
    for (const TodoRowPart part :
         {TodoRowPart::Delete, TodoRowPart::MyDay, TodoRowPart::Checkbox, TodoRowPart::Handle}) {
        if (partRect(line, part).adjusted(-3, -3, 3, 3).contains(pos)) {
            return part;
        }
    }
    // The links among the labels, laid out once.
    for (const Label& label : layoutLabels(line)) {
        if (label.part != TodoRowPart::None && label.box.adjusted(-3, -3, 3, 3).contains(pos)) {
            return label.part;
        }
    }
    return partRect(line, TodoRowPart::Main).contains(pos) ? TodoRowPart::Main : TodoRowPart::None;
}

// Works in two passes: first it collects the labels in display order, then it places them from
// left to right. The stored text is already elided, so paint() draws exactly what was measured.
QList<TodoRow::Label> TodoRow::layoutLabels(const QRectF& line) const {
    QList<Label> labels;
    if (m_labels.isEmpty()) {
        return labels;
    }
    const Theme& t = theme();
    if (!m_labels.dueLabel.isEmpty()) {
        const bool overdue = m_labels.dueUrgency == QLatin1String("overdue");
        const bool today = m_labels.dueUrgency == QLatin1String("today");
        labels.append({m_labels.dueLabel,
                       LineIcon::Calendar,
                       {},
                       overdue ? t.color(ThemeColor::Danger)
                       : today ? t.color(ThemeColor::Warning)
                               : t.color(ThemeColor::Ink3),
                       overdue || today});
    }
    if (m_labels.markedForToday) {
        labels.append({tr("Oggi"), LineIcon::Sun, {}, t.color(ThemeColor::Warning), false});
    }
    if (m_labels.priority) {
        labels.append(
            {m_labels.priority->label.toString(), LineIcon::Flag, {}, t.tone(m_labels.priority->color).strong, false});
    }
    if (!m_labels.subtasks.isEmpty()) {
        labels.append({m_labels.subtasks, LineIcon::CheckSquare, {}, t.color(ThemeColor::Ink3), false});
    }
    if (m_labels.list) {
        labels.append(
            {m_labels.list->name, std::nullopt, m_labels.list->icon, t.tone(m_labels.list->color).ink, false});
    }
    if (m_labels.cardLink) {
        labels.append(
            {*m_labels.cardLink, LineIcon::Kanban, {}, t.color(ThemeColor::Link), false, TodoRowPart::CardLink});
    }
    if (m_labels.noteLink) {
        labels.append({tr("nota"), LineIcon::Notebook, {}, t.color(ThemeColor::Link), false, TodoRowPart::NoteLink});
    }
    const QRectF main = partRect(line, TodoRowPart::Main);
    const qreal top = line.top() + kLineHeight - 12;
    qreal x = main.left();
    for (Label& label : labels) {
        const QFontMetricsF metrics(todoLabelFont(label.bold));
        const qreal iconWidth = label.icon || !label.emoji.isEmpty() ? kLabelIcon + 4 : 0;
        // Room left in the row after the icon, never negative. If x is 100, the right edge 300 and
        // the icon takes 16, the text gets 184 px; with a right edge of 600 the cap of 220 applies
        // instead.
        const qreal available = std::max<qreal>(0, main.right() - x - iconWidth);
        label.text = metrics.elidedText(label.text, Qt::ElideRight, std::min<qreal>(available, 220));
        const qreal width = iconWidth + metrics.horizontalAdvance(label.text);
        label.box = QRectF(x, top, width, kLabelsLineHeight);
        x += width + kLabelGap;
    }
    return labels;
}

void TodoRow::paint(QPainter& painter, const QRectF& line, const TodoRowState& state) const {
    const Theme& t = theme();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(line.left(), line.top(), line.width(), height());

    // The pulse replaces the hover background while it runs.
    if (state.pulse > 0) {
        // A short swell in the success tint, fading as it ends.
        const qreal swell = std::sin(state.pulse * M_PI);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(t.color(ThemeColor::Success), 0.16 * swell));
        painter.drawRoundedRect(box.adjusted(-2 * swell, -1 * swell, 2 * swell, 1 * swell), Theme::RadiusSm,
                                Theme::RadiusSm);
    } else if (state.hovered && !state.open) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(t.color(ThemeColor::BgHover));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    if (state.focused) {
        paintFocusRing(painter, box.adjusted(1, 1, -1, -1), Theme::RadiusSm);
    }

    if (m_style.draggable && state.hovered) {
        paintLineIcon(painter, LineIcon::Grip, partRect(line, TodoRowPart::Handle), t.color(ThemeColor::Ink3));
    }

    // The round checkbox: filled with a tick when done.
    const QRectF check = partRect(line, TodoRowPart::Checkbox).adjusted(0.75, 0.75, -0.75, -0.75);
    if (m_todo->done) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(t.color(ThemeColor::Success));
        painter.drawEllipse(check);
        paintLineIcon(painter, LineIcon::Check, check.adjusted(3, 3, -3, -3), t.color(ThemeColor::BgSurface));
    } else {
        // True with the pointer anywhere on the row, not just over the checkbox.
        const bool overCheck = state.hovered;
        painter.setPen(QPen(t.color(overCheck ? ThemeColor::Ink2 : ThemeColor::LineStrong), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(check);
    }

    // The title, struck through in faint ink once done.
    QFont titleFont = todoTitleFont();
    titleFont.setStrikeOut(m_todo->done);
    painter.setFont(titleFont);
    painter.setPen(t.color(m_todo->done ? ThemeColor::Ink3 : ThemeColor::Ink));
    QRectF title = titleBox(line);
    // The actions appear on hover and lie over the title's box, so the title is cut to end 6 px
    // before the first of them and may be elided earlier than at rest.
    if (state.hovered) {
        title.setRight(partRect(line, TodoRowPart::MyDay).left() - 6);
    }
    const QString shown = QFontMetricsF(titleFont).elidedText(
        m_todo->title.isEmpty() ? tr("Senza titolo") : m_todo->title, Qt::ElideRight, title.width());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, shown);

    for (const Label& label : layoutLabels(line)) {
        qreal x = label.box.left();
        const qreal midY = label.box.center().y();
        if (label.icon) {
            paintLineIcon(painter, *label.icon, QRectF(x, midY - kLabelIcon / 2, kLabelIcon, kLabelIcon), label.color);
            x += kLabelIcon + 4;
        } else if (!label.emoji.isEmpty()) {
            painter.setPen(t.color(ThemeColor::Ink));
            // The emoji gets a box 2 px wider than a line icon, yet x advances by the same 16 px
            // that layoutLabels() reserved.
            paintEmoji(painter, QRectF(x, label.box.top(), kLabelIcon + 2, label.box.height()), label.emoji,
                       emojiFont(11));
            x += kLabelIcon + 4;
        }
        QFont font = todoLabelFont(label.bold);
        // Links are underlined while the pointer is anywhere on the row, which marks them as
        // clickable.
        font.setUnderline(label.part != TodoRowPart::None && state.hovered);
        painter.setFont(font);
        painter.setPen(label.color);
        painter.drawText(QRectF(x, label.box.top(), label.box.right() - x + 1, label.box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }

    if (state.hovered) {
        const bool marked = m_labels.markedForToday;
        const QRectF sun = partRect(line, TodoRowPart::MyDay);
        if (marked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(t.tone(u"cream").background);
            painter.drawRoundedRect(sun, Theme::RadiusXs, Theme::RadiusXs);
        }
        paintLineIcon(painter, LineIcon::Sun, sun.adjusted(5, 5, -5, -5),
                      marked ? t.tone(u"cream").ink : t.color(ThemeColor::Ink3));
        paintLineIcon(painter, LineIcon::Trash, partRect(line, TodoRowPart::Delete).adjusted(5, 5, -5, -5),
                      t.color(ThemeColor::Danger));
    }
    // Undoes the pen, brush, font and render hint changes, so the caller can go on to other rows
    // with its painter as it was.
    painter.restore();
}

} // namespace velaro
