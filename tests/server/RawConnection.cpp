/*
 * Drives one TCP socket by hand, first with HTTP and then, after an upgrade, with WebSocket
 * frames. Received bytes collect in m_input, from which responses() cuts whole HTTP answers and
 * readFrames() cuts whole frames; m_upgraded tells the readyRead handler when to start decoding
 * frames. The calls go in order: connectTo, then write and responses, or upgrade and then
 * sendText. Waiting runs a nested event loop, so the buffer keeps filling meanwhile.
 */
#include "RawConnection.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace velaro::server::test {

namespace {

// Status, headers and body of a response at the start of `data`; nullopt while it is incomplete.
std::optional<std::pair<int, qsizetype>> parseResponse(const QByteArray& data) {
    const qsizetype headersEnd = data.indexOf("\r\n\r\n");
    if (headersEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = data.left(headersEnd).split('\n');
    // "HTTP/1.1 200 OK" split at spaces has "200" at index 1; a line without that part gives 0.
    const int status = lines.first().split(' ').value(1).toInt();
    qsizetype length = 0;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes before the number
        // is read. Without this header the length stays 0 and the response ends at its blank line.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // With the separator at byte 60 and a Content-Length of 12, the response takes 60 + 4 + 12 =
    // 76 bytes; what follows belongs to the next one.
    const qsizetype size = headersEnd + 4 + length;
    if (data.size() < size)
        return std::nullopt;
    return std::pair{status, size};
}

} // namespace

RawConnection::RawConnection() {
    m_socket.setProxy(QNetworkProxy::NoProxy);
    QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] {
        // Unread bytes must stay in the socket, or its limited read buffer would never fill and
        // the stall would have no effect.
        if (m_stalled)
            return;
        m_input += m_socket.readAll();
        if (m_upgraded)
            readFrames();
    });
}

bool RawConnection::connectTo(quint16 port) {
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    return m_socket.waitForConnected(5000);
}

void RawConnection::write(const QByteArray& bytes) {
    m_socket.write(bytes);
}

bool RawConnection::waitFor(const std::function<bool()>& done, int guardMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    bool finished = false;
    // The condition is polled each millisecond, because what it looks at changes in socket
    // handlers that run inside this same loop. If the guard ends the loop first, the result is
    // false.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            finished = true;
            loop.quit();
        }
    });
    poll.start(1);
    QTimer::singleShot(guardMs, &loop, &QEventLoop::quit);
    loop.exec();
    return finished;
}

QList<int> RawConnection::responses(int count) {
    QList<int> statuses;
    waitFor([&] {
        while (const auto response = parseResponse(m_input)) {
            statuses.append(response->first);
            m_input.remove(0, response->second);
        }
        // One pass may take more responses than asked for, so the list can be longer than `count`;
        // after a disconnect or a timeout it can be shorter.
        return statuses.size() >= count || m_socket.state() != QAbstractSocket::ConnectedState;
    });
    return statuses;
}

bool RawConnection::upgrade(const QString& token, const QString& workspace) {
    const QByteArray key = QByteArray::number(QRandomGenerator::global()->generate64()).toBase64();
    write("GET /ws?token=" + QUrl::toPercentEncoding(token) + "&workspace=" + QUrl::toPercentEncoding(workspace) +
          " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
          "Sec-WebSocket-Key: " +
          key + "\r\nSec-WebSocket-Version: 13\r\n\r\n");
    int status = 0;
    waitFor([&] {
        const qsizetype end = m_input.indexOf("\r\n\r\n");
        if (end < 0)
            return m_socket.state() != QAbstractSocket::ConnectedState;
        status = m_input.split(' ').value(1).toInt();
        // Only the response head goes. Frames that arrived in the same read stay in m_input, and
        // they are decoded below because no further readyRead need come for them.
        m_input.remove(0, end + 4);
        return true;
    });
    m_upgraded = status == 101;
    if (m_upgraded)
        readFrames();
    return m_upgraded;
}

void RawConnection::sendText(const QByteArray& text) {
    // A client masks every frame.
    QByteArray frame(1, char(0x81));
    if (text.size() < 126) {
        frame += char(0x80 | text.size());
    } else if (text.size() < 65536) {
        // 126 announces a 16-bit length, high byte first: 300 bytes are sent as 1 and 44, since 1
        // * 256 + 44 = 300. Bit 0x80 marks the frame as masked.
        frame += char(0x80 | 126);
        frame += char(text.size() >> 8);
        frame += char(text.size() & 0xff);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((quint64(text.size()) >> shift) & 0xff);
    }
    const quint32 mask = QRandomGenerator::global()->generate();
    const char maskBytes[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
    frame.append(maskBytes, 4);
    // The receiver undoes the mask by the same XOR, so the four bytes must go out ahead of the
    // payload and repeat in the same order.
    for (qsizetype i = 0; i < text.size(); ++i)
        frame += char(text.at(i) ^ maskBytes[i % 4]);
    write(frame);
}

void RawConnection::stall() {
    m_stalled = true;
    m_socket.setReadBufferSize(4096);
}

void RawConnection::resume() {
    m_stalled = false;
    m_socket.setReadBufferSize(0);
    // Bytes that were waiting in the socket need not raise readyRead again, so they are fetched
    // here.
    m_input += m_socket.readAll();
    readFrames();
}

void RawConnection::readFrames() {
    while (m_input.size() >= 2) {
        const auto first = quint8(m_input.at(0));
        quint64 length = quint8(m_input.at(1)) & 0x7f;
        qsizetype offset = 2;
        if (length == 126) {
            if (m_input.size() < 4)
                return;
            // The casts to quint8 keep bytes above 0x7f from turning negative where char is
            // signed.
            length = (quint64(quint8(m_input.at(2))) << 8) | quint8(m_input.at(3));
            offset = 4;
        } else if (length == 127) {
            if (m_input.size() < 10)
                return;
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = (length << 8) | quint8(m_input.at(2 + i));
            offset = 10;
        }
        // An incomplete frame stays whole in m_input, and its header is parsed anew when more
        // bytes arrive.
        if (quint64(m_input.size()) < offset + length)
            return;
        const QByteArray payload = m_input.mid(offset, qsizetype(length));
        m_input.remove(0, offset + qsizetype(length));
        const int opcode = first & 0x0f;
        // Opcode 1 starts a text message and 0 continues it; bit 0x80 of the first byte marks the
        // last fragment. Control frames such as ping are dropped here and leave a half-received
        // message untouched.
        if (opcode == 0x1 || opcode == 0x0) {
            m_fragments += payload;
            if (first & 0x80)
                m_messages.append(QJsonDocument::fromJson(std::exchange(m_fragments, {})).object());
        }
    }
}

} // namespace velaro::server::test
