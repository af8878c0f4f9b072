/*
 * Turns a transcript file into plain text with one line per speaker turn, or gives nothing when it
 * cannot. Control runs from the path to the bytes and then to one of three routes: DOCX is
 * unzipped and its XML split into paragraphs, captions are cleaned line by line, and other text is
 * decoded and trimmed. The first two routes build a list of speaker entries and meet in joinTurns,
 * which merges and prints them. Failures travel up as an empty optional that carries no reason.
 */
#include "core/transcript/TranscriptReader.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace velaro {

namespace {

// One caption line or one document paragraph; joinTurns uses the same type for a whole turn.
struct SpeakerEntry {
    QString speaker; // empty when unknown
    QString text;
};

// One line per turn: consecutive entries of the same speaker are joined with a blank.
QString joinTurns(const QList<SpeakerEntry>& entries) {
    QList<SpeakerEntry> turns;
    for (const SpeakerEntry& entry : entries) {
        // Unknown speakers compare equal too, so neighbouring entries without a name flow into one
        // line. Anna "Ciao", Anna "a tutti", Luca "Ok" gives "Anna: Ciao a tutti" and "Luca: Ok".
        if (!turns.isEmpty() && turns.last().speaker == entry.speaker) {
            turns.last().text += u' ' + entry.text;
        } else {
            turns.append(entry);
        }
    }
    QStringList lines;
    for (const SpeakerEntry& turn : turns) {
        lines.append(turn.speaker.isEmpty() ? turn.text : turn.speaker + QStringLiteral(": ") + turn.text);
    }
    return lines.join(u'\n');
}

// Hours are optional and the fraction may follow a dot (WebVTT) or a comma (SRT). The pattern is
// anchored at the start alone, so cue settings after the end time still match.
const QRegularExpression& timingLine() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\d{1,2}:\d{2}(?::\d{2})?(?:[.,]\d{1,3})? *--> *\d{1,2}:\d{2}(?::\d{2})?(?:[.,]\d{1,3})?)"));
    return pattern;
}

// Expects a trimmed line, because the patterns begin at its first character. NOTE needs a blank or
// the line's end after it, which keeps "NOTES" as speech.
bool isCaptionMarkup(const QString& line) {
    static const QRegularExpression cueNumber(QStringLiteral(R"(^\d+$)"));
    static const QRegularExpression note(QStringLiteral(R"(^NOTE(?:\s|$))"));
    return line.isEmpty() || line == u"WEBVTT" || note.match(line).hasMatch() || cueNumber.match(line).hasMatch() ||
           timingLine().match(line).hasMatch();
}

std::optional<SpeakerEntry> captionEntry(const QString& line) {
    static const QRegularExpression voice(QStringLiteral(R"(<v\s+([^>]*)>(.*?)(?:</v>)?$)"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // The prefix starts with a capital, has no digits and needs a blank after the colon, so "Anna:
    // Ciao" splits while "Alle 10:30 si parte" stays whole.
    static const QRegularExpression namePrefix(QStringLiteral(R"(^([A-ZÀ-Ý][\p{L}' .\-]{1,40}):\s+(.*)$)"));
    SpeakerEntry entry;
    QString text = line;
    const QRegularExpressionMatch voiceMatch = voice.match(line);
    if (voiceMatch.hasMatch()) {
        entry.speaker = voiceMatch.captured(1).trimmed();
        text = voiceMatch.captured(2);
    }
    // Tags go before the prefix is tried, so a name inside italic markup is still found. After the
    // trim, "Anna:" alone lacks the blank the prefix needs and stays as text.
    text = text.remove(tags).trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // A voice tag wins: once it has named the speaker, a colon in the text is part of the speech.
    if (!voiceMatch.hasMatch()) {
        if (const QRegularExpressionMatch prefix = namePrefix.match(text); prefix.hasMatch()) {
            entry.speaker = prefix.captured(1);
            text = prefix.captured(2).trimmed();
        }
    }
    entry.text = text;
    return entry;
}

// The text of a file as the browser would give it: UTF-8 (or UTF-16 with its byte-order mark); bytes that are
// not UTF-8 are read as Latin-1 rather than turned into replacement characters.
QString decodeText(const QByteArray& content) {
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(content);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(content);
    // The conversion runs when the decoded data is assigned to the string, so the error flag has
    // to be read after that. Latin-1 maps every byte to a character and cannot fail.
    if (decoder.hasError()) {
        text = QString::fromLatin1(content);
    }
    return text;
}

bool hasExtension(const QString& fileName, QStringView extension) {
    return fileName.endsWith(extension, Qt::CaseInsensitive);
}

// Reads one entry of a zip archive, refusing more than `limit` bytes whatever its header claims.
std::optional<QByteArray> readZipEntry(const QByteArray& container, const char* name, qint64 limit) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: the bytes stay with the caller and must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(container.constData(), zip_uint64_t(container.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        // libzip takes over the source only when the open succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        return std::nullopt;
    }
    // zip_discard closes without writing anything back. This guard is declared before the entry's
    // guard, so the entry is closed first and the archive after it.
    const std::unique_ptr<zip_t, void (*)(zip_t*)> closeArchive(archive, [](zip_t* z) { zip_discard(z); });

    zip_stat_t stat;
    zip_stat_init(&stat);
    // An entry declaring too large a size is refused before it is inflated; one that declares none
    // goes on to the loop below, which counts the real bytes.
    if (zip_stat(archive, name, 0, &stat) != 0 || ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(limit))) {
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file) {
        return std::nullopt;
    }
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closeFile(file, zip_fclose);
    QByteArray data;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(file, buffer, sizeof buffer);
        if (read < 0) {
            return std::nullopt;
        }
        if (read == 0) {
            return data;
        }
        // Checked before the append, so the data never grows past the limit; exactly `limit` bytes
        // are still accepted.
        if (data.size() + read > limit) {
            return std::nullopt;
        }
        data.append(buffer, qsizetype(read));
    }
}

// The trimmed text of every WordprocessingML paragraph, in the order the paragraphs begin.
std::optional<QStringList> documentParagraphs(const QString& xml) {
    static const QString wordNamespace = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    QXmlStreamReader reader(xml);
    QStringList paragraphs;
    // Paragraphs can nest, for instance through a text box: outer "A", inner "B", then outer "C"
    // gives "AC" and "B". Indexes stay valid when an append moves the list's elements.
    QList<qsizetype> open; // indexes of the paragraphs being read, innermost last
    int textDepth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const bool word = reader.namespaceUri() == wordNamespace;
        if (token == QXmlStreamReader::StartElement && word && reader.name() == u"p") {
            open.append(paragraphs.size());
            paragraphs.append(QString());
        } else if (token == QXmlStreamReader::EndElement && word && reader.name() == u"p" && !open.isEmpty()) {
            paragraphs[open.last()] = paragraphs[open.last()].trimmed();
            open.removeLast();
        } else if (token == QXmlStreamReader::StartElement && word && reader.name() == u"t") {
            ++textDepth;
        } else if (token == QXmlStreamReader::EndElement && word && reader.name() == u"t") {
            --textDepth;
        } else if (token == QXmlStreamReader::Characters && textDepth > 0 && !open.isEmpty()) {
            // The reader may deliver one text in several pieces, hence the append. Characters
            // outside a t element, such as whitespace between tags, are left out.
            paragraphs[open.last()] += reader.text();
        }
    }
    // A syntax error discards the paragraphs already read, so a cut-off document counts as
    // unreadable rather than being given in part.
    if (reader.hasError()) {
        return std::nullopt;
    }
    return paragraphs;
}

QString paragraphsToText(const QStringList& paragraphs) {
    static const QRegularExpression speakerLine(QStringLiteral(R"(^(.{2,60}?)\s+\d{1,2}:\d{2}(?::\d{2})?$)"));
    static const QRegularExpression timeOnly(QStringLiteral(R"(^\d{1,2}:\d{2}(?::\d{2})?$)"));
    QList<SpeakerEntry> entries;
    // Stays in force until the next speaker paragraph: "Anna 0:05", "Ciao", "0:09", "a tutti"
    // gives "Anna: Ciao a tutti". Text before the first one has no speaker.
    QString speaker;
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty() || timeOnly.match(paragraph).hasMatch()) {
            continue;
        }
        if (const QRegularExpressionMatch match = speakerLine.match(paragraph); match.hasMatch()) {
            speaker = match.captured(1).trimmed();
        } else {
            entries.append({speaker, paragraph});
        }
    }
    return joinTurns(entries);
}

std::optional<QString> nonEmpty(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QString transcriptReadError() {
    return QStringLiteral("Non riesco a leggere questo file. Prova con .vtt, .docx, .srt o .txt, oppure incolla il "
                          "testo.");
}

QString captionsToText(const QString& captions) {
    static const QRegularExpression blockBreaks(QStringLiteral("\n{2,}"));
    QString text = captions;
    // With CRLF endings, the blank line between cues would not read as two newlines in a row.
    text.remove(u'\r');
    QList<SpeakerEntry> entries;
    for (const QString& block : text.split(blockBreaks)) {
        const QStringList lines = block.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            // A line right before a timing line is the cue's identifier (numeric in SRT, any text in WebVTT).
            const bool cueIdentifier = i + 1 < lines.size() && timingLine().match(lines[i + 1].trimmed()).hasMatch();
            if (isCaptionMarkup(line) || cueIdentifier) {
                continue;
            }
            if (const std::optional<SpeakerEntry> entry = captionEntry(line)) {
                entries.append(*entry);
            }
        }
    }
    return joinTurns(entries);
}

std::optional<QString> docxToText(const QByteArray& container) {
    const std::optional<QByteArray> xml = readZipEntry(container, "word/document.xml", kMaxDocxEntryBytes);
    if (!xml) {
        return std::nullopt;
    }
    const std::optional<QStringList> paragraphs = documentParagraphs(QString::fromUtf8(*xml));
    if (!paragraphs) {
        return std::nullopt;
    }
    return nonEmpty(paragraphsToText(*paragraphs));
}

std::optional<QString> readTranscript(const QString& fileName, const QByteArray& content) {
    if (content.size() > kMaxTranscriptFileBytes) {
        return std::nullopt;
    }
    // Taken before decoding, because a zip normally holds zero bytes and would be turned away as
    // binary below.
    if (hasExtension(fileName, u".docx")) {
        return docxToText(content);
    }
    const QString text = decodeText(content);
    if (text.contains(QChar(0))) {
        return std::nullopt; // a binary file, not a transcript
    }
    if (hasExtension(fileName, u".vtt") || hasExtension(fileName, u".srt") || text.startsWith(u"WEBVTT")) {
        return nonEmpty(captionsToText(text));
    }
    return nonEmpty(text.trimmed());
}

std::optional<QString> readTranscriptFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTranscriptFileBytes) {
        return std::nullopt;
    }
    // One byte more than the limit is asked for, so a file that grew after the size check, or
    // whose size is not known, still exceeds the limit in readTranscript instead of being cut
    // silently.
    const QByteArray content = file.read(kMaxTranscriptFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return readTranscript(path, content);
}

QString titleFromFileName(const QString& fileName) {
    static const QRegularExpression extension(QStringLiteral(R"(\.(?:vtt|srt|txt|docx|md)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separators(QStringLiteral("[_-]+"));
    QString title = fileName;
    // One known extension goes, in upper or lower case, and others stay: "call_team--2.VTT"
    // becomes "call team 2".
    return title.remove(extension).replace(separators, QStringLiteral(" "));
}

} // namespace velaro
