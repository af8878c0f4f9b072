/*
 * Builds the home page's panels and paints the clickable lines and tiles inside them. A panel
 * takes widgets made by its caller through setLines and owns them from then on. The lines share
 * the frame, height and hover handling of HomeLine, while the two tiles share setUpTile. Each line
 * or tile copies what it shows in its constructor, connects its click to the store, and in
 * paintEvent works out positions from its current width. Texts that depend on the day or on
 * progress are mostly fixed at construction, so fresh data calls for new widgets. The store must
 * outlive them all.
 */
#include "ui/home/HomePanels.h"

#include "core/domain/Vocabularies.h"
#include "core/overview/NoteLines.h"
#include "core/query/FieldValue.h"
#include "core/roadmap/InitiativeProgress.h"
#include "core/util/Dates.h"
#include "ui/card/FieldValueView.h"
#include "ui/widgets/CategoryBar.h"
#include "ui/widgets/IconLabel.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace velaro {

namespace {

// Left and right margin of a panel's content.
constexpr int kPadding = 16;
// Gap between a line's edge and its content on both sides; the hover background fills the whole
// line, so this is also the padding the user sees around the text.
constexpr int kLineInset = 8;

// Text cut to the width, drawn at the left of `box`, vertically centred.
void drawCut(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& color) {
    // The font and pen stay set on the painter after the call, so a caller that draws shapes next
    // has to set its own pen first.
    painter.setFont(font);
    painter.setPen(color);
    // The text is elided with the metrics of the same font it is drawn in, and the width is
    // rounded down, so a box of 120.7 px cuts the text to 120 px.
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, int(box.width())));
}

// Text ending at `right`, whole, vertically centred in the line from `top`; returns its width.
qreal drawFromRight(QPainter& painter, qreal right, qreal top, qreal height, const QString& text, const QFont& font,
                    const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    // The metrics come from the painter, so the font must be set before this line. The extra pixel
    // is slack for the text box and is included in the width that callers subtract.
    const qreal width = painter.fontMetrics().horizontalAdvance(text) + 1;
    painter.drawText(QRectF(right - width, top, width, height), Qt::AlignRight | Qt::AlignVCenter, text);
    return width;
}

// A small rounded label in a palette tone; returns its width. Drawn from its right edge at `right`.
qreal toneLabelFromRight(QPainter& painter, qreal right, qreal centreY, const QString& text, const QString& color) {
    const QFont font = uiFont(11, QFont::DemiBold);
    // The 12 px are 6 px of padding on each side. A text of 60 px gives a label 72 px wide, which
    // starts at 228 when its right edge is at 300.
    const qreal width = QFontMetrics(font).horizontalAdvance(text) + 12;
    const QRectF box(right - width, centreY - 9, width, 18);
    const Tone tone = theme().tone(color);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.background);
    painter.drawRoundedRect(box, 5, 5);
    painter.setFont(font);
    painter.setPen(tone.ink);
    painter.drawText(box, Qt::AlignCenter, text);
    return width;
}

// The common make-up of the grid's tiles: a pointer, hover, keyboard focus and a fixed height.
void setUpTile(QAbstractButton* tile, const QString& objectName, const QString& accessibleName) {
    tile->setObjectName(objectName);
    tile->setAccessibleName(accessibleName);
    tile->setCursor(Qt::PointingHandCursor);
    // With this attribute Qt repaints the tile when the pointer enters or leaves it, and the
    // tiles' paintEvent picks its colours by underMouse(). NewBoardTile has no hover handling of
    // its own and relies on it.
    tile->setAttribute(Qt::WA_Hover);
    tile->setFocusPolicy(Qt::StrongFocus);
    tile->setMinimumHeight(132);
    // The width stretches with the grid, while the Fixed vertical policy takes the height from
    // sizeHint, 132 in both tiles. That equals the minimum above, and the painting code counts on
    // it with its fixed vertical positions.
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The tiles read their colours from theme() while painting, so a repaint is all that a theme
    // change asks of them.
    repaintOnThemeChange(tile);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// HomePanel

HomePanel::HomePanel(const QString& objectName, LineIcon icon, const QString& title, QWidget* parent)
    : Panel(parent), m_head(new QHBoxLayout), m_title(new QLabel(title, this)), m_count(new QLabel(this)),
      m_body(new QVBoxLayout), m_linesLayout(new QVBoxLayout), m_empty(new QLabel(this)) {
    // The panel is a column of two parts: the m_head row, and below it m_body, which holds the
    // lines' own layout followed by the empty text.
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, 14, kPadding, 14);
    layout->setSpacing(10);
    m_head->setSpacing(8);
    m_head->addWidget(new IconLabel(icon, this));
    m_title->setFont(uiFont(14, QFont::DemiBold));
    setTextColor(m_title, ThemeColor::Ink);
    m_head->addWidget(m_title);
    m_count->setObjectName(QStringLiteral("panelCount"));
    m_count->setFont(uiFont(11, QFont::DemiBold));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(20);
    // The style is passed as a function, so the colours are read from the theme when it runs and
    // not captured here. HexArgb keeps the alpha channel in the colour string, which the default
    // name format drops.
    setThemedStyleSheet(m_count, [] {
        return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; padding: 1px 6px; }")
            .arg(theme().color(ThemeColor::BgActive).name(QColor::HexArgb),
                 theme().color(ThemeColor::Ink2).name(QColor::HexArgb));
    });
    // The badge stays hidden until setCount receives zero or more.
    m_count->hide();
    m_head->addWidget(m_count);
    // The stretch comes after the title and badge, so the buttons that addAction appends later end
    // up at the right edge.
    m_head->addStretch(1);
    layout->addLayout(m_head);
    m_body->setSpacing(6);
    m_linesLayout->setSpacing(2);
    // The lines have a nested layout of their own, so setLines can append to it without moving
    // past the empty text or past widgets a caller has added to body().
    m_body->addLayout(m_linesLayout);
    m_empty->setObjectName(QStringLiteral("panelEmpty"));
    m_empty->setFont(uiFont(13));
    setTextColor(m_empty, ThemeColor::Ink3);
    m_empty->hide();
    m_body->addWidget(m_empty);
    layout->addLayout(m_body);
}

void HomePanel::setTitle(const QString& title) {
    m_title->setText(title);
}

// Zero still shows a badge reading "0". With -1 the text is set as well, but the badge is hidden.
void HomePanel::setCount(int count) {
    m_count->setVisible(count >= 0);
    m_count->setText(QString::number(count));
}

// Buttons are appended to the head row, so several actions stand from left to right in the order
// of the calls. The panel owns the button; the returned pointer must not be deleted by habit, only
// used to adjust it.
QAbstractButton* HomePanel::addAction(const QString& label, std::function<void()> action) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("panelAction"));
    button->setText(label);
    button->setIcon(lineIcon(LineIcon::ChevronDown, ThemeColor::Ink3, 12));
    button->setLayoutDirection(Qt::RightToLeft); // the chevron after the label
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(uiFont(12));
    setThemedStyleSheet(button, [] {
        return QStringLiteral("QToolButton { border: none; border-radius: 6px; padding: 2px 6px; color: %1; }"
                              "QToolButton:hover { background: %2; color: %3; }")
            .arg(theme().color(ThemeColor::Ink3).name(QColor::HexArgb),
                 theme().color(ThemeColor::BgHover).name(QColor::HexArgb),
                 theme().color(ThemeColor::Ink).name(QColor::HexArgb));
    });
    // The panel is the context object of the connection, so the action can't run once the panel is
    // gone. Whatever the action captures must live as long as the button can be clicked.
    connect(button, &QToolButton::clicked, this, std::move(action));
    m_head->addWidget(button);
    return button;
}

void HomePanel::setLines(const QList<QWidget*>& lines, const QString& emptyText) {
    // The former lines are deleted at once, which also takes them out of the layout. The new list
    // must therefore hold newly made widgets and none of the old ones, and pointers kept from an
    // earlier lines() call are no longer valid after this.
    qDeleteAll(m_lines);
    m_lines = lines;
    for (QWidget* line : lines) {
        // Adding a line to the layout makes the panel its parent, so a line may be created without
        // one.
        m_linesLayout->addWidget(line);
    }
    m_empty->setText(emptyText);
    // With no lines and no text the label is hidden too, so that it takes up no space in the body.
    m_empty->setVisible(lines.isEmpty() && !emptyText.isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// HomeLine

HomeLine::HomeLine(QWidget* parent) : QAbstractButton(parent) {
    // Gives the derived lines their cursor, hover, keyboard focus and theme repaint. They still
    // have to call setLineHeight, or the height hint stays at the default of 44.
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
}

// Stores the height before fixing it, because setFixedHeight makes the layout ask again and
// sizeHint answers with m_height.
void HomeLine::setLineHeight(int height) {
    m_height = height;
    setFixedHeight(height);
}

// Has to be called first in a derived paintEvent: the background would cover anything drawn
// earlier, and the antialiasing switched on here applies to the rest of the painting.
void HomeLine::paintFrame(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed line counts even when the pointer has been dragged off it, and pressed takes the
    // stronger colour over hover.
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(isDown() ? ThemeColor::BgActive : ThemeColor::BgHover));
        painter.drawRoundedRect(QRectF(rect()), Theme::RadiusSm, Theme::RadiusSm);
    }
    if (hasFocus()) {
        // The ring is drawn 1 px inside the edge, since painting outside the widget's rectangle is
        // clipped.
        paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), Theme::RadiusSm);
    }
}

// The background depends on underMouse(), so entering and leaving each ask for a repaint.
void HomeLine::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void HomeLine::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

// ---------------------------------------------------------------------------------------------------------------
// HomeCardRow

HomeCardRow::HomeCardRow(AppStore& store, const HomeCard& card, SecondLine second, QWidget* parent)
    : HomeLine(parent), m_clock(store.clock()), m_card(card), m_second(second) {
    // The id in the object name lets a row be found by its card. The card pointer must not be
    // null, as it is read here and again at each paint.
    setObjectName(QStringLiteral("homeCard:") + card.card->id);
    setAccessibleName(card.card->title.isEmpty() ? tr("Senza titolo") : card.card->title);
    // The taller row has room for two lines of text: the first spans 4 to 36, the second 34 to 56,
    // which leaves 6 px at the bottom. A change to these heights has to be matched in paintEvent.
    setLineHeight(second == SecondLine::None ? 40 : 62);
    AppStore* storePtr = &store;
    const QString id = card.card->id;
    // The handler keeps its own copy of the id and a plain pointer to the store, so it depends
    // neither on m_card nor on the constructor's arguments.
    connect(this, &QAbstractButton::clicked, this, [storePtr, id] { storePtr->openCard(id); });
}

void HomeCardRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
    const Card& card = *m_card.card;
    const qreal lineTop = m_second == SecondLine::None ? 0 : 4;
    const QRectF first(kLineInset, lineTop, width() - 2 * kLineInset, 32);
    // x moves right past the icon and right moves left past each chip; the title gets what
    // remains. In a row 400 px wide with an icon, a 70 px column chip and a 60 px date chip, x is
    // 32 and right goes from 392 to 314 to 246, so the title has 214 px.
    qreal x = first.left();
    if (!m_card.board->icon.isEmpty()) {
        paintEmoji(painter, QRectF(x, first.center().y() - 8, 16, 16), m_card.board->icon, emojiFont(14));
        x += 24;
    }
    // From the right: the column's label, then the due date chip.
    qreal right = first.right();
    if (m_card.column) {
        // Called with a null painter, the chip function serves as a measurement; its width gives
        // the left edge for the second call, which draws. The date chip below works the same way,
        // and both calls must get the same arguments.
        const qreal chipWidth = piece::chip(nullptr, QPointF(), m_card.column->name, m_card.column->color);
        right -= chipWidth;
        piece::chip(&painter, QPointF(right, first.center().y() - piece::kHeight / 2), m_card.column->name,
                    m_card.column->color);
        right -= 8;
    }
    if (card.dueDate) {
        const qreal dueWidth = piece::dueDate(nullptr, QPointF(), *card.dueDate, false, m_clock);
        right -= dueWidth;
        piece::dueDate(&painter, QPointF(right, first.center().y() - piece::kHeight / 2), *card.dueDate, false,
                       m_clock);
        right -= 8;
    }
    const bool untitled = card.title.isEmpty();
    QFont titleFont = uiFont(14, QFont::Medium);
    // The placeholder title is set in italics and a paler colour, to tell it apart from a card
    // that really bears that title.
    titleFont.setItalic(untitled);
    drawCut(painter, QRectF(x, first.top(), right - x, first.height()), untitled ? tr("Senza titolo") : card.title,
            titleFont, theme().color(untitled ? ThemeColor::Ink3 : ThemeColor::Ink));
    if (m_second != SecondLine::Waiting) {
        return;
    }
    // The second line starts at x, so it is aligned with the title and not with the icon.
    const QRectF second(x, first.bottom() - 2, width() - x - kLineInset, 22);
    // A card without a reason gets a hint to fill it in, drawn without the coloured background.
    if (card.waitingFor.isEmpty()) {
        drawCut(painter, second, tr("Specifica cosa manca nella card"), uiFont(12), theme().color(ThemeColor::Ink3));
        return;
    }
    const Tone rose = theme().tone(u"rose");
    const QFont font = uiFont(12);
    const QString text = QStringLiteral("⏳ ") + card.waitingFor;
    painter.setFont(font);
    // The background is 16 px wider than the text but never wider than the line. A text of 100 px
    // gets 116, of which 102 are for the text, so it isn't cut. A text of 300 px on a line of 200
    // gets 200 and is cut to 186.
    const qreal textWidth = std::min<qreal>(painter.fontMetrics().horizontalAdvance(text) + 16, second.width());
    painter.setPen(Qt::NoPen);
    painter.setBrush(rose.background);
    painter.drawRoundedRect(QRectF(second.left(), second.top(), textWidth, second.height()), 6, 6);
    drawCut(painter, QRectF(second.left() + 7, second.top(), textWidth - 14, second.height()), text, font, rose.ink);
}

// ---------------------------------------------------------------------------------------------------------------
// SprintBlock

SprintBlock::SprintBlock(AppStore& store, const SprintProgress& progress, QWidget* parent)
    : HomeLine(parent), m_progress(progress), m_deadline(sprintDeadline(*progress.sprint, store.clock())) {
    // The deadline's text and colour were worked out in the initialiser list, so a repaint on a
    // later day still shows the old ones until the block is built again.
    setObjectName(QStringLiteral("homeSprint:") + progress.sprint->id);
    setAccessibleName(progress.sprint->name);
    // The 22 px between the two heights are the goal line's advance in paintEvent. Without a goal
    // the last text ends at 66 of 74, with one at 88 of 96, so 8 px are left below in both cases.
    setLineHeight(progress.sprint->goal.isEmpty() ? 74 : 96);
    AppStore* storePtr = &store;
    const QString boardId = progress.board->id;
    connect(this, &QAbstractButton::clicked, this,
            [storePtr, boardId] { storePtr->navigate(Route::board(boardId, QStringLiteral("sprint"))); });
}

void SprintBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
    const Sprint& sprint = *m_progress.sprint;
    const Board& board = *m_progress.board;
    const qreal left = kLineInset;
    const qreal right = width() - kLineInset;
    qreal y = 8;
    qreal x = left;
    if (!board.icon.isEmpty()) {
        paintEmoji(painter, QRectF(x, y + 2, 16, 16), board.icon, emojiFont(14));
        x += 24;
    }
    // The deadline label is drawn before the name because its width decides how much room the name
    // and the board's title may share.
    const qreal labelWidth = toneLabelFromRight(painter, right, y + 10, m_deadline.text, m_deadline.color);
    const QFont nameFont = uiFont(14, QFont::DemiBold);
    // The name is held back so that 80 px remain for the gaps and the board's title. With right at
    // 392, a label of 60 and x at 32, a long name is cut to 220 px; the title then starts at 262
    // and has 62 px.
    const qreal nameWidth =
        std::min<qreal>(QFontMetrics(nameFont).horizontalAdvance(sprint.name), right - labelWidth - x - 80);
    drawCut(painter, QRectF(x, y, nameWidth + 2, 20), sprint.name, nameFont, theme().color(ThemeColor::Ink));
    drawCut(painter, QRectF(x + nameWidth + 10, y, right - labelWidth - 8 - (x + nameWidth + 10), 20), board.title,
            uiFont(12), theme().color(ThemeColor::Ink3));
    y += 26;
    if (!sprint.goal.isEmpty()) {
        drawCut(painter, QRectF(left, y, right - left, 20), QStringLiteral("🎯 ") + sprint.goal, uiFont(13),
                theme().color(ThemeColor::Ink2));
        y += 22;
    }
    const QRectF bar(left, y + 2, right - left, 6);
    // The text drawn before has left its pen on the painter, which would outline the bar.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme().color(ThemeColor::BgActive));
    painter.drawRoundedRect(bar, 3, 3);
    // A percentage above 100 fills the bar and goes no further: 130 becomes 1.0. At 45, a bar of
    // 384 px is filled for 172.8 px.
    const double share = std::clamp(m_progress.percent() / 100.0, 0.0, 1.0);
    // At zero nothing is drawn, so the empty track shows no trace of the fill colour.
    if (share > 0) {
        painter.setBrush(theme().tone(u"teal").strong);
        painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * share, bar.height()), 3, 3);
    }
    y += 12;
    drawCut(painter, QRectF(left, y, right - left, 20),
            tr("%1/%2 pt · %3 card")
                .arg(numberText(m_progress.done), numberText(m_progress.total))
                .arg(m_progress.cardCount),
            uiFont(12), theme().color(ThemeColor::Ink3));
}

// ---------------------------------------------------------------------------------------------------------------
// NoteLine

NoteLine::NoteLine(AppStore& store, const Ptr<Note>& note, QWidget* parent)
    : HomeLine(parent), m_note(note), m_preview(notePreview(*note)),
      m_day(relativeDayLabel(noteDay(*note, note->updatedAt, store.clock()), store.clock())) {
    // The preview and the day label are computed once, before this body runs; the height below
    // depends on the preview, which is why it can't be left to the painting.
    setObjectName(QStringLiteral("homeNote:") + note->id);
    setAccessibleName(note->title.isEmpty() ? tr("Senza titolo") : note->title);
    const IconTerm* kind = noteKind(note->kind);
    // A kind that isn't in the vocabulary yields a null term, and the line falls back to a generic
    // icon.
    m_icon = kind ? kind->icon.toString() : QStringLiteral("📝");
    // With a preview the second text spans 28 to 48, which leaves 8 px below it in a line of 56.
    setLineHeight(m_preview.isEmpty() ? 40 : 56);
    AppStore* storePtr = &store;
    const QString id = note->id;
    connect(this, &QAbstractButton::clicked, this, [storePtr, id] { storePtr->navigate(Route::notes(id)); });
}

void NoteLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
    const qreal left = kLineInset;
    const qreal right = width() - kLineInset;
    paintEmoji(painter, QRectF(left, 10, 16, 16), m_icon, emojiFont(14));
    // The day is drawn whole and its width taken off the title. In a line of 400 px with a day 50
    // px wide, the title runs from 32 to 330 and is cut to 298 px.
    const qreal dayWidth = drawFromRight(painter, right, 6, 24, m_day, uiFont(12), theme().color(ThemeColor::Ink3));
    const bool untitled = m_note->title.isEmpty();
    QFont titleFont = uiFont(14, QFont::Medium);
    titleFont.setItalic(untitled);
    drawCut(painter, QRectF(left + 24, 6, right - dayWidth - 12 - (left + 24), 24),
            untitled ? tr("Senza titolo") : m_note->title, titleFont,
            theme().color(untitled ? ThemeColor::Ink3 : ThemeColor::Ink));
    if (!m_preview.isEmpty()) {
        // The preview lies below the day label, so it can use the full width up to the right
        // inset.
        drawCut(painter, QRectF(left + 24, 28, right - left - 24, 20), m_preview, uiFont(12),
                theme().color(ThemeColor::Ink3));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// RoadmapLine

RoadmapLine::RoadmapLine(AppStore& store, const Ptr<Roadmap>& roadmap, QWidget* parent) : HomeLine(parent) {
    // Common part of the two public constructors, which delegate here: the height and the click
    // that opens the roadmap. m_milestone keeps its default of true, so a line counts as a
    // milestone unless its constructor says otherwise.
    setLineHeight(36);
    AppStore* storePtr = &store;
    const QString id = roadmap->id;
    connect(this, &QAbstractButton::clicked, this, [storePtr, id] { storePtr->navigate(Route::roadmap(id)); });
}

RoadmapLine::RoadmapLine(AppStore& store, const RoadmapMilestone& milestone, QWidget* parent)
    : RoadmapLine(store, milestone.roadmap, parent) {
    setObjectName(QStringLiteral("homeMilestone:") + milestone.milestone.id);
    m_title = milestone.milestone.title;
    m_color = milestone.milestone.color;
    // The same ISO date is written twice, first relative to the store's clock and then as day and
    // month.
    m_when = relativeDayLabel(milestone.milestone.date, store.clock()) + QStringLiteral(" · ") +
             formatIt(dateFromIso(milestone.milestone.date), QStringLiteral("d MMM"));
    setAccessibleName(m_title);
}

RoadmapLine::RoadmapLine(AppStore& store, const RoadmapInitiative& initiative, QWidget* parent)
    : RoadmapLine(store, initiative.roadmap, parent) {
    setObjectName(QStringLiteral("homeAtRisk:") + initiative.initiative.id);
    // Switches both the marker and the label in paintEvent. m_color stays empty here, because an
    // initiative is painted in fixed colours.
    m_milestone = false;
    m_title = initiative.initiative.title;
    // The last percent sign has no digit after it, so arg leaves it as text: 40 gives "A rischio ·
    // 40%". The progress is that of the document at this moment.
    m_when = tr("A rischio · %1%").arg(initiativeProgress(store.data(), initiative.initiative).pct);
    setAccessibleName(m_title);
}

void RoadmapLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
    const qreal left = kLineInset;
    const qreal centre = height() / 2.0;
    if (m_milestone) {
        QPainterPath diamond;
        diamond.moveTo(left + 7, centre - 7);
        diamond.lineTo(left + 14, centre);
        diamond.lineTo(left + 7, centre + 7);
        diamond.lineTo(left, centre);
        diamond.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().tone(m_color).strong);
        painter.drawPath(diamond);
    } else {
        // A circle of the diamond's size with an exclamation mark inside: a stroke from 3.5 px
        // above the centre to 1 px below it, then a dot whose size comes from the pen's width.
        // Keeping both markers at 14 px lets the titles start at the same place.
        painter.setPen(QPen(theme().color(ThemeColor::Danger), 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(left, centre - 7, 14, 14));
        painter.drawLine(QPointF(left + 7, centre - 3.5), QPointF(left + 7, centre + 1));
        painter.drawPoint(QPointF(left + 7, centre + 3.8));
    }
    const qreal right = width() - kLineInset;
    // Both helpers return the width they used, and the title below gets the space up to 10 px
    // before it.
    qreal whenWidth = 0;
    if (m_milestone) {
        whenWidth = drawFromRight(painter, right, 0, height(), m_when, uiFont(12), theme().color(ThemeColor::Ink3));
    } else {
        whenWidth = toneLabelFromRight(painter, right, centre, m_when, QStringLiteral("rose"));
    }
    drawCut(painter, QRectF(left + 24, 0, right - whenWidth - 10 - (left + 24), height()), m_title,
            uiFont(14, QFont::Medium), theme().color(ThemeColor::Ink));
}

// ---------------------------------------------------------------------------------------------------------------
// WorkstreamTile

WorkstreamTile::WorkstreamTile(AppStore& store, const WorkstreamOverview& overview, const Ptr<Person>& owner,
                               QWidget* parent)
    : QAbstractButton(parent), m_overview(overview), m_owner(owner) {
    // The workstream must not be null, whereas the owner may be: the tile is then painted without
    // an avatar.
    setUpTile(this, QStringLiteral("homeWorkstream:") + overview.workstream->id, overview.workstream->name);
    AppStore* storePtr = &store;
    const QString id = overview.workstream->id;
    connect(this, &QAbstractButton::clicked, this, [storePtr, id] { storePtr->navigate(Route::workstream(id)); });
}

// The painting and the tooltip both take the bar's place from here, so the segments under the
// pointer match those on screen. In a tile 260 px wide the bar is 228 px wide, from 16 to 244.
QRectF WorkstreamTile::barRect() const {
    return QRectF(16, 78, width() - 32, 8);
}

// The bar is just 8 px high, so the pointer is accepted 4 px above and below it, from 74 to 90.
// The segment is still looked up on the real bar by the horizontal position alone; elsewhere the
// result is empty.
QString WorkstreamTile::segmentTip(const QPoint& point) const {
    const QRectF bar = barRect();
    return bar.adjusted(0, -4, 0, 4).contains(point) ? categoryBarTip(bar, m_overview.counts, point.x()) : QString();
}

bool WorkstreamTile::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The cast relies on the type test above, as Qt sends tooltip events as QHelpEvent.
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = segmentTip(help->pos());
        // An empty tip hides one still showing from another segment. Returning true afterwards
        // marks the event as handled, so the base class shows no tooltip of its own.
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    // The border's strength depends on the pointer, hence the repaint. The event still goes on to
    // the base class.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        update();
    }
    return QAbstractButton::event(event);
}

void WorkstreamTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Workstream& workstream = *m_overview.workstream;
    const Tone tone = theme().tone(workstream.color);
    // Moving the edge in by half a pixel puts the 1 px border on whole pixels, so antialiasing
    // doesn't smear it over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(underMouse() ? withAlpha(tone.strong, 0.9) : withAlpha(tone.strong, 0.45), 1));
    painter.setBrush(withAlpha(tone.background, theme().isDark() ? 0.55 : 0.7));
    painter.drawRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);
    if (hasFocus()) {
        paintFocusRing(painter, box, Theme::RadiusMd);
    }
    qreal x = 16;
    if (!workstream.icon.isEmpty()) {
        paintEmoji(painter, QRectF(x, 16, 18, 18), workstream.icon, emojiFont(16));
        x += 26;
    }
    // The avatar takes 22 px and a gap of 8. In a tile of 260 px with an icon and an owner, the
    // name runs from 42 to 214 and is cut to 172 px.
    qreal right = width() - 16;
    if (m_owner) {
        piece::avatar(painter, QRectF(right - 22, 14, 22, 22), m_owner->name, m_owner->color);
        right -= 30;
    }
    drawCut(painter, QRectF(x, 14, right - x, 22), workstream.name, uiFont(15, QFont::DemiBold),
            theme().color(ThemeColor::Ink));
    const CategoryCounts& counts = m_overview.counts;
    drawCut(painter, QRectF(16, 44, width() - 32, 20),
            tr("%1 board").arg(m_overview.boards.size()) + QStringLiteral(" · ") + tr("%1 card").arg(counts.total()),
            uiFont(12), theme().color(ThemeColor::Ink2));
    paintCategoryBar(painter, barRect(), counts);
    // "{doing} in corso · {blocked} need info · {done} fatte", the blocked part in the danger colour.
    const QFont font = uiFont(12);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    qreal textX = 16;
    const qreal textY = 100;
    // Draws one piece and moves textX past it, so the calls below must stay in reading order. The
    // captures are by reference for that reason. drawText takes a baseline here, so the ascent is
    // added to the line's top.
    const auto part = [&](const QString& text, ThemeColor color) {
        painter.setPen(theme().color(color));
        painter.drawText(QPointF(textX, textY + metrics.ascent()), text);
        textX += metrics.horizontalAdvance(text);
    };
    part(tr("%1 in corso").arg(counts.doing), ThemeColor::Ink3);
    // Without blocked cards the piece is left out together with its separator, giving for example
    // "3 in corso · 5 fatte".
    if (counts.blocked > 0) {
        part(QStringLiteral(" · "), ThemeColor::Ink3);
        part(tr("%1 need info").arg(counts.blocked), ThemeColor::Danger);
    }
    part(QStringLiteral(" · "), ThemeColor::Ink3);
    part(tr("%1 fatte").arg(counts.done), ThemeColor::Ink3);
}

// ---------------------------------------------------------------------------------------------------------------
// NewBoardTile

NewBoardTile::NewBoardTile(AppStore& store, QWidget* parent) : QAbstractButton(parent) {
    // The text has to be set before setUpTile, which receives it as the accessible name;
    // paintEvent draws the same text.
    setText(tr("Nuova board"));
    setUpTile(this, QStringLiteral("homeNewBoard"), text());
    AppStore* storePtr = &store;
    // The click just records a default request in the store's overlays; the tile itself opens
    // nothing.
    connect(this, &QAbstractButton::clicked, this,
            [storePtr] { storePtr->setOverlays([](Overlays& o) { o.newBoardFor = NewBoardRequest{}; }); });
}

void NewBoardTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 1 px keeps the 1.2 px dashed border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPen pen(theme().color(underMouse() ? ThemeColor::Ink3 : ThemeColor::LineStrong), 1.2, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(underMouse() ? theme().color(ThemeColor::BgHover) : Qt::transparent);
    painter.drawRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);
    if (hasFocus()) {
        paintFocusRing(painter, box, Theme::RadiusMd);
    }
    const QFont font = uiFont(14, QFont::Medium);
    const qreal textWidth = QFontMetrics(font).horizontalAdvance(text());
    // Icon and text are centred as one group, where 22 is the 16 px icon and a gap of 6. In a tile
    // of 260 px with a text of 78, the icon starts at 80 and the text at 102, ending at 180 with
    // 80 px left over.
    const qreal left = (width() - textWidth - 22) / 2;
    paintLineIcon(painter, LineIcon::Plus, QRectF(left, height() / 2.0 - 8, 16, 16), theme().color(ThemeColor::Ink2));
    drawCut(painter, QRectF(left + 22, 0, textWidth + 2, height()), text(), font, theme().color(ThemeColor::Ink2));
}

} // namespace velaro
