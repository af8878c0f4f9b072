#pragma once

#include "core/sync/CloudSession.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace velaro {

class AppStore;
class Button;
class CloudService;
class Modal;

// One member of a workspace as the server lists it.
struct WorkspaceMember {
    QString userId;
    QString name;
    QString email;
    QString role;
    bool online = false;
};

// One invite code as the server lists it; `expiresAt` in milliseconds since the epoch.
struct WorkspaceInvite {
    QString code;
    QString role;
    int usesLeft = 0;
    qint64 expiresAt = 0;
};

// The members of the open workspace with their roles and whether they are online, and for its managers (owners and
// admins) the invite codes. Owners change roles and hand out temporary passwords; managers remove members and make
// and revoke codes. Every change is the server's: the panel loads again after each one.
class MembersPanel : public QWidget {
    Q_OBJECT

public:
    MembersPanel(AppStore& store, CloudService& cloud, QWidget* parent = nullptr);

    // The workspace to show; another one than before loads its members.
    void showWorkspace(const WorkspaceSummary& workspace);
    void reload();

    const QList<WorkspaceMember>& members() const { return m_members; }
    const QList<WorkspaceInvite>& invites() const { return m_invites; }
    // The temporary password dialog once a password was generated.
    Modal* temporaryPasswordDialog() const { return m_temporary; }

Q_SIGNALS:
    // A load (of the members, and of the invites for a manager) has been shown.
    void loaded();

private:
    bool isManager() const;
    bool isOwner() const;
    bool isOnline(const WorkspaceMember& member) const;
    void showMembers();
    void showInvites();
    void showPresence();
    // The members' controls, then the invites' button and rows, in the order they stand.
    void orderTabs();
    QWidget* memberRow(const WorkspaceMember& member, bool self);
    QWidget* inviteRow(const WorkspaceInvite& invite);
    // A change through the members and invites routes; the panel loads again on success.
    void change(const QString& path, const QByteArray& method, std::optional<QJsonValue> body = std::nullopt);
    void askResetPassword(const WorkspaceMember& member);
    void askRemove(const WorkspaceMember& member);
    void showTemporaryPassword(const QString& name, const QString& password);

    AppStore& m_store;
    CloudService& m_cloud;
    WorkspaceSummary m_workspace;
    QList<WorkspaceMember> m_members;
    QList<WorkspaceInvite> m_invites;
    QLabel* m_title;
    QLabel* m_count;
    QVBoxLayout* m_memberRows;
    QWidget* m_invitesBox;
    QVBoxLayout* m_inviteRows;
    QLabel* m_noInvites;
    Button* m_newInvite;
    QPointer<Modal> m_temporary;
    int m_generation = 0; // answers of an earlier load are dropped
};

} // namespace velaro
