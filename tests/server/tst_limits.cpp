#include "ServerHarness.h"

#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// Only a guard against a hung test: the server answers in milliseconds.
constexpr int kGuardMs = 20000;
constexpr quint16 kTooMuchData = 1009;

// A client frame: masked with the key 0, which leaves the payload as it is.
QByteArray clientFrame(quint8 opcode, bool final, qint64 announced, const QByteArray& payload) {
    QByteArray frame;
    frame.append(char((final ? 0x80 : 0x00) | opcode));
    if (announced < 126) {
        frame.append(char(0x80 | announced));
    } else if (announced <= 0xffff) {
        frame.append(char(0x80 | 126));
        frame.append(char(announced >> 8)).append(char(announced & 0xff));
    } else {
        frame.append(char(0x80 | 127));
        for (int shift = 56; shift >= 0; shift -= 8)
            frame.append(char((announced >> shift) & 0xff));
    }
    frame.append(4, '\0');
    return frame + payload;
}

// A connection over which the test writes raw bytes and collects all that comes back. The server runs on this
// thread, so waiting spins the event loop.
class RawConnection {
public:
    explicit RawConnection(quint16 port) {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { m_received += m_socket.readAll(); });
        m_socket.connectToHost(QHostAddress::LocalHost, port);
    }

    bool waitConnected() {
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, kGuardMs);
    }
    // Waits until the server closes the connection; false when it stays open.
    bool waitClosedByServer() {
        return QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, kGuardMs);
    }
    bool waitReceived(const QByteArray& part) {
        return QTest::qWaitFor([&] { return m_received.contains(part); }, kGuardMs);
    }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    void write(const QByteArray& bytes) { m_socket.write(bytes); }
    // Writes and waits until the bytes have left, as far as the server keeps reading.
    bool writeAll(const QByteArray& bytes) {
        m_socket.write(bytes);
        return QTest::qWaitFor([this] { return m_socket.bytesToWrite() == 0 || !isOpen(); }, kGuardMs);
    }
    const QByteArray& received() const { return m_received; }

    // The code of the close frame the server sent, once it sent one after the handshake.
    std::optional<quint16> closeCode() {
        const bool ended = QTest::qWaitFor([this] { return closeFrame() >= 0 || !isOpen(); }, kGuardMs);
        const qsizetype at = closeFrame();
        if (!ended || at < 0)
            return std::nullopt;
        return qFromBigEndian<quint16>(m_received.constData() + at + 2);
    }

private:
    qsizetype closeFrame() const {
        const qsizetype start = m_received.indexOf("\r\n\r\n");
        if (start < 0)
            return -1;
        const qsizetype at = m_received.indexOf('\x88', start + 4);
        return at >= 0 && m_received.size() >= at + 4 ? at : -1;
    }

    QTcpSocket m_socket;
    QByteArray m_received;
};

} // namespace

// What one client may take of the server: socket message sizes, time to send a request, open connections.
class TestLimits : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> m_server;

    TestServer& server() { return *m_server; }

    void restart(const std::function<void(ServerConfig&)>& adjust) { VELARO_START_SERVER(server(), adjust); }

    // A socket of a member of a new workspace, upgraded by hand.
    std::unique_ptr<RawConnection> openLiveChannel() {
        const Account owner = server().registerAccount();
        const QString workspace = server().createWorkspace(owner);
        auto connection = std::make_unique<RawConnection>(server().port());
        connection->write("GET /ws?token=" + QUrl::toPercentEncoding(owner.token) + "&workspace=" + workspace.toUtf8() +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        if (!connection->waitReceived("\r\n\r\n") || !connection->received().startsWith("HTTP/1.1 101"))
            QTest::qFail("the socket was not upgraded", __FILE__, __LINE__);
        return connection;
    }

private Q_SLOTS:
    void initTestCase() { VELARO_REQUIRE_BACKEND(); }

    void init() {
        m_server = std::make_unique<TestServer>();
        VELARO_START_SERVER(server());
    }

    void cleanup() { m_server.reset(); }

    // A socket announcing more than the limit is closed with 1009 before the server reads it, and a message
    // of many small frames is closed once it passes the limit.
    void oversizedSocketMessagesAreRefused_data() {
        QTest::addColumn<qint64>("limit"); // 0: the default
        QTest::addColumn<qint64>("frameBytes");
        QTest::addColumn<int>("frames");
        QTest::addColumn<qint64>("sentOfEachFrame");
        QTest::newRow("one frame announcing 1.5 GiB") << qint64(0) << 1536 * kMiB << 1 << kMiB;
        QTest::newRow("one frame of 16 MiB and a byte") << qint64(0) << 16 * kMiB + 1 << 1 << kMiB;
        QTest::newRow("17 frames of 1 MiB in one message") << qint64(0) << kMiB << 17 << kMiB;
        QTest::newRow("a frame over a limit of 64 KiB") << qint64(64 * 1024) << qint64(65 * 1024) << 1 << qint64(1024);
        QTest::newRow("a message over a limit of 64 KiB")
            << qint64(64 * 1024) << qint64(16 * 1024) << 5 << qint64(16 * 1024);
    }

    void oversizedSocketMessagesAreRefused() {
        QFETCH(qint64, limit);
        QFETCH(qint64, frameBytes);
        QFETCH(int, frames);
        QFETCH(qint64, sentOfEachFrame);
        if (limit > 0)
            restart([limit](ServerConfig& config) { config.maxSocketMessageBytes = limit; });
        auto connection = openLiveChannel();
        // Writing stops once the server closed the connection.
        for (int i = 0; i < frames && connection->isOpen(); ++i) {
            if (!connection->writeAll(
                    clientFrame(i == 0 ? 0x1 : 0x0, i == frames - 1, frameBytes, QByteArray(sentOfEachFrame, 'a'))))
                break;
        }
        QCOMPARE(connection->closeCode(), std::optional<quint16>(kTooMuchData));
        QCOMPARE(server().call("GET", QStringLiteral("/api/health")).status, 200);
    }

    // A request that stalls is cut off, and so is a connection left idle; a live-channel socket is not.
    void stalledConnectionsAreClosed_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("answerStart"); // empty: closed without an answer
        QTest::newRow("headers never finish")
            << QByteArray("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n") << QByteArray("HTTP/1.1 408");
        QTest::newRow("nothing sent at all") << QByteArray() << QByteArray("HTTP/1.1 408");
        QTest::newRow("body never comes")
            << QByteArray("POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                          "Content-Length: 100\r\n\r\n{\"email\":")
            << QByteArray("HTTP/1.1 408");
        QTest::newRow("kept alive after an answer")
            << QByteArray("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << QByteArray("HTTP/1.1 200");
    }

    void stalledConnectionsAreClosed() {
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, answerStart);
        restart([](ServerConfig& config) {
            config.headerTimeoutMs = 300;
            config.bodyTimeoutMs = 300;
            config.idleTimeoutMs = 300;
        });
        RawConnection connection(server().port());
        QVERIFY(connection.waitConnected());
        connection.write(sent);
        QVERIFY(connection.waitClosedByServer());
        QVERIFY2(connection.received().startsWith(answerStart), connection.received().constData());
        if (answerStart.contains("408"))
            QVERIFY(connection.received().contains("\"code\":\"timeout\""));
    }

    void liveChannelIsNotTimedOut() {
        restart([](ServerConfig& config) {
            config.headerTimeoutMs = 100;
            config.bodyTimeoutMs = 100;
            config.idleTimeoutMs = 100;
        });
        auto idle = openLiveChannel();
        // Long past every time-out, the socket still answers.
        QTest::qWait(500);
        QVERIFY(idle->isOpen());
        idle->write(clientFrame(0x1, true, 16, "{\"type\":\"hello\"}"));
        QVERIFY(idle->waitReceived("\"type\":\"changes\""));
    }

    // Past the cap, a new connection from the same address is answered 503 and closed; the open ones go on,
    // and once one closes a new one is accepted again.
    void connectionsPerAddressAreCapped() {
        restart([](ServerConfig& config) { config.maxConnectionsPerAddress = 3; });
        std::vector<std::unique_ptr<RawConnection>> open;
        for (int i = 0; i < 3; ++i) {
            open.push_back(std::make_unique<RawConnection>(server().port()));
            QVERIFY(open.back()->waitConnected());
            open.back()->write("GET /api/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QVERIFY(open.back()->waitReceived("\"version\""));
        }
        RawConnection refused(server().port());
        QVERIFY(refused.waitClosedByServer());
        QVERIFY2(refused.received().startsWith("HTTP/1.1 503"), refused.received().constData());
        QVERIFY(refused.received().contains("\"code\":\"busy\""));
        for (const auto& connection : open)
            QVERIFY(connection->isOpen());

        open.pop_back();
        QTRY_COMPARE_WITH_TIMEOUT(server().call("GET", QStringLiteral("/api/health")).status, 200, kGuardMs);
    }
};

QTEST_GUILESS_MAIN(TestLimits)
#include "tst_limits.moc"
