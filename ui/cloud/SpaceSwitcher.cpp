/*
 * Draws the button that names the open space and its connection state, and opens the menu for
 * changing space. The cloud session supplies what is shown: its changed signal runs refresh, which
 * matches the avatar widgets to the people present and asks for a repaint, while paintEvent and
 * buildMenu read the state themselves. The avatars are child widgets and the rest is painted;
 * avatarsLeft keeps the two apart, since it places the first and limits the width of the second.
 * Choosing an entry only asks the cloud service to open that space.
 */
#include "ui/cloud/SpaceSwitcher.h"

#include "cloud/CloudService.h"
#include "core/store/AppStore.h"
#include "core/sync/SyncEngine.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/IconLabel.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Popover.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace velaro {

namespace {

// Sizes in pixels. From the left, padding 8, tile 28 and gap 10 put the text at 46; on the right
// stand the chevron of 14 and another padding of 8.
constexpr int kHeight = 48;
constexpr int kPadding = 8;
constexpr int kTile = 28;
constexpr int kTextGap = 10;
constexpr int kChevron = 14;
constexpr int kAvatarSide = 22;
// Neighbouring avatars start 22 - 6 = 16 pixels apart, so three of them cover 16 + 16 + 22 = 54.
constexpr int kAvatarOverlap = 6;
constexpr qreal kDot = 7;
constexpr qreal kHalo = 3;

const QString kAvatarTone = QStringLiteral("teal");

// Every space but the local one counts as a team, even one that is absent from the list of
// workspaces.
bool teamOpen(const CloudState& state) {
    return state.activeSpace != kLocalSpace;
}

// The dot's colour by the connection; the halo only when online.
QColor dotColor(SyncStatus status) {
    // Offline leaves the switch for the neutral colour below. Without a default case, compilers
    // can warn when a new status is not handled here.
    switch (status) {
    case SyncStatus::Online:
        return theme().tone(u"mint").strong;
    case SyncStatus::Connecting:
        return theme().tone(u"cream").strong;
    case SyncStatus::Error:
        return theme().tone(u"rose").strong;
    case SyncStatus::Offline:
        break;
    }
    return theme().color(ThemeColor::LineStrong);
}

} // namespace

// The same person can be present more than once and counts once, by the first entry. With A as the
// own id, a presence of A, B, B, C gives B, C.
QList<PresentUser> othersPresent(const CloudState& state) {
    const QString own = state.user ? state.user->id : QString();
    QList<PresentUser> others;
    for (const PresentUser& user : state.presence) {
        const bool seen = std::any_of(others.begin(), others.end(),
                                      [&](const PresentUser& other) { return other.userId == user.userId; });
        if (user.userId != own && !seen) {
            others.append(user);
        }
    }
    return others;
}

QString spaceStatusLine(const CloudState& state) {
    if (!teamOpen(state)) {
        // A free function has no tr of its own; going through the class keeps these texts in its
        // translation context.
        return SpaceSwitcher::tr("Solo su questo computer");
    }
    QString line;
    switch (state.status) {
    case SyncStatus::Online: {
        const qsizetype others = othersPresent(state).size();
        // Online returns here, so changes still waiting are mentioned only in the other states:
        // offline with three of them reads "Offline · 3 da inviare".
        return others > 0 ? SpaceSwitcher::tr("%1 online ora").arg(others) : SpaceSwitcher::tr("Sincronizzato");
    }
    case SyncStatus::Connecting:
        line = SpaceSwitcher::tr("Connessione…");
        break;
    case SyncStatus::Error:
        line = SpaceSwitcher::tr("Accesso revocato");
        break;
    case SyncStatus::Offline:
        line = SpaceSwitcher::tr("Offline");
        break;
    }
    if (state.pendingCount > 0) {
        line += SpaceSwitcher::tr(" · %1 da inviare").arg(state.pendingCount);
    }
    return line;
}

SpaceSwitcher::SpaceSwitcher(AppStore& store, CloudService& cloud, QWidget* parent)
    : QAbstractButton(parent), m_store(store), m_cloud(cloud), m_session(cloud.session()),
      m_popover(new Popover(this)) {
    setObjectName(QStringLiteral("spaceSwitcher"));
    setToolTip(tr("Cambia spazio di lavoro"));
    setCursor(Qt::PointingHandCursor);
    // The Tab key brings the focus here, a mouse click does not.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Makes Qt repaint when the pointer enters or leaves, which the hover background in paintEvent
    // depends on.
    setAttribute(Qt::WA_Hover);
    m_popover->setObjectName(QStringLiteral("spaceSwitcherMenu"));
    m_popover->setRequestedWidth(kMenuWidth);
    m_popover->setPlacement(PopoverPlacement::BottomStart);
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(false); });
    // The background depends on whether the popover is open, so opening and closing both need a
    // repaint.
    connect(m_popover, &Popover::opened, this, qOverload<>(&QWidget::update));
    connect(m_popover, &Popover::closed, this, [this] {
        update();
        // Someone who opened the menu with the mouse did not have the focus here, so it is not
        // pulled over. The tab reason makes focusInEvent turn the ring on.
        if (m_openedFromKeyboard) {
            setFocus(Qt::TabFocusReason);
        }
    });
    connect(&m_session, &CloudSession::changed, this, &SpaceSwitcher::refresh);
    repaintOnThemeChange(this);
    refresh();
}

QString SpaceSwitcher::spaceName() const {
    const CloudState& state = m_session.state();
    if (!teamOpen(state)) {
        return tr("Dati locali");
    }
    for (const WorkspaceSummary& workspace : state.workspaces) {
        if (workspace.id == state.activeSpace) {
            return workspace.name;
        }
    }
    // The active space is not in the list of workspaces, so a general name stands in.
    return tr("Workspace");
}

// Null while the popover is closed, and also if its content is not a Menu.
Menu* SpaceSwitcher::menu() const {
    return m_popover->isOpen() ? qobject_cast<Menu*>(m_popover->content()) : nullptr;
}

QSize SpaceSwitcher::sizeHint() const {
    return QSize(200, kHeight);
}

void SpaceSwitcher::refresh() {
    const QList<PresentUser> others =
        teamOpen(m_session.state()) ? othersPresent(m_session.state()) : QList<PresentUser>();
    const qsizetype shown = std::min<qsizetype>(others.size(), kMaxAvatars);
    // Only the difference is deleted or created. The avatars that stay are given their person
    // again below, because each place may now belong to someone else.
    while (m_avatars.size() > shown) {
        delete m_avatars.takeLast();
    }
    while (m_avatars.size() < shown) {
        auto* avatar = new Avatar(QString(), kAvatarTone, this);
        avatar->setObjectName(QStringLiteral("spaceAvatar"));
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        avatar->show();
        m_avatars.append(avatar);
    }
    for (qsizetype i = 0; i < shown; ++i) {
        m_avatars[i]->setPerson(others.at(i).name, kAvatarTone);
    }
    // Name and status are painted rather than held in labels, so a screen reader learns them only
    // from here.
    setAccessibleName(spaceName());
    setAccessibleDescription(statusLine());
    // The row of avatars is aligned to the right, so a change in their number moves its left end.
    placeAvatars();
    update();
}

// The left end of the avatars, or of the chevron's margin when there are none. At a width of 200
// that margin is at 200 - 8 - 14 - 6 = 172; two avatars start at 172 - 2 * 16 - 6 - 4 = 130. The
// extra 6 is there because the last avatar shows its full width, and the 4 is a gap after it.
int SpaceSwitcher::avatarsLeft() const {
    const int right = width() - kPadding - kChevron - 6;
    if (m_avatars.isEmpty()) {
        return right;
    }
    return right - int(m_avatars.size()) * (kAvatarSide - kAvatarOverlap) - kAvatarOverlap - 4;
}

void SpaceSwitcher::placeAvatars() {
    int x = avatarsLeft();
    for (Avatar* avatar : std::as_const(m_avatars)) {
        avatar->setGeometry(x, (height() - kAvatarSide) / 2, kAvatarSide, kAvatarSide);
        // Raised in order, so each avatar covers the edge of the one before it.
        avatar->raise();
        x += kAvatarSide - kAvatarOverlap;
    }
}

void SpaceSwitcher::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeAvatars();
}

void SpaceSwitcher::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CloudState& state = m_session.state();
    const bool team = teamOpen(state);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_popover->isOpen() || isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        // Open or pressed wins over hovered when both are true.
        painter.setBrush(theme().color(m_popover->isOpen() || isDown() ? ThemeColor::BgActive : ThemeColor::BgHover));
        painter.drawRoundedRect(box, Theme::RadiusSm, Theme::RadiusSm);
    }
    if (m_keyboardFocus) {
        paintFocusRing(painter, box, Theme::RadiusSm);
    }

    const Tone tone = theme().tone(team ? u"periwinkle" : u"stone");
    const QRectF tile(kPadding, (height() - kTile) / 2.0, kTile, kTile);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.background);
    painter.drawRoundedRect(tile, Theme::RadiusSm, Theme::RadiusSm);
    paintLineIcon(painter, team ? LineIcon::People : LineIcon::Laptop, tile.adjusted(6, 6, -6, -6), tone.ink);

    const int textLeft = kPadding + kTile + kTextGap;
    // At a width of 200 with two avatars this leaves 130 - 6 - 46 = 78 pixels, without avatars
    // 120. A very narrow button would give a negative number, hence the lower limit of 0.
    const int textWidth = std::max(0, avatarsLeft() - 6 - textLeft);
    const QFont nameFont = uiFont(13, QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(theme().color(ThemeColor::Ink));
    // At a height of 48 the name's box starts at 7 and ends at the middle; the status box starts
    // at 25, just below it.
    const QRect nameBox(textLeft, height() / 2 - 17, textWidth, 17);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignBottom,
                     QFontMetrics(nameFont).elidedText(spaceName(), Qt::ElideRight, textWidth));

    int statusLeft = textLeft;
    if (team) {
        const QPointF centre(textLeft + kDot / 2 + 1, height() / 2.0 + 9);
        const QColor dot = dotColor(state.status);
        if (state.status == SyncStatus::Online) {
            painter.setBrush(theme().tone(u"mint").background);
            painter.drawEllipse(centre, kDot / 2 + kHalo, kDot / 2 + kHalo);
        }
        painter.setBrush(dot);
        painter.drawEllipse(centre, kDot / 2, kDot / 2);
        // Makes room for the dot: the status text starts at 46 + 14 = 60 instead of 46.
        statusLeft += int(kDot) + 7;
    }
    const QFont statusFont = uiFont(12);
    painter.setFont(statusFont);
    painter.setPen(theme().color(ThemeColor::Ink2));
    // What the dot took on the left comes off the width: 78 becomes 64 for a team space.
    const int statusWidth = std::max(0, textWidth - (statusLeft - textLeft));
    painter.drawText(QRect(statusLeft, height() / 2 + 1, statusWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(statusFont).elidedText(statusLine(), Qt::ElideRight, statusWidth));

    paintLineIcon(painter, LineIcon::ChevronsUpDown,
                  QRectF(width() - kPadding - kChevron, (height() - kChevron) / 2.0, kChevron, kChevron),
                  theme().color(ThemeColor::Ink3));
}

void SpaceSwitcher::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Down:
        // These keys do not go on to the base class, whose click on Space would open the menu as
        // the mouse does, without moving the focus into it.
        openMenu(true);
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void SpaceSwitcher::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // The window's first focus or a click shows no ring; tabbing (and the return from the menu) does.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
}

void SpaceSwitcher::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    m_keyboardFocus = false;
    update();
}

// Built from the session's state at the moment of opening. Each entry goes through closeThenRun
// with the popover and its own action.
Menu* SpaceSwitcher::buildMenu() {
    const CloudState& state = m_session.state();
    const bool team = teamOpen(state);
    auto* menu = new Menu;
    menu->addHeading(tr("Spazi di lavoro"));
    MenuItem* local = menu->addItem(tr("Dati locali"), LineIcon::Laptop);
    local->setObjectName(QStringLiteral("space:local"));
    local->setTicked(!team);
    closeThenRun(local, m_popover, [this] { choose(kLocalSpace); });
    for (const WorkspaceSummary& workspace : state.workspaces) {
        MenuItem* item = menu->addItem(workspace.name, LineIcon::People);
        // openMenu looks for the open space's entry by this name, so the prefix has to be the same
        // in both places.
        item->setObjectName(QStringLiteral("space:") + workspace.id);
        item->setTicked(workspace.id == state.activeSpace);
        // The id is copied into the action because the workspace is only a reference into the
        // session's list, which may have changed by the time the entry is chosen.
        closeThenRun(item, m_popover, [this, id = workspace.id] { choose(id); });
    }
    // Offered only for a team space that is not online; the note at the end needs one that is, so
    // the two do not appear together.
    if (team && state.status != SyncStatus::Online) {
        MenuItem* retry = menu->addItem(tr("Riprova a connetterti"), LineIcon::CloudOff);
        retry->setObjectName(QStringLiteral("spaceRetry"));
        closeThenRun(retry, m_popover, [this] { m_cloud.sync().retryNow(); });
    }
    menu->addSeparator();
    MenuItem* account = m_session.signedIn() ? menu->addItem(tr("Account e team…"), LineIcon::Settings)
                                             : menu->addItem(tr("Accedi per lavorare in team…"), LineIcon::Cloud);
    account->setObjectName(QStringLiteral("spaceAccount"));
    closeThenRun(account, m_popover, [this] { m_store.navigate(Route::settings()); });
    if (team && state.status == SyncStatus::Online) {
        auto* note = new QWidget(menu);
        note->setObjectName(QStringLiteral("spaceLiveNote"));
        auto* row = new QHBoxLayout(note);
        row->setContentsMargins(10, 6, 10, 4);
        row->setSpacing(6);
        row->addWidget(new IconLabel(LineIcon::Check, note, ThemeColor::Ink3, 12), 0, Qt::AlignTop);
        QLabel* text = themedLabel(tr("Le modifiche arrivano ai colleghi in tempo reale"), 11, QFont::Normal,
                                   ThemeColor::Ink3, note);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        menu->addWidget(note);
    }
    return menu;
}

void SpaceSwitcher::openMenu(bool fromKeyboard) {
    // A second click or key press closes the menu. The flag stays as it was, so the closed handler
    // still goes by how the menu was opened.
    if (m_popover->isOpen()) {
        m_popover->close();
        return;
    }
    // Kept until the popover closes, when its handler decides whether to take the focus back.
    m_openedFromKeyboard = fromKeyboard;
    Menu* menu = buildMenu();
    m_popover->setContent(menu);
    m_popover->open(PopoverAnchor::at(this));
    if (fromKeyboard) {
        // The open space's entry first: Enter on it keeps the space, an arrow reaches the others.
        const QString open = m_session.state().activeSpace;
        menu->focusItem(menu->findChild<MenuItem*>(QStringLiteral("space:") + open));
    }
}

void SpaceSwitcher::choose(const QString& target) {
    // Choosing the ticked entry changes nothing, so no request is made.
    if (target == m_session.state().activeSpace) {
        return;
    }
    // The answer captures the store and not this widget, so it does not need the switcher to exist
    // still; the store has to outlive the request.
    AppStore* store = &m_store;
    m_cloud.openSpace(target, std::nullopt, [store](bool opened) {
        // Only a failure is reported here. After a success the button follows the session through
        // its changed signal.
        if (!opened) {
            store->toast(tr("Impossibile aprire lo spazio di lavoro."));
        }
    });
}

} // namespace velaro
