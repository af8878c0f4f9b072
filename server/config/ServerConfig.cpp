#include "server/config/ServerConfig.h"

#include "server/storage/DatabaseUrl.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <functional>

namespace velaro::server {

namespace {

using Apply = std::function<std::optional<QString>(ServerConfig&, const QString&)>;

struct Setting {
    QString name;
    QString defaultValue;
    QString help;
    Apply apply; // the problem with the value, or nullopt once applied
};

std::optional<QString> applyListen(ServerConfig& config, const QString& value) {
    // "host:port", "[v6]:port"
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\[?([^\[\]]+?)\]?:(\d{1,5}))")));
    const QRegularExpressionMatch match = pattern.match(value);
    const QHostAddress address(match.captured(1) == u"localhost" ? QStringLiteral("127.0.0.1") : match.captured(1));
    const uint port = match.captured(2).toUInt();
    if (!match.hasMatch() || address.isNull() || port > 65535)
        return QStringLiteral("expected address:port, e.g. 127.0.0.1:8787 or 0.0.0.0:8787");
    config.listenAddress = address;
    config.listenPort = quint16(port);
    return std::nullopt;
}

std::optional<QString> applySignup(ServerConfig& config, const QString& value) {
    for (SignupMode mode : {SignupMode::Open, SignupMode::Invite, SignupMode::Closed}) {
        if (value == signupModeName(mode)) {
            config.signup = mode;
            return std::nullopt;
        }
    }
    return QStringLiteral("expected open, invite or closed");
}

std::optional<QString> applyMetrics(ServerConfig& config, const QString& value) {
    const QList<std::pair<QString, MetricsAccess>> names = {{QStringLiteral("loopback"), MetricsAccess::Loopback},
                                                            {QStringLiteral("open"), MetricsAccess::Open},
                                                            {QStringLiteral("off"), MetricsAccess::Off}};
    for (const auto& [name, access] : names) {
        if (value == name) {
            config.metrics = access;
            return std::nullopt;
        }
    }
    return QStringLiteral("expected loopback, open or off");
}

std::optional<QString> applyDatabase(ServerConfig& config, const QString& value) {
    QString problem;
    if (!value.isEmpty() && !DatabaseUrl::parse(value, &problem))
        return problem;
    config.databaseUrl = value;
    return std::nullopt;
}

std::optional<QString> applyProxy(ServerConfig& config, const QString& value) {
    if (value.isEmpty()) {
        config.trustedProxy.reset();
        return std::nullopt;
    }
    const QHostAddress address(value);
    if (address.isNull())
        return QStringLiteral("expected an IP address");
    config.trustedProxy = address;
    return std::nullopt;
}

Apply assignBytes(qint64 ServerConfig::*member) {
    return [member](ServerConfig& config, const QString& value) -> std::optional<QString> {
        bool ok = false;
        const qint64 bytes = value.toLongLong(&ok);
        if (!ok || bytes < 1024)
            return QStringLiteral("expected a number of bytes, at least 1024");
        config.*member = bytes;
        return std::nullopt;
    };
}

Apply assignSeconds(int ServerConfig::*member) {
    return [member](ServerConfig& config, const QString& value) -> std::optional<QString> {
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (!ok || seconds < 1 || seconds > 24 * 60 * 60)
            return QStringLiteral("expected a number of seconds, from 1 to 86400");
        config.*member = seconds * 1000;
        return std::nullopt;
    };
}

std::optional<QString> applyConnectionCap(ServerConfig& config, const QString& value) {
    bool ok = false;
    const int connections = value.toInt(&ok);
    if (!ok || connections < 1)
        return QStringLiteral("expected a number of connections, at least 1");
    config.maxConnectionsPerAddress = connections;
    return std::nullopt;
}

std::optional<QString> applyRegistrationLimit(ServerConfig& config, const QString& value) {
    bool ok = false;
    const int registrations = value.toInt(&ok);
    if (!ok || registrations < 1)
        return QStringLiteral("expected a number of registrations, at least 1");
    config.registrationsPerAddress = registrations;
    return std::nullopt;
}

std::optional<QString> applyAiLimit(ServerConfig& config, const QString& value) {
    bool ok = false;
    const int limit = value.toInt(&ok);
    if (!ok || limit < 0)
        return QStringLiteral("expected a number of requests, 0 to turn the assistant off");
    config.aiDailyLimit = limit;
    return std::nullopt;
}

std::optional<QString> applyAiBaseUrl(ServerConfig& config, const QString& value) {
    QString base = value;
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base, QUrl::StrictMode);
    if (!base.isEmpty() &&
        (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https")))
        return QStringLiteral("expected an http(s) address such as https://api.openai.com/v1");
    config.aiBaseUrl = base;
    return std::nullopt;
}

Apply assign(QString ServerConfig::*member) {
    return [member](ServerConfig& config, const QString& value) -> std::optional<QString> {
        config.*member = value;
        return std::nullopt;
    };
}

const QList<Setting>& settings() {
    static const QList<Setting> table = {
        {QStringLiteral("VELARO_LISTEN"), QStringLiteral("127.0.0.1:8787"),
         QStringLiteral("address:port to listen on; 0.0.0.0:8787 opens it to the network"), applyListen},
        {QStringLiteral("VELARO_SERVER_DATA"), QStringLiteral("./velaro-server-data"),
         QStringLiteral("data directory; holds the SQLite database"), assign(&ServerConfig::dataDirectory)},
        {QStringLiteral("DATABASE_URL"), QString(),
         QStringLiteral("postgres://user:password@host:5432/database to use PostgreSQL (several server processes "
                        "may share it); empty: SQLite in the data directory"),
         applyDatabase},
        {QStringLiteral("VELARO_SIGNUP"), QStringLiteral("open"),
         QStringLiteral("open: anyone reaching the server may create an account; invite: only with a valid invite "
                        "code, which also joins its workspace; closed: nobody (add accounts with velaro-server user "
                        "add)"),
         applySignup},
        {QStringLiteral("VELARO_TLS_CERT"), QString(),
         QStringLiteral("PEM certificate (chain) file: serve HTTPS; needs VELARO_TLS_KEY"),
         assign(&ServerConfig::tlsCertificate)},
        {QStringLiteral("VELARO_TLS_KEY"), QString(), QStringLiteral("PEM private key file of the certificate"),
         assign(&ServerConfig::tlsKey)},
        {QStringLiteral("VELARO_TRUSTED_PROXY"), QString(),
         QStringLiteral("IP address of a reverse proxy whose X-Forwarded-For names the client (login limits "
                        "count per client address)"),
         applyProxy},
        {QStringLiteral("VELARO_METRICS"), QStringLiteral("loopback"),
         QStringLiteral("who may read the Prometheus metrics at /metrics: loopback (clients on this machine, not "
                        "through the trusted proxy), open (anyone who reaches the server) or off"),
         applyMetrics},
        {QStringLiteral("VELARO_MAX_BODY"), QStringLiteral("2097152"),
         QStringLiteral("largest request body in bytes; larger requests get 413"),
         assignBytes(&ServerConfig::maxBodyBytes)},
        {QStringLiteral("VELARO_MAX_SOCKET_MESSAGE"), QStringLiteral("16777216"),
         QStringLiteral("largest message (and frame) of the live channel in bytes; a larger one closes the socket "
                        "with 1009 before it is read"),
         assignBytes(&ServerConfig::maxSocketMessageBytes)},
        {QStringLiteral("VELARO_HEADER_TIMEOUT"), QStringLiteral("10"),
         QStringLiteral("seconds a request may take to send its headers; then 408 and the connection closes"),
         assignSeconds(&ServerConfig::headerTimeoutMs)},
        {QStringLiteral("VELARO_BODY_TIMEOUT"), QStringLiteral("60"),
         QStringLiteral("seconds a request may take to send its body once its headers are in"),
         assignSeconds(&ServerConfig::bodyTimeoutMs)},
        {QStringLiteral("VELARO_IDLE_TIMEOUT"), QStringLiteral("60"),
         QStringLiteral("seconds a kept-alive connection may wait for its next request (live-channel sockets are "
                        "not timed)"),
         assignSeconds(&ServerConfig::idleTimeoutMs)},
        {QStringLiteral("VELARO_MAX_CONNECTIONS_PER_ADDRESS"), QStringLiteral("256"),
         QStringLiteral("open connections one client address may hold, live-channel sockets included (the trusted "
                        "proxy's are not counted)"),
         applyConnectionCap},
        {QStringLiteral("VELARO_REGISTRATIONS_PER_ADDRESS"), QStringLiteral("20"),
         QStringLiteral("accounts one client address may register in an hour (behind the trusted proxy, the "
                        "address it names)"),
         applyRegistrationLimit},
        {QStringLiteral("VELARO_AI_DAILY_LIMIT"), QStringLiteral("200"),
         QStringLiteral("assistant requests per user and day; 0 turns the assistant off"), applyAiLimit},
        {QStringLiteral("VELARO_AI_MAX_BODY"), QStringLiteral("8388608"),
         QStringLiteral("largest assistant request body in bytes (meeting transcripts are long)"),
         assignBytes(&ServerConfig::aiMaxBodyBytes)},
        {QStringLiteral("AI_BASE_URL"), QString(),
         QStringLiteral("OpenAI-compatible API address, e.g. https://api.openai.com/v1; empty: the built-in trial "
                        "assistant answers with canned replies"),
         applyAiBaseUrl},
        {QStringLiteral("AI_API_KEY"), QString(), QStringLiteral("API key of that provider (never logged)"),
         assign(&ServerConfig::aiApiKey)},
        {QStringLiteral("AI_MODEL"), QString(), QStringLiteral("model name at that provider; needed with AI_BASE_URL"),
         assign(&ServerConfig::aiModel)},
    };
    return table;
}

// KEY=VALUE lines; blank lines and # comments skipped; an optional "export " prefix; values may be quoted.
std::optional<QHash<QString, QString>> parseDotenv(const QString& text, QString* error) {
    QHash<QString, QString> values;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u"export "))
            line = line.mid(7).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) {
            *error = QStringLiteral(".env line %1: expected KEY=VALUE").arg(i + 1);
            return std::nullopt;
        }
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        values.insert(line.left(equals).trimmed(), value);
    }
    return values;
}

} // namespace

QString signupModeName(SignupMode mode) {
    switch (mode) {
    case SignupMode::Open:
        return QStringLiteral("open");
    case SignupMode::Invite:
        return QStringLiteral("invite");
    case SignupMode::Closed:
        break;
    }
    return QStringLiteral("closed");
}

std::optional<ServerConfig> ServerConfig::load(const QProcessEnvironment& environment, const QString& dotenv,
                                               QString* error) {
    const auto fileValues = parseDotenv(dotenv, error);
    if (!fileValues)
        return std::nullopt;
    ServerConfig config;
    for (const Setting& setting : settings()) {
        std::optional<QString> value;
        if (environment.contains(setting.name))
            value = environment.value(setting.name);
        else if (fileValues->contains(setting.name))
            value = fileValues->value(setting.name);
        if (!value)
            continue;
        if (const auto problem = setting.apply(config, value->trimmed())) {
            *error = QStringLiteral("%1: %2").arg(setting.name, *problem);
            return std::nullopt;
        }
    }
    for (auto it = fileValues->begin(); it != fileValues->end(); ++it) {
        const bool known = std::any_of(settings().begin(), settings().end(),
                                       [&](const Setting& setting) { return setting.name == it.key(); });
        if (!known && it.key().startsWith(u"VELARO_")) {
            *error = QStringLiteral(".env: unknown setting %1").arg(it.key());
            return std::nullopt;
        }
    }
    if (!config.aiBaseUrl.isEmpty() && config.aiModel.isEmpty()) {
        *error = QStringLiteral("AI_BASE_URL needs AI_MODEL");
        return std::nullopt;
    }
    if (config.tlsCertificate.isEmpty() != config.tlsKey.isEmpty()) {
        *error = QStringLiteral("VELARO_TLS_CERT and VELARO_TLS_KEY go together");
        return std::nullopt;
    }
    return config;
}

QString ServerConfig::settingsHelp() {
    QString text;
    for (const Setting& setting : settings()) {
        text += QStringLiteral("  %1\n      %2\n").arg(setting.name, setting.help);
        if (!setting.defaultValue.isEmpty())
            text += QStringLiteral("      default: %1\n").arg(setting.defaultValue);
    }
    return text;
}

} // namespace velaro::server
