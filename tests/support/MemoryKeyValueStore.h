#pragma once

// The interface's key-value storage in memory, for tests of the account state and of what depends on it.

#include "core/sync/CloudSession.h"

#include <QHash>

namespace velaro::test {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<QByteArray> read(const QString& key) const override {
        const auto found = m_values.constFind(key);
        return found == m_values.cend() ? std::nullopt : std::optional<QByteArray>(*found);
    }
    bool write(const QString& key, const QByteArray& value) override {
        if (m_failWrites)
            return false;
        m_values.insert(key, value);
        return true;
    }

    void setFailWrites(bool fail) { m_failWrites = fail; }

private:
    QHash<QString, QByteArray> m_values;
    bool m_failWrites = false;
};

} // namespace velaro::test
