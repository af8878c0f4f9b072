#pragma once

#include "core/document/Record.h"

#include <QHash>
#include <QString>

namespace velaro {

// The position of the record with that id in the list, or -1.
// Every operation starts by finding its record, and on long lists a scan chases one pointer per record. So each
// thread remembers, per record type, where the ids of the last list it scanned were: a remembered position is
// only a hint, trusted after checking the record at that position. Lists keep their order from one document to
// the next, so the hints stay good across edits; when a record is found at another position the list is learned
// again. An id that is not in the list costs one scan, as without hints.
template <class T> qsizetype indexOfRecord(const RecordList<T>& records, const QString& id) {
    constexpr qsizetype kWorthRemembering = 64;
    thread_local QHash<QString, qsizetype> positions;

    if (records.size() >= kWorthRemembering) {
        const auto hint = positions.constFind(id);
        if (hint != positions.cend() && *hint < records.size() && records[*hint]->id == id)
            return *hint;
    }
    qsizetype found = -1;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i]->id == id) {
            found = i;
            break;
        }
    }
    if (found >= 0 && records.size() >= kWorthRemembering) {
        positions.clear();
        positions.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i)
            positions.insert(records[i]->id, i);
    }
    return found;
}

} // namespace velaro
