#pragma once

#include "core/store/StorageBridge.h"

#include <QHash>

namespace velaro {

// Keeps every document in memory: tests and the ephemeral demo mode, where nothing touches the disk.
class MemoryStorageBridge final : public StorageBridge {
public:
    // Tests let the memory stand for the disk; the ephemeral mode says that nothing is kept.
    enum class Persistence { StandsForDisk, MemoryOnly };

    explicit MemoryStorageBridge(Persistence persistence = Persistence::StandsForDisk) : m_persistence(persistence) {}

    static QString documentKey(const std::optional<QString>& slot);
    static QString backupKey(const QString& stamp);

    bool persists() const override { return m_persistence == Persistence::StandsForDisk; }

    void loadDocument(const std::optional<QString>& slot, Reply reply) override;
    void saveDocument(SaveJob job, Reply reply) override;
    void dataLocation(Reply reply) override;
    void revealDataFolder(Reply reply) override;
    void exportFile(const QString& fileName, const QString& content, Reply reply) override;

    // Everything written so far, by key.
    const QHash<QString, QByteArray>& items() const { return m_items; }
    void setItem(const QString& key, const QByteArray& value) { m_items.insert(key, value); }
    int saveCount() const { return m_saveCount; }
    int backupCount() const { return m_backupCount; }

    // Makes the following saves fail with this text (an empty optional makes them succeed again).
    void setSaveFailure(std::optional<QString> error) { m_saveFailure = std::move(error); }
    void setLoadFailure(std::optional<QString> error) { m_loadFailure = std::move(error); }

private:
    Persistence m_persistence;
    QHash<QString, QByteArray> m_items;
    std::optional<QString> m_saveFailure;
    std::optional<QString> m_loadFailure;
    int m_saveCount = 0;
    int m_backupCount = 0;
};

} // namespace velaro
