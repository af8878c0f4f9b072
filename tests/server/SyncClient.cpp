/*
 * Plays one client of the live channel over a WebSocket. Each incoming message goes through
 * received(), which first applies "changes" to m_entities and m_version and then puts the message
 * in m_inbox, where take() and answerTo() look for it. Waiting polls a condition inside a nested
 * event loop, and a set m_closeCode ends most waits early. open() comes before anything is sent.
 * The free functions at the end build operations and read out messages.
 */
#include "SyncClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTimer>
#include <QUrlQuery>

namespace velaro::server::test {

namespace {

// Only a guard against a hung test: messages come in milliseconds.
constexpr int kGuardMs = 20000;

// Kind and id together form the key, so kind "a" with id "7" gives "a:7" and the same id under
// another kind is a different entity.
QString keyOf(const QJsonObject& change) {
    return change.value(QStringLiteral("kind")).toString() + u':' + change.value(QStringLiteral("id")).toString();
}

} // namespace

SyncClient::SyncClient() {
    m_socket.setProxy(QNetworkProxy::NoProxy);
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, &m_socket,
                     [this](const QString& text) { received(text); });
    QObject::connect(&m_socket, &QWebSocket::disconnected, &m_socket,
                     [this] { m_closeCode = int(m_socket.closeCode()); });
}

SyncClient::~SyncClient() {
    // Drops the connection without a closing handshake. Done here, while the other fields still
    // exist, because the disconnected handler writes to m_closeCode.
    m_socket.abort();
}

bool SyncClient::waitFor(const std::function<bool()>& done) {
    // `done` may take what it waited for: it is not called again once it said yes.
    bool finished = done();
    if (finished)
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Polling works because messages are delivered inside this loop and change what `done`
        // looks at.
        if (!finished && done()) {
            finished = true;
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(kGuardMs, &loop, &QEventLoop::quit);
    loop.exec();
    return finished;
}

bool SyncClient::open(quint16 port, const QString& token, const QString& workspace) {
    // A close code left from an earlier connection would end the waits at once, and old messages
    // could pass for new ones. Entities and version stay, so a reopened client can say hello from
    // where it was.
    m_closeCode.reset();
    m_inbox.clear();
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
    QUrlQuery query;
    // QUrlQuery expects encoded values; a token "a+b" goes out as "a%2Bb", and a '&' in it does
    // not start a new parameter.
    query.addQueryItem(QStringLiteral("token"), QString::fromUtf8(QUrl::toPercentEncoding(token)));
    query.addQueryItem(QStringLiteral("workspace"), QString::fromUtf8(QUrl::toPercentEncoding(workspace)));
    url.setQuery(query);
    m_socket.open(url);
    waitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState || m_closeCode.has_value(); });
    return isOpen();
}

void SyncClient::close() {
    m_socket.close();
    // The close code is set by the disconnected handler, so the connection has ended when this
    // returns, unless the guard ran out.
    waitFor([this] { return m_closeCode.has_value(); });
}

bool SyncClient::isOpen() const {
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

std::optional<int> SyncClient::waitClosed() {
    waitFor([this] { return m_closeCode.has_value(); });
    // Empty when the connection was still open at the end of the guard time.
    return m_closeCode;
}

void SyncClient::send(const QJsonObject& message) {
    sendText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void SyncClient::sendText(const QString& text) {
    m_socket.sendTextMessage(text);
}

QList<QJsonObject> SyncClient::hello(qint64 since) {
    // Changes received earlier would otherwise be taken for the first page of this answer. They
    // were applied on arrival, so the entities lose nothing.
    discard(QStringLiteral("changes"));
    send({{QStringLiteral("type"), QStringLiteral("hello")}, {QStringLiteral("since"), double(since)}});
    QList<QJsonObject> pages;
    while (true) {
        const QJsonObject page = take(QStringLiteral("changes"));
        // An empty object means that the connection closed or the guard ran out; the pages
        // received until then are returned.
        if (page.isEmpty())
            break;
        pages.append(page);
        if (!page.value(QStringLiteral("hasMore")).toBool())
            break;
    }
    return pages;
}

QString SyncClient::pushLater(const QJsonArray& ops) {
    // Ids run r1, r2, r3, so several pushes can be under way and answerTo can ask for their
    // answers in any order.
    const QString reqId = QStringLiteral("r%1").arg(++m_requests);
    send({{QStringLiteral("type"), QStringLiteral("push")},
          {QStringLiteral("reqId"), reqId},
          {QStringLiteral("ops"), ops}});
    return reqId;
}

QJsonObject SyncClient::answerTo(const QString& reqId) {
    QJsonObject answer;
    waitFor([&] {
        for (qsizetype i = 0; i < m_inbox.size(); ++i) {
            const QString type = m_inbox.at(i).value(QStringLiteral("type")).toString();
            // Both outcomes of a push count as its answer. Other messages stay in the inbox, in
            // order, for later calls.
            if ((type == u"ack" || type == u"error") && m_inbox.at(i).value(QStringLiteral("reqId")) == reqId) {
                answer = m_inbox.takeAt(i);
                return true;
            }
        }
        // The inbox is searched before this test, so an answer that came just before the close is
        // still found. Otherwise a close ends the wait with an empty object.
        return m_closeCode.has_value();
    });
    return answer;
}

QJsonObject SyncClient::take(const QString& type) {
    QJsonObject found;
    waitFor([&] {
        for (qsizetype i = 0; i < m_inbox.size(); ++i) {
            if (m_inbox.at(i).value(QStringLiteral("type")).toString() == type) {
                // The oldest message of the type is taken and removed, so repeated calls go
                // through them in order of arrival.
                found = m_inbox.takeAt(i);
                return true;
            }
        }
        return m_closeCode.has_value();
    });
    return found;
}

void SyncClient::discard(const QString& type) {
    m_inbox.removeIf([&](const QJsonObject& message) { return message.value(QStringLiteral("type")) == type; });
}

// Counts what has arrived so far, without waiting or removing anything.
int SyncClient::count(const QString& type) const {
    return int(std::count_if(m_inbox.cbegin(), m_inbox.cend(), [&](const QJsonObject& message) {
        return message.value(QStringLiteral("type")) == type;
    }));
}

// Serves changes from the server and a test's own operations alike, as both have the same shape.
// An upsert replaces all the data of the entity; deleting an unknown one does nothing.
void SyncClient::applyOwn(const QJsonObject& op) {
    if (op.value(QStringLiteral("deleted")).toBool())
        m_entities.remove(keyOf(op));
    else
        m_entities.insert(keyOf(op), op.value(QStringLiteral("data")).toObject());
}

void SyncClient::received(const QString& text) {
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    if (message.value(QStringLiteral("type")).toString() == u"changes") {
        for (const QJsonValue& change : message.value(QStringLiteral("changes")).toArray())
            applyOwn(change.toObject());
        // The version never moves back: at 12, a message with version 9 leaves 12, and one without
        // a version counts as 0.
        m_version = std::max(m_version, qint64(message.value(QStringLiteral("version")).toDouble()));
    }
    m_inbox.append(message);
}

QJsonObject upsertOp(const QString& kind, const QString& id, const QJsonObject& fields) {
    QJsonObject data = fields;
    // The id stands both in the operation and in its data; one already in `fields` is overwritten,
    // so the two agree.
    data.insert(QStringLiteral("id"), id);
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}, {QStringLiteral("data"), data}};
}

QJsonObject deleteOp(const QString& kind, const QString& id) {
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}};
}

QStringList changeKeys(const QJsonObject& page) {
    QStringList keys;
    // Keeps the order of the page and any repeated key, so tests can check both.
    for (const QJsonValue& change : page.value(QStringLiteral("changes")).toArray())
        keys.append(keyOf(change.toObject()));
    return keys;
}

QStringList presenceUserIds(const QJsonObject& presence) {
    QStringList ids;
    for (const QJsonValue& user : presence.value(QStringLiteral("users")).toArray()) {
        ids.append(user.toObject().value(QStringLiteral("userId")).toString());
    }
    // Sorted so that a comparison does not depend on the order in which the server lists users; a
    // user listed twice appears twice.
    ids.sort();
    return ids;
}

} // namespace velaro::server::test
