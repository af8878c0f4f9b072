#include "core/todos/QuickTodo.h"

#include "core/util/Dates.h"
#include "core/util/Text.h"

#include <array>

namespace velaro {

namespace {

struct PriorityToken {
    QStringView word;
    QStringView priority;
};

// A word must equal a token in full, so the order of the entries does not matter: "!!" is never
// taken for "!", and "ciao!" is no token.
constexpr std::array<PriorityToken, 8> kPriorityTokens = {{
    {u"!alta", u"high"},
    {u"!high", u"high"},
    {u"!!!", u"high"},
    {u"!media", u"medium"},
    {u"!!", u"medium"},
    {u"!bassa", u"low"},
    {u"!low", u"low"},
    {u"!", u"low"},
}};

std::optional<QString> priorityOf(const QString& lowered) {
    for (const PriorityToken& token : kPriorityTokens) {
        if (lowered == token.word)
            return token.priority.toString();
    }
    return std::nullopt;
}

QString withoutSpaces(QString text) {
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

std::optional<QString> listOf(const QString& word, const RecordList<TodoList>& lists) {
    if (word.size() < 2 || !word.startsWith(u'#'))
        return std::nullopt;
    // A rest that folds to nothing (only accents) would match every list.
    const QString key = foldText(word.sliced(1));
    if (key.isEmpty())
        return std::nullopt;
    for (const Ptr<TodoList>& list : lists) {
        // A typed word holds no blanks, so the name loses its own before comparing: "#tobuy" finds
        // a list called "to buy".
        if (withoutSpaces(foldText(list->name)).startsWith(key))
            return list->id;
    }
    return std::nullopt;
}

QStringList words(const QString& text) {
    QStringList found;
    qsizetype begin = -1;
    // Goes one step past the end to close a word that touches it: in "a bc" the turn with i = 4
    // appends the two characters from index 2.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (!space && begin < 0)
            begin = i;
        if (space && begin >= 0) {
            found.append(text.sliced(begin, i - begin));
            begin = -1;
        }
    }
    return found;
}

} // namespace

ParsedQuickTodo parseQuickTodo(const QString& text, const RecordList<TodoList>& lists, const Clock& clock) {
    ParsedQuickTodo parsed;
    QStringList kept;
    for (const QString& word : words(text)) {
        const QString lowered = word.toLower();
        if (std::optional<QString> priority = priorityOf(lowered)) {
            parsed.priority = std::move(priority);
            continue;
        }
        if (std::optional<QString> listId = listOf(word, lists)) {
            parsed.listId = std::move(listId);
            continue;
        }
        // Once a date is set, a further date word stays in the title, whereas a later priority or
        // list token replaces the earlier one and is dropped from the text.
        if (!parsed.dueDate) {
            if (std::optional<QString> date = parseDateWord(lowered, clock)) {
                parsed.dueDate = std::move(date);
                continue;
            }
        }
        kept.append(word);
    }
    parsed.title = kept.join(u' ');
    return parsed;
}

std::optional<QuickTodoFields> quickTodoFields(const ParsedQuickTodo& parsed, const QuickTodoTarget& target,
                                               const Clock& clock) {
    const QString title = parsed.title.trimmed();
    if (title.isEmpty())
        return std::nullopt;
    QuickTodoFields fields;
    fields.title = title;
    fields.dueDate = parsed.dueDate;
    fields.priority = parsed.priority;
    fields.listId = parsed.listId ? Nullable<QString>(parsed.listId) : target.listId;
    if (target.marksToday && !parsed.dueDate)
        fields.myDay = todayIso(clock);
    return fields;
}

QuickTodoTarget quickTodoDialogTarget(const Route& route, const WorkspaceDocument& doc) {
    QuickTodoTarget target;
    // A route's listId can also name a smart list, so it is used only when the document has a list
    // with that id; otherwise the target keeps no list.
    if (route.page == PageId::Todo && !route.listId.isEmpty() && findTodoList(doc, route.listId))
        target.listId = route.listId;
    target.marksToday = route.page == PageId::Home;
    return target;
}

} // namespace velaro
