/*
 * Picks the notes, cards and roadmap initiatives that best match a question and turns them into
 * JSON. `gatherSources` reduces the question to search terms, flattens the document into
 * candidates, scores each by its title and text, and keeps the best few with long texts cut around
 * a match. Question, titles and texts all go through `foldText`, so they are compared in the same
 * form.
 */
#include "core/assistant/AskSources.h"

#include "core/overview/NoteLines.h"
#include "core/util/Dates.h"
#include "core/util/Text.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace velaro {

namespace {

constexpr int kMaxSources = 12;
constexpr int kTitleScore = 4;
// Caps what one term can earn from the text, so a long text repeating it can't outweigh everything
// else.
constexpr int kMaxTextScore = 5;
constexpr qsizetype kMaxText = 2500;
// The two parts add up to `kMaxText`: 800 + 1700 = 2500.
constexpr qsizetype kTextBefore = 800;
constexpr qsizetype kTextAfter = 1700;

const QSet<QString>& stopWords() {
    static const QSet<QString> words = [] {
        const char* const list[] = {"il",  "lo",    "la",    "i",      "gli",     "le",      "un",     "una",  "uno",
                                    "di",  "da",    "in",    "con",    "su",      "per",     "tra",    "fra",  "che",
                                    "chi", "cosa",  "come",  "quando", "dove",    "perché",  "perche", "del",  "della",
                                    "dei", "delle", "degli", "al",     "alla",    "ai",      "alle",   "nel",  "nella",
                                    "nei", "sulle", "sul",   "sui",    "abbiamo", "avevamo", "hanno",  "sono", "era",
                                    "è",   "e",     "o",     "ma",     "non",     "si",      "ci",     "mi",   "ti",
                                    "vi",  "quale", "quali", "quanto"};
        QSet<QString> folded;
        for (const char* word : list) {
            // Folded like the question's words, or the lookup in `questionTerms` could miss them.
            folded.insert(foldText(QString::fromUtf8(word)));
        }
        return folded;
    }();
    return words;
}

// Counts matches inside longer words too, without overlaps: "ana" is found once in "banana".
// `term` must not be empty, since the search would then never advance and would simply reach
// `cap`.
int occurrences(const QString& text, const QString& term, int cap) {
    int count = 0;
    for (qsizetype from = text.indexOf(term); from >= 0 && count < cap; from = text.indexOf(term, from + term.size())) {
        ++count;
    }
    return count;
}

QString cutText(const QString& text, const QStringList& terms) {
    if (text.size() <= kMaxText) {
        return text;
    }
    const QString folded = foldText(text);
    qsizetype position = 0;
    // The first term in question order that occurs decides the window, even if a later term
    // appears earlier in the text. If none occurs, as when only the title matched, the position
    // stays 0 and the first 1700 characters are kept.
    for (const QString& term : terms) {
        if (const qsizetype found = folded.indexOf(term); found >= 0) {
            position = found;
            break;
        }
    }
    // A match at 1000 gives 200 to 2700; one at 300 starts at 0 and gives 2000 characters.
    const qsizetype start = std::max<qsizetype>(0, position - kTextBefore);
    return text.mid(start, position + kTextAfter - start);
}

QString dayLabel(qint64 instantMs, const Clock& clock) {
    return formatIt(instantMs, QStringLiteral("d MMM yyyy"), clock);
}

// The order built here, notes then cards then initiatives, decides between equal scores later. The
// id prefixes keep the three kinds apart.
QList<AskSource> candidates(const WorkspaceDocument& doc, const Clock& clock) {
    QList<AskSource> all;
    for (const Ptr<Note>& note : doc.notes) {
        const qint64 at = noteInstant(*note);
        all.append({QStringLiteral("n:") + note->id, QStringLiteral("nota"),
                    note->title.isEmpty() ? QStringLiteral("Nota") : note->title, dayLabel(at, clock),
                    htmlToText(note->content)});
    }
    for (const Ptr<Card>& card : doc.cards) {
        QStringList lines = htmlToText(card->description).split(u'\n');
        if (!card->waitingFor.isEmpty()) {
            lines.append(QStringLiteral("In attesa di: ") + card->waitingFor);
        }
        for (const CardComment& comment : card->comments) {
            lines.append(QStringLiteral("Commento: ") + comment.text);
        }
        // Blank lines would only use up the room left by `kMaxText`.
        lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        all.append({QStringLiteral("c:") + card->id, QStringLiteral("card"),
                    card->title.isEmpty() ? QStringLiteral("Card") : card->title, dayLabel(card->updatedAt, clock),
                    lines.join(u'\n')});
    }
    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        for (const Initiative& initiative : roadmap->items) {
            all.append({QStringLiteral("i:") + initiative.id, QStringLiteral("iniziativa"), initiative.title,
                        initiative.start + QStringLiteral(" → ") + initiative.end, htmlToText(initiative.description)});
        }
    }
    return all;
}

} // namespace

// Words of one or two letters and stop words are dropped: "quando decide il budget" gives "decide"
// and "budget". A repeated word stays repeated and so weighs twice in the score.
QStringList questionTerms(const QString& question) {
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9àèéìòù]+"));
    QStringList terms;
    for (const QString& term : foldText(question).split(separators, Qt::SkipEmptyParts)) {
        if (term.size() > 2 && !stopWords().contains(term)) {
            terms.append(term);
        }
    }
    return terms;
}

QList<AskSource> gatherSources(const WorkspaceDocument& doc, const QString& question, const Clock& clock) {
    const QStringList terms = questionTerms(question);
    // A question made only of dropped words has nothing to search for and gets no sources.
    if (terms.isEmpty()) {
        return {};
    }
    QList<std::pair<int, AskSource>> scored;
    for (AskSource& source : candidates(doc, clock)) {
        const QString title = foldText(source.title);
        const QString text = foldText(source.text);
        int score = 0;
        for (const QString& term : terms) {
            // The title counts once per term, however often it holds it. A term in the title and
            // seven times in the text adds 4 + 5 = 9.
            score += (title.contains(term) ? kTitleScore : 0) + occurrences(text, term, kMaxTextScore);
        }
        if (score > 0) {
            // Moving is possible because the candidate list is a temporary that lives only for
            // this loop.
            scored.append({score, std::move(source)});
        }
    }
    // Best score first; the stable sort keeps candidate order among ties.
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    QList<AskSource> sources;
    // `first` must not be asked for more than the list holds, hence the minimum.
    for (auto& [score, source] : scored.first(std::min<qsizetype>(kMaxSources, scored.size()))) {
        // Cut only after scoring, so matches outside the kept window still counted.
        source.text = cutText(source.text, terms);
        sources.append(std::move(source));
    }
    return sources;
}

// Keeps the order of the list, so the best match stays first; the score itself isn't passed on.
QJsonArray sourcesToJson(const QList<AskSource>& sources) {
    QJsonArray array;
    for (const AskSource& source : sources) {
        array.append(QJsonObject{{QStringLiteral("id"), source.id},
                                 {QStringLiteral("type"), source.type},
                                 {QStringLiteral("title"), source.title},
                                 {QStringLiteral("date"), source.date},
                                 {QStringLiteral("text"), source.text}});
    }
    return array;
}

} // namespace velaro
