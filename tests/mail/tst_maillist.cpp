/*
 * Checks the folder views over the MailList table of a Tdm data module. ListFixture builds a data
 * module in a temporary folder, opens the message list and inserts rows the way fetching and
 * composing do. The tests then check MailFolders::select, MailFolders::prepareList and
 * MessageKey::fromRow against those rows. Every test builds its own fixture, so no rows carry over
 * between them.
 */
#include "mail/mailfolders.h"
#include "mail/messagecontainers.h"
#include "mail/messagestore.h"

#include "language/language.h"
#include "storage/archivelock.h"
#include "storage/tdm.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A data module with the message list open and one row per folder (and one
// more for the recycle bin), inserted as the fetch and the compose window do:
// flags they do not name stay empty.
struct ListFixture
{
    // Declared before data, so the data module is destroyed first and the temporary folder is
    // removed only after it.
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    ListFixture()
    {
        // The lock file is placed inside the temporary folder, and this is done first, before the
        // data module exists.
        ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock")));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("tester")));
        data->UserDB->setPassword(QStringLiteral("user secret"));
        // The list must be open before rows are inserted and walked.
        data->MailList->Open();
        // The inbox and recycled rows come from fetched(); the outbox and sent rows come from
        // composed(), unfinished and finished.
        fetched(QStringLiteral("inbox"), QStringLiteral("2003.12.05 14:07:09"), QStringLiteral("2003.12.06 08:00:00"));
        composed(QStringLiteral("outbox"), false);
        composed(QStringLiteral("sent"), true);
        fetched(QStringLiteral("recycled"), QStringLiteral("2003.12.01 10:00:00"), QStringLiteral("2003.12.02 10:00:00"));
        // The recycled row is inserted exactly like the inbox row and then only has Deleted set.
        // Deleted alone is what moves it to the recycle bin.
        data->ExecSql(data->MailQry, QStringLiteral("update MailList set Deleted = 1 where Title = 'recycled'"));
        // The quarantined row has both Deleted and Blocked set, and every other column except
        // Title and RecvTime is left empty.
        data->ExecSql(data->MailQry, QStringLiteral("insert into MailList(Deleted, Blocked, Title, RecvTime) "
                                                    "values(1, 1, 'quarantined', '2003.12.03 00:00:00')"));
    }

    // A fetched row sets Deleted, read, HaveAttach and reply to 0, with the fixed sender and size
    // 2048. AcntID, Finished and OutMail stay empty.
    void fetched(const QString &title, const QString &sendTime, const QString &recvTime)
    {
        data->ExecSql(data->MailQry,
                      QStringLiteral("insert into MailList(Deleted, read, HaveAttach, reply, Sender, Title, MailSize, "
                                     "SendTime, RecvTime) values(0, 0, 0, 0, ?, ?, 2048, ?, ?)"),
                      {QStringLiteral("Li <li@example.com>"), title, sendTime, recvTime});
    }

    // A composed row has AcntID 1 and OutMail 1, size 4 and a fixed send time. RecvTime is set
    // only when finished; otherwise a null QVariant binds NULL.
    void composed(const QString &title, bool finished)
    {
        data->ExecSql(data->MailQry,
                      QStringLiteral("insert into MailList(AcntID, Finished, Deleted, read, HaveAttach, reply, "
                                     "OutMail, Sender, Title, MailSize, SendTime, RecvTime) "
                                     "values(1, ?, 0, 0, 0, 0, 1, 'to@example.com', ?, 4, "
                                     "'2003.12.04 09:00:00', ?)"),
                      {finished, title, finished ? QVariant(QStringLiteral("2003.12.04 09:00:01")) : QVariant()});
    }

    // Walks the list from its first row with the filter currently applied, so the result is
    // whatever the last select left visible. It also moves the list's cursor.
    [[nodiscard]] QStringList visibleTitles() const
    {
        QStringList titles;
        for (bool more = data->MailList->first(); more; more = data->MailList->next())
            titles << data->MailList->text(u"Title");
        return titles;
    }
};

} // namespace

class TestMailList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folders_data();
    void folders();
    void listAfterLogin();
    void rowFindsItsStoredMessage();
};

void TestMailList::initTestCase()
{
    // The folder captions come from the language files, so English must be loaded before folders()
    // compares them.
    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    QVERIFY(Language::load(QStringLiteral("English")));
}

void TestMailList::folders_data()
{
    // MailFolder must be known to QMetaType to be a test column.
    QTest::addColumn<MailFolder>("folder");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("inbox") << MailFolder::Inbox << QStringLiteral("Inbox") << QStringList{QStringLiteral("inbox")};
    QTest::newRow("sent") << MailFolder::Sent << QStringLiteral("Sent") << QStringList{QStringLiteral("sent")};
    QTest::newRow("outbox") << MailFolder::Outbox << QStringLiteral("Outbox") << QStringList{QStringLiteral("outbox")};
    // Only the recycled row is expected here, although the quarantined row is Deleted too. Blocked
    // is what keeps it out.
    QTest::newRow("recycle bin") << MailFolder::RecycleBin << QStringLiteral("Recycle Bin")
                                 << QStringList{QStringLiteral("recycled")};
    // Only the row with both Deleted and Blocked set is expected here.
    QTest::newRow("quarantine") << MailFolder::Quarantine << QStringLiteral("Quarantine")
                                << QStringList{QStringLiteral("quarantined")};
}

void TestMailList::folders()
{
    QFETCH(MailFolder, folder);
    QFETCH(QString, caption);
    QFETCH(QStringList, titles);
    ListFixture f;
    MailFolders::select(f.data->MailList, folder);
    QCOMPARE(f.visibleTitles(), titles);
    QCOMPARE(MailFolders::caption(folder), caption);
    // Statements over the list see the folder's rows only.
    QCOMPARE(f.data->MailList->filterCondition(), u'(' + MailFolders::filter(folder) + u')');
}

void TestMailList::listAfterLogin()
{
    ListFixture f;
    // prepareList is called without any folder selected. The deleted and quarantined rows are
    // expected to be hidden, and the order differs from the order of insertion.
    MailFolders::prepareList(f.data->MailList);
    QCOMPARE(f.visibleTitles(), (QStringList{QStringLiteral("outbox"), QStringLiteral("sent"), QStringLiteral("inbox")}));
}

void TestMailList::rowFindsItsStoredMessage()
{
    ListFixture f;
    // The store works on the same data folder as the list, with its own container password.
    const MessageStore store(MessageContainers(f.dir.path() + u'/', QStringLiteral("container secret")));
    // The fetch names the message from the header values it put into the row.
    const MessageKey fetched = MessageKey::fetched(QDateTime(QDate(2003, 12, 5), QTime(14, 7, 9)),
                                                   QStringLiteral("inbox"), 2048, QStringLiteral("Li <li@example.com>"));
    QVERIFY(!store.store(fetched, "raw message").isError());
    // These values match the sent row's send time, title and size 4. A composed key takes no
    // sender.
    const MessageKey composed = MessageKey::composed(QDateTime(QDate(2003, 12, 4), QTime(9, 0)),
                                                     QStringLiteral("sent"), 4);
    QVERIFY(!store.store(composed, "body").isError());

    QByteArray content;
    MailFolders::select(f.data->MailList, MailFolder::Inbox);
    QVERIFY(f.data->MailList->first());
    // fromRow builds the key from the row under the list's cursor, which first() has just set.
    QVERIFY(store.load(MessageKey::fromRow(*f.data->MailList), &content));
    QCOMPARE(content, QByteArray("raw message"));
    MailFolders::select(f.data->MailList, MailFolder::Sent);
    QVERIFY(f.data->MailList->first());
    QVERIFY(store.load(MessageKey::fromRow(*f.data->MailList), &content));
    QCOMPARE(content, QByteArray("body"));
    MailFolders::select(f.data->MailList, MailFolder::Outbox);
    QVERIFY(f.data->MailList->first());
    // The outbox row has the same send time and size as the sent row, but a different title, and
    // nothing was stored for it.
    QVERIFY(!store.contains(MessageKey::fromRow(*f.data->MailList)));
}

QTEST_GUILESS_MAIN(TestMailList)
#include "tst_maillist.moc"
