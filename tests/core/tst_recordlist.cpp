/*
 * Checks a chunked list of shared records against a plain QList that receives the same edits. Both
 * lists hold the same record pointers and are compared through their ids, so a mismatch is one of
 * content or order. Copies taken before or between edits are read again afterwards, which shows
 * whether an edit to the list reached them. Two further tests pin equality by pointer and the
 * results of slices and lookups at and beyond the ends.
 */
#include "core/document/RecordList.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>

using namespace velaro;

namespace {

struct Item {
    int id = 0;
};

using Items = RecordList<Item>;
using Flat = QList<Ptr<Item>>;

// Makes a separate record for each entry. With from at 0 an id equals its index, which the tests
// below rely on; a count of 0 gives an empty list.
Flat numbered(int from, int count) {
    Flat items;
    for (int i = 0; i < count; ++i)
        items.append(std::make_shared<const Item>(Item{from + i}));
    return items;
}

// Copies the ids out, so the result no longer depends on the list and can serve as a snapshot.
QList<int> idsOf(const Items& items) {
    QList<int> ids;
    for (const Ptr<Item>& item : items)
        ids.append(item->id);
    return ids;
}

QList<int> idsOf(const Flat& items) {
    QList<int> ids;
    for (const Ptr<Item>& item : items)
        ids.append(item->id);
    return ids;
}

} // namespace

class TestRecordList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the _data slot first and then the slot of the same name once per row, so the
    // two names must stay paired.
    void editsMatchAFlatListAndSpareCopies_data();
    void editsMatchAFlatListAndSpareCopies();
    void randomEditsNeverReachEarlierCopies();
    void equalityLooksAtRecordIdentity();
    void slicesAndLookups();
};

// Each edit is applied to the chunked list and to a flat list; a copy taken before the edit must not change.
void TestRecordList::editsMatchAFlatListAndSpareCopies_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("edit");
    // An index for insert, remove and replace, the divisor for removeIf and the first index for
    // swap. Append, sort and clear do not read it.
    QTest::addColumn<int>("position");

    QTest::newRow("append to an empty list") << 0 << "append" << 0;
    // Many sizes sit near multiples of 64, where chunks meet: 64 entries fill one chunk, and 130
    // make two full ones and a third with two entries.
    QTest::newRow("append that opens a second chunk") << 64 << "append" << 64;
    QTest::newRow("insert at the front") << 130 << "insert" << 0;
    QTest::newRow("insert at the last place of a chunk") << 130 << "insert" << 63;
    QTest::newRow("insert at the first place of a chunk") << 130 << "insert" << 64;
    QTest::newRow("insert at the end") << 128 << "insert" << 128;
    QTest::newRow("remove the first") << 129 << "remove" << 0;
    QTest::newRow("remove across a chunk boundary") << 129 << "remove" << 64;
    QTest::newRow("remove the only one of the last chunk") << 129 << "remove" << 128;
    QTest::newRow("remove the last of a full list") << 64 << "remove" << 63;
    QTest::newRow("replace in the middle chunk") << 200 << "replace" << 100;
    QTest::newRow("remove every multiple of three") << 200 << "removeIf" << 3;
    QTest::newRow("removeIf matching nothing") << 200 << "removeIf" << 1000;
    QTest::newRow("removeIf matching everything") << 70 << "removeIf" << 1;
    // The partner index is size - position, here 150 - 10 = 140, so an entry of the first chunk
    // trades places with one of the third.
    QTest::newRow("swap across chunks") << 150 << "swap" << 10;
    QTest::newRow("sort descending") << 150 << "sort" << 0;
    QTest::newRow("clear") << 100 << "clear" << 0;
}

void TestRecordList::editsMatchAFlatListAndSpareCopies() {
    QFETCH(int, size);
    QFETCH(QString, edit);
    QFETCH(int, position);

    Flat flat = numbered(0, size);
    Items items(flat.cbegin(), flat.cend());
    const Items before = items;
    // Saved as plain ints before the edit; read only afterwards, the copy would have nothing to be
    // compared with.
    const QList<int> idsBefore = idsOf(before);
    const Ptr<Item> extra = std::make_shared<const Item>(Item{-1});
    // Divides by position, so a removeIf row needs a position other than 0. In rows for other
    // edits the lambda is never called.
    const auto multipleOf = [position](const Ptr<Item>& item) { return item->id % position == 0; };
    const auto descending = [](const Ptr<Item>& a, const Ptr<Item>& b) { return a->id > b->id; };

    if (edit == "append") {
        items.append(extra);
        flat.append(extra);
    } else if (edit == "insert") {
        items.insert(position, extra);
        flat.insert(position, extra);
    } else if (edit == "remove") {
        items.removeAt(position);
        flat.removeAt(position);
    } else if (edit == "replace") {
        items[position] = extra;
        flat[position] = extra;
    } else if (edit == "removeIf") {
        QCOMPARE(items.removeIf(multipleOf), flat.removeIf(multipleOf));
    } else if (edit == "swap") {
        items.swapItemsAt(position, size - position);
        flat.swapItemsAt(position, size - position);
    } else if (edit == "sort") {
        std::sort(items.begin(), items.end(), descending);
        std::sort(flat.begin(), flat.end(), descending);
    } else if (edit == "clear") {
        items.clear();
        flat.clear();
    }

    QCOMPARE(items.size(), flat.size());
    QCOMPARE(idsOf(items), idsOf(flat));
    QCOMPARE(idsOf(before), idsBefore);
    QCOMPARE(before.size(), qsizetype(idsBefore.size()));
    // Appending after the edit exercises the chunk bookkeeping the edit left behind.
    items.append(extra);
    flat.append(extra);
    QCOMPARE(idsOf(items), idsOf(flat));
    QCOMPARE(idsOf(before), idsBefore);
}

// A history of copies, each taken after a random edit: every copy must still hold what the list held then.
void TestRecordList::randomEditsNeverReachEarlierCopies() {
    // The fixed seed draws the same sequence on each run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    Items items;
    Flat flat;
    QList<Items> copies;
    QList<QList<int>> expected;
    int nextId = 0;
    for (int step = 0; step < 3000; ++step) {
        const int choice = int(random.bounded(10));
        // Made on each step, used or not, so no id occurs twice and an id equals the step that
        // made it.
        const Ptr<Item> record = std::make_shared<const Item>(Item{nextId++});
        // The upper limit of bounded is exclusive and must be above 0, hence the empty case.
        // Inserts therefore land before an existing entry, and append covers the end.
        const int position = flat.isEmpty() ? 0 : int(random.bounded(int(flat.size())));
        if (choice < 4 || flat.isEmpty()) {
            items.append(record);
            flat.append(record);
        } else if (choice < 6) {
            items.insert(position, record);
            flat.insert(position, record);
        } else if (choice < 8) {
            items.removeAt(position);
            flat.removeAt(position);
        } else if (choice < 9) {
            items[position] = record;
            flat[position] = record;
        } else {
            const int divisor = 5 + int(random.bounded(20));
            const auto matches = [divisor](const Ptr<Item>& item) { return item->id % divisor == 0; };
            QCOMPARE(items.removeIf(matches), flat.removeIf(matches));
        }
        // Steps 0, 7, 14 up to 2996 give 429 copies, each paired by index with the ids the flat
        // list held at that step.
        if (step % 7 == 0) {
            copies.append(items);
            expected.append(idsOf(flat));
        }
    }
    QCOMPARE(idsOf(items), idsOf(flat));
    for (qsizetype i = 0; i < copies.size(); ++i)
        QCOMPARE(idsOf(copies[i]), expected[i]);
}

void TestRecordList::equalityLooksAtRecordIdentity() {
    const Flat flat = numbered(0, 100);
    const Items a(flat.cbegin(), flat.cend());
    Items b(flat.cbegin(), flat.cend()); // same records, storage of its own
    QVERIFY(a == b);

    // Keeps the first record so that the same pointer can be put back below, which makes the lists
    // equal again.
    const Ptr<Item> original = b[70];
    b[70] = std::make_shared<const Item>(Item{70}); // equal content, another record
    QVERIFY(!(a == b));
    b[70] = original;
    QVERIFY(a == b);

    // Dropping the last entry leaves 99 matching pointers, so only the length tells the lists
    // apart.
    Items shorter = a;
    shorter.removeAt(99);
    QVERIFY(!(a == shorter));
    QVERIFY(Items() == Items());
}

void TestRecordList::slicesAndLookups() {
    const Flat flat = numbered(0, 150);
    const Items items(flat.cbegin(), flat.cend());
    QCOMPARE(idsOf(items.first(3)), QList<int>({0, 1, 2}));
    QCOMPARE(idsOf(items.last(2)), QList<int>({148, 149}));
    // Covers indexes 63 to 65, so the slice crosses from the first chunk into the second.
    QCOMPARE(idsOf(items.sliced(63, 3)), QList<int>({63, 64, 65}));
    // Asks for 10 entries where two remain, and gets those two.
    QCOMPARE(idsOf(items.mid(148, 10)), QList<int>({148, 149}));
    QCOMPARE(items.indexOf(flat[129]), qsizetype(129));
    // The search compares pointers: a new record with id 5 is not found, although the list has an
    // entry with that id.
    QCOMPARE(items.indexOf(std::make_shared<const Item>(Item{5})), qsizetype(-1));
    // An index past the end or below 0 yields a null pointer.
    QCOMPARE(items.value(150), Ptr<Item>());
    QCOMPARE(items.value(-1), Ptr<Item>());
    QCOMPARE(items.value(64), flat[64]);
    QCOMPARE(items.last()->id, 149);
    QCOMPARE(std::find_if(items.cbegin(), items.cend(), [](const Ptr<Item>& i) { return i->id == 100; }) -
                 items.cbegin(),
             qsizetype(100));
}

QTEST_GUILESS_MAIN(TestRecordList)
#include "tst_recordlist.moc"
