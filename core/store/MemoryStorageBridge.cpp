/*
 * Serves every storage call from one in-memory hash, where documents, backups and exports are told
 * apart only by their keys. Each reply runs before its call returns, so callers must expect their
 * callback to fire inside the call.
 */
#include "core/store/MemoryStorageBridge.h"

namespace velaro {

namespace {
const QString kDocumentKey = QStringLiteral("velaro-data-v1");
}

QString MemoryStorageBridge::documentKey(const std::optional<QString>& slot) {
    // Slot "a" gives "velaro-data-v1-ws-a"; an empty but present slot still gets the "-ws-" part.
    return slot ? kDocumentKey + QStringLiteral("-ws-") + *slot : kDocumentKey;
}

QString MemoryStorageBridge::backupKey(const QString& stamp) {
    return kDocumentKey + QStringLiteral("-backup-") + stamp;
}

void MemoryStorageBridge::loadDocument(const std::optional<QString>& slot, Reply reply) {
    if (m_loadFailure) {
        reply(StorageReply::failure(*m_loadFailure));
        return;
    }
    // A key never written is a successful load without a document, not a failure.
    auto it = m_items.constFind(documentKey(slot));
    reply(StorageReply::loaded(it == m_items.constEnd() ? std::nullopt : std::optional<QByteArray>(*it)));
}

void MemoryStorageBridge::saveDocument(SaveJob job, Reply reply) {
    // Checked before the text is produced, so a failed save changes neither the items nor the
    // counters.
    if (m_saveFailure) {
        reply(StorageReply::failure(*m_saveFailure));
        return;
    }
    const QByteArray text = job.produceText();
    m_items.insert(documentKey(job.slot), text);
    ++m_saveCount;
    if (job.backupStamp) {
        m_items.insert(backupKey(*job.backupStamp), text);
        // Counts writes, not keys: a repeated stamp replaces the earlier backup.
        ++m_backupCount;
    }
    reply(StorageReply::success());
}

void MemoryStorageBridge::dataLocation(Reply reply) {
    reply(
        StorageReply::success(QStringLiteral("Memoria temporanea (modalità anteprima): nulla viene scritto su disco")));
}

void MemoryStorageBridge::revealDataFolder(Reply reply) {
    reply(StorageReply::success());
}

void MemoryStorageBridge::exportFile(const QString& fileName, const QString& content, Reply reply) {
    m_items.insert(QStringLiteral("export:") + fileName, content.toUtf8());
    reply(StorageReply::success());
}

} // namespace velaro
