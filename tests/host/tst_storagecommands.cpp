/*
 * Drives the storage commands through a command registry against real files in throwaway folders,
 * and compares results, exact error texts and the bytes left on disk. Tests of the commands and of
 * the migration build a Fixture, which wires a StorageHost to temporary data and downloads folders
 * and records what the opener is asked to open. Obstacles such as a folder, a file or a
 * self-referring link are put in place before the call under test. Many expected errors are the
 * system's own texts with their numbers, so the message locale is set before the first test. A few
 * tests need root, /dev/full or a program of the machine and skip without them.
 */
#include "host/CommandRegistry.h"
#include "host/HostPaths.h"
#include "host/StorageHost.h"
#include "tests/support/SkipWithout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <locale.h>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <tuple>
#include <unistd.h>

using namespace velaro;

namespace {

// Gives a marker instead of an empty array when the file cannot be opened, so that a missing file
// never compares equal to an expected empty one.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QByteArray("<unreadable>");
    }
    return file.readAll();
}

// Creates the parent folders first, so a test can place a file where the host has not yet made any
// folder. A failed check in here marks the test as failed but returns only from this helper; the
// calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Names in the folder, in byte order; empty when the folder does not exist.
QStringList entries(const QString& folder) {
    // Hidden is needed for names such as ".hidden.json", and System for links that lead nowhere,
    // such as the document linked to itself in migrationStops; without them such entries would be
    // missing from the list. The order is left to the sort below.
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return names;
}

// Daily backup names "velaro-2024-01-01.json" … for `count` days from `first`.
QStringList backupNames(QDate first, int count) {
    QStringList names;
    for (int day = 0; day < count; ++day) {
        // ISO dates put the year first and have a fixed width, so the byte order of these names is
        // the order of the days and the list is already in the order entries() gives.
        names.append(QStringLiteral("velaro-%1.json").arg(first.addDays(day).toString(Qt::ISODate)));
    }
    return names;
}

// Uses the order of entries(), so an expected list may be put together in any order and still be
// compared with a folder's content.
QStringList sorted(QStringList names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    return names;
}

// A temporary machine: an application-data folder holding the (not yet created) data folder and
// the former identity's folder beside it, a downloads folder, and an opener that only records.
class Fixture {
public:
    // Creates the downloads folder only. The data folder and its parent are left out, so that a
    // test can tell which calls create them and which fail before doing so.
    Fixture() {
        QDir(m_root.path()).mkpath(QStringLiteral("downloads"));
        use(dataDir(), downloadsDir());
    }

    QString root(const QString& relative) const { return m_root.filePath(relative); }
    QString dataDir() const { return root(QStringLiteral("appdata/com.velaro.desktop")); }
    QString data(const QString& relative) const { return dataDir() + '/' + relative; }
    QString legacy(const QString& relative) const {
        return root(QStringLiteral("appdata/com.dorvan.desktop/")) + relative;
    }
    QString downloadsDir() const { return root(QStringLiteral("downloads")); }

    // Builds a new host for the given folders; the constructor calls it once, and a test calls it
    // again to change the machine. An empty path stands for a folder the platform does not
    // provide, which the commands report as "unknown path".
    void use(const QString& dataDir, const QString& downloadsDir) {
        // The path is recorded before the error is returned, so a failing opener still shows that
        // it was asked. openerError is read at each call through the captured pointer: a test may
        // set it after construction, but the fixture must stay where it was built.
        m_host = std::make_unique<StorageHost>(HostPaths{dataDir, downloadsDir}, [this](const QString& path) -> Status {
            opened.append(path);
            if (openerError) {
                return Failure{*openerError};
            }
            return {};
        });
        // Registration fails when a name is already taken, so a second use() needs an empty
        // registry; this also drops the commands of the host just replaced.
        m_registry = CommandRegistry();
        QVERIFY(m_host->registerCommands(m_registry));
    }

    CommandResult call(const QString& command, const QJsonObject& args = {}) const {
        return m_registry.call(command, args);
    }
    const StorageHost& host() const { return *m_host; }
    const CommandRegistry& registry() const { return m_registry; }

    QStringList opened;
    std::optional<QString> openerError;

private:
    // Declared first and so destroyed last: the registry and the host are gone before the
    // temporary folder is deleted.
    QTemporaryDir m_root;
    std::unique_ptr<StorageHost> m_host;
    CommandRegistry m_registry;
};

// Bytes put into a text, each at a position given by an offset.
using Placements = QList<QPair<int, QByteArray>>;

// A text holding NUL characters, which a plain string literal would cut short.
template <qsizetype N> QString withNul(const char (&utf8)[N]) {
    // N counts the literal's closing NUL, which must not become part of the text: "x.csv\0.json"
    // has N = 12 and gives 11 characters, the inner NUL among them.
    return QString::fromUtf8(utf8, N - 1);
}

// Checks any result type that has ok() and error(), and shows the error text on failure. The
// reference makes the expression run once although the result is read several times, which matters
// for commands that write. As a macro it returns from the test itself, which a helper function
// could not do.
#define VERIFY_OK(expression)                                                                                          \
    do {                                                                                                               \
        const auto& result_ = (expression);                                                                            \
        QVERIFY2(result_.ok(), qPrintable(result_.ok() ? QString() : result_.error()));                                \
    } while (false)

} // namespace

// Qt Test finds the private slots by name and runs them in the order of declaration. A slot ending
// in _data fills the table for the slot named without it, which then runs once per row with a
// Fixture of its own where it uses one.
class TestStorageCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // The system's error texts are compared in their untranslated form.
        setlocale(LC_MESSAGES, "C");
    }

    void registersTheCommands() {
        Fixture f;
        // The whole list is compared, in alphabetical order, so a command added, removed or
        // renamed fails here until the list follows.
        QCOMPARE(f.registry().names(),
                 (QStringList{"backup_data", "backup_document", "data_location", "export_file", "load_data",
                              "load_document", "reveal_data_dir", "save_data", "save_document"}));
        // One name already taken is enough for the registration as a whole to report failure.
        CommandRegistry taken;
        QVERIFY(taken.add(QStringLiteral("save_data"), {}, [](const CommandArgs&) -> CommandResult { return {}; }));
        QVERIFY(!f.host().registerCommands(taken));
    }

    void documentCommandsCarryTheBytesAsTheyAre_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QByteArray(R"({"boards":[],"cards":[]})");
        // The mark has to survive both forms: the test also turns the text of load_data back into
        // bytes and compares them, the three leading ones included.
        QTest::newRow("byte order mark and accents")
            << QByteArray("\xEF\xBB\xBF{\"t\":\"caff\xC3\xA8 \xF0\x9F\x9A\x97\"}");
        QTest::newRow("empty file") << QByteArray("");
    }

    // The application's bridge reads and writes the document through these: what one saves, the other gives back
    // byte for byte, and the text commands see the same file.
    void documentCommandsCarryTheBytesAsTheyAre() {
        QFETCH(QByteArray, bytes);
        Fixture f;
        const ByteCommandResult none = f.registry().callBytes(QStringLiteral("load_document"), {});
        VERIFY_OK(none);
        // A document that does not exist is a success without a body and with the value false.
        // This differs from the "empty file" row, where a body is present and holds no bytes.
        QVERIFY(!none.value().body);
        QCOMPARE(none.value().value, QJsonValue(false));

        VERIFY_OK(f.registry().callBytes(QStringLiteral("save_document"), {}, bytes));
        QCOMPARE(readBytes(f.data(QStringLiteral("velaro-data.json"))), bytes);
        const ByteCommandResult loaded = f.registry().callBytes(QStringLiteral("load_document"), {});
        VERIFY_OK(loaded);
        QVERIFY(loaded.value().body);
        QCOMPARE(*loaded.value().body, bytes);
        QCOMPARE(f.call(QStringLiteral("load_data")).value().toString().toUtf8(), bytes);

        const ByteCommandResult backup =
            f.registry().callBytes(QStringLiteral("backup_document"), {{QStringLiteral("stamp"), "2025-03-04"}}, bytes);
        VERIFY_OK(backup);
        // The value of a backup is the full path of the file written, with the stamp between
        // "velaro-" and ".json".
        QCOMPARE(backup.value().value.toString(), f.data(QStringLiteral("backups/velaro-2025-03-04.json")));
        QCOMPARE(readBytes(backup.value().value.toString()), bytes);
    }

    void documentCommandsRefuseWhatTheTextCommandsRefuse() {
        Fixture f;
        // The bytes FF and FE occur in no UTF-8 text.
        writeBytes(f.data(QStringLiteral("velaro-data.json")), QByteArray("{\"t\":\"\xFF\xFE\"}"));
        const ByteCommandResult bad = f.registry().callBytes(QStringLiteral("load_document"), {});
        QVERIFY(!bad.ok());
        // Compared with the text command's own error and not with a literal, so the two forms
        // cannot drift apart.
        QCOMPARE(bad.error(), f.call(QStringLiteral("load_data")).error());
        // A slot that could leave the folder, a backup stamp that is no file name.
        QVERIFY(
            !f.registry().callBytes(QStringLiteral("save_document"), {{QStringLiteral("slot"), "../x"}}, "{}").ok());
        QVERIFY(
            !f.registry().callBytes(QStringLiteral("backup_document"), {{QStringLiteral("stamp"), "../x"}}, "{}").ok());
        // Each form is called in its own way only.
        QVERIFY(!f.call(QStringLiteral("load_document")).ok());
        QVERIFY(!f.registry().callBytes(QStringLiteral("load_data"), {}).ok());
    }

    void loadOnFreshMachineCreatesFolder_data() {
        QTest::addColumn<QJsonObject>("args");
        QTest::newRow("slot absent") << QJsonObject();
        // A null slot means the same as no slot: the local document, not a team workspace.
        QTest::newRow("slot null") << QJsonObject{{"slot", QJsonValue()}};
    }

    void loadOnFreshMachineCreatesFolder() {
        QFETCH(QJsonObject, args);
        Fixture f;
        QVERIFY(!QFileInfo::exists(f.dataDir()));
        const CommandResult result = f.call(QStringLiteral("load_data"), args);
        VERIFY_OK(result);
        // Nothing to load is no error: the command gives null, and the data folder exists
        // afterwards although nothing was saved.
        QVERIFY(result.value().isNull());
        QVERIFY(QFileInfo(f.dataDir()).isDir());
    }

    // A slot becomes a file name, so it is held to ASCII letters, digits, dash and underscore,
    // from 1 to 80 characters. The rows with 80 and 81 characters stand on either side of the
    // limit.
    void slotNamesTeamWorkspaceFile_data() {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters, digits, dash, underscore") << "ws-1_A" << true;
        QTest::newRow("80 characters") << QString(80, 'z') << true;
        QTest::newRow("dot") << "a.b" << false;
        QTest::newRow("non-ASCII letter") << QStringLiteral("à") << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("81 characters") << QString(81, 'z') << false;
        QTest::newRow("path separator") << "../x" << false;
        QTest::newRow("blank") << "ws 1" << false;
    }

    void slotNamesTeamWorkspaceFile() {
        QFETCH(QString, slot);
        QFETCH(bool, valid);
        Fixture f;

        const CommandResult loaded = f.call(QStringLiteral("load_data"), {{"slot", slot}});
        const CommandResult saved = f.call(QStringLiteral("save_data"), {{"json", "{\"ws\":1}"}, {"slot", slot}});
        if (valid) {
            VERIFY_OK(loaded);
            QVERIFY(loaded.value().isNull());
            VERIFY_OK(saved);
            QCOMPARE(entries(f.data("workspaces")), QStringList{slot + ".json"});
            QCOMPARE(readBytes(f.data("workspaces/" + slot + ".json")), QByteArray("{\"ws\":1}"));
            // A team workspace is stored apart: saving it does not create the local document.
            QVERIFY(!QFileInfo::exists(f.data("velaro-data.json")));
        } else {
            QVERIFY(!loaded.ok());
            QCOMPARE(loaded.error(), QStringLiteral("workspace non valido"));
            QVERIFY(!saved.ok());
            QCOMPARE(saved.error(), QStringLiteral("workspace non valido"));
            // Both calls were refused before leaving anything in the data folder, not even the
            // "workspaces" folder.
            QCOMPARE(entries(f.dataDir()), QStringList());
        }
    }

    void saveThenLoadGivesTheSameText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonValue>("slot");
        // The musical sign and the emoji lie outside the basic plane: each is two units in a
        // QString and four bytes in UTF-8, so a conversion that went unit by unit would break
        // them.
        const QString nonAscii = QStringLiteral("{\"title\":\"Perché è già lunedì — 𝄞 😀 €\"}");
        QTest::newRow("local, ASCII") << "{\"a\":[1,2,{\"b\":null}]}" << QJsonValue();
        QTest::newRow("local, non-ASCII") << nonAscii << QJsonValue();
        QTest::newRow("team workspace, non-ASCII") << nonAscii << QJsonValue("ws-1_A");
        QTest::newRow("leading byte order mark") << QStringLiteral("\uFEFF{\"a\":1}") << QJsonValue();
        QTest::newRow("NUL character and line breaks") << withNul("{\"a\":\"x\0y\"}\r\n") << QJsonValue();
        // The command stores text and does not judge it; whether it is a document is not checked
        // here.
        QTest::newRow("not JSON at all, stored anyway") << "{ not json" << QJsonValue();
        QTest::newRow("empty text") << "" << QJsonValue("ws-2");
    }

    void saveThenLoadGivesTheSameText() {
        QFETCH(QString, text);
        QFETCH(QJsonValue, slot);
        Fixture f;
        const QString file =
            slot.isNull() ? f.data("velaro-data.json") : f.data("workspaces/" + slot.toString() + ".json");

        // A longer previous document shows that the new one replaces it entirely.
        VERIFY_OK(f.call(QStringLiteral("save_data"), {{"json", QString(200, 'o')}, {"slot", slot}}));
        VERIFY_OK(f.call(QStringLiteral("save_data"), {{"json", text}, {"slot", slot}}));
        QCOMPARE(readBytes(file), text.toUtf8());
        // Cutting the five characters of ".json" and adding ".json.tmp" turns velaro-data.json
        // into velaro-data.json.tmp, the file a save writes first. A save that succeeds leaves
        // none behind.
        QVERIFY(!QFileInfo::exists(file.chopped(5) + ".json.tmp"));

        const CommandResult loaded = f.call(QStringLiteral("load_data"), {{"slot", slot}});
        VERIFY_OK(loaded);
        QVERIFY(loaded.value().isString());
        QCOMPARE(loaded.value().toString(), text);
        QCOMPARE(loaded.value().toString().toUtf8(), text.toUtf8());
    }

    void largeFilesAreReadAndCheckedInParts_data() {
        QTest::addColumn<Placements>("placed"); // bytes put a few bytes before a part's start
        QTest::addColumn<bool>("valid");
        // A large file is read, and checked for UTF-8, in parts (two, four or eight): characters placed across the
        // starts of the halves and quarters.
        const QByteArray rocket("\xF0\x9F\x9A\x97");
        QTest::newRow("a four-byte character across each part's start")
            << Placements{{1, rocket}, {2, rocket}, {3, rocket}, {-1, rocket}} << true;
        // The two bytes begin a four-byte character and end just before the half, so the first
        // part closes on an unfinished character and the second opens on a plain "a". Each part's
        // edge has to be judged together with its neighbour.
        QTest::newRow("a sequence cut at the half") << Placements{{2, "\xF0\x9F"}} << false;
        QTest::newRow("a stray continuation byte at the half") << Placements{{0, "\x9F"}} << false;
        // C3 A8 is a whole character that ends at the half; the three A8 after it belong to
        // nothing. Three is also the most a character begun earlier could still need, so skipping
        // the leading continuation bytes of a part without looking back would accept this text.
        QTest::newRow("continuation bytes running on across the half")
            << Placements{{2, "\xC3\xA8\xA8\xA8\xA8"}} << false;
    }

    void largeFilesAreReadAndCheckedInParts() {
        QFETCH(Placements, placed);
        QFETCH(bool, valid);
        // The 3 extra bytes keep the size, 9437187, from dividing evenly by two or four, so the
        // parts cannot all be of one length.
        QByteArray bytes(9 * 1024 * 1024 + 3, 'a');
        const qsizetype quarter = bytes.size() / 4;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            // The i-th of several placements starts `offset` bytes before the (i+1)-th quarter, a lone one before
            // the half; an offset of -1 puts the bytes at the very end of the file.
            const auto& [offset, sequence] = placed[i];
            // With a quarter of 2359296, the first row places its characters at 2359295, 4718590
            // and 7077885, each crossing a quarter's start, and the last at 9437183, so that its
            // four bytes end the file. A lone sequence with offset 2 starts at 4718593 - 2 =
            // 4718591.
            const qsizetype start = offset < 0          ? bytes.size() - sequence.size()
                                    : placed.size() > 1 ? quarter * (i + 1) - offset
                                                        : bytes.size() / 2 - offset;
            // Replaces as many bytes as it inserts, so the size stays the same and the positions
            // worked out for the other placements still hold.
            bytes.replace(start, sequence.size(), sequence);
        }
        Fixture f;
        QVERIFY(QDir().mkpath(f.dataDir()));
        writeBytes(f.data(QStringLiteral("velaro-data.json")), bytes);
        const ByteCommandResult loaded = f.registry().callBytes(QStringLiteral("load_document"), {});
        QCOMPARE(loaded.ok(), valid);
        if (valid) {
            QVERIFY(loaded.value().body);
            QVERIFY(*loaded.value().body == bytes);
        } else {
            QCOMPARE(loaded.error(), QStringLiteral("stream did not contain valid UTF-8"));
        }
    }

    void loadFailures_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("error");
        const QString invalidUtf8 = QStringLiteral("stream did not contain valid UTF-8");
        QTest::newRow("byte that is never UTF-8") << QByteArray("{\"a\":\"\xff\"}") << "" << invalidUtf8;
        // C3 announces a two-byte character and the file ends before the second byte.
        QTest::newRow("sequence cut short") << QByteArray("{\"a\":\"\xc3") << "" << invalidUtf8;
        // These bytes follow the three-byte pattern but would decode to U+D800, half of a
        // surrogate pair, which UTF-8 does not allow.
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "" << invalidUtf8;
        // E9 is "é" in Latin-1, while in UTF-8 it opens a three-byte character that never comes.
        QTest::newRow("Latin-1 text") << QByteArray("perch\xe9") << "" << invalidUtf8;
        QTest::newRow("folder where the file goes")
            << QByteArray() << "folder" << QStringLiteral("Is a directory (os error 21)");
        QTest::newRow("file that links to itself")
            << QByteArray() << "link loop" << QStringLiteral("Too many levels of symbolic links (os error 40)");
    }

    void loadFailures() {
        QFETCH(QByteArray, content);
        QFETCH(QString, obstacle);
        QFETCH(QString, error);
        Fixture f;
        const QString file = f.data("velaro-data.json");
        QVERIFY(QDir().mkpath(f.dataDir()));
        // Both obstacles also stop root, whom file permissions would not, so the rows give the
        // same result whoever runs the test.
        if (obstacle == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (obstacle == "link loop") {
            QVERIFY(QFile::link(file, file));
        } else {
            writeBytes(file, content);
        }

        const CommandResult result = f.call(QStringLiteral("load_data"));
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), error);
    }

    void failedSaveKeepsPreviousDocument_data() {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("error");
        QTest::newRow("folder where the temporary file goes") << "folder"
                                                              << "Is a directory (os error 21)";
        QTest::newRow("temporary file on a full device") << "full device"
                                                         << "No space left on device (os error 28)";
    }

    void failedSaveKeepsPreviousDocument() {
        QFETCH(QString, obstacle);
        QFETCH(QString, error);
        Fixture f;
        VERIFY_OK(f.call(QStringLiteral("save_data"), {{"json", "{\"v\":\"old\"}"}}));
        const QString temporary = f.data("velaro-data.json.tmp");
        if (obstacle == "folder") {
            // The folder holds another one, so it cannot be removed as an empty folder would be;
            // the temporary file cannot be opened for writing.
            QVERIFY(QDir().mkpath(temporary + "/inside"));
        } else {
            if (!QFileInfo::exists(QStringLiteral("/dev/full"))) {
                VELARO_SKIP_WITHOUT(QStringLiteral("/dev/full"));
            }
            // /dev/full opens normally and refuses each write for lack of space, so this row fails
            // at a later step than the folder does.
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), temporary));
        }

        const CommandResult result = f.call(QStringLiteral("save_data"), {{"json", "{\"v\":\"new\"}"}});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), error);
        // The document is looked at both on disk and through load_data: a failed save must change
        // neither what is stored nor what the application reads next.
        QCOMPARE(readBytes(f.data("velaro-data.json")), QByteArray("{\"v\":\"old\"}"));
        const CommandResult loaded = f.call(QStringLiteral("load_data"));
        VERIFY_OK(loaded);
        QCOMPARE(loaded.value().toString(), QStringLiteral("{\"v\":\"old\"}"));
    }

    // A real full disk: a small tmpfs mounted over the data folder (root only).
    void fullFileSystemKeepsTheDocument() {
        if (::geteuid() != 0) {
            QSKIP("environment lacks: root, to mount a small tmpfs");
        }
        Fixture f;
        QVERIFY(QDir().mkpath(f.dataDir()));
        // The limit of 256 KiB, 262144 bytes, holds the small documents but not the large one
        // below, which has 300 * 1024 + 8 = 307208 bytes.
        if (::mount("tmpfs", QFile::encodeName(f.dataDir()).constData(), "tmpfs", 0, "size=256k") != 0) {
            QSKIP("environment lacks: the right to mount a tmpfs");
        }
        // Declared after the fixture, so it runs first, also when a check returns early: the mount
        // is gone before the temporary folder is deleted. MNT_DETACH lets it go even if something
        // still holds it open.
        const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(f.dataDir()).constData(), MNT_DETACH); });
        const QString small = QStringLiteral("{\"v\":\"old\"}");
        VERIFY_OK(f.call(QStringLiteral("save_data"), {{"json", small}}));

        const QString large = QStringLiteral("{\"v\":\"%1\"}").arg(QString(300 * 1024, QChar(u'x')));
        const CommandResult full = f.call(QStringLiteral("save_data"), {{"json", large}});
        QVERIFY(!full.ok());
        QCOMPARE(full.error(), QStringLiteral("No space left on device (os error 28)"));
        QCOMPARE(readBytes(f.data("velaro-data.json")), small.toUtf8());

        // The cut write's temporary file fills the disk; the next write starts it again from nothing and fits.
        const QString next = QStringLiteral("{\"v\":\"next\"}");
        VERIFY_OK(f.call(QStringLiteral("save_data"), {{"json", next}}));
        QCOMPARE(readBytes(f.data("velaro-data.json")), next.toUtf8());
        QVERIFY(!QFileInfo::exists(f.data("velaro-data.json.tmp")));
    }

    void failedRenameLeavesTemporaryFile() {
        Fixture f;
        // A folder that is not empty stands where the document goes. The temporary file can be
        // written in full and only the last step, the rename over the document, fails.
        QVERIFY(QDir().mkpath(f.data("velaro-data.json/inside")));
        const CommandResult result = f.call(QStringLiteral("save_data"), {{"json", "{\"v\":\"new\"}"}});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), QStringLiteral("Is a directory (os error 21)"));
        // The new text stays in the temporary file, so it is not lost when the rename fails.
        QCOMPARE(readBytes(f.data("velaro-data.json.tmp")), QByteArray("{\"v\":\"new\"}"));
        QCOMPARE(entries(f.data("velaro-data.json")), QStringList{"inside"});
    }

    void dataFolderFailures_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("error");
        const QJsonObject backup{{"json", "{}"}, {"stamp", "2024-05-01"}};
        const QString unknown = QStringLiteral("unknown path");
        // The two errors tell the cases apart: creating a folder where a file stands gives "File
        // exists", while creating one below a file gives "Not a directory".
        const QString fileExists = QStringLiteral("File exists (os error 17)");
        const QString notDirectory = QStringLiteral("Not a directory (os error 20)");
        QTest::newRow("load_data, no application-data directory") << "load_data" << QJsonObject() << "none" << unknown;
        QTest::newRow("save_data, no application-data directory")
            << "save_data" << QJsonObject{{"json", "{}"}} << "none" << unknown;
        QTest::newRow("backup_data, no application-data directory") << "backup_data" << backup << "none" << unknown;
        QTest::newRow("data_location, no application-data directory")
            << "data_location" << QJsonObject() << "none" << unknown;
        QTest::newRow("reveal_data_dir, no application-data directory")
            << "reveal_data_dir" << QJsonObject() << "none" << unknown;
        QTest::newRow("save_data, file where the data folder goes")
            << "save_data" << QJsonObject{{"json", "{}"}} << "data is a file" << fileExists;
        QTest::newRow("load_data, file where a parent folder goes")
            << "load_data" << QJsonObject() << "parent is a file" << notDirectory;
        QTest::newRow("reveal_data_dir, file where the data folder goes")
            << "reveal_data_dir" << QJsonObject() << "data is a file" << fileExists;
        QTest::newRow("load_data slot, file where workspaces goes")
            << "load_data" << QJsonObject{{"slot", "ws-1"}} << "workspaces is a file" << fileExists;
        QTest::newRow("backup_data, file where backups goes")
            << "backup_data" << backup << "backups is a file" << fileExists;
    }

    void dataFolderFailures() {
        QFETCH(QString, command);
        QFETCH(QJsonObject, args);
        QFETCH(QString, obstacle);
        QFETCH(QString, error);
        Fixture f;
        if (obstacle == "none") {
            // Only the data folder becomes unknown; the downloads folder stays, so the error can
            // come from nothing else.
            f.use(QString(), f.downloadsDir());
        } else if (obstacle == "data is a file") {
            writeBytes(f.dataDir(), "x");
        } else if (obstacle == "parent is a file") {
            writeBytes(f.root("appdata"), "x");
        } else {
            // The first word of the obstacle is the name of the file to put in the way:
            // "workspaces is a file" writes a file at data("workspaces"). The wording of those
            // rows is therefore part of the test.
            writeBytes(f.data(obstacle.section(' ', 0, 0)), "x");
        }

        const CommandResult result = f.call(command, args);
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), error);
        // When the data folder cannot be had, the opener is not asked, which matters for the
        // reveal_data_dir rows.
        QCOMPARE(f.opened, QStringList());
    }

    void backupWritesTheDayFile() {
        Fixture f;
        const QString json = QStringLiteral("{\"settings\":{\"lastBackup\":\"2024-05-01\"},\"t\":\"è\"}");
        const CommandResult result = f.call(QStringLiteral("backup_data"), {{"json", json}, {"stamp", "2024-05-01"}});
        VERIFY_OK(result);
        QCOMPARE(result.value().toString(), f.data("backups/velaro-2024-05-01.json"));
        QCOMPARE(readBytes(f.data("backups/velaro-2024-05-01.json")), json.toUtf8());
        QCOMPARE(entries(f.data("backups")), QStringList{"velaro-2024-05-01.json"});
    }

    void backupKeepsThirtyNewest_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QStringList>("remaining");
        const QStringList month = backupNames(QDate(2024, 1, 1), 30); // 2024-01-01 … 2024-01-30
        const QString newDay = QStringLiteral("velaro-2024-02-01.json");

        // Thirty files and the new one make 31, so one has to go: mid(1) leaves out 2024-01-01 and
        // keeps 29, and the new day makes 30 again.
        QTest::newRow("new day drops the oldest") << month << "2024-02-01" << sorted(month.mid(1) << newDay);
        // The stamp is that of the last existing file, which is overwritten; the count stays at 30
        // and the limit is not passed.
        QTest::newRow("same day replaces and deletes nothing") << month << "2024-01-30" << month;
        QTest::newRow("fewer than 30 deletes nothing")
            << month.mid(0, 10) << "2024-02-01" << sorted(month.mid(0, 10) << newDay);
        // The file named "json" has no dot before it and so does not count as a .json file;
        // neither it nor notes.txt is deleted or takes a place among the thirty.
        QTest::newRow("other extensions never count") << (QStringList(month) << "notes.txt"
                                                                             << "json")
                                                      << "2024-02-01"
                                                      << sorted(month.mid(1) << newDay << "notes.txt"
                                                                             << "json");
        // Writes killed on earlier days left whole copies that nothing would ever replace.
        QTest::newRow("temporaries of cut writes are removed")
            << (QStringList(month.mid(0, 3)) << "velaro-2023-12-31.json.tmp"
                                             << "velaro-2024-02-01.json.tmp"
                                             << "notes.json.tmp.txt")
            << "2024-02-01" << sorted(month.mid(0, 3) << newDay << "notes.json.tmp.txt");
        // With aaa.json and the new day there are 32 .json files, so two go, in order of name:
        // aaa.json first, then 2024-01-01. Files not named like a backup are counted and deleted
        // too.
        QTest::newRow("any .json counts and aaa.json goes first")
            << (QStringList(month) << "aaa.json"
                                   << "notes.txt")
            << "2024-02-01" << sorted(month.mid(1) << newDay << "notes.txt");
        // 28 files, two copied ones and the new one make 31. "dorvan-" sorts before "velaro-", so
        // the one deleted is dorvan-2023-12-30.json, whatever the dates of the others.
        QTest::newRow("copied former backups go before the new ones")
            << (QStringList(month.mid(2)) << "dorvan-2023-12-30.json"
                                          << "dorvan-2023-12-31.json")
            << "2024-02-01" << sorted(month.mid(2) << "dorvan-2023-12-31.json" << newDay);
        const QStringList future = backupNames(QDate(2030, 1, 1), 30);
        // By name the new file sorts before all the others and would be the first to go. It is
        // spared, and 2030-01-01 is deleted in its place: a backup just reported as written must
        // still be there.
        QTest::newRow("backup dated before all others is kept")
            << future << "2024-02-01" << sorted(future.mid(1) << newDay);
    }

    void backupKeepsThirtyNewest() {
        QFETCH(QStringList, existing);
        QFETCH(QString, stamp);
        QFETCH(QStringList, remaining);
        Fixture f;
        for (const QString& name : std::as_const(existing)) {
            // The content differs from what the backup writes, so the row with the same day also
            // shows that the file was really replaced.
            writeBytes(f.data("backups/" + name), "old");
        }

        const CommandResult result =
            f.call(QStringLiteral("backup_data"), {{"json", "{\"new\":true}"}, {"stamp", stamp}});
        VERIFY_OK(result);
        const QString written = f.data("backups/velaro-" + stamp + ".json");
        QCOMPARE(result.value().toString(), written);
        QCOMPARE(readBytes(written), QByteArray("{\"new\":true}"));
        QCOMPARE(entries(f.data("backups")), remaining);
    }

    void backupRefusesUnsafeStamp_data() {
        QTest::addColumn<QString>("stamp");
        QTest::newRow("parent folder") << "../2024-05-01";
        QTest::newRow("separator") << "2024/05/01";
        QTest::newRow("empty") << "";
    }

    void backupRefusesUnsafeStamp() {
        QFETCH(QString, stamp);
        Fixture f;
        const CommandResult result = f.call(QStringLiteral("backup_data"), {{"json", "{}"}, {"stamp", stamp}});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), QStringLiteral("nome file non valido"));
        QCOMPARE(entries(f.data("backups")), QStringList());
        // The "backups" folder is created before the stamp is refused, but nothing is written into
        // it or beside it.
        QCOMPARE(entries(f.dataDir()), QStringList{"backups"});
    }

    // A name is refused when it is empty or holds a slash, a backslash, a NUL or two dots in a
    // row, wherever they stand. Single dots, blanks and accents are allowed, and an accepted name
    // is used unchanged.
    void exportChecksFileName_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("parent folder") << "../x.csv" << false;
        QTest::newRow("slash") << "a/b.csv" << false;
        QTest::newRow("backslash") << "a\\b.csv" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("two dots before the extension") << "..csv" << false;
        QTest::newRow("two dots at the end") << "report.." << false;
        // System calls end a name at the NUL, so this one would be written as "x.csv", a different
        // file from the one asked for.
        QTest::newRow("NUL character") << withNul("x.csv\0.json") << false;
        QTest::newRow("blank before the extension") << "report finale .csv" << true;
        QTest::newRow("non-ASCII name") << QStringLiteral("Riunione — perché.md") << true;
        QTest::newRow("leading dot") << ".hidden.json" << true;
        QTest::newRow("single dots") << "a.b.c" << true;
    }

    void exportChecksFileName() {
        QFETCH(QString, fileName);
        QFETCH(bool, accepted);
        Fixture f;
        const QString content = QStringLiteral("titolo;stato\nCard è;Fatto\n");
        const CommandResult result =
            f.call(QStringLiteral("export_file"), {{"fileName", fileName}, {"content", content}, {"reveal", false}});
        if (accepted) {
            VERIFY_OK(result);
            QCOMPARE(result.value().toString(), f.downloadsDir() + '/' + fileName);
            QCOMPARE(entries(f.downloadsDir()), QStringList{fileName});
            QCOMPARE(readBytes(f.downloadsDir() + '/' + fileName), content.toUtf8());
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(result.error(), QStringLiteral("nome file non valido"));
            QCOMPARE(entries(f.downloadsDir()), QStringList());
            // The refusal leaves no trace elsewhere either: the data folder's parent was not
            // created, nor any file outside the downloads folder, where "../x.csv" would have
            // ended up.
            QCOMPARE(entries(f.root(QString())), (QStringList{"downloads"}));
        }
    }

    void exportReplacesExistingFile() {
        Fixture f;
        // The 500 old bytes are more than the three new ones, so a file written over without being
        // cut would keep a tail of them.
        writeBytes(f.downloadsDir() + "/board.csv", QByteArray(500, 'o'));
        VERIFY_OK(
            f.call(QStringLiteral("export_file"), {{"fileName", "board.csv"}, {"content", "a;b"}, {"reveal", false}}));
        QCOMPARE(readBytes(f.downloadsDir() + "/board.csv"), QByteArray("a;b"));
    }

    void exportRevealsDownloads_data() {
        QTest::addColumn<bool>("reveal");
        QTest::addColumn<bool>("openerFails");
        QTest::newRow("reveal") << true << false;
        QTest::newRow("reveal, opener fails") << true << true;
        QTest::newRow("no reveal") << false << false;
    }

    void exportRevealsDownloads() {
        QFETCH(bool, reveal);
        QFETCH(bool, openerFails);
        Fixture f;
        if (openerFails) {
            f.openerError = QStringLiteral("No such file or directory (os error 2)");
        }
        const CommandResult result =
            f.call(QStringLiteral("export_file"), {{"fileName", "nota.md"}, {"content", "# Nota"}, {"reveal", reveal}});
        // The export succeeds even when the opener fails: the file is already written, and showing
        // the folder is an extra. reveal_data_dir differs, since opening is all it is asked to do.
        VERIFY_OK(result);
        QCOMPARE(result.value().toString(), f.downloadsDir() + "/nota.md");
        QCOMPARE(readBytes(f.downloadsDir() + "/nota.md"), QByteArray("# Nota"));
        // The opener is given the downloads folder, not the exported file.
        QCOMPARE(f.opened, reveal ? QStringList{f.downloadsDir()} : QStringList());
    }

    void exportFailures_data() {
        QTest::addColumn<bool>("hasDownloads");
        QTest::addColumn<QString>("error");
        QTest::newRow("platform has no downloads folder") << false << "unknown path";
        QTest::newRow("downloads folder missing") << true << "No such file or directory (os error 2)";
    }

    void exportFailures() {
        QFETCH(bool, hasDownloads);
        QFETCH(QString, error);
        Fixture f;
        // Two different failures: an empty path for a platform without a downloads folder, and a
        // path that does not exist. The second is an error because an export, unlike the commands
        // on the data folder, does not create its folder.
        f.use(f.dataDir(), hasDownloads ? f.root("missing") : QString());
        const CommandResult result =
            f.call(QStringLiteral("export_file"), {{"fileName", "x.csv"}, {"content", "a"}, {"reveal", true}});
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), error);
        // Reveal was asked for, but a failed export opens nothing.
        QCOMPARE(f.opened, QStringList());
    }

    void revealDataDirOpensDataFolder_data() {
        QTest::addColumn<QString>("openerError");
        QTest::newRow("opener starts") << QString();
        QTest::newRow("opener fails") << "No such file or directory (os error 2)";
    }

    void revealDataDirOpensDataFolder() {
        QFETCH(QString, openerError);
        Fixture f;
        if (!openerError.isEmpty()) {
            f.openerError = openerError;
        }
        const CommandResult result = f.call(QStringLiteral("reveal_data_dir"));
        // These two checks hold in both rows: the folder is created and handed to the opener
        // before the outcome is known. On a fresh machine there would otherwise be nothing to
        // open.
        QCOMPARE(f.opened, QStringList{f.dataDir()});
        QVERIFY(QFileInfo(f.dataDir()).isDir());
        if (openerError.isEmpty()) {
            VERIFY_OK(result);
            QVERIFY(result.value().isNull());
        } else {
            QVERIFY(!result.ok());
            // The opener's error is passed on unchanged as the error of the command.
            QCOMPARE(result.error(), openerError);
        }
    }

    void dataLocationIsTheLocalDocument() {
        Fixture f;
        // Working on a team workspace first shows that the answer does not follow the slot last
        // used.
        VERIFY_OK(f.call(QStringLiteral("save_data"), {{"json", "{}"}, {"slot", "ws-1"}}));
        VERIFY_OK(f.call(QStringLiteral("load_data"), {{"slot", "ws-1"}}));
        const CommandResult result = f.call(QStringLiteral("data_location"));
        VERIFY_OK(result);
        QCOMPARE(result.value().toString(), f.data("velaro-data.json"));
        // The path is given although no local document exists, and asking for it does not create
        // one.
        QVERIFY(!QFileInfo::exists(f.data("velaro-data.json")));
    }

    void badArgumentsReachNoCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QJsonObject>("args");
        QTest::addColumn<QString>("error");
        // A missing argument and one of the wrong type have different messages; both name the
        // argument, the command and the type expected.
        QTest::newRow("save_data without json") << "save_data" << QJsonObject{{"slot", "ws-1"}}
                                                << "argomento `json` del comando `save_data` mancante: atteso un testo";
        QTest::newRow("load_data with a numeric slot")
            << "load_data" << QJsonObject{{"slot", 7}}
            << "argomento `slot` del comando `load_data` non valido: atteso un testo o null";
        // Null is refused here because the stamp is required, while the optional slot accepts it,
        // as the message of the row above says.
        QTest::newRow("backup_data with a null stamp")
            << "backup_data" << QJsonObject{{"json", "{}"}, {"stamp", QJsonValue()}}
            << "argomento `stamp` del comando `backup_data` non valido: atteso un testo";
        QTest::newRow("export_file with reveal as text")
            << "export_file" << QJsonObject{{"fileName", "x.csv"}, {"content", "a"}, {"reveal", "yes"}}
            << "argomento `reveal` del comando `export_file` non valido: atteso un booleano";
        QTest::newRow("unknown command") << "delete_data" << QJsonObject() << "comando sconosciuto: delete_data";
    }

    void badArgumentsReachNoCommand() {
        QFETCH(QString, command);
        QFETCH(QJsonObject, args);
        QFETCH(QString, error);
        Fixture f;
        const CommandResult result = f.call(command, args);
        QVERIFY(!result.ok());
        QCOMPARE(result.error(), error);
        // Every command creates the data folder or writes a download first: neither happened.
        QVERIFY(!QFileInfo::exists(f.dataDir()));
        QCOMPARE(entries(f.downloadsDir()), QStringList());
        QCOMPARE(f.opened, QStringList());
        // A valid command on the same fixture succeeds, so the refusal came from the call and not
        // from a host that did not work.
        VERIFY_OK(f.call(QStringLiteral("data_location")));
    }

    void migrationCopiesFormerDataOnce() {
        Fixture f;
        writeBytes(f.legacy("dorvan-data.json"), "{\"from\":\"dorvan\"}");
        writeBytes(f.legacy("workspaces/ws-1.json"), "{\"ws\":1}");
        writeBytes(f.legacy("backups/dorvan-2023-12-31.json"), "{\"day\":31}");
        writeBytes(f.legacy("backups/notes.txt"), "note");
        // A folder among the workspace files: only files are copied, so it must not appear in the
        // new folder.
        QVERIFY(QDir().mkpath(f.legacy("workspaces/not-a-file")));

        f.host().migrateLegacyData();
        // Only the main document changes its name, from dorvan-data.json to velaro-data.json.
        // Workspaces and backups keep theirs, which is why files starting with "dorvan-" can be
        // among the backups when the oldest are dropped.
        QCOMPARE(entries(f.dataDir()), (QStringList{"backups", "velaro-data.json", "workspaces"}));
        QCOMPARE(readBytes(f.data("velaro-data.json")), QByteArray("{\"from\":\"dorvan\"}"));
        QCOMPARE(entries(f.data("workspaces")), QStringList{"ws-1.json"});
        QCOMPARE(readBytes(f.data("workspaces/ws-1.json")), QByteArray("{\"ws\":1}"));
        QCOMPARE(entries(f.data("backups")), (QStringList{"dorvan-2023-12-31.json", "notes.txt"}));
        QCOMPARE(readBytes(f.data("backups/dorvan-2023-12-31.json")), QByteArray("{\"day\":31}"));
        QCOMPARE(readBytes(f.data("backups/notes.txt")), QByteArray("note"));
        // The former folder is left as it was.
        QCOMPARE(entries(f.legacy("")), (QStringList{"backups", "dorvan-data.json", "workspaces"}));
        QCOMPARE(readBytes(f.legacy("dorvan-data.json")), QByteArray("{\"from\":\"dorvan\"}"));
        QCOMPARE(f.call(QStringLiteral("load_data")).value().toString(), QStringLiteral("{\"from\":\"dorvan\"}"));

        // The next start finds the local document and copies nothing, whatever changed meanwhile.
        writeBytes(f.legacy("dorvan-data.json"), "{\"from\":\"dorvan, later\"}");
        writeBytes(f.legacy("workspaces/ws-2.json"), "{\"ws\":2}");
        f.host().migrateLegacyData();
        QCOMPARE(readBytes(f.data("velaro-data.json")), QByteArray("{\"from\":\"dorvan\"}"));
        QCOMPARE(entries(f.data("workspaces")), QStringList{"ws-1.json"});
    }

    void migrationWithoutFormerDocumentKeepsNewerFiles() {
        Fixture f;
        writeBytes(f.legacy("workspaces/ws-1.json"), "{\"ws\":\"former\"}");
        f.host().migrateLegacyData();
        QCOMPARE(readBytes(f.data("workspaces/ws-1.json")), QByteArray("{\"ws\":\"former\"}"));
        QVERIFY(!QFileInfo::exists(f.data("velaro-data.json")));

        // Only team workspaces are used, so no local document ever stops the copy at start.
        VERIFY_OK(f.call(QStringLiteral("save_data"), {{"json", "{\"ws\":\"mine\"}"}, {"slot", "ws-1"}}));
        // With no local document the copy runs again and meets ws-1.json in both folders. A file
        // already in the new folder is left alone, otherwise each start would bring back the
        // former text over the user's own.
        f.host().migrateLegacyData();
        QCOMPARE(readBytes(f.data("workspaces/ws-1.json")), QByteArray("{\"ws\":\"mine\"}"));
    }

    void migrationStops_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("dataFolder");
        QTest::newRow("no former folder") << "no legacy" << QStringList();
        QTest::newRow("local document already there") << "local document" << QStringList{"velaro-data.json"};
        // The link leads to itself, so the system cannot say whether a document is there. The
        // migration then stops as if there were one, and copies neither the document nor the
        // workspaces.
        QTest::newRow("local document cannot be looked at") << "link loop" << QStringList{"velaro-data.json"};
    }

    void migrationStops() {
        QFETCH(QString, situation);
        QFETCH(QStringList, dataFolder);
        Fixture f;
        if (situation != "no legacy") {
            writeBytes(f.legacy("dorvan-data.json"), "{\"from\":\"dorvan\"}");
            writeBytes(f.legacy("workspaces/ws-1.json"), "{}");
        }
        if (situation == "local document") {
            writeBytes(f.data("velaro-data.json"), "{\"mine\":true}");
        } else if (situation == "link loop") {
            QVERIFY(QDir().mkpath(f.dataDir()));
            QVERIFY(QFile::link(f.data("velaro-data.json"), f.data("velaro-data.json")));
        }

        f.host().migrateLegacyData();
        // The list also proves that the workspaces were not copied: the presence of the local
        // document stops the whole migration, not just the copy of that one file.
        QCOMPARE(entries(f.dataDir()), dataFolder);
        if (situation == "local document") {
            QCOMPARE(readBytes(f.data("velaro-data.json")), QByteArray("{\"mine\":true}"));
        }
    }

    void migrationWithoutDataFolderDoesNothing() {
        Fixture f;
        writeBytes(f.legacy("dorvan-data.json"), "{}");
        f.use(QString(), f.downloadsDir());
        f.host().migrateLegacyData();
        // With no data folder known, the former folder stays the only entry: nothing is created
        // beside it.
        QCOMPARE(entries(f.root("appdata")), QStringList{"com.dorvan.desktop"});
    }

    void processOpener_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("error");
        QTest::newRow("program found") << "true" << QString();
        QTest::newRow("program missing") << "velaro-no-such-opener"
                                         << "No such file or directory (os error 2)";
    }

    void processOpener() {
        QFETCH(QString, program);
        QFETCH(QString, error);
        if (error.isEmpty() && QStandardPaths::findExecutable(program).isEmpty()) {
            VELARO_SKIP_WITHOUT(QStringLiteral("the `true` program"));
        }
        // The qualified name is needed because this slot has the same name and hides the function.
        // That function gives an opener for the program, which is then called with a folder;
        // "true" ignores its argument, so nothing opens on the screen.
        const Status status = velaro::processOpener(program)(QDir::tempPath());
        if (error.isEmpty()) {
            VERIFY_OK(status);
        } else {
            QVERIFY(!status.ok());
            // A program that cannot be started is reported by the opener itself, with the system's
            // text, and does not pass for a success.
            QCOMPARE(status.error(), error);
        }
    }

    void hostPathsFollowEnvironment_data() {
        QTest::addColumn<bool>("overridden");
        QTest::newRow("VELARO_DATA_DIR set") << true;
        QTest::newRow("per-user data directory") << false;
    }

    void hostPathsFollowEnvironment() {
        QFETCH(bool, overridden);
        QTemporaryDir dir;
        const QByteArray savedData = qgetenv("VELARO_DATA_DIR");
        const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
        // Kept apart from the values, because qgetenv gives an empty array both for a variable
        // that is unset and for one set to nothing, and the two must be restored differently.
        const bool hadData = qEnvironmentVariableIsSet("VELARO_DATA_DIR");
        const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");

        // Set in both rows: it keeps the second row away from the user's real data directory, and
        // in the first it shows that VELARO_DATA_DIR wins.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("xdg")));
        if (overridden) {
            qputenv("VELARO_DATA_DIR", QFile::encodeName(dir.filePath("elsewhere")));
        } else {
            qunsetenv("VELARO_DATA_DIR");
        }
        const HostPaths paths = HostPaths::fromEnvironment();

        // The environment is put back before the check below, since a failed check returns at once
        // and would leave the changed variables to whatever runs next in this process.
        for (const auto& [name, had, saved] :
             {std::tuple{"VELARO_DATA_DIR", hadData, savedData}, std::tuple{"XDG_DATA_HOME", hadXdg, savedXdg}}) {
            if (had) {
                qputenv(name, saved);
            } else {
                qunsetenv(name);
            }
        }
        // The override is used as it stands, while the per-user directory gets the application's
        // own folder, com.velaro.desktop, added to it.
        QCOMPARE(paths.dataDir, overridden ? dir.filePath("elsewhere") : dir.filePath("xdg/com.velaro.desktop"));
    }
};

// Runs the tests with a core application only, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStorageCommands)
#include "tst_storagecommands.moc"
