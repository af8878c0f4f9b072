/*
 * Shows a note's participants and its action items, and turns clicks on them into writes to the
 * store. Both widgets work on copies: setNote takes over the note's id and data, and painting,
 * size and menus read only those copies. A click writes through an operation such as updateNote
 * and leaves the copies as they are, so the change shows once setNote is called again. Lists of
 * people and boards are read from the store when a popover opens. The popovers delete themselves
 * on close, which is why the widgets hold them in QPointers that fall back to null.
 */
#include "ui/notes/NoteParts.h"

#include "core/operations/NoteOperations.h"
#include "core/operations/PersonOperations.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/LineIcons.h"
#include "ui/widgets/Menu.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/SearchablePicker.h"
#include "ui/widgets/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>

namespace velaro {

namespace {

constexpr int kAvatarSide = 22;
// With a side of 22 and a step of 15, each avatar covers 7 pixels of its neighbour. sizeHint and
// paintEvent both build on these two numbers.
constexpr int kAvatarStep = 15; // stacked: each avatar covers part of the one before
constexpr int kPickerPad = 10;

QJsonArray jsonIds(const QStringList& ids) {
    return QJsonArray::fromStringList(ids);
}

// Avatar, name and role as a faint hint.
QList<PickerOption> peopleOptions(const WorkspaceDocument& doc) {
    QList<PickerOption> options;
    for (const Ptr<Person>& person : doc.people) {
        options.append({person->id, person->name, person->color, {}, person->role});
    }
    return options;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// ParticipantsPicker

ParticipantsPicker::ParticipantsPicker(AppStore& store, QWidget* parent) : QAbstractButton(parent), m_store(store) {
    setObjectName(QStringLiteral("noteParticipants"));
    setToolTip(tr("Partecipanti"));
    setAccessibleName(tr("Partecipanti"));
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse() fill
    // in paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    repaintOnThemeChange(this);
    connect(this, &QAbstractButton::clicked, this, &ParticipantsPicker::openPicker);
}

// Keeps every participant id in m_participants but shows only those that match a person. An id
// without a person is neither drawn nor counted in "+n", yet it stays in the list that toggle
// writes back. The avatars follow the order of the note's ids, not the order of people.
void ParticipantsPicker::setNote(const Note& note, const RecordList<Person>& people) {
    m_noteId = note.id;
    m_participants = note.participants;
    m_shown.clear();
    m_shownColors.clear();
    int existing = 0;
    for (const QString& id : note.participants) {
        for (const Ptr<Person>& person : people) {
            if (person->id == id) {
                // Counting goes on after the avatars are full, because the "+n" text needs the
                // total of matched people.
                if (existing < kShownAvatars) {
                    m_shown.append(person->name);
                    m_shownColors.append(person->color);
                }
                ++existing;
                break;
            }
        }
    }
    // With seven ids of which one matches no person, existing is 6, so five avatars are shown and
    // the text is "+1". With five or fewer matches it is empty.
    m_more = existing > kShownAvatars ? QStringLiteral("+%1").arg(existing - kShownAvatars) : QString();
    // The width in sizeHint depends on the names and the "+n" text, so the layout has to ask for
    // it again; update() alone would repaint at the old size.
    updateGeometry();
    update();
    // An open picker has its own selection, so it is brought in line with the note here. This is
    // how its marks follow a toggle after the write.
    if (m_popover && m_popover->isOpen()) {
        if (auto* picker = qobject_cast<SearchablePicker*>(m_popover->content())) {
            picker->setSelectedIds(m_participants);
        }
    }
}

// Adds up the same steps that paintEvent walks through: padding, the 16 pixel icon, a gap of 6,
// then the word or the avatars, then padding. Three avatars take 22 + 2 * 15 = 52, which gives 10
// + 16 + 6 + 52 + 10 = 94. Change a distance in one method and the other must follow, or the
// content is cut or off centre.
QSize ParticipantsPicker::sizeHint() const {
    const QFontMetrics metrics(uiFont(12, QFont::Medium));
    int width = kPickerPad + 16 + 6;
    if (m_shown.isEmpty()) {
        width += metrics.horizontalAdvance(tr("Partecipanti"));
    } else {
        width += kAvatarSide + kAvatarStep * int(m_shown.size() - 1);
        if (!m_more.isEmpty()) {
            width += 4 + metrics.horizontalAdvance(m_more);
        }
    }
    return QSize(width + kPickerPad, 30);
}

void ParticipantsPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& colors = theme();
    // Half a pixel inwards on each side puts the one pixel outline on whole pixels and keeps it
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(colors.color(ThemeColor::Line));
    painter.setBrush(underMouse() ? colors.color(ThemeColor::BgHover) : Qt::transparent);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    if (hasFocus()) {
        paintFocusRing(painter, box, box.height() / 2);
    }
    qreal x = kPickerPad;
    paintLineIcon(painter, LineIcon::People, QRectF(x, (height() - 16) / 2.0, 16, 16), colors.color(ThemeColor::Ink2));
    x += 16 + 6;
    painter.setFont(uiFont(12, QFont::Medium));
    if (m_shown.isEmpty()) {
        painter.setPen(colors.color(ThemeColor::Ink2));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, tr("Partecipanti"));
        return;
    }
    const qreal top = (height() - kAvatarSide) / 2.0;
    // Drawn from first to last, so each later avatar lies over the edge of the one before.
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const QRectF circle(x + i * kAvatarStep, top, kAvatarSide, kAvatarSide);
        const Tone tone = colors.tone(m_shownColors[i]);
        // A ring in the page's colour keeps stacked avatars apart.
        painter.setPen(QPen(colors.color(ThemeColor::BgApp), 2));
        painter.setBrush(tone.background);
        painter.drawEllipse(circle);
        painter.setPen(tone.ink);
        painter.setFont(uiFont(10, QFont::DemiBold));
        painter.drawText(circle, Qt::AlignCenter, avatarInitials(m_shown[i]));
    }
    if (!m_more.isEmpty()) {
        painter.setFont(uiFont(12, QFont::Medium));
        painter.setPen(colors.color(ThemeColor::Ink2));
        // The right edge of the last avatar plus the gap of 4 that sizeHint also counts.
        const qreal after = x + kAvatarStep * (m_shown.size() - 1) + kAvatarSide + 4;
        painter.drawText(QRectF(after, 0, width() - after, height()), Qt::AlignLeft | Qt::AlignVCenter, m_more);
    }
}

// Works as a switch: a click while the popover is open closes it, otherwise a new one is built.
// Nothing is reused between openings, so the people and the selection are current each time.
void ParticipantsPicker::openPicker() {
    if (m_popover && m_popover->isOpen()) {
        m_popover->close();
        return;
    }
    auto* popover = new Popover(this);
    popover->setObjectName(QStringLiteral("noteParticipantsPopover"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setRequestedWidth(260);
    auto* picker = new SearchablePicker;
    picker->setObjectName(QStringLiteral("noteParticipantsPicker"));
    picker->setMultiple(true);
    picker->setCreatable(true);
    picker->setPlaceholder(tr("Cerca o aggiungi persona…"));
    picker->setOptionDrawing(personOptionDrawing);
    picker->setOptions(peopleOptions(m_store.data()));
    picker->setSelectedIds(m_participants);
    connect(picker, &SearchablePicker::picked, this, &ParticipantsPicker::toggle);
    connect(picker, &SearchablePicker::createRequested, this, [this, picker](const QString& name) {
        const QString personId = createPerson(m_store, {{QStringLiteral("name"), name}});
        // The options are loaded again before toggle, so the new person is already in the list
        // when the selection comes to include them.
        picker->setOptions(peopleOptions(m_store.data()));
        toggle(personId);
    });
    popover->setContent(picker);
    m_popover = popover;
    popover->open(PopoverAnchor::at(this));
}

// Builds the next list from the participants of the last setNote and writes it as a whole. Ids
// that match no person are carried along. removeAll also takes out an id that is in the list more
// than once.
void ParticipantsPicker::toggle(const QString& personId) {
    QStringList next = m_participants;
    if (next.contains(personId)) {
        next.removeAll(personId);
    } else {
        next.append(personId);
    }
    updateNote(m_store, m_noteId, {{QStringLiteral("participants"), jsonIds(next)}}, QStringLiteral("np:") + m_noteId);
}

// ---------------------------------------------------------------------------------------------------------------
// ActionItemsBar

ActionItemsBar::ActionItemsBar(AppStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("actionItemsBar"));
    repaintOnThemeChange(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    m_icon = new QLabel(this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("actionItemsCount"));
    m_count->setFont(uiFont(13));
    // render builds the text with b and span tags, so the label must read it as rich text.
    m_count->setTextFormat(Qt::RichText);
    setTextColor(m_count, ThemeColor::Ink);
    m_send = new Button(tr("Invia ai Todo"), Button::Style::Secondary, this);
    m_send->setObjectName(QStringLiteral("actionItemsSend"));
    m_send->setIcon(lineIcon(LineIcon::CheckSquare, ThemeColor::Ink2));
    m_send->setIconSize(iconBesideLabelSize(16));
    connect(m_send, &QAbstractButton::clicked, this, [this] {
        const int sent = sendActionItemsToTodos(m_store, m_noteId);
        // Nothing is announced when no item was sent.
        if (sent > 0) {
            m_store.toast(tr("%1 action item inviati ai Todo").arg(sent));
        }
    });
    m_cards = new Button(tr("Crea card"), Button::Style::Secondary, this);
    m_cards->setObjectName(QStringLiteral("actionItemsCards"));
    m_cards->setIcon(lineIcon(LineIcon::Kanban, ThemeColor::Ink2));
    m_cards->setIconSize(iconBesideLabelSize(16));
    connect(m_cards, &QAbstractButton::clicked, this, &ActionItemsBar::openBoardMenu);
    // The icon's pixmap and the colour inside the rich text are fixed when render runs, so a plain
    // repaint would keep the old theme's colours.
    connect(&theme(), &Theme::changed, this, &ActionItemsBar::render);
    row->addWidget(m_icon);
    row->addWidget(m_count, 1);
    row->addWidget(m_send);
    row->addWidget(m_cards);
    hide();
}

// The two buttons follow different lists: sending needs something in toSend, while making cards
// needs an open item and, as the caller reports, a board to put it on. The bar can thus be visible
// with both buttons disabled.
void ActionItemsBar::setNote(const Note& note, const ActionItems& items, bool hasBoards) {
    m_noteId = note.id;
    m_items = items;
    setVisible(!items.items.isEmpty());
    m_send->setEnabled(!items.toSend.isEmpty());
    m_cards->setEnabled(!items.open.isEmpty() && hasBoards);
    render();
}

void ActionItemsBar::render() {
    const Theme& colors = theme();
    m_icon->setPixmap(lineIcon(LineIcon::CheckCheck, colors.tone(QStringLiteral("mint")).ink).pixmap(16, 16));
    QString text = tr("<b>%1</b> action item aperti su %2").arg(m_items.open.size()).arg(m_items.items.size());
    if (m_items.alreadySent > 0) {
        text += QStringLiteral("<span style=\"color:%1\">").arg(colors.color(ThemeColor::Ink3).name()) +
                tr(" · %1 già nei Todo").arg(m_items.alreadySent) + QStringLiteral("</span>");
    }
    m_count->setText(text);
}

void ActionItemsBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Tone tone = theme().tone(QStringLiteral("mint"));
    painter.setPen(QPen(tone.strong, 1));
    painter.setBrush(tone.background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::RadiusMd, Theme::RadiusMd);
}

void ActionItemsBar::openBoardMenu() {
    if (m_menu && m_menu->isOpen()) {
        m_menu->close();
        return;
    }
    // Copied when the menu opens, so the choice goes to the note the menu was opened for even if
    // setNote has since given the bar another one.
    const QString noteId = m_noteId;
    // The qualified name is needed because this method hides the free function of the same name.
    m_menu =
        velaro::openBoardMenu(m_store, this, tr("Crea %1 card in…").arg(m_items.open.size()),
                              PopoverAnchor::at(m_cards), [this, noteId](const QString& boardId) {
                                  const int made = createCardsFromActionItems(m_store, noteId, boardId);
                                  // The toast takes its number from the cards really made, which
                                  // may differ from the count in the heading. The title is filled
                                  // in last, so a "%1" inside it stays as typed.
                                  if (const Ptr<Board> board = findBoard(m_store.data(), boardId); board && made > 0) {
                                      m_store.toast(tr("%1 card create in “%2”").arg(made).arg(board->title));
                                  }
                              });
}

// ---------------------------------------------------------------------------------------------------------------

Popover* openBoardMenu(AppStore& store, QWidget* owner, const QString& heading, const PopoverAnchor& anchor,
                       std::function<void(const QString& boardId)> chosen) {
    // The returned popover deletes itself on close, so a caller that keeps the pointer needs a
    // QPointer, as ActionItemsBar has.
    auto* popover = new Popover(owner);
    popover->setObjectName(QStringLiteral("noteBoardMenu"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setRequestedWidth(240);
    auto* menu = new Menu;
    menu->addHeading(heading);
    if (store.data().boards.isEmpty()) {
        // A free function has no tr() of its own, so the text is looked up in the context of
        // ActionItemsBar. The row is disabled and only tells why there is nothing to choose.
        MenuItem* none = menu->addItem(QCoreApplication::translate("velaro::ActionItemsBar", "Nessuna board"));
        none->setEnabled(false);
    }
    for (const Ptr<Board>& board : store.data().boards) {
        MenuItem* item = menu->addItem(board->title, board->icon);
        item->setObjectName(QStringLiteral("noteBoardMenu:") + board->id);
        // The callback and the board's id are captured by value, because the click comes after
        // this function and its loop have ended.
        closeThenRun(item, popover, [chosen, boardId = board->id] { chosen(boardId); });
    }
    popover->setContent(menu);
    popover->open(anchor);
    return popover;
}

} // namespace velaro
