#include "ui/shell/Sidebar.h"

#include "core/operations/FavoriteOperations.h"
#include "core/operations/SettingsOperations.h"
#include "core/operations/WorkstreamOperations.h"
#include "core/overview/BoardOverview.h"
#include "core/roadmap/RoadmapOperations.h"
#include "core/todos/SmartLists.h"
#include "core/util/Dates.h"
#include "ui/cloud/SpaceSwitcher.h"
#include "ui/shell/AppIcon.h"
#include "ui/shell/PageRegistry.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/DayWatch.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace velaro {

namespace {

constexpr int kItemHeight = 30;
// Added once for a board under its workstream; loose boards get 0 and line up with the
// workstreams.
constexpr int kTreeIndent = 14;

QString themeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::Dark:
        return QCoreApplication::translate("velaro::Sidebar", "scuro");
    case ThemeMode::Light:
        return QCoreApplication::translate("velaro::Sidebar", "chiaro");
    case ThemeMode::System:
        // Leaves the switch so that the last return serves both the system mode and any value
        // outside the enum.
        break;
    }
    return QCoreApplication::translate("velaro::Sidebar", "automatico");
}

// Ignores whatever else differs between two routes: another tab of the same board still lights
// that board's row.
bool sameTarget(const Route& a, const Route& b) {
    return a.page == b.page && a.target() == b.target();
}

} // namespace

// --- NavItem ---

NavItem::NavItem(const QString& icon, const QString& label, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_label(label) {
    setFixedHeight(kItemHeight);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);
    // Icon and label are painted by hand, so the layout holds only action buttons; the stretch
    // before them pushes them to the right edge.
    row->addStretch();
}

// Zero paints no badge, so callers can pass the count of an empty board as it is.
void NavItem::setCount(int count) {
    m_count = count;
    update();
}

void NavItem::setActive(bool active) {
    m_active = active;
    update();
}

void NavItem::setFaint(bool faint) {
    m_faint = faint;
    update();
}

// A heading gets small, spaced letters and no background, even under the pointer.
void NavItem::setHeading(bool heading) {
    m_heading = heading;
    update();
}

void NavItem::setBoxed(bool boxed) {
    m_boxed = boxed;
    update();
}

void NavItem::setHint(const QString& hint) {
    m_hint = hint;
    update();
}

// Having a tone at all changes the painting: the emoji shrinks from 10.5 to 8.5 points to fit
// inside the coloured square.
void NavItem::setIconTone(const QString& colorId) {
    m_iconTone = colorId;
    update();
}

// Moves the chevron, the icon and the start of the label. The background box and the action
// buttons stay where they are, so nested rows highlight over the full width.
void NavItem::setIndent(int pixels) {
    m_indent = pixels;
    update();
}

// Calling this is what gives the row a chevron: paintEvent first asks whether m_collapsed has a
// value and only then reads it for the direction. An expanded row therefore passes false rather
// than skipping the call.
void NavItem::setChevron(bool collapsed, std::function<void()> toggle) {
    m_collapsed = collapsed;
    m_toggle = std::move(toggle);
    update();
}

// Wins over the emoji given to the constructor, which paintEvent tries only when no line icon is
// set.
void NavItem::setLineIcon(LineIcon icon) {
    m_lineIcon = icon;
    update();
}

// Buttons line up from left to right in the order of the calls, and paintEvent counts on the first
// one being the leftmost when it cuts the label. A new button takes the current hover state, so
// one added under the pointer shows at once.
QToolButton* NavItem::addAction(const QString& objectName, LineIcon icon, const QString& tooltip,
                                std::function<void()> run) {
    QToolButton* button = iconButton(objectName, icon, tooltip, this);
    button->setFixedSize(22, 22);
    button->setVisible(m_hovered);
    connect(button, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
    // The cast relies on the constructor having installed a QHBoxLayout; another kind of layout
    // there would break it.
    static_cast<QHBoxLayout*>(layout())->addWidget(button);
    m_actions.append(button);
    return button;
}

// As tall as the row, so the area that folds is larger than the small arrow. Painting and clicking
// share this rect and cannot drift apart.
QRect NavItem::chevronRect() const {
    return QRect(10 + m_indent, 0, 16, height());
}

void NavItem::showActions(bool shown) {
    for (QToolButton* button : std::as_const(m_actions)) {
        button->setVisible(shown);
    }
}

// Works inwards from both ends: x moves right past chevron and icon, right moves left past
// buttons, key hint and count, and the label gets what remains between them. A new element must
// move one of the two or the label will run over it.
void NavItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(8, 1, -8, -1);
    if (m_boxed) {
        painter.setPen(QPen(theme().color(ThemeColor::Line), 1));
        painter.setBrush(theme().color(m_hovered ? ThemeColor::BgRaised : ThemeColor::BgSurface));
        // The half pixel puts the one-pixel border on whole pixels; with antialiasing it would
        // otherwise blur over two.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusSm, Theme::RadiusSm);
    } else if (!m_heading && (m_active || m_hovered || hasFocus())) {
        painter.setPen(Qt::NoPen);
        // An active row keeps its own colour under the pointer; the hover colour also marks a row
        // that merely has the focus.
        painter.setBrush(theme().color(m_active ? ThemeColor::BgActive : ThemeColor::BgHover));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    // A focus gained by clicking draws no ring; see focusInEvent.
    if (m_keyboardFocus) {
        paintFocusRing(painter, box, Theme::RadiusSm);
    }
    int x = 16 + m_indent;
    if (m_collapsed) {
        painter.setPen(theme().color(ThemeColor::Ink3));
        painter.setFont(theme().bodyFont(8));
        painter.drawText(chevronRect(), Qt::AlignCenter, *m_collapsed ? QStringLiteral("▸") : QStringLiteral("▾"));
        // QRect::right() is left + width - 1. Without indent the rect covers 10 to 25, so the icon
        // starts at 29 instead of 16.
        x = chevronRect().right() + 4;
    }
    if (m_lineIcon) {
        // The 16-pixel icon sits 2 pixels in, which centres it in the 20-pixel box an emoji would
        // take. Both branches then advance by 28, the box plus a gap of 8, so labels align
        // whichever icon a row has.
        paintLineIcon(painter, *m_lineIcon, QRectF(x + 2, (height() - 16) / 2.0, 16, 16),
                      theme().color(m_boxed ? ThemeColor::Ink3 : ThemeColor::Ink2));
        x += 28;
    } else if (!m_icon.isEmpty()) {
        const QRect iconBox(x, (height() - 20) / 2, 20, 20);
        if (m_iconTone) {
            // The workstream's colour as a small rounded square behind its icon.
            painter.setPen(Qt::NoPen);
            painter.setBrush(theme().tone(*m_iconTone).background);
            painter.drawRoundedRect(QRectF(iconBox), 5, 5);
        }
        painter.setPen(theme().color(m_boxed ? ThemeColor::Ink3 : ThemeColor::Ink2));
        paintEmoji(painter, iconBox, m_icon, theme().bodyFont(m_iconTone ? 8.5 : 10.5));
        x += 28;
    }
    int right = width() - 16;
    const bool actionsShown = m_hovered && !m_actions.isEmpty();
    if (actionsShown) {
        // The buttons are real child widgets over the painted row, so the text has to stop 4
        // pixels before the leftmost one.
        right = m_actions.first()->geometry().left() - 4;
    }
    if (!m_hint.isEmpty()) {
        // The key hint takes its width and a gap of 8 off the right side before the count and the
        // label are placed.
        right -= int(paintKeyCap(painter, right, height() / 2.0, m_hint)) + 8;
    }
    // The count gives way while the row is hovered, also in a row without buttons.
    if (m_count > 0 && !m_hovered) {
        painter.setFont(theme().bodyFont(9));
        painter.setPen(theme().color(ThemeColor::Ink3));
        const QString text = QString::number(m_count);
        const int w = painter.fontMetrics().horizontalAdvance(text);
        painter.drawText(QRect(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, text);
        right -= w + 8;
    }
    QFont font = theme().bodyFont(m_heading ? 8 : 10.5);
    // Set before the label is measured: the bolder weight of an active row is wider and may be
    // elided earlier.
    font.setWeight(m_active || m_heading ? QFont::DemiBold : QFont::Normal);
    if (m_heading) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    }
    painter.setFont(font);
    // Faint, heading and boxed come first, so such a row keeps the pale ink even when it is
    // active.
    const ThemeColor ink = m_faint || m_heading || m_boxed ? ThemeColor::Ink3
                           : m_active                      ? ThemeColor::Ink
                                                           : ThemeColor::Ink2;
    painter.setPen(theme().color(ink));
    // The metrics must be read after setFont, or the text would be cut for the font of the count.
    // The lower bound of 0 covers a row whose other parts leave no room for the label.
    const QString text = painter.fontMetrics().elidedText(m_label, Qt::ElideRight, std::max(0, right - x));
    painter.drawText(QRect(x, 0, right - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// Acts on the press, not on the release, and only for the left button.
void NavItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (m_toggle && chevronRect().contains(event->position().toPoint())) {
        // A click on the chevron ends here without activated(), so folding does not also open the
        // workstream. The toggle may cause a rebuild that retires this very row, so nothing is
        // done with it afterwards.
        m_toggle();
        return;
    }
    Q_EMIT activated();
}

// Enter does what a click on the label does. Other keys go to the base class, which ignores them
// and so lets them travel on to the parent widgets.
void NavItem::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NavItem::focusInEvent(QFocusEvent* event) {
    // Any reason but the mouse counts as keyboard focus, including a focus set from code or
    // regained with the window.
    m_keyboardFocus = event->reason() != Qt::MouseFocusReason;
    QWidget::focusInEvent(event);
    update();
}

void NavItem::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QWidget::focusOutEvent(event);
    update();
}

void NavItem::enterEvent(QEnterEvent*) {
    // The flag is kept besides the buttons' visibility because paintEvent uses it for the
    // background, the count and the room left to the label.
    m_hovered = true;
    showActions(true);
    update();
}

void NavItem::leaveEvent(QEvent*) {
    m_hovered = false;
    showActions(false);
    update();
}

// --- Sidebar ---

Sidebar::Sidebar(AppStore& store, CloudService* cloud, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    // Its rows take the focus; the area itself draws none and so must take none.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it. The
    // rows are its children.
    m_content = new QWidget;
    auto* middle = new QVBoxLayout(m_content);
    middle->setContentsMargins(0, 8, 0, 16);
    middle->setSpacing(6);
    // Above the rows, which are rebuilt: the switcher lives as long as the sidebar.
    if (cloud) {
        // Inset like the rows' own boxes.
        auto* row = new QHBoxLayout;
        row->setContentsMargins(8, 0, 8, 0);
        row->addWidget(new SpaceSwitcher(store, *cloud, m_content));
        middle->addLayout(row);
    }
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(1);
    // The list takes all the spare height; the stretch that ends each rebuild then holds the rows
    // at the top.
    middle->addLayout(m_list, 1);
    scroll->setWidget(m_content);
    // setWidget turns the background on: the sidebar's own colour must show through.
    m_content->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Both bars must exist before the first rebuild, because refreshBars writes to their buttons
    // and labels without checking them.
    column->addWidget(buildFootBar());

    // Rows are rebuilt only when a record they show changed; a changed record has a new pointer.
    m_rows = std::make_unique<Selector<std::tuple<RecordList<Workstream>, RecordList<Board>, RecordList<Roadmap>>>>(
        m_store, this,
        [](const WorkspaceDocument& doc) { return std::make_tuple(doc.workstreams, doc.boards, doc.roadmaps); },
        [this](const auto&) { rebuild(); });
    // Cards change far more than the rows do not need to know: only the numbers are set again, and
    // the rows with their focus stay.
    m_cards = std::make_unique<Selector<RecordList<Card>>>(
        m_store, this, [](const WorkspaceDocument& doc) { return doc.cards; },
        [this](const auto&) { refreshCardCounts(); });
    m_todos = std::make_unique<Selector<RecordList<Todo>>>(
        m_store, this, [](const WorkspaceDocument& doc) { return doc.todos; },
        [this](const auto&) { m_todoItem->setCount(todoCount(m_store.data(), m_store.clock())); });
    // The setting can change while the colours stay the same, as between system and dark on a dark
    // desktop; the button must show the new choice even then.
    m_themeSetting = std::make_unique<Selector<QString>>(
        m_store, this, [](const WorkspaceDocument& doc) { return doc.settings.theme; },
        [this](const auto&) { refreshBars(); });
    // The braces deduce a single type, so a signal with other parameters needs its own connect.
    for (const auto signal : {&AppStore::routeChanged, &AppStore::saveStatusChanged, &AppStore::historyChanged}) {
        connect(&m_store, signal, this, &Sidebar::onStateChanged);
    }
    // Painted rows would only need an update, but the save label and its dot carry colours written
    // into style sheets, which refreshBars renews as part of the rebuild.
    connect(&theme(), &Theme::changed, this, &Sidebar::rebuild);
    // What counts as due today moves at midnight.
    connect(new DayWatch(m_store.clock(), this), &DayWatch::dayChanged, this,
            [this] { m_todoItem->setCount(todoCount(m_store.data(), m_store.clock())); });
    rebuild();
}

int Sidebar::todoCount(const WorkspaceDocument& doc, const Clock& clock) {
    // The badge counts what the "Oggi" list shows, by the same rule.
    return smartListCount(doc, u"today", clock);
}

QWidget* Sidebar::buildTopBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("sidebarTopBar"));
    bar->setFixedHeight(kBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 10, 0);
    row->setSpacing(2);
    auto* logo = new QLabel(bar);
    logo->setObjectName(QStringLiteral("appIcon"));
    logo->setFixedSize(22, 22);
    // Drawn for the screen's pixel ratio at this moment: at a ratio of 2 the 22-pixel logo needs
    // 44 real pixels to stay sharp.
    logo->setPixmap(applicationLogo(22, devicePixelRatioF()));
    auto* name = new QLabel(QStringLiteral("Velaro"), bar);
    name->setObjectName(QStringLiteral("appName"));
    name->setFont(theme().displayFont(13));
    row->addWidget(logo);
    row->addSpacing(8);
    row->addWidget(name);
    row->addStretch();
    const QString mod = modifierKey();
    m_back = iconButton(QStringLiteral("backButton"), LineIcon::ArrowLeft, tr("Indietro (%1[)").arg(mod), bar);
    m_undo = iconButton(QStringLiteral("undoButton"), LineIcon::Undo, tr("Annulla (%1Z)").arg(mod), bar);
    m_redo = iconButton(QStringLiteral("redoButton"), LineIcon::Redo, tr("Ripristina (%1⇧Z)").arg(mod), bar);
    // The three buttons call the store directly. Whether they are enabled is decided in
    // refreshBars, once the store reports the change.
    connect(m_back, &QToolButton::clicked, &m_store, &AppStore::goBack);
    connect(m_undo, &QToolButton::clicked, &m_store, &AppStore::undo);
    connect(m_redo, &QToolButton::clicked, &m_store, &AppStore::redo);
    row->addWidget(m_back);
    row->addWidget(m_undo);
    row->addWidget(m_redo);
    return bar;
}

QWidget* Sidebar::buildFootBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("sidebarFootBar"));
    bar->setFixedHeight(48);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 14, 0);
    row->setSpacing(2);
    auto* settings = iconButton(QStringLiteral("settingsButton"), LineIcon::Settings,
                                tr("Impostazioni (%1,)").arg(modifierKey()), bar);
    connect(settings, &QToolButton::clicked, this, [this] { m_store.navigate(Route::settings()); });
    // Starts without an icon or a letter; refreshBars gives it one of the two.
    m_theme = iconButton(QStringLiteral("themeButton"), QString(), bar);
    connect(m_theme, &QToolButton::clicked, this, &Sidebar::cycleTheme);
    m_saveDot = new QLabel(bar);
    m_saveDot->setObjectName(QStringLiteral("saveDot"));
    m_saveDot->setFixedSize(7, 7);
    m_saveText = new QLabel(bar);
    m_saveText->setObjectName(QStringLiteral("saveStatus"));
    m_saveText->setFont(theme().bodyFont(9));
    row->addWidget(settings);
    row->addWidget(m_theme);
    row->addStretch();
    row->addWidget(m_saveDot);
    row->addSpacing(6);
    row->addWidget(m_saveText);
    return bar;
}

// Reads everything afresh from the store and keeps no state of its own, so any handler may call
// it, in any order, once the two bars are built.
void Sidebar::refreshBars() {
    m_back->setEnabled(!m_store.backStack().isEmpty());
    m_undo->setEnabled(!m_store.past().empty());
    m_redo->setEnabled(!m_store.future().empty());

    // A moon for dark, a sun for light, a bold "A" for the system's choice.
    const ThemeMode mode = Theme::modeFromSetting(m_store.data().settings.theme);
    // Text and icon exclude each other. Both are set each time, since the button would otherwise
    // keep the moon or sun next to the "A".
    m_theme->setText(mode == ThemeMode::System ? QStringLiteral("A") : QString());
    m_theme->setIcon(mode == ThemeMode::System
                         ? QIcon()
                         : lineIcon(mode == ThemeMode::Dark ? LineIcon::Moon : LineIcon::Sun, ThemeColor::Ink2));
    QFont face = theme().bodyFont(10);
    face.setBold(true);
    m_theme->setFont(face);
    m_theme->setToolTip(tr("Tema: %1").arg(themeName(mode)));

    QString text;
    QString tone;
    // Each case sets both the text and the tone; a new status must do the same, because the tone
    // is looked up below for the dot's colour.
    switch (m_store.saveStatus()) {
    case SaveStatus::Error:
        text = tr("Errore salvataggio");
        tone = QStringLiteral("rose");
        break;
    case SaveStatus::Saving:
        text = tr("Salvataggio…");
        tone = QStringLiteral("cream");
        break;
    case SaveStatus::Saved:
        // Nothing reaches the disk in the ephemeral mode: "Salvato" would be a promise we do not keep.
        text = m_store.storage().persists() ? tr("Salvato") : tr("Solo in memoria");
        tone = m_store.storage().persists() ? QStringLiteral("mint") : QStringLiteral("stone");
        break;
    }
    m_saveText->setText(text);
    // Style sheets repolish the label: set them only when the colours differ.
    const QString textStyle = QStringLiteral("color: %1;").arg(theme().color(ThemeColor::Ink3).name(QColor::HexArgb));
    if (m_saveText->styleSheet() != textStyle) {
        m_saveText->setStyleSheet(textStyle);
    }
    const QString dotStyle =
        QStringLiteral("background: %1; border-radius: 3px;").arg(theme().tone(tone).strong.name());
    if (m_saveDot->styleSheet() != dotStyle) {
        m_saveDot->setStyleSheet(dotStyle);
    }
    // An error message from the store replaces the standing text, which itself depends on whether
    // the storage writes to disk.
    const QString tip = m_store.saveError().value_or(m_store.storage().persists() ? tr("Tutto salvato in locale")
                                                                                  : tr("Nulla viene scritto su disco"));
    m_saveText->setToolTip(tip);
    m_saveDot->setToolTip(tip);
}

// The header is an ordinary row made inert: it takes no focus, shows a plain arrow and has nothing
// connected to its activation. With an empty function it gets no button. The button's name derives
// from the section's, as in "sectionRoadmaps" and "sectionRoadmapsAdd".
void Sidebar::addSection(const QString& objectName, const QString& title, const QString& addTooltip,
                         std::function<void()> add) {
    auto* header = new NavItem(QString(), title.toUpper(), m_content);
    header->setObjectName(objectName);
    header->setHeading(true);
    header->setFocusPolicy(Qt::NoFocus);
    header->setCursor(Qt::ArrowCursor);
    if (add) {
        header->addAction(objectName + QStringLiteral("Add"), LineIcon::Plus, addTooltip, std::move(add));
    }
    m_list->addSpacing(12);
    m_list->addWidget(header);
}

// The row is entered in m_routedItems, through which onStateChanged moves the highlight later; its
// first state is set here because building a row comes with no route signal. The lambda copies the
// route, as it outlives the caller's argument.
NavItem* Sidebar::addItem(const QString& objectName, const QString& icon, const QString& label, const Route& route) {
    auto* item = new NavItem(icon, label, m_content);
    item->setObjectName(objectName);
    item->setActive(sameTarget(m_store.route(), route));
    connect(item, &NavItem::activated, this, [this, route] { m_store.navigate(route); });
    m_list->addWidget(item);
    m_routedItems.append({item, route});
    return item;
}

// Needs m_cardCounts to be up to date. A board without an entry there gets 0 and so no badge. Only
// rows made here join m_boardItems, which is why a board's row under the favourites shows no
// count.
void Sidebar::addBoard(const Board& board, int indent) {
    NavItem* item =
        addItem(QStringLiteral("board:") + board.id, board.icon.isEmpty() ? QStringLiteral("📋") : board.icon,
                board.title.isEmpty() ? tr("Senza titolo") : board.title, Route::board(board.id));
    item->setIndent(indent);
    item->setCount(m_cardCounts.value(board.id));
    m_boardItems.append({item, board.id});
}

void Sidebar::addWorkstream(const Workstream& workstream) {
    const bool collapsed = workstream.collapsed.value_or(false);
    NavItem* node = addItem(QStringLiteral("workstream:") + workstream.id,
                            workstream.icon.isEmpty() ? QStringLiteral("■") : workstream.icon, workstream.name,
                            Route::workstream(workstream.id));
    node->setIconTone(workstream.color);
    const QString id = workstream.id;
    // Folding is a view preference: no undo step, no navigation.
    node->setChevron(collapsed, [this, id, collapsed] { setWorkstreamCollapsed(m_store, id, !collapsed); });
    node->addAction(
        QStringLiteral("workstreamAddBoard:") + id, LineIcon::Plus, tr("Nuova board nel workstream"),
        [this, id] { m_store.setOverlays([&](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{id}; }); });
    // Takes a copy of the workstream, since the record may be replaced in the store before the
    // click. The button does not exist yet when the lambda is made, so it is looked up by name
    // when the menu opens.
    node->addAction(QStringLiteral("workstreamMore:") + id, LineIcon::Ellipsis, tr("Altro"), [this, workstream, node] {
        showWorkstreamMenu(workstream,
                           node->findChild<QToolButton*>(QStringLiteral("workstreamMore:") + workstream.id));
    });
    if (collapsed) {
        return;
    }
    bool any = false;
    // Boards keep the document's order. Archived ones are skipped, so a workstream with nothing
    // but archived boards also gets the row that offers to add one.
    for (const Ptr<Board>& board : m_store.data().boards) {
        if (board->workstreamId == id && !board->archived.value_or(false)) {
            addBoard(*board, kTreeIndent);
            any = true;
        }
    }
    if (!any) {
        auto* add = new NavItem(QStringLiteral("+"), tr("Aggiungi una board"), m_content);
        add->setObjectName(QStringLiteral("workstreamFirstBoard:") + id);
        add->setFaint(true);
        add->setIndent(kTreeIndent);
        connect(add, &NavItem::activated, this, [this, id] {
            m_store.setOverlays([&](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{id}; });
        });
        // Added directly rather than through addItem: it opens an overlay and has no route that
        // could be highlighted.
        m_list->addWidget(add);
    }
}

void Sidebar::showWorkstreamMenu(const Workstream& workstream, QWidget* anchor) {
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("workstreamMenu"));
    // Each click builds a new popover, which this flag removes when it closes.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setPlacement(PopoverPlacement::BottomEnd);
    auto* menu = new Menu;
    // Copied because the entries run later, when the row whose handler holds the workstream may
    // already be gone.
    const QString id = workstream.id;
    const QString name = workstream.name;
    // Returns the item so that the caller can go on styling it, as the delete entry does.
    const auto entry = [&](const QString& objectName, const QString& label, LineIcon icon, std::function<void()> act) {
        MenuItem* item = menu->addItem(label, icon);
        item->setObjectName(objectName);
        closeThenRun(item, popover, std::move(act));
        return item;
    };
    entry(QStringLiteral("workstreamNewBoard"), tr("Nuova board"), LineIcon::Plus,
          [this, id] { m_store.setOverlays([&](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{id}; }); });
    entry(QStringLiteral("workstreamMoveUp"), tr("Sposta su"), LineIcon::ArrowUp,
          [this, id] { moveWorkstream(m_store, id, -1); });
    entry(QStringLiteral("workstreamMoveDown"), tr("Sposta giù"), LineIcon::ArrowDown,
          [this, id] { moveWorkstream(m_store, id, +1); });
    menu->addSeparator();
    entry(QStringLiteral("workstreamDelete"), tr("Elimina workstream"), LineIcon::Trash, [this, id, name] {
        // The answer arrives later through then(), so nothing is deleted before it; a refusal
        // leaves the workstream as it is.
        confirm(tr("Eliminare “%1”?").arg(name),
                tr("Le board del workstream non vengono eliminate: finiscono in “Senza workstream”."), tr("Elimina"),
                true)
            .then(this, [this, id](bool accepted) {
                if (accepted) {
                    deleteWorkstream(m_store, id);
                }
            });
    })->setDanger(true);
    popover->setContent(menu);
    popover->open(PopoverAnchor::at(anchor));
}

// Goes from light to dark, from dark to system and from system back to light. It only writes the
// setting; the button follows through the m_themeSetting selector.
void Sidebar::cycleTheme() {
    const ThemeMode mode = Theme::modeFromSetting(m_store.data().settings.theme);
    const QString next = mode == ThemeMode::Light  ? QStringLiteral("dark")
                         : mode == ThemeMode::Dark ? QStringLiteral("system")
                                                   : QStringLiteral("light");
    setThemeSetting(m_store, next);
}

void Sidebar::refreshCardCounts() {
    // Counted for all boards at once, then spread over the rows. A board whose last open card went
    // away has no entry or 0, and either clears its badge.
    m_cardCounts = openCardCounts(m_store.data());
    for (const auto& [item, boardId] : std::as_const(m_boardItems)) {
        item->setCount(m_cardCounts.value(boardId));
    }
}

// Serves route, save and history signals alike. It keeps the existing rows, so a save in the
// background does not take the focus from the row the user is on.
void Sidebar::onStateChanged() {
    refreshBars();
    for (const auto& [item, route] : std::as_const(m_routedItems)) {
        item->setActive(sameTarget(m_store.route(), route));
    }
}

void Sidebar::rebuild() {
    refreshBars();
    // The clicked item may be the sender: let it finish before it goes.
    while (QLayoutItem* entry = m_list->takeAt(0)) {
        // Spacings and the final stretch are layout items without a widget.
        if (QWidget* widget = entry->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, and deleting it does not delete the widget it held;
        // that goes separately, through deleteLater.
        delete entry;
    }
    // Cleared along with the rows: the old widgets are deleted once control returns to the event
    // loop, and a later refresh must not reach them.
    m_routedItems.clear();
    m_boardItems.clear();
    const WorkspaceDocument& doc = m_store.data();
    // Has to come before the first addBoard, which reads its counts from here.
    m_cardCounts = openCardCounts(doc);
    const QString mod = modifierKey();

    auto* search = new NavItem(QString(), tr("Cerca o esegui…"), m_content);
    search->setLineIcon(LineIcon::Search);
    search->setObjectName(QStringLiteral("searchButton"));
    search->setBoxed(true);
    search->setHint(mod + QStringLiteral("K"));
    connect(search, &NavItem::activated, this,
            [this] { m_store.setOverlays([](Overlays& overlays) { overlays.paletteOpen = true; }); });
    m_list->addWidget(search);
    m_list->addSpacing(6);

    // Pages without a nav entry, such as boards and the settings, are reached by other rows or
    // buttons.
    for (const PageEntry& page : pageEntries()) {
        if (!page.nav) {
            continue;
        }
        NavItem* item =
            addItem(QLatin1String(page.nav->objectName), QString(), pageNavLabel(*page.nav), Route::of(page.id));
        item->setLineIcon(page.nav->icon);
        if (page.id == PageId::Todo) {
            m_todoItem = item;
            m_todoItem->setCount(todoCount(doc, m_store.clock()));
        }
    }

    RecordList<Board> favouriteBoards;
    // Archived boards are left out here but keep their star.
    std::copy_if(doc.boards.cbegin(), doc.boards.cend(), std::back_inserter(favouriteBoards),
                 [](const Ptr<Board>& board) { return board->favorite && !board->archived.value_or(false); });
    RecordList<Roadmap> favouriteRoadmaps;
    std::copy_if(doc.roadmaps.cbegin(), doc.roadmaps.cend(), std::back_inserter(favouriteRoadmaps),
                 [](const Ptr<Roadmap>& roadmap) { return roadmap->favorite.value_or(false); });
    if (!favouriteBoards.isEmpty() || !favouriteRoadmaps.isEmpty()) {
        addSection(QStringLiteral("sectionFavorites"), QStringLiteral("★  Preferiti"), QString(), {});
        // The button calls a toggle, which from here can only remove the star, as only starred
        // records are listed.
        const auto unstar = [this](NavItem* item, FavoriteKind kind, const QString& id) {
            item->addAction(QStringLiteral("unfavorite:") + id, LineIcon::StarFilled, tr("Rimuovi dai preferiti"),
                            [this, kind, id] { toggleFavorite(m_store, kind, id); });
        };
        for (const Ptr<Board>& board : std::as_const(favouriteBoards)) {
            // The same board may also have a row under its workstream. The "favorite:" prefix
            // keeps their object names apart, and both light up when the board is open.
            NavItem* item = addItem(
                QStringLiteral("favorite:") + board->id, board->icon.isEmpty() ? QStringLiteral("📋") : board->icon,
                board->title.isEmpty() ? tr("Senza titolo") : board->title, Route::board(board->id));
            unstar(item, FavoriteKind::Board, board->id);
        }
        for (const Ptr<Roadmap>& roadmap : std::as_const(favouriteRoadmaps)) {
            NavItem* item = addItem(QStringLiteral("favorite:") + roadmap->id,
                                    roadmap->icon.isEmpty() ? QStringLiteral("🗺️") : roadmap->icon, roadmap->title,
                                    Route::roadmap(roadmap->id));
            unstar(item, FavoriteKind::Roadmap, roadmap->id);
        }
    }

    // Shared by the plus button and the row shown when there are no workstreams. An empty id means
    // nothing was created, and the page stays where it is.
    const auto newWorkstream = [this] {
        const QString id = createWorkstream(m_store);
        if (!id.isEmpty()) {
            m_store.navigate(Route::workstream(id));
        }
    };
    addSection(QStringLiteral("sectionWorkstreams"), tr("Workstream"), tr("Nuovo workstream"), newWorkstream);
    // A copy, because the sorting must not touch the store's own list.
    RecordList<Workstream> workstreams = doc.workstreams;
    // Stable, so workstreams with equal order keep the document's sequence: orders 2, 1, 1 give
    // the two 1s as they stood, then the 2.
    std::stable_sort(workstreams.begin(), workstreams.end(),
                     [](const Ptr<Workstream>& a, const Ptr<Workstream>& b) { return a->order < b->order; });
    for (const Ptr<Workstream>& workstream : std::as_const(workstreams)) {
        addWorkstream(*workstream);
    }
    if (workstreams.isEmpty()) {
        auto* first = new NavItem(QStringLiteral("+"), tr("Crea il primo workstream"), m_content);
        first->setObjectName(QStringLiteral("firstWorkstream"));
        first->setFaint(true);
        connect(first, &NavItem::activated, this, newWorkstream);
        m_list->addWidget(first);
    }

    const RecordList<Board> loose = boardsWithoutWorkstream(doc);
    // Unlike workstreams and roadmaps, this section disappears with its header when it is empty.
    if (!loose.isEmpty()) {
        addSection(QStringLiteral("sectionLooseBoards"), tr("Senza workstream"), tr("Nuova board"), [this] {
            // A request without an id, where the workstream rows pass theirs.
            m_store.setOverlays([](Overlays& overlays) { overlays.newBoardFor = NewBoardRequest{}; });
        });
        for (const Ptr<Board>& board : loose) {
            addBoard(*board, 0);
        }
    }

    const auto newRoadmap = [this] {
        const QString id = createRoadmap(m_store);
        if (!id.isEmpty()) {
            m_store.navigate(Route::roadmap(id));
        }
    };
    addSection(QStringLiteral("sectionRoadmaps"), tr("Roadmap"), tr("Nuova roadmap"), newRoadmap);
    // Listed in document order, starred ones included, so a favourite roadmap appears in both
    // sections.
    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        addItem(QStringLiteral("roadmap:") + roadmap->id,
                roadmap->icon.isEmpty() ? QStringLiteral("🗺️") : roadmap->icon, roadmap->title,
                Route::roadmap(roadmap->id));
    }
    if (doc.roadmaps.isEmpty()) {
        auto* first = new NavItem(QStringLiteral("+"), tr("Crea una roadmap"), m_content);
        first->setObjectName(QStringLiteral("firstRoadmap"));
        first->setFaint(true);
        connect(first, &NavItem::activated, this, newRoadmap);
        m_list->addWidget(first);
    }
    // Must stay last: it takes the leftover height, which would otherwise spread the rows apart.
    // The next rebuild removes it with everything else.
    m_list->addStretch();
}

void Sidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().color(ThemeColor::BgSidebar));
    painter.setPen(theme().color(ThemeColor::Line));
    // The dividing line lies in the last pixel column inside the widget, at width() - 1; at
    // width() it would be clipped.
    painter.drawLine(width() - 1, 0, width() - 1, height());
}

} // namespace velaro
