/*
 * Builds the search palette: a field above a painted, grouped list of results. Typed text goes
 * through search(), which asks the catalogue for matching items and hands them to the list. Arrow
 * keys are caught by the field's event filter and move the list's highlight, while Enter or a
 * click ends in run(), which closes the palette and lets runPaletteAction() carry out the command.
 * Keyboard focus is meant to stay in the field, so the list keeps a highlight instead. prepare()
 * has to come before search(), since it gives the catalogue its document.
 */
#include "ui/palette/CommandPalette.h"

#include "ui/assistant/AskDialog.h"
#include "ui/assistant/TranscriptImportDialog.h"

#include "core/operations/NoteOperations.h"
#include "core/operations/SettingsOperations.h"
#include "core/operations/WorkstreamOperations.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/store/AppStore.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velaro {

// --- PaletteList ---

PaletteList::PaletteList(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("paletteList"));
    setFrameShape(QFrame::NoFrame);
    // Clicking or scrolling the list must not take the focus from the search field, whose key
    // presses drive the highlight.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events arrive only while a button is held, and the highlight would
    // not follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    repaintOnThemeChange(viewport());
}

void PaletteList::setGroups(const QList<PaletteGroup>& groups, const QString& emptyText) {
    // m_rows holds headings and items in drawing order, a heading marked by index -1; m_items and
    // m_itemTops hold the items alone and share one index, so they must grow together. Positions
    // are content coordinates starting at 4: a group of two items has its heading at 4, its items
    // at 4 + kHeadingHeight and one kItemHeight further, and the next heading one kItemHeight
    // after that.
    m_rows.clear();
    m_items.clear();
    m_itemTops.clear();
    int y = 4;
    for (const PaletteGroup& group : groups) {
        m_rows.append({y, -1, group.section});
        y += kHeadingHeight;
        for (const PaletteItem& item : group.items) {
            m_rows.append({y, int(m_items.size()), {}});
            m_itemTops.append(y);
            m_items.append(item);
            y += kItemHeight;
        }
    }
    m_emptyText = emptyText;
    // The first result is highlighted at once, so Enter works without an arrow key. With no
    // results the index is -1, for which item() returns null.
    m_highlighted = m_items.isEmpty() ? -1 : 0;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    // sizeHint() depends on the rows, so the layout has to be told to ask again.
    updateGeometry();
    viewport()->update();
}

// The pointer leads into m_items and is good only until the next setGroups(); copy what has to
// last longer.
const PaletteItem* PaletteList::item(int index) const {
    return index >= 0 && index < m_items.size() ? &m_items[index] : nullptr;
}

QRect PaletteList::itemRect(int index) const {
    if (index < 0 || index >= m_itemTops.size()) {
        return {};
    }
    // In content coordinates: callers add or subtract the scroll position themselves.
    return QRect(6, m_itemTops[index], viewport()->width() - 12, kItemHeight);
}

void PaletteList::setHighlighted(int index) {
    if (index < 0 || index >= m_items.size() || index == m_highlighted) {
        return;
    }
    m_highlighted = index;
    // Into view when needed.
    const QRect box = itemRect(index);
    QScrollBar* bar = verticalScrollBar();
    if (box.top() < bar->value()) {
        // For the first item the view goes all the way up, so that its heading shows too: the
        // item's top is 4 + kHeadingHeight, and taking off kHeadingHeight + 4 gives 0.
        bar->setValue(box.top() - (index == 0 ? kHeadingHeight + 4 : 0));
    } else if (box.bottom() > bar->value() + viewport()->height()) {
        // Scrolls just far enough, plus a small gap below. In a view 420 high at position 0, an
        // item whose bottom is 499 moves the bar to 499 - 420 + 4 = 83.
        bar->setValue(box.bottom() - viewport()->height() + 4);
    }
    viewport()->update();
}

void PaletteList::moveHighlight(int step) {
    if (m_items.isEmpty()) {
        return;
    }
    // The highlight stops at both ends and does not wrap: with five items, Down on index 4 stays
    // on 4, and setHighlighted() then returns early.
    setHighlighted(std::clamp(m_highlighted + step, 0, int(m_items.size()) - 1));
}

int PaletteList::contentHeight() const {
    // The last row gives the height, as rows are stored from top to bottom. It may be a heading
    // when the last group has no items, hence the choice of height.
    return m_rows.isEmpty() ? 0 : m_rows.last().y + (m_rows.last().itemIndex < 0 ? kHeadingHeight : kItemHeight) + 6;
}

QSize PaletteList::sizeHint() const {
    // Grows with the results between 64 and 420; beyond that the list scrolls. The lower bound
    // leaves room for the empty text.
    return QSize(560, std::clamp(m_items.isEmpty() ? 64 : contentHeight(), 64, 420));
}

void PaletteList::updateScrollRange() {
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content 700 high in a view of 420 scrolls from 0 to 280; content that fits gives 0, not a
    // negative maximum.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

void PaletteList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

int PaletteList::itemAt(const QPoint& viewportPoint) const {
    // Adds the scroll position to reach the coordinates of itemRect(). Headings and the side
    // margins belong to no item and give -1.
    const QPoint at = viewportPoint + QPoint(0, verticalScrollBar()->value());
    for (int index = 0; index < m_itemTops.size(); ++index) {
        if (itemRect(index).contains(at)) {
            return index;
        }
    }
    return -1;
}

void PaletteList::mouseMoveEvent(QMouseEvent* event) {
    const int index = itemAt(event->position().toPoint());
    // Over a heading or a margin the last highlight stays, so Enter still has an item to run.
    if (index >= 0 && index != m_highlighted) {
        m_highlighted = index; // the pointer is over it: no scrolling
        viewport()->update();
    }
}

void PaletteList::mouseReleaseEvent(QMouseEvent* event) {
    const int index = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0) {
        Q_EMIT activated(index);
    }
}

void PaletteList::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_items.isEmpty()) {
        painter.setFont(uiFont(13));
        painter.setPen(theme().color(ThemeColor::Ink3));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, m_emptyText);
        return;
    }
    const int offset = verticalScrollBar()->value();
    painter.translate(0, -offset);
    // The painter is shifted by the scroll position, so the visible area is shifted the other way
    // to compare it with the rows' content coordinates.
    const QRect visible = viewport()->rect().translated(0, offset);
    const int right = viewport()->width() - 18;
    for (const Row& row : std::as_const(m_rows)) {
        const int height = row.itemIndex < 0 ? kHeadingHeight : kItemHeight;
        if (row.y + height < visible.top() || row.y > visible.bottom()) {
            continue;
        }
        if (row.itemIndex < 0) {
            QFont heading = uiFont(11, QFont::DemiBold);
            heading.setCapitalization(QFont::AllUppercase);
            heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
            painter.setFont(heading);
            painter.setPen(theme().color(ThemeColor::Ink3));
            painter.drawText(QRect(18, row.y + 8, right - 18, kHeadingHeight - 8), Qt::AlignLeft | Qt::AlignVCenter,
                             row.heading);
            continue;
        }
        const PaletteItem& item = m_items[row.itemIndex];
        const QRect box = itemRect(row.itemIndex);
        if (row.itemIndex == m_highlighted) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().color(ThemeColor::BgActive));
            painter.drawRoundedRect(QRectF(box), Theme::RadiusSm, Theme::RadiusSm);
        }
        painter.setPen(theme().color(ThemeColor::Ink));
        paintEmoji(painter, QRect(box.left() + 10, box.top(), 24, box.height()), item.icon, emojiFont(16));
        int textRight = right;
        if (!item.hint.isEmpty()) {
            // The key cap is painted before the label because the width it returns decides how
            // much room the label gets: a cap 40 wide moves the text's right edge 50 to the left.
            textRight -= int(paintKeyCap(painter, right, box.center().y() + 0.5, item.hint)) + 10;
        }
        const int x = box.left() + 44;
        const QFont labelFont = uiFont(14);
        const QFontMetrics labelMetrics(labelFont);
        const QString label = labelMetrics.elidedText(item.label, Qt::ElideRight, textRight - x);
        painter.setFont(labelFont);
        painter.setPen(theme().color(ThemeColor::Ink));
        painter.drawText(QRect(x, box.top(), textRight - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        if (!item.sub.isEmpty()) {
            const int subX = x + labelMetrics.horizontalAdvance(label) + 8;
            // The second text needs more than 20 px or it is dropped. In a view 560 wide without a
            // key cap, textRight is 542 and x is 50; a label 100 wide puts subX at 158 and the
            // text is drawn, while a label that fills the row pushes it past 522.
            if (subX < textRight - 20) {
                const QFont subFont = uiFont(12);
                painter.setFont(subFont);
                painter.setPen(theme().color(ThemeColor::Ink3));
                painter.drawText(QRect(subX, box.top(), textRight - subX, box.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 QFontMetrics(subFont).elidedText(item.sub, Qt::ElideRight, textRight - subX));
            }
        }
    }
}

// --- CommandPalette ---

CommandPalette::CommandPalette(AppStore& store, QWidget* owner, CloudService* cloud)
    : Modal(owner), m_store(store), m_cloud(cloud), m_catalog(modifierKey()) {
    setObjectName(QStringLiteral("palette"));
    setMaxWidth(640);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(10);
    auto* icon = new QLabel(body);
    icon->setFixedSize(18, 18);
    const auto paintIcon = [icon] { icon->setPixmap(lineIcon(LineIcon::Search, ThemeColor::Ink3, 18).pixmap(18, 18)); };
    paintIcon();
    // The pixmap has the colour baked in, so it is made again on a theme change. The label is the
    // connection's context, which ends the connection with it.
    connect(&theme(), &Theme::changed, icon, paintIcon);
    m_field = new QLineEdit(body);
    m_field->setObjectName(QStringLiteral("paletteField"));
    m_field->setFrame(false);
    m_field->setFont(uiFont(16));
    m_field->setPlaceholderText(tr("Cerca card, note, todo, board… o un’azione"));
    setThemedStyleSheet(m_field, [] { return QStringLiteral("QLineEdit { background: transparent; border: none; }"); });
    setTextColor(m_field, ThemeColor::Ink);
    auto* escape = new QLabel(QStringLiteral("esc"), body);
    escape->setObjectName(QStringLiteral("paletteEscape"));
    escape->setFont(theme().bodyFont(8.5));
    escape->setContentsMargins(5, 1, 5, 1);
    setThemedStyleSheet(escape, [] {
        return QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
            .arg(theme().color(ThemeColor::BgSunken).name(QColor::HexArgb))
            .arg(int(Theme::RadiusXs));
    });
    setTextColor(escape, ThemeColor::Ink3);
    fieldRow->addWidget(icon);
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(escape);
    column->addLayout(fieldRow);

    auto* line = new QWidget(body);
    line->setFixedHeight(1);
    setThemedStyleSheet(line, [] {
        return QStringLiteral("background: %1;").arg(theme().color(ThemeColor::Line).name(QColor::HexArgb));
    });
    column->addWidget(line);
    m_list = new PaletteList(body);
    column->addWidget(m_list);
    setBody(body);
    Modal::markAutofocus(m_field);

    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, &CommandPalette::search);
    connect(m_list, &PaletteList::activated, this, &CommandPalette::run);
    connect(this, &Modal::opened, this, [this] {
        // The catalogue keeps what it made of every record that did not change since the last opening.
        prepare();
        // clear() emits textChanged only if there was text, so search() is called explicitly;
        // otherwise reopening with an empty field would keep the rows of the previous document.
        m_field->clear();
        search();
    });
}

void CommandPalette::prepare() {
    // Runs on opening and not per keystroke, so typing searches the catalogue as it was last set
    // here.
    m_catalog.setDocument(m_store.data());
}

void CommandPalette::search() {
    const QString query = m_field->text();
    // Each new query also resets the highlight to the first result and the scroll position to the
    // top, through setGroups().
    m_list->setGroups(groupBySection(m_catalog.items(query)), noResultsText(query));
}

void CommandPalette::run(int index) {
    const PaletteItem* item = m_list->item(index);
    if (!item) {
        return;
    }
    // Copied, because item points into the list's own storage, which a later setGroups() would
    // replace.
    const PaletteAction action = item->action;
    AppStore& store = m_store;
    // Closing first: the action may open another overlay or change what the palette was built from.
    close();
    runPaletteAction(store, action, m_cloud, this);
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        // Returning true keeps these keys from the line edit. With no results the highlight is -1
        // and run() does nothing. Other keys, Escape among them, go on to Modal's filter and the
        // field.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Down:
            m_list->moveHighlight(1);
            return true;
        case Qt::Key_Up:
            m_list->moveHighlight(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            run(m_list->highlighted());
            return true;
        default:
            break;
        }
    }
    return Modal::eventFilter(watched, event);
}

void runPaletteAction(AppStore& store, const PaletteAction& action, CloudService* cloud, QWidget* owner) {
    switch (action.command) {
    case PaletteCommand::Navigate:
        store.navigate(action.route);
        return;
    case PaletteCommand::OpenCard:
        store.openCard(action.target);
        return;
    case PaletteCommand::CreateNote:
        openNewNote(store, action.target);
        return;
    case PaletteCommand::OpenQuickTodo:
        store.setOverlays([](Overlays& overlays) { overlays.quickTodoOpen = true; });
        return;
    case PaletteCommand::NewBoard:
        store.setOverlays([](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{}; });
        return;
    case PaletteCommand::CreateWorkstream:
        // An empty id means that nothing was created, so the route stays as it is.
        if (const QString id = createWorkstream(store); !id.isEmpty()) {
            store.navigate(Route::workstream(id));
        }
        return;
    case PaletteCommand::CreateRoadmap:
        if (const QString id = createRoadmap(store); !id.isEmpty()) {
            store.navigate(Route::roadmap(id));
        }
        return;
    case PaletteCommand::ToggleTheme:
        setThemeSetting(store, nextTheme(store.data().settings.theme, theme().isDark()));
        return;
    case PaletteCommand::ShowShortcuts:
        store.setOverlays([](Overlays& overlays) { overlays.shortcutsOpen = true; });
        return;
    case PaletteCommand::OpenTranscriptImport:
    case PaletteCommand::Ask:
        // Both assistant commands need the client and a widget to open from; lacking either, they
        // end in the toast below.
        if (cloud && owner) {
            if (action.command == PaletteCommand::Ask) {
                openAsk(store, cloud, owner, action.target);
            } else {
                openTranscriptImport(store, cloud, owner);
            }
            return;
        }
        // A run without a server client (in memory only) has no account to reach the assistant with.
        store.toast(QCoreApplication::translate("velaro::CommandPalette",
                                                "Per usare l’assistente AI accedi a un account Velaro."));
        return;
    }
}

} // namespace velaro
