/*
 * Keeps string values in a hash backed by one JSON file. The constructor fills the hash once,
 * `read` answers from it alone, and `write` updates it and then saves the whole object.
 */
#include "cloud/FileKeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace velaro {

FileKeyValueStore::FileKeyValueStore(QString path) : m_path(std::move(path)) {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged file reads as empty: its values are lost, as a cleared local storage would be.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    // Entries that aren't strings are skipped, so the next `write` drops them from the file.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            m_values.insert(it.key(), it.value().toString().toUtf8());
    }
}

QString FileKeyValueStore::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("state.json"));
}

std::optional<QByteArray> FileKeyValueStore::read(const QString& key) const {
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return std::nullopt;
    return *it;
}

bool FileKeyValueStore::write(const QString& key, const QByteArray& value) {
    // Memory changes before the disk: when saving fails, the caller gets false but `read` already
    // returns the new value.
    m_values.insert(key, value);
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        object.insert(it.key(), QString::fromUtf8(it.value()));
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Permissions are narrowed before any content goes in.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    // An earlier failed write makes the commit fail too, leaving the old file in place.
    return file.commit();
}

} // namespace velaro
