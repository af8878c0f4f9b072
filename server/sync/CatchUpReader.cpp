/*
 * Turns a position in a workspace's history into ready-to-send pages of changes, or into raw
 * records when the range was announced by another node. The worker thread hands groups to
 * readAll(), which passes each request to read(); that opens the storage when needed and sends
 * announced ranges on to readAnnounced(). A storage failure is reported in the result of its own
 * request, so the rest of the group is still read.
 */
#include "server/sync/CatchUpReader.h"

#include "server/sync/ChangeRules.h"

#include <QDebug>

namespace velaro::server {

// The changes are joined as they are, so each must already be valid JSON; an empty list gives an
// empty array.
QByteArray changesMessage(const QList<QByteArray>& changes, qint64 version, bool hasMore) {
    return "{\"type\":\"changes\",\"changes\":[" + changes.join(',') + "],\"version\":" + QByteArray::number(version) +
           ",\"hasMore\":" + (hasMore ? "true" : "false") + '}';
}

CatchUpReader::CatchUpReader(std::unique_ptr<Storage> storage, std::function<void()> resultsReady)
    : m_storage(std::move(storage)), m_worker(
                                         // Several at a time only to hand them over together: each is read on its own.
                                         64, [this](const QList<CatchUpRequest>& group) { return readAll(group); },
                                         [this] { closeStorage(*m_storage, "catch-up"); }, std::move(resultsReady)) {}

QList<CatchUpResult> CatchUpReader::readAll(const QList<CatchUpRequest>& group) {
    QList<CatchUpResult> results;
    for (const CatchUpRequest& request : group)
        results.append(read(request));
    return results;
}

CatchUpResult CatchUpReader::readAnnounced(const CatchUpRequest& request) {
    CatchUpResult result;
    result.workspaceId = request.workspaceId;
    result.after = request.after;
    result.head = request.upTo;
    try {
        // Rows overwritten since are missing: they come with their own versions.
        result.records = m_storage->entitiesChanged(request.workspaceId, request.after, request.upTo, kPageSize);
    } catch (const StorageError& error) {
        qWarning().noquote() << "reading announced changes failed:" << error.what();
        m_storage->recover();
        result.failed = true;
    }
    return result;
}

CatchUpResult CatchUpReader::read(const CatchUpRequest& request) {
    CatchUpResult result;
    result.connectionId = request.connectionId;
    try {
        // The flag is set only once open() has returned: after a failed open the next request
        // tries again, and the handler below skips recover().
        if (!m_opened) {
            m_storage->open();
            m_opened = true;
        }
        if (request.upTo > 0) {
            return readAnnounced(request);
        }
        const QString& workspaceId = request.workspaceId;
        const qint64 head = m_storage->workspaceVersion(workspaceId);
        qint64 after = request.hello && request.after > head ? 0 : request.after;
        QList<QByteArray> page;
        // Rows overwritten after `head` was read are missing here: they come with their own, later versions.
        while (after < head) {
            const QList<EntityRecord> entities = m_storage->entitiesChanged(workspaceId, after, head, kPageSize);
            for (const EntityRecord& entity : entities) {
                // Moves past hidden changes too; otherwise a full batch with nothing visible would
                // be fetched again without end.
                after = entity.version;
                QByteArray change = changeJsonFor(entity, request.userId);
                if (change.isEmpty())
                    continue;
                page.append(std::move(change));
                // With 1200 visible changes, two pages of 500 leave here and the last 200 go out
                // below with `head`; exactly 500 leave an empty closing page.
                if (page.size() == kPageSize) {
                    result.messages.append(changesMessage(page, after, true));
                    page.clear();
                }
            }
            if (entities.size() < kPageSize)
                break;
        }
        result.head = head;
        if (request.hello || !result.messages.isEmpty() || !page.isEmpty())
            result.messages.append(changesMessage(page, head, false));
    } catch (const StorageError& error) {
        qWarning().noquote() << "catch-up failed:" << error.what();
        if (m_opened)
            m_storage->recover();
        result.failed = true;
        // Pages built before the failure are dropped, so a failed result never carries a partial
        // catch-up.
        result.messages.clear();
    }
    return result;
}

} // namespace velaro::server
