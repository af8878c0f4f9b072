#include "core/palette/PaletteCatalog.h"

#include "core/domain/Vocabularies.h"
#include "core/util/Text.h"

#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <vector>

namespace velaro {

namespace {

// A hash of one character, or of a run of two or three neighbouring characters, of a folded text.
quint32 featureHash(QStringView run) {
    quint32 hash = 2166136261u ^ quint32(run.size());
    for (const QChar c : run) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    hash ^= hash >> 15;
    hash *= 0x2c1b3c6du;
    return hash ^ (hash >> 12);
}

// The characters of a text as 64 bits: a label lacking a bit of the query lacks one of its characters.
quint64 characterMask(QStringView text) {
    quint64 mask = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        mask |= quint64(1) << (featureHash(text.sliced(i, 1)) % 64);
    return mask;
}

// What a query needs of a text: its characters (for any match), and its runs of two and three (for a substring).
struct QueryFeatures {
    quint64 characterMask = 0;
    QList<quint32> characters;
    QList<quint32> runs;
};

QueryFeatures queryFeatures(QStringView query) {
    QueryFeatures features;
    features.characterMask = characterMask(query);
    for (qsizetype i = 0; i < query.size(); ++i) {
        features.characters.append(featureHash(query.sliced(i, 1)));
        for (qsizetype length = 2; length <= 3 && i + length <= query.size(); ++length)
            features.runs.append(featureHash(query.sliced(i, length)));
    }
    return features;
}

} // namespace

// The characters and the runs of two and three characters of a folded text, hashed into a bit set sized to the
// text. A text lacking a character of the query cannot match it at all; lacking a run, it cannot hold it.
class PaletteDigest {
public:
    PaletteDigest() = default;
    explicit PaletteDigest(QStringView text) {
        const qsizetype bits = std::clamp<qsizetype>(std::bit_ceil(quint64(text.size()) * 4), 256, 32768);
        m_words.assign(size_t(bits / 64), 0);
        m_mask = quint32(bits - 1);
        for (qsizetype i = 0; i < text.size(); ++i) {
            for (qsizetype length = 1; length <= 3 && i + length <= text.size(); ++length)
                set(featureHash(text.sliced(i, length)));
        }
    }

    // False only when the text surely lacks one of the features.
    bool mayHave(const QList<quint32>& features) const {
        return std::all_of(features.begin(), features.end(), [this](quint32 feature) {
            const quint32 index = feature & m_mask;
            return (m_words[index / 64] >> (index % 64)) & 1;
        });
    }

private:
    void set(quint32 feature) {
        const quint32 index = feature & m_mask;
        m_words[index / 64] |= quint64(1) << (index % 64);
    }

    std::vector<quint64> m_words;
    quint32 m_mask = 0;
};

struct PaletteSearchText {
    QString label; // folded
    quint64 labelCharacters = 0;
    QString body; // folded plain text; empty when the candidate has no body
    PaletteDigest bodyDigest;
};

namespace {

// What the catalog relies on of fuzzyScore: the best score is 130; a substring's position counts only up to 50
// characters in, so one starting further scores 50 wherever it starts; a subsequence scores 40 minus the
// characters skipped.
constexpr int kBestFuzzyScore = 130;
constexpr int kFarSubstringScore = 50;
constexpr qsizetype kPositionReach = 50;
constexpr int kBestSubsequenceScore = 40;
// Past this many skipped characters a body's subsequence stays within the cut, so only the body's first characters
// can lift a candidate by a subsequence.
constexpr qsizetype kSubsequenceReach = 6;
static_assert(PaletteCatalog::kBodyWeight * (kBestSubsequenceScore - (kSubsequenceReach + 1)) <=
              PaletteCatalog::kMinScore);
static_assert(PaletteCatalog::kBodyWeight * (kBestSubsequenceScore - kSubsequenceReach) > PaletteCatalog::kMinScore);

// Whether a folded label can score above the floor: it holds the query, or its subsequence match, which skips at
// least the characters before the query's first one, could still beat the floor.
bool labelMayBeat(const QString& label, const QString& query, double floor) {
    if (label.contains(query))
        return true;
    const qsizetype first = label.indexOf(query.front());
    return first >= 0 && PaletteCatalog::kLabelWeight * (kBestSubsequenceScore - first) > floor;
}

// fuzzyScore of a folded query in a folded body, exact wherever the weighted result is above `floor` (at least the
// cut): a body is read past its first characters only when a substring far in could still beat the floor, and only
// when it may hold the query at all.
int bodyScore(const QString& query, const QueryFeatures& features, const PaletteSearchText& text, double floor) {
    const QString& body = text.body;
    if (body.isEmpty() || !text.bodyDigest.mayHave(features.characters))
        return 0;
    const bool mayHold = text.bodyDigest.mayHave(features.runs);
    // A window that ends with the first occurrence and starts at most kPositionReach before it scores like the body.
    const auto window = [&](qsizetype at) {
        const qsizetype from = at - std::min(at, kPositionReach);
        return fuzzyScore(query, QString::fromRawData(body.constData() + from, at - from + query.size()));
    };
    const qsizetype near = std::min(body.size(), kPositionReach + query.size());
    if (mayHold) {
        const qsizetype at = QStringView(body).first(near).indexOf(query);
        if (at >= 0)
            return window(at);
        if (PaletteCatalog::kBodyWeight * kFarSubstringScore > floor) {
            const qsizetype far = body.indexOf(query, kPositionReach + 1);
            if (far >= 0)
                return window(far);
        }
    }
    if (PaletteCatalog::kBodyWeight * kBestSubsequenceScore <= floor)
        return 0;
    const qsizetype head = std::min(body.size(), query.size() + kSubsequenceReach);
    return fuzzyScore(query, QString::fromRawData(body.constData(), head));
}

std::shared_ptr<const PaletteSearchText> searchText(const QString& label, const QString& bodyHtml) {
    auto text = std::make_shared<PaletteSearchText>();
    text->label = foldText(label);
    text->labelCharacters = characterMask(text->label);
    if (!bodyHtml.isEmpty()) {
        text->body = foldText(htmlToText(bodyHtml));
        text->bodyDigest = PaletteDigest(text->body);
    }
    return text;
}

PaletteAction navigateTo(const Route& route) {
    return {PaletteCommand::Navigate, route, {}};
}

PaletteAction command(PaletteCommand command, const QString& target = {}) {
    return {command, {}, target};
}

QString orUntitled(const QString& title) {
    return title.isEmpty() ? QStringLiteral("Senza titolo") : title;
}

PaletteItem cardItem(const Card& card, const Board* board, const QString& section) {
    PaletteItem item;
    item.id = QStringLiteral("card-") + card.id;
    item.section = section;
    item.label = orUntitled(card.title);
    if (board) {
        item.sub = board->title;
        item.icon = board->icon;
    }
    item.action = command(PaletteCommand::OpenCard, card.id);
    return item;
}

QString todoListOf(const Todo& todo) {
    if (todo.done)
        return QStringLiteral("done");
    return todo.listId && !todo.listId->isEmpty() ? *todo.listId : QStringLiteral("inbox");
}

QString noteIcon(const QString& kind) {
    const IconTerm* term = noteKind(kind);
    return (term ? term->icon : noteKind(u"note")->icon).toString();
}

PaletteItem questionItem(const QString& question) {
    PaletteItem item;
    item.id = QStringLiteral("ask-q");
    item.section = QStringLiteral("Assistente");
    item.label = QStringLiteral("Chiedi a Velaro: “%1”").arg(question);
    item.icon = QStringLiteral("✨");
    item.action = command(PaletteCommand::Ask, question);
    return item;
}

// A question goes first when it reads like one: it ends with "?" or has at least four words.
bool looksLikeQuestion(const QString& trimmed) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return trimmed.endsWith(u'?') || trimmed.split(blanks, Qt::SkipEmptyParts).size() >= 4;
}

} // namespace

QString modifierLabel(const QString& platform) {
    static const QRegularExpression apple(QStringLiteral("mac|iphone|ipad"), QRegularExpression::CaseInsensitiveOption);
    return platform.contains(apple) ? QStringLiteral("⌘") : QStringLiteral("Ctrl");
}

QList<PaletteItem> fixedPaletteItems(const QString& modifier) {
    const auto item = [&](const char* id, const char* section, const char* label, const char* icon, const char* hintKey,
                          PaletteAction action) {
        PaletteItem entry;
        entry.id = QString::fromUtf8(id);
        entry.section = QString::fromUtf8(section);
        entry.label = QString::fromUtf8(label);
        entry.icon = QString::fromUtf8(icon);
        if (*hintKey)
            entry.hint = modifier + QString::fromUtf8(hintKey);
        entry.action = std::move(action);
        return entry;
    };
    return {
        item("a-call", "Azioni", "Nuova nota di call", "📞", "⇧N",
             command(PaletteCommand::CreateNote, QStringLiteral("call"))),
        item("a-note", "Azioni", "Nuova nota", "📝", "", command(PaletteCommand::CreateNote, QStringLiteral("note"))),
        item("a-todo", "Azioni", "Nuovo todo", "✅", "⇧T", command(PaletteCommand::OpenQuickTodo)),
        item("a-transcript", "Assistente", "Importa trascrizione riunione (Teams, Meet)", "🎙️", "",
             command(PaletteCommand::OpenTranscriptImport)),
        item("a-ask", "Assistente", "Chiedi a Velaro…", "💬", "", command(PaletteCommand::Ask)),
        item("a-board", "Azioni", "Nuova board", "📋", "", command(PaletteCommand::NewBoard)),
        item("a-ws", "Azioni", "Nuovo workstream", "🌊", "", command(PaletteCommand::CreateWorkstream)),
        item("a-rm", "Azioni", "Nuova roadmap", "🗺️", "", command(PaletteCommand::CreateRoadmap)),
        item("g-home", "Vai a", "Oggi", "☀️", "1", navigateTo(Route::home())),
        item("g-todo", "Vai a", "Todo", "☑️", "2", navigateTo(Route::todo())),
        item("g-notes", "Vai a", "Note e call", "📓", "3", navigateTo(Route::notes())),
        item("g-set", "Vai a", "Impostazioni", "⚙️", ",", navigateTo(Route::settings())),
        item("a-theme", "Azioni", "Cambia tema chiaro / scuro", "🌓", "", command(PaletteCommand::ToggleTheme)),
        item("a-keys", "Azioni", "Scorciatoie da tastiera", "⌨️", "/", command(PaletteCommand::ShowShortcuts)),
    };
}

QString nextTheme(const QString& theme, bool systemPrefersDark) {
    const bool darkNow = theme == u"dark" || (theme != u"light" && systemPrefersDark);
    return darkNow ? QStringLiteral("light") : QStringLiteral("dark");
}

double paletteScore(const QString& query, const PaletteItem& item) {
    double score = PaletteCatalog::kLabelWeight * fuzzyScore(query, item.label);
    if (!item.body.isEmpty())
        score = std::max(score, PaletteCatalog::kBodyWeight * fuzzyScore(query, item.body));
    return score;
}

PaletteCatalog::Candidate PaletteCatalog::candidate(PaletteItem item, const QString& bodyHtml,
                                                    std::shared_ptr<const PaletteSearchText> text) {
    const quint64 characters = text->labelCharacters;
    return {std::move(item), bodyHtml, std::move(text), characters};
}

PaletteCatalog::PaletteCatalog(const QString& modifier) {
    for (PaletteItem& item : fixedPaletteItems(modifier)) {
        auto text = searchText(item.label, {});
        m_fixed.append(candidate(std::move(item), {}, std::move(text)));
    }
}

void PaletteCatalog::setDocument(const WorkspaceDocument& doc) {
    // The same records as last time (compared by identity): the candidates stand as they are.
    if (m_hasDocument && doc == m_doc) {
        return;
    }
    m_hasDocument = true;
    m_doc = doc;
    m_boards.clear();
    for (const Ptr<Board>& board : doc.boards) {
        if (!m_boards.contains(board->id))
            m_boards.insert(board->id, board);
    }

    // A record's candidate is made again only when the record (or, for a card, its board) is another one: after
    // an edit only the edited records are converted, folded and digested.
    decltype(m_cache) cache;
    cache.reserve(m_cache.size());
    m_records.clear();
    m_records.reserve(m_cache.size());
    const auto add = [&](const std::shared_ptr<const void>& owner, const void* key, const void* context,
                         const auto& make) {
        auto cached = m_cache.constFind(key);
        if (cached == m_cache.cend() || cached->context != context) {
            auto [entry, html] = make();
            auto text = searchText(entry.label, html);
            cached = cache.insert(key, {owner, context, candidate(std::move(entry), html, std::move(text))});
        } else {
            cache.insert(key, *cached);
        }
        m_records.append(cached->candidate);
    };
    const auto item = [](const QString& id, const char* section, const QString& label, const QString& icon,
                         PaletteAction action, const QString& sub = {}) {
        PaletteItem entry;
        entry.id = id;
        entry.section = QString::fromUtf8(section);
        entry.label = label;
        entry.sub = sub;
        entry.icon = icon;
        entry.action = std::move(action);
        return entry;
    };
    using Made = std::pair<PaletteItem, QString>;

    for (const Ptr<Workstream>& workstream : doc.workstreams) {
        add(workstream, workstream.get(), nullptr, [&] {
            return Made{item(QStringLiteral("ws-") + workstream->id, "Workstream", workstream->name, workstream->icon,
                             navigateTo(Route::workstream(workstream->id))),
                        {}};
        });
    }
    for (const Ptr<Board>& board : doc.boards) {
        add(board, board.get(), nullptr, [&] {
            return Made{item(QStringLiteral("board-") + board->id, "Board", board->title, board->icon,
                             navigateTo(Route::board(board->id))),
                        {}};
        });
    }
    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        add(roadmap, roadmap.get(), nullptr, [&] {
            return Made{item(QStringLiteral("roadmap-") + roadmap->id, "Roadmap", roadmap->title, roadmap->icon,
                             navigateTo(Route::roadmap(roadmap->id))),
                        {}};
        });
    }
    for (const Ptr<Roadmap>& roadmap : doc.roadmaps) {
        // An initiative lives inside its roadmap record, which keeps its address while the roadmap is unchanged.
        for (const Initiative& initiative : roadmap->items) {
            add(roadmap, &initiative, roadmap.get(), [&] {
                return Made{item(QStringLiteral("init-") + initiative.id, "Iniziative", initiative.title,
                                 QStringLiteral("🗺️"), navigateTo(Route::roadmap(roadmap->id)), roadmap->title),
                            {}};
            });
        }
    }
    for (const Ptr<Card>& card : doc.cards) {
        if (card->isArchived())
            continue;
        const Board* board = m_boards.value(card->boardId).get();
        add(card, card.get(), board, [&] {
            return Made{cardItem(*card, board, QStringLiteral("Card")), card->description};
        });
    }
    for (const Ptr<Note>& note : doc.notes) {
        add(note, note.get(), nullptr, [&] {
            return Made{item(QStringLiteral("note-") + note->id, "Note", orUntitled(note->title), noteIcon(note->kind),
                             navigateTo(Route::notes(note->id))),
                        note->content};
        });
    }
    for (const Ptr<Todo>& todo : doc.todos) {
        add(todo, todo.get(), nullptr, [&] {
            return Made{item(QStringLiteral("todo-") + todo->id, "Todo", todo->title, QStringLiteral("☑️"),
                             navigateTo(Route::todo(todoListOf(*todo))),
                             todo->done ? QStringLiteral("completato") : QString()),
                        {}};
        });
    }
    for (const Ptr<Person>& person : doc.people) {
        add(person, person.get(), nullptr, [&] {
            return Made{item(QStringLiteral("person-") + person->id, "Persone", person->name, QStringLiteral("👤"),
                             navigateTo(Route::settings()), person->role),
                        {}};
        });
    }
    m_cache = std::move(cache);
}

PaletteItem PaletteCatalog::withBody(const Candidate& candidate) const {
    PaletteItem item = candidate.item;
    item.body = htmlToText(candidate.bodyHtml);
    return item;
}

QList<PaletteItem> PaletteCatalog::candidates() const {
    QList<PaletteItem> items;
    for (const QList<Candidate>* list : {&m_fixed, &m_records}) {
        for (const Candidate& candidate : *list)
            items.append(withBody(candidate));
    }
    return items;
}

QList<PaletteItem> PaletteCatalog::recentCardItems() const {
    // Most recently updated first; cards updated at the same instant keep their document order.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < m_doc.cards.size(); ++i) {
        if (!m_doc.cards[i]->isArchived())
            order.append(i);
    }
    const qsizetype count = std::min<qsizetype>(kRecentCards, order.size());
    std::partial_sort(order.begin(), order.begin() + count, order.end(), [&](qsizetype a, qsizetype b) {
        const qint64 updatedA = m_doc.cards[a]->updatedAt;
        const qint64 updatedB = m_doc.cards[b]->updatedAt;
        return updatedA != updatedB ? updatedA > updatedB : a < b;
    });
    QList<PaletteItem> items;
    for (qsizetype i = 0; i < count; ++i) {
        const Card& card = *m_doc.cards[order[i]];
        items.append(cardItem(card, m_boards.value(card.boardId).get(), QStringLiteral("Card recenti")));
    }
    return items;
}

QList<PaletteItem> PaletteCatalog::items(const QString& query) const {
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) {
        QList<PaletteItem> items;
        for (const Candidate& candidate : m_fixed.first(5))
            items.append(candidate.item);
        items += recentCardItems();
        for (const Candidate& candidate : m_fixed.sliced(5))
            items.append(candidate.item);
        return items;
    }

    // The same score as paletteScore, on the texts folded in advance. The best results are kept as they come (a
    // later candidate must score more than the worst kept one to displace it, ties going to the earlier one), and
    // what can no longer enter the results is not computed.
    const QString folded = foldText(trimmed);
    const QueryFeatures features = queryFeatures(folded);
    // A query that folds to nothing scores 1 everywhere: within the cut.
    const QList<const QList<Candidate>*> lists =
        folded.isEmpty() ? QList<const QList<Candidate>*>() : QList{&m_fixed, &m_records};
    struct Hit {
        double score;
        qsizetype order;
        const Candidate* candidate;
    };
    const auto better = [](const Hit& a, const Hit& b) {
        return a.score != b.score ? a.score > b.score : a.order < b.order;
    };
    std::vector<Hit> hits; // a heap with the worst kept hit on top
    qsizetype order = 0;
    for (const QList<Candidate>* list : lists) {
        for (const Candidate& candidate : *list) {
            const double floor = qsizetype(hits.size()) < kMaxResults ? kMinScore : hits.front().score;
            if (floor >= kLabelWeight * kBestFuzzyScore)
                break;
            const PaletteSearchText& text = *candidate.text;
            double score = 0;
            if ((candidate.labelCharacters & features.characterMask) == features.characterMask &&
                labelMayBeat(text.label, folded, floor))
                score = kLabelWeight * fuzzyScore(folded, text.label);
            if (kBodyWeight * kBestFuzzyScore > std::max(score, floor))
                score = std::max(score, kBodyWeight * bodyScore(folded, features, text, std::max(score, floor)));
            if (score > floor) {
                if (qsizetype(hits.size()) == kMaxResults) {
                    std::pop_heap(hits.begin(), hits.end(), better);
                    hits.pop_back();
                }
                hits.push_back({score, order, &candidate});
                std::push_heap(hits.begin(), hits.end(), better);
            }
            ++order;
        }
    }
    std::sort(hits.begin(), hits.end(), better);

    QList<PaletteItem> items;
    for (const Hit& hit : std::as_const(hits)) {
        items.append(withBody(*hit.candidate));
        items.last().score = hit.score;
    }
    if (trimmed.size() >= 3) {
        if (looksLikeQuestion(trimmed))
            items.prepend(questionItem(trimmed));
        else
            items.append(questionItem(trimmed));
    }
    return items;
}

QList<PaletteItem> paletteItems(const WorkspaceDocument& doc, const QString& query, const QString& modifier) {
    PaletteCatalog catalog(modifier);
    catalog.setDocument(doc);
    return catalog.items(query);
}

} // namespace velaro
