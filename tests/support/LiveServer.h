#pragma once

#include "tests/support/AccountRequests.h"
#include "tests/support/ServerProcess.h"

#include <QHash>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <optional>

namespace velaro::test {

// Starts `server` (the extra environment, if any, goes to LiveServer::start) and fails the test with the reason
// when it does not start.
#define VELARO_START_LIVE_SERVER(server, ...)                                                                          \
    do {                                                                                                               \
        const auto startFailure = (server).start(__VA_ARGS__);                                                         \
        QVERIFY2(!startFailure, qPrintable(startFailure.value_or(QString())));                                         \
    } while (false)

struct LiveReply {
    int status = 0; // 0: no HTTP answer
    QJsonObject json;
};

// The built velaro-server program on a free loopback port, over SQLite in a temporary folder of its own, for tests
// of the client against the real server. Set-up requests go over real HTTP and wait for their answer.
class LiveServer {
public:
    LiveServer();
    ~LiveServer();
    LiveServer(const LiveServer&) = delete;
    LiveServer& operator=(const LiveServer&) = delete;

    // Starts the program; `environment` adds or replaces settings, such as VELARO_AI_DAILY_LIMIT (the assistant's
    // daily quota, 0 turns it off), AI_BASE_URL (empty: the built-in trial assistant) or VELARO_SIGNUP. The reason
    // when it does not start.
    std::optional<QString> start(const QHash<QString, QString>& environment = {});
    void stop();

    // "http://127.0.0.1:{port}"
    QString url() const;
    quint16 port() const { return m_process.port; }

    LiveReply call(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                   const QString& token = {});
    // A new account with a unique email, signed in; fails the test when registering does not work.
    Account registerAccount(const QString& name = QStringLiteral("Giulia Neri"),
                            const QString& password = QStringLiteral("segreta-123"));
    // A new team workspace of `owner`; its id.
    QString createWorkspace(const Account& owner, const QString& name = QStringLiteral("Team Prodotto"));
    // A new invite code of `workspace` for the role, made by `owner`.
    QString inviteCode(const Account& owner, const QString& workspace, const QString& role = QStringLiteral("member"));
    // `member` joins with a new code of `owner` and then gets `role` from the owner.
    void addMember(const Account& owner, const QString& workspaceId, const Account& member,
                   const QString& role = QStringLiteral("member"));

private:
    QTemporaryDir m_workDir;
    ServerProcess m_process;
    QNetworkAccessManager m_network;
    int m_accounts = 0;
};

} // namespace velaro::test
