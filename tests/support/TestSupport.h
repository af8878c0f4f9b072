#pragma once

#include "core/document/Record.h"
#include "core/time/Clock.h"

#include <QByteArray>
#include <QString>

namespace velaro::test {

// A fixture file of tests/data, read whole.
QByteArray readTestData(const QString& name);

// A local instant in Rome: the zone every test runs in, with its daylight-saving changes.
QDateTime romeTime(int year, int month, int day, int hour = 12, int minute = 0);

// The ids of a collection's records, in order: compact to compare.
template <class T> QStringList recordIds(const RecordList<T>& records) {
    QStringList ids;
    for (const Ptr<T>& record : records) {
        ids.append(record->id);
    }
    return ids;
}

} // namespace velaro::test
