#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QWebSocket>

#include <optional>

namespace velaro::server::test {

// A live-channel client over a real socket, as the application uses it: it keeps every message it receives,
// applies every `changes` message to its own copy of the entities, and remembers the newest version seen.
class SyncClient {
public:
    SyncClient();
    ~SyncClient();
    SyncClient(const SyncClient&) = delete;
    SyncClient& operator=(const SyncClient&) = delete;

    // Connects to /ws on the loopback port; true once open. A refused connection opens and is then closed
    // by the server: see waitClosed().
    bool open(quint16 port, const QString& token, const QString& workspace);
    void close();
    bool isOpen() const;
    // Waits until the server closes the socket; its close code, or nullopt when it stays open.
    std::optional<int> waitClosed();

    void send(const QJsonObject& message);
    void sendText(const QString& text);
    // Sends hello and waits for the page with hasMore false; every page received, in order.
    QList<QJsonObject> hello(qint64 since);
    // Sends hello with the newest version seen.
    QList<QJsonObject> catchUp() { return hello(m_version); }
    // Sends the ops under a new reqId and waits for the `ack` or `error` that carries it.
    QJsonObject push(const QJsonArray& ops) { return answerTo(pushLater(ops)); }
    // Sends the ops under a new reqId without waiting; the reqId.
    QString pushLater(const QJsonArray& ops);
    // Waits for the `ack` or `error` of that reqId, and takes it; an empty object when none comes.
    QJsonObject answerTo(const QString& reqId);
    // A round trip: everything the server sent before it has arrived when this returns.
    void sync() { push({}); }
    // Waits for the next message of that type not yet taken, and takes it; an empty object when none comes.
    QJsonObject take(const QString& type);
    // Drops the messages of that type received so far.
    void discard(const QString& type);
    // Messages of that type received and not taken.
    int count(const QString& type) const;

    const QMap<QString, QJsonObject>& entities() const { return m_entities; }
    // Applies what the client sent once the server accepted it.
    void applyOwn(const QJsonObject& op);
    qint64 version() const { return m_version; }

private:
    void received(const QString& text);
    bool waitFor(const std::function<bool()>& done);

    QWebSocket m_socket;
    QList<QJsonObject> m_inbox;
    QMap<QString, QJsonObject> m_entities; // "kind:id" → record
    qint64 m_version = 0;
    int m_requests = 0;
    std::optional<int> m_closeCode;
};

// A change that writes a record; `fields` go into the record beside its id.
QJsonObject upsertOp(const QString& kind, const QString& id, const QJsonObject& fields = {});
QJsonObject deleteOp(const QString& kind, const QString& id);
// "kind:id" of each change of a `changes` page.
QStringList changeKeys(const QJsonObject& page);
// The user ids of a presence message, sorted.
QStringList presenceUserIds(const QJsonObject& presence);

} // namespace velaro::server::test
