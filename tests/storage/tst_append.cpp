/*
 * Exercises ZipArchive's writing in place: a changed or removed entry is appended to the same
 * file, dead space above a threshold makes the archive rewritten smaller, a journal left by an
 * interrupted write is rolled back by the next operation, and damaged or wrongly passworded
 * archives are refused without a single byte changing. The inode of the file tells an in-place
 * write from a rewrite into a new file, and whole-file byte comparisons show that nothing else
 * moved. Further tests cover archives written by libzip, reading by 7zz and unzip, entries under
 * several passwords, and an outside change made right after an append. Each test gets a fresh
 * temporary folder in init, so no archive or journal carries over.
 */
#include "crashpayload.h"
#include "interruptedwrite.h"

#include "storage/zipjournal.h"
#include "storage/ziparchive.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <sys/stat.h>

namespace {

const QString Password = QStringLiteral("right password");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same inode before and after a write means the file was changed in place; a different one
// means it was replaced by a new file. A failed stat leaves 0.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

QByteArray content(const QString &path, const QString &entry)
{
    QByteArray data;
    const ZipArchive::Result result = ZipArchive::readEntry(path, entry, Password, &data);
    // A failed read returns its reason between angle brackets, so a failing QCOMPARE shows why
    // instead of an empty array.
    return result.ok() ? data : QByteArrayLiteral("<") + result.detail.toUtf8() + '>';
}

bool write(const QString &path, const QString &entry, const QByteArray &data)
{
    return ZipArchive::writeEntry(path, entry, Password, data).ok();
}

QStringList names(const QString &path)
{
    QStringList list;
    (void)ZipArchive::entryNames(path, &list);
    list.sort();
    return list;
}

int runTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A run that exceeds 60 seconds or crashes gives -1, which never equals the 0 a passing tool
    // returns.
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// Writes in place: appended entries, the rollback journal, compaction, and the
// refusals that leave an archive untouched.
class TestAppend : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void changedEntryIsAppendedInPlace();
    void deadSpaceIsCompactedPastAQuarter_data();
    void deadSpaceIsCompactedPastAQuarter();
    void journalLeftBehindIsRolledBack_data();
    void journalLeftBehindIsRolledBack();
    void unfinishedJournalIsDropped();
    void journalOfAnotherFileIsDropped();
    void refusedArchiveStaysByteIdentical_data();
    void refusedArchiveStaysByteIdentical();
    void readChecksTheEntryItReads_data();
    void readChecksTheEntryItReads();
    void archiveOfOtherWritersTakesAppends_data();
    void archiveOfOtherWritersTakesAppends();
    void otherToolsReadAppendedArchive();
    void entriesOfSeveralOwners();
    void outsideWriteRightAfterAnAppendIsSeen();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestAppend::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("user.gdb"));
}

void TestAppend::changedEntryIsAppendedInPlace()
{
    const QByteArray big = CrashPayload::bytes(1, 400 * 1024);
    QVERIFY(write(m_path, QStringLiteral("Big"), big));
    QVERIFY(write(m_path, QStringLiteral("Small"), QByteArrayLiteral("first")));
    const QByteArray before = fileBytes(m_path);
    const ino_t inode = inodeOf(m_path);

    QVERIFY(write(m_path, QStringLiteral("SMALL"), QByteArrayLiteral("second"))); // the same entry
    const QByteArray after = fileBytes(m_path);
    QCOMPARE(inodeOf(m_path), inode);
    // Growth under 4 KiB shows that only the small entry and a new directory were appended; a
    // rewrite would have copied the 400 KiB entry.
    QVERIFY(after.size() - before.size() < 4096);           // the big entry was not copied
    QCOMPARE(after.left(big.size()), before.left(big.size())); // nor moved
    QCOMPARE(names(m_path), (QStringList{QStringLiteral("Big"), QStringLiteral("SMALL")}));
    QCOMPARE(content(m_path, QStringLiteral("small")), QByteArrayLiteral("second"));
    QCOMPARE(content(m_path, QStringLiteral("Big")), big);

    QVERIFY(ZipArchive::removeEntry(m_path, QStringLiteral("Small")).ok());
    QCOMPARE(inodeOf(m_path), inode);
    QCOMPARE(names(m_path), QStringList{QStringLiteral("Big")});
    QCOMPARE(content(m_path, QStringLiteral("Big")), big);
    // A finished write or removal leaves no journal behind.
    QVERIFY(!QFile::exists(ZipJournal::pathOf(m_path)));
}

void TestAppend::deadSpaceIsCompactedPastAQuarter_data()
{
    QTest::addColumn<bool>("removing");
    QTest::newRow("replaced entries") << false;
    QTest::newRow("removed entries") << true;
}

void TestAppend::deadSpaceIsCompactedPastAQuarter()
{
    QFETCH(bool, removing);
    const QByteArray kept = CrashPayload::bytes(1, 200 * 1024);
    QVERIFY(write(m_path, QStringLiteral("Kept"), kept));
    // About 400 KiB of live data: the 200 KiB kept entry plus ten 20 KiB entries.
    for (int i = 0; i < 10; ++i)
        QVERIFY(write(m_path, QStringLiteral("C%1").arg(i), CrashPayload::bytes(10 + i, 20 * 1024)));
    int appended = 0;
    int compacted = 0;
    // Each step replaces C0 or removes C<step>, leaving about 20 KiB of dead space; over ten steps
    // at least three must be appends and at least one a rewrite.
    for (int step = 0; step < 10; ++step) {
        const ino_t inode = inodeOf(m_path);
        const qint64 sizeBefore = QFileInfo(m_path).size();
        if (removing)
            QVERIFY(ZipArchive::removeEntry(m_path, QStringLiteral("C%1").arg(step)).ok());
        else
            QVERIFY(write(m_path, QStringLiteral("C0"), CrashPayload::bytes(100 + step, 20 * 1024)));
        // A rewrite drops the dead space, so the file must come out smaller than before this step.
        const bool rewritten = inodeOf(m_path) != inode;
        compacted += rewritten;
        appended += !rewritten;
        if (rewritten)
            QVERIFY(QFileInfo(m_path).size() < sizeBefore);
        // Whatever the path, the archive holds exactly what was written.
        QCOMPARE(content(m_path, QStringLiteral("Kept")), kept);
        // Removed entries are skipped: after step 2 of the removing run, only C3 to C9 remain to
        // check.
        for (int i = removing ? step + 1 : 1; i < 10; ++i)
            QCOMPARE(content(m_path, QStringLiteral("C%1").arg(i)), CrashPayload::bytes(10 + i, 20 * 1024));
        if (!removing)
            QCOMPARE(content(m_path, QStringLiteral("C0")), CrashPayload::bytes(100 + step, 20 * 1024));
        // Removing starts from 11 entries and has taken step + 1 of them away, so step 0 leaves
        // 10; replacing keeps all 11.
        QCOMPARE(names(m_path).size(), removing ? 10 - step : 11);
    }
    QVERIFY(appended >= 3);
    QVERIFY(compacted >= 1);
    // Dead space never grows past what triggers a compaction.
    QVERIFY(QFileInfo(m_path).size() < (200 + 10 * 20) * 1024 * 4 / 3 + 4096);
}

void TestAppend::journalLeftBehindIsRolledBack_data()
{
    QTest::addColumn<QString>("operation");
    // Each of the four operations must roll back the journal before doing its own work.
    for (const char *operation : {"read", "names", "write", "remove"})
        QTest::newRow(operation) << QString::fromLatin1(operation);
}

void TestAppend::journalLeftBehindIsRolledBack()
{
    QFETCH(QString, operation);
    QVERIFY(write(m_path, QStringLiteral("A"), CrashPayload::bytes(1, 50000)));
    QVERIFY(write(m_path, QStringLiteral("B"), QByteArrayLiteral("bee")));
    const QByteArray before = fileBytes(m_path);
    // The directory is now overwritten with 5000 'x' bytes, so without a rollback the archive
    // cannot be read at all.
    interruptWrite(m_path);
    QVERIFY(fileBytes(m_path) != before);

    if (operation == u"read") {
        QCOMPARE(content(m_path, QStringLiteral("B")), QByteArrayLiteral("bee"));
    } else if (operation == u"names") {
        QCOMPARE(names(m_path), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    } else if (operation == u"write") {
        QVERIFY(write(m_path, QStringLiteral("C"), QByteArrayLiteral("sea")));
        QCOMPARE(content(m_path, QStringLiteral("C")), QByteArrayLiteral("sea"));
    } else {
        QVERIFY(ZipArchive::removeEntry(m_path, QStringLiteral("B")).ok());
        QCOMPARE(names(m_path), QStringList{QStringLiteral("A")});
    }
    QVERIFY(!QFile::exists(ZipJournal::pathOf(m_path)));
    // Reading and listing must restore the exact earlier bytes; a write or removal changes the
    // file afterwards, so only its content is checked.
    if (operation == u"read" || operation == u"names")
        QCOMPARE(fileBytes(m_path), before);
    QCOMPARE(content(m_path, QStringLiteral("A")), CrashPayload::bytes(1, 50000));
}

void TestAppend::journalOfAnotherFileIsDropped()
{
    QVERIFY(write(m_path, QStringLiteral("A"), CrashPayload::bytes(1, 50000)));
    QVERIFY(write(m_path, QStringLiteral("B"), QByteArrayLiteral("bee")));
    interruptWrite(m_path);
    // The file was replaced behind the store's back by a smaller archive.
    const QString other = m_dir->filePath(QStringLiteral("other.gdb"));
    QVERIFY(write(other, QStringLiteral("C"), QByteArrayLiteral("sea")));
    const QByteArray replaced = fileBytes(other);
    QVERIFY(QFile::remove(m_path));
    QVERIFY(QFile::rename(other, m_path));

    QCOMPARE(content(m_path, QStringLiteral("C")), QByteArrayLiteral("sea"));
    QCOMPARE(fileBytes(m_path), replaced);
    QVERIFY(!QFile::exists(ZipJournal::pathOf(m_path)));
}

void TestAppend::unfinishedJournalIsDropped()
{
    QVERIFY(write(m_path, QStringLiteral("A"), QByteArrayLiteral("aye")));
    QVERIFY(write(m_path, QStringLiteral("B"), QByteArrayLiteral("bee")));
    const QByteArray before = fileBytes(m_path);
    interruptWrite(m_path);
    // The journal was cut short: the write it announced never began.
    QFile journal(ZipJournal::pathOf(m_path));
    QVERIFY(journal.open(QIODevice::ReadWrite));
    // Losing the last byte makes the journal incomplete, and the archive is put back as it was, as
    // if the write had never started; the next read must delete the journal and change nothing.
    QVERIFY(journal.resize(journal.size() - 1));
    journal.close();
    QFile archive(m_path);
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.write(before);
    archive.close();

    QCOMPARE(content(m_path, QStringLiteral("A")), QByteArrayLiteral("aye"));
    QVERIFY(!QFile::exists(ZipJournal::pathOf(m_path)));
    QCOMPARE(fileBytes(m_path), before);
}

void TestAppend::refusedArchiveStaysByteIdentical_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("status");
    QTest::newRow("wrong password") << "password" << int(ZipArchive::Status::WrongPassword);
    QTest::newRow("truncated") << "truncate" << int(ZipArchive::Status::Damaged);
    QTest::newRow("end record") << "end" << int(ZipArchive::Status::Damaged);
    QTest::newRow("directory record") << "directory" << int(ZipArchive::Status::Damaged);
    QTest::newRow("local header") << "local" << int(ZipArchive::Status::Damaged);
}

void TestAppend::refusedArchiveStaysByteIdentical()
{
    QFETCH(QString, damage);
    QFETCH(int, status);
    QVERIFY(write(m_path, QStringLiteral("A"), CrashPayload::bytes(1, 30000)));
    QVERIFY(write(m_path, QStringLiteral("B"), CrashPayload::bytes(2, 30000)));
    QByteArray bytes = fileBytes(m_path);
    // truncate cuts off the last third, directory included; the other cases break one byte of the
    // end record, of the last directory record's signature or of the last local header's
    // signature.
    if (damage == u"truncate")
        bytes.chop(bytes.size() / 3);
    else if (damage == u"end")
        bytes[bytes.size() - 12] = char(bytes[bytes.size() - 12] ^ 0x40); // the directory's size
    else if (damage == u"directory")
        bytes[bytes.lastIndexOf("PK\x01\x02") + 1] = 'X';
    else if (damage == u"local")
        bytes[bytes.lastIndexOf("PK\x03\x04") + 2] = 'X';
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    const QString password = damage == u"password" ? QStringLiteral("wrong password") : Password;
    // Every write, and the removal, must return the same status, leave the file byte-identical and
    // create no journal.
    QCOMPARE(int(ZipArchive::writeEntry(m_path, QStringLiteral("C"), password, "sea").status), status);
    QCOMPARE(int(ZipArchive::writeEntry(m_path, QStringLiteral("A"), password, "aye").status), status);
    if (damage != u"password") // removing needs no password
        QCOMPARE(int(ZipArchive::removeEntry(m_path, QStringLiteral("B")).status), status);
    QCOMPARE(fileBytes(m_path), bytes);
    QVERIFY(!QFile::exists(ZipJournal::pathOf(m_path)));
}

void TestAppend::readChecksTheEntryItReads_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("status");
    QTest::newRow("local header") << "local" << int(ZipArchive::Status::Damaged);
    QTest::newRow("data") << "data" << -1; // fails its authentication code, whatever that is taken for
}

// A read checks the local header and the data of the entry it reads, not those
// of every entry; a damaged entry is refused whatever the others are.
void TestAppend::readChecksTheEntryItReads()
{
    QFETCH(QString, damage);
    QFETCH(int, status);
    const QByteArray a = CrashPayload::bytes(1, 30000);
    QVERIFY(write(m_path, QStringLiteral("A"), a));
    QVERIFY(write(m_path, QStringLiteral("B"), CrashPayload::bytes(2, 30000)));
    QByteArray bytes = fileBytes(m_path);
    // B was written after A, so the last local signature is B's; byte 26 is the low byte of its
    // name length.
    const qsizetype local = bytes.lastIndexOf("PK\x03\x04"); // B's
    if (damage == u"local")
        bytes[local + 26] = char(bytes[local + 26] + 1); // the name's length
    else
        bytes[local + 200] = char(bytes[local + 200] ^ 0x01);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QByteArray data;
    const ZipArchive::Result read = ZipArchive::readEntry(m_path, QStringLiteral("b"), Password, &data);
    QVERIFY(!read.ok());
    if (status >= 0)
        QCOMPARE(int(read.status), status);
    QVERIFY(data.isEmpty());
    // A, the listing and the Missing status for an absent entry still work despite B's damage, and
    // none of these reads changes the file.
    QCOMPARE(content(m_path, QStringLiteral("a")), a);
    QCOMPARE(names(m_path), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(int(ZipArchive::readEntry(m_path, QStringLiteral("C"), Password, &data).status),
             int(ZipArchive::Status::Missing));
    QCOMPARE(fileBytes(m_path), bytes);
}

void TestAppend::archiveOfOtherWritersTakesAppends_data()
{
    QTest::addColumn<QByteArray>("comment");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("plain") << QByteArray() << true;
    // An archive comment sends the write through a whole rewrite, so the inode changes.
    QTest::newRow("with a comment") << QByteArrayLiteral("made elsewhere") << false; // rewritten whole
}

// An archive written before appends existed, or by another program, keeps its
// entries byte for byte and takes new ones.
void TestAppend::archiveOfOtherWritersTakesAppends()
{
    QFETCH(QByteArray, comment);
    QFETCH(bool, inPlace);
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(m_path).constData(), ZIP_CREATE, &code);
    QVERIFY(archive);
    const QByteArray big = CrashPayload::bytes(1, 300 * 1024);
    // A UTF-8 name added with ZIP_FL_ENC_UTF_8, so a name outside ASCII must survive the append as
    // well.
    const QByteArray chinese = QStringLiteral("表格").toUtf8();
    for (const QByteArray &name : {QByteArrayLiteral("Big"), chinese}) {
        zip_source_t *source = zip_source_buffer(archive, big.constData(), zip_uint64_t(big.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        QVERIFY(index >= 0);
        QCOMPARE(zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "right password"), 0);
    }
    if (!comment.isEmpty())
        QCOMPARE(zip_set_archive_comment(archive, comment.constData(), zip_uint16_t(comment.size())), 0);
    QCOMPARE(zip_close(archive), 0);
    const ino_t inode = inodeOf(m_path);

    QVERIFY(write(m_path, QStringLiteral("New"), QByteArrayLiteral("new")));
    // Both entries libzip wrote must read back unchanged afterwards, whichever path the write
    // took.
    QCOMPARE(inodeOf(m_path) == inode, inPlace);
    QCOMPARE(content(m_path, QStringLiteral("Big")), big);
    QCOMPARE(content(m_path, QStringLiteral("表格")), big);
    QCOMPARE(content(m_path, QStringLiteral("New")), QByteArrayLiteral("new"));
    // The entries libzip encrypted fix the password, so a write under another one is refused.
    QCOMPARE(int(ZipArchive::writeEntry(m_path, QStringLiteral("New"), QStringLiteral("not it"), "x").status),
             int(ZipArchive::Status::WrongPassword));
}

void TestAppend::otherToolsReadAppendedArchive()
{
    const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (sevenZip.isEmpty() || unzip.isEmpty())
        QSKIP("7zz or unzip is not installed");
    QVERIFY(write(m_path, QStringLiteral("Big"), CrashPayload::bytes(1, 300 * 1024)));
    // Writes T0, T1, T2, T0, T1 in turn; the last T0, from i = 3, holds 2003 bytes of 'd'.
    // Removing T1 leaves Big, T0 and T2.
    for (int i = 0; i < 5; ++i)
        QVERIFY(write(m_path, QStringLiteral("T%1").arg(i % 3), QByteArray(2000 + i, char('a' + i))));
    QVERIFY(ZipArchive::removeEntry(m_path, QStringLiteral("T1")).ok());
    QCOMPARE(names(m_path).size(), 3);

    QCOMPARE(runTool(sevenZip, {QStringLiteral("t"), QStringLiteral("-p") + Password, m_path}), 0);
    // A wrong password must make 7zz's test fail, which shows the entries really are encrypted.
    QVERIFY(runTool(sevenZip, {QStringLiteral("t"), QStringLiteral("-pnot it"), m_path}) != 0);
    QCOMPARE(runTool(unzip, {QStringLiteral("-l"), m_path}), 0);
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QCOMPARE(runTool(sevenZip, {QStringLiteral("x"), QStringLiteral("-p") + Password, QStringLiteral("-o") + out, m_path}), 0);
    QCOMPARE(fileBytes(out + QStringLiteral("/T0")), QByteArray(2003, 'd'));
}

void TestAppend::entriesOfSeveralOwners()
{
    // A record under the archive's password and each owner's entries under his
    // own, written in turns, in place and compacted.
    const QString anchor = QStringLiteral("index");
    const auto passwordsOf = [&anchor](const QString &owner) { return ZipArchive::Passwords{Password, anchor, owner}; };
    QMap<QString, std::pair<QString, QByteArray>> written; // entry: owner, content
    int appended = 0;
    int compacted = 0;
    for (int step = 0; step < 12; ++step) {
        const QString owner = step % 2 ? QStringLiteral("key B") : QStringLiteral("key A");
        // Only five names are used over 12 steps, so entries get replaced, some by the other
        // owner: step 5 writes E0 under key B over key A's E0 from step 0.
        const QString entry = QStringLiteral("E%1").arg(step % 5);
        const QByteArray data = CrashPayload::bytes(step, 40 * 1024);
        const ino_t inode = inodeOf(m_path);
        const ZipArchive::Entries entries{{anchor, QByteArray::number(step)}, {entry, data}};
        QVERIFY(ZipArchive::writeEntries(m_path, entries, passwordsOf(owner)).ok());
        written.insert(entry, {owner, data});
        (inodeOf(m_path) == inode ? appended : compacted) += step > 0;
        QCOMPARE(content(m_path, anchor), QByteArray::number(step));
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            QByteArray read;
            QVERIFY(ZipArchive::readEntry(m_path, it.key(), it->first, &read).ok());
            QCOMPARE(read, it->second);
            // The archive password, the two keys joined together and an empty password must all
            // fail on every owner's entry.
            for (const QString &other : {Password, QStringLiteral("key A") + QStringLiteral("key B"), QString()})
                QVERIFY(!ZipArchive::readEntry(m_path, it.key(), other, &read).ok());
        }
        // The archive's password is checked against the record, not against
        // whichever owner's entry comes first.
        const QByteArray before = fileBytes(m_path);
        // A wrong archive password is refused even with the right owner's key, and the file stays
        // as it was.
        const ZipArchive::Result refused = ZipArchive::writeEntries(
            m_path, {{anchor, "x"}, {QStringLiteral("Other"), "y"}}, ZipArchive::Passwords{QStringLiteral("wrong"), anchor, owner});
        QCOMPARE(refused.status, ZipArchive::Status::WrongPassword);
        QCOMPARE(fileBytes(m_path), before);
    }
    QVERIFY(appended >= 3);
    QVERIFY(compacted >= 1);
}

// What the process knows of an archive it has just written must not outlive a
// write by someone else, even one in the same tick of the clock that keeps the
// same size.
void TestAppend::outsideWriteRightAfterAnAppendIsSeen()
{
    // Repeated 20 times so that some rounds place the outside write in the same clock tick as the
    // append.
    for (int round = 0; round < 20; ++round) {
        QVERIFY(write(m_path, QStringLiteral("First"), CrashPayload::bytes(round, 4096)));
        QVERIFY(write(m_path, QStringLiteral("Second"), QByteArray::number(round)));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Changes the fourth byte of the first local header's signature; the file keeps its size,
        // so only its content differs.
        QVERIFY(file.seek(3) && file.write("\5", 1) == 1); // the first local header, at once
        file.close();
        const QByteArray damaged = fileBytes(m_path);
        // The next write must find the damage instead of trusting what it knew of the file, and
        // leave the file as it is.
        QCOMPARE(ZipArchive::writeEntry(m_path, QStringLiteral("Third"), Password, "x").status,
                 ZipArchive::Status::Damaged);
        QCOMPARE(fileBytes(m_path), damaged);
        // Deleted so every round starts from a new archive.
        QVERIFY(QFile::remove(m_path));
    }
}

QTEST_GUILESS_MAIN(TestAppend)
#include "tst_append.moc"
