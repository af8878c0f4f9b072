/*
 * Checks how several starts on one data folder settle which of them runs. The first claim takes
 * the folder; a later one passes its file on, and the first instance announces it with
 * activationRequested. The instances live side by side in this process, so the order of the claim
 * calls decides their roles. The lock file velaro.lock is also prepared by hand, to stand for an
 * ended process and for a holder that does not answer.
 */
#include "app/instance/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace velaro;

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laterStartHandsItsFileToTheFirst_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("relative");
        QTest::newRow("nothing to open") << QString() << false;
        QTest::newRow("a backup, named relative to the folder it was started in")
            << QStringLiteral("backup velaro.json") << true;
    }

    void laterStartHandsItsFileToTheFirst() {
        QFETCH(QString, file);
        QFETCH(bool, relative);
        QTemporaryDir data;
        SingleInstance first(data.path());
        QCOMPARE(first.claim(QString()), SingleInstance::Role::First);
        QSignalSpy requests(&first, &SingleInstance::activationRequested);

        SingleInstance second(data.path());
        QCOMPARE(second.claim(file), SingleInstance::Role::HandedOver);
        // The request is received through the event loop, so the signal is awaited rather than
        // expected right after claim.
        QTRY_COMPARE(requests.size(), 1);
        // The path arrives absolute, since the first instance may run in another working directory
        // where the bare name would mean a different file. With nothing to open, an empty string
        // arrives.
        const QString expected = relative ? QDir::current().absoluteFilePath(file) : QString();
        QCOMPARE(requests.first().first().toString(), expected);
    }

    void otherFoldersRunSideBySide() {
        QTemporaryDir one;
        QTemporaryDir two;
        SingleInstance first(one.path());
        SingleInstance other(two.path());
        QCOMPARE(first.claim(QString()), SingleInstance::Role::First);
        QCOMPARE(other.claim(QString()), SingleInstance::Role::First);
        QVERIFY(SingleInstance::serverName(one.path()) != SingleInstance::serverName(two.path()));
    }

    void lockOfAnEndedProcessIsTakenOver() {
        QTemporaryDir data;
        // A lock left by a crash: as a lock is written, but by a process that has ended since.
        const QString path = QDir(data.path()).filePath(QStringLiteral("velaro.lock"));
        QByteArray written;
        {
            // The lock is real only inside this block: leaving it unlocks and removes the file, so
            // its content has to be read before.
            QLockFile own(path);
            QVERIFY(own.tryLock(0));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            written = file.readAll();
        }
        QProcess ended;
        ended.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(ended.waitForStarted());
        // Read while the process is running, because QProcess gives 0 once it has finished.
        const qint64 endedPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // QLockFile writes the process id on the first line. Only that line is replaced, so
        // "812\nrest" becomes "945\nrest" when the ended process had id 945.
        lock.write(QByteArray::number(endedPid) + written.mid(written.indexOf('\n')));
        lock.close();

        SingleInstance first(data.path());
        QCOMPARE(first.claim(QString()), SingleInstance::Role::First);
        // The second claim shows that the instance which took over the lock also answers later
        // starts.
        SingleInstance second(data.path());
        QCOMPARE(second.claim(QString()), SingleInstance::Role::HandedOver);
    }

    void heldLockWithNobodyAnsweringFailsWithAMessage() {
        QTemporaryDir data;
        // The holder is this living process, so the lock is not stale, yet nothing listens for a
        // handover.
        QLockFile held(QDir(data.path()).filePath(QStringLiteral("velaro.lock")));
        QVERIFY(held.tryLock(0));
        SingleInstance late(data.path());
        QCOMPARE(late.claim(QString()), SingleInstance::Role::Failed);
        QCOMPARE(late.failure(), QStringLiteral("Velaro è già aperto su questa cartella dei dati, ma non risponde."));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
