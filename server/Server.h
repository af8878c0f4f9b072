#pragma once

#include "core/time/Clock.h"
#include "server/auth/LoginThrottle.h"
#include "server/auth/PasswordHasher.h"
#include "server/auth/Sessions.h"
#include "server/config/ServerConfig.h"
#include "server/monitor/Metrics.h"
#include "server/storage/Storage.h"

#include <QHttpServer>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace velaro::server {

class HttpListener;
class Routes;
class SyncHub;
struct ApiEnvironment;

// One velaro-server: storage, accounts and workspaces behind the HTTP API. Everything but password hashing
// runs on the thread that created it.
class Server : public QObject {
public:
    explicit Server(ServerConfig config, const Clock& clock = systemClock());
    ~Server() override;

    // Opens (and migrates) the storage and starts listening; the reason when it cannot.
    std::optional<QString> start();
    // Without listening: opens the storage and creates an account whose temporary password must be changed at
    // the first sign-in. The password, or the reason there is none.
    std::variant<QString, std::runtime_error> addUser(const QString& email, const QString& name);
    // Stops gracefully: accepts no more connections, lets the requests under way finish, closes the live
    // sockets with 1001 (going away) once what they sent is answered, and flushes the storage; then calls
    // `stopped`. Past `graceMs` it stops without waiting any longer.
    void shutdown(std::function<void()> stopped, int graceMs = 30000);
    // The port listened on: the configured one, or the one chosen for port 0.
    quint16 port() const;
    QString storageDescription() const;

private:
    std::optional<QString> listen();

    ServerConfig m_config;
    const Clock& m_clock;
    std::unique_ptr<Storage> m_storage;
    Sessions m_sessions;
    PasswordHasher m_hasher;
    RateLimits m_limits;
    LoginThrottle m_throttle;
    Metrics m_metrics;
    std::unique_ptr<SyncHub> m_hub;
    std::unique_ptr<ApiEnvironment> m_environment;
    std::unique_ptr<Routes> m_routes;
    QHttpServer m_http;
    HttpListener* m_listener = nullptr;
};

} // namespace velaro::server
