#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace velaro {

// The answer of a storage call: a value (text, a path or null) or an error text to show the user.
struct StorageReply {
    QJsonValue value;
    QString error;
    std::optional<QByteArray> document; // a load's document as UTF-8 bytes; none when there is no document

    bool ok() const { return error.isNull(); }
    static StorageReply success(QJsonValue value = QJsonValue::Null) { return {std::move(value), QString(), {}}; }
    static StorageReply loaded(std::optional<QByteArray> document) {
        return {QJsonValue::Null, QString(), std::move(document)};
    }
    static StorageReply failure(const QString& error) {
        return {QJsonValue::Null, error.isNull() ? QStringLiteral("errore sconosciuto") : error, {}};
    }
};

// One autosave: the text is produced by the backend (on its worker, for the host), saved to the slot, and, when a
// backup stamp is given and the save succeeded, written again as that day's backup.
struct SaveJob {
    std::function<QByteArray()> produceText;
    std::optional<QString> slot; // nullopt: the local document
    std::optional<QString> backupStamp;
};

// How the store and the pages reach the disk. Replies are delivered on the caller's thread; a backend may answer
// before the call returns (in memory) or later (the host's worker).
class StorageBridge {
public:
    using Reply = std::function<void(const StorageReply&)>;

    virtual ~StorageBridge() = default;

    // Whether a save outlives the process; the ephemeral mode keeps everything in memory only.
    virtual bool persists() const = 0;

    // The stored document of the slot as bytes (`document`), or none when there is none.
    virtual void loadDocument(const std::optional<QString>& slot, Reply reply) = 0;
    // Reply value: the backup path when a backup was written, else null.
    virtual void saveDocument(SaveJob job, Reply reply) = 0;
    // Where the local document lives, as text to show.
    virtual void dataLocation(Reply reply) = 0;
    virtual void revealDataFolder(Reply reply) = 0;
    // Writes an exported file to the downloads folder and shows it; reply value: the written path or null.
    virtual void exportFile(const QString& fileName, const QString& content, Reply reply) = 0;
};

} // namespace velaro
