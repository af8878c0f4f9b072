/*
 * Checks sign-up, sign-in, passwords, workspaces and membership by working the widgets and then
 * comparing what they show with the session state, the toasts and, in several tests, the server's
 * own replies. A test usually makes its accounts over LiveServer's HTTP calls, opens a CloudDesk
 * on that server's address, and acts through the settings section or an overlay. Waiting checks
 * (QTRY_) stand where the answer needs the event loop or the network, and plain checks where the
 * effect must already be there. Two pieces of shared state shape the steps: the process-wide
 * Confirmation, and the session's server address, which moves from a loopback address to the
 * default server when the sign-in prompt appears and so is written back before further requests.
 */
#include "tests/support/LiveServer.h"
#include "tests/ui/CloudDesk.h"
#include "ui/cloud/FirstRunDialogs.h"
#include "ui/cloud/MembersPanel.h"
#include "ui/cloud/PasswordDialog.h"
#include "ui/cloud/ServerAddressField.h"
#include "ui/cloud/SignInForm.h"
#include "ui/shell/OverlayHost.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/ChoiceCard.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/Select.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace velaro;
using namespace velaro::test;

namespace {

QString uniqueEmail(const QString& who) {
    static int count = 0;
    return QStringLiteral("%1.%2.%3@example.com").arg(who).arg(QDateTime::currentMSecsSinceEpoch()).arg(++count);
}

// The segments are areas of one widget, so the click is aimed at the centre of the segment's
// rectangle in the switch's own coordinates. The value is the segment's key, such as "login", and
// not the text drawn on it.
void chooseTab(SegmentedSwitch* tabs, const QString& value) {
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->segmentRect(value).center());
}

// Gives null while the window has no overlay host, and otherwise what the host holds for this
// kind. Callers cast the result statically to the dialog class that belongs to the kind, so kind
// and class have to be changed together.
Modal* overlay(const CloudDesk& desk, OverlayKind kind) {
    return desk.window->overlays() ? desk.window->overlays()->overlay(kind) : nullptr;
}

// Null counts as not shown, which lets a waiting check poll this before the overlay exists. Both
// conditions are asked because a modal's open state and its visibility on screen are separate
// answers.
bool overlayShown(const CloudDesk& desk, OverlayKind kind) {
    Modal* modal = overlay(desk, kind);
    return modal && modal->isOpen() && modal->isVisible();
}

// The member rows' controls of one kind, by object name, in the panel.
int controls(const MembersPanel* panel, const QString& name) {
    int count = 0;
    for (const QWidget* widget : panel->findChildren<QWidget*>(name)) {
        // isVisibleTo leaves out controls hidden within the panel but does not depend on whether
        // the panel itself is on screen at the moment. A plain findChildren count would include
        // hidden controls too.
        count += widget->isVisibleTo(panel) ? 1 : 0;
    }
    return count;
}

// Reads the role from the server with the asker's token, so the result does not depend on what a
// desk has drawn or stored. A reply without a members array gives the same empty string as a user
// who is not listed, so an empty result proves a removal only if the asker may still read the
// list. The tests pass the owner for that reason.
QString roleOf(LiveServer& server, const QString& workspaceId, const Account& asker, const QString& userId) {
    const LiveReply reply =
        server.call("GET", QStringLiteral("/api/workspaces/%1/members").arg(workspaceId), {}, asker.token);
    for (const QJsonValue& member : reply.json.value(QLatin1String("members")).toArray()) {
        if (member.toObject().value(QLatin1String("userId")).toString() == userId) {
            return member.toObject().value(QLatin1String("role")).toString();
        }
    }
    return {};
}

} // namespace

// The first-run overlays, the account and team section of the settings and the members panel, driven with the
// mouse and keyboard against a real velaro-server.
class TestAccountScreens : public QObject {
    Q_OBJECT

    std::unique_ptr<LiveServer> m_server;

private Q_SLOTS:
    // A new server for every test, over its own storage: the limit on sign-ups from one address is the server's to
    // keep, and a test makes a few accounts.
    void init() {
        // Qt Test runs init before each row of a data-driven test as well, so rows share no
        // accounts. The new server is built before the assignment destroys the previous one, so
        // for a moment both objects exist.
        m_server = std::make_unique<LiveServer>();
        VELARO_START_LIVE_SERVER(*m_server);
    }

    void cleanup() {
        // A failed QVERIFY returns from the test at once, which can leave a question unanswered.
        // The Confirmation instance outlives the test, so the question is declined here and cannot
        // meet the next test.
        if (Confirmation::instance().pending()) {
            Confirmation::instance().answer(false);
        }
    }

    // Takes one account through registration, sign-out, a refused sign-in and a good one, all in
    // the settings' form. The steps build on each other: the later sign-ins use the email and
    // password registered at the start.
    void registerSignOutAndSignInAgain() {
        CloudDesk desk(m_server->url());
        AccountSection* section = desk.settings();
        QVERIFY(section);
        SignInForm* form = section->signInForm();
        QVERIFY(form->isVisible());
        QVERIFY(!section->accountPart()->isVisible());

        chooseTab(form->tabs(), QStringLiteral("register"));
        QVERIFY(form->nameField()->isVisible());
        QCOMPARE(form->passwordField()->placeholderText(), QStringLiteral("Password (almeno 8 caratteri)"));
        const QString email = uniqueEmail(QStringLiteral("carla"));
        // The stray blanks are deliberate: "  Carla   Verdi " must come back as "Carla Verdi",
        // with the ends trimmed and the inner run of three blanks reduced to one.
        typeInto(form->nameField(), QStringLiteral("  Carla   Verdi "));
        typeInto(form->emailField(), email);
        typeInto(form->passwordField(), QStringLiteral("una-password-lunga"));
        QVERIFY(form->submitButton()->isEnabled());
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        // Registration is a request to the server, so the account part is waited for. The form
        // must be hidden by then, since the section shows one or the other.
        QTRY_VERIFY(section->accountPart()->isVisible());
        QVERIFY(!form->isVisible());
        QCOMPARE(section->accountName()->text(), QStringLiteral("Carla Verdi"));
        QCOMPARE(section->accountEmail()->text(), email);
        QVERIFY(desk.hasToast(QStringLiteral("Account creato")));
        QCOMPARE(desk.session.state().modePreference, QStringLiteral("cloud"));

        QTest::mouseClick(desk.find<Button>(QStringLiteral("logout")), Qt::LeftButton);
        QTRY_VERIFY(form->isVisible());
        QVERIFY(!desk.session.signedIn());
        QVERIFY(desk.hasToast(QStringLiteral("Sei uscito dall’account")));
        // Signed out in cloud mode: the prompt stands over the window again, on the default server.
        QTRY_VERIFY(overlayShown(desk, OverlayKind::SignInPrompt));
        // The prompt has replaced the test server's address with the default one. Every later
        // request of this desk would go there if the address were not written back below.
        QCOMPARE(desk.session.state().serverUrl, kDefaultServer);
        // Choosing local use is what dismisses the prompt. It also sets the mode preference to
        // local, so the sign-ins that follow show that the settings' form works in that mode too.
        QTest::mouseClick(static_cast<SignInPrompt*>(overlay(desk, OverlayKind::SignInPrompt))->localButton(),
                          Qt::LeftButton);
        QTRY_VERIFY(!overlayShown(desk, OverlayKind::SignInPrompt));
        desk.session.update([&](CloudState& state) { state.serverUrl = m_server->url(); });

        // A refused password: the server's message in the box, and nothing typed is lost.
        chooseTab(form->tabs(), QStringLiteral("login"));
        QVERIFY(!form->nameField()->isVisible());
        typeInto(form->emailField(), email);
        typeInto(form->passwordField(), QStringLiteral("password-sbagliata"));
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QTRY_VERIFY(form->errorBox()->isVisible());
        // The same wrong credentials are sent straight to the server, so the expected wording
        // comes from its reply and is not copied into the test. The check that the box is not
        // empty matters, because two empty strings would also compare equal.
        const LiveReply refused = m_server->call(
            "POST", QStringLiteral("/api/auth/login"),
            {{QStringLiteral("email"), email}, {QStringLiteral("password"), QStringLiteral("password-sbagliata")}});
        QCOMPARE(form->errorBox()->text(), refused.json.value(QLatin1String("error")).toString());
        QVERIFY(!form->errorBox()->text().isEmpty());
        QCOMPARE(form->emailField()->text(), email);
        QCOMPARE(form->passwordField()->text(), QStringLiteral("password-sbagliata"));
        QVERIFY(form->submitButton()->isEnabled());
        QVERIFY(!desk.session.signedIn());

        // The field still holds the refused password, so this step relies on typeInto replacing
        // the text and not adding to it.
        typeInto(form->passwordField(), QStringLiteral("una-password-lunga"));
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QTRY_VERIFY(section->accountPart()->isVisible());
        QVERIFY(desk.hasToast(QStringLiteral("Accesso effettuato")));
        QCOMPARE(section->accountName()->text(), QStringLiteral("Carla Verdi"));
    }

    // Stops the server under a signed-in desk and tries two actions that need it: creating a
    // workspace and signing in. Each must end with a message, keep what was typed and leave its
    // button enabled for another try.
    void formsStayUsableWithoutTheServer() {
        const Account account = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(account.email, account.password));
        AccountSection* section = desk.settings();
        QTRY_VERIFY(section->accountPart()->isVisible());
        // Taken before the stop, so the later steps do not depend on what a stopped server gives
        // as its address.
        const QString address = m_server->url();
        m_server->stop();

        // The server is gone: the failure says so, and the name stays to try again.
        typeInto(section->workspaceNameField(), QStringLiteral("Team Prodotto"));
        QTest::mouseClick(section->createButton(), Qt::LeftButton);
        // The runner has to become free after a failure as well as after a success. If it stayed
        // busy, the create button would stay disabled.
        QTRY_VERIFY(!section->runner()->busy());
        QVERIFY(desk.hasToast(QStringLiteral("Server non raggiungibile: controlla la connessione (il server gratis "
                                             "può impiegare un minuto a ripartire).")));
        QCOMPARE(section->workspaceNameField()->text(), QStringLiteral("Team Prodotto"));
        QVERIFY(section->createButton()->isEnabled());
        QVERIFY(desk.session.state().workspaces.isEmpty());

        QTest::mouseClick(desk.find<Button>(QStringLiteral("logout")), Qt::LeftButton);
        QTRY_VERIFY(section->signInForm()->isVisible());
        // Signed out in cloud mode the prompt comes back; the settings' form is the one used here.
        QTRY_VERIFY(overlayShown(desk, OverlayKind::SignInPrompt));
        QTest::mouseClick(static_cast<SignInPrompt*>(overlay(desk, OverlayKind::SignInPrompt))->localButton(),
                          Qt::LeftButton);
        // The address of the stopped server is put back because the prompt moved the session to
        // the default one. Without this the sign-in would be sent to the default server and would
        // not meet the failure this test is about.
        desk.session.update([&](CloudState& state) { state.serverUrl = address; });
        SignInForm* form = section->signInForm();
        typeInto(form->emailField(), account.email);
        typeInto(form->passwordField(), account.password);
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        // Checked without a wait, while the request is still under way: the button is disabled
        // from the moment of sending. It must be enabled again once the error box shows, which the
        // last check of the test confirms.
        QVERIFY(!form->submitButton()->isEnabled());
        QTRY_VERIFY(form->errorBox()->isVisible());
        QVERIFY(form->errorBox()->text().startsWith(QStringLiteral("Server non raggiungibile")));
        QCOMPARE(form->emailField()->text(), account.email);
        QCOMPARE(form->passwordField()->text(), account.password);
        QVERIFY(form->submitButton()->isEnabled());
    }

    // Prepares a workspace in which the controls under test really appear: a colleague brings the
    // role selector and the buttons for password and removal, and an invite brings the ones to
    // copy and revoke. The owner signs in because the other roles see fewer controls.
    void everyControlIsReachedWithTab() {
        const Account owner = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        const Account colleague = m_server->registerAccount(QStringLiteral("Marco Rossi"));
        const QString workspaceId = m_server->createWorkspace(owner);
        m_server->addMember(owner, workspaceId, colleague);
        m_server->inviteCode(owner, workspaceId);
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(owner.email, owner.password));
        QVERIFY(desk.open(workspaceId));
        AccountSection* section = desk.settings();
        // Two invites are expected although inviteCode is called once, so the setup before it has
        // left one of its own. A change to how members are added in the setup can change this
        // number.
        QTRY_COMPARE(section->membersPanel()->invites().size(), 2);
        QTRY_VERIFY(section->membersPanel()->findChild<QWidget*>(QStringLiteral("revokeInvite")) &&
                    section->membersPanel()->findChild<QWidget*>(QStringLiteral("revokeInvite"))->isVisible());

        // Tab skips hidden widgets, so the walk starts only when the session is online and the
        // local space's button is visible. Starting earlier could pass over controls that are
        // about to appear.
        QTRY_COMPARE(desk.session.state().status, SyncStatus::Online);
        QTRY_VERIFY(section->spaceRow(kLocalSpace)->findChild<Button*>(QStringLiteral("openSpace"))->isVisible());

        QStringList reached;
        section->modeTabs()->setFocus(Qt::TabFocusReason);
        // The focus chain is a ring, so the walk may go round more than once and record a name
        // repeatedly. The limit of 80 steps ends it, and it also ends if no widget has the focus.
        // The object name is recorded before Tab is pressed, so modeTabs is the first entry.
        for (int step = 0; step < 80 && QApplication::focusWidget(); ++step) {
            reached.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // In the order they stand, also for rows drawn again since the section was made.
        const auto before = [&](const char* first, const char* second) {
            // Compares first occurrences, so rows with repeated names and further rounds do not
            // matter. A name that was not reached has index -1 and would count as coming before
            // the others. The loop below closes that gap, since the names compared here are also
            // in its list.
            return reached.indexOf(QLatin1String(first)) < reached.indexOf(QLatin1String(second));
        };
        QVERIFY(before("refreshAi", "openSpace"));
        QVERIFY(before("deleteWorkspace", "newWorkspaceName"));
        QVERIFY(before("joinCode", "memberRole"));
        QVERIFY(before("removeMember", "newInvite"));
        QVERIFY(before("newInvite", "copyInvite"));
        for (const char* name : {"modeTabs", "checkServer", "changePassword", "logout", "refreshAi", "openSpace",
                                 "deleteWorkspace", "newWorkspaceName", "bringLocalData", "joinCode", "memberRole",
                                 "resetPassword", "removeMember", "newInvite", "copyInvite", "revokeInvite"}) {
            // On failure the whole recorded walk is printed, which shows where the order broke
            // off.
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join(u',')));
        }
    }

    // Each row breaks one rule and keeps the other fields acceptable, so the message can have one
    // cause. The enabled column is false in all six rows: the button stays disabled, and the
    // message comes from pressing Return. A blank email counts as empty, and an empty password has
    // one text for signing in and another for creating an account.
    void signInFormValidation_data() {
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("enabled");
        const QString missing = QStringLiteral("Inserisci email e password.");
        QTest::newRow("sign-in without email") << false << ""
                                               << ""
                                               << "segreta-123" << missing << false;
        QTest::newRow("sign-in with only blanks as email") << false << ""
                                                           << "   "
                                                           << "segreta-123" << missing << false;
        QTest::newRow("sign-in without password") << false << ""
                                                  << "a@example.com"
                                                  << "" << missing << false;
        QTest::newRow("account without a name") << true << "   "
                                                << "a@example.com"
                                                << "segreta-123"
                                                << "Inserisci il tuo nome." << false;
        // "corta" has 5 characters, below the minimum of 8, while the name and the email are
        // acceptable.
        QTest::newRow("account with a short password") << true << "Carla"
                                                       << "a@example.com"
                                                       << "corta"
                                                       << "La password deve avere almeno 8 caratteri." << false;
        QTest::newRow("account without password") << true << "Carla"
                                                  << "a@example.com"
                                                  << ""
                                                  << "Inserisci la password." << false;
    }

    void signInFormValidation() {
        QFETCH(bool, create);
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(bool, enabled);
        CloudDesk desk(m_server->url());
        SignInForm* form = desk.settings()->signInForm();
        chooseTab(form->tabs(), create ? QStringLiteral("register") : QStringLiteral("login"));
        // The name field is hidden on the sign-in tab, so it is filled in for the rows that create
        // an account.
        if (create) {
            typeInto(form->nameField(), name);
        }
        typeInto(form->emailField(), email);
        typeInto(form->passwordField(), password);
        QCOMPARE(form->submitButton()->isEnabled(), enabled);
        // Return submits even though the button is disabled, and this is how the user learns what
        // is wrong. The error is checked without waiting, so the form has to find it by itself,
        // before any answer from the server.
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QVERIFY(form->errorBox()->isVisible());
        QCOMPARE(form->errorBox()->text(), message);
        QVERIFY(!desk.session.signedIn());
        // Switching tabs clears the error.
        chooseTab(form->tabs(), create ? QStringLiteral("login") : QStringLiteral("register"));
        QVERIFY(!form->errorBox()->isVisible());
    }

    // The forced column chooses the kind of dialog, and with it whether the first field is called
    // the temporary or the current password. There is no column for the save button because all
    // five rows expect it to be disabled.
    void passwordDialogValidation_data() {
        QTest::addColumn<bool>("forced");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::newRow("no current password") << false << ""
                                             << "nuova-password"
                                             << "nuova-password"
                                             << "Inserisci la password attuale.";
        QTest::newRow("no temporary password") << true << ""
                                               << "nuova-password"
                                               << "nuova-password"
                                               << "Inserisci la password temporanea.";
        // Both new fields are empty and therefore equal, and the message must ask for a password.
        // The next row uses "corta" twice for the same reason: the two match, so the length of 5
        // is the one thing wrong.
        QTest::newRow("no new password") << false << "vecchia-123"
                                         << ""
                                         << ""
                                         << "Inserisci la password.";
        QTest::newRow("short new password") << false << "vecchia-123"
                                            << "corta"
                                            << "corta"
                                            << "La password deve avere almeno 8 caratteri.";
        // Both entries have 14 characters and differ in the last letter, so neither length nor an
        // empty field can cause the message.
        QTest::newRow("different repetition") << true << "temporanea"
                                              << "nuova-password"
                                              << "nuova-passwort"
                                              << "Le due password non coincidono.";
    }

    void passwordDialogValidation() {
        QFETCH(bool, forced);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        CloudDesk desk(m_server->url());
        auto* dialog = new PasswordDialog(desk.store, desk.cloud,
                                          forced ? PasswordDialog::Kind::Forced : PasswordDialog::Kind::Voluntary,
                                          desk.window.get());
        dialog->open();
        // The dialog gives its first field the focus on opening. Waiting for that checks it and
        // lets the opening settle before the typing starts.
        QTRY_VERIFY(dialog->currentField()->hasFocus());
        QCOMPARE(dialog->currentField()->placeholderText(),
                 forced ? QStringLiteral("Password temporanea") : QStringLiteral("Password attuale"));
        // The second button has a different meaning for each kind: "Annulla" gives up the change,
        // while "Esci" signs the user out, since a forced change cannot be skipped.
        QCOMPARE(dialog->cancelButton()->text(), forced ? QStringLiteral("Esci") : QStringLiteral("Annulla"));
        typeInto(dialog->currentField(), current);
        typeInto(dialog->nextField(), next);
        typeInto(dialog->repeatField(), repeat);
        QVERIFY(!dialog->saveButton()->isEnabled());
        // As in the sign-in form, Return explains the problem while the save button is disabled.
        // The dialog must stay open with the new password still in its field, so one mistake does
        // not cost the whole entry.
        QTest::keyClick(dialog->repeatField(), Qt::Key_Return);
        QVERIFY(dialog->errorBox()->isVisible());
        QCOMPARE(dialog->errorBox()->text(), message);
        QVERIFY(dialog->isOpen());
        QCOMPARE(dialog->nextField()->text(), next);
    }

    void modeChoiceThenSignInPrompt() {
        // The empty second argument stands for a device on which no mode has been chosen, which is
        // what brings up the mode choice. The sign-in prompt has to wait until cloud use is
        // picked.
        CloudDesk desk(QStringLiteral("http://127.0.0.1:4000"), std::nullopt);
        QTRY_VERIFY(overlayShown(desk, OverlayKind::ModeChoice));
        QVERIFY(!overlayShown(desk, OverlayKind::SignInPrompt));
        // Not dismissable.
        QTest::keyClick(overlay(desk, OverlayKind::ModeChoice)->dialog(), Qt::Key_Escape);
        QVERIFY(overlayShown(desk, OverlayKind::ModeChoice));

        auto* choice = static_cast<ModeChoiceDialog*>(overlay(desk, OverlayKind::ModeChoice));
        QTest::mouseClick(choice->cloudChoice(), Qt::LeftButton);
        QCOMPARE(desk.session.state().modePreference, QStringLiteral("cloud"));
        // The loopback address given at the start has been replaced by the choice of cloud use.
        // localChoiceKeepsTheAddress checks the opposite case with the same address.
        QCOMPARE(desk.session.state().serverUrl, kDefaultServer);
        QTRY_VERIFY(overlayShown(desk, OverlayKind::SignInPrompt));
        // The prompt can appear while the mode choice is still closing, so the two are waited for
        // separately.
        QTRY_VERIFY(!overlayShown(desk, OverlayKind::ModeChoice));

        auto* prompt = static_cast<SignInPrompt*>(overlay(desk, OverlayKind::SignInPrompt));
        // Escape goes to the field inside the prompt, where a user's key press would land, and
        // must not close it. The button for local use is the way out tested here.
        QTest::keyClick(prompt->form()->emailField(), Qt::Key_Escape);
        QVERIFY(overlayShown(desk, OverlayKind::SignInPrompt));
        QTest::mouseClick(prompt->localButton(), Qt::LeftButton);
        QCOMPARE(desk.session.state().modePreference, QStringLiteral("local"));
        QTRY_VERIFY(!overlayShown(desk, OverlayKind::SignInPrompt));
    }

    void localChoiceKeepsTheAddress() {
        CloudDesk desk(QStringLiteral("http://127.0.0.1:4000"), std::nullopt);
        QTRY_VERIFY(overlayShown(desk, OverlayKind::ModeChoice));
        QTest::mouseClick(static_cast<ModeChoiceDialog*>(overlay(desk, OverlayKind::ModeChoice))->localChoice(),
                          Qt::LeftButton);
        QCOMPARE(desk.session.state().modePreference, QStringLiteral("local"));
        // Local use contacts no server, so there is no reason to move the address, and a loopback
        // one stays as it was.
        QCOMPARE(desk.session.state().serverUrl, QStringLiteral("http://127.0.0.1:4000"));
        QTRY_VERIFY(!overlayShown(desk, OverlayKind::ModeChoice));
        QVERIFY(!overlayShown(desk, OverlayKind::SignInPrompt));
    }

    void signInThroughThePrompt() {
        const Account account = m_server->registerAccount(QStringLiteral("Paolo Bianchi"));
        // With cloud already chosen the mode choice is skipped and the prompt comes first.
        CloudDesk desk(m_server->url(), QStringLiteral("cloud"));
        QTRY_VERIFY(overlayShown(desk, OverlayKind::SignInPrompt));
        // The loopback address gave way to the default server when the prompt showed; this device's server is
        // the test's again.
        QCOMPARE(desk.session.state().serverUrl, kDefaultServer);
        desk.session.update([&](CloudState& state) { state.serverUrl = m_server->url(); });
        auto* prompt = static_cast<SignInPrompt*>(overlay(desk, OverlayKind::SignInPrompt));
        // The keys are sent with keyClicks and Tab and not through typeInto, because the focus is
        // part of the test: the email field must have it on opening, and Tab must lead to the
        // password.
        QTRY_VERIFY(prompt->form()->emailField()->hasFocus());
        QTest::keyClicks(prompt->form()->emailField(), account.email);
        QTest::keyClick(prompt->form()->emailField(), Qt::Key_Tab);
        QVERIFY(prompt->form()->passwordField()->hasFocus());
        QTest::keyClicks(prompt->form()->passwordField(), account.password);
        QTest::keyClick(prompt->form()->passwordField(), Qt::Key_Return);
        QTRY_VERIFY(!overlayShown(desk, OverlayKind::SignInPrompt));
        QVERIFY(desk.session.signedIn());
        QVERIFY(desk.hasToast(QStringLiteral("Accesso effettuato")));
    }

    void serverCheck() {
        CloudDesk desk(kDefaultServer);
        ServerAddressField* field = desk.settings()->serverField();
        QVERIFY(field->addressField()->isEnabled());
        // The slash at the end is added on purpose. The check must store the address without it,
        // as the comparison with the server's plain address below shows.
        typeInto(field->addressField(), m_server->url() + QStringLiteral("/"));
        QTest::mouseClick(field->checkButton(), Qt::LeftButton);
        QTRY_VERIFY(field->passedLine()->isVisible());
        // The expected line is built from the server's own health reply, so a new version number
        // or a different setting for sign-ups or AI does not break the test. The three-argument
        // form of arg fills the markers in one pass, so no inserted text is searched for markers
        // again.
        const QJsonObject health = m_server->call("GET", QStringLiteral("/api/health")).json;
        QCOMPARE(field->passedLine()->text(),
                 QStringLiteral("✓ Velaro server %1 · registrazioni %2 · AI %3")
                     .arg(health.value(QLatin1String("version")).toString(),
                          health.value(QLatin1String("signup")).toBool() ? QStringLiteral("aperte")
                                                                         : QStringLiteral("chiuse"),
                          health.value(QLatin1String("ai")).toBool() ? QStringLiteral("attiva")
                                                                     : QStringLiteral("non configurata")));
        QVERIFY(!field->failedLine()->isVisible());
        QCOMPARE(desk.session.state().serverUrl, m_server->url());
        QVERIFY(field->checkButton()->isEnabled());
        QVERIFY(!field->signedInHint()->isVisible());

        // Signed in: the address is locked, and a check reports the server without storing anything.
        const Account account = m_server->registerAccount();
        QVERIFY(desk.login(account.email, account.password));
        QTRY_VERIFY(field->signedInHint()->isVisible());
        QVERIFY(!field->addressField()->isEnabled());
        // Adds a slash to the stored address as a tracer. A check that stored its result would
        // remove it, as the first half of the test showed, so finding it still there proves that
        // nothing was written while signed in.
        desk.session.update([](CloudState& state) { state.serverUrl += QLatin1Char('/'); });
        QTest::mouseClick(field->checkButton(), Qt::LeftButton);
        QTRY_VERIFY(field->checkButton()->isEnabled());
        QVERIFY(field->passedLine()->isVisible());
        QCOMPARE(desk.session.state().serverUrl, m_server->url() + QLatin1Char('/'));
    }

    // The warning needs both conditions: plain http and a host other than this machine. The rows
    // take away one condition at a time, and the loopback row has a port as well.
    void unencryptedWarning_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("warned");
        QTest::newRow("https") << "https://velaro.example.com" << false;
        QTest::newRow("plain http to another host") << "http://velaro.example.com" << true;
        QTest::newRow("plain http to this machine") << "http://127.0.0.1:8080" << false;
    }

    void unencryptedWarning() {
        QFETCH(QString, address);
        QFETCH(bool, warned);
        CloudDesk desk(kDefaultServer);
        AccountSection* section = desk.settings();
        typeInto(section->serverField()->addressField(), address);
        // The warning follows the typed text at once, before any check of the server is asked for.
        QCOMPARE(section->serverField()->warning()->isVisible(), warned);
        // Beside the address field the form leaves the warning to it; in the prompt the form warns about the
        // stored address itself.
        desk.session.update([&](CloudState& state) {
            state.serverUrl = address;
            state.modePreference = QStringLiteral("cloud");
        });
        QVERIFY(!section->signInForm()->warning()->isVisible());
        QTRY_VERIFY(overlayShown(desk, OverlayKind::SignInPrompt));
        // The prompt's first drawing moved a loopback address to the default server.
        desk.session.update([&](CloudState& state) { state.serverUrl = address; });
        auto* prompt = static_cast<SignInPrompt*>(overlay(desk, OverlayKind::SignInPrompt));
        QCOMPARE(prompt->form()->warning()->isVisible(), warned);
    }

    // The length counts after trimming: "  abc  " is 7 characters as typed but 3 without the
    // blanks and stays refused, while " abcd " is 6 as typed and 4 without them and is accepted.
    void joinNeedsFourCharacters_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("three characters") << "abc" << false;
        QTest::newRow("three between blanks") << "  abc  " << false;
        QTest::newRow("four characters") << "abcd" << true;
        QTest::newRow("four between blanks") << " abcd " << true;
    }

    void joinNeedsFourCharacters() {
        QFETCH(QString, code);
        QFETCH(bool, enabled);
        const Account account = m_server->registerAccount();
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(account.email, account.password));
        AccountSection* section = desk.settings();
        QTRY_VERIFY(section->accountPart()->isVisible());
        typeInto(section->joinCodeField(), code);
        QCOMPARE(section->joinButton()->isEnabled(), enabled);
        // The two buttons depend on their own fields: a code of four characters enables joining
        // but must leave creating disabled. A name of blanks counts as empty, and " Team " is
        // enough.
        QVERIFY(!section->createButton()->isEnabled());
        typeInto(section->workspaceNameField(), QStringLiteral("   "));
        QVERIFY(!section->createButton()->isEnabled());
        typeInto(section->workspaceNameField(), QStringLiteral(" Team "));
        QVERIFY(section->createButton()->isEnabled());
    }

    // Follows a workspace through its life with two desks in one process, the owner's and the
    // colleague's, both connected to the same server. The stages depend on each other: the
    // invite's code lets the colleague in, the colleague's row carries the role selector, and the
    // removal is then seen from both sides.
    void createInviteJoinChangeRoleAndRemove() {
        const Account owner = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        const Account colleague = m_server->registerAccount(QStringLiteral("Marco Rossi"));
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(owner.email, owner.password));
        AccountSection* section = desk.settings();
        QTRY_VERIFY(section->accountPart()->isVisible());
        // A space's row carries a chip when it is the open one and a button to open it otherwise.
        // The local space has the chip here and the button once the new workspace has been opened.
        QVERIFY(section->spaceRow(kLocalSpace)->findChild<QWidget*>(QStringLiteral("openChip")));
        QVERIFY(section->bringLocalData()->isChecked());

        typeInto(section->workspaceNameField(), QStringLiteral("Team Prodotto"));
        QTest::keyClick(section->workspaceNameField(), Qt::Key_Return);
        // Busy until the server answers: no second action meanwhile.
        QVERIFY(section->runner()->busy());
        QVERIFY(!section->createButton()->isEnabled());
        QVERIFY(!section->spaceRow(kLocalSpace) || !section->joinButton()->isEnabled());
        QTRY_VERIFY(desk.hasToast(QStringLiteral("Workspace creato")));
        QCOMPARE(desk.session.state().workspaces.size(), 1);
        const QString workspaceId = desk.session.state().workspaces.first().id;
        QTRY_COMPARE(desk.session.state().activeSpace, workspaceId);
        // Opening a space shows its home page; the settings are opened again.
        section = desk.settings();
        QTRY_VERIFY(section->spaceRow(workspaceId));
        // The row is looked up in the section just fetched, because what was drawn before the
        // space changed may have been replaced.
        QWidget* row = section->spaceRow(workspaceId);
        QVERIFY(row->findChild<QWidget*>(QStringLiteral("openChip")));
        // Only the beginning is compared, as the rest of the line is not fixed by this test. One
        // member takes the singular "membro", while controlsFollowTheRole covers the plural.
        QVERIFY(row->findChild<QLabel*>(QStringLiteral("spaceLine"))
                    ->text()
                    .startsWith(QStringLiteral("Owner · 1 membro · ")));
        QVERIFY(section->spaceRow(kLocalSpace)->findChild<Button*>(QStringLiteral("openSpace")));

        MembersPanel* panel = section->membersPanel();
        QTRY_VERIFY(panel->isVisible());
        QTRY_COMPARE(panel->members().size(), 1);
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("membersTitle"))->text(),
                 QStringLiteral("Membri di Team Prodotto"));
        // The "(tu)" marks the signed-in user's own row. findChild returns the first match, which
        // is unambiguous while there is one member.
        QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("memberName"))->text(), QStringLiteral("Giulia Neri (tu)"));
        QVERIFY(panel->findChild<QLabel*>(QStringLiteral("noInvites"))->isVisible());

        QTest::mouseClick(panel->findChild<Button*>(QStringLiteral("newInvite")), Qt::LeftButton);
        QTRY_COMPARE(panel->invites().size(), 1);
        const QString code = panel->invites().first().code;
        // The list of invites can be filled before its row is drawn, so the widget is waited for
        // separately. Its object name contains the code, which ties the row to this invite.
        QTRY_VERIFY(panel->findChild<QWidget*>(QStringLiteral("invite_%1").arg(code)));
        QWidget* inviteRow = panel->findChild<QWidget*>(QStringLiteral("invite_%1").arg(code));
        QCOMPARE(inviteRow->findChild<QLabel*>(QStringLiteral("inviteCode"))->text(), code);
        QVERIFY(inviteRow->findChild<QLabel*>(QStringLiteral("inviteDetails"))
                    ->text()
                    .startsWith(QStringLiteral("Membro · ")));
        QVERIFY(!panel->findChild<QLabel*>(QStringLiteral("noInvites"))->isVisible());
        QTest::mouseClick(inviteRow->findChild<QToolButton*>(QStringLiteral("copyInvite")), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), code);
        QVERIFY(desk.hasToast(QStringLiteral("Codice copiato")));

        // The colleague joins with the code, typed between blanks.
        CloudDesk other(m_server->url());
        QVERIFY(other.login(colleague.email, colleague.password));
        AccountSection* otherSection = other.settings();
        QTRY_VERIFY(otherSection->accountPart()->isVisible());
        typeInto(otherSection->joinCodeField(), QStringLiteral("  %1 ").arg(code));
        QTest::mouseClick(otherSection->joinButton(), Qt::LeftButton);
        QTRY_VERIFY(other.hasToast(QStringLiteral("Sei entrato in “Team Prodotto”")));
        QTRY_COMPARE(other.session.state().activeSpace, workspaceId);

        // The owner's panel, shown again, lists the colleague online.
        section = desk.settings();
        // The panel is taken from the section again, so that the colleague's arrival is read from
        // what is shown now and not through an older pointer.
        panel = section->membersPanel();
        QTRY_COMPARE(panel->members().size(), 2);
        const QString colleagueRow = QStringLiteral("member_%1").arg(colleague.id);
        QTRY_VERIFY(panel->findChild<QWidget*>(colleagueRow));
        QWidget* member = panel->findChild<QWidget*>(colleagueRow);
        // Presence comes from the colleague's live connection and not from the list of members, so
        // it can arrive later than the row and is waited for.
        QTRY_COMPARE(member->findChild<QWidget*>(QStringLiteral("onlineDot"))->toolTip(), QStringLiteral("Online ora"));
        // The open workspace's row shows who else is connected.
        QTRY_VERIFY(section->spaceRow(workspaceId)->findChild<Avatar*>(QStringLiteral("presenceAvatar")));
        // The initials are those of Marco Rossi, "MR", so the avatar shows the other person and
        // not the viewer, whose initials would be "GN".
        QCOMPARE(section->spaceRow(workspaceId)->findChild<Avatar*>(QStringLiteral("presenceAvatar"))->initials(),
                 QStringLiteral("MR"));

        auto* role = member->findChild<Select*>(QStringLiteral("memberRole"));
        QVERIFY(role);
        QCOMPARE(role->currentText(), QStringLiteral("Membro"));
        // One step up in the selector goes from "Membro" to "Admin" and is applied without a
        // further button. The result is read from the server, which uses the key "admin" and not
        // the label.
        role->setFocus(Qt::TabFocusReason);
        QTest::keyClick(role, Qt::Key_Up);
        QTRY_COMPARE(roleOf(*m_server, workspaceId, owner, colleague.id), QStringLiteral("admin"));
        // The row is looked up again at each poll because the change can redraw it, which would
        // leave the earlier member and role pointers behind. The first half of the condition
        // guards the moment in which the row is absent.
        QTRY_VERIFY(panel->findChild<QWidget*>(colleagueRow) &&
                    panel->findChild<QWidget*>(colleagueRow)->findChild<Select*>()->currentText() ==
                        QStringLiteral("Admin"));

        // Removed: the colleague's socket is closed for good, and once their account section shows the account
        // again their application goes back to the local data.
        member = panel->findChild<QWidget*>(colleagueRow);
        QTest::mouseClick(member->findChild<QToolButton*>(QStringLiteral("removeMember")), Qt::LeftButton);
        QTRY_VERIFY(Confirmation::instance().pending());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Rimuovere Marco Rossi?"));
        QVERIFY(Confirmation::instance().pending()->danger);
        answerConfirmation(desk.window.get(), true);
        // The panel shrinking to one row shows the owner's view, and the empty role shows that the
        // server has really removed the colleague.
        QTRY_COMPARE(panel->members().size(), 1);
        QCOMPARE(roleOf(*m_server, workspaceId, owner, colleague.id), QString());
        QTRY_COMPARE(other.session.state().status, SyncStatus::Error);
        // The closed connection alone does not move the colleague out of the workspace: the status
        // is an error and the space is still the active one. Opening the settings is the step that
        // leads back to the local data.
        QCOMPARE(other.session.state().activeSpace, workspaceId);
        other.settings();
        QTRY_COMPARE(other.session.state().activeSpace, kLocalSpace);
        QVERIFY(other.hasToast(QStringLiteral("Non fai più parte del workspace aperto: torno ai dati locali.")));
        QVERIFY(other.session.state().workspaces.isEmpty());
    }

    void theLastOwnerCannotLeaveButDeletes() {
        const Account owner = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        const QString workspaceId = m_server->createWorkspace(owner, QStringLiteral("Solo mio"));
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(owner.email, owner.password));
        AccountSection* section = desk.settings();
        QTRY_VERIFY(section->spaceRow(workspaceId));
        QWidget* row = section->spaceRow(workspaceId);
        // The row offers the sole owner deletion in place of leaving. aMemberLeavesAfterConfirming
        // checks the reverse for a plain member.
        QVERIFY(!row->findChild<QToolButton*>(QStringLiteral("leaveWorkspace")));
        QVERIFY(row->findChild<QToolButton*>(QStringLiteral("deleteWorkspace")));

        // Asked anyway, the server refuses and its reason shows.
        section->runner()->run(
            [&](CloudService::Done done) { desk.cloud.leaveWorkspace(workspaceId, std::move(done)); }, {});
        QTRY_VERIFY(!section->runner()->busy());
        QVERIFY(desk.hasToast(QStringLiteral("Sei l’unico owner: nomina un altro owner o elimina il workspace.")));
        QCOMPARE(desk.session.state().workspaces.size(), 1);

        QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("deleteWorkspace")), Qt::LeftButton);
        QTRY_VERIFY(Confirmation::instance().pending());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Eliminare “Solo mio”?"));
        // The label says that the deletion affects everybody in the workspace, unlike leaving it,
        // whose label is just "Lascia".
        QCOMPARE(Confirmation::instance().pending()->confirmLabel, QStringLiteral("Elimina per tutti"));
        answerConfirmation(desk.window.get(), true);
        QTRY_VERIFY(desk.hasToast(QStringLiteral("Workspace eliminato")));
        QVERIFY(desk.session.state().workspaces.isEmpty());
        QTRY_VERIFY(!section->spaceRow(workspaceId));
    }

    // The three numbers count visible controls in the whole panel, which has two members. An owner
    // gets one of each, an admin can remove but not change roles or reset passwords, and a member
    // gets none. The last column says whether the invites are shown.
    void controlsFollowTheRole_data() {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("roleSelectors");
        QTest::addColumn<int>("passwordButtons");
        QTest::addColumn<int>("removeButtons");
        QTest::addColumn<bool>("invites");
        QTest::newRow("owner") << "owner" << 1 << 1 << 1 << true;
        QTest::newRow("admin") << "admin" << 0 << 0 << 1 << true;
        QTest::newRow("member") << "member" << 0 << 0 << 0 << false;
    }

    void controlsFollowTheRole() {
        QFETCH(QString, role);
        QFETCH(int, roleSelectors);
        QFETCH(int, passwordButtons);
        QFETCH(int, removeButtons);
        QFETCH(bool, invites);
        const Account owner = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        const Account colleague = m_server->registerAccount(QStringLiteral("Marco Rossi"));
        const QString workspaceId = m_server->createWorkspace(owner);
        // In the owner row the viewer is the owner, so the colleague joins as a plain member. In
        // the other rows the colleague is the viewer and gets the role under test.
        m_server->addMember(owner, workspaceId, colleague,
                            role == QLatin1String("owner") ? QStringLiteral("member") : role);
        // The owner looks at the colleague; the others look at the owner.
        const Account& viewer = role == QLatin1String("owner") ? owner : colleague;
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(viewer.email, viewer.password));
        QVERIFY(desk.open(workspaceId));
        AccountSection* section = desk.settings();
        MembersPanel* panel = section->membersPanel();
        QTRY_COMPARE(panel->members().size(), 2);
        QTRY_VERIFY(panel->isVisible());
        // Rows added to a shown list show once the event loop runs.
        QTRY_COMPARE(controls(panel, QStringLiteral("memberRole")), roleSelectors);
        QTRY_COMPARE(controls(panel, QStringLiteral("resetPassword")), passwordButtons);
        QTRY_COMPARE(controls(panel, QStringLiteral("removeMember")), removeButtons);
        // Each of the two members shows a role either as a selector or as a chip, so the two
        // counts add up to 2. An owner sees 2 - 1 = 1 chip, and an admin or a member sees 2 - 0 =
        // 2.
        QTRY_COMPARE(controls(panel, QStringLiteral("memberRoleChip")), 2 - roleSelectors);
        QTRY_COMPARE(panel->findChild<QWidget*>(QStringLiteral("invitesBox"))->isVisibleTo(panel), invites);
        // The line in the list of spaces names the viewer's own role, so it follows the role
        // column and not the colleague's role in the panel.
        QVERIFY(section->spaceRow(workspaceId)
                    ->findChild<QLabel*>(QStringLiteral("spaceLine"))
                    ->text()
                    .startsWith(roleLabel(role) + QStringLiteral(" · 2 membri")));
    }

    // Switches from cloud to local and back while signed in with a workspace open. The way to
    // local is waited for because the workspace has to be closed first, while the way back takes
    // effect at once.
    void modeTabsOfTheSettings() {
        const Account owner = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        const QString workspaceId = m_server->createWorkspace(owner);
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(owner.email, owner.password));
        QVERIFY(desk.open(workspaceId));
        AccountSection* section = desk.settings();
        QCOMPARE(section->modeTabs()->value(), QStringLiteral("cloud"));
        QCOMPARE(section->modeHint()->text(), QStringLiteral("Serve un account: AI e workspace di team disponibili."));

        // Local use closes the team workspace first.
        SegmentedSwitch* tabs = section->modeTabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->segmentRect(QStringLiteral("local")).center());
        QTRY_COMPARE(desk.session.state().modePreference, QStringLiteral("local"));
        QCOMPARE(desk.session.state().activeSpace, kLocalSpace);
        QVERIFY(desk.hasToast(QStringLiteral("Modalità solo locale")));

        // The section and its tabs are fetched again after the workspace has closed, so the hint
        // and the second click use what is shown now.
        section = desk.settings();
        QCOMPARE(section->modeHint()->text(),
                 QStringLiteral("Niente account richiesto. Puoi passare a Cloud quando vuoi."));
        tabs = section->modeTabs();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->segmentRect(QStringLiteral("cloud")).center());
        QCOMPARE(desk.session.state().modePreference, QStringLiteral("cloud"));
        QVERIFY(desk.hasToast(QStringLiteral("Modalità Cloud attiva")));
    }

    // The counterpart of theLastOwnerCannotLeaveButDeletes: a plain member is offered leaving and
    // not deletion, and nothing happens until the question is answered.
    void aMemberLeavesAfterConfirming() {
        const Account owner = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        const Account colleague = m_server->registerAccount(QStringLiteral("Marco Rossi"));
        const QString workspaceId = m_server->createWorkspace(owner, QStringLiteral("Marketing"));
        m_server->addMember(owner, workspaceId, colleague);
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(colleague.email, colleague.password));
        AccountSection* section = desk.settings();
        QTRY_VERIFY(section->spaceRow(workspaceId));
        QWidget* row = section->spaceRow(workspaceId);
        QVERIFY(!row->findChild<QToolButton*>(QStringLiteral("deleteWorkspace")));
        QTest::mouseClick(row->findChild<QToolButton*>(QStringLiteral("leaveWorkspace")), Qt::LeftButton);
        QTRY_VERIFY(Confirmation::instance().pending());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Lasciare “Marketing”?"));
        QCOMPARE(Confirmation::instance().pending()->confirmLabel, QStringLiteral("Lascia"));
        QVERIFY(Confirmation::instance().pending()->danger);
        answerConfirmation(desk.window.get(), true);
        QTRY_VERIFY(desk.session.state().workspaces.isEmpty());
        QTRY_VERIFY(!section->spaceRow(workspaceId));
        // The owner does the asking, as someone who is still a member and can read the list after
        // the colleague has left.
        QCOMPARE(roleOf(*m_server, workspaceId, owner, colleague.id), QString());
    }

    // Opens the same dialog twice: first to leave it with Escape, then to fail with a wrong
    // current password and succeed with the right one.
    void voluntaryPasswordChange() {
        const Account account = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(account.email, account.password));
        AccountSection* section = desk.settings();
        QTRY_VERIFY(section->accountPart()->isVisible());
        QTest::mouseClick(desk.find<Button>(QStringLiteral("changePassword")), Qt::LeftButton);
        PasswordDialog* dialog = section->passwordDialog();
        QVERIFY(dialog && dialog->isOpen());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("modalTitle"))->text(), QStringLiteral("Cambia password"));
        // Not forced: Escape closes it.
        QTRY_VERIFY(dialog->currentField()->hasFocus());
        QTest::keyClick(dialog->currentField(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isOpen());

        QTest::mouseClick(desk.find<Button>(QStringLiteral("changePassword")), Qt::LeftButton);
        // The pointer taken at the first opening is used again, so the test relies on closing the
        // dialog without destroying it.
        QTRY_VERIFY(dialog->currentField()->hasFocus());
        QTest::keyClicks(dialog->currentField(), QStringLiteral("non-e-questa"));
        typeInto(dialog->nextField(), QStringLiteral("nuova-password"));
        typeInto(dialog->repeatField(), QStringLiteral("nuova-password"));
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(dialog->errorBox()->isVisible());
        QVERIFY(!dialog->errorBox()->text().isEmpty());
        QVERIFY(dialog->isOpen());
        // A refused current password must not clear the new one. The retry below therefore
        // corrects one field and sends the form with Return from there.
        QCOMPARE(dialog->nextField()->text(), QStringLiteral("nuova-password"));

        typeInto(dialog->currentField(), account.password);
        QTest::keyClick(dialog->currentField(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->isOpen());
        QVERIFY(desk.hasToast(QStringLiteral("Password aggiornata")));
        // Signing in directly with the new password proves that the server took the change, which
        // the toast alone would not. Status 200 is HTTP's plain success.
        QCOMPARE(m_server
                     ->call("POST", QStringLiteral("/api/auth/login"),
                            {{QStringLiteral("email"), account.email},
                             {QStringLiteral("password"), QStringLiteral("nuova-password")}})
                     .status,
                 200);
    }

    void theForcedDialogEndsWithSigningOut() {
        const Account account = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(account.email, account.password));
        // The server's mark of a temporary password, as a sign-in would bring it.
        desk.session.update([](CloudState& state) { state.user->mustChangePassword = true; });
        QTRY_VERIFY(overlayShown(desk, OverlayKind::ForcedPassword));
        auto* forced = static_cast<PasswordDialog*>(overlay(desk, OverlayKind::ForcedPassword));
        QVERIFY(forced->findChild<QLabel*>(QStringLiteral("forcedPasswordIntro"))->isVisible());
        // The second button of the forced dialog signs the user out. With no user left there is no
        // password to change, and the overlay goes away as well.
        QTest::mouseClick(forced->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!desk.session.signedIn());
        QTRY_VERIFY(!overlayShown(desk, OverlayKind::ForcedPassword));
    }

    // Shows both ends of a password reset: the owner's desk starts it and reads the temporary
    // password, and the colleague's desk signs in with that and has to choose a new one.
    void temporaryPasswordForcesTheChange() {
        const Account owner = m_server->registerAccount(QStringLiteral("Giulia Neri"));
        const Account colleague = m_server->registerAccount(QStringLiteral("Marco Rossi"));
        const QString workspaceId = m_server->createWorkspace(owner);
        m_server->addMember(owner, workspaceId, colleague);

        CloudDesk desk(m_server->url());
        QVERIFY(desk.login(owner.email, owner.password));
        QVERIFY(desk.open(workspaceId));
        MembersPanel* panel = desk.settings()->membersPanel();
        const QString colleagueRow = QStringLiteral("member_%1").arg(colleague.id);
        QTRY_VERIFY(panel->findChild<QWidget*>(colleagueRow));
        QTest::mouseClick(
            panel->findChild<QWidget*>(colleagueRow)->findChild<QToolButton*>(QStringLiteral("resetPassword")),
            Qt::LeftButton);
        QTRY_VERIFY(Confirmation::instance().pending());
        QCOMPARE(Confirmation::instance().pending()->title, QStringLiteral("Reimpostare la password di Marco Rossi?"));
        answerConfirmation(desk.window.get(), true);
        // The pointer is null until the reset has been answered and null again after the dialog is
        // closed, so both waits ask the panel for it anew.
        QTRY_VERIFY(panel->temporaryPasswordDialog() && panel->temporaryPasswordDialog()->isVisible());
        // The text is copied before the dialog is closed, because the label goes away with it and
        // the value is needed for the colleague's sign-in.
        const QString temporary =
            panel->temporaryPasswordDialog()->findChild<QLabel*>(QStringLiteral("temporaryPassword"))->text();
        QVERIFY(!temporary.isEmpty());
        QTest::mouseClick(panel->temporaryPasswordDialog()->findChild<Button*>(QStringLiteral("temporaryPasswordDone")),
                          Qt::LeftButton);
        QTRY_VERIFY(!panel->temporaryPasswordDialog());

        // The colleague signs in with it: the forced dialog stands over everything until the password is changed.
        CloudDesk other(m_server->url());
        QVERIFY(other.login(colleague.email, temporary));
        QTRY_VERIFY(overlayShown(other, OverlayKind::ForcedPassword));
        auto* forced = static_cast<PasswordDialog*>(overlay(other, OverlayKind::ForcedPassword));
        QCOMPARE(forced->findChild<QLabel*>(QStringLiteral("modalTitle"))->text(),
                 QStringLiteral("Imposta una nuova password"));
        QTRY_VERIFY(forced->currentField()->hasFocus());
        // Tries the three usual ways of closing a modal one after another: Escape, the close
        // button and a click beside the dialog. The overlay must survive them all, so a single
        // check after the last one is enough.
        QTest::keyClick(forced->currentField(), Qt::Key_Escape);
        QTest::mouseClick(forced->findChild<Button*>(QStringLiteral("modalClose")), Qt::LeftButton);
        QTest::mouseClick(forced, Qt::LeftButton, {}, QPoint(4, 4)); // the backdrop
        QVERIFY(overlayShown(other, OverlayKind::ForcedPassword));

        QTest::keyClicks(forced->currentField(), temporary);
        QTest::keyClick(forced->currentField(), Qt::Key_Tab);
        QTest::keyClicks(forced->nextField(), QStringLiteral("la-mia-password"));
        QTest::keyClick(forced->nextField(), Qt::Key_Tab);
        QTest::keyClicks(forced->repeatField(), QStringLiteral("la-mia-password"));
        QVERIFY(forced->saveButton()->isEnabled());
        QTest::keyClick(forced->repeatField(), Qt::Key_Return);
        QTRY_VERIFY(!overlayShown(other, OverlayKind::ForcedPassword));
        QVERIFY(other.hasToast(QStringLiteral("Password aggiornata")));
        // The mark has to be cleared in the session too, since it is what brings up the overlay.
        // The user is still signed in at this point, so the change does not end the session.
        QVERIFY(!other.session.state().user->mustChangePassword);
        // Asks the server itself whether the chosen password now works, independent of the
        // colleague's desk.
        const LiveReply again = m_server->call("POST", QStringLiteral("/api/auth/login"),
                                               {{QStringLiteral("email"), colleague.email},
                                                {QStringLiteral("password"), QStringLiteral("la-mia-password")}});
        QCOMPARE(again.status, 200);
    }
};

// Builds a main function with a QApplication, which the widgets need, and runs the private slots
// as tests. The class with Q_OBJECT is defined in this source file and not in a header, so its moc
// output is included after it.
QTEST_MAIN(TestAccountScreens)
#include "tst_accountscreens.moc"
