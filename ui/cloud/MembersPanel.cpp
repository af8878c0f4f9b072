/*
 * Shows who belongs to a workspace and its invite codes, and lets owners and admins change them.
 * When showWorkspace gets another id or role, reload fetches the lists; the answers fill m_members
 * and m_invites, from which showMembers and showInvites rebuild the rows. Role changes, removals
 * and invite edits go through change, which fetches again on success instead of editing the lists
 * here. Session changes take a lighter path and only update the online dots. Answers may come
 * late, so callbacks check that the panel still exists, and those of reload also that no newer
 * reload has begun.
 */
#include "ui/cloud/MembersPanel.h"

#include "cloud/CloudService.h"
#include "core/store/AppStore.h"
#include "core/util/Dates.h"
#include "ui/cloud/CloudUi.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Modal.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Select.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace velaro {

namespace {

constexpr int kRoleSelectWidth = 110;
constexpr int kDotSide = 8;
// The role values as they travel to the server, in the order the selector lists them; roleLabel
// turns them into the shown text.
const QStringList kRoles = {QStringLiteral("owner"), QStringLiteral("admin"), QStringLiteral("member")};

// The green or grey dot before a member.
class OnlineDot : public QWidget {
public:
    explicit OnlineDot(QWidget* parent) : QWidget(parent) {
        setFixedSize(kDotSide, kDotSide);
        // Painted by hand from theme colours, so a theme change has to ask for a repaint.
        repaintOnThemeChange(this);
    }
    void setOnline(bool online) {
        m_online = online;
        setToolTip(online ? MembersPanel::tr("Online ora") : MembersPanel::tr("Offline"));
        update();
    }
    bool online() const { return m_online; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().color(m_online ? ThemeColor::Success : ThemeColor::LineStrong));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    bool m_online = false;
};

// Makes an id or code fit for one path segment: "a/b" becomes "a%2Fb" and cannot open a further
// segment. The result is plain ASCII, so fromLatin1 loses nothing.
QString encoded(const QString& part) {
    return QString::fromLatin1(QUrl::toPercentEncoding(part));
}

QFont monoFont(int pixelSize) {
    QFont mono = theme().monoFont();
    mono.setPixelSize(pixelSize);
    return mono;
}

// Shows a generated password once; nothing keeps it after the dialog. Its texts are the panel's.
class TemporaryPasswordDialog : public Modal {
public:
    static constexpr int kWidth = 420;

    TemporaryPasswordDialog(AppStore& store, const QString& name, const QString& password, QWidget* owner)
        : Modal(owner) {
        setObjectName(QStringLiteral("temporaryPasswordDialog"));
        setMaxWidth(kWidth);
        setTitle(MembersPanel::tr("Password temporanea"));
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto* text =
            themedLabel(MembersPanel::tr("Comunica a %1 questa password: al primo accesso dovrà cambiarla.").arg(name),
                        13, QFont::Normal, ThemeColor::Ink2, body);
        text->setWordWrap(true);
        auto* box = new QLabel(password, body);
        box->setObjectName(QStringLiteral("temporaryPassword"));
        box->setFont(monoFont(15));
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        setThemedStyleSheet(box, [] {
            return QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: %3px; padding: 10px; "
                                  "color: %4; }")
                .arg(theme().color(ThemeColor::BgSunken).name(QColor::HexArgb),
                     theme().color(ThemeColor::Line).name(QColor::HexArgb))
                .arg(int(Theme::RadiusSm))
                .arg(theme().color(ThemeColor::Ink).name(QColor::HexArgb));
        });
        column->addWidget(text);
        column->addWidget(box);
        setBody(body);
        auto* copy = new Button(MembersPanel::tr("Copia"), Button::Style::Secondary);
        copy->setObjectName(QStringLiteral("copyTemporaryPassword"));
        copy->setIcon(lineIcon(LineIcon::Duplicate, ThemeColor::Ink2, 14));
        copy->setIconSize(iconBesideLabelSize(14));
        auto* done = new Button(MembersPanel::tr("Fatto"), Button::Style::Primary);
        done->setObjectName(QStringLiteral("temporaryPasswordDone"));
        markAutofocus(done);
        addFooterWidget(copy);
        addFooterWidget(done);
        AppStore* target = &store;
        connect(copy, &Button::clicked, this, [target, password] {
            QApplication::clipboard()->setText(password);
            target->toast(MembersPanel::tr("Codice copiato"));
        });
        // Only closes; the deletion hangs on the closed signal, so it does not depend on this
        // button.
        connect(done, &Button::clicked, this, &QWidget::close);
        // The password lives only as long as the dialog.
        connect(this, &Modal::closed, this, &QObject::deleteLater);
    }
};

} // namespace

MembersPanel::MembersPanel(AppStore& store, CloudService& cloud, QWidget* parent)
    : QWidget(parent), m_store(store), m_cloud(cloud) {
    setObjectName(QStringLiteral("membersPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(lineIcon(LineIcon::People, ThemeColor::Ink2, 16).pixmap(16, 16));
    m_title = themedLabel(QString(), 14, QFont::DemiBold, ThemeColor::Ink, this);
    m_title->setObjectName(QStringLiteral("membersTitle"));
    m_count = themedLabel(QString(), 12, QFont::Medium, ThemeColor::Ink3, this);
    m_count->setObjectName(QStringLiteral("membersCount"));
    header->addWidget(icon);
    header->addWidget(m_title);
    header->addWidget(m_count);
    header->addStretch(1);
    column->addLayout(header);
    m_memberRows = new QVBoxLayout;
    m_memberRows->setSpacing(6);
    column->addLayout(m_memberRows);

    m_invitesBox = new QWidget(this);
    m_invitesBox->setObjectName(QStringLiteral("invitesBox"));
    auto* invites = new QVBoxLayout(m_invitesBox);
    invites->setContentsMargins(0, 8, 0, 0);
    invites->setSpacing(8);
    auto* invitesHeader = new QHBoxLayout;
    invitesHeader->addWidget(themedLabel(tr("Inviti"), 14, QFont::DemiBold, ThemeColor::Ink, m_invitesBox));
    invitesHeader->addStretch(1);
    m_newInvite = new Button(tr("Nuovo codice invito"), Button::Style::Secondary, m_invitesBox);
    m_newInvite->setObjectName(QStringLiteral("newInvite"));
    m_newInvite->setIcon(lineIcon(LineIcon::Plus, ThemeColor::Ink2, 14));
    m_newInvite->setIconSize(iconBesideLabelSize(14));
    invitesHeader->addWidget(m_newInvite);
    invites->addLayout(invitesHeader);
    m_noInvites = themedLabel(tr("Crea un codice e mandalo ai colleghi: lo inseriscono in “Unisciti con un codice”."),
                              12, QFont::Normal, ThemeColor::Ink3, m_invitesBox);
    m_noInvites->setObjectName(QStringLiteral("noInvites"));
    m_noInvites->setWordWrap(true);
    invites->addWidget(m_noInvites);
    m_inviteRows = new QVBoxLayout;
    m_inviteRows->setSpacing(6);
    invites->addLayout(m_inviteRows);
    column->addWidget(m_invitesBox);
    // Hidden until showInvites finds that the signed-in person is an owner or admin.
    m_invitesBox->hide();

    connect(m_newInvite, &Button::clicked, this, [this] {
        // Reads m_workspace at the click, so the code is made for the workspace then shown. Codes
        // made here carry the member role; an owner can raise it later in the member's row.
        change(QStringLiteral("/api/workspaces/%1/invites").arg(encoded(m_workspace.id)), "POST",
               QJsonObject{{QStringLiteral("role"), QStringLiteral("member")}});
    });
    // Any session change lands here, so only the dots are touched: rebuilding the rows would take
    // away the focus or a role list the person has open.
    connect(&cloud.session(), &CloudSession::changed, this, &MembersPanel::showPresence);
}

// Decides what is offered: owners and admins get invites and removal, while role changes and
// password resets ask for isOwner. An action the server refuses still ends in a toast.
bool MembersPanel::isManager() const {
    return m_workspace.role == QLatin1String("owner") || m_workspace.role == QLatin1String("admin");
}

bool MembersPanel::isOwner() const {
    return m_workspace.role == QLatin1String("owner");
}

bool MembersPanel::isOnline(const WorkspaceMember& member) const {
    const QList<PresentUser>& present = m_cloud.session().state().presence;
    // Either source is enough: the flag that came with the member list, or the session's presence
    // list, which can change without a new fetch.
    return member.online ||
           std::any_of(present.begin(), present.end(), [&](const PresentUser& p) { return p.userId == member.userId; });
}

void MembersPanel::showWorkspace(const WorkspaceSummary& workspace) {
    // Compared before m_workspace is overwritten. A new name alone changes just the title: with
    // the same id and role no request is sent.
    const bool other = workspace.id != m_workspace.id;
    const bool roleChanged = workspace.role != m_workspace.role;
    m_workspace = workspace;
    m_title->setText(tr("Membri di %1").arg(workspace.name));
    if (other || roleChanged) {
        if (other) {
            // Emptied at once, so that the former workspace's people and codes do not stand under
            // the new title while the answers are on their way. m_workspace is already the new one
            // here, which showInvites needs for isManager.
            m_members.clear();
            m_invites.clear();
            showMembers();
            showInvites();
        }
        reload();
    }
}

void MembersPanel::reload() {
    // Makes earlier reloads stale. If reload 4 is still waiting when a workspace switch starts
    // reload 5, answers carrying 4 are dropped, so they neither overwrite the new lists nor count
    // towards loaded.
    const int generation = ++m_generation;
    const QString base = QStringLiteral("/api/workspaces/%1").arg(encoded(m_workspace.id));
    const bool manager = isManager();
    // Both lists arrive on their own; the panel says it is loaded once every answer it waits for is in.
    auto waiting = std::make_shared<int>(manager ? 2 : 1);
    QPointer<MembersPanel> self(this);
    // The count is shared by both callbacks: for a manager it goes 2, 1, 0 and for a plain member
    // 1, 0, whichever answer comes first. A failed answer counts too. It uses self unchecked, so
    // callers must test self first.
    const auto arrived = [self, waiting] {
        if (--*waiting == 0) {
            Q_EMIT self->loaded();
        }
    };
    ApiOptions get;
    get.method = "GET";
    m_cloud.api().apiRequest(
        base + QStringLiteral("/members"), get, [self, generation, arrived](const ApiResult& result) {
            if (!self || generation != self->m_generation) {
                return;
            }
            if (const auto* error = std::get_if<ServerError>(&result)) {
                self->m_store.toast(failureText(*error));
            } else {
                // Replaced only on success; after an error the rows shown before stay.
                self->m_members.clear();
                // A missing or mistyped field gives an empty list, an empty text or false here,
                // not an error.
                const QJsonArray list = std::get<QJsonObject>(result).value(QLatin1String("members")).toArray();
                for (const QJsonValue& entry : list) {
                    const QJsonObject m = entry.toObject();
                    self->m_members.append(
                        {m.value(QLatin1String("userId")).toString(), m.value(QLatin1String("name")).toString(),
                         m.value(QLatin1String("email")).toString(), m.value(QLatin1String("role")).toString(),
                         m.value(QLatin1String("online")).toBool()});
                }
                self->showMembers();
            }
            arrived();
        });
    // The invites are not requested for a plain member; showInvites also hides their box, which
    // matters when a manager has just lost that role.
    if (!manager) {
        m_invites.clear();
        showInvites();
        return;
    }
    m_cloud.api().apiRequest(
        base + QStringLiteral("/invites"), get, [self, generation, arrived](const ApiResult& result) {
            if (!self || generation != self->m_generation) {
                return;
            }
            if (const auto* error = std::get_if<ServerError>(&result)) {
                self->m_store.toast(failureText(*error));
            } else {
                self->m_invites.clear();
                const QJsonArray list = std::get<QJsonObject>(result).value(QLatin1String("invites")).toArray();
                for (const QJsonValue& entry : list) {
                    const QJsonObject i = entry.toObject();
                    // expiresAt is read as a double because toInt gives 0 for a number beyond the
                    // int range; a double holds whole numbers exactly up to 2^53.
                    self->m_invites.append({i.value(QLatin1String("code")).toString(),
                                            i.value(QLatin1String("role")).toString(),
                                            i.value(QLatin1String("usesLeft")).toInt(),
                                            qint64(i.value(QLatin1String("expiresAt")).toDouble())});
                }
                self->showInvites();
            }
            arrived();
        });
}

void MembersPanel::showMembers() {
    clearRows(m_memberRows);
    const std::optional<CloudUser>& me = m_cloud.session().state().user;
    for (const WorkspaceMember& member : std::as_const(m_members)) {
        // Without a signed-in user no row counts as the person's own.
        m_memberRows->addWidget(memberRow(member, me && me->id == member.userId));
    }
    // Runs after the rows are in, since it can only place controls that already stand in the
    // layout.
    orderTabs();
    m_count->setText(QString::number(m_members.size()));
}

void MembersPanel::orderTabs() {
    // Tab goes through the member rows, the new invite button, then the invite rows. Both lists
    // are chained again whichever was redrawn; with no member controls the button is placed right
    // after m_count.
    QWidget::setTabOrder(placeInTabOrder(m_count, layoutRows(m_memberRows)), m_newInvite);
    placeInTabOrder(m_newInvite, layoutRows(m_inviteRows));
}

QWidget* MembersPanel::memberRow(const WorkspaceMember& member, bool self) {
    auto* row = new QWidget(this);
    // The id in the name is how showPresence finds this row again.
    row->setObjectName(QStringLiteral("member_%1").arg(member.userId));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    auto* dot = new OnlineDot(row);
    dot->setObjectName(QStringLiteral("onlineDot"));
    dot->setOnline(isOnline(member));
    auto* avatar = new Avatar(member.name, {}, row);
    avatar->setLarge(true);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    auto* name =
        themedLabel(self ? tr("%1 (tu)").arg(member.name) : member.name, 13, QFont::DemiBold, ThemeColor::Ink, row);
    name->setObjectName(QStringLiteral("memberName"));
    auto* email = themedLabel(member.email, 12, QFont::Normal, ThemeColor::Ink3, row);
    text->addWidget(name);
    text->addWidget(email);
    layout->addWidget(dot);
    layout->addWidget(avatar);
    layout->addLayout(text, 1);

    // The person's own row offers no role change, reset or removal. An admin sees the others'
    // roles as chips but can still remove them; a plain member sees chips and no buttons.
    if (isOwner() && !self) {
        auto* role = new Select(row);
        role->setObjectName(QStringLiteral("memberRole"));
        role->setAccessibleName(tr("Ruolo di %1").arg(member.name));
        role->setFixedWidth(kRoleSelectWidth);
        for (const QString& each : kRoles) {
            // The item shows the label and carries the role value as data, so the request does not
            // depend on the language.
            role->addItem(roleLabel(each), each);
        }
        role->setCurrentIndex(std::max(0, int(kRoles.indexOf(member.role))));
        // activated comes from the person's choice, so setCurrentIndex above sends nothing. It
        // also comes when the same entry is picked again, hence the comparison. The member is
        // captured by value, since m_members is refilled while the row still exists.
        connect(role, &QComboBox::activated, this, [this, role, member](int index) {
            const QString chosen = role->itemData(index).toString();
            if (chosen == member.role) {
                return;
            }
            // Both parts go into one arg call: a chained second call would also search the text
            // already filled in, and an encoded slash, "%2F", in the first id would be taken for
            // the marker %2.
            change(QStringLiteral("/api/workspaces/%1/members/%2").arg(encoded(m_workspace.id), encoded(member.userId)),
                   "PATCH", QJsonObject{{QStringLiteral("role"), chosen}});
        });
        layout->addWidget(role);
    } else {
        auto* chip = new Chip(roleLabel(member.role), QStringLiteral("stone"), row);
        chip->setObjectName(QStringLiteral("memberRoleChip"));
        layout->addWidget(chip);
    }
    if (isOwner() && !self) {
        auto* key =
            iconButton(QStringLiteral("resetPassword"), LineIcon::Key, tr("Genera una password temporanea"), row);
        connect(key, &QToolButton::clicked, this, [this, member] { askResetPassword(member); });
        layout->addWidget(key);
    }
    if (isManager() && !self) {
        auto* remove = iconButton(QStringLiteral("removeMember"), LineIcon::Trash, tr("Rimuovi dal workspace"), row);
        connect(remove, &QToolButton::clicked, this, [this, member] { askRemove(member); });
        layout->addWidget(remove);
    }
    return row;
}

void MembersPanel::showPresence() {
    for (const WorkspaceMember& member : std::as_const(m_members)) {
        if (auto* row = findChild<QWidget*>(QStringLiteral("member_%1").arg(member.userId))) {
            // OnlineDot has no Q_OBJECT, so its type cannot be checked at run time; the cast rests
            // on the object name, which in a member row must stay reserved for the dot.
            if (auto* dot = static_cast<OnlineDot*>(row->findChild<QWidget*>(QStringLiteral("onlineDot")))) {
                dot->setOnline(isOnline(member));
            }
        }
    }
}

void MembersPanel::showInvites() {
    clearRows(m_inviteRows);
    for (const WorkspaceInvite& invite : std::as_const(m_invites)) {
        m_inviteRows->addWidget(inviteRow(invite));
    }
    orderTabs();
    m_noInvites->setVisible(m_invites.isEmpty());
    // Follows the role and not the list: a manager without invites still needs the button that
    // makes one.
    m_invitesBox->setVisible(isManager());
}

QWidget* MembersPanel::inviteRow(const WorkspaceInvite& invite) {
    auto* row = new QWidget(m_invitesBox);
    row->setObjectName(QStringLiteral("invite_%1").arg(invite.code));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    auto* code = new QLabel(invite.code, row);
    code->setObjectName(QStringLiteral("inviteCode"));
    code->setFont(monoFont(14));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTextColor(code, ThemeColor::Ink);
    auto* copy = iconButton(QStringLiteral("copyInvite"), LineIcon::Duplicate, tr("Copia"), row);
    auto* details = themedLabel(tr("%1 · %2 usi · scade %3")
                                    .arg(roleLabel(invite.role))
                                    .arg(invite.usesLeft)
                                    .arg(timestampLabel(invite.expiresAt, m_store.clock())),
                                12, QFont::Normal, ThemeColor::Ink3, row);
    details->setObjectName(QStringLiteral("inviteDetails"));
    auto* revoke = iconButton(QStringLiteral("revokeInvite"), LineIcon::Close, tr("Revoca"), row);
    layout->addWidget(code);
    layout->addWidget(copy);
    layout->addWidget(details, 1);
    layout->addWidget(revoke);
    // A copy, because the invite belongs to m_invites, which the next reload empties while this
    // row may still be there.
    const QString value = invite.code;
    connect(copy, &QToolButton::clicked, this, [this, value] {
        QApplication::clipboard()->setText(value);
        m_store.toast(tr("Codice copiato"));
    });
    connect(revoke, &QToolButton::clicked, this, [this, value] {
        change(QStringLiteral("/api/workspaces/%1/invites/%2").arg(encoded(m_workspace.id), encoded(value)), "DELETE");
    });
    return row;
}

void MembersPanel::change(const QString& path, const QByteArray& method, std::optional<QJsonValue> body) {
    ApiOptions options;
    options.method = method;
    options.body = std::move(body);
    QPointer<MembersPanel> self(this);
    m_cloud.api().apiRequest(path, options, [self](const ApiResult& result) {
        if (!self) {
            return;
        }
        if (const auto* error = std::get_if<ServerError>(&result)) {
            self->m_store.toast(failureText(*error));
            // What the server refused shows as it is again (a role selector set back).
            self->showMembers();
            return;
        }
        // Nothing is edited locally: the fresh lists bring the server's result, and the new
        // generation discards list answers requested before the change.
        self->reload();
    });
}

void MembersPanel::askResetPassword(const WorkspaceMember& member) {
    confirm(tr("Reimpostare la password di %1?").arg(member.name),
            tr("Riceverai una password temporanea da comunicargli: al primo accesso dovrà cambiarla."), tr("Reimposta"))
        .then(this, [this, member](bool yes) {
            if (!yes) {
                return;
            }
            // Sent directly and not through change, because the answer carries the password and
            // change drops the content of a successful answer. The lists do not show it, so no
            // reload follows.
            ApiOptions options;
            options.method = "POST";
            // The context given to then covers the confirmation; the request outlasts it, so the
            // panel is checked again when the answer arrives.
            QPointer<MembersPanel> self(this);
            m_cloud.api().apiRequest(
                QStringLiteral("/api/workspaces/%1/members/%2/reset-password")
                    .arg(encoded(m_workspace.id), encoded(member.userId)),
                options, [self, name = member.name](const ApiResult& result) {
                    if (!self) {
                        return;
                    }
                    if (const auto* error = std::get_if<ServerError>(&result)) {
                        self->m_store.toast(failureText(*error));
                        return;
                    }
                    // The password goes straight to the dialog and is not stored as text in the
                    // panel.
                    self->showTemporaryPassword(
                        name, std::get<QJsonObject>(result).value(QLatin1String("temporaryPassword")).toString());
                });
        });
}

void MembersPanel::askRemove(const WorkspaceMember& member) {
    confirm(tr("Rimuovere %1?").arg(member.name), tr("Perderà subito l’accesso ai dati del workspace."), tr("Rimuovi"),
            true)
        .then(this, [this, member](bool yes) {
            if (yes) {
                // On success change reloads the lists, so the row and the count follow the
                // server's answer.
                change(QStringLiteral("/api/workspaces/%1/members/%2")
                           .arg(encoded(m_workspace.id), encoded(member.userId)),
                       "DELETE");
            }
        });
}

void MembersPanel::showTemporaryPassword(const QString& name, const QString& password) {
    // The dialog deletes itself once closed, so it is not deleted here, and each password gets a
    // dialog of its own.
    m_temporary = new TemporaryPasswordDialog(m_store, name, password, this);
    m_temporary->open();
}

} // namespace velaro
