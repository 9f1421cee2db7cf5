/*
 * Tests how tables made by StoreFixture are kept as entries of one password-protected zip archive.
 * Each Save writes its own entry with AES-256 and deflate, leaves the stored bytes of other
 * entries untouched, and still reads entries that other programs wrote with traditional
 * encryption. The helpers at the top inspect the archive from outside, through libzip and the raw
 * file bytes, so the checks do not rest on the store's own reading. Further tests cover damaged or
 * wrongly locked archives, which must stay byte for byte as they were. Others cover the
 * ArchiveLock shared between threads: a waiting save keeps events running, a window-thread save
 * goes before a waiting worker, and a lock not had in time fails with Busy while the rows stay in
 * memory.
 */
#include "storefixture.h"
#include "storage/tablecodec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <zip.h>


namespace {

// What entryInfo learned about one entry; found stays false and the other members zero when the
// archive does not open or has no entry of that name.
struct EntryInfo
{
    bool found = false;
    int encryption = 0;
    int compression = 0;
    QByteArray raw; // as stored: compressed and encrypted
};

// Gets the encryption and compression methods through zip_stat, then scans the raw file for local
// headers to collect the entry's stored bytes; raw stays empty when the entry is missing or the
// file cannot be reopened.
EntryInfo entryInfo(const QString &path, const char *name)
{
    EntryInfo info;
    int code = 0;
    // Opened read-only, and closed with zip_discard below, so inspecting never writes to the
    // archive under test.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive)
        return info;
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) == 0) {
        info.found = true;
        info.encryption = st.encryption_method;
        info.compression = st.comp_method;
    }
    zip_discard(archive);
    // The stored bytes, read from the local header on: name, extra field, data.
    QFile file(path);
    if (!info.found || !file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray bytes = file.readAll();
    // Little-endian readers, as ZIP header fields are stored: bytes 0x34 0x12 give 0x1234, and u32
    // joins two such halves.
    const auto u16 = [&](qsizetype at) { return qsizetype(quint8(bytes[at])) | qsizetype(quint8(bytes[at + 1])) << 8; };
    const auto u32 = [&](qsizetype at) { return u16(at) | u16(at + 2) << 16; };
    // Each occurrence of the local header signature is a candidate; the at + 30 bound keeps the
    // fixed 30-byte header inside the file before its fields are read.
    for (qsizetype at = bytes.indexOf("PK\x03\x04"); at >= 0 && at + 30 <= bytes.size();
         at = bytes.indexOf("PK\x03\x04", at + 4)) {
        // Offset 26 holds the name length and offset 28 the extra field length; the name begins
        // right after the 30-byte header.
        const qsizetype nameLength = u16(at + 26);
        if (bytes.mid(at + 30, nameLength) != name)
            continue;
        // For a 4-byte name and an 11-byte extra field, data begins 45 bytes after the signature;
        // offset 18 holds the compressed size, so raw becomes the name, the extra field and the
        // stored data.
        const qsizetype dataAt = at + 30 + nameLength + u16(at + 28);
        // The last copy is the live one: a replaced entry's old copy may still lie before it.
        info.raw = bytes.mid(at + 30, dataAt - at - 30) + bytes.mid(dataAt, u32(at + 18));
    }
    return info;
}

// Writes an entry as another program would: stored with traditional encryption.
void addForeignEntry(const QString &path, const char *name, const QByteArray &data, const char *password)
{
    int code = 0;
    // ZIP_CREATE opens an existing archive or starts a new one, so successive calls add entries to
    // the same file.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE, &code);
    QVERIFY(archive);
    // With freep 0 the buffer source does not take ownership of data; the data is read no later
    // than zip_close, before this function returns.
    zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing.
    const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
    QVERIFY(index >= 0);
    // A null password leaves the entry unencrypted, as readme.txt and the empty Task entry use.
    if (password)
        QCOMPARE(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password), 0);
    QCOMPARE(zip_close(archive), 0);
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void missingArchiveOpensEmptyAndFirstSaveCreatesIt();
    void saveReplacesOnlyItsOwnEntry();
    void entryNamesIgnoreLetterCase();
    void foreignEntriesKeptByteForByte();
    void traditionalEncryptionStillRead();
    void closeRewritesUnchangedTable();
    void fileNameSwitchReadsAndWritesOtherEntry();
    void emptyEntryOpensEmpty();
    void unreadableArchiveIsNeverWrittenOver_data();
    void unreadableArchiveIsNeverWrittenOver();
    void entryThatIsNotATableIsRefused();
    void sevenZipAcceptsOurArchive();
    void saveWaitsForLockWhileEventsRun();
    void windowGoesBeforeWaitingWorker();
    void lockNotHadInTimeKeepsContent();
};

// Opening a table whose archive does not exist succeeds with no rows and writes nothing; only Save
// creates the file, holding one entry named after the table.
void TestArchive::missingArchiveOpensEmptyAndFirstSaveCreatesIt()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    QVERIFY(table->isActive());
    QCOMPARE(table->recordCount(), 0);
    QVERIFY(!QFile::exists(f.path()));

    QVERIFY(table->Save());
    QStringList names;
    QVERIFY(!f.archive->entryNames(&names).isError());
    QCOMPARE(names, QStringList{QStringLiteral("Task")});
    const EntryInfo info = entryInfo(f.path(), "Task");
    // The store's own entries are written with AES-256 and deflate, as libzip reports from
    // outside.
    QCOMPARE(info.encryption, int(ZIP_EM_AES_256));
    QCOMPARE(info.compression, int(ZIP_CM_DEFLATE));
}

void TestArchive::saveReplacesOnlyItsOwnEntry()
{
    StoreFixture f;
    TGnTbl *a = f.table(QStringLiteral("A"));
    TGnTbl *b = f.table(QStringLiteral("B"));
    QVERIFY(a->Open() && b->Open());
    StoreFixture::addRow(a, 1, QStringLiteral("first"));
    StoreFixture::addRow(b, 2, QStringLiteral("second"));
    QVERIFY(a->Save() && b->Save());
    // raw holds B's stored bytes, so any rewrite of B, with its new encryption, would change them.
    const QByteArray bBefore = entryInfo(f.path(), "B").raw;
    QVERIFY(!bBefore.isEmpty());

    StoreFixture::addRow(a, 3, QStringLiteral("third"));
    QVERIFY(a->Save());
    QCOMPARE(entryInfo(f.path(), "B").raw, bBefore);

    // Close then Open reads back what was saved: A holds the rows with ids 1 and 3, B only the row
    // named second.
    QVERIFY(a->Close() && b->Close());
    QVERIFY(a->Open() && b->Open());
    QCOMPARE(a->recordCount(), 2);
    QCOMPARE(b->recordCount(), 1);
    QCOMPARE(b->value(u"Name").toString(), QStringLiteral("second"));
}

// Two tables whose entry names differ only in letter case share one entry: the row written through
// uAddrFld shows up through UAddrFld, and saving leaves a single entry.
void TestArchive::entryNamesIgnoreLetterCase()
{
    StoreFixture f;
    TGnTbl *lower = f.table(QStringLiteral("T1"), QStringLiteral("uAddrFld"));
    QVERIFY(lower->Open());
    StoreFixture::addRow(lower, 1, QStringLiteral("x"));
    QVERIFY(lower->Close());

    TGnTbl *upper = f.table(QStringLiteral("T2"), QStringLiteral("UAddrFld"));
    QVERIFY(upper->Open());
    QCOMPARE(upper->recordCount(), 1);
    StoreFixture::addRow(upper, 2, QStringLiteral("y"));
    QVERIFY(upper->Save());
    QStringList names;
    QVERIFY(!f.archive->entryNames(&names).isError());
    QCOMPARE(names.size(), 1);
}

// Entries the store did not write, one with traditional encryption and one plain, keep their
// stored bytes across two saves, and the encrypted one still reads with the archive password.
void TestArchive::foreignEntriesKeptByteForByte()
{
    StoreFixture f;
    addForeignEntry(f.path(), "photo.jpg", QByteArray(5000, 'p'), "right password");
    addForeignEntry(f.path(), "readme.txt", QByteArrayLiteral("plain"), nullptr);
    const QByteArray photo = entryInfo(f.path(), "photo.jpg").raw;
    const QByteArray readme = entryInfo(f.path(), "readme.txt").raw;

    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("x"));
    QVERIFY(table->Save());
    QVERIFY(table->Save());

    QCOMPARE(entryInfo(f.path(), "photo.jpg").raw, photo);
    QCOMPARE(entryInfo(f.path(), "readme.txt").raw, readme);
    QByteArray content;
    QVERIFY(!f.archive->readEntry(QStringLiteral("photo.jpg"), &content).isError());
    QCOMPARE(content, QByteArray(5000, 'p'));
}

// An entry stored with traditional encryption opens, and the next Save writes it again with
// AES-256.
void TestArchive::traditionalEncryptionStillRead()
{
    StoreFixture f;
    // A packet made by saving in a scratch archive, stored again with traditional encryption.
    TGnTbl *source = f.table(QStringLiteral("Src"));
    QVERIFY(source->Open());
    StoreFixture::addRow(source, 7, QStringLiteral("老数据"));
    QVERIFY(source->Save());
    QByteArray packet;
    QVERIFY(!f.archive->readEntry(QStringLiteral("Src"), &packet).isError());
    QVERIFY(source->Close());
    // With the scratch archive removed, the re-stored packet is the only entry the new archive
    // holds.
    QFile::remove(f.path());
    addForeignEntry(f.path(), "Old", packet, "right password");
    QCOMPARE(entryInfo(f.path(), "Old").encryption, int(ZIP_EM_TRAD_PKWARE));

    TGnTbl *old = f.table(QStringLiteral("Old"));
    QVERIFY(old->Open());
    QCOMPARE(old->recordCount(), 1);
    QCOMPARE(old->value(u"Name").toString(), QStringLiteral("老数据"));
    QVERIFY(old->Save());
    QCOMPARE(entryInfo(f.path(), "Old").encryption, int(ZIP_EM_AES_256));
}

// Close saves even a table with no rows and no changes, so each Close writes the entry again.
void TestArchive::closeRewritesUnchangedTable()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    QVERIFY(table->Close());
    const QByteArray before = entryInfo(f.path(), "Task").raw;
    QVERIFY(table->Open());
    QVERIFY(table->Close());
    QVERIFY(entryInfo(f.path(), "Task").raw != before); // encrypted anew, with a new salt
}

// setFileName points the same table at another entry: after a switch Open reads that entry and
// Close writes there, while the first entry keeps its single row.
void TestArchive::fileNameSwitchReadsAndWritesOtherEntry()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("IoItem"), QStringLiteral("SubInfo"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("中文"));
    QVERIFY(table->Close());

    table->setFileName(QStringLiteral("SubInfoEn"));
    QVERIFY(table->Open());
    QCOMPARE(table->recordCount(), 0);
    StoreFixture::addRow(table, 2, QStringLiteral("english"));
    StoreFixture::addRow(table, 3, QStringLiteral("more"));
    QVERIFY(table->Close());

    table->setFileName(QStringLiteral("SubInfo"));
    QVERIFY(table->Open());
    QCOMPARE(table->recordCount(), 1);
    QVERIFY(table->Close());
    table->setFileName(QStringLiteral("SubInfoEn"));
    QVERIFY(table->Open());
    QCOMPARE(table->recordCount(), 2);
}

// A zero-byte entry opens as an empty table with the fixture's field list, three fields here.
void TestArchive::emptyEntryOpensEmpty()
{
    StoreFixture f;
    addForeignEntry(f.path(), "Task", QByteArray(), nullptr);
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    QCOMPARE(table->recordCount(), 0);
    QCOMPARE(table->fields().size(), 3);
}

// Each row names one way of making the archive unreadable and the StoreError kind that Open must
// then report.
void TestArchive::unreadableArchiveIsNeverWrittenOver_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("kind");
    QTest::newRow("wrong password") << "password" << int(StoreError::WrongPassword);
    QTest::newRow("truncated") << "truncate" << int(StoreError::Damaged);
    QTest::newRow("garbage") << "garbage" << int(StoreError::Damaged);
}

void TestArchive::unreadableArchiveIsNeverWrittenOver()
{
    QFETCH(QString, damage);
    QFETCH(int, kind);
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    for (int i = 0; i < 50; ++i)
        StoreFixture::addRow(table, i, QStringLiteral("row %1").arg(i));
    QVERIFY(table->Close());
    // A wrong password leaves the file as it is; the other two cases rewrite it, either halved or
    // as the same number of 'x' bytes.
    if (damage == u"password") {
        f.archive->setPassword(QStringLiteral("wrong password"));
    } else {
        QByteArray bytes = f.fileBytes();
        bytes = damage == u"truncate" ? bytes.left(bytes.size() / 2) : QByteArray(bytes.size(), 'x');
        QFile file(f.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Taken after the damage; every later step must leave exactly these bytes.
    const QByteArray before = f.fileBytes();

    QVERIFY(!table->Open());
    QVERIFY(!table->isActive());
    QCOMPARE(int(table->lastError().kind), kind);
    // The failure is also reported through the fixture, naming both the table and the archive
    // path.
    QVERIFY(!f.reported.isEmpty());
    QCOMPARE(f.reported.last().table, QStringLiteral("Task"));
    QCOMPARE(f.reported.last().archive, f.path());
    QVERIFY(table->Close()); // a table that never opened has nothing to save
    // A table that never opened cannot save, so nothing is written over the archive that it failed
    // to read.
    QVERIFY(!table->Save());

    // A table whose entry is new must not be written into that archive either.
    TGnTbl *other = f.table(QStringLiteral("Other"));
    // With a wrong password a new table opens empty, but its Save fails with the same kind; a
    // damaged archive refuses even the Open.
    if (damage == u"password") {
        QVERIFY(other->Open());
        StoreFixture::addRow(other, 1, QStringLiteral("x"));
        QVERIFY(!other->Save());
        QCOMPARE(int(other->lastError().kind), kind);
        QCOMPARE(other->recordCount(), 1); // kept in memory for another try
    } else {
        QVERIFY(!other->Open());
    }
    QCOMPARE(f.fileBytes(), before);
}

// An entry whose bytes are not a table packet makes Open fail with BadPacket and leaves the file
// unchanged.
void TestArchive::entryThatIsNotATableIsRefused()
{
    StoreFixture f;
    addForeignEntry(f.path(), "Task", QByteArrayLiteral("\xa1\x63not a table"), nullptr);
    const QByteArray before = f.fileBytes();
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(!table->Open());
    QCOMPARE(table->lastError().kind, StoreError::BadPacket);
    QCOMPARE(f.fileBytes(), before);
}

// Runs 7zz, when it is installed, to test the archive: the test must pass with the right password
// and fail with any other, so the entries are readable outside libzip.
void TestArchive::sevenZipAcceptsOurArchive()
{
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    if (sevenZip.isEmpty())
        QSKIP("7zz is not installed");
    StoreFixture f;
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")}) {
        TGnTbl *table = f.table(name);
        QVERIFY(table->Open());
        for (int i = 0; i < 200; ++i)
            StoreFixture::addRow(table, i, QStringLiteral("名字 %1").arg(i));
        QVERIFY(table->Save());
    }
    QProcess process;
    // The password follows -p with no space; 7zz t exits with 0 only when every entry checks out.
    process.start(sevenZip, {QStringLiteral("t"), QStringLiteral("-pright password"), f.path()});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());
    process.start(sevenZip, {QStringLiteral("t"), QStringLiteral("-pnot it"), f.path()});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY(process.exitCode() != 0);
}

// Save must wait for a lock held by another thread while this thread's events keep running, so the
// 50 ms timer must tick at least three times during the wait.
void TestArchive::saveWaitsForLockWhileEventsRun()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("x"));

    QSemaphore held;
    QThread *holder = QThread::create([&held] {
        ArchiveLock lock(1000);
        held.release();
        QThread::msleep(600);
    });
    holder->start();
    // Returns only once the holder owns the lock, so Save is sure to find it held.
    held.acquire();
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(table->Save());
    // At least 400 of the holder's 600 ms pass inside Save, showing that it waited instead of
    // failing.
    QVERIFY(clock.elapsed() >= 400);
    QVERIFY2(ticks >= 3, "the waiting thread did not process events");
    holder->wait();
    delete holder;
}

// A worker that waits for the lock, as the storing of fetched mail does batch
// after batch, lets a save of the window thread go first.
void TestArchive::windowGoesBeforeWaitingWorker()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("x"));
    QVERIFY(!QFile::exists(f.path()));

    QSemaphore held;
    QSemaphore release;
    QThread *holder = QThread::create([&] {
        ArchiveLock lock(1000);
        held.release();
        release.acquire();
    });
    // Atomic because the worker writes these flags while the test thread reads them.
    std::atomic_bool workerWaiting = false;
    std::atomic_bool savedFirst = false;
    QThread *worker = QThread::create([&] {
        workerWaiting = true;
        ArchiveLock lock(5000);
        // True only when the worker got the lock and the archive file already exists, which here
        // only the window's Save can create, since the file is absent at the start.
        savedFirst = lock.owns() && QFile::exists(f.path());
    });
    holder->start();
    held.acquire();
    worker->start();
    QTRY_VERIFY(workerWaiting);
    QThread::msleep(50); // the worker is in its wait
    QTimer::singleShot(200, [&release] { release.release(); }); // while the window waits
    // The save starts waiting after the worker is already queued; once the holder lets go, the
    // save must take the lock first.
    QVERIFY(table->Save());
    holder->wait();
    worker->wait();
    QVERIFY(savedFirst);
    delete holder;
    delete worker;
}

// After TGnDb::setRetryPolicy(1, 200), Save gives up while another thread holds the lock: it fails
// with Busy, reports once, and keeps the row in memory so that a later Save succeeds.
void TestArchive::lockNotHadInTimeKeepsContent()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("x"));
    TGnDb::setRetryPolicy(1, 200);

    QSemaphore held;
    QSemaphore done;
    QThread *holder = QThread::create([&] {
        ArchiveLock lock(1000);
        held.release();
        done.acquire();
    });
    holder->start();
    held.acquire();
    // The holder keeps the lock until done is released, so this Save cannot get it.
    QVERIFY(!table->Save());
    QCOMPARE(table->lastError().kind, StoreError::Busy);
    QCOMPARE(f.reported.size(), 1);
    QCOMPARE(table->recordCount(), 1);
    done.release();
    holder->wait();
    delete holder;
    // With the lock free again, the row still in memory is saved.
    QVERIFY(table->Save());
}

QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
