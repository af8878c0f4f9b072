#pragma once

#include "core/document/DocumentJson.h"

#include <cstddef>
#include <optional>

// The two readings parseDocument chooses between, each on its own: for the tests and the fuzz target that hold them
// to one result, on texts small enough to write by hand.
namespace velaro::documentread {

// From this many records on, a collection is large: its records are built on several threads, and the split
// reading parses them apart. Below it, starting threads costs more than it saves.
constexpr size_t kLargeCollection = 2048;

// The records of a large collection are built in chunks of this many consecutive records, each taken by whichever
// reading thread is free: fewer and a thread waits on the queue more than it builds, more and the last chunks keep
// one thread busy while the others are done. At least one.
constexpr size_t kChunkRecords = 512;

// What parseDocument gives, with collections large from `largeCollection` records on, built in chunks of
// `chunkRecords`: the split reading when it vouches for the text, else the whole one.
DocumentParseResult parse(const QByteArray& json, const Clock& clock, int threads, size_t largeCollection,
                          size_t chunkRecords);

// The whole text parsed at once, then read: the document, or the error, of any text.
DocumentParseResult parseWhole(const QByteArray& json, const Clock& clock, int threads, size_t largeCollection,
                               size_t chunkRecords);

// The records of the large collections parsed one by one on `threads` threads while the walk that finds them goes
// on, the rest of the text as a whole: the document parseWhole gives. None when the text holds no large collection, or
// when this reading cannot vouch for it (a text that is not JSON, not an object, or holds a text that parseWhole must
// mend); parseWhole then reads it.
std::optional<WorkspaceDocument> parseSplit(const QByteArray& json, const Clock& clock, int threads,
                                            size_t largeCollection, size_t chunkRecords);

} // namespace velaro::documentread
