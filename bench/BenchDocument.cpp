// velaro-bench-document: how fast a workspace file loads into the typed model and saves back, measured next to
// QJsonDocument and to node's JSON.parse / JSON.stringify on the same file in the same run.

#include "app/bridge/HostStorageBridge.h"
#include "core/document/DocumentJson.h"
#include "core/store/AppStore.h"
#include "core/time/Scheduler.h"
#include "host/CommandRegistry.h"
#include "host/FileSystem.h"
#include "host/StorageHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <optional>
#include <variant>

using namespace velaro;

namespace {

// Times JSON.parse of the file's text and JSON.stringify of the parsed value, one warm-up each, in wall-clock and
// process CPU milliseconds, and answers JSON. Reading and decoding the file is left out, as the text is already in
// memory on our side too.
constexpr char kNodeScript[] = R"js(
const fs = require('fs');
const [file, runsText] = process.argv.slice(1);
const runs = Number(runsText);
const text = fs.readFileSync(file, 'utf8');
function measure(fn) {
    let result = fn();
    const wallMs = [], cpuMs = [];
    for (let i = 0; i < runs; ++i) {
        const cpu = process.cpuUsage();
        const start = process.hrtime.bigint();
        result = fn();
        wallMs.push(Number(process.hrtime.bigint() - start) / 1e6);
        const used = process.cpuUsage(cpu);
        cpuMs.push((used.user + used.system) / 1e3);
    }
    return [{wallMs, cpuMs}, result];
}
const [parse, value] = measure(() => JSON.parse(text));
const [stringify, out] = measure(() => JSON.stringify(value));
process.stdout.write(JSON.stringify({
    version: process.version, parse, stringify,
    outputBytes: Buffer.byteLength(out), identical: out === text,
}));
)js";

// The list must hold at least one value, since the iterator to the smallest is dereferenced
// directly.
double best(const QList<double>& ms) {
    return *std::min_element(ms.cbegin(), ms.cend());
}

// Sorts its own copy, so the caller's samples keep their run order. Seven values give index 3;
// four give the mean of indices 1 and 2. The list must not be empty.
double median(QList<double> ms) {
    std::sort(ms.begin(), ms.end());
    const qsizetype mid = ms.size() / 2;
    return ms.size() % 2 ? ms[mid] : (ms[mid - 1] + ms[mid]) / 2;
}

// Milliseconds of each timed run. The machine may be shared: CPU time tells how much of the wall-clock time was
// work, and how much was waiting for a core.
struct Samples {
    // Both lists are appended together, so the same index means the same run.
    QList<double> wallMs;
    QList<double> cpuMs;
};

struct Measurement {
    QString label;
    Samples samples;
    qsizetype bytes = 0; // read (load) or written (save)
};

// One warm-up, then `runs` timed calls. The result of each call is destroyed after its timing stops: freeing the
// model is not part of loading it.
template <class F> Samples measure(int runs, F&& call) {
    call();
    Samples samples;
    for (int i = 0; i < runs; ++i) {
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        // The result lives until the end of the iteration, past both readings below. Calling
        // without keeping it would put its destruction inside the timed span.
        [[maybe_unused]] const auto result = call();
        samples.wallMs.append(double(timer.nsecsElapsed()) / 1e6);
        // clock() counts the CPU time of the whole process, so work on other threads is included
        // and the figure can exceed the wall-clock time.
        samples.cpuMs.append(double(std::clock() - cpuStart) * 1e3 / CLOCKS_PER_SEC);
    }
    return samples;
}

struct NodeFigures {
    QString version;
    Measurement parse;
    Measurement stringify;
    bool identical = false;
};

// A missing key or a value that is not an array gives an empty list, and an element that is not a
// number becomes 0.
QList<double> toList(const QJsonValue& array) {
    QList<double> values;
    for (const QJsonValue& value : array.toArray()) {
        values.append(value.toDouble());
    }
    return values;
}

Samples toSamples(const QJsonValue& json) {
    return {toList(json[u"wallMs"]), toList(json[u"cpuMs"])};
}

// node's figures, or the reason there are none.
std::variant<NodeFigures, QString> runNode(const QString& path, qsizetype fileBytes, int runs) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        return QStringLiteral("node is not on PATH: no comparison with JSON.parse / JSON.stringify");
    }
    QProcess process;
    // With -e there is no script path in process.argv, so the file is at index 1 and the run count
    // at index 2, which is why the script slices from 1. The option raises the limit of node's
    // old-generation heap to 8192 MiB for large documents.
    process.start(node, {QStringLiteral("--max-old-space-size=8192"), QStringLiteral("-e"),
                         QString::fromUtf8(kNodeScript), path, QString::number(runs)});
    // There is no time limit, as large files and many runs may take long. A process that cannot
    // start, crashes or exits with a non-zero code ends up here, and its error output becomes the
    // reason.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return QStringLiteral("node failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
    }
    const QJsonObject answer = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // Parsing is rated by the bytes it reads and stringifying by the bytes it produces, so the
    // script reports its output size separately.
    const qsizetype outputBytes = qsizetype(answer[u"outputBytes"].toDouble());
    return NodeFigures{answer[u"version"].toString(),
                       {QStringLiteral("node JSON.parse"), toSamples(answer[u"parse"]), fileBytes},
                       {QStringLiteral("node JSON.stringify"), toSamples(answer[u"stringify"]), outputBytes},
                       answer[u"identical"].toBool()};
}

class Report {
public:
    explicit Report(QTextStream& out) : m_out(out) {}

    void section(const QString& title) { m_out << title << '\n'; }

    // The empty first field keeps the titles clear of the label column. A field width stays set on
    // the stream until changed, so it goes back to 0 before the line break, which would otherwise
    // be padded too.
    void header(const QStringList& columns) {
        m_out << qSetFieldWidth(kLabelWidth) << Qt::left << "" << Qt::right;
        for (const QString& column : columns) {
            m_out << qSetFieldWidth(kColumnWidth) << column;
        }
        m_out << qSetFieldWidth(0) << '\n';
    }

    void row(const Measurement& m) {
        const Samples& s = m.samples;
        // Megabytes divided by seconds: 50,000,000 bytes in 250 ms is 50 / 0.25 = 200 MB/s.
        auto rate = [&](double ms) { return double(m.bytes) / 1e6 / (ms / 1e3); };
        // The order must match the column titles main passes to header, as nothing ties the two
        // together.
        line(m.label, 1,
             {best(s.wallMs), median(s.wallMs), rate(best(s.wallMs)), rate(median(s.wallMs)), median(s.cpuMs)});
    }

    // Best is divided by best and median by median: 20 ms against 40 ms prints 0.50. Throughput is
    // left out because the byte counts of the two sides may differ.
    void ratio(const QString& label, const Measurement& ours, const Measurement& theirs) {
        const Samples& a = ours.samples;
        const Samples& b = theirs.samples;
        line(label, 2,
             {best(a.wallMs) / best(b.wallMs), median(a.wallMs) / median(b.wallMs), median(a.cpuMs) / median(b.cpuMs)});
    }

private:
    // The label is padded to the label width, its two-space indent included. A longer label is not
    // cut but pushes the numbers to the right. Fixed notation and the precision stay set on the
    // stream afterwards.
    void line(const QString& label, int precision, std::initializer_list<double> values) {
        m_out << qSetFieldWidth(kLabelWidth) << Qt::left << ("  " + label) << Qt::right << Qt::fixed
              << qSetRealNumberPrecision(precision);
        for (double value : values) {
            m_out << qSetFieldWidth(kColumnWidth) << value;
        }
        m_out << qSetFieldWidth(0) << '\n';
    }

    static constexpr int kLabelWidth = 44;
    static constexpr int kColumnWidth = 15;
    QTextStream& m_out;
};

} // namespace

// The application's own path with the storage host on a temporary data folder: the file → the document in the
// store (read on the storage thread, parsed, installed), and a one-card edit → the durable file (serialised and
// written with its fsync on the storage thread). `uiMs` is the interface thread's part of each save.
struct RealPath {
    Samples load;
    Samples save;
    QList<double> uiMs;
    bool sameBytes = false;
};

RealPath measureRealPath(const QByteArray& json, int runs) {
    RealPath figures;
    // Declared before the host, the bridge and the stores, so it is destroyed after them: the
    // bridge finishes its queued jobs while the folder still exists.
    QTemporaryDir folder;
    const QString dataDir = folder.filePath(QStringLiteral("data"));
    QDir().mkpath(dataDir);
    QFile copy(dataDir + QStringLiteral("/velaro-data.json"));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(json) != json.size()) {
        return figures;
    }
    // Closing flushes the buffered bytes, so the host finds the whole file when it reads it.
    copy.close();
    // The opener does nothing and reports success, so a benchmark run can never open a file
    // manager.
    StorageHost host(HostPaths{dataDir, folder.filePath(QStringLiteral("downloads"))},
                     [](const QString&) -> Status { return {}; });
    CommandRegistry registry;
    host.registerCommands(registry);
    HostStorageBridge storage(registry);
    EventLoopScheduler scheduler(QCoreApplication::instance());
    // The bridge posts its replies to this thread's event loop. Simply blocking would keep them
    // from arriving, so events are processed until the condition holds.
    const auto wait = [](const std::function<bool()>& done) {
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    };
    std::unique_ptr<AppStore> kept;
    // Pass 0 is the warm-up and goes unrecorded: with 7 runs the document is loaded 8 times. Each
    // pass uses a new store over the same bridge, created before the clocks start.
    for (int run = 0; run <= runs; ++run) {
        auto store = std::make_unique<AppStore>(storage, systemClock(), scheduler);
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        store->init();
        wait([&] { return store->ready(); });
        if (run > 0) {
            figures.load.wallMs.append(double(timer.nsecsElapsed()) / 1e6);
            figures.load.cpuMs.append(double(std::clock() - cpuStart) * 1e3 / CLOCKS_PER_SEC);
        }
        // Replacing the previous store destroys it here, after the readings, so freeing its
        // document is not timed. The last store stays for the save runs.
        kept = std::move(store);
    }
    AppStore& store = *kept;
    store.setSaveTarget(std::nullopt);
    const QString cardId = store.data().cards.isEmpty() ? QString() : store.data().cards.first()->id;
    // The original title is kept because the store's own copy changes with the edits below.
    const QString title = cardId.isEmpty() ? QString() : store.data().cards.first()->title;
    for (int run = 0; run <= runs; ++run) {
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        store.update(QStringLiteral("Modifica card"), [&](DocumentDraft& draft) {
            if (Card* card = draft.edit<Card>(cardId)) {
                // Even passes add the suffix and odd ones restore the title, so each pass changes
                // the card while the title never grows.
                card->title = run % 2 ? title : title + QStringLiteral(" ·");
            }
        });
        bool settled = false;
        QElapsedTimer ui;
        ui.start();
        // The callback writes to the local settled, which has to stay in scope until the wait
        // below ends.
        store.flushSave([&] { settled = true; });
        // Taken as soon as flushSave returns, so it leaves out both the wait for the storage
        // thread and the update call above. The wall-clock figure covers all three.
        const double uiMs = double(ui.nsecsElapsed()) / 1e6;
        wait([&] { return settled; });
        if (run > 0) {
            figures.save.wallMs.append(double(timer.nsecsElapsed()) / 1e6);
            figures.save.cpuMs.append(double(std::clock() - cpuStart) * 1e3 / CLOCKS_PER_SEC);
            figures.uiMs.append(uiMs);
        }
    }
    // What is on disk is the store's document as the writer writes it (the day's backup stamp included).
    QFile written(dataDir + QStringLiteral("/velaro-data.json"));
    // A file that cannot be opened counts as different.
    figures.sameBytes = written.open(QIODevice::ReadOnly) && written.readAll() == serializeDocument(store.data());
    return figures;
}

// Usage errors exit with 2, an unreadable or unparsable file with 1. A missing or failing node
// only removes the comparison. The measurements run one after another and finish before the tables
// are printed, so they do not compete with each other.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Load and save speed of a workspace document, against node."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE.json"), QStringLiteral("Workspace document to measure."));
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs per figure, after one warm-up (default 7)."),
                      QStringLiteral("N"), QStringLiteral("7")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        // showHelp ends the process with this code, so the code below can rely on exactly one
        // argument.
        parser.showHelp(2);
    }
    bool ok = false;
    const int runs = parser.value(QStringLiteral("runs")).toInt(&ok);
    // Text that is not a number, or one too large for an int, clears ok. Zero is refused because
    // best and median need at least one sample.
    if (!ok || runs < 1) {
        err << "--runs wants a positive whole number\n";
        return 2;
    }
    const QString path = parser.positionalArguments().constFirst();
    // Read as the storage host reads the data file, so parseDocument gets the buffer it gets there.
    Result<QByteArray> read = readFile(QFile::encodeName(path));
    if (!read.ok()) {
        err << "cannot read " << path << ": " << read.failure().text << '\n';
        return 1;
    }
    const QByteArray json = read.value();

    // The heap the loaded document holds: malloc's count of bytes in use before and after, the document kept.
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        // glibc counts large blocks it maps directly apart from the ordinary heap, so both counts
        // are added. Doubles let the later subtraction go below zero without wrapping.
        return double(info.uordblks + info.hblkhd);
    };
    // Taken after the file has been read, so its buffer is in both counts and cancels out.
    const double heapBefore = heapInUse();
    // Only the document is kept. The rest of the parse result is freed at the end of this
    // statement, before the second count.
    const std::optional<WorkspaceDocument> document = parseDocument(json).document;
    const double documentHeapMiB = (heapInUse() - heapBefore) / (1024.0 * 1024.0);
    if (!document) {
        // The first result's error text went with the temporary, so the file is parsed again to
        // get it.
        err << path << " is not JSON: " << parseDocument(json).error << '\n';
        return 1;
    }
    const QByteArray saved = serializeDocument(*document);
    // Parsed once outside the timings, so the toJson runs measure writing alone. Its own output
    // size is used for its rate.
    const QJsonDocument qtDocument = QJsonDocument::fromJson(json);
    const QByteArray qtSaved = qtDocument.toJson(QJsonDocument::Compact);

    out << "Document benchmark: " << path << ", " << json.size() << " bytes; " << document->cards.size() << " cards, "
        << document->notes.size() << " notes, " << document->todos.size() << " todos\n"
        << "Best and median of " << runs << " runs after one warm-up; MB = 10^6 bytes\n"
        << "Heap held by the loaded document: " << QString::number(documentHeapMiB, 'f', 1) << " MiB\n\n";
    // Shows the heading before the long measurements start instead of leaving it in the buffer.
    out.flush();

    const Measurement ourLoad{QStringLiteral("parseDocument (ours, typed model)"),
                              measure(runs, [&] { return parseDocument(json); }), json.size()};
    const Measurement qtLoad{QStringLiteral("QJsonDocument::fromJson"),
                             measure(runs, [&] { return QJsonDocument::fromJson(json); }), json.size()};
    const Measurement ourSave{QStringLiteral("serializeDocument (ours)"),
                              measure(runs, [&] { return serializeDocument(*document); }), saved.size()};
    const Measurement qtSave{QStringLiteral("QJsonDocument::toJson (compact)"),
                             measure(runs, [&] { return qtDocument.toJson(QJsonDocument::Compact); }), qtSaved.size()};
    const RealPath real = measureRealPath(json, runs);
    const Measurement realLoad{QStringLiteral("file -> store (storage host and thread)"), real.load, json.size()};
    const Measurement realSave{QStringLiteral("edit -> durable file (fsync)"), real.save, saved.size()};
    const std::variant<NodeFigures, QString> node = runNode(path, json.size(), runs);
    // Null when node gave a reason instead of figures. It points into the variant, which must
    // outlive it, and the branches below test it before using any node figure.
    const NodeFigures* figures = std::get_if<NodeFigures>(&node);

    Report report(out);
    report.header({QStringLiteral("best ms"), QStringLiteral("median ms"), QStringLiteral("best MB/s"),
                   QStringLiteral("median MB/s"), QStringLiteral("median CPU ms")});
    report.section(QStringLiteral("Load"));
    report.row(ourLoad);
    report.row(realLoad);
    report.row(qtLoad);
    if (figures) {
        report.row(figures->parse);
    }
    report.section(QStringLiteral("Save"));
    report.row(ourSave);
    report.row(realSave);
    report.row(qtSave);
    if (figures) {
        report.row(figures->stringify);
    }
    out << '\n';
    if (figures) {
        report.section(QStringLiteral("Ours / node, time ratio (below 1: ours is faster)"));
        report.header({QStringLiteral("best"), QStringLiteral("median"), QStringLiteral("median CPU")});
        report.ratio(QStringLiteral("load: parseDocument / JSON.parse"), ourLoad, figures->parse);
        report.ratio(QStringLiteral("save: serializeDocument / JSON.stringify"), ourSave, figures->stringify);
        report.ratio(QStringLiteral("load: file -> store / JSON.parse"), realLoad, figures->parse);
        report.ratio(QStringLiteral("save: edit -> durable file / JSON.stringify"), realSave, figures->stringify);
        out << "\nnode " << figures->version << ": JSON.stringify(JSON.parse(file)) equals the file byte for byte: "
            << (figures->identical ? "yes" : "no") << '\n';
    } else {
        // figures is null here, so the variant holds the reason and this get cannot throw.
        out << std::get<QString>(node) << '\n';
    }
    // The comparison is of bytes, not of meaning: different spacing or key order alone is enough
    // for a "no".
    out << "serializeDocument(parseDocument(file)) equals the file byte for byte: " << (saved == json ? "yes" : "no")
        << '\n';
    std::vector<double> ui(real.uiMs.begin(), real.uiMs.end());
    std::sort(ui.begin(), ui.end());
    // With an even count this takes the upper of the two middle values, index 2 of 4, where
    // median() would average them. An empty list prints 0.
    out << "interface thread per save (median): " << QString::number(ui.empty() ? 0 : ui[ui.size() / 2], 'f', 3)
        << " ms; the file after the saves is the store's document byte for byte: " << (real.sameBytes ? "yes" : "no")
        << '\n';
    return 0;
}
