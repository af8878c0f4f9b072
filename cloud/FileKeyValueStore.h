#pragma once

#include "core/sync/CloudSession.h"

#include <QHash>

namespace velaro {

// The interface's key-value storage: one small JSON object in a file (by default in the user's configuration
// folder), read once and rewritten whole and atomically on every write. Readable by the user alone: it holds the
// sign-in token where no credential store works.
class FileKeyValueStore final : public KeyValueStore {
public:
    explicit FileKeyValueStore(QString path = defaultPath());

    // "{configuration folder}/state.json"
    static QString defaultPath();
    const QString& path() const { return m_path; }

    std::optional<QByteArray> read(const QString& key) const override;
    bool write(const QString& key, const QByteArray& value) override;

private:
    QString m_path;
    QHash<QString, QByteArray> m_values;
};

} // namespace velaro
