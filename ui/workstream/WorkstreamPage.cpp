/*
 * Shows one workstream: an editable hero, totals per category, its boards, its roadmap rows and
 * its latest notes as the figures list them. The constructor builds the fixed widgets once, and
 * refresh then fills them from the store, at the start and after each document change. Edits
 * travel one way: a field calls edit, the store changes, and the resulting signal brings the new
 * values back through refresh. Board tiles and section rows are deleted and built anew on each
 * refresh, so nothing may hold on to them, and their handlers and painters carry copies of the
 * data they need.
 */
#include "ui/workstream/WorkstreamPage.h"

#include "ui/assistant/ReportDialog.h"

#include "core/domain/Vocabularies.h"
#include "core/operations/NoteOperations.h"
#include "core/operations/WorkstreamOperations.h"
#include "core/overview/NoteLines.h"
#include "core/roadmap/InitiativeProgress.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/util/Dates.h"
#include "core/util/Ids.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/CategoryBar.h"
#include "ui/widgets/ColorSwatches.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/IconPicker.h"
#include "ui/widgets/InlineField.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Select.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolTip>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kBoardColumns = 3;

// A section's head: icon and title, then the section's button at the right.
QHBoxLayout* sectionHead(LineIcon icon, const QString& title, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* iconLabel = new QLabel(parent);
    iconLabel->setPixmap(lineIcon(icon, ThemeColor::Ink3).pixmap(16, 16));
    row->addWidget(iconLabel);
    row->addWidget(themedLabel(title, 15, QFont::DemiBold, ThemeColor::Ink, parent));
    // The stretch comes last, so a button the caller appends lands at the right edge.
    row->addStretch(1);
    return row;
}

Button* sectionButton(const QString& objectName, const QString& label, QWidget* parent) {
    auto* button = new Button(label, Button::Style::Ghost, parent);
    button->setObjectName(objectName);
    button->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    button->setIconSize(QSize(14, 14));
    return button;
}

// Adding the field to the layout moves it into the returned box, which then owns it whatever
// parent it was created with.
QWidget* caption(const QString& label, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* title = themedLabel(label.toUpper(), 11, QFont::DemiBold, ThemeColor::Ink3, box);
    column->addWidget(title);
    column->addWidget(field);
    return box;
}

// Empties a layout but keeps it for refilling. Widgets are deleted at once rather than later, so
// the old rows are gone before new ones are added. A nested layout is its own item: its contents
// are cleared first and `delete item` then removes it.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

// A row of a section that opens something: a roadmap or a note.
class SectionRow : public QAbstractButton {
public:
    SectionRow(QWidget* parent, int height) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        // Qt sends the hover events that event() repaints on because of this attribute.
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(height);
        repaintOnThemeChange(this);
    }
    // Set by the page after construction; while it is empty the row shows just its hover and focus
    // state. It runs at every repaint, long after the figures it was made from may have been
    // replaced, so it should capture values and not references into them.
    std::function<void(QPainter&, const QRectF&)> paintContent;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().color(ThemeColor::BgHover));
            painter.drawRoundedRect(QRectF(rect()), Theme::RadiusSm, Theme::RadiusSm);
        }
        if (hasFocus()) {
            paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), Theme::RadiusSm);
        }
        if (paintContent) {
            // The content is painted last, over the hover background, in a box 8 px narrower on
            // both sides.
            paintContent(painter, QRectF(rect()).adjusted(8, 0, -8, 0));
        }
    }
    // Repaints when the pointer enters or leaves, since the background depends on underMouse, then
    // lets the base class handle the event as usual.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
            update();
        }
        return QAbstractButton::event(event);
    }
};

// Draws one line, shortened with an ellipsis when it is wider than the box. The painter keeps this
// font and pen afterwards, so callers set their own before drawing more text.
void drawLine(QPainter& painter, const QRectF& box, const QString& value, const QFont& font, const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(value, Qt::ElideRight, int(box.width())));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// WorkstreamBoardTile

WorkstreamBoardTile::WorkstreamBoardTile(AppStore& store, const BoardFigures& figures, QWidget* parent)
    : QAbstractButton(parent), m_figures(figures) {
    setObjectName(QStringLiteral("workstreamBoard:") + figures.board->id);
    setAccessibleName(figures.board->title);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(260, 104);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnThemeChange(this);
    AppStore* storePtr = &store;
    // The click handler outlives this constructor, so it takes the board's id by value and the
    // store as a pointer.
    const QString id = figures.board->id;
    connect(this, &QAbstractButton::clicked, this, [storePtr, id] { storePtr->navigate(Route::board(id)); });
}

// Shared by the painting and the tooltip, so the tip belongs to the part of the bar under the
// pointer. The 16 px side margins match those of the title and the text line.
QRectF WorkstreamBoardTile::barRect() const {
    return QRectF(16, 52, width() - 32, 8);
}

// Tooltips exist just over the bar, whose target is widened by 4 px above and below: the bar fills
// y 52 to 60 and the tip answers from 48 to 64. The unwidened rectangle goes to categoryBarTip,
// because the pointer's x decides the segment.
bool WorkstreamBoardTile::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = barRect().adjusted(0, -4, 0, 4).contains(help->pos())
                                ? categoryBarTip(barRect(), m_figures.counts, help->pos().x())
                                : QString();
        tip.isEmpty() ? QToolTip::hideText() : QToolTip::showText(help->globalPos(), tip, this);
        // The event counts as handled even when there is no tip, so the base class doesn't process
        // it further.
        return true;
    }
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        update();
    }
    return QAbstractButton::event(event);
}

void WorkstreamBoardTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px outline on whole pixels, which keeps it sharp under
    // antialiasing.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(theme().color(underMouse() ? ThemeColor::LineStrong : ThemeColor::Line), 1));
    painter.setBrush(theme().color(ThemeColor::BgSurface));
    painter.drawRoundedRect(box, Theme::RadiusMd, Theme::RadiusMd);
    if (hasFocus()) {
        paintFocusRing(painter, box, Theme::RadiusMd);
    }
    const Board& board = *m_figures.board;
    // x and right close in on the title: an icon moves x from 16 to 42, and a sprint label takes
    // its width and 8 px from the right. In a tile 300 wide without icon, a sprint name of 60 px
    // makes a label of 72 at 212, right becomes 204 and the title gets 188 px. The title is
    // therefore drawn after both.
    qreal x = 16;
    if (!board.icon.isEmpty()) {
        paintEmoji(painter, QRectF(x, 16, 18, 18), board.icon, emojiFont(16));
        x += 26;
    }
    qreal right = width() - 16;
    if (m_figures.activeSprint) {
        const QFont font = uiFont(11, QFont::DemiBold);
        painter.setFont(font);
        const qreal labelWidth = painter.fontMetrics().horizontalAdvance(m_figures.activeSprint->name) + 12;
        const QRectF label(right - labelWidth, 16, labelWidth, 18);
        const Tone teal = theme().tone(u"teal");
        painter.setPen(Qt::NoPen);
        painter.setBrush(teal.background);
        painter.drawRoundedRect(label, 5, 5);
        painter.setPen(teal.ink);
        painter.drawText(label, Qt::AlignCenter, m_figures.activeSprint->name);
        right -= labelWidth + 8;
    }
    drawLine(painter, QRectF(x, 14, right - x, 22), board.title, uiFont(15, QFont::DemiBold),
             theme().color(ThemeColor::Ink));
    paintCategoryBar(painter, barRect(), m_figures.counts);
    // "{n} card · {doing} in corso · {blocked} need info", the blocked part in the danger colour.
    const QFont font = uiFont(12);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    qreal textX = 16;
    // Drawing text at a point places its baseline there, so the ascent is added to the wanted top
    // of 76.
    const qreal baseline = 76 + metrics.ascent();
    // Draws a piece of the line and moves textX past it, so pieces in different colours join up as
    // one sentence. They have to be called in reading order.
    const auto part = [&](const QString& value, ThemeColor color) {
        painter.setPen(theme().color(color));
        painter.drawText(QPointF(textX, baseline), value);
        textX += metrics.horizontalAdvance(value);
    };
    part(tr("%1 card").arg(m_figures.counts.total()) + QStringLiteral(" · ") +
             tr("%1 in corso").arg(m_figures.counts.doing),
         ThemeColor::Ink3);
    if (m_figures.counts.blocked > 0) {
        part(QStringLiteral(" · "), ThemeColor::Ink3);
        part(tr("%1 need info").arg(m_figures.counts.blocked), ThemeColor::Danger);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// WorkstreamPage

WorkstreamPage::WorkstreamPage(AppStore& store, const Route& route, QWidget* parent, CloudService* cloud)
    : QWidget(parent), m_store(store), m_cloud(cloud), m_workstreamId(route.workstreamId) {
    setObjectName(QStringLiteral("workstreamPage"));
    // One of two screens shows at a time, the notice for a workstream that isn't found or the page
    // itself; refresh picks it.
    m_screens = new QStackedLayout(this);
    m_missing = new EmptyState(QStringLiteral("🌊"), tr("Workstream non trovato"), this);
    m_missing->setObjectName(QStringLiteral("workstreamMissing"));
    m_screens->addWidget(m_missing);
    m_content = buildPage();
    m_screens->addWidget(m_content);
    connect(&m_store, &AppStore::documentChanged, this, &WorkstreamPage::refresh);
    // The signal reports later changes, so the first fill is done by hand. It needs the widgets
    // made by buildPage.
    refresh();
    // A new workstream is named first.
    const Ptr<Workstream> workstream = findWorkstream(m_store.data(), m_workstreamId);
    // A workstream counts as new while it still bears the default name.
    if (workstream && workstream->name == tr("Nuovo workstream")) {
        m_name->setAutoFocus(true);
    }
}

// Builds the parts that stay for the life of the page. The layouts for boards, roadmap and notes
// are left empty here; showBoards, showRoadmap and showNotes fill them on each refresh.
QWidget* WorkstreamPage::buildPage() {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("workstreamScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent, because setWidget at the end hands it to the scroll area.
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 18, 28, 40);
    column->setSpacing(20);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_headerIcon = new QLabel(page);
    m_headerIcon->setFont(emojiFont(22));
    m_title = new QLabel(page);
    m_title->setObjectName(QStringLiteral("workstreamTitle"));
    m_title->setFont(uiDisplayFont(26, QFont::DemiBold));
    setTextColor(m_title, ThemeColor::Ink);
    auto* remove = new Button(tr("Elimina"), Button::Style::Ghost, page);
    remove->setObjectName(QStringLiteral("workstreamDelete"));
    remove->setIcon(lineIcon(LineIcon::Trash, ThemeColor::Danger, 14));
    remove->setIconSize(QSize(14, 14));
    setTextColor(remove, ThemeColor::Danger);
    connect(remove, &Button::clicked, this, &WorkstreamPage::confirmDelete);
    header->addWidget(m_headerIcon);
    header->addWidget(m_title);
    header->addStretch(1);
    // The cloud service is optional; without one the page has no report button.
    if (m_cloud) {
        header->addWidget(makeReportButton(m_store, *m_cloud, m_workstreamId, page), 0, Qt::AlignVCenter);
    }
    header->addWidget(remove);
    column->addLayout(header);
    column->addWidget(buildHero());

    // Totals.
    auto* totals = new QHBoxLayout;
    totals->setSpacing(12);
    // The count labels are stored in the order of overviewCategories, and refresh writes
    // figures.tiles() into them by index. The two lists must keep the same order, or counts appear
    // under the wrong label.
    for (const OverviewCategory& category : overviewCategories()) {
        auto* tile = new QWidget(page);
        tile->setObjectName(QStringLiteral("total:") + category.key.toString());
        const QString color = category.color.toString();
        setThemedStyleSheet(tile, [tile, color] {
            const Tone tone = theme().tone(color);
            // A colon in a selector starts a pseudo-state, so the one in the object name is
            // escaped: `total:abc` becomes `#total\:abc`. The name in the selector also keeps the
            // background off the labels inside the tile.
            return QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                .arg(tile->objectName().replace(u':', QStringLiteral("\\:")), tone.background.name(QColor::HexArgb));
        });
        tile->setAttribute(Qt::WA_StyledBackground);
        auto* box = new QVBoxLayout(tile);
        box->setContentsMargins(16, 12, 16, 12);
        box->setSpacing(2);
        auto* count = new QLabel(QStringLiteral("0"), tile);
        count->setObjectName(QStringLiteral("totalCount"));
        count->setFont(uiDisplayFont(28, QFont::DemiBold));
        // The function captures the colour's id, not the colour, so each run looks up the tone in
        // the current theme. The transparent background lets the tile show through.
        setThemedStyleSheet(count, [color] {
            return QStringLiteral("color: %1; background: transparent;")
                .arg(theme().tone(color).ink.name(QColor::HexArgb));
        });
        auto* label = new QLabel(category.label.toString(), tile);
        label->setFont(uiFont(12, QFont::DemiBold));
        setThemedStyleSheet(label, [color] {
            return QStringLiteral("color: %1; background: transparent;")
                .arg(theme().tone(color).ink.name(QColor::HexArgb));
        });
        box->addWidget(count);
        box->addWidget(label);
        totals->addWidget(tile, 1);
        m_totals.append(count);
    }
    column->addLayout(totals);

    // Boards.
    QHBoxLayout* boardsHead = sectionHead(LineIcon::Kanban, tr("Board"), page);
    Button* newBoard = sectionButton(QStringLiteral("workstreamNewBoard"), tr("Nuova board"), page);
    connect(newBoard, &Button::clicked, this, [this] {
        const QString id = m_workstreamId;
        // No board is created here: the page asks for the new-board overlay, with this workstream
        // filled in, by putting a request in the store's overlay state.
        m_store.setOverlays([id](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{id}; });
    });
    boardsHead->addWidget(newBoard);
    column->addLayout(boardsHead);
    m_boards = new QGridLayout;
    m_boards->setSpacing(14);
    column->addLayout(m_boards);

    // Roadmap and notes side by side.
    auto* sides = new QHBoxLayout;
    sides->setSpacing(24);
    auto* roadmapColumn = new QVBoxLayout;
    QHBoxLayout* roadmapHead = sectionHead(LineIcon::Waypoints, tr("Roadmap"), page);
    Button* newRoadmapButton = sectionButton(QStringLiteral("workstreamNewRoadmap"), tr("Nuova roadmap"), page);
    connect(newRoadmapButton, &Button::clicked, this, &WorkstreamPage::newRoadmap);
    roadmapHead->addWidget(newRoadmapButton);
    roadmapColumn->addLayout(roadmapHead);
    m_roadmap = new QVBoxLayout;
    m_roadmap->setSpacing(2);
    roadmapColumn->addLayout(m_roadmap);
    roadmapColumn->addStretch(1);
    auto* notesColumn = new QVBoxLayout;
    QHBoxLayout* notesHead = sectionHead(LineIcon::Notebook, tr("Note e call"), page);
    Button* newCall = sectionButton(QStringLiteral("workstreamNewCall"), tr("Nuova call"), page);
    connect(newCall, &Button::clicked, this, [this] {
        // The note is opened as a call already linked to this workstream.
        openNewNote(m_store, QStringLiteral("call"), {{QStringLiteral("workstreamId"), m_workstreamId}});
    });
    notesHead->addWidget(newCall);
    notesColumn->addLayout(notesHead);
    m_notes = new QVBoxLayout;
    m_notes->setSpacing(2);
    notesColumn->addLayout(m_notes);
    notesColumn->addStretch(1);
    sides->addLayout(roadmapColumn, 1);
    sides->addLayout(notesColumn, 1);
    column->addLayout(sides);
    // Takes up spare height, so a short page keeps its sections at the top.
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// Builds the editable block and connects each control to edit; the values come later, from
// refresh. The name and description report typed text and pass true for coalesce, while picks from
// the icon, the selects and the swatches are single steps and pass false.
QWidget* WorkstreamPage::buildHero() {
    m_hero = new QWidget(this);
    m_hero->setObjectName(QStringLiteral("workstreamHero"));
    m_hero->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(m_hero);
    row->setContentsMargins(20, 18, 20, 18);
    row->setSpacing(16);
    m_icon = new IconPicker(m_hero);
    m_icon->setObjectName(QStringLiteral("workstreamIcon"));
    m_icon->setSide(52);
    connect(m_icon, &IconPicker::iconPicked, this, [this](const QString& emoji) {
        edit({{QStringLiteral("icon"), emoji}}, false);
    });
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    m_name = new InlineField(InlineField::Mode::SingleLine, m_hero);
    m_name->setObjectName(QStringLiteral("workstreamName"));
    m_name->setPlaceholder(tr("Nome del workstream"));
    m_name->setAccessibleName(tr("Nome del workstream"));
    m_name->setTextFont(uiDisplayFont(26, QFont::DemiBold));
    setTextColor(m_name, ThemeColor::Ink);
    m_name->setTypedAction([this](const QString& value) { edit({{QStringLiteral("name"), value}}, true); });
    m_description = new InlineField(InlineField::Mode::MultiLine, m_hero);
    m_description->setObjectName(QStringLiteral("workstreamDescription"));
    m_description->setPlaceholder(tr("Di cosa si occupa questo workstream? Obiettivi, perimetro, stakeholder…"));
    m_description->setAccessibleName(tr("Descrizione"));
    m_description->setTextFont(uiFont(14));
    setTextColor(m_description, ThemeColor::Ink2);
    m_description->setTypedAction([this](const QString& value) {
        edit({{QStringLiteral("description"), value}}, true);
    });
    column->addWidget(m_name);
    column->addWidget(m_description);

    auto* properties = new QHBoxLayout;
    properties->setSpacing(18);
    m_owner = new Select(m_hero);
    m_owner->setObjectName(QStringLiteral("workstreamOwner"));
    m_role = new Select(m_hero);
    m_role->setObjectName(QStringLiteral("workstreamRole"));
    // The label is what the reader sees and the key is the item's data. The key is what gets
    // stored, and refresh finds the current item by it.
    for (const Term& role : workstreamRoles()) {
        m_role->addItem(role.label.toString(), role.key.toString());
    }
    m_status = new Select(m_hero);
    m_status->setObjectName(QStringLiteral("workstreamStatus"));
    for (const ColoredTerm& state : workstreamStates()) {
        m_status->addItem(state.label.toString(), state.key.toString());
    }
    m_color = new ColorSwatches(m_hero);
    m_color->setObjectName(QStringLiteral("workstreamColor"));
    // Connects a select to the document field it edits. `activated` fires for a person's pick and
    // not for setCurrentIndex, so refresh can set the selects without writing back to the store
    // and starting a loop.
    const auto choose = [this](Select* select, const QString& field) {
        connect(select, &QComboBox::activated, this, [this, select, field] {
            const QVariant data = select->currentData();
            // An item without data, such as “Nessuno” in the owner's select, is stored as JSON
            // null and not as an empty string, which clears the field.
            edit({{field, data.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(data.toString())}}, false);
        });
    };
    choose(m_owner, QStringLiteral("ownerId"));
    choose(m_role, QStringLiteral("role"));
    choose(m_status, QStringLiteral("status"));
    connect(m_color, &ColorSwatches::colorPicked, this, [this](const QString& color) {
        edit({{QStringLiteral("color"), color}}, false);
    });
    properties->addWidget(caption(tr("Owner"), m_owner, m_hero));
    properties->addWidget(caption(tr("Il mio ruolo"), m_role, m_hero));
    properties->addWidget(caption(tr("Stato"), m_status, m_hero));
    properties->addWidget(caption(tr("Colore"), m_color, m_hero));
    properties->addStretch(1);
    column->addLayout(properties);
    row->addLayout(column, 1);
    return m_hero;
}

// The one way from the hero's controls to the store. It leaves the widgets alone, since the
// document change brings refresh.
void WorkstreamPage::edit(const FieldChanges& changes, bool coalesce) {
    updateWorkstream(m_store, m_workstreamId, changes, coalesce);
}

// Derives the figures afresh from the document and pushes them into every part of the page. It may
// run while a person is typing and after the workstream has been deleted, so it handles both.
void WorkstreamPage::refresh() {
    const WorkspaceDocument& doc = m_store.data();
    WorkstreamFigures figures = workstreamFigures(doc, m_workstreamId);
    // With the workstream gone the old contents stay as they were, hidden behind the notice.
    // Should it come back, the next refresh switches to the page again.
    if (!figures.workstream) {
        m_screens->setCurrentWidget(m_missing);
        return;
    }
    m_screens->setCurrentWidget(m_content);
    const Workstream& workstream = *figures.workstream;
    m_headerIcon->setText(workstream.icon);
    m_headerIcon->setVisible(!workstream.icon.isEmpty());
    m_title->setText(workstreamTitle(workstream));
    m_icon->setEmoji(workstream.icon);
    // A field with the focus is left alone, or each keystroke's own document change could replace
    // the text being typed. Comparing first also spares a setText when nothing changed.
    if (!m_name->hasFocus() && m_name->text() != workstream.name) {
        m_name->setText(workstream.name);
    }
    if (!m_description->hasFocus() && m_description->text() != workstream.description) {
        m_description->setText(workstream.description);
    }
    const QString color = workstream.color;
    // Set again on each refresh because the colour may have changed. The lambda keeps its own copy
    // of the id, as it can be called after this document is replaced.
    setThemedStyleSheet(m_hero, [color] {
        const Tone tone = theme().tone(color);
        return QStringLiteral("#workstreamHero { background: %1; border-radius: 16px; }")
            .arg(withAlpha(tone.background, theme().isDark() ? 0.6 : 0.8).name(QColor::HexArgb));
    });
    // The owner's select lists the people, the one marked "Sono io" with " (io)".
    if (doc.people != m_shownPeople) {
        // The list is rebuilt just when the people differ from those last shown. Clearing it drops
        // the current item, so the owner's index has to be set after this block.
        m_owner->clear();
        m_owner->addItem(tr("Nessuno"), QVariant());
        for (const Ptr<Person>& person : doc.people) {
            m_owner->addItem(person->name + (person->isMe.value_or(false) ? tr(" (io)") : QString()), person->id);
        }
        m_shownPeople = doc.people;
    }
    // findData gives -1 for an id that isn't in the list, and the maximum turns that into 0: an
    // owner no longer among the people shows as “Nessuno”, just like no owner. The role and status
    // below fall back to their first item in the same way, and the stored value stays unchanged.
    m_owner->setCurrentIndex(std::max(0, workstream.ownerId ? m_owner->findData(*workstream.ownerId) : 0));
    m_role->setCurrentIndex(std::max(0, m_role->findData(workstream.role)));
    m_status->setCurrentIndex(std::max(0, m_status->findData(workstream.status)));
    m_color->setChosen(workstream.color);

    const QList<CategoryTile> tiles = figures.tiles();
    // Bounded by both lists, so a difference in length leaves some counts as they were instead of
    // reading past an end.
    for (qsizetype i = 0; i < tiles.size() && i < m_totals.size(); ++i) {
        m_totals[i]->setText(QString::number(tiles[i].count));
    }
    showBoards(figures);
    showRoadmap(figures);
    showNotes(figures);
    // Moved away last, since the show methods and the workstream reference above read from
    // figures.
    m_shown = std::move(figures);
}

// Replaces all tiles, or shows a hint in the first cell when there are no boards.
void WorkstreamPage::showBoards(const WorkstreamFigures& figures) {
    clear(m_boards);
    if (figures.boards.isEmpty()) {
        QLabel* empty = themedLabel(tr("Nessuna board: creane una per iniziare a tracciare le attività."), 13,
                                    QFont::Normal, ThemeColor::Ink3, m_content);
        empty->setObjectName(QStringLiteral("workstreamNoBoards"));
        m_boards->addWidget(empty, 0, 0);
        return;
    }
    for (qsizetype i = 0; i < figures.boards.size(); ++i) {
        // Fills rows of three from the left: index 4 goes to row 1, column 1.
        m_boards->addWidget(new WorkstreamBoardTile(m_store, figures.boards[i], m_content), int(i / kBoardColumns),
                            int(i % kBoardColumns));
    }
    // Equal stretch goes to all three columns even if some are empty, so a single board takes
    // about a third of the width rather than all of it.
    for (int c = 0; c < kBoardColumns; ++c) {
        m_boards->setColumnStretch(c, 1);
    }
}

// Lists the initiatives of each linked lane first, as tall rows with progress and state, then the
// roadmaps in roadmapRows as short rows with icon and title. Both kinds open their roadmap on a
// click.
void WorkstreamPage::showRoadmap(const WorkstreamFigures& figures) {
    clear(m_roadmap);
    AppStore* store = &m_store;
    for (const LinkedLane& lane : figures.linkedLanes) {
        for (const Initiative& initiative : lane.initiatives) {
            auto* row = new SectionRow(m_content, 52);
            row->setObjectName(QStringLiteral("workstreamInitiative:") + initiative.id);
            row->setAccessibleName(initiative.title);
            // The initiative's own colour wins; a missing or empty one falls back to the lane's.
            // The optional is read directly only once it is known to hold a non-empty text.
            const QString color = initiative.color.value_or(QString()).isEmpty() ? lane.lane.color : *initiative.color;
            const int pct = initiativeProgress(m_store.data(), initiative).pct;
            // Null for a status without a term, in which case the painter leaves the state label
            // out. The pointer is captured as it is, so the term has to outlive the row.
            const ColoredTerm* state = initiativeState(initiative.status);
            const QString when = dateLabel(initiative.start, false, m_store.clock()) + QStringLiteral(" → ") +
                                 dateLabel(initiative.end, false, m_store.clock()) + QStringLiteral(" · ") +
                                 lane.roadmap->title;
            const QString title = initiative.title;
            // Lays the row out from the right: state label, 70 px progress bar, then the text in
            // what remains. In a row 400 wide the box runs from 8 to 392; a state text of 48 px
            // makes a label of 60, the bar starts at 250, and the text gets 218 px from 22 to 240.
            // Without a state the bar moves right to 310.
            row->paintContent = [color, pct, state, when, title](QPainter& painter, const QRectF& box) {
                const Tone tone = theme().tone(color);
                painter.setPen(Qt::NoPen);
                painter.setBrush(tone.strong);
                painter.drawRoundedRect(QRectF(box.left(), box.top() + 8, 4, box.height() - 16), 2, 2);
                const qreal right = box.right();
                qreal statusWidth = 0;
                if (state) {
                    const QFont font = uiFont(11, QFont::DemiBold);
                    painter.setFont(font);
                    statusWidth = painter.fontMetrics().horizontalAdvance(state->label.toString()) + 12;
                    const Tone stateTone = theme().tone(state->color);
                    const QRectF label(right - statusWidth, box.center().y() - 9, statusWidth, 18);
                    painter.setBrush(stateTone.background);
                    painter.drawRoundedRect(label, 5, 5);
                    painter.setPen(stateTone.ink);
                    painter.drawText(label, Qt::AlignCenter, state->label.toString());
                }
                const QRectF bar(right - statusWidth - 12 - 70, box.center().y() - 3, 70, 6);
                // Drawing the state text set a pen, which would outline the bar.
                painter.setPen(Qt::NoPen);
                painter.setBrush(theme().color(ThemeColor::BgActive));
                painter.drawRoundedRect(bar, 3, 3);
                painter.setBrush(tone.strong);
                // The filled part is a share of the 70 px: 40 percent gives 28.
                painter.drawRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * pct / 100.0, bar.height()), 3, 3);
                const qreal textRight = bar.left() - 10;
                drawLine(painter, QRectF(box.left() + 14, box.top() + 6, textRight - box.left() - 14, 22), title,
                         uiFont(14, QFont::Medium), theme().color(ThemeColor::Ink));
                drawLine(painter, QRectF(box.left() + 14, box.top() + 26, textRight - box.left() - 14, 20), when,
                         uiFont(12), theme().color(ThemeColor::Ink3));
            };
            const QString roadmapId = lane.roadmap->id;
            // The row is also the connection's context, so the handler goes away with it when the
            // section is cleared.
            connect(row, &QAbstractButton::clicked, row,
                    [store, roadmapId] { store->navigate(Route::roadmap(roadmapId)); });
            m_roadmap->addWidget(row);
        }
    }
    for (const Ptr<Roadmap>& roadmap : figures.roadmapRows) {
        auto* row = new SectionRow(m_content, 36);
        row->setObjectName(QStringLiteral("workstreamRoadmap:") + roadmap->id);
        row->setAccessibleName(roadmap->title);
        const QString icon = roadmap->icon;
        const QString title = roadmap->title;
        // Copies of the icon and title keep the painter independent of the roadmap record, which a
        // later document may replace.
        row->paintContent = [icon, title](QPainter& painter, const QRectF& box) {
            paintEmoji(painter, QRectF(box.left(), box.center().y() - 8, 16, 16), icon, emojiFont(14));
            drawLine(painter, box.adjusted(24, 0, 0, 0), title, uiFont(14, QFont::Medium),
                     theme().color(ThemeColor::Ink));
        };
        const QString roadmapId = roadmap->id;
        connect(row, &QAbstractButton::clicked, row,
                [store, roadmapId] { store->navigate(Route::roadmap(roadmapId)); });
        m_roadmap->addWidget(row);
    }
    if (figures.linkedLanes.isEmpty() && figures.roadmapRows.isEmpty()) {
        QLabel* empty = themedLabel(tr("Nessun flusso di roadmap collegato a questo workstream."), 13, QFont::Normal,
                                    ThemeColor::Ink3, m_content);
        empty->setObjectName(QStringLiteral("workstreamNoRoadmap"));
        m_roadmap->addWidget(empty);
    }
}

// Shows the first kNotes notes in the order the figures give them; any beyond that are left out
// without a mark.
void WorkstreamPage::showNotes(const WorkstreamFigures& figures) {
    clear(m_notes);
    AppStore* store = &m_store;
    for (qsizetype i = 0; i < std::min<qsizetype>(kNotes, figures.notes.size()); ++i) {
        const Ptr<Note>& note = figures.notes[i];
        auto* row = new SectionRow(m_content, 36);
        row->setObjectName(QStringLiteral("workstreamNote:") + note->id);
        // A kind without a term gets the memo emoji instead of an empty space.
        const IconTerm* kind = noteKind(note->kind);
        const QString icon = kind ? kind->icon.toString() : QStringLiteral("📝");
        // Kept apart from the title because the placeholder text is also painted differently, in
        // italics and a fainter colour. The accessible name uses the placeholder too, so the row
        // is never announced without a name.
        const bool untitled = note->title.isEmpty();
        const QString title = untitled ? tr("Senza titolo") : note->title;
        row->setAccessibleName(title);
        const QString day =
            formatIt(dateFromIso(noteDay(*note, note->createdAt, m_store.clock())), QStringLiteral("d MMM"));
        row->paintContent = [icon, title, untitled, day](QPainter& painter, const QRectF& box) {
            paintEmoji(painter, QRectF(box.left(), box.center().y() - 8, 16, 16), icon, emojiFont(14));
            painter.setFont(uiFont(12));
            // The day is measured first because the title gets what it leaves. With a box 384 wide
            // and a day of 31 px, spare pixel included, the title has 384 - 24 - 31 - 10 = 319 px,
            // which keeps a 10 px gap between them.
            const qreal dayWidth = painter.fontMetrics().horizontalAdvance(day) + 1;
            painter.setPen(theme().color(ThemeColor::Ink3));
            painter.drawText(QRectF(box.right() - dayWidth, box.top(), dayWidth, box.height()),
                             Qt::AlignRight | Qt::AlignVCenter, day);
            QFont font = uiFont(14, QFont::Medium);
            font.setItalic(untitled);
            drawLine(painter, QRectF(box.left() + 24, box.top(), box.width() - 24 - dayWidth - 10, box.height()), title,
                     font, theme().color(untitled ? ThemeColor::Ink3 : ThemeColor::Ink));
        };
        const QString id = note->id;
        connect(row, &QAbstractButton::clicked, row, [store, id] { store->navigate(Route::notes(id)); });
        m_notes->addWidget(row);
    }
    if (figures.notes.isEmpty()) {
        QLabel* empty = themedLabel(tr("Nessuna nota collegata."), 13, QFont::Normal, ThemeColor::Ink3, m_content);
        empty->setObjectName(QStringLiteral("workstreamNoNotes"));
        m_notes->addWidget(empty);
    }
}

// Asks first and deletes in the continuation, once the answer is in. The id and store are copied
// for that later moment. A deletion reaches this page as a document change, and refresh then shows
// the notice.
void WorkstreamPage::confirmDelete() {
    const Ptr<Workstream> workstream = findWorkstream(m_store.data(), m_workstreamId);
    if (!workstream) {
        return;
    }
    AppStore* store = &m_store;
    const QString id = m_workstreamId;
    confirm(tr("Eliminare “%1”?").arg(workstreamTitle(*workstream)),
            tr("Le board non vengono eliminate: finiscono in “Senza workstream”."), tr("Elimina"), true)
        .then(this, [store, id](bool yes) {
            if (yes) {
                deleteWorkstream(*store, id);
            }
        });
}

// Does nothing if the workstream no longer exists.
void WorkstreamPage::newRoadmap() {
    const Ptr<Workstream> workstream = findWorkstream(m_store.data(), m_workstreamId);
    if (!workstream) {
        return;
    }
    // One lane named and coloured like the workstream and linked to it, instead of the default lanes.
    const QJsonObject lane{{QStringLiteral("id"), newId(QStringLiteral("l"), m_store.clock())},
                           {QStringLiteral("name"), workstream->name},
                           {QStringLiteral("color"), workstream->color},
                           {QStringLiteral("workstreamId"), workstream->id}};
    // The roadmap is created before navigating, as the route needs its id. The creation changes
    // the document and may refresh this page on the way; the local pointer still holds the
    // workstream's record.
    const QString id = createRoadmap(m_store, {{QStringLiteral("title"), tr("Roadmap %1").arg(workstream->name)},
                                               {QStringLiteral("workstreamId"), workstream->id},
                                               {QStringLiteral("lanes"), QJsonArray{lane}}});
    m_store.navigate(Route::roadmap(id));
}

} // namespace velaro
