/*
 * Handles accounts and their sessions: registration, sign-in, sign-out, the caller's own data and
 * password changes. The calls that hash follow one path: validate the input, pass a limit, hash
 * through the shared hasher, then continue on this object's thread, where the storage is written.
 * State read before the hashing may have changed by then, so registration checks it again inside
 * its transaction. Events go out only after the commit, so that whoever reacts to them finds the
 * new state stored.
 */
#include "server/api/AccountService.h"

#include "core/util/Ids.h"
#include "core/util/Text.h"
#include "core/util/Validation.h"
#include "server/api/JsonViews.h"
#include "server/rules/Rules.h"

namespace velaro::server {

namespace {

const QString kBadBody = QStringLiteral("Richiesta non valida.");

// Shared by the unknown email and the wrong password, so the reply does not tell which of the two
// it was.
ApiReply wrongCredentials() {
    return ApiReply::failure(401, QStringLiteral("invalid"), QStringLiteral("Email o password non corretti."));
}

} // namespace

AccountService::AccountService(ApiEnvironment& environment) : m_env(environment) {}

// Opens a new session on each call. Registration and login both call it before their commit, as
// the last step that can still be part of the transaction.
QJsonObject AccountService::signIn(const UserRecord& user) {
    return {{QStringLiteral("token"), m_env.sessions.open(user.id)},
            {QStringLiteral("user"), userJson(user)},
            {QStringLiteral("workspaces"), workspacesJson(m_env.storage.workspacesOf(user.id))}};
}

ApiReply AccountService::health() const {
    return ApiReply::ok({{QStringLiteral("version"), QStringLiteral(VELARO_VERSION)},
                         {QStringLiteral("signup"), m_env.config.signup == SignupMode::Open},
                         {QStringLiteral("signupMode"), signupModeName(m_env.config.signup)},
                         {QStringLiteral("ai"), m_env.config.assistantEnabled()}});
}

QFuture<ApiReply> AccountService::registerAccount(const RequestContext& context) {
    if (m_env.config.signup == SignupMode::Closed)
        return readyReply(ApiReply::forbidden(QStringLiteral("Le registrazioni sono chiuse su questo server.")));
    const auto body = context.jsonBody();
    if (!body)
        return readyReply(ApiReply::invalid(kBadBody));
    const QString name = cleanName(textField(*body, "name"));
    const QString email = normalizeEmail(textField(*body, "email"));
    const QString password = textField(*body, "password");
    const QString code = normalizeInviteCode(textField(*body, "invite"));
    // Only the invite mode demands a code. In open mode a code is optional, but one that is given
    // must still be valid and makes the new account a member of its workspace.
    if (code.isEmpty() && m_env.config.signup == SignupMode::Invite) {
        return readyReply(
            ApiReply::forbidden(QStringLiteral("Su questo server ci si registra solo con un codice invito.")));
    }
    if (const auto problem = validateName(name))
        return readyReply(ApiReply::invalid(*problem));
    if (const auto problem = validateEmail(email))
        return readyReply(ApiReply::invalid(*problem));
    if (const auto problem = validatePassword(password))
        return readyReply(ApiReply::invalid(*problem));
    // Counted before anything is looked up, so that it also bounds guesses at invite codes.
    if (const qint64 wait =
            m_env.limits.take({{QStringLiteral("register from ") + context.clientAddress(),
                                CounterRule{m_env.config.registrationsPerAddress, 60 * 60 * 1000, false, 0}}}))
        return readyReply(ApiReply::rateLimited(wait));
    const ApiReply emailTaken = ApiReply::conflict(QStringLiteral("Esiste già un account con questa email."));
    // Checked before hashing so that a taken email or a wrong code costs nothing; checked again by the insert.
    if (m_env.storage.userByEmail(email))
        return readyReply(emailTaken);
    // Only looks: the invite is not consumed until the account has been inserted.
    if (!code.isEmpty() && !m_env.storage.activeInvite(code, m_env.clock.nowMs()))
        return readyReply(inviteNotFound());
    // The lambdas capture copies, since they run after this call has returned and `context` is
    // only a reference.
    return m_env.hasher.run([password] { return PasswordHasher::hash(password); })
        .then(this, [this, name, email, code, emailTaken](const QString& hash) {
            // Read again after the hashing, so an invite that ran out in the meantime is refused
            // below.
            const qint64 now = m_env.clock.nowMs();
            const UserRecord user{newId(QStringLiteral("u"), m_env.clock), email, name, hash, false, now};
            Transaction transaction(m_env.storage);
            // Decides between two registrations for the same email that both passed the earlier
            // lookup while neither was stored yet: the second insert fails and gets the same
            // conflict reply.
            if (!m_env.storage.insertUser(user))
                return emailTaken;
            std::optional<InviteRecord> invite;
            if (!code.isEmpty()) {
                invite = m_env.storage.activeInvite(code, now);
                // The order matters: the invite names the workspace to lock, and it is consumed
                // only once that lock is held. A failure at any step returns before commit(), so
                // the account inserted above is not committed without its membership.
                if (!invite || !m_env.storage.lockWorkspace(invite->workspaceId) ||
                    !m_env.storage.consumeInvite(code, now))
                    return inviteNotFound();
                m_env.storage.insertMember(invite->workspaceId, user.id, invite->role, now);
            }
            const QJsonObject body = signIn(user);
            transaction.commit();
            if (invite)
                m_env.events.membersChanged(invite->workspaceId);
            return ApiReply::created(body);
        });
}

QFuture<ApiReply> AccountService::login(const RequestContext& context) {
    const auto body = context.jsonBody();
    if (!body)
        return readyReply(ApiReply::invalid(kBadBody));
    const QString email = normalizeEmail(textField(*body, "email"));
    const QString password = textField(*body, "password");
    if (email.isEmpty() || password.isEmpty())
        return readyReply(ApiReply::invalid(QStringLiteral("Inserisci email e password.")));
    qint64 retryAfter = 0;
    // Shared with the continuation so that the attempt lives until the password check has ended.
    // It is taken before the user lookup, so known and unknown emails are limited alike.
    std::shared_ptr attempt = m_env.throttle.begin(email, context.clientAddress(), &retryAfter);
    if (!attempt)
        return readyReply(ApiReply::rateLimited(retryAfter));
    const auto user = m_env.storage.userByEmail(email);
    // An unknown email is checked against the decoy, so that its answer takes as long as a wrong password's.
    const QString storedHash = user ? user->passwordHash : m_env.hasher.decoyHash();
    return m_env.hasher.run([storedHash, password] { return PasswordHasher::check(storedHash, password); })
        .then(this, [this, user, attempt](const PasswordHasher::Check& check) {
            // `user` is tested as well as the match, because for an unknown email the check ran
            // against the decoy and its outcome must not sign anyone in.
            if (!user || !check.matches)
                return wrongCredentials();
            attempt->succeeded();
            UserRecord signedIn = *user;
            Transaction transaction(m_env.storage);
            // The password is at hand only now, so a renewed hash is stored at this point. The
            // mustChangePassword flag is passed on unchanged: a temporary password stays temporary
            // after its hash is upgraded.
            if (check.upgradedHash) {
                signedIn.passwordHash = *check.upgradedHash;
                m_env.storage.setPassword(signedIn.id, signedIn.passwordHash, signedIn.mustChangePassword);
            }
            const QJsonObject body = signIn(signedIn);
            transaction.commit();
            return ApiReply::ok(body);
        });
}

ApiReply AccountService::logout(const RequestContext& context) {
    // Closes the caller's session alone, whereas the event below names the user, not the session.
    m_env.sessions.close(context.caller().sessionId);
    m_env.events.sessionsClosed(context.userId());
    return ApiReply::ok();
}

ApiReply AccountService::me(const RequestContext& context) {
    const UserRecord& user = context.caller().user;
    return ApiReply::ok({{QStringLiteral("user"), userJson(user)},
                         {QStringLiteral("workspaces"), workspacesJson(m_env.storage.workspacesOf(user.id))}});
}

QFuture<ApiReply> AccountService::changePassword(const RequestContext& context) {
    const auto body = context.jsonBody();
    if (!body)
        return readyReply(ApiReply::invalid(kBadBody));
    const QString current = textField(*body, "current");
    const QString next = textField(*body, "next");
    if (current.isEmpty())
        return readyReply(ApiReply::invalid(QStringLiteral("Inserisci la password attuale.")));
    if (const auto problem = validatePassword(next))
        return readyReply(ApiReply::invalid(*problem));
    // Also keeps a temporary password from being confirmed as the permanent one, which would clear
    // mustChangePassword without any change.
    if (next == current)
        return readyReply(
            ApiReply::invalid(QStringLiteral("La nuova password deve essere diversa da quella attuale.")));
    const Caller caller = context.caller();
    // A stolen token must not become a way to guess the password: the same limits as the login.
    qint64 retryAfter = 0;
    std::shared_ptr attempt = m_env.throttle.begin(caller.user.email, context.clientAddress(), &retryAfter);
    if (!attempt)
        return readyReply(ApiReply::rateLimited(retryAfter));
    // Check and new hash share one task, and the new password is hashed only if the current one
    // matches. An empty result therefore means a wrong current password.
    return m_env.hasher
        .run([storedHash = caller.user.passwordHash, current, next]() -> std::optional<QString> {
            if (!PasswordHasher::check(storedHash, current).matches)
                return std::nullopt;
            return PasswordHasher::hash(next);
        })
        .then(this, [this, caller, attempt](const std::optional<QString>& newHash) {
            // Answered as invalid input, not as unauthorized, which is reserved for a bad token:
            // the session itself is still good.
            if (!newHash)
                return ApiReply::invalid(QStringLiteral("La password attuale non è corretta."));
            attempt->succeeded();
            Transaction transaction(m_env.storage);
            // The final false clears mustChangePassword, which ends the restriction of a temporary
            // password.
            m_env.storage.setPassword(caller.user.id, *newHash, false);
            // Whoever signed in with the old password is signed out; this device stays.
            m_env.sessions.closeOthers(caller.user.id, caller.sessionId);
            transaction.commit();
            m_env.events.sessionsClosed(caller.user.id);
            // The captured caller dates from before the change, so the flag is cleared in a copy
            // to make the reply agree with what was stored.
            UserRecord user = caller.user;
            user.mustChangePassword = false;
            return ApiReply::ok({{QStringLiteral("ok"), true}, {QStringLiteral("user"), userJson(user)}});
        });
}

} // namespace velaro::server
