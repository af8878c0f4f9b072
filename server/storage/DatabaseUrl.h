#pragma once

#include <QString>

#include <optional>

namespace velaro::server {

// A PostgreSQL address in libpq's URL form: postgres://user:password@host:port/database?key=value. A `host`
// in the query (a socket folder) wins over the URL's host; every other query pair goes to libpq unchanged.
struct DatabaseUrl {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database;
    QString options; // libpq "key=value" pairs separated by ';', as QtSql takes them

    static bool isPostgres(const QString& text);
    // The reason in `error` when the text is not a usable address.
    static std::optional<DatabaseUrl> parse(const QString& text, QString* error);

    // The address without its password, for logs.
    QString redacted() const;
    // The same server and credentials with another database.
    DatabaseUrl withDatabase(const QString& name) const;
    QString toString() const;
};

} // namespace velaro::server
