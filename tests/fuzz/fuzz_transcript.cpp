// The transcript readers on any file: the first byte chooses the kind the name says (DOCX, captions, plain text).

#include "core/transcript/TranscriptReader.h"

#include <cstdint>

using namespace velaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    static const char* const names[] = {"riunione.docx", "riunione.vtt", "riunione.srt", "riunione.txt"};
    const QByteArray content(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    static_cast<void>(readTranscript(QString::fromLatin1(names[data[0] % 4]), content));
    return 0;
}
