#pragma once

#include "core/sync/CloudSession.h"
#include "ui/cloud/PasswordDialog.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace velaro {

class ActionRunner;
class AppStore;
class Avatar;
class Button;
class CloudService;
class MembersPanel;
class SegmentedSwitch;
class ServerAddressField;
class SignInForm;

// The content of "Account e team" in the settings: the mode of this device, the server address, then either the
// sign-in form or the account with its workspaces (open, leave, delete, create, join) and the members of the open
// one. Lists follow the account state; what the person types is never replaced by it.
class AccountSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxWorkspaceNameLength = 80;
    static constexpr int kMinJoinCodeLength = 4;

    AccountSection(AppStore& store, CloudService& cloud, QWidget* parent = nullptr);

    SegmentedSwitch* modeTabs() const { return m_mode; }
    QLabel* modeHint() const { return m_modeHint; }
    ServerAddressField* serverField() const { return m_server; }
    SignInForm* signInForm() const { return m_signIn; }
    QWidget* accountPart() const { return m_account; }
    QLabel* accountName() const { return m_name; }
    QLabel* accountEmail() const { return m_email; }
    QLabel* aiLine() const { return m_ai; }
    QLabel* statusHint() const { return m_status; }
    // The row of a space by its id (kLocalSpace for the local data).
    QWidget* spaceRow(const QString& id) const;
    QLineEdit* workspaceNameField() const { return m_newName; }
    QCheckBox* bringLocalData() const { return m_bring; }
    Button* createButton() const { return m_create; }
    QLineEdit* joinCodeField() const { return m_joinCode; }
    Button* joinButton() const { return m_join; }
    MembersPanel* membersPanel() const { return m_members; }
    PasswordDialog* passwordDialog() const { return m_passwordDialog; }
    ActionRunner* runner() const { return m_runner; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildMode();
    QWidget* buildAccount();
    QWidget* buildNewWorkspace();
    QWidget* buildJoin();
    void showSession();
    void showSpaces();
    QWidget* localRow(bool open);
    QWidget* workspaceRow(const WorkspaceSummary& workspace, bool open);
    QWidget* spaceRowFrame(const QString& id, const QString& emoji, const QString& toneId, const QString& title,
                           const QString& line);
    void openSpace(const QString& id);
    void chooseMode(const QString& mode);
    void askLeave(const WorkspaceSummary& workspace);
    void askDelete(const WorkspaceSummary& workspace);
    void updateButtons();
    void refreshWhenShown();

    AppStore& m_store;
    CloudService& m_cloud;
    ActionRunner* m_runner;
    SegmentedSwitch* m_mode = nullptr;
    QLabel* m_modeHint = nullptr;
    ServerAddressField* m_server = nullptr;
    SignInForm* m_signIn = nullptr;
    QWidget* m_account = nullptr;
    Avatar* m_avatar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_email = nullptr;
    QLabel* m_ai = nullptr;
    Button* m_refreshAi = nullptr;
    QVBoxLayout* m_spaces = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_newName = nullptr;
    QCheckBox* m_bring = nullptr;
    Button* m_create = nullptr;
    QLineEdit* m_joinCode = nullptr;
    Button* m_join = nullptr;
    MembersPanel* m_members = nullptr;
    QPointer<PasswordDialog> m_passwordDialog;
    // What the lists were last drawn from, so that a change elsewhere in the state draws nothing again.
    std::optional<CloudState> m_shown;
    std::optional<QString> m_refreshedFor; // the token refreshAccount last ran for while shown
};

} // namespace velaro
