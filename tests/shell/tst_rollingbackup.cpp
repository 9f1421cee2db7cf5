/*
 * Tests RollingBackup::run and the Session day-folder naming it copies into. Each test builds an
 * application folder in a QTemporaryDir, with user archives under dat/, and runs the backup for a
 * fixed Sunday. It then checks file sizes in the day folder, where sizeOf gives -1 for a file that
 * is absent. The cases cover which folder a day uses, when an earlier copy of the day is kept
 * aside, photo and note archives, a user's own data folder, unsafe names, and an archive left
 * mid-write.
 */
#include "shell/rollingbackup.h"
#include "shell/session.h"
#include "storage/ziparchive.h"
#include "../storage/interruptedwrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates the parent folders, then writes size bytes of fill. The tests use 'o' for copies that
// were already in the day folder, so those files are told apart from fresh ones.
void writeFile(const QString &path, qsizetype size, char fill = 'x')
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, fill));
}

// Gives -1 for a file that doesn't exist, so an absent file differs from an empty one.
qint64 sizeOf(const QString &path)
{
    return QFileInfo(path).exists() ? QFileInfo(path).size() : -1;
}

// Day digit 1, so its copies go to dat/day1/.
const QDate Sunday(2026, 12, 13);

} // namespace

class TestRollingBackup : public QObject
{
    Q_OBJECT

private slots:
    void dayFolders_data();
    void dayFolders();
    void shrunkenArchiveKeepsTheLargerCopy_data();
    void shrunkenArchiveKeepsTheLargerCopy();
    void photoAndNotes();
    void ownDataFolderAndUnsafeNames();
    void interruptedWriteIsUndoneBeforeTheCopy();
};

void TestRollingBackup::dayFolders_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("digit");
    QTest::newRow("Sunday") << Sunday << 1;
    QTest::newRow("Monday") << Sunday.addDays(1) << 2;
    QTest::newRow("Saturday") << Sunday.addDays(6) << 7;
    // Sunday is 1 and Saturday is 7, and a week later the digit is 1 again, so seven folders are
    // reused week after week.
    QTest::newRow("a week later") << Sunday.addDays(7) << 1;
}

void TestRollingBackup::dayFolders()
{
    QFETCH(QDate, day);
    QFETCH(int, digit);
    QCOMPARE(Session::dayDigit(day), digit);
    // For example, Monday with "/data/" gives "/data/dat/day2/".
    QCOMPARE(Session::dayFolder(QStringLiteral("/data/"), day), QStringLiteral("/data/dat/day%1/").arg(digit));
}

void TestRollingBackup::shrunkenArchiveKeepsTheLargerCopy_data()
{
    QTest::addColumn<int>("dayCopy");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("keptAside"); // -1: no copy kept aside
    // Three quarters of 1000 is 750. At 749 the new archive is smaller than that, so the 1000-byte
    // copy already in the folder is moved aside to zhang1.gdb. At exactly 750 or above, or with no
    // earlier copy, nothing is kept aside.
    QTest::newRow("shrank below three quarters") << 1000 << 749 << 1000;
    QTest::newRow("exactly three quarters") << 1000 << 750 << -1;
    QTest::newRow("grew") << 1000 << 1200 << -1;
    QTest::newRow("first backup of the day") << -1 << 500 << -1;
}

void TestRollingBackup::shrunkenArchiveKeepsTheLargerCopy()
{
    QFETCH(int, dayCopy);
    QFETCH(int, current);
    QFETCH(int, keptAside);
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    const QString day = Session::dayFolder(app, Sunday);
    // The shared Orlipane.gdb at the top of the application folder is copied too; its 77 bytes are
    // checked below.
    writeFile(app + QStringLiteral("Orlipane.gdb"), 77);
    writeFile(app + QStringLiteral("dat/zhang.gdb"), current);
    if (dayCopy >= 0)
        writeFile(day + QStringLiteral("zhang.gdb"), dayCopy, 'o');
    // An empty data folder means the user's archive is read from dat/.
    RollingBackup::run(app, {{QStringLiteral("zhang"), QString()}}, Sunday);
    QCOMPARE(sizeOf(day + QStringLiteral("Orlipane.gdb")), 77);
    QCOMPARE(sizeOf(day + QStringLiteral("zhang.gdb")), current);
    QCOMPARE(sizeOf(day + QStringLiteral("zhang1.gdb")), keptAside);
}

void TestRollingBackup::photoAndNotes()
{
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    const QString day = Session::dayFolder(app, Sunday);
    writeFile(app + QStringLiteral("dat/li.gdb"), 10);
    writeFile(app + QStringLiteral("dat/li照片.gdb"), 100); // the earlier Chinese name
    writeFile(app + QStringLiteral("dat/liNote1.gdb"), 20);
    writeFile(app + QStringLiteral("dat/li笔记2.gdb"), 30);
    writeFile(app + QStringLiteral("dat/liNote4.gdb"), 40); // after a gap: not copied
    // An earlier 1000-byte photo copy. The new photo has 100 bytes, under three quarters of that,
    // so the old copy is kept aside as li1Photo.gdb, with the digit placed after the user name and
    // before the suffix.
    writeFile(day + QStringLiteral("liPhoto.gdb"), 1000, 'o');
    RollingBackup::run(app, {{QStringLiteral("li"), QString()}}, Sunday);
    // The archives with the earlier Chinese names are renamed inside dat/ to the Photo and NoteN
    // names.
    QVERIFY(QFile::exists(app + QStringLiteral("dat/liPhoto.gdb")));
    QVERIFY(QFile::exists(app + QStringLiteral("dat/liNote2.gdb")));
    QCOMPARE(sizeOf(day + QStringLiteral("liPhoto.gdb")), 100);
    QCOMPARE(sizeOf(day + QStringLiteral("li1Photo.gdb")), 1000);
    QCOMPARE(sizeOf(day + QStringLiteral("liNote1.gdb")), 20);
    QCOMPARE(sizeOf(day + QStringLiteral("liNote2.gdb")), 30);
    // Notes 1 and 2 are copied. Note 4 is not, because there is no note 3.
    QCOMPARE(sizeOf(day + QStringLiteral("liNote4.gdb")), -1);
}

void TestRollingBackup::ownDataFolderAndUnsafeNames()
{
    QTemporaryDir dir;
    QTemporaryDir own;
    const QString app = dir.path() + u'/';
    const QString day = Session::dayFolder(app, Sunday);
    writeFile(own.filePath(QStringLiteral("wang.gdb")), 5);
    writeFile(app + QStringLiteral("secret.gdb"), 5);
    // wang's archive is read from wang's own folder. The "../secret" entry must produce nothing,
    // neither under dat/ nor outside the day folder.
    RollingBackup::run(app, {{QStringLiteral("wang"), own.path()}, {QStringLiteral("../secret"), QString()}}, Sunday);
    QCOMPARE(sizeOf(day + QStringLiteral("wang.gdb")), 5);
    QCOMPARE(sizeOf(app + QStringLiteral("dat/secret.gdb")), -1);
    QCOMPARE(sizeOf(day + QStringLiteral("../secret.gdb")), -1);
    // A slash or a leading dot makes a name unsafe, while a name in Chinese characters is
    // accepted.
    QVERIFY(!RollingBackup::isSafeFileName(QStringLiteral("a/b")));
    QVERIFY(!RollingBackup::isSafeFileName(QStringLiteral(".hidden")));
    QVERIFY(RollingBackup::isSafeFileName(u"张三"_qs));
}

void TestRollingBackup::interruptedWriteIsUndoneBeforeTheCopy()
{
    QTemporaryDir dir;
    const QString app = dir.path() + u'/';
    const QString archive = app + QStringLiteral("dat/zhao.gdb");
    QVERIFY(QDir().mkpath(app + QStringLiteral("dat")));
    QVERIFY(ZipArchive::writeEntry(archive, QStringLiteral("Task"), QStringLiteral("key"), "tasks").ok());
    QVERIFY(ZipArchive::writeEntry(archive, QStringLiteral("Note"), QStringLiteral("key"), "notes").ok());
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The complete archive's bytes, read before the write is interrupted.
    const QByteArray whole = file.readAll();
    interruptWrite(archive);

    RollingBackup::run(app, {{QStringLiteral("zhao"), QString()}}, Sunday);
    QFile copy(Session::dayFolder(app, Sunday) + QStringLiteral("zhao.gdb"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The day copy equals the complete archive and no journal is left, so run settles the
    // interrupted write before it copies.
    QCOMPARE(copy.readAll(), whole);
    QVERIFY(!QFile::exists(ZipJournal::pathOf(archive)));
}

QTEST_GUILESS_MAIN(TestRollingBackup)
#include "tst_rollingbackup.moc"
