// The document reader on any bytes: it never crashes, and what it reads writes back to a text that reads back to
// the same document.

#include "core/document/DocumentJson.h"

#include <cstdint>
#include <cstdlib>

using namespace velaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Defaults that come from the clock must not differ between the two readings.
    static const ManualClock clock(1799049600000);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DocumentParseResult parsed = parseDocument(bytes, clock, 1);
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
