/*
 * Loads fixtures from the directory compiled in as VELARO_TEST_DATA_DIR and builds instants in a
 * fixed time zone.
 */
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtTest>

namespace velaro::test {

QByteArray readTestData(const QString& name) {
    QFile file(QStringLiteral(VELARO_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // qFatal ends the program, so no test carries on with empty data.
        qFatal("missing test fixture %s", qPrintable(name));
    }
    return file.readAll();
}

QDateTime romeTime(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Rome"));
}

} // namespace velaro::test
