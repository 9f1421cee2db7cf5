/*
 * Checks how messages are named, stored and read back in encrypted monthly containers. MessageKey
 * derives a container (year and month) and a rule entry name from send time, title and size.
 * MessageStore stores under that name, or under a "~2" variant when the name is taken, and records
 * which identity owns which entry in a NameIndex record entry kept beside the messages.
 * MessageContainers does the archive work: adding, loading and extracting entries, including
 * notebook archives. The tests cover collisions, older entries with no record, damage, wrong
 * passwords, concurrent writers, batch calls, and per-user data keys with moving mail between
 * keys.
 */
#include "mail/messagecontainers.h"
#include "mail/messagename.h"
#include "mail/messagestore.h"
#include "mail/nameindex.h"

#include "storage/archivelock.h"
#include "storage/dates.h"
#include "storage/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

namespace {

// The shared container password. The fixture's store uses it, and tests read archive entries with
// it directly.
const QString Password = QStringLiteral("container secret");

// A data folder with its message containers.
struct StoreFixture
{
    QTemporaryDir dir;
    // Member order matters: dir must exist before containers is built from its path, and store is
    // built from containers.
    MessageContainers containers{dir.path() + u'/', Password};
    MessageStore store{containers};

    // The lock file is placed in the temporary folder; this runs after containers and store are
    // constructed.
    StoreFixture() { ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock"))); }

    // Maps a container name to its archive file; "200312", for example, becomes msg/200312.ezm, as
    // storeFindAndLoadBack checks.
    [[nodiscard]] QString file(const QString &container) const { return containers.containerFile(container); }

    // The names are sorted so comparisons do not depend on the order of the entries in the
    // archive.
    [[nodiscard]] QStringList entries(const QString &container) const
    {
        QStringList names;
        (void)ZipArchive::entryNames(file(container), &names);
        names.sort();
        return names;
    }

    // The raw archive bytes let a test prove that a container was left unchanged byte for byte.
    // They are empty if the file cannot be opened.
    [[nodiscard]] QByteArray bytes(const QString &container) const
    {
        QFile f(file(container));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Folds an error into the returned bytes so that a failing QCOMPARE shows its description. A
    // key that is not found gives empty content, the same as an empty body.
    [[nodiscard]] QByteArray loaded(const MessageKey &key) const
    {
        QByteArray content;
        StoreError error;
        (void)store.load(key, &content, &error);
        return error.isError() ? QByteArray("error: ") + error.describe().toUtf8() : content;
    }
};

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

// The send time used by most keys. Its nonzero time of day puts the time into the entry name.
const QDateTime December5 = at(2003, 12, 5, 14, 7, 9);

// The store of a user whose entries are under his data key.
MessageStore keyedStore(const StoreFixture &f, const QString &dataKey)
{
    // The SideKey carries the shared password, and the data key is set on it before the containers
    // take ownership.
    auto key = std::make_shared<SideKey>(Password);
    key->setDataKey(dataKey);
    return MessageStore(MessageContainers(f.containers.appDir(), std::move(key)));
}

QByteArray loadedBy(const MessageStore &store, const MessageKey &key)
{
    QByteArray content;
    StoreError error;
    const bool found = store.load(key, &content, &error);
    // Unlike loaded(), this keeps three outcomes apart: an error, a body found, and "none" when
    // nothing is found.
    return error.isError() ? QByteArray("error: ") + error.describe().toUtf8() : found ? content : QByteArray("none");
}

} // namespace

class TestMessageStore : public QObject
{
    Q_OBJECT

private slots:
    void namingRule_data();
    void namingRule();
    void storeFindAndLoadBack();
    void sameMessageTwiceIsStoredOnce();
    void collidingNamesKeepBothMessages_data();
    void collidingNamesKeepBothMessages();
    void composedBodyIsNeverReplaced();
    void recipientsShareOneBody();
    void olderEntriesWithoutRecordAreFound();
    void interruptedStoreIsCompleted();
    void attachmentListTravelsWithTheBody();
    void extractWritesWorkingFile();
    void notebookArchiveByName();
    void namesThatAreNotPlainAreRefused_data();
    void namesThatAreNotPlainAreRefused();
    void damagedContainerIsReportedAndKept();
    void damagedEntryLosesNoOtherEntry();
    void wrongPasswordIsAnError();
    void workersStoreTogether();
    void severalMessagesInOneRewrite();
    void severalMessagesReadBack();
    void usersWithDataKeysShareAContainer();
    void dataKeyIgnoresEntriesWithoutRecord();
    void storedMailMovesToTheDataKeyAndBack();
};

void TestMessageStore::namingRule_data()
{
    QTest::addColumn<QDateTime>("sendTime");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("entry");
    // Entry name = two-digit day + HHMMSS + title byte count + size + ".htm". Here that is "05" +
    // "140709" + "12" + "2048"; the container is yyyyMM.
    QTest::newRow("day, time, title bytes, size")
        << December5 << QStringLiteral("twelve bytes") << qint64(2048) << QStringLiteral("200312")
        << QStringLiteral("05140709122048.htm");
    // At midnight the time part is left out: "05" + "12" + "2048".
    QTest::newRow("midnight leaves the time out")
        << at(2003, 12, 5) << QStringLiteral("twelve bytes") << qint64(2048) << QStringLiteral("200312")
        << QStringLiteral("05122048.htm");
    // The two characters count as 4 GB18030 bytes, and the size is 7, giving "47".
    QTest::newRow("Chinese title counts GB18030 bytes")
        << December5 << QStringLiteral("你好") << qint64(7) << QStringLiteral("200312") << QStringLiteral("0514070947.htm");
    // Trimming leaves "ab", 2 bytes; with size 7 that gives "27".
    QTest::newRow("title trimmed of blanks and controls")
        << December5 << QStringLiteral(" \tab\x01 ") << qint64(7) << QStringLiteral("200312")
        << QStringLiteral("0514070927.htm");
    // 14:07:08.600 rounds to 14:07:09; the title is 1 byte and the size is 1, giving "11".
    QTest::newRow("milliseconds round to the nearest second")
        << at(2003, 12, 5, 14, 7, 8, 600) << QStringLiteral("a") << qint64(1) << QStringLiteral("200312")
        << QStringLiteral("0514070911.htm");
    // 23:59:59.700 on 30 November rounds to midnight on 1 December. That gives container 200312
    // and, with no time part, "01" + "1" + "1".
    QTest::newRow("rounding carries into the next month")
        << at(2003, 11, 30, 23, 59, 59, 700) << QStringLiteral("a") << qint64(1) << QStringLiteral("200312")
        << QStringLiteral("0111.htm");
    // A day number a billionth of a day too small still rounds back to 14:07:09.
    QTest::newRow("day number a hair short of the second")
        << Dates::dateTimeFromDayNumber(Dates::dayNumber(December5) - 1e-9) << QStringLiteral("a") << qint64(1)
        << QStringLiteral("200312") << QStringLiteral("0514070911.htm");
    // An invalid date counts as day number zero, 30 December 1899, at midnight. An empty title is
    // 0 bytes, so the name is "30" + "0" + "5".
    QTest::newRow("no date is day zero") << QDateTime() << QString() << qint64(5) << QStringLiteral("189912")
                                         << QStringLiteral("3005.htm");
}

void TestMessageStore::namingRule()
{
    QFETCH(QDateTime, sendTime);
    QFETCH(QString, title);
    QFETCH(qint64, size);
    QFETCH(QString, container);
    QFETCH(QString, entry);
    // The sender takes no part in the rule name: MessageName::entry, which has no sender, must
    // give the same name.
    const MessageKey key = MessageKey::fetched(sendTime, title, size, QStringLiteral("a@b.c"));
    QCOMPARE(key.container(), container);
    QCOMPARE(key.ruleEntry(), entry);
    QCOMPARE(MessageName::entry(sendTime, title, size), entry);
}

void TestMessageStore::storeFindAndLoadBack()
{
    StoreFixture f;
    const MessageKey key = MessageKey::fetched(December5, QStringLiteral("twelve bytes"), 2048, QStringLiteral("a@b.c"));
    QVERIFY(!f.store.contains(key));
    QByteArray content;
    QVERIFY(!f.store.load(key, &content));
    // Failed lookups create no container file.
    QVERIFY(!QFile::exists(f.file(key.container())));

    QString entry;
    // The empty braces mean no attachments. The entry argument receives the name actually used.
    QVERIFY(!f.store.store(key, "Subject: raw\r\n\r\nbody\r\n", {}, &entry).isError());
    QCOMPARE(entry, QStringLiteral("05140709122048.htm"));
    QCOMPARE(f.file(key.container()), f.dir.filePath(QStringLiteral("msg/200312.ezm")));
    // The container holds the message entry and the record entry, nothing else.
    QCOMPARE(f.entries(QStringLiteral("200312")), (QStringList{entry, NameIndex::entryName()}));
    QVERIFY(f.store.contains(key));
    QCOMPARE(f.loaded(key), QByteArray("Subject: raw\r\n\r\nbody\r\n"));
    // Stored encrypted: the entry does not open without the password.
    QByteArray raw;
    // A wrong password is reported as WrongPassword, which shows the entry is encrypted.
    QCOMPARE(ZipArchive::readEntry(f.file(key.container()), entry, QStringLiteral("wrong"), &raw).status,
             ZipArchive::Status::WrongPassword);
    // The password of the data folder is a setting.
    {
        QSettings settings(f.dir.filePath(QStringLiteral("Orlipane.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Security/MessageContainerPassword"), Password);
    }
    QCOMPARE(MessageStore(MessageContainers::ofDataFolder(f.dir.path() + u'/')).contains(key), true);
}

void TestMessageStore::sameMessageTwiceIsStoredOnce()
{
    StoreFixture f;
    const MessageKey key = MessageKey::fetched(December5, QStringLiteral("t"), 5, QStringLiteral("a@b.c"));
    QVERIFY(!f.store.store(key, "raw 1").isError());
    const QByteArray before = f.bytes(key.container());
    QString entry;
    // Storing the same message again succeeds and reports the rule entry.
    QVERIFY(!f.store.store(key, "raw 1", {}, &entry).isError());
    QCOMPARE(entry, key.ruleEntry());
    QCOMPARE(f.bytes(key.container()), before); // nothing written
}

void TestMessageStore::collidingNamesKeepBothMessages_data()
{
    QTest::addColumn<QString>("firstTitle");
    QTest::addColumn<qint64>("firstSize");
    QTest::addColumn<QString>("secondTitle");
    QTest::addColumn<qint64>("secondSize");
    // "abc" and "xyz" are both 3 bytes long with the same size, so their rule names are the same.
    QTest::newRow("same second, title length and size")
        << QStringLiteral("abc") << qint64(500) << QStringLiteral("xyz") << qint64(500);
    QTest::newRow("same title from another sender")
        << QStringLiteral("abc") << qint64(500) << QStringLiteral("abc") << qint64(500);
    // "a" with size 123 gives "1" + "123", and "abcdefghijk" with size 23 gives "11" + "23". Both
    // produce "1123".
    QTest::newRow("number fields run together")
        << QStringLiteral("a") << qint64(123) << QStringLiteral("abcdefghijk") << qint64(23);
}

void TestMessageStore::collidingNamesKeepBothMessages()
{
    QFETCH(QString, firstTitle);
    QFETCH(qint64, firstSize);
    QFETCH(QString, secondTitle);
    QFETCH(qint64, secondSize);
    StoreFixture f;
    const MessageKey first = MessageKey::fetched(December5, firstTitle, firstSize, QStringLiteral("one@b.c"));
    const MessageKey second = MessageKey::fetched(December5, secondTitle, secondSize, QStringLiteral("two@b.c"));
    QCOMPARE(first.ruleEntry(), second.ruleEntry());
    QVERIFY(!f.store.store(first, "first message").isError());
    // The rule name is taken, yet the second message is not reported as present. Identity, not the
    // name, decides whether a message is found.
    QVERIFY(!f.store.contains(second)); // the fetch downloads it
    QString entry;
    QVERIFY(!f.store.store(second, "second message", {}, &entry).isError());
    // The colliding message gets the rule name with ".htm" replaced by "~2.htm".
    QCOMPARE(entry, first.ruleEntry().chopped(4) + QStringLiteral("~2.htm"));
    QCOMPARE(f.loaded(first), QByteArray("first message"));
    QCOMPARE(f.loaded(second), QByteArray("second message"));
}

void TestMessageStore::composedBodyIsNeverReplaced()
{
    StoreFixture f;
    const QByteArray body = MessageKey::composedContent(QStringLiteral("正文"));
    QCOMPARE(body.size(), 4); // GB18030 bytes, the size the list records
    const MessageKey key = MessageKey::composed(December5, QStringLiteral("report"), body.size());
    QVERIFY(!f.store.store(key, body).isError());
    // Different content under a key already stored is refused with DuplicateKey, and the first
    // body stays.
    const StoreError refused = f.store.store(key, "BODY");
    QCOMPARE(refused.kind, StoreError::DuplicateKey);
    QCOMPARE(f.loaded(key), body);
    // Another title of the same length in the same second is another message.
    const MessageKey other = MessageKey::composed(December5, QStringLiteral("weekly"), 4);
    QVERIFY(!f.store.store(other, "text").isError());
    QCOMPARE(f.loaded(key), body);
    QCOMPARE(f.loaded(other), QByteArray("text"));
}

void TestMessageStore::recipientsShareOneBody()
{
    StoreFixture f;
    QVERIFY(!f.store.store(MessageKey::composed(December5, QStringLiteral("hi"), 4), "body").isError());
    // The rows of every recipient carry their own address; all find the body.
    for (const QString &recipient : {QStringLiteral("x@y.z"), QStringLiteral("u@v.w")}) {
        MessageKey row = MessageKey::composed(December5, QStringLiteral("hi"), 4);
        // Changing the sender of a composed key still finds the body, so a composed identity does
        // not include the sender.
        row.sender = recipient;
        QCOMPARE(f.loaded(row), QByteArray("body"));
    }
    // A fetched message with the same values is not that body.
    QVERIFY(!f.store.contains(MessageKey::fetched(December5, QStringLiteral("hi"), 4, QString())));
}

void TestMessageStore::olderEntriesWithoutRecordAreFound()
{
    StoreFixture f;
    const MessageKey old = MessageKey::fetched(December5, QStringLiteral("abc"), 9, QStringLiteral("a@b.c"));
    // Writes the entry straight into the archive with no record, the way containers from before
    // records were kept look.
    QVERIFY(!f.containers.AddMsgFile(old.container(), old.ruleEntry(), "older message").isError());
    // With no record naming it, the entry is found by its rule name alone.
    QVERIFY(f.store.contains(old));
    QCOMPARE(f.loaded(old), QByteArray("older message"));

    // A new message that the rule names alike is stored beside it...
    const MessageKey fresh = MessageKey::fetched(December5, QStringLiteral("xyz"), 9, QStringLiteral("d@e.f"));
    QString entry;
    QVERIFY(!f.store.store(fresh, "new message", {}, &entry).isError());
    QCOMPARE(entry, old.ruleEntry().chopped(4) + QStringLiteral("~2.htm"));
    QCOMPARE(f.loaded(old), QByteArray("older message"));
    QCOMPARE(f.loaded(fresh), QByteArray("new message"));

    // ...and storing the older one again claims its entry, after which a third
    // message under that rule name is not mistaken for it.
    QVERIFY(!f.store.store(old, "older message", {}, &entry).isError());
    QCOMPARE(entry, old.ruleEntry());
    const MessageKey third = MessageKey::fetched(December5, QStringLiteral("pqr"), 9, QStringLiteral("g@h.i"));
    QVERIFY(!f.store.contains(third));
}

void TestMessageStore::interruptedStoreIsCompleted()
{
    StoreFixture f;
    const MessageKey key = MessageKey::fetched(December5, QStringLiteral("t"), 5, QStringLiteral("a@b.c"));
    // The record was written, then the store was cut short.
    NameIndex index;
    // The record maps the key's identity to an entry that was never written.
    index.record(QStringLiteral("reserved.htm"), key.identity());
    QVERIFY(!f.containers.AddMsgFile(key.container(), NameIndex::entryName(), index.serialized()).isError());
    // A recorded name without its entry does not count as stored.
    QVERIFY(!f.store.contains(key));
    QString entry;
    QVERIFY(!f.store.store(key, "raw", {}, &entry).isError());
    // The store reuses the name the record reserved instead of picking a new one.
    QCOMPARE(entry, QStringLiteral("reserved.htm"));
    QCOMPARE(f.loaded(key), QByteArray("raw"));
}

void TestMessageStore::attachmentListTravelsWithTheBody()
{
    StoreFixture f;
    const MessageKey key = MessageKey::composed(December5, QStringLiteral("files"), 4);
    const QStringList paths{QStringLiteral("/home/u/报告.doc"), QStringLiteral("/tmp/a b.txt")};
    QString entry;
    QVERIFY(!f.store.store(key, "body", paths, &entry).isError());
    // The attachment list is stored as a sibling entry named after the body's entry plus ".ath".
    QVERIFY(f.entries(key.container()).contains(entry + QStringLiteral(".ath")));
    QCOMPARE(f.store.attachmentList(key), paths);
    QVERIFY(f.store.attachmentList(MessageKey::composed(December5, QStringLiteral("other"), 4)).isEmpty());
}

void TestMessageStore::extractWritesWorkingFile()
{
    StoreFixture f;
    const MessageKey key = MessageKey::fetched(December5, QStringLiteral("t"), 5, QStringLiteral("a@b.c"));
    QString path;
    QVERIFY(!f.store.extract(key, &path));
    QVERIFY(!f.store.store(key, "raw text").isError());
    QVERIFY(f.store.extract(key, &path));
    // The working copy goes to tmp/ in the data folder and is named by the entry.
    QCOMPARE(path, f.dir.filePath(QStringLiteral("tmp/") + key.ruleEntry()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("raw text"));

    // An empty stored body extracts nothing.
    const MessageKey empty = MessageKey::composed(December5, QStringLiteral("only files"), 0);
    // The body is empty and there is one attachment: extract reports nothing, but the list is
    // still kept.
    QVERIFY(!f.store.store(empty, QByteArray(), {QStringLiteral("/a")}).isError());
    QVERIFY(!f.store.extract(empty, &path));
    QCOMPARE(f.store.attachmentList(empty), QStringList{QStringLiteral("/a")});
}

void TestMessageStore::notebookArchiveByName()
{
    StoreFixture f;
    const QString archive = QStringLiteral("aliceNote1.gdb");
    // Notebook archives are addressed by file name. The second add to the same entry replaces its
    // content, as the read below expects.
    QVERIFY(!f.containers.AddMsgFile(archive, QStringLiteral("note5.txt"), "{\\rtf1 first}").isError());
    QVERIFY(!f.containers.AddMsgFile(archive, QStringLiteral("note5.txt"), "{\\rtf1 second}").isError());
    // Notebook archives live in dat/, not msg/.
    QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("dat/aliceNote1.gdb"))));
    QString path;
    QVERIFY(f.containers.extract(archive, QStringLiteral("note5.txt"), &path));
    // The extracted note is written next to its archive in dat/.
    QCOMPARE(path, f.dir.filePath(QStringLiteral("dat/note5.txt")));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("{\\rtf1 second}"));
    QByteArray content;
    // A missing entry and a missing archive both load nothing.
    QVERIFY(!f.containers.load(archive, QStringLiteral("note6.txt"), &content));
    QVERIFY(!f.containers.load(QStringLiteral("aliceNote2.gdb"), QStringLiteral("note5.txt"), &content));
}

void TestMessageStore::namesThatAreNotPlainAreRefused_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("entry");
    // Entries with path separators, containers that climb out, and an empty entry must all be
    // refused as InvalidValue.
    QTest::newRow("entry climbs out") << QStringLiteral("200312") << QStringLiteral("../../evil.htm");
    QTest::newRow("entry with folder") << QStringLiteral("200312") << QStringLiteral("a/b.htm");
    QTest::newRow("container climbs out") << QStringLiteral("../x.gdb") << QStringLiteral("note1.txt");
    QTest::newRow("parent folder") << QStringLiteral("..") << QStringLiteral("note1.txt");
    QTest::newRow("empty entry") << QStringLiteral("200312") << QString();
}

void TestMessageStore::namesThatAreNotPlainAreRefused()
{
    QFETCH(QString, container);
    QFETCH(QString, entry);
    StoreFixture f;
    QCOMPARE(f.containers.AddMsgFile(container, entry, "x").kind, StoreError::InvalidValue);
    StoreError error;
    QString path;
    QVERIFY(!f.containers.extract(container, entry, &path, &error));
    QCOMPARE(error.kind, StoreError::InvalidValue);
    // After the refusals the only file allowed in the folder is the lock, so neither call created
    // msg/ or dat/.
    QStringList written = QDir(f.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    written.removeAll(QStringLiteral("gndbmute.lock"));
    QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
}

void TestMessageStore::damagedContainerIsReportedAndKept()
{
    StoreFixture f;
    const MessageKey key = MessageKey::fetched(December5, QStringLiteral("t"), 5, QStringLiteral("a@b.c"));
    QVERIFY(QDir().mkpath(f.dir.filePath(QStringLiteral("msg"))));
    // The data begins like a zip entry header but is not an archive; it is repeated to make the
    // file longer.
    const QByteArray garbage = QByteArray("PK\x03\x04 this is not a zip archive at all").repeated(20);
    {
        QFile file(f.file(key.container()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    StoreError error;
    // The damage is reported as Damaged rather than as a message not found, and store refuses to
    // rewrite the file.
    QVERIFY(!f.store.contains(key, &error));
    QCOMPARE(error.kind, StoreError::Damaged);
    QCOMPARE(f.store.store(key, "raw").kind, StoreError::Damaged);
    QCOMPARE(f.bytes(key.container()), garbage);
}

void TestMessageStore::damagedEntryLosesNoOtherEntry()
{
    StoreFixture f;
    // Incompressible, so the spoilt bytes land inside the entry's data.
    QByteArray filler(400, Qt::Uninitialized);
    // A fixed seed makes the filler the same on every run. fillRange counts 32-bit words, so 100
    // of them fill the 400 bytes.
    QRandomGenerator(42).fillRange(reinterpret_cast<quint32 *>(filler.data()), filler.size() / 4);
    const MessageKey a = MessageKey::fetched(December5, QStringLiteral("a"), 1, QStringLiteral("a@b.c"));
    // Title "b" with size 22 gives "122" against "11" for a, so the two messages have separate
    // entries.
    const MessageKey b = MessageKey::fetched(December5, QStringLiteral("b"), 22, QStringLiteral("a@b.c"));
    QVERIFY(!f.store.store(a, "first " + filler).isError());
    QVERIFY(!f.store.store(b, "second " + filler).isError());
    // Spoil bytes inside the first message's entry.
    QByteArray bytes = f.bytes(a.container());
    // 80 bytes past the first occurrence of a's name; the 16 bytes flipped with XOR 0x5a fall
    // inside a's stored data.
    const qsizetype at = bytes.indexOf(a.ruleEntry().toUtf8()) + 80;
    for (qsizetype i = at; i < at + 16; ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    {
        QFile file(f.file(a.container()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray content;
    StoreError error;
    QVERIFY(!f.store.load(a, &content, &error));
    QVERIFY(error.isError());
    QCOMPARE(f.loaded(b), "second " + filler);
    // Read together, the damaged message comes back empty and the other whole.
    QList<QByteArray> together(2);
    // The callback receives each key's index in the list and its content; returning true asks for
    // more.
    f.store.loadAll({a, b}, [&together](qsizetype i, const QByteArray &loaded) {
        together[i] = loaded;
        return true;
    });
    QCOMPARE(together, (QList<QByteArray>{QByteArray(), "second " + filler}));
    const MessageKey c = MessageKey::fetched(December5, QStringLiteral("c"), 333, QStringLiteral("a@b.c"));
    // Storing after the damage rewrites the container, and b must survive that rewrite.
    QVERIFY(!f.store.store(c, "third").isError());
    QCOMPARE(f.loaded(b), "second " + filler);
    QCOMPARE(f.loaded(c), QByteArray("third"));
}

void TestMessageStore::wrongPasswordIsAnError()
{
    StoreFixture f;
    const MessageKey key = MessageKey::fetched(December5, QStringLiteral("t"), 5, QStringLiteral("a@b.c"));
    QVERIFY(!f.store.store(key, "raw").isError());
    const QByteArray before = f.bytes(key.container());
    // A second store on the same folder with another password must neither add nor read, and must
    // leave the file unchanged.
    const MessageStore other(MessageContainers(f.dir.path() + u'/', QStringLiteral("not it")));
    const MessageKey next = MessageKey::fetched(December5, QStringLiteral("u"), 6, QStringLiteral("a@b.c"));
    QCOMPARE(other.store(next, "raw").kind, StoreError::WrongPassword);
    QByteArray content;
    StoreError error;
    QVERIFY(!other.load(key, &content, &error));
    QCOMPARE(error.kind, StoreError::WrongPassword);
    QCOMPARE(f.bytes(key.container()), before);
}

void TestMessageStore::workersStoreTogether()
{
    StoreFixture f;
    constexpr int Workers = 4;
    constexpr int PerWorker = 6;
    // Titles "t0" to "t3" are all 2 bytes long, and the size is 100, so every key has the same
    // rule name; only the senders differ.
    const auto keyOf = [](int worker, int i) {
        // All in one second, one title length and one size: every name collides.
        return MessageKey::fetched(December5, QStringLiteral("t%1").arg(worker), 100,
                                   QStringLiteral("w%1-%2@b.c").arg(worker).arg(i));
    };
    std::vector<std::thread> threads;
    // One counter per worker, so the threads never write the same int.
    std::vector<int> failures(Workers, 0);
    for (int w = 0; w < Workers; ++w) {
        threads.emplace_back([&, w] {
            for (int i = 0; i < PerWorker; ++i) {
                const MessageKey key = keyOf(w, i);
                // Each worker checks its own message right after storing it, while the others are
                // writing.
                if (f.store.store(key, QByteArray::number(w * 100 + i)).isError() || !f.store.contains(key))
                    ++failures[w];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int w = 0; w < Workers; ++w) {
        QCOMPARE(failures[w], 0);
        for (int i = 0; i < PerWorker; ++i)
            QCOMPARE(f.loaded(keyOf(w, i)), QByteArray::number(w * 100 + i));
    }
    // 24 messages plus the record entry: no entry was lost or overwritten under concurrency.
    QCOMPARE(f.entries(December5.toString(QStringLiteral("yyyyMM"))).size(), Workers * PerWorker + 1);
}

void TestMessageStore::severalMessagesInOneRewrite()
{
    StoreFixture f;
    const MessageKey stored = MessageKey::fetched(December5, QStringLiteral("abc"), 500, QStringLiteral("one@b.c"));
    QVERIFY(!f.store.store(stored, "stored before").isError());
    // The same name as `stored`, another message; the same new message twice; another month.
    const MessageKey colliding = MessageKey::fetched(December5, QStringLiteral("xyz"), 500, QStringLiteral("two@b.c"));
    const MessageKey fresh = MessageKey::fetched(December5, QStringLiteral("t"), 7, QStringLiteral("a@b.c"));
    const MessageKey january = MessageKey::fetched(at(2004, 1, 2, 3, 4, 5), QStringLiteral("t"), 7, QStringLiteral("a@b.c"));
    // One batch: stored again with the same content, a collision with it, a new message twice (the
    // first with attachments), another month, and stored with different content.
    const QList<MessageStore::Item> items{{stored, "stored before", {}},
                                          {colliding, "colliding", {}},
                                          {fresh, "fresh", {QStringLiteral("/tmp/a.txt")}},
                                          {fresh, "fresh", {}},
                                          {january, "january", {}},
                                          {stored, "another content", {}}};
    // containsAll answers in the order of the keys.
    QCOMPARE(f.store.containsAll({stored, colliding, fresh, january}), (QList<bool>{true, false, false, false}));

    // storeAll gives one result per item, in the items' order.
    const QList<MessageStore::Stored> results = f.store.storeAll(items);
    QCOMPARE(results.size(), items.size());
    QCOMPARE(results[0].wasThere, true);
    QCOMPARE(results[1].entry, stored.ruleEntry().chopped(4) + QStringLiteral("~2.htm"));
    QCOMPARE(results[2].wasThere, false);
    // A repeat within the same batch counts as already there and gets the same entry. Its empty
    // attachment list does not replace the first one's, as the check below shows.
    QCOMPARE(results[3].wasThere, true);
    QCOMPARE(results[3].entry, results[2].entry);
    QCOMPARE(results[4].error.kind, StoreError::None);
    // Only the conflicting item fails; the other items are still stored.
    QCOMPARE(results[5].error.kind, StoreError::DuplicateKey);

    QCOMPARE(f.store.containsAll({stored, colliding, fresh, january}), (QList<bool>{true, true, true, true}));
    QCOMPARE(f.loaded(stored), QByteArray("stored before"));
    QCOMPARE(f.loaded(colliding), QByteArray("colliding"));
    QCOMPARE(f.loaded(fresh), QByteArray("fresh"));
    QCOMPARE(f.store.attachmentList(fresh), QStringList{QStringLiteral("/tmp/a.txt")});
    QCOMPARE(f.loaded(january), QByteArray("january"));
}

void TestMessageStore::severalMessagesReadBack()
{
    StoreFixture f;
    QList<MessageKey> keys;
    for (int i = 0; i < 5; ++i)
        keys << MessageKey::fetched(at(2003, 11 + i % 2, 5, 14, 7, i), QStringLiteral("t"), 7, QStringLiteral("a@b.c"));
    for (int i = 0; i < 4; ++i) // the last one is never stored
        QVERIFY(!f.store.store(keys[i], QByteArray::number(i)).isError());
    QList<QByteArray> read(keys.size(), "unread");
    f.store.loadAll(keys, [&](qsizetype i, const QByteArray &content) {
        read[i] = content;
        return true;
    }, 1);
    // The key never stored still reaches the callback, with empty content, since no slot keeps
    // "unread".
    QCOMPARE(read, (QList<QByteArray>{"0", "1", "2", "3", ""}));
    int taken = 0;
    // The callback returns true once and then false, which stops the walk after two calls.
    f.store.loadAll(keys, [&](qsizetype, const QByteArray &) { return ++taken < 2; });
    QCOMPARE(taken, 2);
}

void TestMessageStore::usersWithDataKeysShareAContainer()
{
    StoreFixture f;
    const MessageStore wang = keyedStore(f, QStringLiteral("wang's key"));
    const MessageStore zhao = keyedStore(f, QStringLiteral("zhao's key"));
    const MessageKey common = MessageKey::fetched(December5, QStringLiteral("news"), 9, QStringLiteral("a@b.c"));
    const MessageKey own = MessageKey::fetched(December5.addSecs(60), QStringLiteral("pay"), 7, QStringLiteral("d@e.f"));
    // Each user in turn, so that the record is rewritten after entries of others.
    QVERIFY(!wang.store(common, "wang's copy").isError());
    QVERIFY(!f.store.store(common, "shared copy").isError());
    QVERIFY(!wang.store(own, "wang's own").isError());
    QVERIFY(!zhao.store(common, "zhao's copy").isError());
    QVERIFY(!f.store.store(own, "a shared one").isError());

    QCOMPARE(loadedBy(wang, common), QByteArray("wang's copy"));
    QCOMPARE(loadedBy(zhao, common), QByteArray("zhao's copy"));
    QCOMPARE(f.loaded(common), QByteArray("shared copy"));
    QCOMPARE(loadedBy(wang, own), QByteArray("wang's own"));
    // Zhao does not see Wang's own message, even though it is in the same container.
    QCOMPARE(loadedBy(zhao, own), QByteArray("none"));
    QVERIFY(!zhao.contains(own));

    // Wang's entries open with his key alone.
    const QString container = common.container();
    int his = 0;
    // Only Wang's two entries open with his key, and neither opens with the shared password or
    // Zhao's key.
    for (const QString &entry : f.entries(container)) {
        QByteArray content;
        if (!ZipArchive::readEntry(f.file(container), entry, QStringLiteral("wang's key"), &content).ok())
            continue;
        ++his;
        QVERIFY(content.startsWith("wang's"));
        for (const QString &other : {Password, QStringLiteral("zhao's key"), QString()})
            QVERIFY(!ZipArchive::readEntry(f.file(container), entry, other, &content).ok());
    }
    QCOMPARE(his, 2);

    // The shared password still guards the container: a wrong one changes nothing.
    auto wrong = std::make_shared<SideKey>(QStringLiteral("not it"));
    wrong->setDataKey(QStringLiteral("wang's key"));
    const QByteArray before = f.bytes(container);
    const MessageKey more = MessageKey::fetched(December5.addSecs(120), QStringLiteral("x"), 1, QStringLiteral("g@h.i"));
    QCOMPARE(MessageStore(MessageContainers(f.containers.appDir(), wrong)).store(more, "x").kind,
             StoreError::WrongPassword);
    QCOMPARE(f.bytes(container), before);
}

void TestMessageStore::dataKeyIgnoresEntriesWithoutRecord()
{
    // An entry from before records were kept is under the shared password:
    // never a message of a user with a data key.
    StoreFixture f;
    const MessageKey old = MessageKey::fetched(December5, QStringLiteral("abc"), 9, QStringLiteral("a@b.c"));
    QVERIFY(!f.containers.AddMsgFile(old.container(), old.ruleEntry(), "older message").isError());
    const MessageStore wang = keyedStore(f, QStringLiteral("wang's key"));
    QVERIFY(!wang.contains(old));
    QString entry;
    // Wang's store does not reuse the older entry's rule name; his message gets another entry.
    QVERIFY(!wang.store(old, "his message", {}, &entry).isError());
    QVERIFY(entry != old.ruleEntry());
    QCOMPARE(loadedBy(wang, old), QByteArray("his message"));
    // The older entry stays readable under the shared password.
    QCOMPARE(f.loaded(old), QByteArray("older message"));
}

void TestMessageStore::storedMailMovesToTheDataKeyAndBack()
{
    StoreFixture f;
    // An entry without record, a composed body with its attachment list, and a
    // message of which another user holds a copy too.
    const MessageKey old = MessageKey::fetched(December5, QStringLiteral("abc"), 9, QStringLiteral("a@b.c"));
    QVERIFY(!f.containers.AddMsgFile(old.container(), old.ruleEntry(), "older message").isError());
    const MessageKey sent = MessageKey::composed(December5.addSecs(5), QStringLiteral("report"), 6);
    QVERIFY(!f.store.store(sent, "report", {QStringLiteral("/home/wang/a.pdf")}).isError());
    const MessageKey common = MessageKey::fetched(December5.addSecs(9), QStringLiteral("news"), 4, QStringLiteral("n@e.ws"));
    QVERIFY(!f.store.store(common, "news").isError());
    // sent appears twice, like the rows of two recipients that share one body.
    const QList<MessageKey> his{old, sent, sent, common}; // two recipients of one body: two rows
    const QString container = old.container();

    const MessageStore wang = keyedStore(f, QStringLiteral("wang's key"));
    // Moves his entries from the shared password to his data key. The identities listed last
    // belong to a message another user also lists, and that copy is kept under the shared
    // password.
    QVERIFY(!wang.moveFrom({}, his, {common.identity()}).isError());
    QCOMPARE(loadedBy(wang, old), QByteArray("older message"));
    QCOMPARE(loadedBy(wang, sent), QByteArray("report"));
    QCOMPARE(wang.attachmentList(sent), QStringList{QStringLiteral("/home/wang/a.pdf")});
    QCOMPARE(loadedBy(wang, common), QByteArray("news"));
    // Only the copy another user lists stays under the shared password.
    QCOMPARE(loadedBy(f.store, old), QByteArray("none"));
    QCOMPARE(loadedBy(f.store, sent), QByteArray("none"));
    QCOMPARE(f.loaded(common), QByteArray("news"));
    QStringList shared;
    for (const QString &entry : f.entries(container)) {
        QByteArray content;
        // The record entry is skipped, so only message bodies are counted.
        if (entry != NameIndex::entryName() && ZipArchive::readEntry(f.file(container), entry, Password, &content).ok())
            shared << QString::fromUtf8(content);
    }
    QCOMPARE(shared, QStringList{QStringLiteral("news")});

    // A second run finds everything moved and writes nothing.
    const QByteArray moved = f.bytes(container);
    // Running the move a second time finds nothing left to move and rewrites nothing.
    QVERIFY(!wang.moveFrom({}, his, {common.identity()}).isError());
    QCOMPARE(f.bytes(container), moved);

    // Back under the shared password: his messages are found as before.
    QVERIFY(!f.store.moveFrom(QStringLiteral("wang's key"), his).isError());
    QCOMPARE(f.loaded(old), QByteArray("older message"));
    QCOMPARE(f.loaded(sent), QByteArray("report"));
    QCOMPARE(f.store.attachmentList(sent), QStringList{QStringLiteral("/home/wang/a.pdf")});
    QCOMPARE(f.loaded(common), QByteArray("news"));
}

QTEST_GUILESS_MAIN(TestMessageStore)
#include "tst_messagestore.moc"
