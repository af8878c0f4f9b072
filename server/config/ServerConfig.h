#pragma once

#include <QHostAddress>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace velaro::server {

// Who may create an account: anyone; only the holder of a valid invite code (which also joins its workspace);
// nobody (the operator adds accounts with `velaro-server user add`).
enum class SignupMode { Open, Invite, Closed };

QString signupModeName(SignupMode mode);

// Who may read /metrics: only clients on this machine (not through the trusted proxy), anyone, or nobody.
enum class MetricsAccess { Loopback, Open, Off };

// The server's settings: environment variables, else lines of a `.env` file in the working directory, else
// the defaults. Every setting is listed in settingsHelp().
struct ServerConfig {
    QHostAddress listenAddress = QHostAddress::LocalHost;
    quint16 listenPort = 8787;
    QString dataDirectory = QStringLiteral("./velaro-server-data");
    QString databaseUrl; // empty: SQLite in the data directory
    SignupMode signup = SignupMode::Open;
    QString tlsCertificate;
    QString tlsKey;
    // Requests from this address may name the client in X-Forwarded-For (a reverse proxy in front).
    std::optional<QHostAddress> trustedProxy;
    MetricsAccess metrics = MetricsAccess::Loopback;
    qint64 maxBodyBytes = 2 * 1024 * 1024;
    // The largest message (and frame) of the live channel: a push of 500 records fits well below it.
    qint64 maxSocketMessageBytes = 16 * 1024 * 1024;
    // How long a request may take to send its headers, then its body, and how long a connection may idle
    // between requests; how many connections one client address may hold open.
    int headerTimeoutMs = 10 * 1000;
    int bodyTimeoutMs = 60 * 1000;
    int idleTimeoutMs = 60 * 1000;
    int maxConnectionsPerAddress = 256;
    // Accounts one client address may register in an hour: an office behind one address signs up together,
    // a script may not fill the database.
    int registrationsPerAddress = 20;
    // The assistant: requests per user and local day (0 turns it off), the largest request body (transcripts
    // are long), and an OpenAI-compatible chat-completions provider; without a base URL the trial provider
    // answers.
    int aiDailyLimit = 200;
    qint64 aiMaxBodyBytes = 8 * 1024 * 1024;
    QString aiBaseUrl;
    QString aiApiKey; // never logged nor sent back
    QString aiModel;

    // The settings of `environment` over those of `dotenv` (the text of a .env file); the first problem found
    // goes to `error`.
    static std::optional<ServerConfig> load(const QProcessEnvironment& environment, const QString& dotenv,
                                            QString* error);
    // The --help text: every setting with its default.
    static QString settingsHelp();

    bool usesTls() const { return !tlsCertificate.isEmpty(); }
    bool assistantEnabled() const { return aiDailyLimit > 0; }
};

} // namespace velaro::server
