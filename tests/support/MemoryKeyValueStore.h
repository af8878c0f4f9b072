#pragma once

#include "core/sync/CloudSession.h"

#include <QHash>

namespace velaro::test {

// The interface's key-value storage kept in memory; `failWrites` makes every write fail, as a full disk would.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    std::optional<QByteArray> read(const QString& key) const override {
        const auto it = values.constFind(key);
        return it == values.cend() ? std::nullopt : std::optional<QByteArray>(*it);
    }
    bool write(const QString& key, const QByteArray& value) override {
        ++writes;
        if (failWrites)
            return false;
        values.insert(key, value);
        return true;
    }

    QHash<QString, QByteArray> values;
    bool failWrites = false;
    int writes = 0; // attempted, failed ones included
};

} // namespace velaro::test
