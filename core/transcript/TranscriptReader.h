#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velaro {

// Limits on what is read into memory: a bigger file, or a DOCX whose text entry inflates past the limit, is
// unreadable.
constexpr qint64 kMaxTranscriptFileBytes = 20 * 1024 * 1024;
constexpr qint64 kMaxDocxEntryBytes = 50 * 1024 * 1024;

// The message of every reading failure.
QString transcriptReadError();

// The text of a transcript file: DOCX by its ".docx" name, captions by a ".vtt" or ".srt" name or a leading
// "WEBVTT", any other text trimmed. Captions and documents become one "Speaker: text" line per turn. Nothing when
// the file cannot be read or holds no text.
std::optional<QString> readTranscriptFile(const QString& path);
// The same for a file's name and content already in memory.
std::optional<QString> readTranscript(const QString& fileName, const QByteArray& content);

// Caption text (WebVTT or SRT) as speaker lines: cue numbers, timings and NOTE lines dropped, voice tags and
// "Name: " prefixes read as speakers, consecutive entries of one speaker joined.
QString captionsToText(const QString& captions);
// The text of a DOCX container's `word/document.xml`, with "Name 0:05" paragraphs read as speakers. Nothing when
// the container, the entry or its XML cannot be read.
std::optional<QString> docxToText(const QByteArray& container);

// The title a file name suggests: without a transcript extension, runs of "_" and "-" as one blank.
QString titleFromFileName(const QString& fileName);

} // namespace velaro
