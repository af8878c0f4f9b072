#pragma once

#include "core/store/StorageBridge.h"

#include <QObject>
#include <QThread>

namespace velaro {

class CommandRegistry;

// Reaches the host's storage commands on one storage thread: calls run one at a time in the order they were made,
// and documents are serialised there too, so neither serialising nor fsync ever blocks the window. Replies come
// back through this object's event loop.
class HostStorageBridge final : public QObject, public StorageBridge {
    Q_OBJECT

public:
    explicit HostStorageBridge(const CommandRegistry& registry, QObject* parent = nullptr);
    // Finishes every call already made before the storage thread stops.
    ~HostStorageBridge() override;

    bool persists() const override { return true; }
    void loadDocument(const std::optional<QString>& slot, Reply reply) override;
    void saveDocument(SaveJob job, Reply reply) override;
    void dataLocation(Reply reply) override;
    void revealDataFolder(Reply reply) override;
    void exportFile(const QString& fileName, const QString& content, Reply reply) override;

private:
    void run(std::function<StorageReply()> work, Reply reply);
    StorageReply call(const QString& command, const QJsonObject& args) const;
    StorageReply callBytes(const QString& command, const QJsonObject& args, const QByteArray& body = {}) const;

    const CommandRegistry& m_registry;
    QThread m_thread;
    QObject* m_worker;
};

} // namespace velaro
