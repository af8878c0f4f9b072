#include "core/document/DocumentJson.h"

#include "core/document/DocumentReadPaths.h"

#include "core/json/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace velaro {

namespace {

namespace dom = simdjson::dom;
using documentread::kChunkRecords;
using documentread::kLargeCollection;

// ---------------------------------------------------------------------------------------------------------------
// Schemas: for every record, its JSON members in write order. `optionalField` marks members that are written only
// when set, so that an absent member stays absent.

template <class R, class T> struct Field {
    // The name is a view, not a copy, so it must refer to text that lives as long as the program,
    // such as a string literal.
    std::string_view name;
    T R::*member;
    bool omitWhenUnset;
};

// A member that can be empty but is declared with this function is written as null when unset, so
// the key is still there.
template <class R, class T> constexpr Field<R, T> field(std::string_view name, T R::*member) {
    return {name, member, false};
}

// Accepts only std::optional members, which guarantees that the writer can ask has_value()
// wherever omitWhenUnset is true.
template <class R, class T>
constexpr Field<R, std::optional<T>> optionalField(std::string_view name, std::optional<T> R::*member) {
    return {name, member, true};
}

// The general template has no definition, so a type without a specialization fails the Record
// concept below and is not taken for a record by read and write.
template <class R> struct Schema;

// Instants that are absent take the moment of reading.
template <class R>
concept HasCreatedAt = requires(R r) {
    // Tests whether a qint64 can be assigned to the member, so records without that member are
    // passed over at compile time.
    r.createdAt = qint64();
};
template <class R>
concept HasUpdatedAt = requires(R r) {
    r.updatedAt = qint64();
};

// Must run before the members are read, so that a stored time overwrites the default. A time of
// the wrong JSON type leaves the current moment in place. Only these two names are covered: an
// ActivityEntry without "at" keeps 0.
template <class R> void applyTimeDefaults(R& record, qint64 now) {
    if constexpr (HasCreatedAt<R>) {
        record.createdAt = now;
    }
    if constexpr (HasUpdatedAt<R>) {
        record.updatedAt = now;
    }
}

// A struct member left out of its tuple is neither read nor saved. Its JSON member would land in
// extra instead. Reordering a tuple changes the order of the members in the written text but not
// what can be read.
template <> struct Schema<Person> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Person::id), field("name", &Person::name), field("role", &Person::role),
        field("email", &Person::email), field("color", &Person::color), optionalField("isMe", &Person::isMe),
        optionalField("userId", &Person::userId), field("createdAt", &Person::createdAt));
};

template <> struct Schema<Workstream> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Workstream::id), field("name", &Workstream::name), field("icon", &Workstream::icon),
        field("color", &Workstream::color), field("description", &Workstream::description),
        field("ownerId", &Workstream::ownerId), field("role", &Workstream::role), field("status", &Workstream::status),
        field("order", &Workstream::order), optionalField("collapsed", &Workstream::collapsed),
        field("createdAt", &Workstream::createdAt));
};

template <> struct Schema<Column> {
    static constexpr auto fields =
        std::make_tuple(field("id", &Column::id), field("name", &Column::name), field("color", &Column::color),
                        field("category", &Column::category), field("wipLimit", &Column::wipLimit));
};

template <> struct Schema<ChoiceOption> {
    static constexpr auto fields = std::make_tuple(field("id", &ChoiceOption::id), field("value", &ChoiceOption::value),
                                                   field("color", &ChoiceOption::color));
};

template <> struct Schema<PropertyDef> {
    static constexpr auto fields =
        std::make_tuple(field("id", &PropertyDef::id), field("name", &PropertyDef::name),
                        field("type", &PropertyDef::type), field("options", &PropertyDef::options));
};

// The checklist here is a list of plain strings, while that of Card is a list of objects. Objects
// found in a template's checklist are therefore dropped by the string list reader.
template <> struct Schema<CardTemplate> {
    static constexpr auto fields = std::make_tuple(
        field("id", &CardTemplate::id), field("name", &CardTemplate::name), field("icon", &CardTemplate::icon),
        field("title", &CardTemplate::title), field("type", &CardTemplate::type),
        field("priority", &CardTemplate::priority), field("description", &CardTemplate::description),
        field("checklist", &CardTemplate::checklist), field("tags", &CardTemplate::tags));
};

template <> struct Schema<ViewFilter> {
    static constexpr auto fields = std::make_tuple(field("id", &ViewFilter::id), field("field", &ViewFilter::field),
                                                   field("op", &ViewFilter::op), field("values", &ViewFilter::values));
};

template <> struct Schema<ViewSort> {
    static constexpr auto fields = std::make_tuple(field("key", &ViewSort::key), field("desc", &ViewSort::desc));
};

// Empty lists and maps of a view are still written, as [] and {}. Only groupBy and hideDone can be
// missing from the output.
template <> struct Schema<BoardView> {
    static constexpr auto fields = std::make_tuple(
        field("id", &BoardView::id), field("name", &BoardView::name), field("type", &BoardView::type),
        optionalField("groupBy", &BoardView::groupBy), field("sort", &BoardView::sort),
        field("filters", &BoardView::filters), field("filterMode", &BoardView::filterMode),
        field("hiddenGroups", &BoardView::hiddenGroups), field("collapsedGroups", &BoardView::collapsedGroups),
        field("visibleFields", &BoardView::visibleFields), field("columnWidths", &BoardView::columnWidths),
        field("calculations", &BoardView::calculations), field("columnMetric", &BoardView::columnMetric),
        field("dateField", &BoardView::dateField), optionalField("hideDone", &BoardView::hideDone));
};

template <> struct Schema<Board> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Board::id), field("workstreamId", &Board::workstreamId), field("title", &Board::title),
        field("icon", &Board::icon), field("description", &Board::description), field("color", &Board::color),
        field("favorite", &Board::favorite), field("scrumEnabled", &Board::scrumEnabled),
        field("statuses", &Board::statuses), field("tags", &Board::tags), field("properties", &Board::properties),
        field("cardTemplates", &Board::cardTemplates), field("views", &Board::views),
        field("createdAt", &Board::createdAt), field("updatedAt", &Board::updatedAt),
        optionalField("archived", &Board::archived));
};

template <> struct Schema<ChecklistItem> {
    static constexpr auto fields = std::make_tuple(field("id", &ChecklistItem::id), field("text", &ChecklistItem::text),
                                                   field("done", &ChecklistItem::done));
};

template <> struct Schema<CardComment> {
    static constexpr auto fields = std::make_tuple(field("id", &CardComment::id), field("text", &CardComment::text),
                                                   field("createdAt", &CardComment::createdAt));
};

template <> struct Schema<ActivityEntry> {
    static constexpr auto fields =
        std::make_tuple(field("at", &ActivityEntry::at), field("text", &ActivityEntry::text));
};

// In a new Card without an owner, ownerId is written as null, while an unset archived produces no
// member.
template <> struct Schema<Card> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Card::id), field("boardId", &Card::boardId), field("title", &Card::title),
        field("icon", &Card::icon), field("status", &Card::status), field("rank", &Card::rank),
        field("ownerId", &Card::ownerId), field("priority", &Card::priority), field("type", &Card::type),
        field("points", &Card::points), field("sprintId", &Card::sprintId), field("epicId", &Card::epicId),
        field("tags", &Card::tags), field("startDate", &Card::startDate), field("dueDate", &Card::dueDate),
        field("description", &Card::description), field("checklist", &Card::checklist),
        field("comments", &Card::comments), field("activity", &Card::activity), field("props", &Card::props),
        field("waitingFor", &Card::waitingFor), field("completedAt", &Card::completedAt),
        field("createdAt", &Card::createdAt), field("updatedAt", &Card::updatedAt),
        optionalField("archived", &Card::archived));
};

template <> struct Schema<Sprint> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Sprint::id), field("boardId", &Sprint::boardId), field("name", &Sprint::name),
        field("goal", &Sprint::goal), field("startDate", &Sprint::startDate), field("endDate", &Sprint::endDate),
        field("state", &Sprint::state), field("createdAt", &Sprint::createdAt), field("closedAt", &Sprint::closedAt),
        field("committedPoints", &Sprint::committedPoints), field("completedPoints", &Sprint::completedPoints));
};

template <> struct Schema<Lane> {
    static constexpr auto fields =
        std::make_tuple(field("id", &Lane::id), field("name", &Lane::name), field("color", &Lane::color),
                        field("workstreamId", &Lane::workstreamId));
};

template <> struct Schema<Initiative> {
    static constexpr auto fields =
        std::make_tuple(field("id", &Initiative::id), field("title", &Initiative::title),
                        field("description", &Initiative::description), field("laneId", &Initiative::laneId),
                        field("start", &Initiative::start), field("end", &Initiative::end),
                        field("status", &Initiative::status), field("horizon", &Initiative::horizon),
                        field("ownerId", &Initiative::ownerId), field("color", &Initiative::color),
                        field("progress", &Initiative::progress), field("autoProgress", &Initiative::autoProgress),
                        field("createdAt", &Initiative::createdAt), field("updatedAt", &Initiative::updatedAt));
};

template <> struct Schema<Milestone> {
    static constexpr auto fields = std::make_tuple(field("id", &Milestone::id), field("title", &Milestone::title),
                                                   field("date", &Milestone::date), field("color", &Milestone::color));
};

template <> struct Schema<Roadmap> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Roadmap::id), field("title", &Roadmap::title), field("icon", &Roadmap::icon),
        field("description", &Roadmap::description), field("workstreamId", &Roadmap::workstreamId),
        field("lanes", &Roadmap::lanes), field("items", &Roadmap::items), field("milestones", &Roadmap::milestones),
        field("zoom", &Roadmap::zoom), field("view", &Roadmap::view), optionalField("favorite", &Roadmap::favorite),
        field("createdAt", &Roadmap::createdAt), field("updatedAt", &Roadmap::updatedAt));
};

// The JSON name and the C++ name differ for isPrivate because private is a C++ keyword. The name
// in the tuple is the one that counts for the stored text.
template <> struct Schema<Note> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Note::id), field("title", &Note::title), field("content", &Note::content),
        field("kind", &Note::kind), field("workstreamId", &Note::workstreamId), field("boardId", &Note::boardId),
        field("participants", &Note::participants), field("meetingAt", &Note::meetingAt), field("tags", &Note::tags),
        field("pinned", &Note::pinned), optionalField("private", &Note::isPrivate),
        field("createdAt", &Note::createdAt), field("updatedAt", &Note::updatedAt),
        optionalField("archived", &Note::archived));
};

template <> struct Schema<TodoList> {
    static constexpr auto fields = std::make_tuple(
        field("id", &TodoList::id), field("name", &TodoList::name), field("icon", &TodoList::icon),
        field("color", &TodoList::color), field("order", &TodoList::order), field("createdAt", &TodoList::createdAt));
};

template <> struct Schema<Todo> {
    static constexpr auto fields = std::make_tuple(
        field("id", &Todo::id), field("title", &Todo::title), field("notes", &Todo::notes), field("done", &Todo::done),
        field("doneAt", &Todo::doneAt), field("dueDate", &Todo::dueDate), field("myDay", &Todo::myDay),
        field("priority", &Todo::priority), field("listId", &Todo::listId), field("order", &Todo::order),
        field("cardId", &Todo::cardId), field("noteId", &Todo::noteId), field("subtasks", &Todo::subtasks),
        field("createdAt", &Todo::createdAt));
};

template <> struct Schema<AppSettings> {
    static constexpr auto fields =
        std::make_tuple(field("theme", &AppSettings::theme), field("userName", &AppSettings::userName),
                        field("onboarded", &AppSettings::onboarded), field("lastBackup", &AppSettings::lastBackup),
                        field("density", &AppSettings::density));
};

// Keeps the generic record overloads of read and write away from strings, numbers and lists, which
// have overloads of their own.
template <class R>
concept Record = requires {
    Schema<R>::fields;
};

// ---------------------------------------------------------------------------------------------------------------
// Reading. Each `read` returns false when the stored value's type cannot be held by the field; the field then
// keeps its default.

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Short texts repeat across records (the ids of boards, columns, people and tags, dates, stock phrases): one
// QString per distinct value is kept while reading, and every record holding that value shares its buffer through
// implicit sharing (a record that edits its copy detaches it). Long texts are seldom repeated and are not looked up.
// Lists of texts repeat as well (a card's tags, the options picked in a property): they are shared the same way.
class TextPool {
public:
    QStringList list(QStringList texts) {
        if (texts.isEmpty()) {
            return texts;
        }
        if (const auto known = m_lists.constFind(texts); known != m_lists.constEnd()) {
            return *known;
        }
        m_lists.insert(texts);
        return texts;
    }

    QString text(std::string_view utf8) {
        if (utf8.empty() || utf8.size() > kMaxPooledBytes) {
            return toQString(utf8);
        }
        if (m_used * 2 >= m_slots.size()) {
            grow();
        }
        const size_t hash = std::hash<std::string_view>()(utf8);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.utf8.data() == nullptr) {
                slot = {hash, keep(utf8), toQString(utf8)};
                ++m_used;
                return slot.text;
            }
            if (slot.hash == hash && slot.utf8 == utf8) {
                return slot.text;
            }
        }
    }

private:
    static constexpr size_t kMaxPooledBytes = 128;
    static constexpr size_t kKeyBlockBytes = 64 * 1024;

    // A copy of a key in the pool's own blocks: the parser that gave it may be reused, overwriting its texts.
    std::string_view keep(std::string_view utf8) {
        if (m_keyBlocks.empty() || kKeyBlockBytes - m_keyBlockUsed < utf8.size()) {
            m_keyBlocks.push_back(std::make_unique_for_overwrite<char[]>(kKeyBlockBytes));
            m_keyBlockUsed = 0;
        }
        char* copy = m_keyBlocks.back().get() + m_keyBlockUsed;
        std::copy(utf8.begin(), utf8.end(), copy);
        m_keyBlockUsed += utf8.size();
        return {copy, utf8.size()};
    }

    struct Slot {
        size_t hash = 0;
        std::string_view utf8; // no data: a free slot
        QString text;
    };

    // Open addressing in one array, at most half full: a lookup touches a slot or two, not a chain of nodes.
    void grow() {
        std::vector<Slot> old(std::max<size_t>(1024, m_slots.size() * 2));
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (Slot& slot : old) {
            if (slot.utf8.data() != nullptr) {
                size_t i = slot.hash & mask;
                while (m_slots[i].utf8.data() != nullptr) {
                    i = (i + 1) & mask;
                }
                m_slots[i] = std::move(slot);
            }
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
    std::vector<std::unique_ptr<char[]>> m_keyBlocks;
    size_t m_keyBlockUsed = 0;
    QSet<QStringList> m_lists;
};

struct ReadContext {
    qint64 now;
    int threads = 1;                           // how many threads may build the records of a large collection
    size_t largeCollection = kLargeCollection; // from this many records on, a collection is large
    size_t chunkRecords = kChunkRecords;       // how many consecutive records of a large collection a thread takes
    TextPool* texts = nullptr;                 // shares repeated short texts; one per reading thread
    bool uniqueTexts = false; // the member being read is a record's own id, never repeated: not worth pooling

    QString text(std::string_view utf8) const { return texts && !uniqueTexts ? texts->text(utf8) : toQString(utf8); }
    QStringList list(QStringList values) const { return texts ? texts->list(std::move(values)) : values; }
};

// Copies an element and its children recursively, so the result no longer depends on the parser's
// memory. If an object repeats a key, the last value wins, since insert replaces the earlier one.
QJsonValue toQJson(dom::element element) {
    switch (element.type()) {
    case dom::element_type::OBJECT: {
        QJsonObject object;
        for (dom::key_value_pair member : dom::object(element)) {
            object.insert(toQString(member.key), toQJson(member.value));
        }
        return object;
    }
    case dom::element_type::ARRAY: {
        QJsonArray array;
        for (dom::element value : dom::array(element)) {
            array.append(toQJson(value));
        }
        return array;
    }
    case dom::element_type::STRING:
        return toQString(std::string_view(element));
    case dom::element_type::INT64:
        // Handed over as an integer, because a double represents whole numbers exactly only up to
        // 2^53.
        return qint64(int64_t(element));
    case dom::element_type::UINT64:
        // simdjson reports this type only for integers above the signed 64-bit range, which qint64
        // cannot hold. The double may round: 18446744073709551615 becomes 18446744073709551616.
        return double(uint64_t(element));
    case dom::element_type::DOUBLE:
        return double(element);
    case dom::element_type::BOOL:
        return bool(element);
    case dom::element_type::NULL_VALUE:
        return QJsonValue::Null;
    }
    return QJsonValue::Null;
}

bool read(dom::element element, QString& out, const ReadContext& context) {
    std::string_view text;
    if (element.get(text) != simdjson::SUCCESS) {
        return false;
    }
    out = context.text(text);
    return true;
}

bool read(dom::element element, CompactText& out, const ReadContext&) {
    std::string_view text;
    if (element.get(text) != simdjson::SUCCESS) {
        return false;
    }
    out = CompactText::fromUtf8(text);
    return true;
}

// Only JSON true and false are accepted, not 0, 1 or the text "true".
bool read(dom::element element, bool& out, const ReadContext&) {
    return element.get(out) == simdjson::SUCCESS;
}

// simdjson types a number by how it is written, so 3 arrives as an integer and 3.0 as a double.
// All three kinds must be handled here, or whole numbers would be refused for fields such as rank.
bool read(dom::element element, double& out, const ReadContext&) {
    switch (element.type()) {
    case dom::element_type::INT64:
        out = double(int64_t(element));
        return true;
    case dom::element_type::UINT64:
        out = double(uint64_t(element));
        return true;
    case dom::element_type::DOUBLE:
        out = double(element);
        return true;
    default:
        return false;
    }
}

bool read(dom::element element, qint64& out, const ReadContext& context) {
    switch (element.type()) {
    case dom::element_type::INT64:
        out = int64_t(element);
        return true;
    case dom::element_type::UINT64:
        // Values beyond the largest qint64 are clamped to it, where a plain cast would turn them
        // negative.
        out = qint64(std::min<uint64_t>(uint64_t(element), uint64_t(std::numeric_limits<qint64>::max())));
        return true;
    case dom::element_type::DOUBLE: {
        const double d = double(element);
        // The limit lies below 2^63, about 9.22e18, so llround cannot overflow. A larger value is
        // refused instead of clamped, and the field keeps its default.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18) {
            return false;
        }
        // Rounds to the nearest integer with halves away from zero: 1.5 gives 2 and -1.5 gives -2.
        out = qint64(std::llround(d));
        return true;
    }
    default:
        return false;
    }
}

// Null is a valid value here and clears the field, which is how applyChanges can unset something.
// Another value goes to the reader for T. If that refuses it, out stays as it was, because the
// result is built in a local first.
template <class T> bool read(dom::element element, std::optional<T>& out, const ReadContext& context) {
    if (element.is_null()) {
        out.reset();
        return true;
    }
    T value{};
    if (!read(element, value, context)) {
        return false;
    }
    out = std::move(value);
    return true;
}

bool read(dom::element element, NullableText& out, const ReadContext& context) {
    if (element.is_null()) {
        out.reset();
        return true;
    }
    std::string_view text;
    if (element.get(text) != simdjson::SUCCESS) {
        return false;
    }
    out = context.text(text);
    return true;
}

bool read(dom::element element, QStringList& out, const ReadContext& context) {
    dom::array array;
    if (element.get(array) != simdjson::SUCCESS) {
        return false;
    }
    QStringList texts;
    texts.reserve(qsizetype(array.size()));
    for (dom::element value : array) {
        std::string_view text;
        if (value.get(text) == simdjson::SUCCESS) {
            texts.append(context.text(text));
        }
    }
    out = context.list(std::move(texts));
    return true;
}

// A property value in the compact form PropertyValues::insert gives the same JSON: texts from the pool, every
// number as a double, an array of texts as a list; anything else as JSON.
PropertyValue readPropertyValue(dom::element element, const ReadContext& context) {
    switch (element.type()) {
    case dom::element_type::STRING:
        return context.text(std::string_view(element));
    case dom::element_type::INT64:
        return double(int64_t(element));
    case dom::element_type::UINT64:
        return double(uint64_t(element));
    case dom::element_type::DOUBLE:
        return double(element);
    case dom::element_type::BOOL:
        return bool(element);
    case dom::element_type::NULL_VALUE:
        return {};
    case dom::element_type::ARRAY: {
        const dom::array array(element);
        QStringList texts;
        texts.reserve(qsizetype(array.size()));
        for (dom::element item : array) {
            std::string_view text;
            if (item.get(text) != simdjson::SUCCESS) {
                return toQJson(element);
            }
            texts.append(context.text(text));
        }
        return context.list(std::move(texts));
    }
    case dom::element_type::OBJECT:
        return toQJson(element);
    }
    return {};
}

bool read(dom::element element, PropertyValues& out, const ReadContext& context) {
    dom::object object;
    if (element.get(object) != simdjson::SUCCESS) {
        return false;
    }
    QList<PropertyValues::Entry> entries;
    entries.reserve(qsizetype(object.size()));
    for (dom::key_value_pair member : object) {
        entries.append(PropertyValues::Entry{context.text(member.key), readPropertyValue(member.value, context)});
    }
    out = PropertyValues::fromEntries(std::move(entries));
    return true;
}

// As with objects, the check keeps a value that is no array from turning into an empty one.
bool read(dom::element element, QJsonArray& out, const ReadContext&) {
    if (!element.is_array()) {
        return false;
    }
    out = toQJson(element).toArray();
    return true;
}

// Entries whose value V cannot hold are left out and the rest are kept: for double, {"a": 120,
// "b": "x"} gives only "a". Earlier contents are discarded.
template <class V> bool read(dom::element element, QMap<QString, V>& out, const ReadContext& context) {
    dom::object object;
    if (element.get(object) != simdjson::SUCCESS) {
        return false;
    }
    out.clear();
    for (dom::key_value_pair member : object) {
        V value{};
        if (read(member.value, value, context)) {
            out.insert(toQString(member.key), std::move(value));
        }
    }
    return true;
}

// Declared ahead because reading is recursive: readRecord calls readMembers, which reaches
// readRecord again through read for nested records.
template <Record R> void readMembers(dom::object object, R& record, const ReadContext& context);

// Does not report failure: an element that is not an object gives a record with default fields and
// the current moment in its time fields.
template <Record R> R readRecord(dom::element element, const ReadContext& context) {
    R record;
    applyTimeDefaults(record, context.now);
    dom::object object;
    if (element.get(object) == simdjson::SUCCESS) {
        readMembers(object, record, context);
    }
    return record;
}

template <Record R> bool read(dom::element element, R& out, const ReadContext& context) {
    if (!element.is_object()) {
        return false;
    }
    // Builds a new record instead of updating the old one, so members missing from the JSON fall
    // back to defaults. A sort given as {"key": "title"} also sets desc to false.
    out = readRecord<R>(element, context);
    return true;
}

// Nested records (columns, views, checklist entries ...): an element that is not an object becomes a record of
// defaults rather than being dropped.
template <Record R> bool read(dom::element element, QList<R>& out, const ReadContext& context) {
    dom::array array;
    if (element.get(array) != simdjson::SUCCESS) {
        return false;
    }
    // The list is replaced, not extended. It may already hold entries when applyChanges updates an
    // existing record or when the JSON repeats a member.
    out.clear();
    out.reserve(qsizetype(array.size()));
    for (dom::element value : array) {
        out.append(readRecord<R>(value, context));
    }
    return true;
}

// A record lies two levels below the root: parsed alone it may nest two levels less, as it may in the whole text.
constexpr size_t kRecordDepth = simdjson::DEFAULT_MAX_DEPTH - 2;

// What a thread builds records with, kept for all the chunks it builds: its text pool, and for records given as
// text a parser and a parsed document sized for the longest record so far (the parser would otherwise grow them
// record by record).
class RecordBuilder {
public:
    explicit RecordBuilder(const ReadContext& context) : m_context(context) { m_context.texts = &m_texts; }

    const ReadContext& context() const { return m_context; }

    // The record's text parsed in place: the padding after the whole text lies after each record too.
    simdjson::simdjson_result<dom::element> parse(std::string_view record, size_t longest) {
        if (longest > m_capacity) {
            if (const simdjson::error_code error = m_parser.allocate(longest, kRecordDepth)) {
                return error;
            }
            if (const simdjson::error_code error = m_parsed.allocate(longest)) {
                return error;
            }
            m_capacity = longest;
        }
        return m_parser.parse_into_document(m_parsed, reinterpret_cast<const uint8_t*>(record.data()), record.size(),
                                            false);
    }

private:
    TextPool m_texts;
    ReadContext m_context;
    dom::parser m_parser;
    dom::document m_parsed;
    size_t m_capacity = 0;
};

// Consecutive records of a large collection, built apart from the others by whichever thread is free.
class Chunk {
public:
    virtual ~Chunk() = default;
    // False when a record cannot be built.
    virtual bool build(RecordBuilder& builder) = 0;
};

template <Record R> class RecordChunk : public Chunk {
public:
    std::vector<Ptr<R>> built;
};

template <class List> struct RecordOf;
template <Record R> struct RecordOf<RecordList<R>> { using type = R; };

// The chunks' records, all of type R, in chunk order: the list one thread building every record in turn gives.
template <Record R>
void joinInOrder(const std::vector<std::unique_ptr<Chunk>>& chunks, size_t count, RecordList<R>& out) {
    out.clear();
    out.reserve(qsizetype(count));
    for (const std::unique_ptr<Chunk>& chunk : chunks) {
        for (Ptr<R>& record : static_cast<RecordChunk<R>&>(*chunk).built) {
            out.append(std::move(record));
        }
    }
}

// A fixed set of threads building the chunks handed to them, each with one RecordBuilder for every chunk it takes,
// so that there are as many text pools as threads however many chunks there are. The threads start with the first
// chunk; with fewer than two, the chunks are built as they are handed over. The chunks must outlive the builders.
class ChunkBuilders {
public:
    ChunkBuilders(const ReadContext& context, int threads) : m_context(context), m_threads(size_t(threads)) {}
    ChunkBuilders(const ChunkBuilders&) = delete;
    ChunkBuilders& operator=(const ChunkBuilders&) = delete;

    // Whatever happened, the threads are stopped and joined; the chunks not yet taken are left unbuilt.
    ~ChunkBuilders() {
        m_failed = true;
        finish();
    }

    void add(Chunk& chunk) {
        if (m_threads < 2) {
            if (!m_failed) {
                if (!m_inline) {
                    m_inline.emplace(m_context);
                }
                m_failed = !chunk.build(*m_inline);
            }
            return;
        }
        if (m_workers.empty()) {
            m_workers.reserve(m_threads);
            for (size_t i = 0; i < m_threads; ++i) {
                m_workers.emplace_back(&ChunkBuilders::work, this);
            }
        }
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(&chunk);
        }
        m_handed.notify_one();
    }

    // Some chunk could not be built: the reading can stop handing over more.
    bool failed() const { return m_failed; }

    // Waits until every chunk handed over is built: true when all of them were.
    bool finish() {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_handed.notify_all();
        for (std::thread& worker : m_workers) {
            worker.join();
        }
        m_workers.clear();
        return !m_failed;
    }

private:
    // No exception leaves the thread: a chunk that throws is one that could not be built.
    void work() noexcept {
        try {
            RecordBuilder builder(m_context);
            for (;;) {
                Chunk* chunk = nullptr;
                {
                    std::unique_lock lock(m_mutex);
                    m_handed.wait(lock, [this] { return m_closed || !m_queue.empty(); });
                    if (m_queue.empty()) {
                        return;
                    }
                    chunk = m_queue.front();
                    m_queue.pop_front();
                }
                if (!m_failed && !chunk->build(builder)) {
                    m_failed = true;
                }
            }
        } catch (...) {
            m_failed = true;
        }
    }

    const ReadContext m_context;
    const size_t m_threads;
    std::optional<RecordBuilder> m_inline;
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::deque<Chunk*> m_queue;
    bool m_closed = false;
    std::atomic<bool> m_failed = false;
};

// Records of the parsed JSON, read in place: it is read-only.
template <Record R> class ElementChunk final : public RecordChunk<R> {
public:
    explicit ElementChunk(std::span<const dom::element> elements) : m_elements(elements) {}

    bool build(RecordBuilder& builder) override {
        this->built.reserve(m_elements.size());
        for (dom::element element : m_elements) {
            this->built.push_back(std::make_shared<const R>(readRecord<R>(element, builder.context())));
        }
        return true;
    }

private:
    std::span<const dom::element> m_elements;
};

template <Record R> bool read(dom::element element, RecordList<R>& out, const ReadContext& context) {
    dom::array array;
    if (element.get(array) != simdjson::SUCCESS) {
        return false;
    }
    const size_t count = array.size();
    if (context.threads < 2 || count < context.largeCollection) {
        out.clear();
        out.reserve(qsizetype(count));
        for (dom::element value : array) {
            out.append(std::make_shared<const R>(readRecord<R>(value, context)));
        }
        return true;
    }
    std::vector<dom::element> elements;
    elements.reserve(count);
    for (dom::element value : array) {
        elements.push_back(value);
    }
    std::vector<std::unique_ptr<Chunk>> chunks;
    ChunkBuilders builders(context, context.threads);
    for (size_t from = 0; from < count; from += context.chunkRecords) {
        const std::span<const dom::element> records =
            std::span(elements).subspan(from, std::min(context.chunkRecords, count - from));
        builders.add(*chunks.emplace_back(std::make_unique<ElementChunk<R>>(records)));
    }
    if (!builders.finish()) {
        out.clear();
        return false;
    }
    joinInOrder(chunks, count, out);
    return true;
}

template <Record R>
constexpr auto kFieldNames =
    std::apply([](const auto&... fields) { return std::array<std::string_view, sizeof...(fields)>{fields.name...}; },
               Schema<R>::fields);

// The schema position of a member name, or the count of fields for a member this version does not know. Members
// mostly come in schema order (our writer's), so the one after the previous member is tried first.
template <size_t N> size_t fieldIndex(const std::array<std::string_view, N>& names, std::string_view key, size_t next) {
    if (next < N && names[next] == key) {
        return next;
    }
    return size_t(std::find(names.begin(), names.end(), key) - names.begin());
}

template <Record R, size_t... I>
void readField(dom::element value, R& record, size_t index, const ReadContext& context, std::index_sequence<I...>) {
    (void)((index == I ? (read(value, record.*(std::get<I>(Schema<R>::fields).member), context), true) : false) || ...);
}

template <Record R> void readMembers(dom::object object, R& record, const ReadContext& context) {
    constexpr auto& names = kFieldNames<R>;
    ReadContext idContext = context;
    idContext.uniqueTexts = true;
    size_t next = 0;
    for (dom::key_value_pair member : object) {
        const size_t index = fieldIndex(names, member.key, next);
        if (index == names.size()) {
            record.extra.insert(toQString(member.key), toQJson(member.value));
            continue;
        }
        next = index + 1;
        readField(member.value, record, index, names[index] == "id" ? idContext : context,
                  std::make_index_sequence<names.size()>());
    }
}

WorkspaceDocument readDocument(dom::element root, ReadContext context) {
    TextPool texts;
    context.texts = &texts;
    WorkspaceDocument document = createEmptyDocument();
    dom::object object;
    if (root.get(object) != simdjson::SUCCESS) {
        return document;
    }
    auto readCollection = [&](dom::element value, auto& collection) {
        if (!read(value, collection, context)) {
            collection.clear();
        }
    };
    for (dom::key_value_pair member : object) {
        const std::string_view key = member.key;
        if (key == "version") {
            continue; // always written as 1
        }
        bool collection = false;
        forEachCollection([&](std::string_view name, auto list) {
            if (!collection && key == name) {
                readCollection(member.value, document.*list);
                collection = true;
            }
        });
        if (collection) {
            continue;
        }
        if (key == "settings") {
            document.settings = readRecord<AppSettings>(member.value, context);
        } else {
            document.extra.insert(toQString(key), toQJson(member.value));
        }
    }
    return document;
}

// ---------------------------------------------------------------------------------------------------------------
// Split reading. A whole large text parsed at once takes one thread, and most of its time goes to faulting in the
// pages of the parser's fresh buffers. Instead an On Demand walk finds the root's members and, without parsing
// them, the text of each record of a large collection; the records are handed over in chunks as the walk finds them
// and parsed one by one on several threads, each with a parser whose buffers stay warm, and once the walk is done the
// rest of the text, each large collection's array left empty, is parsed and read as a whole. Every byte is still
// checked as in a whole parse: those of a record by its own parse, the commas and brackets between records by the walk,
// all the others by the parse of the rest.

namespace ondemand = simdjson::ondemand;

// simdjson reads a few bytes past the end of its input; a buffer with that much spare capacity is read in place.
bool padded(const QByteArray& json) {
    return json.capacity() - json.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
}

constexpr size_t kCollectionCount = [] {
    size_t count = 0;
    forEachCollection([&count](const char*, auto) { ++count; });
    return count;
}();

// The position of a collection in forEachCollection's order, or kCollectionCount for any other name.
size_t collectionIndex(std::string_view name) {
    size_t index = 0;
    size_t found = kCollectionCount;
    forEachCollection([&](const char* collection, auto) {
        if (found == kCollectionCount && name == collection) {
            found = index;
        }
        ++index;
    });
    return found;
}

// Calls `visit` with the member pointer of the collection at that position in forEachCollection's order.
template <class Visit> void visitCollection(size_t index, Visit&& visit) {
    size_t at = 0;
    forEachCollection([&](const char*, auto list) {
        if (at++ == index) {
            visit(list);
        }
    });
}

// A large collection's array in the text, and its records in chunks, handed over to be built while the walk goes on.
struct SplitCollection {
    size_t collection; // its position in forEachCollection's order
    size_t member;     // the position of its member in the root object
    std::string_view array;
    size_t count = 0; // of records
    std::vector<std::unique_ptr<Chunk>> chunks;
};

struct SplitText {
    std::vector<SplitCollection> large; // in text order
    // For each collection that has a large one, the position of the last root member of its name: a later member
    // replaces an earlier one.
    std::array<size_t, kCollectionCount> lastMember{};
};

// Records given as their texts, each parsed on its own.
template <Record R> class TextChunk final : public RecordChunk<R> {
public:
    explicit TextChunk(size_t capacity) { m_records.reserve(capacity); }

    void add(std::string_view record) {
        m_records.push_back(record);
        m_longest = std::max(m_longest, record.size());
    }
    size_t size() const { return m_records.size(); }

    bool build(RecordBuilder& builder) override {
        this->built.reserve(m_records.size());
        for (std::string_view record : m_records) {
            dom::element element;
            if (builder.parse(record, m_longest).get(element) != simdjson::SUCCESS) {
                return false;
            }
            this->built.push_back(std::make_shared<const R>(readRecord<R>(element, builder.context())));
        }
        return true;
    }

private:
    std::vector<std::string_view> m_records;
    size_t m_longest = dom::MINIMAL_DOCUMENT_CAPACITY;
};

// The text of an array's element with the blanks after it, up to the comma or bracket that follows. Nothing in it is
// unescaped, nor checked.
simdjson::simdjson_result<std::string_view> elementText(ondemand::value value) {
    ondemand::json_type type;
    if (const simdjson::error_code error = value.type().get(type)) {
        return error;
    }
    switch (type) {
    case ondemand::json_type::object: {
        ondemand::object object;
        if (const simdjson::error_code error = value.get_object().get(object)) {
            return error;
        }
        return object.raw_json();
    }
    case ondemand::json_type::array: {
        ondemand::array array;
        if (const simdjson::error_code error = value.get_array().get(array)) {
            return error;
        }
        return array.raw_json();
    }
    default:
        return value.raw_json_token();
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Walks the records of a collection's array, from its opening bracket in `found.array`, keeping their texts in
// chunks. On Demand does not check what it skips (a text followed by a colon passes for a key), so the walk checks
// that the array is made of the records' texts and nothing but blanks, the commas between them and the closing
// bracket, within the text. From the record that makes the collection large on, each full chunk is handed over to be
// built as the walk goes on; a collection that stays small is left to the parse of the rest. False on anything the
// walk or the builders found wrong.
template <Record R>
bool walkRecords(ondemand::array array, std::string_view text, const ReadContext& context, ChunkBuilders& builders,
                 SplitCollection& found) {
    const char* const start = found.array.data();
    const char* const end = text.data() + text.size();
    const char* at = start + 1;
    char separator = ','; // the byte after the previous record
    TextChunk<R>* open = nullptr;
    size_t handed = 0;
    for (auto element : array) {
        ondemand::value value;
        std::string_view record;
        if (element.get(value) != simdjson::SUCCESS || elementText(value).get(record) != simdjson::SUCCESS ||
            separator != ',') {
            return false;
        }
        while (at < record.data() && isBlank(*at)) {
            ++at;
        }
        if (at != record.data()) {
            return false;
        }
        at += record.size();
        if (at >= end) {
            return false;
        }
        separator = *at++;
        if (!open || open->size() == context.chunkRecords) {
            auto chunk = std::make_unique<TextChunk<R>>(context.chunkRecords);
            open = chunk.get();
            found.chunks.push_back(std::move(chunk));
        }
        open->add(record);
        if (++found.count >= context.largeCollection) {
            const size_t full = found.chunks.size() - (open->size() < context.chunkRecords ? 1 : 0);
            for (; handed < full; ++handed) {
                builders.add(*found.chunks[handed]);
            }
            if (builders.failed()) {
                return false;
            }
        }
    }
    if (found.count == 0) {
        return true;
    }
    if (separator != ']') {
        return false;
    }
    if (found.count >= context.largeCollection && handed < found.chunks.size()) {
        builders.add(*found.chunks.back());
    }
    found.array = {start, size_t(at - start)};
    return true;
}

// The root object's members in order, keeping the records of each large collection in `split` and handing them over
// to the builders. False on anything the walk finds wrong; the values it skips are not checked here.
bool walkRoot(ondemand::document& document, std::string_view text, const ReadContext& context, ChunkBuilders& builders,
              SplitText& split) {
    ondemand::object root;
    if (document.get_object().get(root) != simdjson::SUCCESS) {
        return false;
    }
    size_t members = 0;
    for (auto field : root) {
        const size_t member = members++;
        std::string_view key;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS) {
            return false;
        }
        const size_t collection = collectionIndex(key);
        if (collection == kCollectionCount) {
            continue; // the value is skipped when the walk moves on
        }
        split.lastMember[collection] = member;
        ondemand::value value;
        ondemand::json_type type;
        if (field.value().get(value) != simdjson::SUCCESS || value.type().get(type) != simdjson::SUCCESS) {
            return false;
        }
        if (type != ondemand::json_type::array) {
            continue;
        }
        const char* const start = value.raw_json_token().data();
        ondemand::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS) {
            return false;
        }
        // Held among the large ones from the start: the builders may be building its chunks when the walk fails.
        SplitCollection& found = split.large.emplace_back(SplitCollection{collection, member, {start, 0}, 0, {}});
        bool walked = false;
        visitCollection(collection, [&](auto list) {
            using R =
                typename RecordOf<std::remove_reference_t<decltype(std::declval<WorkspaceDocument&>().*list)>>::type;
            walked = walkRecords<R>(array, text, context, builders, found);
        });
        if (!walked) {
            return false;
        }
        if (found.count < context.largeCollection) {
            split.large.pop_back();
        }
    }
    return true;
}

// The document of the rest of the text, each large collection's array written as [] in it; none when it does not
// parse.
std::optional<WorkspaceDocument> readRest(std::string_view text, const std::vector<SplitCollection>& large,
                                          const ReadContext& context) {
    size_t removed = 0;
    for (const SplitCollection& collection : large) {
        removed += collection.array.size() - 2;
    }
    QByteArray rest;
    rest.reserve(qsizetype(text.size() - removed + simdjson::SIMDJSON_PADDING));
    const char* at = text.data();
    for (const SplitCollection& collection : large) {
        rest.append(at, collection.array.data() - at);
        rest.append("[]");
        at = collection.array.data() + collection.array.size();
    }
    rest.append(at, text.data() + text.size() - at);
    dom::parser parser;
    dom::element root;
    if (parser.parse(reinterpret_cast<const uint8_t*>(rest.constData()), size_t(rest.size()), !padded(rest))
            .get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return readDocument(root, context);
}

// A large collection that no later member of its name replaces.
bool stands(const SplitCollection& large, const SplitText& split) {
    return split.lastMember[large.collection] == large.member;
}

// ---------------------------------------------------------------------------------------------------------------
// Writing.

void write(JsonWriter& w, const QString& value) {
    w.value(value);
}
void write(JsonWriter& w, const CompactText& value) {
    if (const std::optional<std::string_view> utf8 = value.utf8()) {
        w.value(*utf8);
    } else {
        w.value(value.toString());
    }
}
void write(JsonWriter& w, bool value) {
    w.value(value);
}
void write(JsonWriter& w, double value) {
    w.value(value);
}
void write(JsonWriter& w, qint64 value) {
    w.value(value);
}
void write(JsonWriter& w, const QJsonArray& value) {
    w.value(QJsonValue(value));
}

// Writes null for an unset value. Leaving the whole member out has to be decided earlier, before
// the key is written, and the record writer does that.
template <class T> void write(JsonWriter& w, const std::optional<T>& value) {
    if (value) {
        write(w, *value);
    } else {
        w.null();
    }
}

void write(JsonWriter& w, const NullableText& value) {
    if (value) {
        w.value(*value);
    } else {
        w.null();
    }
}

void write(JsonWriter& w, const QStringList& values) {
    w.beginArray();
    for (const QString& value : values) {
        w.value(value);
    }
    w.endArray();
}

void write(JsonWriter& w, const PropertyValues& values) {
    w.beginObject();
    for (const auto& [id, value] : values) {
        w.key(QStringView(id));
        std::visit(
            [&w](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, std::monostate>) {
                    w.null();
                } else if constexpr (std::is_same_v<Held, QStringList>) {
                    write(w, held);
                } else {
                    w.value(held);
                }
            },
            value);
    }
    w.endObject();
}

// QMap iterates in ascending key order, so equal maps give equal text no matter in which order
// they were filled.
template <class V> void write(JsonWriter& w, const QMap<QString, V>& map) {
    w.beginObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        w.key(QStringView(it.key()));
        write(w, it.value());
    }
    w.endObject();
}

// Declared before the record writer because that calls it for nested lists, while the definition
// in turn calls the record writer.
template <Record R> void write(JsonWriter& w, const QList<R>& records);

// Writes the schema fields in tuple order, then extra. For a Lane read from {"foo": 1, "id": "a"},
// the output starts with id, goes on with the other lane fields and ends with foo.
template <Record R> void write(JsonWriter& w, const R& record) {
    w.beginObject();
    std::apply(
        [&](const auto&... fields) {
            auto writeField = [&](const auto& f) {
                const auto& value = record.*(f.member);
                // Only optional types have has_value(), so the check is compiled for them alone.
                // Without if constexpr, a plain QString or double field would not compile.
                if constexpr (requires { value.has_value(); }) {
                    if (f.omitWhenUnset && !value.has_value()) {
                        // Leaves only the lambda for this field. The fold goes on with the next
                        // one, and no key has been written yet.
                        return;
                    }
                }
                w.key(f.name);
                write(w, value);
            };
            (writeField(fields), ...);
        },
        Schema<R>::fields);
    // Relies on extra holding no name from the schema, which readMembers ensures for records read
    // from JSON. Code that fills extra by hand must keep to this, or the object gets duplicate
    // keys.
    for (auto it = record.extra.constBegin(); it != record.extra.constEnd(); ++it) {
        w.key(QStringView(it.key()));
        w.value(it.value());
    }
    w.endObject();
}

template <Record R> void write(JsonWriter& w, const QList<R>& records) {
    w.beginArray();
    for (const R& record : records) {
        write(w, record);
    }
    w.endArray();
}

// Dereferences each pointer without a check, so a list must not contain null entries.
template <Record R> void write(JsonWriter& w, const RecordList<R>& records) {
    w.beginArray();
    for (const Ptr<R>& record : records) {
        write(w, *record);
    }
    w.endArray();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = char(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The UTF-16 unit of the \uXXXX escape starting at `at`, or -1 when there is none.
int escapedUnit(const QByteArray& json, qsizetype at) {
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u') {
        return -1;
    }
    int unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const int digit = hexDigit(json[i]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

// JSON.stringify writes a text holding a lone surrogate with its escape ("\ud800") and JSON.parse reads it back,
// but simdjson refuses such a string and with it the whole file. The escape of each lone surrogate is rewritten as
// that of U+FFFD, the character a text shows for it, keeping every other byte; none when there is no such escape.
std::optional<QByteArray> withLoneSurrogatesReplaced(const QByteArray& json) {
    std::optional<QByteArray> mended;
    for (qsizetype at = json.indexOf('\\'); at >= 0 && at < json.size(); at = json.indexOf('\\', at)) {
        const int unit = escapedUnit(json, at);
        if (unit < 0) {
            at += 2; // any other escape, the escaped backslash included
            continue;
        }
        if (QChar::isHighSurrogate(char16_t(unit)) && QChar::isLowSurrogate(char16_t(escapedUnit(json, at + 6)))) {
            at += 12;
            continue;
        }
        if (QChar::isSurrogate(char16_t(unit))) {
            if (!mended) {
                mended = json;
            }
            mended->replace(at + 2, 4, "fffd", 4);
        }
        at += 6;
    }
    return mended;
}

// The parsed elements hold copies of the texts, so they outlive a mended input.
simdjson::simdjson_result<dom::element> parseJson(dom::parser& parser, const QByteArray& json) {
    auto parsed = parser.parse(reinterpret_cast<const uint8_t*>(json.constData()), size_t(json.size()), !padded(json));
    if (parsed.error() == simdjson::STRING_ERROR) {
        if (const std::optional<QByteArray> mended = withLoneSurrogatesReplaced(json)) {
            return parser.parse(reinterpret_cast<const uint8_t*>(mended->constData()), size_t(mended->size()));
        }
    }
    return parsed;
}

// Gives Qt values the text form that the simdjson readers need, so that both kinds of input share
// one reading path.
QByteArray toJsonText(const QJsonValue& value) {
    JsonWriter writer;
    writer.value(value);
    return writer.take();
}

// Where the text stops being JSON, in the words a person reads: simdjson validates the whole text but does not say
// where it failed, so on this rare path Qt's reader finds the place.
QString describeParseError(const QByteArray& json, simdjson::error_code code) {
    // Handled first because a line and column would say little about a file with nothing in it but
    // white space.
    if (json.trimmed().isEmpty()) {
        return QStringLiteral("il file è vuoto");
    }
    QJsonParseError qtError;
    QJsonDocument::fromJson(json, &qtError);
    if (qtError.error != QJsonParseError::NoError) {
        // The offset is capped at the text length, so that an error reported at the end cannot
        // point past it.
        const QByteArray before = json.left(qMin<qsizetype>(qtError.offset, json.size()));
        const qsizetype lineStart = before.lastIndexOf('\n') + 1;
        const qsizetype line = before.count('\n') + 1;
        // Decodes the bytes before counting, so that an accented letter of two UTF-8 bytes moves
        // the column by one and not by two.
        const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
        return QStringLiteral("testo non valido alla riga %1, colonna %2").arg(line).arg(column);
    }
    // Reached when Qt accepts text that simdjson refused. There is no position to report then, so
    // the message comes from the simdjson code alone.
    switch (code) {
    case simdjson::DEPTH_ERROR:
        return QStringLiteral("il testo è annidato troppo in profondità");
    case simdjson::UTF8_ERROR:
        return QStringLiteral("il testo non è UTF-8 valido");
    case simdjson::CAPACITY:
        return QStringLiteral("il file è troppo grande");
    case simdjson::NUMBER_ERROR:
        return QStringLiteral("contiene un numero non valido");
    default:
        return QStringLiteral("testo non valido");
    }
}

} // namespace

int documentReadThreads() {
    // Both cores of a small machine; more threads gain little on a document and take cores from the interface.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

namespace documentread {

DocumentParseResult parseWhole(const QByteArray& json, const Clock& clock, int threads, size_t largeCollection,
                               size_t chunkRecords) {
    dom::parser parser;
    dom::element root;
    if (auto error = parseJson(parser, json).get(root)) {
        return {std::nullopt, describeParseError(json, error)};
    }
    return {readDocument(root, ReadContext{clock.nowMs(), threads, largeCollection, chunkRecords}), {}};
}

std::optional<WorkspaceDocument> parseSplit(const QByteArray& json, const Clock& clock, int threads,
                                            size_t largeCollection, size_t chunkRecords) {
    std::optional<simdjson::padded_string> copy;
    if (!padded(json)) {
        copy.emplace(json.constData(), size_t(json.size()));
    }
    const simdjson::padded_string_view text =
        copy ? simdjson::padded_string_view(*copy)
             : simdjson::padded_string_view(json.constData(), size_t(json.size()), size_t(json.capacity()));
    const ReadContext context{clock.nowMs(), threads, largeCollection, chunkRecords};
    ondemand::parser walker;
    ondemand::document walked;
    SplitText split;
    // After the chunks in `split`: whichever way this returns, its threads are joined before the chunks go.
    ChunkBuilders builders(context, threads);
    if (walker.iterate(text).get(walked) != simdjson::SUCCESS || !walkRoot(walked, text, context, builders, split) ||
        split.large.empty()) {
        return std::nullopt;
    }
    // The rest needs the walk's positions: it is read while the builders finish the records.
    std::optional<WorkspaceDocument> document = readRest(text, split.large, context);
    if (!document || !builders.finish()) {
        return std::nullopt;
    }
    // A replaced large collection was built and is dropped, its bytes checked like all others.
    for (const SplitCollection& large : split.large) {
        if (stands(large, split)) {
            visitCollection(large.collection,
                            [&](auto list) { joinInOrder(large.chunks, large.count, (*document).*list); });
        }
    }
    return document;
}

DocumentParseResult parse(const QByteArray& json, const Clock& clock, int threads, size_t largeCollection,
                          size_t chunkRecords) {
    if (std::optional<WorkspaceDocument> document = parseSplit(json, clock, threads, largeCollection, chunkRecords)) {
        return {std::move(document), {}};
    }
    return parseWhole(json, clock, threads, largeCollection, chunkRecords);
}

} // namespace documentread

DocumentParseResult parseDocument(const QByteArray& json, const Clock& clock, int threads) {
    return documentread::parse(json, clock, threads, kLargeCollection, kChunkRecords);
}

DocumentParseResult parseDocument(const QByteArray& json, const Clock& clock) {
    return parseDocument(json, clock, documentReadThreads());
}

DocumentParseResult parseBackup(const QByteArray& bytes, const Clock& clock) {
    if (bytes.size() > kMaxBackupBytes) {
        return {std::nullopt, QStringLiteral("il file supera i 200 MB")};
    }
    // Editors on some systems start UTF-8 files with a byte order mark; it is no part of the JSON.
    const QByteArray json = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    dom::parser parser;
    dom::element root;
    if (auto error = parseJson(parser, json).get(root)) {
        return {std::nullopt, describeParseError(json, error)};
    }
    dom::object object;
    dom::array boards;
    dom::array cards;
    if (root.get(object) != simdjson::SUCCESS || object["boards"].get(boards) != simdjson::SUCCESS ||
        object["cards"].get(cards) != simdjson::SUCCESS) {
        return {std::nullopt, QStringLiteral("Il file non sembra un backup di Velaro.")};
    }
    return {readDocument(root, ReadContext{clock.nowMs(), documentReadThreads()}), {}};
}

EnvelopeParseResult parseDocumentEnvelope(const QByteArray& json, std::string_view documentMember, const Clock& clock) {
    dom::parser parser;
    dom::element root;
    if (auto error = parseJson(parser, json).get(root)) {
        return {std::nullopt, {}, describeParseError(json, error)};
    }
    const ReadContext context{clock.nowMs(), documentReadThreads()};
    EnvelopeParseResult result{createEmptyDocument(), {}, {}};
    dom::object object;
    if (root.get(object) != simdjson::SUCCESS) {
        return result;
    }
    for (dom::key_value_pair member : object) {
        if (member.key == documentMember) {
            result.document = readDocument(member.value, context);
        } else {
            result.members.insert(toQString(member.key), toQJson(member.value));
        }
    }
    return result;
}

WorkspaceDocument normalizeDocument(const QJsonValue& value, const Clock& clock) {
    // Our own writer's output parses, but for an integer beyond 64 bits (see recordFromJson): such a value holds
    // nothing this document can keep, so it normalises as nothing stored does.
    DocumentParseResult parsed = parseDocument(toJsonText(value), clock);
    return parsed.document ? std::move(*parsed.document) : createEmptyDocument();
}

QByteArray serializeDocument(const WorkspaceDocument& document, JsonStyle style) {
    // Roughly the size of the previous save: reserving avoids most reallocations.
    qsizetype estimate = 4096 + document.cards.size() * 1200 + document.notes.size() * 1500 +
                         document.todos.size() * 400 + document.boards.size() * 4000;
    JsonWriter w(style == JsonStyle::Indented ? 2 : 0, estimate);
    w.beginObject();
    w.key("version");
    // Fixed at 1 whatever the input said, since readDocument ignores the stored number.
    w.value(qint64(1));
    // The order in which forEachCollection visits the lists is their order in the saved text.
    // Reading matches by name and does not depend on it.
    forEachCollection([&](const char* name, auto list) {
        w.key(name);
        write(w, document.*list);
    });
    w.key("settings");
    write(w, document.settings);
    // Written last, so unknown top-level members move behind settings wherever they stood in the
    // input.
    for (auto it = document.extra.constBegin(); it != document.extra.constEnd(); ++it) {
        w.key(QStringView(it.key()));
        w.value(it.value());
    }
    w.endObject();
    return w.take();
}

template <class R> std::optional<R> recordFromJson(const QJsonValue& value, const Clock& clock) {
    dom::parser parser;
    dom::element root;
    // A double written as JSON.stringify writes it has no exponent below 1e21, so 2^64 and above read back as an
    // integer too large for the reader.
    if (parseJson(parser, toJsonText(value)).get(root)) {
        return std::nullopt;
    }
    return readRecord<R>(root, ReadContext{clock.nowMs()});
}

// Writes the record with the schema and reads the text back with Qt. The resulting object sorts
// its keys, so the tuple order is lost here; unset optionalField members stay absent.
template <class R> QJsonObject recordToJson(const R& record) {
    JsonWriter w;
    write(w, record);
    return QJsonDocument::fromJson(w.bytes()).object();
}

template <class R> void applyChanges(R& record, const FieldChanges& changes, const Clock& clock) {
    JsonWriter w;
    w.beginObject();
    for (const auto& [name, value] : changes) {
        w.key(QStringView(name));
        w.value(value);
    }
    w.endObject();
    dom::parser parser;
    dom::object object;
    if (parseJson(parser, w.bytes()).get(object) == simdjson::SUCCESS) {
        readMembers(object, record, ReadContext{clock.nowMs()});
    }
}

#define VELARO_RECORD_JSON(R)                                                                                          \
    template std::optional<R> recordFromJson<R>(const QJsonValue&, const Clock&);                                      \
    template QJsonObject recordToJson<R>(const R&);                                                                    \
    template void applyChanges<R>(R&, const FieldChanges&, const Clock&);
VELARO_RECORD_JSON(Person)
VELARO_RECORD_JSON(Workstream)
VELARO_RECORD_JSON(Board)
VELARO_RECORD_JSON(Card)
VELARO_RECORD_JSON(Sprint)
VELARO_RECORD_JSON(Roadmap)
VELARO_RECORD_JSON(Note)
VELARO_RECORD_JSON(TodoList)
VELARO_RECORD_JSON(Todo)
VELARO_RECORD_JSON(AppSettings)
VELARO_RECORD_JSON(BoardView)
VELARO_RECORD_JSON(Initiative)
VELARO_RECORD_JSON(Lane)
VELARO_RECORD_JSON(Milestone)
VELARO_RECORD_JSON(Column)
#undef VELARO_RECORD_JSON

} // namespace velaro
