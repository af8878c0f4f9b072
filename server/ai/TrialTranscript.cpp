/*
 * Turns the plain text of a meeting into a structured answer by rules and word lists, without a
 * model. The text is first read into lines with their speaker or label, if any, and a pass over
 * the sentences then sorts them into decisions, action items, open questions, risks and notes on
 * open cards. One sentence may land in several of these lists. A label settles the kind of its
 * line; without one, the folded text is searched for markers and dates. The title and summary come
 * last, because they name the participants and count what the pass collected.
 */
#include "core/util/Dates.h"
#include "core/util/Text.h"
#include "server/ai/TrialProvider.h"
#include "server/ai/TrialText.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>

namespace velaro::server {

namespace {

// One turn of the meeting: who spoke (empty when unknown) and what was said.
struct Entry {
    QString speaker;
    QString text;
};

// Heads of note lines ("Decisione: …") that name what follows, not who spoke.
enum class Label { None, Decision, Action, Question, Risk };

// Tells note heads from speakers: a head that gives None is taken by readLines as a name.
// "decision" is matched as a prefix, so "Decisione" and "Decisioni" both count, while the other
// heads must match whole.
Label labelOf(const QString& head) {
    const QString folded = foldText(head);
    if (folded.startsWith(u"decision"))
        return Label::Decision;
    if (folded == u"azione" || folded == u"azioni" || folded == u"todo" || folded == u"action item")
        return Label::Action;
    if (folded == u"domanda" || folded == u"domande" || folded == u"da chiarire")
        return Label::Question;
    if (folded == u"rischio" || folded == u"rischi")
        return Label::Risk;
    return Label::None;
}

struct Line {
    Entry entry;
    Label label = Label::None;
    QString folded; // of the text
};

// "Nome: testo" lines name the speaker; consecutive lines of one speaker are one turn.
QList<Line> readLines(const QString& text) {
    // The head must start with an upper-case letter, hold no digits and be followed by a colon and
    // white space, so "Alle 10:30 si parte" names no speaker.
    static const QRegularExpression speakerLine(QStringLiteral("^([A-ZÀ-Ý][\\p{L}' .\\-]{1,40}):\\s+(.*)$"));
    static const QRegularExpression bullet(QStringLiteral("^(?:[-*•]|\\d+[.)])\\s+"));
    QList<Line> lines;
    for (QString raw : text.split(u'\n')) {
        // The bullet goes first, so that "- Marco: mando il file" still shows its speaker.
        raw = raw.trimmed().remove(bullet);
        if (raw.isEmpty())
            continue;
        Line line;
        line.entry.text = raw;
        const QRegularExpressionMatch match = speakerLine.match(raw);
        if (match.hasMatch()) {
            const QString head = match.captured(1).trimmed();
            line.label = labelOf(head);
            line.entry.text = match.captured(2).trimmed();
            if (line.label == Label::None)
                line.entry.speaker = head;
        }
        // Joining needs the same speaker on both sides and no label on either; lines without a
        // speaker stay apart. "Anna: Ciao." and "Anna: Iniziamo." become one turn, "Ciao.
        // Iniziamo.", which matters later because a question looks for its reply in the next turn.
        if (!lines.isEmpty() && line.label == Label::None && !line.entry.speaker.isEmpty() &&
            lines.last().label == Label::None && lines.last().entry.speaker == line.entry.speaker) {
            lines.last().entry.text += u' ' + line.entry.text;
            continue;
        }
        lines.append(line);
    }
    // Folded only now, because joining may have lengthened the text.
    for (Line& line : lines)
        line.folded = foldText(line.entry.text);
    return lines;
}

// Markers are searched as substrings of folded text, so they are written folded and may be stems:
// "organizz" finds "organizzo" and "organizziamo". A trailing space closes a word, as in "mandi ",
// which does not match "mandiamo".
const QStringList kActionMarkers = {
    QStringLiteral("entro "),      QStringLiteral("mi occupo"),    QStringLiteral("me ne occupo"),
    QStringLiteral("ci penso io"), QStringLiteral("faccio io"),    QStringLiteral("ti occupi"),
    QStringLiteral("si occupa"),   QStringLiteral("se ne occupa"), QStringLiteral("prendo in carico"),
    QStringLiteral("prepar"),      QStringLiteral("mando"),        QStringLiteral("mandi "),
    QStringLiteral("invio"),       QStringLiteral("inviare"),      QStringLiteral("invia "),
    QStringLiteral("scrivo"),      QStringLiteral("aggiorno"),     QStringLiteral("aggiornare"),
    QStringLiteral("sistemo"),     QStringLiteral("chiamo"),       QStringLiteral("organizz"),
    QStringLiteral("devo "),       QStringLiteral("dobbiamo"),     QStringLiteral("puoi "),
    QStringLiteral("potresti"),    QStringLiteral("riesci a"),     QStringLiteral("verifico"),
};
const QStringList kDecisionMarkers = {
    QStringLiteral("abbiamo deciso"), QStringLiteral("decidiamo"),   QStringLiteral("si decide"),
    QStringLiteral("deciso di"),      QStringLiteral("confermiamo"), QStringLiteral("confermato"),
    QStringLiteral("approvat"),       QStringLiteral("approviamo"),  QStringLiteral("concordiamo"),
    QStringLiteral("andiamo con"),    QStringLiteral("scegliamo"),   QStringLiteral("optiamo"),
};
const QStringList kRiskMarkers = {
    QStringLiteral("rischi"),  QStringLiteral("preoccup"), QStringLiteral("in ritardo"),
    QStringLiteral("critico"), QStringLiteral("problema"), QStringLiteral("slitta"),
};
const QStringList kUnknownMarkers = {
    QStringLiteral("non so"),           QStringLiteral("non lo so"),     QStringLiteral("da capire"),
    QStringLiteral("da verificare"),    QStringLiteral("da chiarire"),   QStringLiteral("ti faccio sapere"),
    QStringLiteral("vi faccio sapere"), QStringLiteral("devo chiedere"), QStringLiteral("aspettiamo"),
    QStringLiteral("in attesa di"),
};
// Signs that speakers take the task themselves. " io " has spaces on both sides, so ownerOf pads
// the sentence to find it at either end too.
const QStringList kSelfMarkers = {
    QStringLiteral("mi occupo"), QStringLiteral("me ne occupo"),     QStringLiteral("ci penso"),
    QStringLiteral("faccio io"), QStringLiteral("prendo in carico"), QStringLiteral(" io "),
    QStringLiteral("devo "),
};

// The people the transcript may name: its speakers and the people of the workspace.
struct Names {
    QStringList all;

    // Order matters, since mentionedIn returns the first match: speakers are added before the
    // people of the workspace and so win a shared first name.
    void add(const QString& name) {
        if (!name.isEmpty() && !all.contains(name))
            all.append(name);
    }
    // The first person named in the folded text, by first name or whole name, other than `except`.
    QString mentionedIn(const QString& folded, const QString& except) const {
        for (const QString& name : all) {
            if (name == except)
                continue;
            if (containsWord(folded, foldText(name)) || containsWord(folded, foldText(firstName(name))))
                return name;
        }
        return {};
    }
};

// A self marker wins over a named person, and a named person over the speaker. "Marco, puoi
// inviare il report?" said by Anna goes to Marco if he is among the names; otherwise it stays with
// Anna. The result is empty when neither is known.
QString ownerOf(const QString& sentence, const QString& speaker, const Names& names) {
    const QString folded = u' ' + foldText(sentence) + u' ';
    if (!speaker.isEmpty() && containsAny(folded, kSelfMarkers))
        return speaker;
    const QString named = names.mentionedIn(folded, speaker);
    return named.isEmpty() ? speaker : named;
}

// The due date said in a sentence ("domani", "venerdì", "entro il 12/11", "la prossima settimana") and the
// words that said it, or an empty date.
struct Due {
    QString date;
    QString words;
};

// Returns at the first word that gives a date, so a second date in the sentence is not looked at.
// The result keeps just the word that matched, in its original form, and actionText finds the
// rest, such as "entro il", around it.
Due dueOf(const QString& sentence, const Clock& meetingDay) {
    static const QRegularExpression separators(QStringLiteral("[\\s,;:!?()]+"));
    const QStringList words = sentence.split(separators, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words.at(i).toLower();
        if (word.endsWith(u'.'))
            word.chop(1);
        const QString previous = i > 0 ? words.at(i - 1).toLower() : QString();
        std::optional<QString> date;
        // The two words go to parseDateWord as one; "settimana" without "prossima" before it gives
        // no date.
        if (word == u"settimana" && previous == u"prossima")
            date = parseDateWord(QStringLiteral("prossimasettimana"), meetingDay);
        // Three-letter abbreviations ("mar", "dom") are ordinary words in speech, and so is "oggi" unless it
        // is a deadline.
        else if (word != u"settimana" && (word.size() >= 4 || word.contains(u'/')) &&
                 (word != u"oggi" || previous == u"entro" || previous == u"per"))
            date = parseDateWord(word, meetingDay);
        if (date)
            return {*date, words.at(i)};
    }
    return {};
}

// The text of an action item: without the addressed name, the polite request and the due words, which the
// item carries in its own fields.
QString actionText(QString sentence, const QString& owner, const Due& due) {
    // The order matters: each removal at the start uncovers what the next pattern is anchored to.
    // With owner Marco, "Ok Marco, puoi inviare il report entro venerdì?" loses " entro venerdì",
    // then "Ok ", "Marco, ", "puoi " and the final mark, which leaves "Inviare il report".
    if (!due.words.isEmpty()) {
        const QRegularExpression dueWords(
            QStringLiteral("\\s*\\b(?:(?:entro|per|da)\\s+(?:il\\s+|la\\s+|l’|l')?)?(?:la\\s+prossima\\s+)?%1")
                .arg(QRegularExpression::escape(due.words)),
            QRegularExpression::CaseInsensitiveOption);
        sentence.remove(dueWords);
    }
    static const QRegularExpression opener(QStringLiteral("^(?:ok|okay|bene|allora|quindi|perfetto)\\s*[,:]?\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    sentence.remove(opener);
    if (!owner.isEmpty()) {
        const QRegularExpression addressed(
            QStringLiteral("^(?:%1|%2)\\s*,\\s*")
                .arg(QRegularExpression::escape(owner), QRegularExpression::escape(firstName(owner))));
        sentence.remove(addressed);
    }
    static const QRegularExpression request(
        QStringLiteral("^(?:tu\\s+)?(?:puoi|potresti|riesci a|ti occupi tu di|ti occupi di)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    sentence.remove(request);
    static const QRegularExpression ending(QStringLiteral("[\\s?!.,;:]+$"));
    sentence.remove(ending);
    return capitalized(sentence.simplified());
}

// The groups are tried in order and the first hit wins: "era bloccato, ora è chiuso" gives
// "Fatto". Empty means that no marker of progress was found.
QString statusWord(const QString& folded) {
    if (containsAny(folded, {QStringLiteral("complet"), QStringLiteral("chius"), QStringLiteral("finit"),
                             QStringLiteral("fatto"), QStringLiteral("rilasciat"), QStringLiteral("terminat")}))
        return QStringLiteral("Fatto");
    if (folded.contains(QStringLiteral("bloccat")))
        return QStringLiteral("Bloccato");
    if (containsAny(folded, {QStringLiteral("iniziat"), QStringLiteral("in corso"), QStringLiteral("ci sto lavorando"),
                             QStringLiteral("partit")}))
        return QStringLiteral("In corso");
    return {};
}

// A clock standing at noon of the meeting's "today", so that "domani" counts from the day the payload names.
ManualClock dayClock(const QJsonObject& payload, const Clock& clock) {
    // A missing or malformed "today" falls back to the current day of the given clock.
    QDate day = dateFromIso(textOf(payload, "today"));
    if (!day.isValid())
        day = clock.today();
    return ManualClock(QDateTime(day, QTime(12, 0), clock.timeZone()));
}

} // namespace

QJsonObject trialTranscript(const QJsonObject& payload, const Clock& clock) {
    const ManualClock meetingDay = dayClock(payload, clock);
    const QList<Line> lines = readLines(textOf(payload, "text"));
    QStringList participants;
    Names names;
    for (const Line& line : lines) {
        if (!line.entry.speaker.isEmpty() && !participants.contains(line.entry.speaker))
            participants.append(line.entry.speaker);
    }
    for (const QString& speaker : participants)
        names.add(speaker);
    for (const QJsonValue& person : payload.value(QStringLiteral("people")).toArray())
        names.add(person.toString().trimmed());
    const QList<QJsonObject> boards = objectsOf(payload, "boards");
    const QList<QJsonObject> openCards = objectsOf(payload, "openCards");
    QStringList cardTitles; // folded, in the order of openCards
    for (const QJsonObject& card : openCards)
        cardTitles.append(foldText(textOf(card, "title")));

    QJsonArray decisions;
    QJsonArray actions;
    QJsonArray needInfo;
    QJsonArray risks;
    QJsonArray cardUpdates;
    QHash<QString, qsizetype> updateOfCard;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        const QString& speaker = line.entry.speaker;
        for (const QString& sentence : sentencesOf(line.entry.text)) {
            const QString folded = foldText(sentence);
            const Due due = dueOf(sentence, meetingDay);
            // A label excludes the other kinds, so a "Rischio" line with a date makes no action
            // item. Without one, a date alone is enough: "Abbiamo deciso di partire venerdì" is
            // both a decision and an action.
            const bool isAction =
                line.label == Label::Action ||
                (line.label == Label::None && (containsAny(folded, kActionMarkers) || !due.date.isEmpty()));
            if (line.label == Label::Decision || (line.label == Label::None && containsAny(folded, kDecisionMarkers))) {
                QJsonObject decision{{QStringLiteral("text"), sentence}};
                if (!speaker.isEmpty())
                    decision.insert(QStringLiteral("owner"), speaker);
                decisions.append(decision);
            }
            if (isAction) {
                const QString owner = ownerOf(sentence, speaker, names);
                QString boardId;
                // When several boards match, the last one gives the id. Titles under three
                // characters are skipped, as they could turn up in ordinary speech.
                for (const QJsonObject& board : boards) {
                    const QString title = foldText(textOf(board, "title"));
                    if (title.size() >= 3 && containsWord(folded, title))
                        boardId = textOf(board, "id");
                }
                // 99 stands for no due date and lands on medium. From the 10th, a task due on the
                // 12th is 2 days ahead and gets high, one due on the 13th gets medium; a past day
                // counts negative and is high too. Words of urgency are tested before the days.
                const int daysAhead = due.date.isEmpty() ? 99 : int(meetingDay.today().daysTo(dateFromIso(due.date)));
                const QString priority =
                    containsAny(folded, {QStringLiteral("urgente"), QStringLiteral("subito"), QStringLiteral("asap")})
                        ? QStringLiteral("urgent")
                    : daysAhead <= 2 ? QStringLiteral("high")
                                     : QStringLiteral("medium");
                actions.append(QJsonObject{
                    {QStringLiteral("text"), actionText(sentence, owner, due)},
                    {QStringLiteral("owner"), owner},
                    {QStringLiteral("due"), due.date.isEmpty() ? QJsonValue() : QJsonValue(due.date)},
                    {QStringLiteral("target"), boardId.isEmpty() ? QStringLiteral("todo") : QStringLiteral("card")},
                    {QStringLiteral("boardId"), boardId.isEmpty() ? QJsonValue() : QJsonValue(boardId)},
                    {QStringLiteral("priority"), priority}});
            }
            if (line.label == Label::Risk || (line.label == Label::None && containsAny(folded, kRiskMarkers)))
                risks.append(sentence);
            // A question stays open when nobody answers it, or the answer is that somebody has to find out.
            const Line* reply = i + 1 < lines.size() ? &lines.at(i + 1) : nullptr;
            // The reply is the whole next turn, not the next sentence. A question in the last turn
            // has none and stays open; a request such as "puoi inviare il report?" is an action
            // and is left out.
            const bool unanswered =
                sentence.endsWith(u'?') && !isAction &&
                (!reply || (reply->entry.speaker != speaker && containsAny(reply->folded, kUnknownMarkers)));
            if (line.label == Label::Question || unanswered ||
                (line.label == Label::None && !isAction && containsAny(folded, kUnknownMarkers))) {
                // Whom the question names, else whom the answer sends it to, else who answered.
                QString waitingFor = names.mentionedIn(folded, speaker);
                if (waitingFor.isEmpty() && unanswered && reply)
                    waitingFor = names.mentionedIn(reply->folded, reply->entry.speaker);
                if (waitingFor.isEmpty() && unanswered && reply)
                    waitingFor = reply->entry.speaker;
                needInfo.append(
                    QJsonObject{{QStringLiteral("text"), sentence}, {QStringLiteral("waitingFor"), waitingFor}});
            }
            for (qsizetype c = 0; c < openCards.size(); ++c) {
                const QJsonObject& card = openCards.at(c);
                const QString& title = cardTitles.at(c);
                // Titles are matched as substrings, so those under four characters are skipped to
                // avoid chance hits.
                if (title.size() < 4 || !folded.contains(title))
                    continue;
                const QString note = speaker.isEmpty() ? sentence : QStringLiteral("%1: %2").arg(speaker, sentence);
                const QString id = textOf(card, "id");
                // One entry per card: notes are joined in order, and the status changes when a
                // sentence gives one. After "Il sito è bloccato" and "Sito completato", the card
                // "Sito" holds both notes and the status "Fatto".
                if (updateOfCard.contains(id)) {
                    // toObject gives a copy, which has to be put back with replace.
                    QJsonObject update = cardUpdates.at(updateOfCard.value(id)).toObject();
                    update.insert(QStringLiteral("note"), textOf(update, "note") + u' ' + note);
                    if (const QString status = statusWord(folded); !status.isEmpty())
                        update.insert(QStringLiteral("status"), status);
                    cardUpdates.replace(updateOfCard.value(id), update);
                    continue;
                }
                updateOfCard.insert(id, cardUpdates.size());
                cardUpdates.append(QJsonObject{{QStringLiteral("cardId"), id},
                                               {QStringLiteral("note"), note},
                                               {QStringLiteral("status"), statusWord(folded)}});
            }
        }
    }

    const QString text = foldText(textOf(payload, "text"));
    QString workstreamId;
    for (const QJsonObject& workstream : objectsOf(payload, "workstreams")) {
        const QString name = foldText(textOf(workstream, "name"));
        // The first workstream in payload order that the text names wins; later ones do not
        // replace it.
        if (workstreamId.isEmpty() && name.size() >= 3 && containsWord(text, name))
            workstreamId = textOf(workstream, "id");
    }
    // This day serves the title and is read apart from the "today" that due dates count from. When
    // it is invalid the label stays empty, and a missing title becomes plain "Riunione".
    const QString date = textOf(payload, "date");
    const QString dayLabel = dateFromIso(date).isValid() ? dateLabel(date, true, clock) : QString();
    QString title = textOf(payload, "title");
    if (title.isEmpty())
        title = dayLabel.isEmpty() ? QStringLiteral("Riunione") : QStringLiteral("Riunione del %1").arg(dayLabel);

    QStringList summary;
    summary << (participants.isEmpty() ? QStringLiteral("%1.").arg(title)
                                       : QStringLiteral("%1 con %2.").arg(title, joinItalian(participants)));
    if (!decisions.isEmpty())
        summary << QStringLiteral("Decisione principale: %1")
                       .arg(decisions.first().toObject().value(QStringLiteral("text")).toString());
    // Action items are counted even at zero, so the closing sentence has something to list; the
    // other counts appear when above zero. Two actions and one open point give "Emersi 2 action
    // item e 1 punto in sospeso."
    QStringList counts{counted(actions.size(), QStringLiteral("action item"), QStringLiteral("action item"))};
    if (!needInfo.isEmpty())
        counts << counted(needInfo.size(), QStringLiteral("punto in sospeso"), QStringLiteral("punti in sospeso"));
    if (!risks.isEmpty())
        counts << counted(risks.size(), QStringLiteral("rischio"), QStringLiteral("rischi"));
    summary << QStringLiteral("Emersi %1.").arg(joinItalian(counts));

    return {{QStringLiteral("title"), title},
            {QStringLiteral("workstreamId"), workstreamId},
            {QStringLiteral("summary"), summary.join(u' ')},
            {QStringLiteral("participants"), QJsonArray::fromStringList(participants)},
            {QStringLiteral("decisions"), decisions},
            {QStringLiteral("actionItems"), actions},
            {QStringLiteral("needInfo"), needInfo},
            {QStringLiteral("cardUpdates"), cardUpdates},
            {QStringLiteral("risks"), risks}};
}

} // namespace velaro::server
