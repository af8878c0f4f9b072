#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace velaro::server {

// The server's log: one JSON object per line for each request and event, on standard error when the program
// runs (tests run servers in-process and leave it off, or catch it). What goes in is never a secret: requests
// are logged by their route pattern, never by path or query (the live channel's token travels in its query),
// and no handler logs a body, a header, a password or a key.
namespace eventlog {

using Sink = std::function<void(const QByteArray& line)>;

// Where lines go from now on; an empty sink turns the log off.
void setSink(Sink sink);
// Lines to standard error, and Qt's own messages (warnings of the libraries and ours) as lines too.
void toStandardError();
// `event` names what happened; `fields` say the rest. Adds the time and the event.
void write(const QString& event, QJsonObject fields = {});

} // namespace eventlog

} // namespace velaro::server
