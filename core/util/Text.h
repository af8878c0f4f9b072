#pragma once

#include "core/time/Clock.h"

#include <QString>

namespace velaro {

// "1 card", "3 card": the number, a blank and the singular when n is exactly 1, else the plural.
QString plural(qint64 n, const QString& singular, const QString& pluralForm);

// Plain text of editor HTML: block ends become line breaks, other tags go, the common entities are decoded,
// at most one empty line in a row, trimmed.
QString htmlToText(const QString& html);
// Escapes & < > and " (single quotes stay).
QString escapeHtml(const QString& text);

// Lower case without accents ("Perché" -> "perche"), for search.
QString foldText(const QString& text);
// Match quality of a query in a text: 130 for a prefix, 100 - position for a substring, 1 to 40 for a
// subsequence (fewer gaps score higher), 0 for no match; an empty query matches everything with 1.
int fuzzyScore(const QString& query, const QString& text);
// The same score for a query and a text folded (and the query trimmed) in advance: a list searched on every keystroke
// folds each text once.
int foldedFuzzyScore(QStringView foldedQuery, QStringView foldedText);

// "riunione-di-lunedi-2025-03-04-0905.csv": the folded title as a slug (or "velaro"), the local time, the
// extension.
QString exportFileName(const QString& title, const QString& extension, const Clock& clock = systemClock());
// Trimmed, every run of white space made one blank.
QString cleanName(const QString& text);

} // namespace velaro
