/*
 * Builds the archive as a file in a temporary folder and returns its bytes; the folder goes when
 * the function returns.
 */
#include "tests/support/ZipContainer.h"

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

namespace velaro::test {

QByteArray makeZip(const ZipEntries& entries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("container.zip"));
    int error = 0;
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        return {};
    }
    for (const auto& [name, data] : entries) {
        // The final 0 leaves the buffer with the caller: libzip reads it during zip_close, so the
        // entries must stay alive until then.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        // A repeated name replaces the earlier entry.
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace velaro::test
