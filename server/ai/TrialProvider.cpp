/*
 * Builds the assistant's answers from the request payload with fixed rules: weights, keyword
 * matching and Italian sentence templates. answer() picks a function by action, passes it the
 * payload, plus the clock where dates matter, and wraps the object it returns in a future that is
 * already finished. The functions below share one pattern: they read lists and texts from the
 * payload, rank or sort them into groups, cap what is shown, and fill in a default sentence where
 * a group stays empty. Between calls they keep nothing but constant patterns and word lists, so
 * the same payload on the same day gives the same result.
 */
#include "server/ai/TrialProvider.h"

#include "core/util/Dates.h"
#include "core/util/Text.h"
#include "server/ai/TrialText.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>

namespace velaro::server {

namespace {

QJsonArray toArray(const QStringList& texts) {
    return QJsonArray::fromStringList(texts);
}

// "scade oggi", "scade venerdì", "in ritardo dal 3 mar"; empty without a date.
QString dueText(const QString& due, const Clock& clock) {
    const QDate date = dateFromIso(due);
    if (!date.isValid())
        return {};
    if (date < clock.today())
        return QStringLiteral("in ritardo dal %1").arg(dateLabel(due, false, clock));
    // Past dates have returned above, so this is 0 or more. Up to 6 days ahead the label follows
    // "scade" directly, in lower case as in "scade venerdì"; from 7 days on the article "il" goes
    // before it.
    const int ahead = int(clock.today().daysTo(date));
    const QString label = relativeDayLabel(due, clock);
    return ahead <= 6 ? QStringLiteral("scade %1").arg(label.toLower()) : QStringLiteral("scade il %1").arg(label);
}

QString cardLabel(const QJsonObject& card) {
    const QString board = textOf(card, "board");
    return board.isEmpty() ? QStringLiteral("“%1”").arg(textOf(card, "title"))
                           : QStringLiteral("“%1” (%2)").arg(textOf(card, "title"), board);
}

// An empty due text leaves the text alone, so that no separator is left hanging at its end.
QString withDue(const QString& text, const QString& due) {
    return due.isEmpty() ? text : QStringLiteral("%1 · %2").arg(text, due);
}

} // namespace

TrialProvider::TrialProvider(const Clock& clock) : m_clock(clock) {}

QString TrialProvider::model() const {
    return QStringLiteral("prova");
}

// The work is done before this returns, so the future is ready at once and the error part stays
// empty: callers can treat it like a provider that answers later.
QFuture<ProviderAnswer> TrialProvider::answer(AssistantAction action, const QJsonObject& payload) {
    QJsonObject result;
    switch (action) {
    case AssistantAction::Briefing:
        result = trialBriefing(payload, m_clock);
        break;
    case AssistantAction::Followup:
        result = trialFollowup(payload);
        break;
    case AssistantAction::Card:
        result = trialCard(payload);
        break;
    case AssistantAction::Transcript:
        result = trialTranscript(payload, m_clock);
        break;
    case AssistantAction::Report:
        result = trialReport(payload);
        break;
    case AssistantAction::Ask:
        result = trialAnswer(payload);
        break;
    }
    return QtFuture::makeReadyFuture(ProviderAnswer{result, {}});
}

QJsonObject trialBriefing(const QJsonObject& payload, const Clock& clock) {
    // One possible focus entry. The key is the bare title, used to spot duplicates, since the text
    // shown differs with the list the entry comes from.
    struct Candidate {
        QString key;
        QString text;
        int rank;
    };
    QList<Candidate> candidates;
    const QDate today = clock.today();
    int todosNow = 0;
    for (const QJsonObject& todo : objectsOf(payload, "todos")) {
        const QDate due = dateFromIso(textOf(todo, "due"));
        const bool late = due.isValid() && due < today;
        todosNow += due.isValid() && due <= today ? 1 : 0;
        const int rank = (late ? 300 : 0) + (due == today ? 200 : 0) + priorityWeight(textOf(todo, "priority")) * 10;
        candidates.append(
            {textOf(todo, "title"), withDue(textOf(todo, "title"), dueText(textOf(todo, "due"), clock)), rank});
    }
    const QList<QJsonObject> dueCards = objectsOf(payload, "due");
    for (const QJsonObject& card : dueCards) {
        const QDate due = dateFromIso(textOf(card, "due"));
        // A card without a valid date is ranked as if it were due in 7 days.
        const int ahead = due.isValid() ? int(today.daysTo(due)) : 7;
        const int rank = (ahead <= 0 ? 250 : 150 - ahead * 10) + priorityWeight(textOf(card, "priority")) * 5;
        candidates.append({textOf(card, "title"), withDue(cardLabel(card), dueText(textOf(card, "due"), clock)), rank});
    }
    const QList<QJsonObject> doing = objectsOf(payload, "doing");
    for (const QJsonObject& card : doing) {
        // The base of 50 puts work in progress below a card due within the week at equal priority.
        candidates.append({textOf(card, "title"), QStringLiteral("Porta avanti %1").arg(cardLabel(card)),
                           50 + priorityWeight(textOf(card, "priority")) * 5});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });
    QStringList focus;
    QStringList taken;
    for (const Candidate& candidate : candidates) {
        if (focus.size() == 3)
            break;
        if (candidate.key.isEmpty() || taken.contains(candidate.key))
            continue;
        taken.append(candidate.key);
        focus.append(candidate.text);
    }

    // The order of the three loops matters, because the list is cut to five at the end: blocked
    // cards come first, then cards due that wait for someone, then sprints.
    QStringList watch;
    const QList<QJsonObject> blocked = objectsOf(payload, "blocked");
    for (const QJsonObject& card : blocked) {
        const QString waiting = textOf(card, "waitingFor");
        watch.append(waiting.isEmpty()
                         ? QStringLiteral("%1 è bloccata").arg(cardLabel(card))
                         : QStringLiteral("%1 è bloccata: in attesa di %2").arg(cardLabel(card), waiting));
    }
    for (const QJsonObject& card : dueCards) {
        const QString waiting = textOf(card, "waitingFor");
        if (!waiting.isEmpty())
            watch.append(QStringLiteral("%1 aspetta %2 e %3")
                             .arg(cardLabel(card), waiting, dueText(textOf(card, "due"), clock)));
    }
    for (const QJsonObject& sprint : objectsOf(payload, "sprints")) {
        const int daysLeft = sprint.value(QStringLiteral("daysLeft")).toInt();
        // Negative days mean the sprint's end has passed: -2 is turned into 2 and reads "è scaduto
        // da" followed by the count, while 0 reads "finisce oggi".
        const QString time = daysLeft < 0
                                 ? QStringLiteral("è scaduto da %1").arg(counted(-daysLeft, "giorno", "giorni"))
                             : daysLeft == 0 ? QStringLiteral("finisce oggi")
                                             : QStringLiteral("mancano %1").arg(counted(daysLeft, "giorno", "giorni"));
        watch.append(QStringLiteral("Sprint “%1” (%2): %3, %4 su %5 punti completati")
                         .arg(textOf(sprint, "name"), textOf(sprint, "board"), time)
                         .arg(sprint.value(QStringLiteral("done")).toDouble())
                         .arg(sprint.value(QStringLiteral("total")).toDouble()));
    }
    // With four blocked cards and two sprints, the second sprint is the entry that drops out.
    watch = watch.mid(0, 5);

    // Only groups with something in them add a piece, so the headline lists no zero counts, and no
    // pieces at all selects the quiet-day sentence.
    QStringList pieces;
    if (todosNow > 0)
        pieces.append(counted(todosNow, QStringLiteral("todo per oggi"), QStringLiteral("todo per oggi")));
    if (!blocked.isEmpty())
        pieces.append(counted(blocked.size(), QStringLiteral("card bloccata"), QStringLiteral("card bloccate")));
    if (!dueCards.isEmpty())
        pieces.append(
            counted(dueCards.size(), QStringLiteral("scadenza in settimana"), QStringLiteral("scadenze in settimana")));
    const QString name = textOf(payload, "name");
    const QString greeting = name.isEmpty() ? QStringLiteral("Buongiorno") : QStringLiteral("Buongiorno, %1").arg(name);
    const QString headline = pieces.isEmpty()
                                 ? greeting + QStringLiteral(": giornata tranquilla, nessuna scadenza urgente")
                                 : QStringLiteral("%1: %2").arg(greeting, joinItalian(pieces));

    // One tip is given, from the most pressing case that applies: a blocked card with a known
    // person to write to, any other blocked card, more than three cards in progress, some focus
    // entry, and last an empty day.
    QString tip;
    const auto waitingBlocked = std::find_if(
        blocked.begin(), blocked.end(), [](const QJsonObject& card) { return !textOf(card, "waitingFor").isEmpty(); });
    if (waitingBlocked != blocked.end()) {
        tip = QStringLiteral("Scrivi subito a %1 per sbloccare “%2”: è la mossa che libera più lavoro.")
                  .arg(textOf(*waitingBlocked, "waitingFor"), textOf(*waitingBlocked, "title"));
    } else if (!blocked.isEmpty()) {
        tip = QStringLiteral("Chiarisci cosa serve per sbloccare “%1” prima di iniziare altro.")
                  .arg(textOf(blocked.first(), "title"));
    } else if (doing.size() > 3) {
        tip = QStringLiteral("Hai %1 card in corso: chiudine una prima di aprirne di nuove.").arg(doing.size());
    } else if (!focus.isEmpty()) {
        tip = QStringLiteral("Dedica la prima ora alla prima priorità, con le notifiche spente.");
    } else {
        tip = QStringLiteral("Giornata libera da scadenze: un buon momento per rivedere il backlog.");
    }
    return {{QStringLiteral("headline"), headline},
            {QStringLiteral("focus"), toArray(focus)},
            {QStringLiteral("watch"), toArray(watch)},
            {QStringLiteral("tip"), tip}};
}

// Fills one of two templates. The greeting uses just the first name, and both the greeting and the
// context in brackets are dropped cleanly when their payload text is empty.
QJsonObject trialFollowup(const QJsonObject& payload) {
    const QString topic = textOf(payload, "topic");
    const QString waiting = textOf(payload, "waitingFor");
    const QString context = textOf(payload, "context");
    const QString about =
        context.isEmpty() ? QStringLiteral("“%1”").arg(topic) : QStringLiteral("“%1” (%2)").arg(topic, context);
    const QString hello =
        waiting.isEmpty() ? QStringLiteral("Ciao") : QStringLiteral("Ciao %1").arg(firstName(waiting));
    // Only "email" gets a subject and a signature; any other channel, an empty one included, falls
    // through to the short message below.
    if (textOf(payload, "channel") == u"email") {
        const QString name = textOf(payload, "myName");
        // Trimming removes the line break left after "Grazie," when myName is empty.
        return {{QStringLiteral("subject"), QStringLiteral("Sollecito: %1").arg(topic)},
                {QStringLiteral("message"),
                 QStringLiteral("%1,\n\nti scrivo per un aggiornamento su %2.\n\nPer andare avanti mi serve un tuo "
                                "riscontro: riesci a farmelo avere entro domani? Se ci sono ostacoli o ti servono "
                                "informazioni da parte mia, fammi sapere.\n\nGrazie,\n%3")
                     .arg(hello, about, name)
                     .trimmed()}};
    }
    return {{QStringLiteral("message"),
             QStringLiteral("%1, ti scrivo per %2: sto aspettando un tuo riscontro per andare avanti. Riesci a darmi "
                            "un aggiornamento entro domani? Se ti serve qualcosa da parte mia, dimmi pure. Grazie!")
                 .arg(hello, about)}};
}

// Splits the description into list items, questions and plain context, then derives type,
// priority, story, criteria, checklist and points from these parts. Later steps depend on earlier
// ones: the type needs the items, while priority, story and points need the type.
QJsonObject trialCard(const QJsonObject& payload) {
    // Matches a line that starts with a dash, asterisk, bullet or a number such as "1." or "2)",
    // followed by a space and some text. The captured group is the text without its marker.
    static const QRegularExpression bullet(QStringLiteral("^\\s*(?:[-*•]|\\d+[.)])\\s+(.+)$"));
    // Strips closing punctuation, since titles and items are later placed inside longer sentences:
    // "- Esporta CSV;" becomes "Esporta CSV".
    static const QRegularExpression trailing(QStringLiteral("[\\s.;:]+$"));
    QString title = capitalized(cleanName(textOf(payload, "title")).remove(trailing));
    if (title.isEmpty())
        title = QStringLiteral("Card senza titolo");
    const QString description = textOf(payload, "description");
    QStringList items;
    QStringList questions;
    QStringList context;
    for (const QString& line : description.split(u'\n')) {
        const QRegularExpressionMatch match = bullet.match(line);
        if (match.hasMatch()) {
            items.append(capitalized(match.captured(1).trimmed().remove(trailing)));
            continue;
        }
        // Lines that are not list items are cut into sentences; those ending in a question mark
        // become open questions, the rest become the card's context.
        for (const QString& sentence : sentencesOf(line))
            (sentence.endsWith(u'?') ? questions : context).append(sentence);
    }
    // Title and description are searched together, so a keyword in either one is enough for the
    // type and priority rules below.
    const QString folded = foldText(title + u' ' + description);
    QString type = textOf(payload, "type");
    // A type in the payload is kept. Otherwise bug words are tried before spike words, so a text
    // with both becomes a bug; without either, three or more list items make a story and fewer
    // make a task.
    if (type.isEmpty()) {
        if (containsAny(folded, {QStringLiteral("bug"), QStringLiteral("errore"), QStringLiteral("crash"),
                                 QStringLiteral("non funziona"), QStringLiteral("fallisce"), QStringLiteral("rotto")}))
            type = QStringLiteral("bug");
        else if (containsAny(folded, {QStringLiteral("analisi"), QStringLiteral("valutare"), QStringLiteral("capire"),
                                      QStringLiteral("indagare"), QStringLiteral("ricerca")}))
            type = QStringLiteral("spike");
        else
            type = items.size() >= 3 ? QStringLiteral("story") : QStringLiteral("task");
    }
    // Urgent words are tested first and therefore win over the "high" that a bug gets by its type
    // alone.
    QString priority = QStringLiteral("medium");
    if (containsAny(folded, {QStringLiteral("urgente"), QStringLiteral("bloccante"), QStringLiteral("subito"),
                             QStringLiteral("critico")}))
        priority = QStringLiteral("urgent");
    else if (type == u"bug" || containsAny(folded, {QStringLiteral("importante"), QStringLiteral("cliente")}))
        priority = QStringLiteral("high");

    const QString board = textOf(payload, "board");
    const QString workstream = textOf(payload, "workstream");
    const QString team = workstream.isEmpty() ? board : workstream;
    // The title goes into the middle of a sentence after "voglio", so its first letter is lowered;
    // the rest is left alone to keep names and acronyms.
    const QString goal = title.left(1).toLower() + title.mid(1);
    const QString userStory =
        type == u"bug"
            ? QStringLiteral("Come utente, voglio che il problema “%1” sia risolto, così da lavorare senza errori.")
                  .arg(title)
            : QStringLiteral("Come membro del team%1, voglio %2, così da consegnare un risultato concreto e "
                             "verificabile.")
                  .arg(team.isEmpty() ? QString() : QStringLiteral(" di %1").arg(team), goal);
    // Happens with an empty description, but also with one made of list items or questions alone.
    // The note about a missing description is added in the first case only.
    if (context.isEmpty()) {
        context.append(
            QStringLiteral("Card della board “%1”%2.")
                .arg(board, workstream.isEmpty() ? QString() : QStringLiteral(" nel workstream “%1”").arg(workstream)));
        if (description.isEmpty())
            context.append(QStringLiteral("Manca una descrizione: aggiungi il motivo della richiesta."));
    }

    // The card's own items come first because the result keeps six criteria: a bug with five items
    // keeps just the first of its three fixed criteria, while a task with four items keeps both of
    // its own.
    QStringList criteria = items;
    QStringList checklist;
    if (type == u"bug") {
        criteria << QStringLiteral("Il problema “%1” non si ripresenta seguendo i passi descritti").arg(title)
                 << QStringLiteral("Un test automatico copre il caso")
                 << QStringLiteral("Nessuna regressione nelle funzioni vicine");
        checklist << QStringLiteral("Riprodurre il problema") << QStringLiteral("Individuare la causa")
                  << QStringLiteral("Correggere") << QStringLiteral("Aggiungere un test che copra il caso")
                  << QStringLiteral("Verificare dopo il rilascio");
    } else {
        criteria << QStringLiteral("“%1” è completato come descritto").arg(title)
                 << QStringLiteral("Il risultato è verificato da chi ha chiesto la card");
        checklist << QStringLiteral("Chiarire i dettagli con chi ha chiesto la card");
        // With no items the title itself becomes the step to carry out, so the checklist has at
        // least one between clarifying and verifying.
        if (items.isEmpty())
            checklist << QStringLiteral("Realizzare: %1").arg(goal);
        for (const QString& item : items)
            checklist << QStringLiteral("Realizzare: %1").arg(item.left(1).toLower() + item.mid(1));
        checklist << QStringLiteral("Verificare i criteri di accettazione")
                  << QStringLiteral("Condividere il risultato con il team");
    }
    // The default questions stand in only when the description asks none of its own.
    if (questions.isEmpty()) {
        questions << QStringLiteral("Chi valida il risultato finale?");
        if (description.isEmpty())
            questions << QStringLiteral("Entro quando serve?");
    }
    // A rough size: words separated by white space, plus 10 for each list item. "- Esporta CSV"
    // and "- Filtra righe" on two lines give 6 pieces, markers included, plus 20, so 26.
    const qsizetype words =
        description.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size() + items.size() * 10;
    // Bugs and spikes stay between 1 and 3 points, other types between 2 and 8. A size of 26 gives
    // 2 points for a bug and 3 for a task; note that 20 and 60 still belong to the lower step for
    // bugs, while 15, 60 and 150 start the next one for the rest.
    const int points = type == u"bug" || type == u"spike" ? (words <= 20   ? 1
                                                             : words <= 60 ? 2
                                                                           : 3)
                       : words < 15                       ? 2
                       : words < 60                       ? 3
                       : words < 150                      ? 5
                                                          : 8;
    return {{QStringLiteral("title"), title},
            {QStringLiteral("userStory"), userStory},
            {QStringLiteral("context"), context.join(u' ')},
            {QStringLiteral("acceptanceCriteria"), toArray(criteria.mid(0, 6))},
            {QStringLiteral("checklist"), toArray(checklist)},
            {QStringLiteral("openQuestions"), toArray(questions)},
            {QStringLiteral("points"), points},
            {QStringLiteral("type"), type},
            {QStringLiteral("priority"), priority}};
}

// Collects markdown lines in order, from the traffic light to the next steps, and joins them at
// the end. The three card sections appear even when empty, with a sentence saying so; sprint,
// roadmap and decisions are left out when the payload has none.
QJsonObject trialReport(const QJsonObject& payload) {
    const QJsonObject workstream = payload.value(QStringLiteral("workstream")).toObject();
    const QString name = textOf(workstream, "name");
    const QList<QJsonObject> completed = objectsOf(payload, "completed");
    const QList<QJsonObject> inProgress = objectsOf(payload, "inProgress");
    const QList<QJsonObject> blocked = objectsOf(payload, "blocked");
    const QList<QJsonObject> upcoming = objectsOf(payload, "upcoming");
    const QList<QJsonObject> roadmap = objectsOf(payload, "roadmap");
    const QJsonObject sprint = payload.value(QStringLiteral("sprint")).toObject();
    const QJsonArray decisions = payload.value(QStringLiteral("decisions")).toArray();

    const bool atRisk = std::any_of(roadmap.begin(), roadmap.end(), [](const QJsonObject& initiative) {
        return foldText(textOf(initiative, "status")).contains(QStringLiteral("rischio"));
    });
    const double total = sprint.value(QStringLiteral("total")).toDouble();
    const double done = sprint.value(QStringLiteral("done")).toDouble();
    const int daysLeft = sprint.value(QStringLiteral("daysLeft")).toInt();
    // Late means at most 2 days left, or the end passed, with under 70% of the points done: 13 of
    // 20 is 0.65 and late, 14 of 20 is not. The test for a total above zero must stay before the
    // division.
    const bool sprintLate = !sprint.isEmpty() && total > 0 && daysLeft <= 2 && done / total < 0.7;
    QString light;
    // Three blocked cards or a late sprint give red; one or two blocked cards, or an initiative
    // whose status mentions a risk, give yellow. Red is tested first, so it wins when both apply.
    if (blocked.size() >= 3 || sprintLate)
        light = QStringLiteral("🔴 **Rosso**: servono decisioni o aiuto per rispettare i tempi.");
    else if (!blocked.isEmpty() || atRisk)
        light = QStringLiteral("🟡 **Giallo**: si procede, con alcuni punti da sbloccare.");
    else
        light = QStringLiteral("🟢 **Verde**: il lavoro procede senza blocchi.");

    const auto cardLine = [](const QJsonObject& card) {
        QString line = QStringLiteral("- **%1**").arg(textOf(card, "title"));
        if (!textOf(card, "board").isEmpty())
            line += QStringLiteral(" · %1").arg(textOf(card, "board"));
        if (!textOf(card, "due").isEmpty())
            line += QStringLiteral(" · scadenza %1").arg(dateLabel(textOf(card, "due"), true));
        if (!textOf(card, "waitingFor").isEmpty())
            line += QStringLiteral(" · in attesa di %1").arg(textOf(card, "waitingFor"));
        return line;
    };
    QStringList lines;
    // Adds a heading, the cards up to the limit and a blank line that closes the section. With 12
    // cards and a limit of 10, the last entry reads "…e altre 2".
    const auto section = [&](const QString& heading, const QList<QJsonObject>& cards, const QString& empty,
                             qsizetype shown) {
        lines << QStringLiteral("## %1").arg(heading);
        if (cards.isEmpty())
            lines << empty;
        for (const QJsonObject& card : cards.mid(0, shown))
            lines << cardLine(card);
        if (cards.size() > shown)
            lines << QStringLiteral("- …e altre %1").arg(cards.size() - shown);
        lines << QString();
    };
    lines << QStringLiteral("## Semaforo") << light << QString();
    // The period is the one text taken from the payload and is filled in last, so a percent sign
    // in it can't be mistaken for a later marker.
    lines << QStringLiteral("%1 completate, %2 in corso, %3 bloccate nel periodo: %4.")
                 .arg(counted(completed.size(), QStringLiteral("card"), QStringLiteral("card")))
                 .arg(inProgress.size())
                 .arg(blocked.size())
                 .arg(textOf(payload, "period"))
          << QString();
    section(QStringLiteral("Fatti"), completed, QStringLiteral("Nessuna card completata nel periodo."), 10);
    section(QStringLiteral("In corso"), inProgress, QStringLiteral("Nessuna card in corso."), 10);
    section(QStringLiteral("Blocchi"), blocked, QStringLiteral("Nessun blocco."), 10);
    if (!sprint.isEmpty()) {
        // A sprint whose end has passed shows 0 days here rather than a negative count; the light
        // above has used the real value.
        lines << QStringLiteral("## Sprint")
              << QStringLiteral("**%1**: %2 su %3 punti completati, %4 alla fine.")
                     .arg(textOf(sprint, "name"))
                     .arg(done)
                     .arg(total)
                     .arg(counted(std::max(daysLeft, 0), QStringLiteral("giorno"), QStringLiteral("giorni")))
              << QString();
    }
    if (!roadmap.isEmpty()) {
        lines << QStringLiteral("## Roadmap");
        for (const QJsonObject& initiative : roadmap) {
            // The percent sign after the third marker is literal text that follows the progress
            // number.
            lines << QStringLiteral("- **%1** · %2 · %3%")
                         .arg(textOf(initiative, "title"), textOf(initiative, "status"))
                         .arg(initiative.value(QStringLiteral("progress")).toDouble());
        }
        lines << QString();
    }
    if (!decisions.isEmpty()) {
        lines << QStringLiteral("## Decisioni");
        for (const QJsonValue& decision : decisions)
            lines << QStringLiteral("- %1").arg(decision.toString());
        lines << QString();
    }
    lines << QStringLiteral("## Prossimi passi");
    // At most three blocked cards and then three upcoming ones, so unblocking comes before
    // starting new work and the list holds six steps at the most.
    QStringList steps;
    for (const QJsonObject& card : blocked.mid(0, 3)) {
        const QString waiting = textOf(card, "waitingFor");
        steps << (waiting.isEmpty() ? QStringLiteral("Sbloccare “%1”").arg(textOf(card, "title"))
                                    : QStringLiteral("Sbloccare “%1” con %2").arg(textOf(card, "title"), waiting));
    }
    for (const QJsonObject& card : upcoming.mid(0, 3))
        steps << QStringLiteral("Avviare “%1”").arg(textOf(card, "title"));
    if (steps.isEmpty())
        steps << QStringLiteral("Proseguire con il lavoro in corso");
    // The numbers are written out as text, starting from 1, to form a markdown numbered list.
    for (qsizetype i = 0; i < steps.size(); ++i)
        lines << QStringLiteral("%1. %2").arg(i + 1).arg(steps.at(i));

    const QString today = textOf(payload, "today");
    return {{QStringLiteral("title"), today.isEmpty() ? QStringLiteral("Report di stato · %1").arg(name)
                                                      : QStringLiteral("Report di stato · %1 · %2").arg(name, today)},
            {QStringLiteral("markdown"), lines.join(u'\n').trimmed()}};
}

// Searches the sources for the question's words, quotes the three best matches and rates its
// confidence by how well the first one covers the question.
QJsonObject trialAnswer(const QJsonObject& payload) {
    // Common Italian words that would match nearly any source; they are compared with terms taken
    // from the folded question.
    static const QStringList stopWords = QStringLiteral("il lo la i gli le un una uno di da in con su per tra fra che "
                                                        "chi cosa come quando dove perche del della dei "
                                                        "delle degli al alla ai alle nel nella nei sulle sul sui "
                                                        "abbiamo avevamo hanno sono era e o ma non si ci mi "
                                                        "ti vi quale quali quanto")
                                             .split(u' ');
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9àèéìòù]+"));
    const QString question = textOf(payload, "question");
    QStringList terms;
    for (const QString& term : foldText(question).split(separators, Qt::SkipEmptyParts)) {
        // Terms of one or two letters and repeats are dropped, so each term scores once and
        // terms.size() is a fair base for the confidence.
        if (term.size() > 2 && !stopWords.contains(term) && !terms.contains(term))
            terms.append(term);
    }
    // Keeps the number of distinct terms found next to the score, because a high score can come
    // from a single term repeated many times.
    struct Scored {
        QJsonObject source;
        int score;
        qsizetype termsFound;
    };
    QList<Scored> scored;
    for (const QJsonObject& source : objectsOf(payload, "sources")) {
        const QString title = foldText(textOf(source, "title"));
        const QString text = foldText(textOf(source, "text"));
        int score = 0;
        qsizetype found = 0;
        for (const QString& term : terms) {
            // A title match is worth 4 and each occurrence in the text 1, up to 5, so one term
            // gives 9 at most. A term in the title and twice in the text gives 6. Matching is by
            // substring, so a term also counts inside a longer word.
            const int hits = (title.contains(term) ? 4 : 0) + int(std::min<qsizetype>(5, text.count(term)));
            score += hits;
            found += hits > 0 ? 1 : 0;
        }
        if (score > 0)
            scored.append({source, score, found});
    }
    // Equal scores keep the payload's order, since the sort is stable.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    scored = scored.mid(0, 3);
    // Also reached when the question leaves no terms, because then no source scores. The reply has
    // the same three fields as a normal one, with an empty id list.
    if (scored.isEmpty()) {
        return {{QStringLiteral("answer"),
                 QStringLiteral("Non ho trovato nelle note, nelle card e nelle iniziative inviate nulla che risponda a "
                                "“%1”. Prova con altre parole, per esempio il nome di un progetto o di una persona.")
                     .arg(question)},
                {QStringLiteral("confidence"), QStringLiteral("bassa")},
                {QStringLiteral("sourceIds"), QJsonArray()}};
    }
    QStringList lines{QStringLiteral("Ecco cosa dicono le tue fonti:"), QString()};
    QJsonArray ids;
    for (const Scored& entry : scored) {
        // The sentence holding most terms stands for the source.
        QString best;
        // Starting from 0 with a strict comparison keeps the earliest of equally good sentences,
        // and leaves the quote empty for a source that matched by its title alone.
        int bestHits = 0;
        for (const QString& sentence : sentencesOf(textOf(entry.source, "text"))) {
            const QString folded = foldText(sentence);
            const int hits = int(
                std::count_if(terms.begin(), terms.end(), [&](const QString& term) { return folded.contains(term); }));
            if (hits > bestHits) {
                best = sentence;
                bestHits = hits;
            }
        }
        // 239 characters plus the ellipsis make 240, the longest quote shown.
        if (best.size() > 240)
            best = best.left(239) + u'…';
        const QString id = textOf(entry.source, "id");
        QString line =
            QStringLiteral("- **%1** (%2, %3)")
                .arg(textOf(entry.source, "title"), textOf(entry.source, "type"), textOf(entry.source, "date"));
        if (!best.isEmpty())
            line += QStringLiteral(": “%1”").arg(best);
        lines << line + QStringLiteral(" `%1`").arg(id);
        // Ids are added in the same order as the lines, so the first id belongs to the best match.
        ids.append(id);
    }
    const Scored& top = scored.first();
    // High confidence needs all terms in the top source and a score of 5: a single term found just
    // in the title scores 4 and gives "media". At least half of the terms also gives "media", so 2
    // of 4 does and 1 of 3 gives "bassa".
    const QString confidence = top.termsFound == terms.size() && top.score >= 5 ? QStringLiteral("alta")
                               : top.termsFound * 2 >= terms.size()             ? QStringLiteral("media")
                                                                                : QStringLiteral("bassa");
    return {{QStringLiteral("answer"), lines.join(u'\n')},
            {QStringLiteral("confidence"), confidence},
            {QStringLiteral("sourceIds"), ids}};
}

} // namespace velaro::server
