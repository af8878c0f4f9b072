/*
 * Checks that search texts warmed on the thread pool match those cardSearchText makes, and that a
 * warming whose context object is gone hands nothing over. Both tests use the one shared cache, so
 * they compare its size with a count taken beforehand.
 */
#include "core/query/CardSearchText.h"

#include <QCoreApplication>
#include <QtTest>

using namespace velaro;

namespace {

Ptr<Card> card(const QString& id, const QString& title, const QString& description = {}) {
    Card c;
    c.id = id;
    c.title = title;
    c.description = description;
    return makeRecord<Card>(c);
}

} // namespace

class TestCardSearchCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The texts made on the thread pool are the ones the cache would make itself, and a card changed since (a new
    // record) gets its own text, not the warmed one of its old record.
    void warmedTextsAreTheCardsOwn() {
        const RecordList<Card> cards{card(QStringLiteral("a"), QStringLiteral("Città"), QStringLiteral("<p>Ré</p>")),
                                     card(QStringLiteral("b"), QStringLiteral("Report Q1"))};
        QObject context;
        bool done = false;
        const size_t before = sharedCardSearchCache().size();
        warmCardSearchCache(cards, &context, [&] { done = true; });
        // QTRY_VERIFY runs the event loop while it waits, so the handover can arrive.
        QTRY_VERIFY(done);
        QCOMPARE(sharedCardSearchCache().size(), before + 2);
        for (const Ptr<Card>& each : cards) {
            QCOMPARE(sharedCardSearchCache().searchText(each), cardSearchText(*each));
        }
        // Case and accents are folded and the tags dropped.
        QCOMPARE(sharedCardSearchCache().searchText(cards[0]), QStringLiteral("citta re"));
        const Ptr<Card> renamed = card(QStringLiteral("a"), QStringLiteral("Milano"));
        // Same id, new record. Without a description the separating space still ends the text.
        QCOMPARE(sharedCardSearchCache().searchText(renamed), QStringLiteral("milano "));
    }

    void aContextGoneBeforeTheHandoverReceivesNothing() {
        const RecordList<Card> cards{card(QStringLiteral("c"), QStringLiteral("Orfano"))};
        const size_t before = sharedCardSearchCache().size();
        bool done = false;
        {
            QObject context;
            warmCardSearchCache(cards, &context, [&] { done = true; });
        }
        // Waiting for the pool and then running queued events gives a late handover its chance;
        // otherwise the checks could pass merely because it was still pending.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!done);
        QCOMPARE(sharedCardSearchCache().size(), before);
    }
};

QTEST_MAIN(TestCardSearchCache)
#include "tst_cardsearchcache.moc"
