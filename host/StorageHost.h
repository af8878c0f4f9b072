#pragma once

#include "host/CommandRegistry.h"
#include "host/HostPaths.h"
#include "host/Result.h"

#include <QString>

#include <optional>

namespace velaro {

// The storage commands on the data folder. Documents are stored and returned as the exact text the
// interface sends; the host never parses them.
class StorageHost {
public:
    static constexpr int kBackupsKept = 30;

    StorageHost(HostPaths paths, Opener opener);

    // Registers load_data, save_data, backup_data, export_file, data_location and reveal_data_dir, and the document
    // commands load_document, save_document and backup_document, which carry the document as bytes;
    // false when a name was taken. The handlers refer to this host, which must outlive the registry.
    bool registerCommands(CommandRegistry& registry) const;

    // Copies the former identity's data folder once, before the interface can call a command.
    // Never fails and reports nothing: a failed copy must not stop the start.
    void migrateLegacyData() const;

    // The document of a slot as the file holds it (checked to be UTF-8), or none when there is no file.
    Result<std::optional<QByteArray>> loadDocumentBytes(const std::optional<QString>& slot) const;
    Status saveDocumentBytes(const QByteArray& json, const std::optional<QString>& slot) const;
    // The backup's path.
    Result<QString> backupDocumentBytes(const QByteArray& json, const QString& stamp) const;

    CommandResult loadData(const std::optional<QString>& slot) const;
    CommandResult saveData(const QString& json, const std::optional<QString>& slot) const;
    CommandResult backupData(const QString& json, const QString& stamp) const;
    CommandResult exportFile(const QString& fileName, const QString& content, bool reveal) const;
    CommandResult dataLocation() const;
    CommandResult revealDataDir() const;

    // The data folder, created if missing.
    Result<QString> dataDir() const;
    // The document file of a slot: the local document for none, else a team workspace's copy.
    Result<QString> dataFile(const std::optional<QString>& slot) const;
    Status openInFileManager(const QString& path) const;

    // 1 to 80 characters, each an ASCII letter, an ASCII digit, '-' or '_'.
    static bool isValidSlot(const QString& slot);
    // The name unchanged, or "nome file non valido" when it could leave its folder or is empty.
    static Result<QString> safeFileName(const QString& name);

private:
    HostPaths m_paths;
    Opener m_opener;
};

} // namespace velaro
