/*
 * Keeps the fixed tables of colours, states, kinds and icons as compile-time constants and hands
 * them out as spans, as pointers to single entries or as lists of keys. The tables are immutable,
 * so calls need no order, and returned spans, pointers and views refer to static storage that
 * lasts as long as the program. A colour in a term table is a palette id, which colorTones turns
 * into hex texts for the light or dark theme. Keyed lookups share one linear search; the palette
 * has its own because its entries are identified by id.
 */
#include "core/domain/Vocabularies.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace velaro {

namespace {

// Compares keys exactly, including case, and returns the first match. The span is passed by value,
// but the pointer refers to the table behind it and so outlives the call. An empty key finds
// nothing as long as no table has an entry with an empty key.
template <class Entry> const Entry* findByKey(std::span<const Entry> table, QStringView key) {
    const auto it = std::find_if(table.begin(), table.end(), [key](const Entry& entry) { return entry.key == key; });
    return it == table.end() ? nullptr : &*it;
}

// Copies each key into a QString of its own, in table order, so the list does not depend on the
// table's views.
template <class Entry> QStringList keysOf(std::span<const Entry> table) {
    QStringList keys;
    keys.reserve(qsizetype(table.size()));
    for (const Entry& entry : table)
        keys.append(entry.key.toString());
    return keys;
}

// clang-format off
constexpr std::array<PaletteColor, 9> kPalette = {{
    {u"stone", u"Pietra", u"#F0EFEB",
     {u"#f1f3f1", u"#9a9dad", u"#4e5162"}, {u"#222528", u"#9a9dad", u"#f1f3f1"}},
    {u"lilac", u"Lilla", u"#EAE4E9",
     {u"#ebe4ff", u"#9b82e8", u"#5235b5"}, {u"#2a2440", u"#cab8fc", u"#ebe4ff"}},
    {u"cream", u"Crema", u"#FFF1E6",
     {u"#fff1e6", u"#f9caa0", u"#b45f1a"}, {u"#3a2e24", u"#f9caa0", u"#fff1e6"}},
    {u"blush", u"Cipria", u"#FDE2E4",
     {u"#fde2e4", u"#e68a93", u"#963a44"}, {u"#3a1f24", u"#e68a93", u"#fde2e4"}},
    {u"rose", u"Rosa", u"#FAD2E1",
     {u"#fad2e1", u"#d86a9b", u"#8b2c59"}, {u"#3a2434", u"#d86a9b", u"#fad2e1"}},
    {u"mint", u"Menta", u"#E2ECE9",
     {u"#e2ece9", u"#49a97e", u"#2e6150"}, {u"#1e322c", u"#6ad4a4", u"#e2ece9"}},
    {u"teal", u"Acqua", u"#BEE1E6",
     {u"#bee1e6", u"#4c9aa7", u"#1e5c67"}, {u"#1a3034", u"#5faab7", u"#bee1e6"}},
    {u"sky", u"Cielo", u"#DFE7FD",
     {u"#e4e0ff", u"#9b82e8", u"#5235b5"}, {u"#242038", u"#cab8fc", u"#ebe4ff"}},
    {u"periwinkle", u"Pervinca", u"#CDDAFD",
     {u"#cab8fc", u"#9b82e8", u"#3d2a7a"}, {u"#2a2448", u"#d9ccfe", u"#cab8fc"}},
}};
// clang-format on

constexpr std::array<ColumnCategory, 5> kColumnCategories = {{
    {u"todo", u"Da fare", u"Appena arrivato, da valutare"},
    {u"ready", u"Pronto", u"Chiaro e pronto per essere preso"},
    {u"doing", u"In corso", u"Qualcuno ci sta lavorando"},
    {u"done", u"Completato", u"Chiuso: conta nel burndown"},
    {u"blocked", u"Bloccato", u"Serve un’informazione o una decisione"},
}};

// The weight falls as the rows go down, so display order and weight order agree; keep both in step
// when adding a priority. The array size must grow too: a size larger than the number of rows
// would leave entries with empty keys.
constexpr std::array<CardPriority, 4> kCardPriorities = {{
    {u"urgent", u"Urgente", u"rose", 4},
    {u"high", u"Alta", u"blush", 3},
    {u"medium", u"Media", u"cream", 2},
    {u"low", u"Bassa", u"stone", 1},
}};

// Keys are what records store, so renaming one makes existing records miss their lookup, while
// labels, emoji and colours can change freely.
constexpr std::array<IconTerm, 6> kCardTypes = {{
    {u"epic", u"Epic", u"⛰️", u"periwinkle"},
    {u"feature", u"Feature", u"🏗️", u"sky"},
    {u"story", u"User story", u"📖", u"teal"},
    {u"task", u"Task", u"✅", u"mint"},
    {u"bug", u"Bug", u"🐞", u"rose"},
    {u"spike", u"Spike", u"🔬", u"lilac"},
}};

// The element type is double because of the half point; all nine values are exact in binary, so
// comparing them with == works.
constexpr std::array<double, 9> kStoryPoints = {0, 0.5, 1, 2, 3, 5, 8, 13, 21};

constexpr std::array<Term, 4> kWorkstreamRoles = {{
    {u"owner", u"Owner"},
    {u"competenza", u"Di competenza"},
    {u"supporto", u"Supporto"},
    {u"osservatore", u"Osservatore"},
}};

constexpr std::array<ColoredTerm, 3> kWorkstreamStates = {{
    {u"attivo", u"Attivo", u"mint"},
    {u"in_pausa", u"In pausa", u"cream"},
    {u"chiuso", u"Chiuso", u"stone"},
}};

// Each state has a different palette colour, which keeps them distinguishable where only the
// colour is drawn.
constexpr std::array<ColoredTerm, 5> kInitiativeStates = {{
    {u"idea", u"Idea", u"lilac"},
    {u"planned", u"Pianificato", u"sky"},
    {u"in_progress", u"In corso", u"cream"},
    {u"at_risk", u"A rischio", u"rose"},
    {u"done", u"Completato", u"mint"},
}};

constexpr std::array<Horizon, 3> kHorizons = {{
    {u"now", u"Ora", u"In lavorazione questo trimestre", u"teal"},
    {u"next", u"Prossimo", u"Il prossimo passo, già chiaro", u"periwinkle"},
    {u"later", u"Più avanti", u"Esplorazione e idee", u"lilac"},
}};

constexpr std::array<IconTerm, 4> kNoteKinds = {{
    {u"call", u"Call", u"📞", u"teal"},
    {u"meeting", u"Meeting", u"👥", u"periwinkle"},
    {u"note", u"Nota", u"📝", u"cream"},
    {u"idea", u"Idea", u"💡", u"rose"},
}};

// The keys overlap with those of the card priorities, but the colours differ: "high" is rose here
// and blush there, "low" is sky here and stone there. A key must therefore be looked up in the
// table it belongs to.
constexpr std::array<ColoredTerm, 3> kTodoPriorities = {{
    {u"high", u"Alta", u"rose"},
    {u"medium", u"Media", u"cream"},
    {u"low", u"Bassa", u"sky"},
}};

constexpr std::array<Term, 10> kPropertyKinds = {{
    {u"text", u"Testo"},
    {u"number", u"Numero"},
    {u"select", u"Selezione"},
    {u"multiSelect", u"Selezione multipla"},
    {u"date", u"Data"},
    {u"person", u"Persona"},
    {u"checkbox", u"Casella di spunta"},
    {u"url", u"URL"},
    {u"email", u"Email"},
    {u"phone", u"Telefono"},
}};

constexpr std::array<Term, 14> kCalculations = {{
    {u"none", u"Nessuno"},
    {u"count", u"Conteggio"},
    {u"countEmpty", u"Vuoti"},
    {u"countNotEmpty", u"Non vuoti"},
    {u"percentNotEmpty", u"% compilati"},
    {u"countUnique", u"Valori unici"},
    {u"countChecked", u"Spuntati"},
    {u"percentChecked", u"% spuntati"},
    {u"sum", u"Somma"},
    {u"average", u"Media"},
    {u"min", u"Minimo"},
    {u"max", u"Massimo"},
    {u"earliest", u"Più vecchio"},
    {u"latest", u"Più recente"},
}};

// The technologist is one emoji: person, zero-width joiner, laptop.
// clang-format off
constexpr std::array<QStringView, 24> kWorkIcons = {
    u"📋", u"🗂️", u"📁", u"📌", u"📎", u"🧾",
    u"📊", u"📈", u"📉", u"🗃️", u"🧮", u"💼",
    u"🏢", u"🏷️", u"🔖", u"📦", u"🗓️", u"📅",
    u"⏱️", u"⏳", u"🧭", u"🗺️", u"🎯", u"🏁",
};
// One emoji may take several UTF-16 units, for example a surrogate pair plus a variation selector,
// so each entry must be handled as a whole string and never as a single character.
constexpr std::array<QStringView, 24> kProductIcons = {
    u"🚀", u"🛠️", u"⚙️", u"🔧", u"🧩", u"🧪",
    u"🔬", u"💡", u"✨", u"🔥", u"⚡", u"🌱",
    u"🌊", u"🏗️", u"⛰️", u"🐞", u"🔒", u"🔑",
    u"🧠", u"🤖", u"📱", u"💻", u"🖥️", u"🌐",
};
constexpr std::array<QStringView, 24> kPeopleIcons = {
    u"👥", u"🤝", u"🙋", u"💬", u"📞", u"📣",
    u"🗣️", u"✍️", u"📝", u"📖", u"🎓", u"🧑‍💻",
    u"👀", u"🙌", u"👍", u"❤️", u"⭐", u"🏆",
    u"🎉", u"☕", u"🍩", u"🧘", u"🎨", u"🎧",
};
constexpr std::array<QStringView, 24> kSymbolIcons = {
    u"✅", u"☑️", u"❗", u"❓", u"⚠️", u"🛑",
    u"🟢", u"🟡", u"🔴", u"🔵", u"🟣", u"🟠",
    u"⬜", u"🔶", u"🔷", u"💎", u"🧲", u"🧿",
    u"♻️", u"➕", u"🔁", u"🔗", u"📍", u"🚩",
};
// clang-format on

constexpr std::array<IconGroup, 4> kIconGroups = {{
    {u"Lavoro", kWorkIcons},
    {u"Prodotto", kProductIcons},
    {u"Persone", kPeopleIcons},
    {u"Simboli", kSymbolIcons},
}};

// Adjacent literals join into one string at compile time. Each list starts with one empty item,
// and the last list is a task list whose item is unchecked.
constexpr QStringView kCallTemplate = u"<h2>Contesto</h2><p></p>"
                                      u"<h2>Appunti</h2><ul><li><p></p></li></ul>"
                                      u"<h2>Decisioni</h2><ul><li><p></p></li></ul>"
                                      u"<h2>Action item</h2><ul data-type=\"taskList\"><li data-type=\"taskItem\" "
                                      u"data-checked=\"false\"><p></p></li></ul>";
// Differs from the call template in opening with a numbered agenda and a discussion paragraph; the
// decisions and action item sections are the same in both, so a change to one may be wanted in the
// other.
constexpr QStringView kMeetingTemplate = u"<h2>Agenda</h2><ol><li><p></p></li></ol>"
                                         u"<h2>Discussione</h2><p></p>"
                                         u"<h2>Decisioni</h2><ul><li><p></p></li></ul>"
                                         u"<h2>Action item</h2><ul data-type=\"taskList\"><li data-type=\"taskItem\" "
                                         u"data-checked=\"false\"><p></p></li></ul>";

} // namespace

std::span<const PaletteColor> palette() {
    return kPalette;
}

// Returns null for an unknown or empty id; callers that need something to draw with in any case
// can use colorTones instead.
const PaletteColor* paletteColor(QStringView id) {
    const auto it = std::find_if(kPalette.begin(), kPalette.end(), [id](const PaletteColor& c) { return c.id == id; });
    return it == kPalette.end() ? nullptr : &*it;
}

// Returning a reference means there must be a result for any id. The fallback is the first palette
// row, so `stone` has to stay first: an unknown id with dark set gives the background #222528.
const ColorTones& colorTones(QStringView id, bool dark) {
    const PaletteColor* color = paletteColor(id);
    if (!color)
        color = &kPalette.front();
    return dark ? color->dark : color->light;
}

QString randomColor() {
    // The upper bound is exclusive, so nine colours give an index from 0 to 8. The cast selects
    // the int overload of bounded.
    return kPalette[QRandomGenerator::global()->bounded(int(kPalette.size()))].id.toString();
}

std::span<const ColumnCategory> columnCategories() {
    return kColumnCategories;
}

const ColumnCategory* columnCategory(QStringView key) {
    // Going through the accessor gives findByKey a span from which it can deduce the entry type; a
    // std::array passed directly would not be converted during template deduction. The other keyed
    // lookups do the same.
    return findByKey(columnCategories(), key);
}

std::span<const CardPriority> cardPriorities() {
    return kCardPriorities;
}

// For example, "high" gives the entry with colour blush and weight 3, while "High" gives null.
const CardPriority* cardPriority(QStringView key) {
    return findByKey(cardPriorities(), key);
}

// The order is that of the table, from urgent down to low.
QStringList cardPriorityKeys() {
    return keysOf(cardPriorities());
}

std::span<const IconTerm> cardTypes() {
    return kCardTypes;
}

const IconTerm* cardType(QStringView key) {
    return findByKey(cardTypes(), key);
}

QStringList cardTypeKeys() {
    return keysOf(cardTypes());
}

std::span<const double> storyPoints() {
    return kStoryPoints;
}

std::span<const Term> workstreamRoles() {
    return kWorkstreamRoles;
}

const Term* workstreamRole(QStringView key) {
    return findByKey(workstreamRoles(), key);
}

std::span<const ColoredTerm> workstreamStates() {
    return kWorkstreamStates;
}

const ColoredTerm* workstreamState(QStringView key) {
    return findByKey(workstreamStates(), key);
}

std::span<const ColoredTerm> initiativeStates() {
    return kInitiativeStates;
}

// Keys are unique only within a table: "done" is also a column category, with a label but no
// colour, so the two lookups are not interchangeable.
const ColoredTerm* initiativeState(QStringView key) {
    return findByKey(initiativeStates(), key);
}

std::span<const Horizon> horizons() {
    return kHorizons;
}

const Horizon* horizon(QStringView key) {
    return findByKey(horizons(), key);
}

std::span<const IconTerm> noteKinds() {
    return kNoteKinds;
}

const IconTerm* noteKind(QStringView key) {
    return findByKey(noteKinds(), key);
}

std::span<const ColoredTerm> todoPriorities() {
    return kTodoPriorities;
}

// "urgent" is a card priority only, so it gives null here.
const ColoredTerm* todoPriority(QStringView key) {
    return findByKey(todoPriorities(), key);
}

std::span<const Term> propertyKinds() {
    return kPropertyKinds;
}

const Term* propertyKind(QStringView key) {
    return findByKey(propertyKinds(), key);
}

std::span<const Term> calculations() {
    return kCalculations;
}

const Term* calculation(QStringView key) {
    return findByKey(calculations(), key);
}

// Each group holds a span over its own static icon array, so copying a group copies no icons.
std::span<const IconGroup> iconGroups() {
    return kIconGroups;
}

// The kinds are compared literally here, apart from the note kind table, so a new row there gets
// an empty body until a branch is added. "note", "idea" and unknown kinds all reach the empty view
// at the end.
QStringView noteBodyTemplate(QStringView kind) {
    if (kind == u"call")
        return kCallTemplate;
    if (kind == u"meeting")
        return kMeetingTemplate;
    return {};
}

} // namespace velaro
