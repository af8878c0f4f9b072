#include "server/storage/DatabaseUrl.h"

#include <QUrl>
#include <QUrlQuery>

namespace velaro::server {

bool DatabaseUrl::isPostgres(const QString& text) {
    return text.startsWith(u"postgres://") || text.startsWith(u"postgresql://");
}

std::optional<DatabaseUrl> DatabaseUrl::parse(const QString& text, QString* error) {
    const QUrl url(text, QUrl::StrictMode);
    if (!isPostgres(text) || !url.isValid()) {
        *error = QStringLiteral("not a postgres:// address");
        return std::nullopt;
    }
    DatabaseUrl result;
    result.host = url.host(QUrl::FullyDecoded);
    result.port = url.port(5432);
    result.user = url.userName(QUrl::FullyDecoded);
    result.password = url.password(QUrl::FullyDecoded);
    result.database = url.path(QUrl::FullyDecoded).mid(1);
    if (result.database.isEmpty() || result.database.contains(u'/')) {
        *error = QStringLiteral("the address names no database (postgres://user@host:port/database)");
        return std::nullopt;
    }
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == u"host") {
            result.host = value;
        } else if (key.contains(u'=') || key.contains(u';') || value.contains(u';') || value.contains(u' ')) {
            *error = QStringLiteral("unsupported option \"%1\" in the address").arg(key);
            return std::nullopt;
        } else {
            options.append(key + u'=' + value);
        }
    }
    result.options = options.join(u';');
    return result;
}

QString DatabaseUrl::redacted() const {
    DatabaseUrl copy = *this;
    copy.password.clear();
    return copy.toString();
}

DatabaseUrl DatabaseUrl::withDatabase(const QString& name) const {
    DatabaseUrl copy = *this;
    copy.database = name;
    return copy;
}

QString DatabaseUrl::toString() const {
    QUrl url;
    url.setScheme(QStringLiteral("postgres"));
    url.setUserName(user);
    url.setPassword(password);
    QUrlQuery query;
    // A socket folder cannot stand in the host part of a URL.
    if (host.startsWith(u'/'))
        query.addQueryItem(QStringLiteral("host"), host);
    else
        url.setHost(host);
    url.setPort(port);
    url.setPath(u'/' + database);
    for (const QString& option : options.split(u';', Qt::SkipEmptyParts))
        query.addQueryItem(option.section(u'=', 0, 0), option.section(u'=', 1));
    url.setQuery(query);
    return url.toString();
}

} // namespace velaro::server
