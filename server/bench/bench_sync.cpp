// Fan-out of the live channel under load, over real loopback sockets to velaro-server processes: many clients
// in one workspace, spread over the nodes, while one more client pushes changes, first one at a time (each
// waits until every client has it) and then in batches (each push waits only for its acknowledgement, as the
// application does); last, every client pushes a change at once, so that the pushes wait together for storage. Prints
// push→delivery latency (p50, p99, max over every delivery), whether every client got every change exactly once, and
// the server processes' CPU time per change, beside the least a bare write loop takes for the same frames (`--help` for
// the options). The clients are plain sockets on one epoll loop, so that the load tool itself adds little to what
// it measures. The servers it starts go with it, however it ends: at its end, on a failure, on SIGINT or SIGTERM,
// and, being told by the kernel when their parent dies, on SIGKILL too.
#include "tests/server/ServerHarness.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velaro::server::test;
using Clock = std::chrono::steady_clock;

namespace {

// `changes` is the count of one phase, and main() runs two, so a run pushes twice as many.
// `clients` leaves out the extra connection that pushes.
struct Options {
    int clients = 1000;
    int changes = 1000;
    int batch = 500;
    int users = 10;
    int nodes = 1;
};

const char* const kUsage =
    "Usage: velaro-bench-sync [--clients N] [--changes N] [--batch N] [--users N] [--nodes 1|2]\n"
    "\n"
    "Starts velaro-server processes on scratch storage, opens N client sockets in one workspace and pushes\n"
    "changes from one more client: first one change per push, each delivered everywhere before the next, then\n"
    "pushes of --batch changes, each after the previous acknowledgement; last, rounds in which every client\n"
    "pushes one change at once, until --changes are pushed. Prints push-to-delivery latency, whether every\n"
    "client got every change (but its own) exactly once, and the servers' CPU time per change; after the first\n"
    "phase, the CPU a bare loop takes to write one such frame to each of as many loopback sockets, the least\n"
    "any server can spend per change there.\n"
    "\n"
    "  --clients N   client sockets, spread over the nodes (default 1000)\n"
    "  --changes N   changes of each phase (default 1000)\n"
    "  --batch N     changes per push in the second phase, 1 to 500 (default 500)\n"
    "  --users N     accounts the clients sign in as (default 10)\n"
    "  --nodes N     server processes on one PostgreSQL database (default 1); two need\n"
    "                scripts/with-postgres env VELARO_TEST_BACKEND=postgres velaro-bench-sync --nodes 2\n"
    "\n"
    "Without VELARO_TEST_BACKEND=postgres the server runs on SQLite. The servers' logs go to standard error.\n";

// Thrown instead of exiting, so that the servers started and the scratch storage go on the way out.
struct Failure {
    std::string what;
};

[[noreturn]] void die(const std::string& what) {
    throw Failure{what};
}

// Set by SIGINT and SIGTERM, which interrupt a blocking call (no SA_RESTART); the loops look at it.
volatile std::sig_atomic_t interrupted = 0;

void interrupt(int) {
    interrupted = 1;
}

void checkInterrupted() {
    if (interrupted)
        die("interrupted");
}

// The socket is returned in blocking mode: http() and the upgrade in Run::open() read from it
// directly, and open() switches it to non-blocking afterwards.
int connectTo(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        die("cannot connect to the server");
    // Without TCP_NODELAY the kernel may hold back a small frame until earlier data is
    // acknowledged, which would show up as delivery latency.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        checkInterrupted();
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            die("write failed");
        done += size_t(n);
    }
}

// One HTTP request on a connection of its own; the status and the body.
std::pair<int, QJsonObject> http(quint16 port, const std::string& method, const std::string& path,
                                 const QJsonObject& body, const QString& token = {}) {
    const std::string json = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          "Content-Type: application/json\r\nContent-Length: " + std::to_string(json.size()) + "\r\n";
    if (!token.isEmpty())
        request += "Authorization: Bearer " + token.toStdString() + "\r\n";
    request += "\r\n" + json;
    const int fd = connectTo(port);
    writeAll(fd, request);
    // Read to the end of the body: the server keeps the connection open.
    std::string response;
    char buffer[65536];
    ssize_t n;
    size_t bodyStart = std::string::npos;
    size_t length = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        checkInterrupted();
        if (n < 0)
            continue;
        response.append(buffer, size_t(n));
        if (bodyStart == std::string::npos && (bodyStart = response.find("\r\n\r\n")) != std::string::npos) {
            std::string head = response.substr(0, bodyStart);
            std::transform(head.begin(), head.end(), head.begin(), [](char c) { return char(std::tolower(c)); });
            const size_t at = head.find("content-length:");
            length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
        }
        if (bodyStart != std::string::npos && response.size() >= bodyStart + 4 + length)
            break;
    }
    ::close(fd);
    if (response.size() < 12 || bodyStart == std::string::npos)
        die("no HTTP answer to " + path);
    const QByteArray answer = QByteArray::fromStdString(response.substr(bodyStart + 4));
    return {std::stoi(response.substr(9, 3)), QJsonDocument::fromJson(answer).object()};
}

// A client frame: text, masked.
std::string frame(const std::string& text) {
    // 0x81 marks a text frame that is also the last of its message. The high bit set in the length
    // byte below says that a mask follows, which WebSocket demands of frames sent by a client.
    std::string out(1, char(0x81));
    // The length takes the shortest of three forms: 100 fits in the byte itself, 300 is written as
    // 126 and then 0x01 0x2c, and from 65536 on 127 is followed by eight bytes, highest first.
    if (text.size() < 126) {
        out += char(0x80 | text.size());
    } else if (text.size() < 65536) {
        out += char(0x80 | 126);
        out += char(text.size() >> 8);
        out += char(text.size() & 0xff);
    } else {
        out += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            out += char((uint64_t(text.size()) >> shift) & 0xff);
    }
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    out.append(mask, 4);
    // The four mask bytes repeat over the payload. The server applies the same XOR to get the text
    // back, so the mask written above must be the one used here.
    for (size_t i = 0; i < text.size(); ++i)
        out += char(text[i] ^ mask[i % 4]);
    return out;
}

struct Client {
    int fd = -1;
    std::string input;
    std::string fragments;
    bool caughtUp = false;
    int acks = 0;
    std::vector<uint8_t> seen; // deliveries of each change
    int ownReturned = 0;       // deliveries of changes it pushed itself
};

struct Run {
    std::vector<Client> clients; // the last one pushes
    std::vector<Clock::time_point> sentAt;
    std::vector<int> received; // clients that have each change, its sender aside
    std::vector<int> sender;   // the index of the client that pushed each change, -1: the pusher
    std::vector<double> latencyMs;
    long bytesRead = 0; // by every client since the last measure began
    int epoll = -1;

    void message(Client& client, const std::string& text) {
        if (text.compare(0, 17, "{\"type\":\"changes\"") == 0) {
            if (text.find("\"hasMore\":false") != std::string::npos)
                client.caughtUp = true;
            static const std::string marker = "{\"kind\":\"card\",\"id\":\"b";
            const auto now = Clock::now();
            for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
                const size_t change = std::strtoul(text.c_str() + at + marker.size(), nullptr, 10);
                if (change >= client.seen.size())
                    continue;
                if (sender[change] == &client - clients.data()) {
                    ++client.ownReturned;
                    continue;
                }
                if (client.seen[change]++ == 0)
                    ++received[change];
                latencyMs.push_back(std::chrono::duration<double, std::milli>(now - sentAt[change]).count());
            }
        } else if (text.find("\"type\":\"ack\"") != std::string::npos) {
            ++client.acks;
        }
    }

    void readFrom(Client& client) {
        char buffer[262144];
        while (true) {
            const ssize_t n = ::read(client.fd, buffer, sizeof buffer);
            if (n == 0)
                die("the server closed a socket");
            if (n < 0)
                break;
            client.input.append(buffer, size_t(n));
            bytesRead += n;
        }
        size_t at = 0;
        while (client.input.size() - at >= 2) {
            const auto first = uint8_t(client.input[at]);
            uint64_t length = uint8_t(client.input[at + 1]) & 0x7f;
            size_t offset = 2;
            if (length == 126) {
                if (client.input.size() - at < 4)
                    break;
                length = (uint64_t(uint8_t(client.input[at + 2])) << 8) | uint8_t(client.input[at + 3]);
                offset = 4;
            } else if (length == 127) {
                if (client.input.size() - at < 10)
                    break;
                length = 0;
                for (int i = 0; i < 8; ++i)
                    length = (length << 8) | uint8_t(client.input[at + 2 + i]);
                offset = 10;
            }
            if (client.input.size() - at < offset + length)
                break;
            const int opcode = first & 0x0f;
            if (opcode == 0x1 || opcode == 0x0) {
                client.fragments.append(client.input, at + offset, length);
                if (first & 0x80)
                    message(client, std::exchange(client.fragments, {}));
            } else if (opcode == 0x8) {
                die("the server closed a socket");
            }
            at += offset + length;
        }
        client.input.erase(0, at);
    }

    // Reads what arrives until `done`; false when the guard runs out first.
    bool pump(const std::function<bool()>& done, int guardMs = 60000) {
        const auto until = Clock::now() + std::chrono::milliseconds(guardMs);
        epoll_event events[256];
        while (!done()) {
            checkInterrupted();
            if (Clock::now() > until)
                return false;
            const int n = epoll_wait(epoll, events, 256, 100);
            for (int i = 0; i < n; ++i)
                readFrom(clients[events[i].data.u32]);
        }
        return true;
    }

    void open(size_t index, quint16 port, const QString& token, const QString& workspace) {
        Client& client = clients[index];
        client.fd = connectTo(port);
        writeAll(client.fd, "GET /ws?token=" + QUrl::toPercentEncoding(token).toStdString() +
                                "&workspace=" + workspace.toStdString() +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        std::string head;
        char c;
        while (head.find("\r\n\r\n") == std::string::npos) {
            checkInterrupted();
            const ssize_t n = ::read(client.fd, &c, 1);
            if (n == 1)
                head += c;
            else if (n == 0 || errno != EINTR)
                break;
        }
        if (head.compare(0, 12, "HTTP/1.1 101") != 0)
            die("the upgrade was refused: " + head.substr(0, head.find('\r')));
        ::fcntl(client.fd, F_SETFL, ::fcntl(client.fd, F_GETFL) | O_NONBLOCK);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = uint32_t(index);
        epoll_ctl(epoll, EPOLL_CTL_ADD, client.fd, &event);
        writeAll(client.fd, frame(R"({"type":"hello","since":0})"));
        if (!pump([&] { return client.caughtUp; }))
            die("a client did not catch up");
    }
};

// User plus system CPU time of a process, in milliseconds.
double cpuMs(qint64 pid) {
    FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!file)
        return 0;
    char line[4096];
    const size_t n = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[n] = 0;
    // The fields after the command name, which is in parentheses: utime and stime are the 12th and 13th.
    const char* rest = std::strrchr(line, ')') + 2;
    unsigned long utime = 0, stime = 0;
    // The starred fields are read and dropped, eleven of them, which leaves the 12th and 13th.
    // Both count clock ticks: at 100 ticks a second, 250 ticks become 2500 ms.
    std::sscanf(rest, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
    return double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Reorders the samples, as nth_element only puts the wanted one in place. With 1000 samples and p
// = 0.99 it returns the one at index 990 in sorted order; the min() keeps p = 1 inside the range.
double percentile(std::vector<double>& samples, double p) {
    if (samples.empty())
        return 0;
    const size_t at = std::min(samples.size() - 1, size_t(p * double(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + qsizetype(at), samples.end());
    return samples[at];
}

// Builds one push with the changes first to first + count - 1. Their ids, "b" and the number, are
// what Run::message() looks for, so the two must change together.
std::string pushText(int request, int first, int count) {
    std::string ops;
    for (int i = first; i < first + count; ++i) {
        if (!ops.empty())
            ops += ',';
        const std::string id = "b" + std::to_string(i);
        ops += R"({"kind":"card","id":")" + id + R"(","data":{"id":")" + id + R"(","title":"Scheda )" +
               std::to_string(i) + R"(","rank":)" + std::to_string(i * 1000) + "}}";
    }
    return R"({"type":"push","reqId":"r)" + std::to_string(request) + R"(","ops":[)" + ops + "]}";
}

std::optional<Options> parseOptions(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        const QString& name = arguments.at(i);
        if (name == u"--help" || name == u"-h")
            return std::nullopt;
        bool ok = false;
        const int value = i + 1 < arguments.size() ? arguments.at(i + 1).toInt(&ok) : 0;
        if (!ok || value < 1)
            die(name.toStdString() + " needs a positive number (see --help)");
        if (name == u"--clients")
            options.clients = value;
        else if (name == u"--changes")
            options.changes = value;
        else if (name == u"--batch")
            options.batch = std::min(value, 500);
        else if (name == u"--users")
            options.users = value;
        else if (name == u"--nodes")
            options.nodes = std::min(value, 2);
        else
            die("unknown option " + name.toStdString() + " (see --help)");
    }
    return options;
}

// Stopped with SIGTERM and waited for when they go out of scope (ServerProcess); told to die with this process
// should it end without unwinding.
ServerProcess startNode(const ScratchStorage& storage, const Options& options) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    environment.insert(QStringLiteral("VELARO_LISTEN"), QStringLiteral("127.0.0.1:0"));
    environment.insert(QStringLiteral("VELARO_MAX_CONNECTIONS_PER_ADDRESS"), QString::number(options.clients + 100));
    // Every account of the run is registered from this machine's address.
    environment.insert(QStringLiteral("VELARO_REGISTRATIONS_PER_ADDRESS"), QString::number(options.users + 1));
    storage.apply(environment);
    ServerProcess node;
    node.process = std::make_unique<QProcess>();
    node.process->setProcessEnvironment(environment);
    node.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    node.process->start(QStringLiteral(VELARO_SERVER_BINARY));
    node.process->waitForStarted();
    while (node.process->state() == QProcess::Running && !node.process->canReadLine()) {
        checkInterrupted();
        node.process->waitForReadyRead(1000);
    }
    node.startLine = QString::fromUtf8(node.process->readLine()).trimmed();
    static const QRegularExpression port(QStringLiteral("on https?://[^ ]+:(\\d+) "));
    node.port = quint16(port.match(node.startLine).captured(1).toUInt());
    if (node.port == 0)
        die("the server did not start: " + node.startLine.toStdString());
    return node;
}

// The CPU time the kernel alone takes to write one frame of `frameBytes` to each of `sockets` loopback sockets, as
// a server must for every change pushed alone, in milliseconds per round: a child process does nothing but those
// writes, and each round is read in full here before the next starts, as the clients read the server's frames. On
// loopback the receiving side's TCP work runs inside the sender's write, so it is counted as the sender's.
double writeFloorMs(int sockets, size_t frameBytes, int rounds) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, sockets + 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        die("cannot listen for the write floor");
    // Made before the fork: the child allocates nothing.
    const std::vector<char> frame(frameBytes, 'x');
    std::vector<int> ends(size_t(sockets) + 1, -1);
    const pid_t child = ::fork();
    if (child < 0)
        die("cannot fork for the write floor");
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (int& end : ends) {
            end = ::socket(AF_INET, SOCK_STREAM, 0);
            const int one = 1;
            ::setsockopt(end, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            if (::connect(end, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
                ::_exit(1);
        }
        // The last socket says when a round starts, and its end when to stop.
        char go;
        while (::read(ends.back(), &go, 1) == 1) {
            for (int i = 0; i < sockets; ++i) {
                if (::write(ends[size_t(i)], frame.data(), frame.size()) != ssize_t(frame.size()))
                    ::_exit(1);
            }
        }
        ::_exit(0);
    }
    for (int& end : ends) {
        end = ::accept(listener, nullptr, nullptr);
        if (end < 0)
            die("cannot accept for the write floor");
    }
    ::close(listener);
    const int epoll = epoll_create1(0);
    for (int i = 0; i < sockets; ++i) {
        ::fcntl(ends[size_t(i)], F_SETFL, ::fcntl(ends[size_t(i)], F_GETFL) | O_NONBLOCK);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = uint32_t(i);
        epoll_ctl(epoll, EPOLL_CTL_ADD, ends[size_t(i)], &event);
    }
    const double cpuBefore = cpuMs(child);
    std::vector<char> buffer(65536);
    epoll_event events[256];
    for (int round = 0; round < rounds; ++round) {
        checkInterrupted();
        writeAll(ends.back(), "g");
        size_t missing = size_t(sockets) * frameBytes;
        while (missing > 0) {
            checkInterrupted();
            const int n = epoll_wait(epoll, events, 256, 1000);
            if (n == 0)
                die("the write floor's rounds stopped");
            for (int i = 0; i < n; ++i) {
                const ssize_t got = ::read(ends[events[i].data.u32], buffer.data(), buffer.size());
                if (got > 0)
                    missing -= std::min(missing, size_t(got));
            }
        }
    }
    const double cpu = cpuMs(child) - cpuBefore;
    for (const int end : ends)
        ::close(end);
    ::close(epoll);
    ::waitpid(child, nullptr, 0);
    return cpu / rounds;
}

void bench(const Options& options) {
    if (options.nodes > 1 && !onPostgres())
        die("several nodes share a PostgreSQL database: run under scripts/with-postgres with "
            "VELARO_TEST_BACKEND=postgres");
    // Each client is a socket here and one in the server.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    ScratchStorage storage;
    std::vector<ServerProcess> nodes;
    std::vector<quint16> ports;
    for (int i = 0; i < options.nodes; ++i) {
        nodes.push_back(startNode(storage, options));
        ports.push_back(nodes.back().port);
    }

    // Accounts: the pusher (owner) and the members whose sockets are the clients.
    auto registerAccount = [&](int n) {
        const auto [status, json] = http(ports[0], "POST", "/api/auth/register",
                                         {{QStringLiteral("name"), QStringLiteral("Persona %1").arg(n)},
                                          {QStringLiteral("email"), QStringLiteral("persona%1@example.com").arg(n)},
                                          {QStringLiteral("password"), QStringLiteral("segreta-123")}});
        if (status != 201)
            die("registering answered " + std::to_string(status));
        return json.value(QStringLiteral("token")).toString();
    };
    const QString owner = registerAccount(0);
    const QString workspace =
        http(ports[0], "POST", "/api/workspaces", {{QStringLiteral("name"), QStringLiteral("Carico")}}, owner)
            .second.value(QStringLiteral("workspace"))
            .toObject()
            .value(QStringLiteral("id"))
            .toString();
    // One invite code for each hundred members, the most uses a code may have.
    constexpr int kUsesPerCode = 100;
    std::vector<QString> members;
    QString code;
    for (int i = 1; i <= options.users; ++i) {
        members.push_back(registerAccount(i));
        if ((i - 1) % kUsesPerCode == 0) {
            const auto [status, json] = http(
                ports[0], "POST", "/api/workspaces/" + workspace.toStdString() + "/invites",
                {{QStringLiteral("role"), QStringLiteral("member")}, {QStringLiteral("uses"), kUsesPerCode}}, owner);
            if (status != 201)
                die("making an invite code answered " + std::to_string(status));
            code = json.value(QStringLiteral("invite")).toObject().value(QStringLiteral("code")).toString();
        }
        const int joined =
            http(ports[0], "POST", "/api/invites/accept", {{QStringLiteral("code"), code}}, members.back()).first;
        if (joined != 200)
            die("joining answered " + std::to_string(joined));
    }

    Run run;
    run.epoll = epoll_create1(0);
    const int total = options.changes * 3;
    run.clients.resize(size_t(options.clients) + 1);
    for (Client& client : run.clients)
        client.seen.assign(size_t(total), 0);
    run.sentAt.assign(size_t(total), Clock::now());
    run.received.assign(size_t(total), 0);
    run.sender.assign(size_t(total), -1);
    for (int i = 0; i < options.clients; ++i)
        run.open(size_t(i), ports[size_t(i % options.nodes)], members[size_t(i % options.users)], workspace);
    Client& pusher = run.clients.back();
    run.open(run.clients.size() - 1, ports[0], owner, workspace);
    // Presence messages of the connections settle.
    run.pump([] { return false; }, 500);

    std::printf("%s, %d node%s, %d clients (%d users), %d changes\n", onPostgres() ? "PostgreSQL" : "SQLite",
                options.nodes, options.nodes > 1 ? "s" : "", options.clients, options.users, options.changes);
    // Runs `push`, which sends changes first… first+count-1, waits until every client but the sender has each,
    // and prints the figures; gives the bytes a delivery took on average.
    auto measure = [&](const std::string& title, int first, int count, const std::function<void()>& push) {
        run.latencyMs.clear();
        run.bytesRead = 0;
        double cpuBefore = 0;
        for (const auto& node : nodes)
            cpuBefore += cpuMs(node.process->processId());
        const auto start = Clock::now();
        push();
        const bool complete = run.pump([&] {
            for (int i = first; i < first + count; ++i) {
                if (run.received[size_t(i)] < options.clients)
                    return false;
            }
            return true;
        });
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        double cpuAfter = 0;
        for (const auto& node : nodes)
            cpuAfter += cpuMs(node.process->processId());
        long deliveries = 0, duplicates = 0, missing = 0, ownReturned = 0;
        for (size_t c = 0; c < run.clients.size(); ++c) {
            for (int i = first; i < first + count; ++i) {
                if (run.sender[size_t(i)] == int(c) || (c + 1 == run.clients.size() && run.sender[size_t(i)] < 0))
                    continue;
                const int seen = run.clients[c].seen[size_t(i)];
                deliveries += seen;
                duplicates += seen > 1 ? seen - 1 : 0;
                missing += seen == 0 ? 1 : 0;
            }
            ownReturned += std::exchange(run.clients[c].ownReturned, 0);
        }
        const long expected = long(options.clients) * count;
        const double p50 = percentile(run.latencyMs, 0.5);
        const double p99 = percentile(run.latencyMs, 0.99);
        const double max = run.latencyMs.empty() ? 0 : *std::max_element(run.latencyMs.begin(), run.latencyMs.end());
        std::printf("%s\n  push→delivery p50 %.2f ms, p99 %.2f ms, max %.2f ms\n"
                    "  deliveries %ld of %ld (%s: %ld missing, %ld duplicated; %ld back to their sender)%s\n"
                    "  server CPU %.3f ms per change (%.0f ms in all), %.2f s\n",
                    title.c_str(), p50, p99, max, deliveries, expected,
                    missing == 0 && duplicates == 0 ? "exactly once" : "NOT exactly once", missing, duplicates,
                    ownReturned, complete ? "" : " (gave up waiting)", (cpuAfter - cpuBefore) / count,
                    cpuAfter - cpuBefore, seconds);
        std::fflush(stdout);
        return deliveries > 0 ? size_t(run.bytesRead / deliveries) : size_t(0);
    };
    // The pusher alone: a push of `perPush` changes after the previous one's acknowledgement, and with one
    // change a push also after every client has it.
    auto pushAlone = [&](int first, int count, int perPush) {
        const int acksBefore = pusher.acks;
        for (int sent = 0; sent < count; sent += perPush) {
            const int size = std::min(perPush, count - sent);
            const auto now = Clock::now();
            for (int i = 0; i < size; ++i)
                run.sentAt[size_t(first + sent + i)] = now;
            writeAll(pusher.fd, frame(pushText(first + sent, first + sent, size)));
            const int pushes = sent / perPush + 1;
            const bool waitAll = perPush == 1;
            const int last = first + sent + size - 1;
            if (!run.pump([&] {
                    return pusher.acks - acksBefore == pushes &&
                           (!waitAll || run.received[size_t(last)] == options.clients);
                }))
                die("no acknowledgement");
        }
    };
    // Rounds in which every client sends a push of one change without waiting; a round starts once the
    // previous one has reached everyone.
    auto pushTogether = [&](int first, int count) {
        for (int sent = 0; sent < count; sent += options.clients) {
            const int size = std::min(options.clients, count - sent);
            std::vector<int> acksBefore;
            for (int c = 0; c < size; ++c) {
                const int change = first + sent + c;
                run.sender[size_t(change)] = c;
                acksBefore.push_back(run.clients[size_t(c)].acks);
                run.sentAt[size_t(change)] = Clock::now();
                writeAll(run.clients[size_t(c)].fd, frame(pushText(change, change, 1)));
            }
            if (!run.pump([&] {
                    for (int c = 0; c < size; ++c) {
                        if (run.clients[size_t(c)].acks == acksBefore[size_t(c)] ||
                            run.received[size_t(first + sent + c)] < options.clients)
                            return false;
                    }
                    return true;
                })) {
                int unanswered = 0;
                long undelivered = 0;
                for (int c = 0; c < size; ++c) {
                    unanswered += run.clients[size_t(c)].acks == acksBefore[size_t(c)];
                    undelivered += options.clients - run.received[size_t(first + sent + c)];
                }
                die("a round of pushes was not answered and delivered: " + std::to_string(unanswered) +
                    " unanswered, " + std::to_string(undelivered) + " deliveries missing");
            }
        }
    };
    const size_t frameBytes = measure("one change per push, each delivered everywhere before the next", 0,
                                      options.changes, [&] { pushAlone(0, options.changes, 1); });
    std::printf("  the kernel alone, writing one %zu-byte frame to each of %d loopback sockets from a bare loop: "
                "%.3f ms CPU per change\n",
                frameBytes, options.clients, writeFloorMs(options.clients, frameBytes, options.changes));
    std::fflush(stdout);
    measure(QStringLiteral("pushes of %1 changes, each after the previous acknowledgement")
                .arg(options.batch)
                .toStdString(),
            options.changes, options.changes, [&] { pushAlone(options.changes, options.changes, options.batch); });
    measure(QStringLiteral("every client pushes one change at once (%1 at a time)")
                .arg(std::min(options.clients, options.changes))
                .toStdString(),
            2 * options.changes, options.changes, [&] { pushTogether(2 * options.changes, options.changes); });

    for (Client& client : run.clients)
        ::close(client.fd);
    ::close(run.epoll);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    struct sigaction action {};
    action.sa_handler = interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    try {
        const std::optional<Options> options = parseOptions(app.arguments());
        if (!options) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        bench(*options);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "velaro-bench-sync: %s\n", failure.what.c_str());
        return interrupted ? 130 : 1;
    }
    return 0;
}
