#pragma once

#include "core/document/WorkspaceDocument.h"
#include "core/time/Clock.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace velaro {

// A note, card or roadmap initiative sent along with a question.
struct AskSource {
    QString id;   // "n:{note id}", "c:{card id}" or "i:{initiative id}"
    QString type; // nota, card, iniziativa
    QString title;
    QString date;
    QString text;

    bool operator==(const AskSource&) const = default;
};

// The folded terms of a question worth searching for: longer than two characters and not a stop word.
QStringList questionTerms(const QString& question);

// At most 12 sources for a question, best first: each term scores 4 when it is in the title plus its occurrences
// in the text, at most 5. Texts over 2,500 characters are cut around the first term found.
QList<AskSource> gatherSources(const WorkspaceDocument& doc, const QString& question,
                               const Clock& clock = systemClock());

QJsonArray sourcesToJson(const QList<AskSource>& sources);

} // namespace velaro
