// velaro-genworkspace: writes a large deterministic workspace document, the input of the document benchmarks.

#include "bench/WorkspaceGenerator.h"
#include "core/document/DocumentJson.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

#include <limits>
#include <optional>

using namespace velaro;

namespace {

// Returns nothing for text that is not a number and for a value above `max`, so callers need a
// single check. `max` itself is accepted.
std::optional<quint64> readCount(const QCommandLineParser& parser, const QString& option, quint64 max) {
    bool ok = false;
    const quint64 value = parser.value(option).toULongLong(&ok);
    if (!ok || value > max) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // Used only for the option defaults and their help texts.
    const WorkspaceShape defaults;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a large, realistic workspace document; the same options always give the same bytes."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("OUT.json"), QStringLiteral("File to write (compact JSON)."));
    // Ties an option name to the field it fills. The same table registers the options and later
    // reads them, so a new count needs one more row here, plus the summary line at the end.
    struct CountOption {
        QString name;
        int WorkspaceShape::*member;
    };
    const CountOption counts[] = {{QStringLiteral("boards"), &WorkspaceShape::boards},
                                  {QStringLiteral("cards"), &WorkspaceShape::cards},
                                  {QStringLiteral("notes"), &WorkspaceShape::notes},
                                  {QStringLiteral("todos"), &WorkspaceShape::todos},
                                  {QStringLiteral("roadmaps"), &WorkspaceShape::roadmaps}};
    // Each default is passed as text and goes through readCount like a typed value.
    for (const CountOption& count : counts) {
        parser.addOption({count.name,
                          QStringLiteral("Number of %1 (default %2).").arg(count.name).arg(defaults.*count.member),
                          QStringLiteral("N"), QString::number(defaults.*count.member)});
    }
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generator (default %1).").arg(defaults.seed),
                      QStringLiteral("S"), QString::number(defaults.seed)});
    parser.process(app);

    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    WorkspaceShape shape;
    for (const CountOption& count : counts) {
        const std::optional<quint64> value = readCount(parser, count.name, 10'000'000);
        if (!value) {
            err << "--" << count.name << " wants a whole number from 0 to 10000000\n";
            return 2;
        }
        // The limit of 10000000 fits an int, so the narrowing loses nothing.
        shape.*count.member = int(*value);
    }
    // The seed may use the full 64-bit range, so only unparsable text is refused.
    const std::optional<quint64> seed = readCount(parser, QStringLiteral("seed"), std::numeric_limits<quint64>::max());
    if (!seed) {
        err << "--seed wants a non-negative whole number\n";
        return 2;
    }
    shape.seed = *seed;
    // Each card is placed on a board. Without this check generateWorkspace would return no cards,
    // while the summary would still print the requested number.
    if (shape.cards > 0 && shape.boards == 0) {
        err << "cards need at least one board\n";
        return 2;
    }

    // The document is built and serialised entirely in memory before the output is opened.
    const QByteArray json = serializeDocument(generateWorkspace(shape));
    const QString path = parser.positionalArguments().constFirst();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). A failed open
    // or a short write stops the chain before that, so an existing file keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit()) {
        err << "cannot write " << path << ": " << file.errorString() << '\n';
        return 1;
    }
    QTextStream(stdout) << "wrote " << path << ": " << json.size() << " bytes, " << shape.boards << " boards, "
                        << shape.cards << " cards, " << shape.notes << " notes, " << shape.todos << " todos, "
                        << shape.roadmaps << " roadmaps (seed " << shape.seed << ")\n";
    // The exit codes are 0 for a written file, 1 for a failed write and 2 for bad options.
    return 0;
}
