#pragma once

#include "core/document/FieldChanges.h"
#include "core/document/WorkspaceDocument.h"
#include "core/time/Clock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

#include <string_view>

namespace velaro {

enum class JsonStyle {
    Compact,  // the data file, backups and workspace copies
    Indented, // the full export: two blanks per level
};

struct DocumentParseResult {
    std::optional<WorkspaceDocument> document; // set when the text is JSON
    QString error;                             // why it is not, otherwise empty
};

// Reads a JSON text and normalises it into a document. Any JSON value is accepted (a value that is not an
// object gives the empty document); only text that is not JSON at all is an error.
DocumentParseResult parseDocument(const QByteArray& json, const Clock& clock = systemClock());
// The same with the records of large collections built on `threads` threads (1: all on the calling thread); the
// document is the same whatever the number.
DocumentParseResult parseDocument(const QByteArray& json, const Clock& clock, int threads);
// The threads parseDocument uses by default.
int documentReadThreads();

// A JSON object that carries a document in one member next to members of its own (a workspace cache): the
// document read like a loaded one (the empty document when the member is absent or the text is no object), the
// other members as JSON. Only text that is not JSON at all is an error.
struct EnvelopeParseResult {
    std::optional<WorkspaceDocument> document; // set when the text is JSON
    QJsonObject members;                       // every other member of the object
    QString error;
};
EnvelopeParseResult parseDocumentEnvelope(const QByteArray& json, std::string_view documentMember,
                                          const Clock& clock = systemClock());

// Normalises an already parsed JSON value: never fails, never drops a record. Absent fields take their
// defaults (instants take the clock's now); stored values win, explicit nulls included where the field may
// be null; a value that the field's type cannot hold reads as the field's default; unknown members are kept.
WorkspaceDocument normalizeDocument(const QJsonValue& value, const Clock& clock = systemClock());

// The largest backup file an import reads: past it the file is refused before it is parsed.
constexpr qint64 kMaxBackupBytes = 200LL * 1024 * 1024;

// Reads a backup file's bytes: UTF-8 JSON (a leading byte order mark is skipped) holding an object whose `boards`
// and `cards` are arrays, normalised like a loaded document. Anything else gives the reason in `error`.
DocumentParseResult parseBackup(const QByteArray& bytes, const Clock& clock = systemClock());

// The document as JSON text, top-level members in their fixed order and members of other versions after them.
QByteArray serializeDocument(const WorkspaceDocument& document, JsonStyle style = JsonStyle::Compact);

// Single records, as exchanged with the collaboration server: normalised like a record of a loaded document. None
// when the value holds what the reader refuses although JSON allows it (an integer beyond 64 bits).
template <class R> std::optional<R> recordFromJson(const QJsonValue& value, const Clock& clock = systemClock());
template <class R> QJsonObject recordToJson(const R& record);

// Copies the changes onto the record, each read like the stored member of that name: a value of the wrong type
// leaves the field as it is; a name the record does not know is kept among its other members.
template <class R> void applyChanges(R& record, const FieldChanges& changes, const Clock& clock = systemClock());

} // namespace velaro
