#include "crashpayload.h"
#include "storefixture.h"

#include "storage/zipjournal.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <zip.h>

#include <csignal>
#include <functional>
#include <memory>

// A process killed at any moment of a save or an append leaves an archive that
// opens with every entry written before and the old or the new version of the
// one being written.
class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedSaverLeavesWholeArchive();
    void killedAppenderLeavesWholeArchive();

private:
    // Starts the child in `mode` 60 times, kills it at a random moment and
    // checks the archive each time; `check` returns how far the archive got.
    void killRepeatedly(const QString &mode, StoreFixture &f, const std::function<int()> &check);
};

void TestCrash::killRepeatedly(const QString &mode, StoreFixture &f, const std::function<int()> &check)
{
    const QString lock = f.dir.filePath(QStringLiteral("gndbmute.lock"));
    QRandomGenerator random(20261213);
    int previous = 0;
    int grew = 0;
    int interrupted = 0;
    for (int kill = 0; kill < 60; ++kill) {
        QProcess child;
        child.start(QStringLiteral(CRASH_CHILD), {mode, f.archive->databaseFile(), lock});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(30000)); // it has read the archive
        QTest::qWait(int(random.bounded(5, 120)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        interrupted += QFile::exists(ZipJournal::pathOf(f.path()));

        const int reached = check();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(reached >= previous);
        grew += reached > previous;
        previous = reached;
    }
    QVERIFY2(grew > 10, "the child hardly ever completed a write");
    QVERIFY2(interrupted > 0, "no kill fell inside a write in place");
}

void TestCrash::killedSaverLeavesWholeArchive()
{
    StoreFixture f;
    f.archive->setPassword(QStringLiteral("crash test"));
    killRepeatedly(QStringLiteral("save"), f, [&f] {
        TGnTbl *marker = f.table(QStringLiteral("Marker"), {}, {Fields::text(QStringLiteral("Text"), 40)});
        TGnTbl *growing = f.table(QStringLiteral("Growing"), {},
                                  {Fields::integer(QStringLiteral("Id")), Fields::text(QStringLiteral("Name"), 80)});
        [&] {
            QVERIFY2(marker->Open() && growing->Open(), qPrintable(growing->lastError().describe()));
            QCOMPARE(marker->text(u"Text"), QStringLiteral("written once"));
            QByteArray ballast;
            QVERIFY(!f.archive->readEntry(QStringLiteral("Ballast"), &ballast).isError());
            QCOMPARE(ballast, CrashPayload::ballast());
            QCOMPARE(growing->recordCount() % 25, 0); // whole saves only
            int expected = 1;
            for (growing->first(); !growing->eof(); growing->next(), ++expected) {
                QCOMPARE(growing->value(u"Id").toInt(), expected);
                QVERIFY(growing->text(u"Name").startsWith(QStringLiteral("row %1 ").arg(expected)));
            }
        }();
        const int rows = growing->recordCount();
        // Closing would save: drop the tables unsaved, as the next child reads the file.
        f.tables.clear();
        return rows;
    });
}

void TestCrash::killedAppenderLeavesWholeArchive()
{
    StoreFixture f;
    f.archive->setPassword(QStringLiteral("crash test"));
    killRepeatedly(QStringLiteral("append"), f, [&f] {
        QStringList names;
        [&] {
            // The store's own call undoes an interrupted write; libzip then reads it all.
            QVERIFY(!f.archive->entryNames(&names).isError());
            names.sort();
            int code = 0;
            const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
                zip_open(QFile::encodeName(f.path()).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), &zip_discard);
            QVERIFY2(archive || names.isEmpty(), "the archive does not open");
            for (int i = 1; i <= names.size(); ++i) {
                QCOMPARE(names.at(i - 1), CrashPayload::messageName(i));
                const QByteArray expected = CrashPayload::message(i);
                QByteArray read(expected.size() + 1, '\0');
                zip_file_t *file = zip_fopen_encrypted(archive.get(), qPrintable(names.at(i - 1)), 0, "crash test");
                QVERIFY(file);
                const zip_int64_t n = zip_fread(file, read.data(), zip_uint64_t(read.size()));
                zip_fclose(file);
                QCOMPARE(read.left(int(n)), expected);
            }
        }();
        return int(names.size());
    });
}

QTEST_GUILESS_MAIN(TestCrash)
#include "tst_crash.moc"
