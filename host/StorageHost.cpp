#include "host/StorageHost.h"

#include "host/FileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>

namespace velaro {

namespace {

const QString kDocumentFile = QStringLiteral("velaro-data.json");
const QString kWorkspacesFolder = QStringLiteral("workspaces");
const QString kBackupsFolder = QStringLiteral("backups");
const QString kLegacyFolder = QStringLiteral("com.dorvan.desktop");
const QByteArray kLegacyDocumentFile = QByteArrayLiteral("dorvan-data.json");
constexpr int kMaxSlotLength = 80;

const QString kUnknownPath = QStringLiteral("unknown path");
const QString kInvalidSlot = QStringLiteral("workspace non valido");
const QString kInvalidFileName = QStringLiteral("nome file non valido");
const QString kInvalidUtf8 = QStringLiteral("stream did not contain valid UTF-8");

QString absoluteOrEmpty(const QString& path) {
    return path.isEmpty() ? path : QDir(path).absolutePath();
}

bool isSlotCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
}

// Keeps the newest backups, by byte order of their names; only ".json" files count. The file just
// written is never removed, even when its stamp sorts first after the clock was set back: the
// command answers with its path. Temporary files are what writes cut short left behind (the one just
// made is renamed already): each holds a whole copy of the workspace, and its day never comes again
// to reuse it, so they go too.
void pruneBackups(const QByteArray& folder, QByteArrayList names, const QByteArray& written) {
    for (const QByteArray& name : std::as_const(names)) {
        if (name.endsWith(".json.tmp")) {
            removeFile(folder + '/' + name);
        }
    }
    names.removeIf([](const QByteArray& name) { return fileExtension(name) != "json"; });
    std::sort(names.begin(), names.end());
    qsizetype excess = names.size() - StorageHost::kBackupsKept;
    for (const QByteArray& name : std::as_const(names)) {
        if (excess <= 0) {
            break;
        }
        if (name == written) {
            continue;
        }
        removeFile(folder + '/' + name); // a file that cannot be deleted does not fail the backup
        --excess;
    }
}

} // namespace

StorageHost::StorageHost(HostPaths paths, Opener opener)
    : m_paths{absoluteOrEmpty(paths.dataDir), absoluteOrEmpty(paths.downloadsDir)}, m_opener(std::move(opener)) {}

bool StorageHost::registerCommands(CommandRegistry& registry) const {
    const ArgSpec slot{QStringLiteral("slot"), ArgKind::OptionalText};
    const ArgSpec json{QStringLiteral("json"), ArgKind::Text};
    const std::initializer_list<bool> added = {
        registry.add(QStringLiteral("load_data"), {slot},
                     [this](const CommandArgs& args) { return loadData(args.optionalText(QStringLiteral("slot"))); }),
        registry.add(QStringLiteral("save_data"), {json, slot},
                     [this](const CommandArgs& args) {
                         return saveData(args.text(QStringLiteral("json")), args.optionalText(QStringLiteral("slot")));
                     }),
        registry.add(QStringLiteral("backup_data"), {json, {QStringLiteral("stamp"), ArgKind::Text}},
                     [this](const CommandArgs& args) {
                         return backupData(args.text(QStringLiteral("json")), args.text(QStringLiteral("stamp")));
                     }),
        registry.add(QStringLiteral("export_file"),
                     {{QStringLiteral("fileName"), ArgKind::Text},
                      {QStringLiteral("content"), ArgKind::Text},
                      {QStringLiteral("reveal"), ArgKind::Boolean}},
                     [this](const CommandArgs& args) {
                         return exportFile(args.text(QStringLiteral("fileName")), args.text(QStringLiteral("content")),
                                           args.boolean(QStringLiteral("reveal")));
                     }),
        registry.add(QStringLiteral("data_location"), {}, [this](const CommandArgs&) { return dataLocation(); }),
        // The same three document commands with the document as bytes, for the application's own bridge.
        registry.addBytes(QStringLiteral("load_document"), {slot},
                          [this](const CommandArgs& args, const QByteArray&) -> ByteCommandResult {
                              const Result<std::optional<QByteArray>> bytes =
                                  loadDocumentBytes(args.optionalText(QStringLiteral("slot")));
                              if (!bytes.ok()) {
                                  return bytes.failure();
                              }
                              return ByteAnswer{QJsonValue(bytes.value().has_value()), bytes.value()};
                          }),
        registry.addBytes(QStringLiteral("save_document"), {slot},
                          [this](const CommandArgs& args, const QByteArray& body) -> ByteCommandResult {
                              const Status saved = saveDocumentBytes(body, args.optionalText(QStringLiteral("slot")));
                              if (!saved.ok()) {
                                  return saved.failure();
                              }
                              return ByteAnswer{};
                          }),
        registry.addBytes(QStringLiteral("backup_document"), {{QStringLiteral("stamp"), ArgKind::Text}},
                          [this](const CommandArgs& args, const QByteArray& body) -> ByteCommandResult {
                              const Result<QString> path =
                                  backupDocumentBytes(body, args.text(QStringLiteral("stamp")));
                              if (!path.ok()) {
                                  return path.failure();
                              }
                              return ByteAnswer{QJsonValue(path.value()), std::nullopt};
                          }),
        registry.add(QStringLiteral("reveal_data_dir"), {}, [this](const CommandArgs&) { return revealDataDir(); }),
    };
    return std::all_of(added.begin(), added.end(), [](bool ok) { return ok; });
}

Result<QString> StorageHost::dataDir() const {
    if (m_paths.dataDir.isEmpty()) {
        return Failure{kUnknownPath};
    }
    if (const Status created = createDirectories(nativePath(m_paths.dataDir)); !created.ok()) {
        return created.failure();
    }
    return m_paths.dataDir;
}

Result<QString> StorageHost::dataFile(const std::optional<QString>& slot) const {
    const Result<QString> dir = dataDir();
    if (!dir.ok()) {
        return dir;
    }
    if (!slot) {
        return dir.value() + '/' + kDocumentFile;
    }
    if (!isValidSlot(*slot)) {
        return Failure{kInvalidSlot};
    }
    const QString workspaces = dir.value() + '/' + kWorkspacesFolder;
    if (const Status created = createDirectories(nativePath(workspaces)); !created.ok()) {
        return created.failure();
    }
    return workspaces + '/' + *slot + QStringLiteral(".json");
}

Result<std::optional<QByteArray>> StorageHost::loadDocumentBytes(const std::optional<QString>& slot) const {
    const Result<QString> file = dataFile(slot);
    if (!file.ok()) {
        return file.failure();
    }
    const QByteArray path = nativePath(file.value());
    // Only a file that is not there means "no document yet". A file that cannot be reached is an
    // error: answering null would start an empty document that the next save writes over it.
    const Result<bool> exists = pathExists(path);
    if (!exists.ok()) {
        return exists.failure();
    }
    if (!exists.value()) {
        return std::optional<QByteArray>();
    }
    Result<QByteArray> bytes = readFile(path);
    if (!bytes.ok()) {
        return bytes.failure();
    }
    // Text that is no UTF-8 is refused here, as the text form refuses it; a leading byte order mark is kept.
    if (!isValidUtf8(bytes.value())) {
        return Failure{kInvalidUtf8};
    }
    return std::optional<QByteArray>(std::move(bytes.value()));
}

CommandResult StorageHost::loadData(const std::optional<QString>& slot) const {
    const Result<std::optional<QByteArray>> bytes = loadDocumentBytes(slot);
    if (!bytes.ok()) {
        return bytes.failure();
    }
    if (!bytes.value()) {
        return QJsonValue(QJsonValue::Null);
    }
    // A leading byte order mark is kept: the text goes back exactly as it was saved.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(*bytes.value());
    if (decoder.hasError()) {
        return Failure{kInvalidUtf8};
    }
    return QJsonValue(text);
}

Status StorageHost::saveDocumentBytes(const QByteArray& json, const std::optional<QString>& slot) const {
    const Result<QString> file = dataFile(slot);
    if (!file.ok()) {
        return file.failure();
    }
    return writeAtomic(nativePath(file.value()), json);
}

CommandResult StorageHost::saveData(const QString& json, const std::optional<QString>& slot) const {
    if (const Status saved = saveDocumentBytes(json.toUtf8(), slot); !saved.ok()) {
        return saved.failure();
    }
    return {};
}

Result<QString> StorageHost::backupDocumentBytes(const QByteArray& json, const QString& stamp) const {
    const Result<QString> dir = dataDir();
    if (!dir.ok()) {
        return dir.failure();
    }
    const QString backups = dir.value() + '/' + kBackupsFolder;
    const QByteArray backupsPath = nativePath(backups);
    if (const Status created = createDirectories(backupsPath); !created.ok()) {
        return created.failure();
    }
    const Result<QString> checkedStamp = safeFileName(stamp);
    if (!checkedStamp.ok()) {
        return checkedStamp.failure();
    }
    const QString fileName = QStringLiteral("velaro-") + checkedStamp.value() + QStringLiteral(".json");
    const QString path = backups + '/' + fileName;
    if (const Status written = writeAtomic(nativePath(path), json); !written.ok()) {
        return written.failure();
    }
    const Result<QByteArrayList> names = listDirectory(backupsPath);
    if (!names.ok()) {
        return names.failure();
    }
    pruneBackups(backupsPath, names.value(), nativePath(fileName));
    return path;
}

CommandResult StorageHost::backupData(const QString& json, const QString& stamp) const {
    const Result<QString> path = backupDocumentBytes(json.toUtf8(), stamp);
    if (!path.ok()) {
        return path.failure();
    }
    return QJsonValue(path.value());
}

CommandResult StorageHost::exportFile(const QString& fileName, const QString& content, bool reveal) const {
    if (m_paths.downloadsDir.isEmpty()) {
        return Failure{kUnknownPath};
    }
    const Result<QString> name = safeFileName(fileName);
    if (!name.ok()) {
        return name.failure();
    }
    const QString path = m_paths.downloadsDir + '/' + name.value();
    if (const Status written = writeFile(nativePath(path), content.toUtf8()); !written.ok()) {
        return written.failure();
    }
    if (reveal) {
        // The file is written; a file manager that does not open is no reason to say otherwise.
        static_cast<void>(openInFileManager(m_paths.downloadsDir));
    }
    return QJsonValue(path);
}

CommandResult StorageHost::dataLocation() const {
    const Result<QString> dir = dataDir();
    if (!dir.ok()) {
        return dir.failure();
    }
    return QJsonValue(dir.value() + '/' + kDocumentFile);
}

CommandResult StorageHost::revealDataDir() const {
    const Result<QString> dir = dataDir();
    if (!dir.ok()) {
        return dir.failure();
    }
    if (const Status opened = openInFileManager(dir.value()); !opened.ok()) {
        return opened.failure();
    }
    return {};
}

Status StorageHost::openInFileManager(const QString& path) const {
    return m_opener(path);
}

void StorageHost::migrateLegacyData() const {
    if (m_paths.dataDir.isEmpty() || QDir(m_paths.dataDir).isRoot()) {
        return;
    }
    const QByteArray data = nativePath(m_paths.dataDir);
    const QByteArray legacy = nativePath(QFileInfo(m_paths.dataDir).dir().filePath(kLegacyFolder));

    // A local document means the copy was made already, or there was never anything to copy.
    // When it cannot even be looked at, copying over it is no better.
    const Result<bool> migrated = pathExists(data + '/' + nativePath(kDocumentFile));
    if (!migrated.ok() || migrated.value()) {
        return;
    }
    const Result<bool> legacyFound = pathExists(legacy);
    if (!legacyFound.ok() || !legacyFound.value()) {
        return;
    }
    // Every step below ignores its errors: the former data stays where it is, and start-up goes on.
    static_cast<void>(createDirectories(data));
    static_cast<void>(copyFile(legacy + '/' + kLegacyDocumentFile, data + '/' + nativePath(kDocumentFile)));
    for (const QString& folder : {kWorkspacesFolder, kBackupsFolder}) {
        const QByteArray from = legacy + '/' + nativePath(folder);
        const Result<QByteArrayList> names = listDirectory(from);
        if (!names.ok()) {
            continue;
        }
        const QByteArray to = data + '/' + nativePath(folder);
        static_cast<void>(createDirectories(to));
        for (const QByteArray& name : names.value()) {
            // A file already in the data folder is newer than the former one and is kept. Without a
            // local document this runs at every start (a user who only opens team workspaces), and
            // replacing would bring back stale workspace copies each time.
            const Result<bool> present = pathExists(to + '/' + name);
            if (present.ok() && !present.value()) {
                static_cast<void>(copyFile(from + '/' + name, to + '/' + name));
            }
        }
    }
}

bool StorageHost::isValidSlot(const QString& slot) {
    return !slot.isEmpty() && slot.size() <= kMaxSlotLength && std::all_of(slot.begin(), slot.end(), isSlotCharacter);
}

Result<QString> StorageHost::safeFileName(const QString& name) {
    // A NUL character would cut the path short at the system call and write some other file.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(QStringLiteral("..")) ||
        name.contains(QChar(u'\0'))) {
        return Failure{kInvalidFileName};
    }
    return name;
}

} // namespace velaro
