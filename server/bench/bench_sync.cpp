// The live channel on loopback: push→ack latency, fan-out latency to 50 sockets of one workspace (p50, p99),
// and accepted changes per second in 500-change pushes. SQLite by default; on PostgreSQL with
//   scripts/with-postgres env VELARO_TEST_BACKEND=postgres build/server/velaro-bench-sync
#include "tests/server/ServerHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkProxy>
#include <QTextStream>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <memory>

using namespace velaro::server;
using namespace velaro::server::test;

namespace {

constexpr int kReceivers = 50;
constexpr int kRounds = 300;
constexpr int kBatches = 40;
constexpr int kBatchSize = 500;

void runUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A socket that said hello and caught up; `onMessage` sees every later message.
std::unique_ptr<QWebSocket> openSocket(quint16 port, const QString& token, const QString& workspace) {
    auto socket = std::make_unique<QWebSocket>();
    socket->setProxy(QNetworkProxy::NoProxy);
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
    url.setQuery(QStringLiteral("token=%1&workspace=%2").arg(token, workspace));
    bool caughtUp = false;
    const auto watch = QObject::connect(socket.get(), &QWebSocket::textMessageReceived, socket.get(),
                                        [&caughtUp](const QString& text) {
                                            if (text.contains(u"\"hasMore\":false"))
                                                caughtUp = true;
                                        });
    const auto greet = QObject::connect(socket.get(), &QWebSocket::connected, socket.get(), [&socket] {
        socket->sendTextMessage(QStringLiteral("{\"type\":\"hello\",\"since\":0}"));
    });
    bool closed = false;
    const auto watchClose =
        QObject::connect(socket.get(), &QWebSocket::disconnected, socket.get(), [&closed] { closed = true; });
    socket->open(url);
    runUntil([&] { return caughtUp || closed; });
    if (closed)
        qFatal("the socket was closed: %d %s", int(socket->closeCode()), qPrintable(socket->errorString()));
    for (const auto& connection : {watch, greet, watchClose})
        QObject::disconnect(connection);
    return socket;
}

QString pushMessage(int request, int firstCard, int count) {
    QJsonArray ops;
    for (int i = firstCard; i < firstCard + count; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        ops.append(QJsonObject{
            {QStringLiteral("kind"), QStringLiteral("card")},
            {QStringLiteral("id"), id},
            {QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), id},
                                                 {QStringLiteral("title"), QStringLiteral("Card %1").arg(i)},
                                                 {QStringLiteral("rank"), i * 1000}}}});
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("push")},
                                                       {QStringLiteral("reqId"), QStringLiteral("r%1").arg(request)},
                                                       {QStringLiteral("ops"), ops}})
                                 .toJson(QJsonDocument::Compact));
}

double percentile(QList<double> samples, double p) {
    std::sort(samples.begin(), samples.end());
    return samples.at(std::min<qsizetype>(samples.size() - 1, qsizetype(p * double(samples.size()))));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestServer server;
    if (const auto failure = server.start()) {
        out << "the server did not start: " << *failure << Qt::endl;
        return 1;
    }
    const Account owner = server.registerAccount();
    const QString workspace = server.createWorkspace(owner);
    const Account member = server.joinedMember(owner, workspace);

    auto sender = openSocket(server.port(), owner.token, workspace);
    std::vector<std::unique_ptr<QWebSocket>> receivers;
    for (int i = 0; i < kReceivers; ++i)
        receivers.push_back(openSocket(server.port(), member.token, workspace));

    QElapsedTimer clock;
    clock.start();
    qint64 sentAt = 0;
    int acks = 0;
    int arrivals = 0;
    QList<double> ackMs;
    QList<double> fanOutMs;
    QObject::connect(sender.get(), &QWebSocket::textMessageReceived, sender.get(), [&](const QString& text) {
        if (text.contains(u"\"type\":\"ack\"")) {
            ackMs.append(double(clock.nsecsElapsed() - sentAt) / 1e6);
            ++acks;
        }
    });
    for (auto& receiver : receivers) {
        QObject::connect(receiver.get(), &QWebSocket::textMessageReceived, receiver.get(), [&](const QString& text) {
            if (text.startsWith(u"{\"type\":\"changes\"")) {
                fanOutMs.append(double(clock.nsecsElapsed() - sentAt) / 1e6);
                ++arrivals;
            }
        });
    }

    // One change at a time: its acknowledgement, and its arrival at every other socket.
    for (int round = 0; round < kRounds; ++round) {
        const QString message = pushMessage(round, round, 1);
        sentAt = clock.nsecsElapsed();
        sender->sendTextMessage(message);
        runUntil([&] { return acks == round + 1 && arrivals == (round + 1) * kReceivers; });
    }
    out << (onPostgres() ? "PostgreSQL" : "SQLite") << Qt::endl;
    out << QStringLiteral("push→ack, 1 change:          p50 %1 ms, p99 %2 ms (%3 pushes)\n")
               .arg(percentile(ackMs, 0.5), 0, 'f', 2)
               .arg(percentile(ackMs, 0.99), 0, 'f', 2)
               .arg(kRounds);
    out << QStringLiteral("fan-out to %1 sockets:        p50 %2 ms, p99 %3 ms (%4 arrivals)\n")
               .arg(kReceivers)
               .arg(percentile(fanOutMs, 0.5), 0, 'f', 2)
               .arg(percentile(fanOutMs, 0.99), 0, 'f', 2)
               .arg(fanOutMs.size());

    // Throughput: the receivers go, so that only storing and acknowledging is measured.
    receivers.clear();
    QList<QString> batches;
    for (int batch = 0; batch < kBatches; ++batch)
        batches.append(pushMessage(kRounds + batch, 100000 + batch * kBatchSize, kBatchSize));
    acks = 0;
    ackMs.clear();
    const qint64 start = clock.nsecsElapsed();
    for (int batch = 0; batch < kBatches; ++batch) {
        sentAt = clock.nsecsElapsed();
        sender->sendTextMessage(batches.at(batch));
        runUntil([&] { return acks == batch + 1; });
    }
    const double seconds = double(clock.nsecsElapsed() - start) / 1e9;
    out << QStringLiteral("pushes of %1 changes:         %2 accepted changes/s (%3 changes in %4 s; ack p50 %5 ms)\n")
               .arg(kBatchSize)
               .arg(qRound(kBatches * kBatchSize / seconds))
               .arg(kBatches * kBatchSize)
               .arg(seconds, 0, 'f', 2)
               .arg(percentile(ackMs, 0.5), 0, 'f', 1);
    return 0;
}
