// The document reader on any bytes: it never crashes; the split reading, with every collection large so that small
// inputs take it and its records handed over two at a time, gives the whole reading's document whenever it vouches
// for the text; and what the reader reads writes back to a text that reads back to the same document.

#include "core/document/DocumentJson.h"
#include "core/document/DocumentReadPaths.h"

#include <cstdint>
#include <cstdlib>

using namespace velaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Defaults that come from the clock must not differ between the readings.
    static const ManualClock clock(1799049600000);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DocumentParseResult parsed =
        documentread::parseWhole(bytes, clock, 1, documentread::kLargeCollection, documentread::kChunkRecords);
    if (const std::optional<WorkspaceDocument> split = documentread::parseSplit(bytes, clock, 2, 1, 2)) {
        if (!parsed.document || serializeDocument(*split) != serializeDocument(*parsed.document)) {
            std::abort(); // the split reading took a text the whole one refuses, or read it otherwise
        }
    }
    if (!parsed.document) {
        return 0;
    }
    const QByteArray written = serializeDocument(*parsed.document);
    const DocumentParseResult again = parseDocument(written, clock, 1);
    if (!again.document || serializeDocument(*again.document) != written) {
        std::abort(); // a load and a save changed the document
    }
    return 0;
}
