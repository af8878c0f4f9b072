/*
 * Joins the HTTP routes, the live channel and the storage into one server and takes it from start
 * to stop. The constructor only wires the parts; start() opens the main storage and then the port,
 * in that order, so no request arrives before the storage is open. addUser() is a separate way in
 * that opens the storage itself and needs no listener. shutdown() stops the intake, polls from the
 * event loop until work has died down or the grace period is over, then closes the storage and
 * calls back.
 */
#include "server/Server.h"

#include "core/util/Ids.h"
#include "core/util/Text.h"
#include "core/util/Validation.h"
#include "server/api/ApiEnvironment.h"
#include "server/auth/Secrets.h"
#include "server/http/HttpListener.h"
#include "server/http/Routes.h"
#include "server/monitor/EventLog.h"
#include "server/rules/Rules.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"
#include "server/sync/SyncHub.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace velaro::server {

namespace {

// Headers and framing on top of the largest body.
constexpr qint64 kHeaderAllowance = 64 * 1024;

// How long a stop waits with nothing under way before it closes the storage.
constexpr qint64 kQuietBeforeStopMs = 200;

// An empty databaseUrl selects SQLite in the data directory, anything else PostgreSQL. Each call
// builds a separate Storage object: the constructor takes one for the server and two more for the
// hub.
std::unique_ptr<Storage> createStorage(const ServerConfig& config) {
    if (config.databaseUrl.isEmpty())
        return std::make_unique<SqliteStorage>(config.dataDirectory);
    QString error;
    // The configuration was checked when it was loaded.
    return std::make_unique<PostgresStorage>(*DatabaseUrl::parse(config.databaseUrl, &error));
}

// An empty file gives an empty array, not nullopt, so loadTls reports it as holding no certificate
// or key instead of as unreadable.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The TLS setup of the certificate and key files, or the problem with them.
std::variant<QSslConfiguration, QString> loadTls(const ServerConfig& config) {
    if (!QSslSocket::supportsSsl())
        return QStringLiteral("TLS is not available: no TLS backend for Qt Network is installed");
    const auto certificateData = readFile(config.tlsCertificate);
    const auto keyData = readFile(config.tlsKey);
    // When neither file can be read the message names the certificate; the key is named once the
    // certificate was read.
    if (!certificateData || !keyData)
        return QStringLiteral("cannot read %1").arg(certificateData ? config.tlsKey : config.tlsCertificate);
    const QList<QSslCertificate> chain = QSslCertificate::fromData(*certificateData, QSsl::Pem);
    if (chain.isEmpty())
        return QStringLiteral("%1 holds no PEM certificate").arg(config.tlsCertificate);
    QSslKey key;
    // QSslKey has to be told the algorithm and is null when the data does not fit, so each is
    // tried in turn: an EC key fails as RSA and loads on the second pass. No passphrase is given,
    // so an encrypted key ends up null too.
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(*keyData, algorithm, QSsl::Pem);
        if (!key.isNull())
            break;
    }
    if (key.isNull())
        return QStringLiteral("%1 holds no PEM private key (RSA or EC, unencrypted)").arg(config.tlsKey);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

} // namespace

// The initialisers read members set before them (m_config, not the moved-from parameter, then
// *m_storage). C++ runs them in declaration order, so the header has to declare them in a matching
// order.
Server::Server(ServerConfig config, const Clock& clock)
    : m_config(std::move(config)), m_clock(clock), m_storage(createStorage(m_config)), m_sessions(*m_storage, m_clock),
      m_limits(*m_storage, m_clock), m_throttle(m_limits),
      m_hub(std::make_unique<SyncHub>(*m_storage, createStorage(m_config), createStorage(m_config), m_sessions,
                                      m_metrics, m_config.maxSocketMessageBytes)),
      m_environment(std::make_unique<ApiEnvironment>(ApiEnvironment{m_config, m_clock, *m_storage, m_sessions, m_hasher,
                                                                    m_limits, m_throttle, *m_hub, m_metrics})),
      m_routes(std::make_unique<Routes>(*m_environment, this)) {
    m_routes->registerAll(m_http);
    // The live channel shares the HTTP port: the HTTP server hands over every accepted upgrade.
    connect(&m_http, &QHttpServer::newWebSocketConnection, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is drained.
        while (m_http.hasPendingWebSocketConnections())
            m_hub->accept(m_http.nextPendingWebSocketConnection());
    });
}

// Defaulted here, where the includes make SyncHub, ApiEnvironment and Routes complete types, as
// deleting them through unique_ptr requires.
Server::~Server() = default;

std::optional<QString> Server::start() {
    try {
        m_storage->open();
    } catch (const StorageError& error) {
        return QString::fromStdString(error.what());
    }
    return listen();
}

// Returns the temporary password on success; the user record receives just its hash, so the caller
// has to pass the text on. Validation runs on the normalized values, the same ones that are
// stored.
std::variant<QString, std::runtime_error> Server::addUser(const QString& email, const QString& name) {
    const QString normalizedEmail = normalizeEmail(email);
    const QString cleanedName = cleanName(name);
    if (const auto problem = validateEmail(normalizedEmail))
        return std::runtime_error(problem->toStdString());
    if (const auto problem = validateName(cleanedName))
        return std::runtime_error(problem->toStdString());
    try {
        m_storage->open();
        const QString temporary = generateTemporaryPassword();
        const UserRecord user{newId(QStringLiteral("u"), m_clock),
                              normalizedEmail,
                              cleanedName,
                              PasswordHasher::hash(temporary),
                              true,
                              m_clock.nowMs()};
        if (!m_storage->insertUser(user))
            return std::runtime_error(
                QStringLiteral("an account with the email %1 exists already").arg(normalizedEmail).toStdString());
        return temporary;
    } catch (const StorageError& error) {
        return error;
    }
}

std::optional<QString> Server::listen() {
    std::optional<QSslConfiguration> tls;
    if (m_config.usesTls()) {
        auto loaded = loadTls(m_config);
        if (const auto* problem = std::get_if<QString>(&loaded))
            return *problem;
        tls = std::get<QSslConfiguration>(loaded);
    }
    // Filled by position, so the order must follow the fields of ConnectionLimits. A body limit of
    // 1,048,576 bytes becomes 1,114,112 with the allowance, leaving room for headers around a body
    // of full size.
    const ConnectionLimits limits{m_config.maxBodyBytes + kHeaderAllowance,
                                  m_config.aiMaxBodyBytes + kHeaderAllowance,
                                  m_config.headerTimeoutMs,
                                  m_config.bodyTimeoutMs,
                                  m_config.idleTimeoutMs,
                                  m_config.maxConnectionsPerAddress,
                                  m_config.trustedProxy};
    m_listener = new HttpListener(limits, tls, this);
    if (!m_listener->listen(m_config.listenAddress, m_config.listenPort)) {
        return QStringLiteral("cannot listen on %1:%2: %3")
            .arg(m_config.listenAddress.toString())
            .arg(m_config.listenPort)
            .arg(m_listener->errorString());
    }
    // QHttpServer expects a server that is already listening, so this comes after listen()
    // succeeded.
    m_http.bind(m_listener);
    return std::nullopt;
}

// Returns at once; `stopped` runs later from a timer, so the event loop must keep running. With a
// grace of 5000 ms, work that ends at 500 ms leads to a stop near 700 ms, while a request that
// hangs is abandoned near 5000 ms.
void Server::shutdown(std::function<void()> stopped, int graceMs) {
    eventlog::write(QStringLiteral("stopping"), {{QStringLiteral("requests"), m_routes->requestsUnderWay()},
                                                 {QStringLiteral("sockets"), int(m_hub->openSockets())}});
    if (m_listener)
        m_listener->close();
    m_hub->shutdown();
    const QDeadlineTimer deadline(graceMs);
    auto* wait = new QTimer(this);
    wait->setInterval(10);
    // Nothing under way for a while, not just at one check: a client that sends its next request on a kept-alive
    // connection as soon as the last answer is back is served too, not met by a closed storage.
    QElapsedTimer quiet;
    quiet.start();
    // The lambda owns its copy of `quiet`, which keeps the start time and is restarted across
    // ticks, hence mutable.
    connect(wait, &QTimer::timeout, this, [this, wait, deadline, quiet, stopped = std::move(stopped)]() mutable {
        const int requests = m_routes->requestsUnderWay();
        const qsizetype sockets = m_hub->openSockets();
        if (requests > 0 || sockets > 0)
            quiet.restart();
        if (quiet.elapsed() < kQuietBeforeStopMs && !deadline.hasExpired())
            return;
        // Deferred because this code runs inside the timer's own signal.
        wait->deleteLater();
        try {
            m_storage->close();
        } catch (const StorageError& error) {
            // A failed close is logged and the stop goes on, so `stopped` is still called.
            qWarning().noquote() << "closing the storage failed:" << error.what();
        }
        // The counts come from this last check and are above zero just when the deadline ended the
        // wait.
        eventlog::write(QStringLiteral("stopped"), {{QStringLiteral("abandonedRequests"), requests},
                                                    {QStringLiteral("abandonedSockets"), int(sockets)}});
        stopped();
    });
    wait->start();
}

quint16 Server::port() const {
    // Gives the port actually bound, so a listenPort of 0 shows the one the system picked; 0
    // before listen() has run.
    return m_listener ? m_listener->serverPort() : 0;
}

QString Server::storageDescription() const {
    return m_storage->describe();
}

} // namespace velaro::server
