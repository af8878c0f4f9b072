/*
 * Builds the account part of the cloud settings and keeps it in step with the cloud session. The
 * session's changed signal leads to showSession, which fills the mode switch, shows either the
 * sign-in form or the account area, and has showSpaces redraw the list of spaces. User actions go
 * the other way: handlers hand requests to CloudService, mostly through one shared ActionRunner
 * whose busy state drives updateButtons. Results come back as session changes, so the handlers do
 * not edit the list themselves. The widgets must all be built before the first showSession call,
 * because that call writes to them without null checks.
 */
#include "ui/cloud/AccountSection.h"

#include "cloud/CloudService.h"
#include "core/store/AppStore.h"
#include "core/sync/SyncEngine.h"
#include "ui/cloud/CloudUi.h"
#include "ui/cloud/MembersPanel.h"
#include "ui/cloud/PasswordDialog.h"
#include "ui/cloud/ServerAddressField.h"
#include "ui/cloud/SignInForm.h"
#include "ui/widgets/Avatar.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Chip.h"
#include "ui/widgets/Confirmation.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/Painting.h"
#include "ui/widgets/Panel.h"
#include "ui/widgets/SegmentedSwitch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velaro {

namespace {

// These two strings serve both as the switch's option values and as the stored mode preference, so
// showSession can pass the preference straight to the switch. Changing one would leave a
// preference saved under the old text matching neither option.
const QString kLocalMode = QStringLiteral("local");
const QString kCloudMode = QStringLiteral("cloud");
constexpr int kSpaceEmojiSide = 34;

// The object name is more than a label: updateButtons finds the "openSpace" buttons by it.
Button* smallButton(const QString& objectName, const QString& text, QWidget* parent) {
    auto* button = new Button(text, Button::Style::Secondary, parent);
    button->setObjectName(objectName);
    return button;
}

QLabel* subHeading(const QString& text, QWidget* parent) {
    return themedLabel(text, 14, QFont::DemiBold, ThemeColor::Ink, parent);
}

// Ends a workspace action with the server's error, or with the toast made from the workspace it gave.
CloudService::WorkspaceDone finishWorkspaceAction(ActionRunner::Finish finish,
                                                  std::function<QString(const WorkspaceSummary&)> toast) {
    // The returned callback owns both functions, since the server's answer arrives after this call
    // has ended. Whichever way the answer goes, finish is called exactly once, which is what lets
    // the runner end its busy state.
    return
        [finish = std::move(finish), toast = std::move(toast)](const std::variant<WorkspaceSummary, ServerError>& r) {
            // The variant holds either an error or a summary. An error is passed on with an empty
            // toast; otherwise the toast text is built from the returned workspace, so a join can
            // name the workspace it entered.
            if (const auto* error = std::get_if<ServerError>(&r)) {
                finish(*error, {});
            } else {
                finish(std::nullopt, toast(std::get<WorkspaceSummary>(r)));
            }
        };
}

QString memberCount(int count) {
    // One gives "1 membro"; other counts, zero included, take the plural, as in "3 membri". The
    // class's tr() is borrowed because a free function has none of its own, which keeps these
    // texts in the class's translation context.
    return count == 1 ? AccountSection::tr("%1 membro").arg(count) : AccountSection::tr("%1 membri").arg(count);
}

QString syncWord(SyncStatus status) {
    // There is no default branch, so a compiler can warn when a new status is added. Offline and
    // Error leave the switch and share the word below it.
    switch (status) {
    case SyncStatus::Online:
        return AccountSection::tr("sincronizzato");
    case SyncStatus::Connecting:
        return AccountSection::tr("connessione…");
    case SyncStatus::Offline:
    case SyncStatus::Error:
        break;
    }
    return AccountSection::tr("offline");
}

// A card of the two side by side under the list.
Panel* formCard(const QString& title, QVBoxLayout** content, QWidget* parent) {
    // Returns the card and hands its column back through content, which must not be null. The
    // heading is already in the column, so callers append their fields beneath it. The card owns
    // the layout.
    auto* card = new Panel(parent, Theme::RadiusMd);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    column->addWidget(subHeading(title, card));
    *content = column;
    return card;
}

} // namespace

// The order matters: the build methods fill the member pointers, then the signals are connected,
// and showSession runs last to give the empty labels their first values. The widgets and the
// runner are children of this section and go away with it.
AccountSection::AccountSection(AppStore& store, CloudService& cloud, QWidget* parent)
    : QWidget(parent), m_store(store), m_cloud(cloud), m_runner(new ActionRunner(store, this)) {
    setObjectName(QStringLiteral("accountSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* intro = themedLabel(tr("Senza account Velaro resta tutto in locale. Con un account puoi creare workspace "
                                 "condivisi con i colleghi: le modifiche arrivano in tempo reale e funzionano anche "
                                 "offline. I tuoi todo restano sempre privati."),
                              13, QFont::Normal, ThemeColor::Ink2, this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(buildMode());
    m_server = new ServerAddressField(cloud, this);
    column->addWidget(m_server);
    m_signIn = new SignInForm(store, cloud, this);
    m_signIn->setMaximumWidth(ServerAddressField::kMaxWidth);
    m_signIn->setWarnsAboutServer(false);
    // Signing in counts as choosing cloud mode, so the preference is saved here and the user need
    // not press the switch as well.
    m_signIn->setAfterSignIn([this] { m_cloud.setModePreference(kCloudMode); });
    column->addWidget(m_signIn);
    column->addWidget(buildAccount());

    connect(&cloud.session(), &CloudSession::changed, this, &AccountSection::showSession);
    // One runner serves create, join, open, leave, delete, logout and the AI refresh, so while one
    // of them runs the create, join and open buttons are all disabled.
    connect(m_runner, &ActionRunner::busyChanged, this, &AccountSection::updateButtons);
    // The section is not yet visible at this point, so the refresh at the end of showSession does
    // nothing here; showEvent makes the first one.
    showSession();
}

QWidget* AccountSection::buildMode() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_mode = new SegmentedSwitch(
        {{kLocalMode, tr("Solo locale"), LineIcon::Laptop}, {kCloudMode, tr("Cloud (AI + team)"), LineIcon::Cloud}},
        box);
    m_mode->setObjectName(QStringLiteral("modeTabs"));
    m_mode->setNaturalWidths(true);
    m_mode->setAccessibleName(tr("Modalità su questo dispositivo"));
    // Left empty here; showSession writes the text that fits the current preference.
    m_modeHint = themedLabel(QString(), 12, QFont::Normal, ThemeColor::Ink3, box);
    m_modeHint->setObjectName(QStringLiteral("modeHint"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_mode);
    row->addStretch(1);
    column->addWidget(dialogFieldLabel(tr("Modalità su questo dispositivo"), box));
    column->addLayout(row);
    column->addWidget(m_modeHint);
    connect(m_mode, &SegmentedSwitch::chosen, this, &AccountSection::chooseMode);
    return box;
}

QWidget* AccountSection::buildAccount() {
    // Holds what needs a signed-in user, so showSession can swap it with the sign-in form by
    // toggling this one widget. It is also the root from which space rows and their buttons are
    // looked up by name.
    m_account = new QWidget(this);
    m_account->setObjectName(QStringLiteral("accountPart"));
    auto* column = new QVBoxLayout(m_account);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* card = new Panel(m_account, Theme::RadiusMd);
    card->setObjectName(QStringLiteral("accountCard"));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 14, 16, 14);
    cardRow->setSpacing(12);
    m_avatar = new Avatar(QString(), {}, card);
    m_avatar->setLarge(true);
    auto* who = new QVBoxLayout;
    who->setSpacing(1);
    m_name = themedLabel(QString(), 14, QFont::DemiBold, ThemeColor::Ink, card);
    m_name->setObjectName(QStringLiteral("accountName"));
    m_email = themedLabel(QString(), 12, QFont::Normal, ThemeColor::Ink3, card);
    m_email->setObjectName(QStringLiteral("accountEmail"));
    who->addWidget(m_name);
    who->addWidget(m_email);
    auto* change = smallButton(QStringLiteral("changePassword"), tr("Cambia password"), card);
    auto* logout = smallButton(QStringLiteral("logout"), tr("Esci"), card);
    cardRow->addWidget(m_avatar);
    // The stretch gives the spare width to the name and address, which pushes the two buttons to
    // the right edge.
    cardRow->addLayout(who, 1);
    cardRow->addWidget(change);
    cardRow->addWidget(logout);
    column->addWidget(card);

    auto* aiRow = new QHBoxLayout;
    aiRow->setSpacing(8);
    auto* sparkles = new QLabel(m_account);
    sparkles->setPixmap(lineIcon(LineIcon::Sparkles, ThemeColor::Ink2, 14).pixmap(14, 14));
    m_ai = themedLabel(QString(), 12, QFont::Normal, ThemeColor::Ink2, m_account);
    m_ai->setObjectName(QStringLiteral("aiLine"));
    m_refreshAi = new Button(tr("Aggiorna"), Button::Style::Ghost, m_account);
    m_refreshAi->setObjectName(QStringLiteral("refreshAi"));
    aiRow->addWidget(sparkles);
    aiRow->addWidget(m_ai);
    aiRow->addWidget(m_refreshAi);
    aiRow->addStretch(1);
    column->addLayout(aiRow);

    column->addWidget(subHeading(tr("Spazi di lavoro"), m_account));
    // Stays empty until showSpaces puts the rows in. Keeping the rows in a layout of their own
    // lets them be cleared without touching the widgets around them.
    m_spaces = new QVBoxLayout;
    m_spaces->setSpacing(6);
    column->addLayout(m_spaces);
    m_status = themedLabel(QString(), 12, QFont::Normal, ThemeColor::Ink3, m_account);
    m_status->setObjectName(QStringLiteral("syncStatusMessage"));
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    cards->addWidget(buildNewWorkspace(), 1);
    cards->addWidget(buildJoin(), 1);
    column->addLayout(cards);

    auto* membersCard = new Panel(m_account, Theme::RadiusMd);
    auto* membersColumn = new QVBoxLayout(membersCard);
    membersColumn->setContentsMargins(16, 14, 16, 16);
    // The panel must stay a direct child of this card: showSpaces hides the whole card, frame
    // included, through the panel's parentWidget().
    m_members = new MembersPanel(m_store, m_cloud, membersCard);
    membersColumn->addWidget(m_members);
    column->addWidget(membersCard);

    connect(change, &Button::clicked, this, [this] {
        // The dialog is made on the first click and opened again on later ones while the pointer
        // is still set.
        if (!m_passwordDialog) {
            m_passwordDialog = new PasswordDialog(m_store, m_cloud, PasswordDialog::Kind::Voluntary, this);
        }
        m_passwordDialog->open();
    });
    connect(logout, &Button::clicked, this, [this] {
        m_runner->run([this](CloudService::Done done) { m_cloud.logout(std::move(done)); },
                      tr("Sei uscito dall’account"));
    });
    connect(m_refreshAi, &Button::clicked, this, [this] {
        // The empty text means there is no success message to give; the new figures show up in the
        // AI line through the session's change.
        m_runner->run([this](CloudService::Done done) { m_cloud.refreshAiStatus(std::move(done)); }, {});
    });
    return m_account;
}

QWidget* AccountSection::buildNewWorkspace() {
    QVBoxLayout* content = nullptr;
    Panel* card = formCard(tr("Nuovo workspace di team"), &content, m_account);
    m_newName = new QLineEdit(card);
    m_newName->setObjectName(QStringLiteral("newWorkspaceName"));
    m_newName->setPlaceholderText(tr("Es. Team Prodotto"));
    m_newName->setAccessibleName(tr("Nome del workspace"));
    m_newName->setMaxLength(kMaxWorkspaceNameLength);
    styleField(m_newName);
    m_bring = new QCheckBox(tr("Porta dentro i miei dati locali (board, note, roadmap, todo)"), card);
    m_bring->setObjectName(QStringLiteral("bringLocalData"));
    m_bring->setChecked(true);
    styleCheckBox(m_bring);
    m_create = new Button(tr("Crea workspace"), Button::Style::Primary, card);
    m_create->setObjectName(QStringLiteral("createWorkspace"));
    content->addWidget(m_newName);
    content->addWidget(m_bring);
    content->addWidget(m_create, 0, Qt::AlignLeft);
    content->addStretch(1);

    // Serves both the button and the Enter key. Enter reaches it even while the button is
    // disabled, so the busy and empty-name checks of updateButtons have to be repeated here. A
    // name of only spaces is trimmed to nothing and ignored.
    const auto create = [this] {
        const QString name = m_newName->text().trimmed();
        if (m_runner->busy() || name.isEmpty()) {
            return;
        }
        const bool bring = m_bring->isChecked();
        // Name and checkbox are read beforehand and captured by value, so editing the form while
        // the request runs does not change what is sent.
        m_runner->run(
            [this, name, bring](ActionRunner::Finish finish) {
                m_cloud.createWorkspace(name, bring,
                                        finishWorkspaceAction(std::move(finish), [](const WorkspaceSummary&) {
                                            return tr("Workspace creato");
                                        }));
            },
            // Cleared only once the workspace exists: a failure leaves the name to try again.
            [this] { m_newName->clear(); });
    };
    connect(m_create, &Button::clicked, this, create);
    connect(m_newName, &QLineEdit::returnPressed, this, create);
    // Re-evaluates the button on each edit, and also when the field is cleared after a success,
    // which disables the button again.
    connect(m_newName, &QLineEdit::textChanged, this, &AccountSection::updateButtons);
    return card;
}

QWidget* AccountSection::buildJoin() {
    QVBoxLayout* content = nullptr;
    Panel* card = formCard(tr("Unisciti con un codice"), &content, m_account);
    m_joinCode = new QLineEdit(card);
    m_joinCode->setObjectName(QStringLiteral("joinCode"));
    m_joinCode->setPlaceholderText(QStringLiteral("ABCD-1234"));
    m_joinCode->setAccessibleName(tr("Codice invito"));
    // Shown in capitals; sent as typed.
    QFont mono = theme().monoFont();
    mono.setPixelSize(14);
    mono.setCapitalization(QFont::AllUppercase);
    m_joinCode->setFont(mono);
    styleField(m_joinCode);
    m_join = new Button(tr("Unisciti"), Button::Style::Primary, card);
    m_join->setObjectName(QStringLiteral("joinWorkspace"));
    content->addWidget(m_joinCode);
    content->addWidget(m_join, 0, Qt::AlignLeft);
    content->addStretch(1);

    const auto join = [this] {
        // Spaces around a pasted code are dropped before its length is measured, just as
        // updateButtons does, so the button and the Enter key accept the same input.
        const QString code = m_joinCode->text().trimmed();
        if (m_runner->busy() || code.size() < kMinJoinCodeLength) {
            return;
        }
        m_runner->run(
            [this, code](ActionRunner::Finish finish) {
                m_cloud.joinWorkspace(code,
                                      finishWorkspaceAction(std::move(finish), [](const WorkspaceSummary& joined) {
                                          return tr("Sei entrato in “%1”").arg(joined.name);
                                      }));
            },
            [this] { m_joinCode->clear(); });
    };
    connect(m_join, &Button::clicked, this, join);
    connect(m_joinCode, &QLineEdit::returnPressed, this, join);
    connect(m_joinCode, &QLineEdit::textChanged, this, &AccountSection::updateButtons);
    return card;
}

void AccountSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Forgetting the last token makes each showing fetch the account again, even when the user has
    // not changed. While the section stays on screen, the remembered token prevents repeats.
    m_refreshedFor.reset();
    refreshWhenShown();
}

// Fetches the account at most once per token and showing. It is called from showEvent and at the
// end of showSession, so it covers both a section that appears with a token already present and a
// sign-in made while it is on screen.
void AccountSection::refreshWhenShown() {
    const std::optional<QString>& token = m_cloud.session().state().token;
    if (!isVisible() || !token || m_refreshedFor == token) {
        return;
    }
    // Recorded before the request, because the refresh can change the session, which leads back
    // here through showSession. With the token already noted, that second pass returns at once;
    // otherwise refreshes could chase each other.
    m_refreshedFor = token;
    m_cloud.refreshAccount();
}

void AccountSection::showSession() {
    const CloudState& state = m_cloud.session().state();
    // With no preference yet the switch gets an empty value, which equals neither option, and the
    // hint below asks the user to choose.
    m_mode->setValue(state.modePreference.value_or(QString()));
    m_modeHint->setText(!state.modePreference ? tr("Scegli come usare Velaro su questo dispositivo.")
                        : *state.modePreference == kCloudMode
                            ? tr("Serve un account: AI e workspace di team disponibili.")
                            : tr("Niente account richiesto. Puoi passare a Cloud "
                                 "quando vuoi."));
    // Both parts are needed, since the token can be present before the user's data is. In that
    // state the sign-in form stays visible, while refreshWhenShown at the end can already ask for
    // the account.
    const bool signedIn = state.token && state.user;
    m_signIn->setVisible(!signedIn);
    m_account->setVisible(signedIn);
    if (signedIn) {
        m_avatar->setPerson(state.user->name, {});
        m_name->setText(state.user->name);
        m_email->setText(state.user->email);
        // With 3 of 50 requests used the line ends in "3/50 richieste oggi". The arg() calls
        // belong to the first branch alone; a missing AI status and a disabled one both give the
        // second text.
        m_ai->setText(state.ai && state.ai->enabled ? tr("Assistente AI attivo (%1) · %2/%3 richieste oggi")
                                                          .arg(state.ai->model)
                                                          .arg(state.ai->used)
                                                          .arg(state.ai->limit)
                                                    : tr("Assistente AI non configurato sul server"));
        m_status->setText(state.statusMessage.value_or(QString()));
        m_status->setVisible(state.statusMessage.has_value());
        showSpaces();
    }
    refreshWhenShown();
}

void AccountSection::showSpaces() {
    const CloudState& state = m_cloud.session().state();
    // Rows are drawn again only when what they show changed, so that a click or the focus is not lost to an
    // unrelated change (the pending count moves all the time).
    const bool same = m_shown && m_shown->workspaces == state.workspaces && m_shown->activeSpace == state.activeSpace &&
                      m_shown->status == state.status && m_shown->presence == state.presence &&
                      m_shown->user == state.user;
    // On the first pass m_shown is empty, so the rows are built. Anything new that a row displays
    // must join this comparison, or the row would keep showing the old value.
    if (same) {
        return;
    }
    // A copy is needed here: state refers to the session's live data, and comparing that with
    // itself next time would never find a difference.
    m_shown = state;
    clearRows(m_spaces);
    m_spaces->addWidget(localRow(state.activeSpace == kLocalSpace));
    // Stays null when the local data is open or the active id is not in the list, and the members
    // card is then hidden. It points into the session's list, so it is used within this call and
    // not kept.
    const WorkspaceSummary* open = nullptr;
    for (const WorkspaceSummary& workspace : state.workspaces) {
        const bool isOpen = workspace.id == state.activeSpace;
        if (isOpen) {
            open = &workspace;
        }
        m_spaces->addWidget(workspaceRow(workspace, isOpen));
    }
    // Qt's default tab order follows creation, so rebuilt rows would come after the forms below
    // them. This puts them back right after the refresh button, where they appear on screen.
    placeInTabOrder(m_refreshAi, layoutRows(m_spaces));
    m_members->parentWidget()->setVisible(open);
    if (open) {
        m_members->showWorkspace(*open);
    }
    // Fresh rows start with enabled buttons, though an action may still be running while the list
    // is redrawn; this brings them into line with the runner.
    updateButtons();
}

// Builds what local and workspace rows share: badge, title and detail line. Callers append their
// chip, avatars and buttons to the row's layout, and these land on the right because the text
// column takes the spare width.
QWidget* AccountSection::spaceRowFrame(const QString& id, const QString& emoji, const QString& toneId,
                                       const QString& title, const QString& line) {
    auto* row = new Panel(m_account, Theme::RadiusMd);
    // spaceRow finds a row by this name, so the prefix must be the same in both places.
    row->setObjectName(QStringLiteral("space_%1").arg(id));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(12);
    auto* badge = new QLabel(emoji, row);
    badge->setFixedSize(kSpaceEmojiSide, kSpaceEmojiSide);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(emojiFont(17));
    // The colour is looked up inside the function, so each evaluation uses the theme of that
    // moment. The tone id is captured by value because the parameter is gone once this method
    // returns.
    setThemedStyleSheet(badge, [toneId] {
        return QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
            .arg(theme().tone(toneId).background.name(QColor::HexArgb))
            .arg(int(Theme::RadiusSm));
    });
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* name = themedLabel(title, 13, QFont::DemiBold, ThemeColor::Ink, row);
    name->setObjectName(QStringLiteral("spaceName"));
    auto* detail = themedLabel(line, 12, QFont::Normal, ThemeColor::Ink3, row);
    detail->setObjectName(QStringLiteral("spaceLine"));
    text->addWidget(name);
    text->addWidget(detail);
    layout->addWidget(badge);
    layout->addLayout(text, 1);
    return row;
}

QWidget* AccountSection::localRow(bool open) {
    QWidget* row = spaceRowFrame(kLocalSpace, QStringLiteral("💻"), QStringLiteral("stone"), tr("Dati locali"),
                                 tr("Solo su questo computer"));
    // The cast is unchecked and relies on spaceRowFrame giving the row a QHBoxLayout. Another
    // layout type there would still compile but be undefined behaviour here and in workspaceRow.
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    if (open) {
        auto* chip = new Chip(tr("Aperto"), QStringLiteral("mint"), row);
        chip->setObjectName(QStringLiteral("openChip"));
        chip->setLineIcon(LineIcon::Check);
        layout->addWidget(chip);
    } else {
        auto* button = smallButton(QStringLiteral("openSpace"), tr("Apri"), row);
        connect(button, &Button::clicked, this, [this] { openSpace(kLocalSpace); });
        layout->addWidget(button);
    }
    return row;
}

QWidget* AccountSection::workspaceRow(const WorkspaceSummary& workspace, bool open) {
    const CloudState& state = m_cloud.session().state();
    // Gives the role and the count, such as "3 membri"; the open workspace also gets its sync
    // word, as in "3 membri · sincronizzato". The two-argument arg() fills both places in one
    // pass, so a percent sign in one text is not taken for a placeholder.
    QString line = tr("%1 · %2").arg(roleLabel(workspace.role), memberCount(workspace.members));
    if (open) {
        line += QStringLiteral(" · ") + syncWord(state.status);
    }
    QWidget* row = spaceRowFrame(workspace.id, QStringLiteral("👥"), QStringLiteral("periwinkle"), workspace.name, line);
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    if (open) {
        // Who else is here now.
        for (const PresentUser& present : state.presence) {
            // The server's presence list can include the signed-in user, who is left out by id
            // rather than by name, since two members may share a name.
            if (state.user && present.userId == state.user->id) {
                continue;
            }
            auto* face = new Avatar(present.name, {}, row);
            face->setObjectName(QStringLiteral("presenceAvatar"));
            face->setTitle(tr("%1 · online").arg(present.name));
            layout->addWidget(face);
        }
        // Connecting, Offline and Error all offer the retry button; it goes away when the status
        // becomes Online, because a status change redraws the rows.
        if (state.status != SyncStatus::Online) {
            auto* retry = smallButton(QStringLiteral("retrySync"), tr("Riprova"), row);
            connect(retry, &Button::clicked, this, [this] { m_cloud.sync().retryNow(); });
            layout->addWidget(retry);
        }
        auto* chip = new Chip(tr("Aperto"), QStringLiteral("mint"), row);
        chip->setObjectName(QStringLiteral("openChip"));
        chip->setLineIcon(LineIcon::Check);
        layout->addWidget(chip);
    } else {
        auto* button = smallButton(QStringLiteral("openSpace"), tr("Apri"), row);
        // Copied because workspace refers to an entry of the session's list, which may have been
        // replaced by the time of the click. The delete and leave handlers below copy the whole
        // summary for the same reason.
        const QString id = workspace.id;
        connect(button, &Button::clicked, this, [this, id] { openSpace(id); });
        layout->addWidget(button);
    }
    // An owner can delete the workspace but is offered no way to leave it; other roles can leave
    // and not delete.
    if (workspace.role == QLatin1String("owner")) {
        auto* remove = iconButton(QStringLiteral("deleteWorkspace"), LineIcon::Trash, tr("Elimina workspace"), row);
        connect(remove, &QToolButton::clicked, this, [this, workspace] { askDelete(workspace); });
        layout->addWidget(remove);
    } else {
        auto* leave = iconButton(QStringLiteral("leaveWorkspace"), LineIcon::Export, tr("Lascia il workspace"), row);
        connect(leave, &QToolButton::clicked, this, [this, workspace] { askLeave(workspace); });
        layout->addWidget(leave);
    }
    return row;
}

QWidget* AccountSection::spaceRow(const QString& id) const {
    // Returns null when no row has this id.
    return m_account->findChild<QWidget*>(QStringLiteral("space_%1").arg(id));
}

// Adapts an answer that is just yes or no to the runner's finish. Success passes no error; failure
// passes a default ServerError, as there are no details to give.
void AccountSection::openSpace(const QString& id) {
    m_runner->run(
        [this, id](ActionRunner::Finish finish) {
            m_cloud.openSpace(id, std::nullopt, [finish](bool opened) {
                finish(opened ? std::nullopt : std::optional<ServerError>(ServerError{}), {});
            });
        },
        {});
}

void AccountSection::chooseMode(const QString& mode) {
    // Choosing cloud saves the preference and opens no workspace. The toast depends on whether
    // someone is signed in, because without an account the next step is the form below.
    if (mode == kCloudMode) {
        m_cloud.setModePreference(kCloudMode);
        m_store.toast(m_cloud.session().signedIn() ? tr("Modalità Cloud attiva") : tr("Accedi per usare AI e team"));
        return;
    }
    // Opening the local data shows its home page, which takes this section away: the rest does not need it.
    CloudService* cloud = &m_cloud;
    AppStore* store = &m_store;
    const QString toast = tr("Modalità solo locale");
    // Captures two pointers and the finished text but not this, so it can still run after the
    // section has been destroyed. Adding a member access here would break that.
    const auto toLocal = [cloud, store, toast] {
        cloud->setModePreference(kLocalMode);
        store->toast(toast);
    };
    // With no team workspace open there is nothing to switch away from, so the preference is saved
    // at once. Otherwise the local data is opened first and the preference follows in its
    // callback.
    if (!m_cloud.session().teamSpaceOpen()) {
        toLocal();
        return;
    }
    m_cloud.openSpace(kLocalSpace, std::nullopt, [toLocal](bool) { toLocal(); });
}

void AccountSection::askLeave(const WorkspaceSummary& workspace) {
    confirm(tr("Lasciare “%1”?").arg(workspace.name), QString(), tr("Lascia"), true)
        .then(this, [this, id = workspace.id](bool yes) {
            if (yes) {
                m_runner->run([this, id](CloudService::Done done) { m_cloud.leaveWorkspace(id, std::move(done)); }, {});
            }
        });
}

// Works like askLeave, but the question spells out that the data goes for all members, and a
// success toast follows because the result reaches further than the user's own list.
void AccountSection::askDelete(const WorkspaceSummary& workspace) {
    confirm(tr("Eliminare “%1”?").arg(workspace.name),
            tr("Tutti i dati del workspace verranno cancellati dal server per tutti i membri. Non si può annullare."),
            tr("Elimina per tutti"), true)
        .then(this, [this, id = workspace.id](bool yes) {
            if (yes) {
                m_runner->run([this, id](CloudService::Done done) { m_cloud.deleteWorkspace(id, std::move(done)); },
                              tr("Workspace eliminato"));
            }
        });
}

// Runs when the runner's busy state changes, on edits of the two fields and after the rows are
// rebuilt. It works everything out from the current state, so the order of those calls does not
// matter.
void AccountSection::updateButtons() {
    const bool busy = m_runner->busy();
    m_create->setEnabled(!busy && !m_newName->text().trimmed().isEmpty());
    m_join->setEnabled(!busy && m_joinCode->text().trimmed().size() >= kMinJoinCodeLength);
    // The open buttons are searched for by name because showSpaces replaces them, so stored
    // pointers would go stale. The delete, leave and retry buttons are not covered by this.
    for (auto* open : m_account->findChildren<Button*>(QStringLiteral("openSpace"))) {
        open->setEnabled(!busy);
    }
}

} // namespace velaro
