// velaro-crashtrial: kills the desktop save path at random moments and checks what it leaves on disk.
//
// Each trial starts a child process (this program with --child) that runs the store and the host's storage commands
// as the application wires them, on a data folder of its own, with a clock the child moves itself: it edits the
// workspace, lets autosave run, now and then moves to the next day so that the day's backup is written, and tells
// the parent every document text before the text goes to disk. The parent kills the child with SIGKILL after a
// random delay and checks the folder: the data file parses and is byte for byte one of the texts saved (or the one
// the trial started from), every backup parses and is one of the texts ever saved, and any temporary file is one
// that no reader takes for a document. The next trial of a lane starts on the folder the last one left, so a load
// after a crash is checked too.

#include "app/bridge/HostStorageBridge.h"
#include "core/document/DocumentJson.h"
#include "core/operations/CardOperations.h"
#include "core/operations/WorkspaceOperations.h"
#include "core/store/AppStore.h"
#include "core/time/Scheduler.h"
#include "core/todos/TodoOperations.h"
#include "host/CommandRegistry.h"
#include "host/StorageHost.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

using namespace velaro;

namespace {

// The descriptor on which the child reports to the parent.
constexpr int kReportFd = 3;

enum class Frame : char {
    Ready = 'R',      // the child loaded the folder without error
    LoadFailed = 'L', // the child could not load what the last trial left
    Saving = 'D',     // a document text about to be written
    SaveFailed = 'F', // a save reported an error
};

// 2027-01-04 09:00 in Rome; each trial of a lane starts kDaysPerTrial days after the one before.
constexpr qint64 kFirstStartMs = 1799049600000;
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
constexpr int kDaysPerTrial = 3;
constexpr int kMaxDayChangesPerTrial = kDaysPerTrial - 1;
constexpr int kMaxCards = 120;
constexpr int kMaxDescription = 48 * 1024;

// --- The child ------------------------------------------------------------------------------------------------

// Frames written whole, whichever thread writes: the store's thread and the storage thread both report.
class Reporter {
public:
    void send(Frame type, const QByteArray& payload) {
        const std::lock_guard lock(m_mutex);
        char header[9];
        header[0] = char(type);
        const quint64 size = quint64(payload.size());
        std::memcpy(header + 1, &size, sizeof size);
        writeAll(header, sizeof header);
        writeAll(payload.constData(), size_t(payload.size()));
    }

private:
    static void writeAll(const char* data, size_t left) {
        while (left > 0) {
            const ssize_t written = ::write(kReportFd, data, left);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                std::_Exit(5); // the parent is gone
            }
            data += written;
            left -= size_t(written);
        }
    }

    std::mutex m_mutex;
};

// The application's bridge, reporting each document text to the parent before the storage thread writes it: a
// text the parent has not received in full cannot be on disk.
class ReportingBridge final : public StorageBridge {
public:
    ReportingBridge(StorageBridge& inner, Reporter& reporter) : m_inner(inner), m_reporter(reporter) {}

    bool persists() const override { return m_inner.persists(); }
    void loadDocument(const std::optional<QString>& slot, Reply reply) override {
        m_inner.loadDocument(slot, std::move(reply));
    }
    void saveDocument(SaveJob job, Reply reply) override {
        job.produceText = [produce = std::move(job.produceText), reporter = &m_reporter] {
            QByteArray text = produce();
            reporter->send(Frame::Saving, text);
            return text;
        };
        m_inner.saveDocument(std::move(job), std::move(reply));
    }
    void dataLocation(Reply reply) override { m_inner.dataLocation(std::move(reply)); }
    void revealDataFolder(Reply reply) override { m_inner.revealDataFolder(std::move(reply)); }
    void exportFile(const QString& fileName, const QString& content, Reply reply) override {
        m_inner.exportFile(fileName, content, std::move(reply));
    }

private:
    StorageBridge& m_inner;
    Reporter& m_reporter;
};

template <class T> const Ptr<T>* pick(const RecordList<T>& records, std::mt19937_64& rng) {
    if (records.isEmpty()) {
        return nullptr;
    }
    return &records[qsizetype(rng() % quint64(records.size()))];
}

// One edit through the operations the pages call.
void edit(AppStore& store, std::mt19937_64& rng, int serial) {
    const WorkspaceDocument& doc = store.data();
    const QString name = QStringLiteral("Prova %1").arg(serial);
    switch (rng() % 10) {
    case 0:
    case 1:
        if (const Ptr<Board>* board = pick(doc.boards, rng); board && doc.cards.size() < kMaxCards) {
            createCard(store, (*board)->id, {{QStringLiteral("title"), name}});
            return;
        }
        [[fallthrough]];
    case 2:
        if (const Ptr<Card>* card = pick(doc.cards, rng)) {
            deleteCard(store, (*card)->id);
        }
        return;
    case 3:
    case 4:
        if (const Ptr<Card>* card = pick(doc.cards, rng)) {
            updateCard(store, (*card)->id, QStringLiteral("Titolo"), [&](Card& c, DocumentDraft&) { c.title = name; });
        }
        return;
    case 5:
        // Descriptions of every length make writes of every length, so that kills land inside them too.
        if (const Ptr<Card>* card = pick(doc.cards, rng)) {
            const int length = int(rng() % kMaxDescription);
            const QString text = QStringLiteral("<p>%1</p>").arg(QString(length, QChar(u'a' + int(rng() % 26))));
            updateCard(store, (*card)->id, QStringLiteral("Descrizione"),
                       [&](Card& c, DocumentDraft&) { c.description = text; });
        }
        return;
    case 6:
        createTodo(store, {{QStringLiteral("title"), name}});
        return;
    case 7:
        if (const Ptr<Todo>* todo = pick(doc.todos, rng)) {
            updateTodo(store, (*todo)->id, {{QStringLiteral("done"), !(*todo)->done}});
        }
        return;
    case 8:
        if (rng() % 2 == 0) {
            store.undo();
        } else {
            store.redo();
        }
        return;
    default:
        if (rng() % 20 == 0) {
            replaceWithStart(store, WorkspaceStart::Sample);
        } else if (const Ptr<Todo>* todo = pick(doc.todos, rng)) {
            deleteTodo(store, (*todo)->id);
        }
        return;
    }
}

void waitForSaves(AppStore& store) {
    bool settled = false;
    store.flushSave([&] { settled = true; });
    while (!settled) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

[[noreturn]] void runChild(const QString& dataDir, quint64 seed, qint64 startMs) {
    // Gone with the parent, wherever the parent stops.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int argc = 1;
    char name[] = "velaro-crashtrial";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    Reporter reporter;
    ManualClock clock(startMs, QTimeZone("Europe/Rome"));
    ManualScheduler scheduler(clock);
    StorageHost host(HostPaths{dataDir, QString()}, [](const QString&) { return Status(); });
    CommandRegistry registry;
    host.registerCommands(registry);
    HostStorageBridge hostBridge(registry);
    ReportingBridge storage(hostBridge, reporter);
    AppStore store(storage, clock, scheduler);

    QObject::connect(&store, &AppStore::saveStatusChanged, [&] {
        if (store.saveStatus() == SaveStatus::Error) {
            reporter.send(Frame::SaveFailed, store.saveError().value_or(QString()).toUtf8());
            std::_Exit(4);
        }
    });
    store.init();
    while (!store.ready()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (store.loadError()) {
        reporter.send(Frame::LoadFailed, store.loadError()->toUtf8());
        std::_Exit(3);
    }
    reporter.send(Frame::Ready, {});
    if (!store.data().settings.onboarded) {
        startWorkspace(store, WorkspaceStart::Sample, QStringLiteral("Giulia"));
    }

    std::mt19937_64 rng(seed);
    int dayChanges = 0;
    for (int serial = 0;; ++serial) {
        const quint64 roll = rng() % 100;
        if (roll < 55) {
            edit(store, rng, serial);
        } else if (roll < 85) {
            // Pauses around the autosave's, so that some edits are saved one by one and some together.
            scheduler.advance(qint64(rng() % (2 * AppStore::kAutosavePauseMs)));
        } else if (roll < 88 && dayChanges < kMaxDayChangesPerTrial) {
            ++dayChanges;
            scheduler.advance(kDayMs);
        } else if (roll < 93) {
            // Saves queue up behind a slow disk in the application too; here their number stays bounded.
            waitForSaves(store);
        }
        QCoreApplication::processEvents();
    }
}

// --- The parent -----------------------------------------------------------------------------------------------

QByteArray digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

qint64 modifiedNs(const QString& path) {
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return 0;
    }
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

qint64 monotonicUs() {
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct Totals {
    std::atomic<long long> trials{0};
    std::atomic<long long> killedInWrite{0}; // a temporary file was left: the kill came between its creation and rename
    std::atomic<long long> savesBegun{0};    // document texts reported before their write
    std::atomic<long long> fileIsNewest{0};  // the data file holds the last text reported
    std::atomic<long long> fileIsEarlier{0}; // an earlier text of the same trial
    std::atomic<long long> fileIsPrevious{0}; // the text the trial started from
    std::atomic<long long> fileAbsent{0};     // no save had landed yet
    std::atomic<long long> killedBeforeReady{0};
    std::atomic<long long> backupsSeen{0}; // the most backup files found in one check
    std::atomic<int> faults{0};
};

// The frames the child managed to send in full.
struct ChildReport {
    bool ready = false;
    std::optional<QByteArray> loadFailure;
    std::optional<QByteArray> saveFailure;
    QList<QByteArray> saved; // digests, in order
};

class FrameReader {
public:
    void feed(const char* data, size_t size) { m_buffer.append(data, qsizetype(size)); }

    void parse(ChildReport& report) {
        for (;;) {
            if (m_buffer.size() < 9) {
                return;
            }
            quint64 size;
            std::memcpy(&size, m_buffer.constData() + 1, sizeof size);
            if (quint64(m_buffer.size()) < 9 + size) {
                return; // an unfinished frame: its document never reached the disk
            }
            const QByteArray payload = m_buffer.mid(9, qsizetype(size));
            switch (Frame(m_buffer.at(0))) {
            case Frame::Ready:
                report.ready = true;
                break;
            case Frame::LoadFailed:
                report.loadFailure = payload;
                break;
            case Frame::SaveFailed:
                report.saveFailure = payload;
                break;
            case Frame::Saving:
                report.saved.append(digest(payload));
                break;
            }
            m_buffer.remove(0, qsizetype(9 + size));
        }
    }

private:
    QByteArray m_buffer;
};

struct Options {
    int trials = 100;
    int lanes = 4;
    quint64 seed = 1;
    int maxKillMs = 150;
    QByteArray self; // this program, started again as the child
};

class Lane {
public:
    Lane(int index, const Options& options, const QString& folder, Totals& totals)
        : m_index(index), m_options(options), m_folder(folder), m_totals(totals),
          m_rng(options.seed * 1000003 + quint64(index)) {
        QDir().mkpath(m_folder);
    }

    void run(int trials) {
        for (int trial = 0; trial < trials; ++trial) {
            if (m_totals.faults.load() > 0) {
                return; // another lane failed: its folder is what to look at
            }
            if (!runTrial(trial)) {
                m_totals.faults.fetch_add(1);
                std::fprintf(stderr, "velaro-crashtrial: lane %d, trial %d (seed %llu): the folder is kept: %s\n",
                             m_index, trial, static_cast<unsigned long long>(m_options.seed), qPrintable(m_folder));
                return;
            }
            m_totals.trials.fetch_add(1);
        }
    }

private:
    bool fail(int trial, const QString& why) {
        std::fprintf(stderr, "velaro-crashtrial: lane %d, trial %d: %s\n", m_index, trial, qPrintable(why));
        return false;
    }

    bool runTrial(int trial) {
        const quint64 childSeed = m_rng();
        const qint64 killAfterUs = qint64(m_rng() % quint64(m_options.maxKillMs * 1000 + 1));
        const qint64 startMs = kFirstStartMs + qint64(trial) * kDaysPerTrial * kDayMs;

        const QMap<QString, QByteArray> temporariesBefore = temporaries();
        ChildReport report;
        if (const QString childFault = spawnAndKill(childSeed, startMs, killAfterUs, report); !childFault.isEmpty()) {
            return fail(trial, childFault);
        }
        if (report.loadFailure) {
            return fail(trial, QStringLiteral("the folder left by the last kill did not load: %1")
                                   .arg(QString::fromUtf8(*report.loadFailure)));
        }
        if (report.saveFailure) {
            return fail(trial, QStringLiteral("a save failed: %1").arg(QString::fromUtf8(*report.saveFailure)));
        }
        if (!report.ready) {
            m_totals.killedBeforeReady.fetch_add(1);
        }
        m_totals.savesBegun.fetch_add(report.saved.size());
        for (const QByteArray& saved : std::as_const(report.saved)) {
            m_everSaved.insert(saved);
        }
        return checkDataFile(trial, report) && checkBackups(trial) && checkLeftovers(trial, temporariesBefore);
    }

    // Empty when the child was killed as planned or stopped after saying why; otherwise what went wrong.
    QString spawnAndKill(quint64 childSeed, qint64 startMs, qint64 killAfterUs, ChildReport& report) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return QStringLiteral("no pipe for the child: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
        const QByteArray& self = m_options.self;
        const QByteArray folder = QFile::encodeName(m_folder);
        const QByteArray seedText = QByteArray::number(childSeed);
        const QByteArray startText = QByteArray::number(startMs);
        char* args[] = {const_cast<char*>(self.constData()),      const_cast<char*>("--child"),
                        const_cast<char*>(folder.constData()),    const_cast<char*>(seedText.constData()),
                        const_cast<char*>(startText.constData()), nullptr};
        pid_t pid;
        const int spawned = posix_spawn(&pid, self.constData(), &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            return QStringLiteral("the child could not be started: %1")
                .arg(QString::fromLocal8Bit(std::strerror(spawned)));
        }

        FrameReader reader;
        char buffer[64 * 1024];
        const qint64 deadline = monotonicUs() + killAfterUs;
        for (;;) {
            const qint64 left = deadline - monotonicUs();
            if (left <= 0) {
                break;
            }
            pollfd watched{fds[0], POLLIN, 0};
            const timespec timeout{time_t(left / 1000000), long(left % 1000000) * 1000};
            if (::ppoll(&watched, 1, &timeout, nullptr) > 0) {
                const ssize_t count = ::read(fds[0], buffer, sizeof buffer);
                if (count == 0) {
                    break; // it closed its end: it ended before the kill
                }
                if (count > 0) {
                    reader.feed(buffer, size_t(count));
                }
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Whatever it sent before dying is still in the pipe.
        for (;;) {
            const ssize_t count = ::read(fds[0], buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            reader.feed(buffer, size_t(count));
        }
        ::close(fds[0]);
        reader.parse(report);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // A child that stopped by itself must have said why (a failed load or save); anything else is a crash. It
        // may have stopped just before the kill was due, its last words still in the pipe: they count as well.
        if (killed || (WIFEXITED(status) && (report.loadFailure || report.saveFailure))) {
            return {};
        }
        if (WIFSIGNALED(status)) {
            return QStringLiteral("the child was ended by signal %1 (%2) after %3 saves")
                .arg(WTERMSIG(status))
                .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))))
                .arg(report.saved.size());
        }
        return QStringLiteral("the child ended on its own with exit code %1 after %2 saves, without saying why")
            .arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1)
            .arg(report.saved.size());
    }

    bool checkDataFile(int trial, const ChildReport& report) {
        const QString path = m_folder + QStringLiteral("/velaro-data.json");
        const std::optional<QByteArray> bytes = readWhole(path);
        if (!bytes) {
            if (QFile::exists(path)) {
                return fail(trial, QStringLiteral("the data file cannot be read"));
            }
            if (m_onDisk) {
                return fail(trial, QStringLiteral("the data file is gone"));
            }
            m_totals.fileAbsent.fetch_add(1);
            return true;
        }
        if (bytes->isEmpty()) {
            return fail(trial, QStringLiteral("the data file is empty"));
        }
        if (!parseDocument(*bytes).document) {
            return fail(trial, QStringLiteral("the data file does not parse"));
        }
        const QByteArray found = digest(*bytes);
        if (!report.saved.isEmpty() && found == report.saved.last()) {
            m_totals.fileIsNewest.fetch_add(1);
        } else if (report.saved.contains(found)) {
            m_totals.fileIsEarlier.fetch_add(1);
        } else if (m_onDisk && found == *m_onDisk) {
            m_totals.fileIsPrevious.fetch_add(1);
        } else {
            return fail(trial, QStringLiteral("the data file (%1 bytes) is none of the %2 texts saved")
                                   .arg(bytes->size())
                                   .arg(report.saved.size()));
        }
        m_onDisk = found;
        return true;
    }

    bool checkBackups(int trial) {
        const QDir backups(m_folder + QStringLiteral("/backups"));
        if (!backups.exists()) {
            return true;
        }
        int count = 0;
        std::vector<qint64> written;     // when each backup was written
        std::vector<qint64> temporaries; // when each temporary file was last written
        for (const QString& name : backups.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const bool temporary = name.endsWith(QStringLiteral(".json.tmp"));
            (temporary ? temporaries : written).push_back(modifiedNs(backups.filePath(name)));
            if (temporary) {
                continue; // a backup's write cut short: not a backup, and the listing skips it
            }
            if (!name.startsWith(QStringLiteral("velaro-")) || !name.endsWith(QStringLiteral(".json"))) {
                return fail(trial, QStringLiteral("an unexpected file among the backups: %1").arg(name));
            }
            ++count;
            const std::optional<QByteArray> bytes = readWhole(backups.filePath(name));
            if (!bytes || bytes->isEmpty() || !parseDocument(*bytes).document) {
                return fail(trial, QStringLiteral("the backup %1 does not parse").arg(name));
            }
            if (!m_everSaved.contains(digest(*bytes))) {
                return fail(trial, QStringLiteral("the backup %1 is none of the texts saved").arg(name));
            }
        }
        // A kill between a backup's write and the pruning after it may leave one more.
        if (count > StorageHost::kBackupsKept + 1) {
            return fail(trial, QStringLiteral("%1 backups are kept").arg(count));
        }
        // Each backup's pruning clears the temporary files of writes cut short before it; a kill may come between
        // the newest backup's write and its pruning, but the one before it was pruned after.
        if (written.size() >= 2) {
            std::sort(written.begin(), written.end(), std::greater<>());
            const qint64 pruned = written[1];
            if (std::any_of(temporaries.begin(), temporaries.end(), [&](qint64 at) { return at < pruned; })) {
                return fail(trial,
                            QStringLiteral("temporary files of backups cut short outlive the backups after them"));
            }
        }
        long long seen = m_totals.backupsSeen.load();
        while (count > seen && !m_totals.backupsSeen.compare_exchange_weak(seen, count)) {
        }
        return true;
    }

    // The temporary files in the folder, each with what tells a rewritten one from the one left before.
    QMap<QString, QByteArray> temporaries() const {
        QMap<QString, QByteArray> found;
        for (const QString& folder : {m_folder, m_folder + QStringLiteral("/backups")}) {
            for (const QString& name : QDir(folder).entryList({QStringLiteral("*.json.tmp")}, QDir::Files)) {
                const QString path = folder + '/' + name;
                struct stat info;
                if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
                    const qint64 stamp[] = {qint64(info.st_ino), qint64(info.st_size), qint64(info.st_mtim.tv_sec),
                                            qint64(info.st_mtim.tv_nsec)};
                    found.insert(path, QByteArray(reinterpret_cast<const char*>(stamp), sizeof stamp));
                }
            }
        }
        return found;
    }

    bool checkLeftovers(int trial, const QMap<QString, QByteArray>& before) {
        for (const QString& name : QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (name != QStringLiteral("velaro-data.json") && name != QStringLiteral("velaro-data.json.tmp") &&
                name != QStringLiteral("backups")) {
                return fail(trial, QStringLiteral("an unexpected file in the data folder: %1").arg(name));
            }
        }
        const QMap<QString, QByteArray> after = temporaries();
        // A temporary file new or rewritten since the trial began: the kill came inside that write.
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (before.value(it.key()) != it.value()) {
                m_totals.killedInWrite.fetch_add(1);
                break;
            }
        }
        return true;
    }

    const int m_index;
    const Options& m_options;
    const QString m_folder;
    Totals& m_totals;
    std::mt19937_64 m_rng;
    std::optional<QByteArray> m_onDisk; // digest of the data file the last trial left
    QSet<QByteArray> m_everSaved;
};

int usage() {
    std::fprintf(stderr, "usage: velaro-crashtrial [--trials N] [--lanes N] [--seed N] [--max-kill-ms N]\n"
                         "Kills the store and storage host with SIGKILL at random moments while they edit and save,\n"
                         "and checks the data folder after each kill.\n");
    return 2;
}

std::optional<Options> parseOptions(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto number = [&](quint64& into) {
            bool ok = false;
            into = i + 1 < args.size() ? args[++i].toULongLong(&ok) : 0;
            return ok;
        };
        quint64 value = 0;
        if (arg == QStringLiteral("--trials") && number(value) && value > 0) {
            options.trials = int(value);
        } else if (arg == QStringLiteral("--lanes") && number(value) && value > 0) {
            options.lanes = int(value);
        } else if (arg == QStringLiteral("--seed") && number(value)) {
            options.seed = value;
        } else if (arg == QStringLiteral("--max-kill-ms") && number(value) && value > 0) {
            options.maxKillMs = int(value);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

int runParent(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Options> parsed = parseOptions(QCoreApplication::arguments());
    if (!parsed) {
        return usage();
    }
    Options options = *parsed;
    options.self = QFile::encodeName(QCoreApplication::applicationFilePath());
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "velaro-crashtrial: no temporary folder: %s\n", qPrintable(root.errorString()));
        return 1;
    }
    Totals totals;
    std::vector<std::unique_ptr<Lane>> lanes;
    std::vector<std::thread> threads;
    const qint64 started = monotonicUs();
    for (int lane = 0; lane < options.lanes; ++lane) {
        const int trials = options.trials / options.lanes + (lane < options.trials % options.lanes ? 1 : 0);
        lanes.push_back(
            std::make_unique<Lane>(lane, options, root.filePath(QStringLiteral("lane-%1").arg(lane)), totals));
        threads.emplace_back([&lane = *lanes.back(), trials] { lane.run(trials); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds = double(monotonicUs() - started) / 1e6;
    const bool failed = totals.faults.load() > 0;
    if (failed) {
        root.setAutoRemove(false);
    }
    std::printf("velaro-crashtrial: %lld trials passed in %d lanes (seed %llu, kill within %d ms) in %.1f s; "
                "%d faults\n",
                totals.trials.load(), options.lanes, static_cast<unsigned long long>(options.seed), options.maxKillMs,
                seconds, totals.faults.load());
    std::printf("  document texts saved: %lld; kills inside a write (temporary file left): %lld"
                "; kills before the load finished: %lld\n",
                totals.savesBegun.load(), totals.killedInWrite.load(), totals.killedBeforeReady.load());
    std::printf("  data file after the kill: the last text saved %lld, an earlier one %lld"
                ", the one the trial started from %lld, none yet %lld\n",
                totals.fileIsNewest.load(), totals.fileIsEarlier.load(), totals.fileIsPrevious.load(),
                totals.fileAbsent.load());
    std::printf("  most backups in the folder: %lld\n", totals.backupsSeen.load());
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0) {
        runChild(QFile::decodeName(argv[2]), std::strtoull(argv[3], nullptr, 10), std::strtoll(argv[4], nullptr, 10));
    }
    return runParent(argc, argv);
}
