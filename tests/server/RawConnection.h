#pragma once

#include <QJsonObject>
#include <QTcpSocket>

#include <functional>

namespace velaro::server::test {

// A loopback TCP connection driven by hand, for what the ordinary clients never do: several HTTP requests in
// one write, and a live-channel socket whose reader stops reading while the server keeps sending.
class RawConnection {
public:
    RawConnection();

    bool connectTo(quint16 port);
    void write(const QByteArray& bytes);

    // HTTP: waits until `count` whole responses arrived (or the connection ended, or the guard ran out); the
    // status of each, in order.
    QList<int> responses(int count);

    // WebSocket: the upgrade to /ws; true once the server switched protocols.
    bool upgrade(const QString& token, const QString& workspace);
    void sendText(const QByteArray& text);
    // The reader stops: the socket takes a few KiB more and then the kernel's buffers fill, so the server's
    // writes back up in its own queue. `resume` reads again.
    void stall();
    void resume();
    // Text messages received, parsed, in order.
    const QList<QJsonObject>& messages() const { return m_messages; }
    bool waitFor(const std::function<bool()>& done, int guardMs = 60000);

private:
    void readFrames();

    QTcpSocket m_socket;
    QByteArray m_input;
    QByteArray m_fragments; // a message in continuation frames
    QList<QJsonObject> m_messages;
    bool m_upgraded = false;
    bool m_stalled = false;
};

} // namespace velaro::server::test
