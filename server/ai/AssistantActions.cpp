/*
 * Keeps one table of the result fields of each assistant action and derives everything else from
 * it. The same rows translate action names in both directions, describe the expected fields to a
 * model and check the answer that comes back. A changed row therefore alters the instructions and
 * the check together.
 */
#include "server/ai/AssistantActions.h"

#include <QJsonArray>
#include <QList>

namespace velaro::server {

namespace {

// The JSON types a field can have. hasKind() tests them and kindName() words them, so a new kind
// needs a case in both.
enum class Kind { Text, List, Number };

// The name is the JSON key and is read as Latin-1, so it should stay ASCII. The meaning is UTF-8
// prose that goes into the description and is not checked: a "focus" list of five entries passes
// despite "al massimo 3".
struct ResultField {
    const char* name;
    Kind kind;
    bool needed;
    const char* meaning;
};

struct ActionFields {
    AssistantAction action;
    const char* name;
    QList<ResultField> fields;
};

// Built once, on first use. The order of the fields decides both the order of the description
// lines and which problem is reported first.
const QList<ActionFields>& allActionFields() {
    static const QList<ActionFields> table = {
        {AssistantAction::Briefing,
         "briefing",
         {{"headline", Kind::Text, true, "una frase che riassume la giornata"},
          {"focus", Kind::List, true, "al massimo 3 priorità di oggi, testi brevi"},
          {"watch", Kind::List, true, "cose da tenere d’occhio: blocchi, scadenze, sprint"},
          {"tip", Kind::Text, false, "un consiglio pratico per la giornata"}}},
        {AssistantAction::Followup,
         "followup",
         {{"subject", Kind::Text, false, "oggetto, solo per il canale email"},
          {"message", Kind::Text, true, "il messaggio di sollecito, cordiale e breve"}}},
        {AssistantAction::Card,
         "card",
         {{"title", Kind::Text, true, "titolo chiaro della card"},
          {"userStory", Kind::Text, true, "\"Come …, voglio …, così da …\""},
          {"context", Kind::Text, false, "il contesto in poche frasi"},
          {"acceptanceCriteria", Kind::List, true, "criteri di accettazione verificabili"},
          {"checklist", Kind::List, true, "passi di lavoro"},
          {"openQuestions", Kind::List, false, "domande ancora aperte"},
          {"points", Kind::Number, false, "stima in story point (0, 0.5, 1, 2, 3, 5, 8, 13, 21) o null"},
          {"type", Kind::Text, false, "epic, feature, story, task, bug o spike"},
          {"priority", Kind::Text, false, "urgent, high, medium o low"}}},
        {AssistantAction::Transcript,
         "transcript",
         {{"title", Kind::Text, false, "titolo della riunione"},
          {"workstreamId", Kind::Text, false, "id del workstream di cui si parla, o vuoto"},
          {"summary", Kind::Text, true, "riassunto in poche frasi"},
          {"participants", Kind::List, false, "nomi dei partecipanti"},
          {"decisions", Kind::List, true, "oggetti {text, owner}"},
          {"actionItems", Kind::List, true,
           "oggetti {text, owner (un nome), due (yyyy-MM-dd o null), target (card o todo), boardId, priority}"},
          {"needInfo", Kind::List, false, "informazioni attese: oggetti {text, waitingFor}"},
          {"cardUpdates", Kind::List, false,
           "card aperte citate: oggetti {cardId, note, status (nome di colonna o vuoto)}"},
          {"risks", Kind::List, false, "rischi emersi, testi"}}},
        {AssistantAction::Report,
         "report",
         {{"title", Kind::Text, true, "titolo del report"},
          {"markdown", Kind::Text, true,
           "il report in markdown: semaforo, fatti, blocchi, prossimi passi; leggibile in un minuto"}}},
        {AssistantAction::Ask,
         "ask",
         {{"answer", Kind::Text, true, "la risposta in markdown, citando le fonti"},
          {"confidence", Kind::Text, true, "alta, media o bassa"},
          {"sourceIds", Kind::List, true, "gli id delle fonti usate"}}},
    };
    return table;
}

const ActionFields& fieldsOf(AssistantAction action) {
    for (const ActionFields& entry : allActionFields()) {
        if (entry.action == action)
            return entry;
    }
    // Every enumerator needs a row in the table. Reaching this point is undefined behaviour, not
    // an error the caller can handle.
    Q_UNREACHABLE();
}

// Looks at the JSON type only: an empty string, an empty list or a number outside the suggested
// values is accepted, and list elements are not examined.
bool hasKind(const QJsonValue& value, Kind kind) {
    switch (kind) {
    case Kind::Text:
        return value.isString();
    case Kind::List:
        return value.isArray();
    case Kind::Number:
        // Null stands for "no estimate" here, as the description of "points" offers it. Text and
        // lists do not accept null.
        return value.isDouble() || value.isNull();
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // about a kind that was forgotten.
    return false;
}

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return QStringLiteral("testo");
    case Kind::List:
        return QStringLiteral("elenco");
    case Kind::Number:
        return QStringLiteral("numero o null");
    }
    return {};
}

} // namespace

// The match is exact and case-sensitive: "card" is found, "Card" gives nullopt.
std::optional<AssistantAction> parseAssistantAction(const QString& name) {
    for (const ActionFields& entry : allActionFields()) {
        if (name == QLatin1StringView(entry.name))
            return entry.action;
    }
    return std::nullopt;
}

QString assistantActionName(AssistantAction action) {
    return QString::fromLatin1(fieldsOf(action).name);
}

// Stops at the first problem and ignores fields that are not in the table. For Followup,
// {"message": 5} passes over the absent optional subject and gives "il campo message non è testo".
std::optional<QString> resultProblem(AssistantAction action, const QJsonObject& result) {
    for (const ResultField& field : fieldsOf(action).fields) {
        const QJsonValue value = result.value(QLatin1StringView(field.name));
        // Undefined means the key is absent. An explicit null is a value and goes on to the type
        // check, so {"subject": null} is refused although subject is optional.
        if (value.isUndefined()) {
            if (field.needed)
                return QStringLiteral("manca il campo %1").arg(QLatin1StringView(field.name));
            continue;
        }
        if (!hasKind(value, field.kind))
            return QStringLiteral("il campo %1 non è %2").arg(QLatin1StringView(field.name), kindName(field.kind));
    }
    return std::nullopt;
}

QString resultFieldsDescription(AssistantAction action) {
    QString text;
    for (const ResultField& field : fieldsOf(action).fields) {
        // A line reads "- tip (testo, facoltativo): un consiglio pratico per la giornata". All
        // four values go into one arg() call, so a percent sign inside a text is not taken for a
        // placeholder.
        text += QStringLiteral("- %1 (%2%3): %4\n")
                    .arg(QLatin1StringView(field.name), kindName(field.kind),
                         field.needed ? QString() : QStringLiteral(", facoltativo"), QString::fromUtf8(field.meaning));
    }
    return text;
}

} // namespace velaro::server
