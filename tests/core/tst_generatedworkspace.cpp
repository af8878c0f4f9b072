#include "bench/WorkspaceGenerator.h"
#include "core/document/DocumentJson.h"
#include "core/document/DocumentReadPaths.h"
#include "core/store/DocumentDraft.h"

#include <QtTest>

#include <algorithm>

using namespace velaro;

namespace {

// A clock far from every generated instant: a field that a save left out would come back as this "now".
const ManualClock kLoadClock(4102444800000); // 2100-01-01

// The fields are positional and the seed comes last. Tests that change only the seed keep the same
// record counts, so differing bytes come from the content.
WorkspaceShape smallShape(quint64 seed = 1) {
    return {3, 300, 30, 60, 2, seed};
}

// Where two texts first differ, with some context: a byte comparison of half a megabyte says little otherwise.
QByteArray firstDifference(const QByteArray& expected, const QByteArray& actual) {
    // Passing both ends stops the scan at the shorter text, so a text that is a prefix of the
    // other reports its own length as the place of the difference.
    const auto mismatch = std::mismatch(expected.cbegin(), expected.cend(), actual.cbegin(), actual.cend());
    const qsizetype at = mismatch.first - expected.cbegin();
    // Starts up to 80 bytes before the difference. For a mismatch at byte 30 the subtraction gives
    // -50, which is raised to 0.
    const qsizetype from = std::max<qsizetype>(0, at - 80);
    return "at byte " + QByteArray::number(at) + "\nexpected …" + expected.mid(from, 160) + "\nactual   …" +
           actual.mid(from, 160);
}

template <class T> bool containsId(const RecordList<T>& records, const QString& id) {
    return std::any_of(records.cbegin(), records.cend(), [&](const Ptr<T>& r) { return r->id == id; });
}

template <class T> bool containsId(const QList<T>& values, const QString& id) {
    return std::any_of(values.cbegin(), values.cend(), [&](const T& v) { return v.id == id; });
}

// The lists of texts the cards hold, tags and property values alike: the lists a load may share.
QList<QStringList> cardTextLists(const WorkspaceDocument& document) {
    QList<QStringList> lists;
    for (const Ptr<Card>& card : document.cards) {
        lists.append(card->tags);
        for (const PropertyValues::Entry& entry : card->props) {
            if (const auto* texts = std::get_if<QStringList>(&entry.value)) {
                lists.append(*texts);
            }
        }
    }
    lists.removeIf([](const QStringList& list) { return list.isEmpty(); });
    return lists;
}

// Record by record: list equality looks at record identity, and these are two builds.
template <class T> bool sameRecords(const RecordList<T>& a, const RecordList<T>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Ptr<T>& x, const Ptr<T>& y) { return *x == *y; });
}

// A workspace with three large collections (cards, notes, todos).
QByteArray largeWorkspace() {
    return serializeDocument(generateWorkspace(WorkspaceShape{6, 7001, 2300, 4099, 2, 7}));
}

} // namespace

Q_DECLARE_METATYPE(velaro::WorkspaceShape)

// The document benchmarks measure generated workspaces: they must be canonical documents that a load and a save give
// back byte for byte, the same for the same seed, and hang together like a real workspace.
class TestGeneratedWorkspace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadAndSaveGiveBackTheSameBytes_data();
    void loadAndSaveGiveBackTheSameBytes();
    void contentExercisesEscapesNumbersAndNulls();
    void sameSeedSameBytes();
    void referencesPointAtExistingRecords();
    void threadsBuildTheSameDocument_data();
    void threadsBuildTheSameDocument();
    void splitReadingGivesTheWholeDocument_data();
    void splitReadingGivesTheWholeDocument();
    void repeatedTextsAreSharedAndEditedApart_data();
    void repeatedTextsAreSharedAndEditedApart();
    void repeatedListsAreSharedAndEditedApart_data();
    void repeatedListsAreSharedAndEditedApart();
};

void TestGeneratedWorkspace::loadAndSaveGiveBackTheSameBytes_data() {
    QTest::addColumn<WorkspaceShape>("shape");
    QTest::newRow("small workspace") << smallShape();
    QTest::newRow("another seed") << smallShape(20250304);
    QTest::newRow("no roadmaps or notes") << WorkspaceShape{2, 120, 0, 40, 0, 3};
    QTest::newRow("boards without cards") << WorkspaceShape{4, 0, 5, 0, 1, 4};
    // Every count is zero, so what is left to round-trip is what the generator writes regardless
    // of the shape.
    QTest::newRow("only people, workstreams and lists") << WorkspaceShape{0, 0, 0, 0, 0, 5};
}

void TestGeneratedWorkspace::loadAndSaveGiveBackTheSameBytes() {
    QFETCH(WorkspaceShape, shape);
    const QByteArray json = serializeDocument(generateWorkspace(shape));
    const DocumentParseResult loaded = parseDocument(json, kLoadClock);
    // A failed parse ends the test here with the parser's message, before the document is
    // dereferenced below.
    QVERIFY2(loaded.document, qPrintable(loaded.error));
    const QByteArray saved = serializeDocument(*loaded.document);
    QVERIFY2(saved == json, firstDifference(json, saved).constData());
    // Equal bytes alone would also pass if the generator made too few records, so the counts are
    // held against the requested shape.
    QCOMPARE(loaded.document->boards.size(), shape.boards);
    QCOMPARE(loaded.document->cards.size(), shape.cards);
    QCOMPARE(loaded.document->notes.size(), shape.notes);
    QCOMPARE(loaded.document->todos.size(), shape.todos);
    QCOMPARE(loaded.document->roadmaps.size(), shape.roadmaps);
}

void TestGeneratedWorkspace::contentExercisesEscapesNumbersAndNulls() {
    // What makes the round trip above worth something: text that needs escaping, numbers with fractions, nulls,
    // non-ASCII text and emoji, and the members that are written only when set.
    const QByteArray json = serializeDocument(generateWorkspace(smallShape()));
    // The raw strings hold the JSON text as written: the first piece is a backslash and a quote,
    // the second a backslash and the letter n. The last one needs a props object with at least one
    // key starting with p.
    for (const char* piece : {R"(\")", R"(\n)", R"(\\)", ":null", ".5,", ".25,", "“", "🚀", R"("isMe":true)",
                              R"("archived":true)", R"("hideDone":true)", R"("userId":)", R"("props":{"p)"}) {
        QVERIFY2(json.contains(piece), piece);
    }
}

void TestGeneratedWorkspace::sameSeedSameBytes() {
    const QByteArray first = serializeDocument(generateWorkspace(smallShape()));
    // Both workspaces come from the same process, so state carried over from one generation to the
    // next would show up here.
    QCOMPARE(serializeDocument(generateWorkspace(smallShape())), first);
    QVERIFY(serializeDocument(generateWorkspace(smallShape(2))) != first);
}

void TestGeneratedWorkspace::threadsBuildTheSameDocument_data() {
    QTest::addColumn<int>("threads");
    QTest::newRow("two threads") << 2;
    QTest::newRow("three threads (uneven parts)") << 3;
    QTest::newRow("the default") << documentReadThreads();
}

// Large collections are built on several threads: the records, their order and the bytes written again are those
// of a build on one thread.
void TestGeneratedWorkspace::threadsBuildTheSameDocument() {
    QFETCH(int, threads);
    const QByteArray json = largeWorkspace();
    const DocumentParseResult serial = parseDocument(json, kLoadClock, 1);
    const DocumentParseResult parallel = parseDocument(json, kLoadClock, threads);
    QVERIFY(serial.document && parallel.document);
    QCOMPARE(parallel.document->cards.size(), 7001);
    QVERIFY(sameRecords(parallel.document->cards, serial.document->cards));
    QVERIFY(sameRecords(parallel.document->notes, serial.document->notes));
    QVERIFY(sameRecords(parallel.document->todos, serial.document->todos));
    QVERIFY(sameRecords(parallel.document->boards, serial.document->boards));
    QCOMPARE(serializeDocument(*parallel.document), json);
}

void TestGeneratedWorkspace::splitReadingGivesTheWholeDocument_data() {
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("three threads (uneven parts)") << 3;
}

// A large file loads with the records of its large collections parsed one by one: the document is the one the
// whole text parsed at once gives.
void TestGeneratedWorkspace::splitReadingGivesTheWholeDocument() {
    QFETCH(int, threads);
    const QByteArray json = largeWorkspace();
    const DocumentParseResult whole =
        documentread::parseWhole(json, kLoadClock, 1, documentread::kLargeCollection, documentread::kChunkRecords);
    const std::optional<WorkspaceDocument> split = documentread::parseSplit(
        json, kLoadClock, threads, documentread::kLargeCollection, documentread::kChunkRecords);
    QVERIFY(whole.document && split);
    QCOMPARE(split->cards.size(), 7001);
    bool same = split->settings == whole.document->settings && split->extra == whole.document->extra;
    forEachCollection(
        [&](const char*, auto list) { same = same && sameRecords((*split).*list, (*whole.document).*list); });
    QVERIFY(same);
    QCOMPARE(serializeDocument(*split), json);
}

void TestGeneratedWorkspace::repeatedTextsAreSharedAndEditedApart_data() {
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("three threads") << 3;
}

// Reading keeps one buffer per repeated short text (a board id, a tag id); a record edited through a draft,
// even in place, changes its own copy only: the other records and the document it came from read as before.
void TestGeneratedWorkspace::repeatedTextsAreSharedAndEditedApart() {
    QFETCH(int, threads);
    const QByteArray json = serializeDocument(generateWorkspace(WorkspaceShape{4, 3000, 0, 0, 0, 11}));
    const DocumentParseResult loaded = parseDocument(json, kLoadClock, threads);
    QVERIFY(loaded.document);
    const WorkspaceDocument& document = *loaded.document;
    const auto tagged = std::find_if(document.cards.cbegin(), document.cards.cend(),
                                     [](const Ptr<Card>& c) { return !c->tags.isEmpty(); });
    QVERIFY(tagged != document.cards.cend());
    const Card& first = **tagged;
    const auto sibling = std::find_if(tagged + 1, document.cards.cend(), [&](const Ptr<Card>& c) {
        return c->boardId == first.boardId && c->tags.contains(first.tags[0]);
    });
    QVERIFY(sibling != document.cards.cend());
    const Card& other = **sibling;
    const QString boardId = other.boardId;
    const QString tag = first.tags[0];
    QCOMPARE(other.boardId.constData(), first.boardId.constData());
    QCOMPARE(other.tags[other.tags.indexOf(tag)].constData(), first.tags[0].constData());

    DocumentDraft draft(document);
    Card* edited = draft.edit<Card>(first.id);
    QVERIFY(edited);
    edited->boardId[0] = u'#';
    edited->tags[0][0] = u'#';
    const WorkspaceDocument after = std::move(draft).finish();

    const Card& editedAfter = *findCard(after, first.id);
    QCOMPARE(editedAfter.boardId, u'#' + boardId.mid(1));
    QCOMPARE(editedAfter.tags[0], u'#' + tag.mid(1));
    const Card& otherAfter = *findCard(after, other.id);
    QCOMPARE(otherAfter.boardId, boardId);
    QVERIFY(otherAfter.tags.contains(tag));
    QCOMPARE(first.boardId, boardId);
    QCOMPARE(first.tags[0], tag);
    QCOMPARE(serializeDocument(document), json);
}

void TestGeneratedWorkspace::repeatedListsAreSharedAndEditedApart_data() {
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("three threads") << 3;
}

// Equal lists of texts read on one thread share one buffer, so a workspace holds each distinct list once per
// reading thread; a card edited through a draft changes its own list only.
void TestGeneratedWorkspace::repeatedListsAreSharedAndEditedApart() {
    QFETCH(int, threads);
    const QByteArray json = serializeDocument(generateWorkspace(WorkspaceShape{4, 3000, 0, 0, 0, 11}));
    const DocumentParseResult loaded = parseDocument(json, kLoadClock, threads);
    QVERIFY(loaded.document);
    const WorkspaceDocument& document = *loaded.document;
    QHash<QStringList, QSet<const QString*>> buffers;
    for (const QStringList& list : cardTextLists(document)) {
        buffers[list].insert(list.constData());
    }
    QVERIFY2(buffers.size() * 2 < cardTextLists(document).size(), "the workspace repeats its lists");
    for (auto it = buffers.cbegin(); it != buffers.cend(); ++it) {
        QVERIFY2(it->size() <= threads, qPrintable(it.key().join(u',')));
    }

    // Two cards holding one buffer of tags: whichever thread read them, the first one's edit leaves the other's.
    QHash<const QString*, qsizetype> firstHolder;
    qsizetype tagged = -1;
    qsizetype sibling = -1;
    for (qsizetype i = 0; i < document.cards.size() && sibling < 0; ++i) {
        const QStringList& cardTags = document.cards.at(i)->tags;
        if (!cardTags.isEmpty()) {
            if (const auto holder = firstHolder.constFind(cardTags.constData()); holder != firstHolder.constEnd()) {
                tagged = *holder;
                sibling = i;
            } else {
                firstHolder.insert(cardTags.constData(), i);
            }
        }
    }
    QVERIFY(sibling >= 0);
    const Card& first = *document.cards.at(tagged);
    const QStringList tags = first.tags;
    DocumentDraft draft(document);
    Card* edited = draft.edit<Card>(first.id);
    QVERIFY(edited);
    edited->tags.append(QStringLiteral("added"));
    const WorkspaceDocument after = std::move(draft).finish();
    QCOMPARE(findCard(after, first.id)->tags, tags + QStringList{QStringLiteral("added")});
    QCOMPARE(findCard(after, document.cards.at(sibling)->id)->tags, tags);
    QCOMPARE(first.tags, tags);
    QCOMPARE(serializeDocument(document), json);
}

void TestGeneratedWorkspace::referencesPointAtExistingRecords() {
    const WorkspaceDocument document = generateWorkspace(smallShape());
    for (const Ptr<Card>& card : document.cards) {
        const Ptr<Board> board = findBoard(document, card->boardId);
        QVERIFY2(board, qPrintable(card->id));
        QVERIFY(board->column(card->status));
        for (const QString& tag : card->tags) {
            QVERIFY(board->tag(tag));
        }
        if (card->sprintId) {
            QCOMPARE(findSprint(document, *card->sprintId)->boardId, board->id);
        }
        if (card->ownerId) {
            QVERIFY(findPerson(document, *card->ownerId));
        }
        if (card->epicId) {
            QVERIFY(std::any_of(document.roadmaps.cbegin(), document.roadmaps.cend(),
                                [&](const Ptr<Roadmap>& r) { return containsId(r->items, *card->epicId); }));
        }
        for (const auto& [id, value] : card->props) {
            const PropertyDef* property = board->property(id);
            QVERIFY2(property, qPrintable(id));
            if (property->type == u"select" && !std::holds_alternative<std::monostate>(value)) {
                QVERIFY(containsId(property->options, toJson(value).toString()));
            }
        }
        QCOMPARE(card->completedAt.has_value(), isDoneStatus(*board, card->status));
    }
    for (const Ptr<Roadmap>& roadmap : document.roadmaps) {
        for (const Initiative& item : roadmap->items) {
            QVERIFY(containsId(roadmap->lanes, item.laneId));
        }
    }
    for (const Ptr<Note>& note : document.notes) {
        for (const QString& person : note->participants) {
            QVERIFY(findPerson(document, person));
        }
        QCOMPARE(note->meetingAt.has_value(), note->kind == u"call" || note->kind == u"meeting");
    }
    for (const Ptr<Todo>& todo : document.todos) {
        QVERIFY(!todo->listId || findTodoList(document, *todo->listId));
        QVERIFY(!todo->cardId || findCard(document, *todo->cardId));
        QVERIFY(!todo->noteId || findNote(document, *todo->noteId));
        QCOMPARE(todo->doneAt.has_value(), todo->done);
    }
    QVERIFY(findMe(document));
}

QTEST_GUILESS_MAIN(TestGeneratedWorkspace)
#include "tst_generatedworkspace.moc"
