#include "storefixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

// A process killed at any moment of a save leaves the old or the new archive.
class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedSaverLeavesWholeArchive();
};

void TestCrash::killedSaverLeavesWholeArchive()
{
    StoreFixture f;
    f.archive->setPassword(QStringLiteral("crash test"));
    const QString base = f.archive->databaseFile();
    const QString lock = f.dir.filePath(QStringLiteral("gndbmute.lock"));
    QRandomGenerator random(20261213);
    int previous = 0;
    int grew = 0;
    for (int kill = 0; kill < 60; ++kill) {
        QProcess child;
        child.start(QStringLiteral(CRASH_CHILD), {base, lock});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000)); // it has read the archive
        QTest::qWait(int(random.bounded(5, 120)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        TGnTbl *marker = f.table(QStringLiteral("Marker"), {}, {Fields::text(QStringLiteral("Text"), 40)});
        TGnTbl *growing = f.table(QStringLiteral("Growing"), {},
                                  {Fields::integer(QStringLiteral("Id")), Fields::text(QStringLiteral("Name"), 80)});
        QVERIFY2(marker->Open() && growing->Open(), qPrintable(growing->lastError().describe()));
        QCOMPARE(marker->text(u"Text"), QStringLiteral("written once"));
        const int rows = growing->recordCount();
        QVERIFY(rows >= previous);
        QCOMPARE(rows % 25, 0); // whole saves only
        int expected = 1;
        for (growing->first(); !growing->eof(); growing->next(), ++expected) {
            QCOMPARE(growing->value(u"Id").toInt(), expected);
            QVERIFY(growing->text(u"Name").startsWith(QStringLiteral("row %1 ").arg(expected)));
        }
        grew += rows > previous;
        previous = rows;
        // Closing would save: drop the tables unsaved, as the next child reads the file.
        f.tables.clear();
    }
    QVERIFY2(grew > 10, "the child hardly ever completed a save");
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
