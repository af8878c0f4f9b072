#include "server/storage/Storage.h"

#include <QDebug>

namespace velaro::server {

Transaction::Transaction(Storage& storage) : m_storage(storage) {
    m_storage.begin();
}

Transaction::~Transaction() {
    if (!m_open)
        return;
    try {
        m_storage.rollback();
    } catch (const StorageError& error) {
        // Already unwinding from a failure; the connection is recovered by the caller.
        qWarning().noquote() << "rollback failed:" << error.what();
    }
}

void Transaction::commit() {
    m_storage.commit();
    m_open = false;
}

} // namespace velaro::server
