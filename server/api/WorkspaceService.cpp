/*
 * Carries out the workspace calls: check the input, check the caller's rights, change the storage,
 * tell the connected clients, reply. Calls that change an existing workspace open a Transaction
 * and lock the workspace before they read any role, so the role they judge by cannot change under
 * them. A refusal returns before commit(). Events go out after commit(), so clients hear only of
 * changes that are stored. resetPassword() is the one call that finishes later, and it repeats its
 * checks for that reason.
 */
#include "server/api/WorkspaceService.h"

#include "core/util/Ids.h"
#include "core/util/Text.h"
#include "server/api/JsonViews.h"
#include "server/auth/Secrets.h"
#include "server/rules/Rules.h"

#include <QJsonArray>

#include <cmath>

namespace velaro::server {

namespace {

constexpr int kDefaultInviteUses = 10;
constexpr int kMaxInviteUses = 100;
constexpr int kDefaultInviteDays = 7;
constexpr int kMaxInviteDays = 30;
// 64 bits wide so that the product with a number of days is too: 30 days are 2,592,000,000 ms,
// more than a 32-bit int holds.
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
constexpr int kCodeAttempts = 8;

const QString kBadBody = QStringLiteral("Richiesta non valida.");

// Creations per hour: far above what a person does, far below what fills a database.
constexpr qint64 kHourMs = 60 * 60 * 1000;
// Counted by account and by address at once. The address limit is the higher one, as several
// accounts may share an address: three of them can each create their 10 within the 30.
constexpr CounterRule kWorkspacesPerAccount{10, kHourMs, false, 0};
constexpr CounterRule kWorkspacesPerAddress{30, kHourMs, false, 0};
constexpr CounterRule kInvitesPerAccount{30, kHourMs, false, 0};
constexpr CounterRule kInvitesPerAddress{100, kHourMs, false, 0};

// One function for a malformed id, an unknown workspace and a caller who is no member, so the
// three answers cannot drift apart.
ApiReply workspaceNotFound() {
    return ApiReply::notFound(QStringLiteral("Workspace non trovato."));
}
ApiReply memberNotFound() {
    return ApiReply::notFound(QStringLiteral("Membro non trovato."));
}

// A whole number member of the body in [1, max], `fallback` when absent.
std::optional<int> boundedCount(const QJsonObject& body, QLatin1StringView key, int fallback, int max) {
    const QJsonValue value = body.value(key);
    // An explicit null counts as absent and takes the fallback.
    if (value.isUndefined() || value.isNull())
        return fallback;
    // A text or a boolean becomes -1 and fails the range test below. With max 100, 1 and 100 pass,
    // while 0, 101 and 2.5 are refused; what is left converts to int without loss.
    const double number = value.toDouble(-1);
    if (number < 1 || number > max || number != std::floor(number))
        return std::nullopt;
    return int(number);
}

// Null when the result holds a value. Otherwise it points into `result`, so the result must be a
// named variable that outlives the pointer.
template <typename T> const ApiReply* refusal(const OrReply<T>& result) {
    return std::get_if<ApiReply>(&result);
}

} // namespace

WorkspaceService::WorkspaceService(ApiEnvironment& environment) : m_env(environment) {}

OrReply<Role> WorkspaceService::require(const QString& callerId, const QString& workspaceId, Role needed) {
    if (!isWorkspaceId(workspaceId))
        return workspaceNotFound();
    const auto me = m_env.storage.member(workspaceId, callerId);
    if (!me)
        return workspaceNotFound();
    // Needs the values of Role to rise with the rights, Member below Admin below Owner; a role
    // inserted out of order would shift every check made here.
    if (me->role < needed) {
        return ApiReply::forbidden(needed == Role::Owner
                                       ? QStringLiteral("Solo un owner del workspace può farlo.")
                                       : QStringLiteral("Solo owner e admin del workspace possono farlo."));
    }
    return me->role;
}

OrReply<Role> WorkspaceService::lockAndRequire(const QString& callerId, const QString& workspaceId, Role needed) {
    // The lock comes before the role is read. The other way round, another call could demote the
    // caller between the check and the change. Needs a Transaction already open in the calling
    // method.
    if (!isWorkspaceId(workspaceId) || !m_env.storage.lockWorkspace(workspaceId))
        return workspaceNotFound();
    return require(callerId, workspaceId, needed);
}

ApiReply WorkspaceService::create(const RequestContext& context) {
    const auto body = context.jsonBody();
    if (!body)
        return ApiReply::invalid(kBadBody);
    const QString name = cleanName(textField(*body, "name"));
    if (const auto problem = validateWorkspaceName(name))
        return ApiReply::invalid(*problem);
    // Taken after the name is checked, so a mistyped name does not use up one of the hourly
    // creations. A result other than 0 is the wait that goes into the reply.
    if (const qint64 wait =
            m_env.limits.take({{QStringLiteral("workspaces by ") + context.userId(), kWorkspacesPerAccount},
                               {QStringLiteral("workspaces from ") + context.clientAddress(), kWorkspacesPerAddress}}))
        return ApiReply::rateLimited(wait);
    const QString id = newId(QStringLiteral("ws"), m_env.clock);
    Transaction transaction(m_env.storage);
    m_env.storage.insertWorkspace(id, name, context.userId(), m_env.clock.nowMs());
    // Read inside the transaction, so the summary already includes the workspace just inserted.
    const auto summary = m_env.storage.workspaceOf(context.userId(), id);
    transaction.commit();
    return ApiReply::created({{QStringLiteral("workspace"), workspaceJson(*summary)}});
}

ApiReply WorkspaceService::remove(const RequestContext& context, const QString& workspaceId) {
    Transaction transaction(m_env.storage);
    const auto role = lockAndRequire(context.userId(), workspaceId, Role::Owner);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    m_env.storage.deleteWorkspace(workspaceId);
    transaction.commit();
    m_env.events.workspaceDeleted(workspaceId);
    return ApiReply::ok();
}

ApiReply WorkspaceService::members(const RequestContext& context, const QString& workspaceId) {
    const auto role = require(context.userId(), workspaceId, Role::Member);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    QJsonArray list;
    // Fetched once for the whole list; each member is then only looked up in the set.
    const QSet<QString> online = m_env.events.onlineUsers(workspaceId);
    for (const MemberRecord& member : m_env.storage.members(workspaceId))
        list.append(memberJson(member, online.contains(member.userId)));
    return ApiReply::ok({{QStringLiteral("members"), list}});
}

ApiReply WorkspaceService::setRole(const RequestContext& context, const QString& workspaceId, const QString& userId) {
    const auto body = context.jsonBody();
    if (!body)
        return ApiReply::invalid(kBadBody);
    // Parsed before the transaction opens, so an unknown role never takes the lock.
    const auto newRole = parseRole(textField(*body, "role"));
    if (!newRole)
        return ApiReply::invalid(QStringLiteral("Ruolo non valido."));
    Transaction transaction(m_env.storage);
    const auto role = lockAndRequire(context.userId(), workspaceId, Role::Owner);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    // Not const: the role is overwritten below, so the reply can be built without reading the
    // member again.
    auto member = m_env.storage.member(workspaceId, userId);
    if (!member)
        return memberNotFound();
    // Only an owner stepping down can leave the workspace without one: with two owners the change
    // passes and leaves one, with one it is refused. Setting an owner to owner again passes. The
    // lock matters here, as two owners demoted at the same moment would otherwise both see a count
    // of 2.
    if (member->role == Role::Owner && *newRole != Role::Owner && m_env.storage.ownerCount(workspaceId) <= 1)
        return ApiReply::conflict(QStringLiteral("Il workspace deve avere almeno un owner."));
    m_env.storage.setRole(workspaceId, userId, *newRole);
    transaction.commit();
    m_env.events.membersChanged(workspaceId);
    member->role = *newRole;
    return ApiReply::ok(
        {{QStringLiteral("member"), memberJson(*member, m_env.events.onlineUsers(workspaceId).contains(userId))}});
}

ApiReply WorkspaceService::removeMember(const RequestContext& context, const QString& workspaceId,
                                        const QString& userId) {
    // Leaving needs no more than membership; removing someone else needs at least an admin.
    const bool leaving = userId == context.userId();
    Transaction transaction(m_env.storage);
    const auto role = lockAndRequire(context.userId(), workspaceId, leaving ? Role::Member : Role::Admin);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    const auto member = m_env.storage.member(workspaceId, userId);
    if (!member)
        return memberNotFound();
    // The first check lets an admin through, which is not enough against an owner. std::get cannot
    // throw here, since a refusal has already returned.
    if (member->role == Role::Owner) {
        if (std::get<Role>(role) != Role::Owner)
            return ApiReply::forbidden(QStringLiteral("Solo un owner può rimuovere un altro owner."));
        // Caller and target are both owners at this point, so a count of 1 means they are the same
        // person; hence the wording of the message.
        if (m_env.storage.ownerCount(workspaceId) <= 1) {
            return ApiReply::conflict(
                QStringLiteral("Sei l’unico owner: nomina un altro owner o elimina il workspace."));
        }
    }
    m_env.storage.deleteMember(workspaceId, userId);
    transaction.commit();
    m_env.events.membersChanged(workspaceId);
    return ApiReply::ok();
}

OrReply<MemberRecord> WorkspaceService::resetTarget(const QString& callerId, const QString& workspaceId,
                                                    const QString& userId) {
    const auto role = require(callerId, workspaceId, Role::Owner);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    // Comes before the loop, which an owner of all their own workspaces would pass.
    if (userId == callerId)
        return ApiReply::invalid(QStringLiteral("Per la tua password usa «Cambia password»."));
    const auto member = m_env.storage.member(workspaceId, userId);
    if (!member)
        return memberNotFound();
    // Whoever resets a password can sign in as that account: only the owner of every workspace it is in may.
    for (const WorkspaceSummary& joined : m_env.storage.workspacesOf(userId)) {
        // A target in workspaces A and B cannot be reset by someone who owns A alone, whether they
        // are an admin of B or unknown there.
        const auto caller = m_env.storage.member(joined.id, callerId);
        if (!caller || caller->role != Role::Owner) {
            return ApiReply::forbidden(QStringLiteral("Questo membro fa parte anche di workspace di cui non sei "
                                                      "owner: la password può cambiarla solo lui."));
        }
    }
    return *member;
}

QFuture<ApiReply> WorkspaceService::resetPassword(const RequestContext& context, const QString& workspaceId,
                                                  const QString& userId) {
    // Copied, because the request context may be gone by the time the continuation below runs.
    const QString callerId = context.userId();
    // Checked before the costly hash, and again below once the hash is there and the workspace is locked.
    const auto target = resetTarget(callerId, workspaceId, userId);
    if (const ApiReply* refused = refusal(target))
        return readyReply(*refused);
    const QString temporary = generateTemporaryPassword();
    // The hash is computed away from the event loop. Passing `this` to then() brings the
    // continuation back to this object's thread and drops it if the object is destroyed first. The
    // plain password travels along in the capture because the reply needs it.
    return m_env.hasher.run([temporary] { return PasswordHasher::hash(temporary); })
        .then(this, [this, callerId, workspaceId, userId, temporary](const QString& hash) {
            Transaction transaction(m_env.storage);
            if (!m_env.storage.lockWorkspace(workspaceId))
                return workspaceNotFound();
            // While the hash was computed, the caller may have lost ownership, or the target may
            // have left or joined a workspace owned by someone else. Only this second result
            // counts.
            const auto target = resetTarget(callerId, workspaceId, userId);
            if (const ApiReply* refused = refusal(target))
                return *refused;
            m_env.storage.setPassword(userId, hash, true);
            // Closed in the same transaction as the new password, so the old sessions and the old
            // password end together; the event follows once both are stored.
            m_env.sessions.closeOthers(userId);
            transaction.commit();
            m_env.events.sessionsClosed(userId);
            return ApiReply::ok({{QStringLiteral("temporaryPassword"), temporary}});
        });
}

ApiReply WorkspaceService::invites(const RequestContext& context, const QString& workspaceId) {
    const auto role = require(context.userId(), workspaceId, Role::Admin);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    QJsonArray list;
    // The current time is passed in so that the storage judges expiry by the same clock that set
    // it.
    for (const InviteRecord& invite : m_env.storage.activeInvites(workspaceId, m_env.clock.nowMs()))
        list.append(inviteJson(invite));
    return ApiReply::ok({{QStringLiteral("invites"), list}});
}

ApiReply WorkspaceService::createInvite(const RequestContext& context, const QString& workspaceId) {
    const auto body = context.jsonBody();
    if (!body)
        return ApiReply::invalid(kBadBody);
    const QString roleText = textField(*body, "role");
    // An absent role, and one that is not a text, arrive here as empty and mean a plain member;
    // any other text has to be a known role.
    const auto inviteRole = roleText.isEmpty() ? std::optional(Role::Member) : parseRole(roleText);
    // Ownership is handed over by an owner changing a role, never by a code that may travel.
    if (!inviteRole || *inviteRole == Role::Owner)
        return ApiReply::invalid(QStringLiteral("Un invito può essere solo per un membro o un admin."));
    // A missing count gives 10 uses and, below, 7 days; a count out of range is refused rather
    // than cut down to the limit.
    const auto uses = boundedCount(*body, QLatin1StringView("uses"), kDefaultInviteUses, kMaxInviteUses);
    if (!uses)
        return ApiReply::invalid(QStringLiteral("Il numero di usi va da 1 a %1.").arg(kMaxInviteUses));
    const auto days = boundedCount(*body, QLatin1StringView("days"), kDefaultInviteDays, kMaxInviteDays);
    if (!days)
        return ApiReply::invalid(QStringLiteral("La durata va da 1 a %1 giorni.").arg(kMaxInviteDays));
    // Counted before the rights are checked, so a call refused below still uses up part of the
    // allowance.
    if (const qint64 wait =
            m_env.limits.take({{QStringLiteral("invites by ") + context.userId(), kInvitesPerAccount},
                               {QStringLiteral("invites from ") + context.clientAddress(), kInvitesPerAddress}}))
        return ApiReply::rateLimited(wait);

    Transaction transaction(m_env.storage);
    const auto role = lockAndRequire(context.userId(), workspaceId, Role::Admin);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    const qint64 now = m_env.clock.nowMs();
    // Shares the transaction with the insert: if no code can be stored, this clean-up is not
    // committed either.
    m_env.storage.deleteSpentInvites(workspaceId, now);
    // The code stays empty until the loop fills it. One reading of the clock serves both times, so
    // 7 days expire exactly 604,800,000 ms after creation.
    InviteRecord invite{QString(), workspaceId, *inviteRole, *uses, now + *days * kDayMs, context.userId(), now};
    for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        invite.code = generateInviteCode();
        // False means the code is already taken; the next round draws another, up to kCodeAttempts
        // times.
        if (m_env.storage.insertInvite(invite)) {
            transaction.commit();
            return ApiReply::created({{QStringLiteral("invite"), inviteJson(invite)}});
        }
    }
    // Only reachable when the code space is nearly full: millions of live codes.
    return ApiReply::internalError();
}

ApiReply WorkspaceService::revokeInvite(const RequestContext& context, const QString& workspaceId,
                                        const QString& code) {
    Transaction transaction(m_env.storage);
    const auto role = lockAndRequire(context.userId(), workspaceId, Role::Admin);
    if (const ApiReply* refused = refusal(role))
        return *refused;
    // Normalized as in acceptInvite(), so a code is found here in the same spellings. The
    // workspace id keeps an admin from revoking a code that belongs elsewhere.
    if (!m_env.storage.deleteInvite(workspaceId, normalizeInviteCode(code)))
        return ApiReply::notFound(QStringLiteral("Codice invito non trovato."));
    transaction.commit();
    return ApiReply::ok();
}

ApiReply WorkspaceService::acceptInvite(const RequestContext& context) {
    const auto body = context.jsonBody();
    if (!body)
        return ApiReply::invalid(kBadBody);
    // Empty input is turned away before the throttle, so it does not count as a wrong guess.
    const QString code = normalizeInviteCode(textField(*body, "code"));
    if (code.isEmpty())
        return ApiReply::invalid(QStringLiteral("Inserisci il codice invito."));
    // Codes are short enough to guess at: wrong ones count like wrong passwords.
    qint64 retryAfter = 0;
    // Counted by account and by address. Only the way through to the end calls succeeded() on the
    // attempt; the returns for a wrong code leave without it.
    const auto attempt =
        m_env.throttle.begin(QStringLiteral("invite:") + context.userId(), context.clientAddress(), &retryAfter);
    if (!attempt)
        return ApiReply::rateLimited(retryAfter);
    const qint64 now = m_env.clock.nowMs();
    // Read without a lock, since only the invite tells which workspace to lock. It is a first
    // look; consumeInvite() decides.
    const auto invite = m_env.storage.activeInvite(code, now);
    if (!invite)
        return inviteNotFound();
    Transaction transaction(m_env.storage);
    // Fails when the workspace was deleted since the look above; the caller gets the same answer
    // as for an unknown code.
    if (!m_env.storage.lockWorkspace(invite->workspaceId))
        return inviteNotFound();
    // A member who enters the code again keeps their role and leaves the use to someone else.
    const bool alreadyMember = m_env.storage.member(invite->workspaceId, context.userId()).has_value();
    if (!alreadyMember) {
        // Two people may both have found the last use of a code above. The lock lets them through
        // one at a time, and the second gets false here and does not join.
        if (!m_env.storage.consumeInvite(code, now))
            return inviteNotFound();
        m_env.storage.insertMember(invite->workspaceId, context.userId(), invite->role, now);
    }
    const auto summary = m_env.storage.workspaceOf(context.userId(), invite->workspaceId);
    transaction.commit();
    // A code entered again changed no membership, so there is nothing to announce.
    if (!alreadyMember)
        m_env.events.membersChanged(invite->workspaceId);
    attempt->succeeded();
    return ApiReply::ok({{QStringLiteral("workspace"), workspaceJson(*summary)}});
}

} // namespace velaro::server
