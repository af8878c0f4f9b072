/*
 * Each public method packs its arguments into a job, and run posts that job to a worker object
 * living on the storage thread, then posts the result back to the thread this bridge lives on. The
 * jobs reach the registry through call and callBytes, which turn its results into a StorageReply,
 * so registry commands run on the storage thread. The registry is held by reference and must
 * outlive the bridge, whose destructor still works through queued jobs.
 */
#include "app/bridge/HostStorageBridge.h"

#include "host/CommandRegistry.h"

#include <QPointer>

namespace velaro {

namespace {

// An absent slot becomes JSON null, so the "slot" key is still sent and differs from an empty
// string.
QJsonValue slotValue(const std::optional<QString>& slot) {
    return slot ? QJsonValue(*slot) : QJsonValue();
}

} // namespace

// The worker has no parent because Qt refuses to move a parented object to another thread. It is
// deleted through the thread's finished signal instead.
HostStorageBridge::HostStorageBridge(const CommandRegistry& registry, QObject* parent)
    : QObject(parent), m_registry(registry), m_worker(new QObject) {
    m_thread.setObjectName(QStringLiteral("velaro-storage"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

HostStorageBridge::~HostStorageBridge() {
    // Queued after every call already made, so those still run.
    QMetaObject::invokeMethod(
        m_worker, [thread = &m_thread] { thread->quit(); }, Qt::QueuedConnection);
    // The jobs capture this, so the members they use must stay alive until the last one has run.
    // Replies still queued for the bridge are dropped when its QObject part is destroyed, so their
    // callbacks never run.
    m_thread.wait();
}

void HostStorageBridge::run(std::function<StorageReply()> work, Reply reply) {
    QPointer<HostStorageBridge> self(this);
    QMetaObject::invokeMethod(
        m_worker,
        [self, work = std::move(work), reply = std::move(reply)]() mutable {
            StorageReply result = work();
            if (self) {
                QMetaObject::invokeMethod(
                    self,
                    [reply = std::move(reply), result = std::move(result),
                     worker = QPointer<QObject>(self->m_worker)]() mutable {
                        reply(result);
                        // A document's text may be tens of megabytes: it is let go on the storage thread rather than
                        // holding up the interface.
                        if (result.document && worker) {
                            // The lambda's body is empty because its capture does the work: the
                            // exchange empties result here, and destroying the lambda on the
                            // worker's thread releases these bytes.
                            QMetaObject::invokeMethod(
                                worker, [text = std::exchange(result.document, std::nullopt)] {}, Qt::QueuedConnection);
                        }
                    },
                    Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

StorageReply HostStorageBridge::call(const QString& command, const QJsonObject& args) const {
    const CommandResult result = m_registry.call(command, args);
    return result.ok() ? StorageReply::success(result.value()) : StorageReply::failure(result.error());
}

StorageReply HostStorageBridge::callBytes(const QString& command, const QJsonObject& args,
                                          const QByteArray& body) const {
    ByteCommandResult result = m_registry.callBytes(command, args, body);
    if (!result.ok()) {
        return StorageReply::failure(result.error());
    }
    StorageReply reply = StorageReply::success(result.value().value);
    reply.document = std::move(result.value().body);
    return reply;
}

// The document travels as the file's bytes both ways: no copy of it as text or as JSON on the way.
void HostStorageBridge::loadDocument(const std::optional<QString>& slot, Reply reply) {
    run(
        [this, slot] {
            return callBytes(QStringLiteral("load_document"), {{QStringLiteral("slot"), slotValue(slot)}});
        },
        std::move(reply));
}

void HostStorageBridge::saveDocument(SaveJob job, Reply reply) {
    run(
        [this, job = std::move(job)] {
            const QByteArray text = job.produceText();
            StorageReply saved =
                callBytes(QStringLiteral("save_document"), {{QStringLiteral("slot"), slotValue(job.slot)}}, text);
            // A failed save returns its own error and attempts no backup. With a stamp the
            // backup's outcome becomes the reply, so a good save followed by a failed backup is
            // reported as a failure. Both commands get the same text, produced once.
            if (!saved.ok() || !job.backupStamp) {
                return saved;
            }
            return callBytes(QStringLiteral("backup_document"), {{QStringLiteral("stamp"), *job.backupStamp}}, text);
        },
        std::move(reply));
}

void HostStorageBridge::dataLocation(Reply reply) {
    run([this] { return call(QStringLiteral("data_location"), {}); }, std::move(reply));
}

void HostStorageBridge::revealDataFolder(Reply reply) {
    run([this] { return call(QStringLiteral("reveal_data_dir"), {}); }, std::move(reply));
}

void HostStorageBridge::exportFile(const QString& fileName, const QString& content, Reply reply) {
    // The strings are captured by value, since the caller's references may be gone by the time the
    // job runs.
    run(
        [this, fileName, content] {
            return call(QStringLiteral("export_file"), {{QStringLiteral("fileName"), fileName},
                                                        {QStringLiteral("content"), content},
                                                        {QStringLiteral("reveal"), true}});
        },
        std::move(reply));
}

} // namespace velaro
