#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace velaro::test {

using ZipEntries = QList<QPair<QString, QByteArray>>;

// A zip container made with libzip, entries deflated; empty when libzip fails.
QByteArray makeZip(const ZipEntries& entries);

} // namespace velaro::test
