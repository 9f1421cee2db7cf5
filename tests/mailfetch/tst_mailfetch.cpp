/*
 * Runs the mail fetcher end to end against a real dovecot POP3 server, a dante SOCKS5 proxy or the
 * in-process FakePop3, each set up through a FetchFixture that holds the data tables, the message
 * store and the fetcher. A test fills the server, adds server and mailbox rows, then calls check()
 * or downloads() and compares the sorted sender|title rows and the logged problems with what the
 * mails should give. Tests that start dovecot skip unless run as root, while FakePop3 tests run
 * anywhere. Several tests check twice or restart the fixture to prove that what a check keeps
 * stops a second download of the same message.
 */
#include "fakepop3.h"
#include "fetchfixture.h"
#include "testmails.h"
#include "testpeers.h"

#include "mail/blacklist.h"
#include "mail/mailfolders.h"
#include "mail/messagekey.h"
#include "mail/messagename.h"
#include "mailfetch/fetchedheader.h"
#include "mailfetch/fetchedmailsaver.h"
#include "mailfetch/uidlrecord.h"

#include <QTest>

#include <ctime>

using namespace TestPeers;

// dovecot serves a mailbox of another user only when started as root (as in CI).
#define SKIP_UNLESS_ROOT()                                                                                             \
    if (!isRoot())                                                                                                     \
    QSKIP("dovecot needs root to serve the mailbox of another user")

namespace {

// Server rows are keyed by this host name, and every logged problem is expected to end with
// User@Host.
const QString Host = QStringLiteral("example.com");
// User and Password are the ones dovecot is set up with, so logins succeed unless a test passes
// another password.
const QString User = QLatin1StringView(Dovecot::User);
const QString Password = QLatin1StringView(Dovecot::Password);

// Starts dovecot with the messages in its maildir.
bool serve(Dovecot &dovecot, const QList<TestMail> &mails, const Certificate *certificate = nullptr,
           bool implicitTls = false)
{
    // Messages go into the maildir before the start, so the first connection already lists all of
    // them.
    for (const TestMail &mail : mails)
        dovecot.addMessage(mail.raw);
    // False means dovecot did not start; callers then show dovecot.log() as the failure text.
    return dovecot.start(certificate, implicitTls);
}

// The test mailbox on a server at the port.
void addTestMailbox(FetchFixture &f, quint16 port, int security = 0, int proxy = 0, const QString &password = Password)
{
    // tls() passes 1 for STARTTLS and 2 for implicit TLS, which serverOfAMailbox shows becoming
    // TransportSecurity::StartTls and Tls.
    f.addServer(Host, port, security, proxy);
    // Mailbox id 1 is the AcntID whose row and UidlRecord the deletion test removes.
    f.addMailbox(1, Host, User, password);
}

// Sets the process's time zone for as long as it lives.
class TimeZone
{
public:
    // Records whether TZ was set and its value before changing it, so the destructor can restore
    // the exact earlier state.
    explicit TimeZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        set(zone);
    }
    ~TimeZone()
    {
        // A TZ that was unset is unset again rather than set to an empty value.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        // tzset() makes the C library reread TZ; without it local time conversions would keep the
        // old zone.
        tzset();
    }
    // Static, so a test can move the zone midway while the instance still restores the original at
    // the end of its scope.
    static void set(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }

private:
    // Needed beside m_old because an empty value alone cannot tell an unset TZ from an empty one.
    bool m_had;
    QByteArray m_old;
};

// The entry name the store gives a message in the current time zone.
QString entryNow(const TestMail &mail)
{
    // Parses the raw message into its send time and title; the name is built from sendTime, and
    // the time-zone test checks that it changes when TZ does.
    const FetchedHeader header = FetchedHeader::parse(mail.raw);
    return MessageName::container(header.sendTime) + u'/' + MessageName::entry(header.sendTime, header.title, mail.raw.size());
}

// One "sender|title" string per mail, sorted, so the order in which messages arrive does not
// matter.
QStringList expectedRows(const QList<TestMail> &mails)
{
    QStringList rows;
    for (const TestMail &mail : mails)
        rows << mail.sender + u'|' + mail.title;
    rows.sort();
    return rows;
}

} // namespace

// Each slot is one test; a _data slot feeds rows to the slot of the same name through QFETCH.
class TestMailFetch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstCheckStoresEveryMessageOnce();
    void loginFailuresAreLoggedAndAddNothing_data();
    void loginFailuresAreLoggedAndAddNothing();
    void passwordNeverInTheDialogue();
    void moreThanSixMailboxesAreAllFetched();
    void throughSocks5_data();
    void throughSocks5();
    void tls_data();
    void tls();
    void droppedDownloadLeavesNoRow();
    void stopDuringDownloadStoresNothing();
    void anotherMessageThanListedIsNotStored();
    void blackListedSenderGoesToQuarantine();
    void anotherTimeZoneDownloadsNothingAgain_data();
    void anotherTimeZoneDownloadsNothingAgain();
    void messageWhoseRowWasNotSavedIsListedNextCheck();
    void eachMessageIsDownloadedOnce_data();
    void eachMessageIsDownloadedOnce();
    void mailboxDeletedDuringItsCheckKeepsNoRecord_data();
    void mailboxDeletedDuringItsCheckKeepsNoRecord();
};

// Loads the English strings from the source tree so that the LangStr keys in expected problems and
// status texts resolve to the texts the fetcher emits.
void TestMailFetch::initTestCase()
{
    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    QVERIFY(Language::load(QStringLiteral("English")));
}

void TestMailFetch::firstCheckStoresEveryMessageOnce()
{
    SKIP_UNLESS_ROOT();
    const QList<TestMail> mails = TestMails::chinese();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, mails), qPrintable(dovecot.log()));
    FetchFixture f;
    addTestMailbox(f, dovecot.port());

    // check() is true even when a login fails, as the login tests show, so problems() is checked
    // separately.
    QVERIFY(f.check());
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
    QCOMPARE(f.rows(), expectedRows(mails));
    // Each row leads to the message's text as the server sent it.
    TGnTbl *list = f.data->MailList;
    // Walks every row of the mail list; MessageKey::fromRow rebuilds the store key from the
    // current row.
    for (bool more = list->first(); more; more = list->next()) {
        QByteArray content;
        QVERIFY(f.store().load(MessageKey::fromRow(*list), &content));
        // Each row is matched back to its sent mail by title, so the chinese() mails need distinct
        // titles.
        const auto sent = std::find_if(mails.cbegin(), mails.cend(),
                                       [&](const TestMail &mail) { return mail.title == list->text(u"Title"); });
        // Both sides are turned into LF line endings before comparing, so the store may keep CRLF
        // or LF; everything else must match byte for byte.
        QCOMPARE(content.replace("\r\n", "\n"), QByteArray(sent->raw).replace("\r\n", "\n"));
    }
    // Every message is still on the server: fetching does not delete.
    QCOMPARE(dovecot.messageCount(), mails.size());

    // Messages stay on the server, and the next check knows them.
    QVERIFY(f.check());
    QCOMPARE(f.rows(), expectedRows(mails));
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
    QCOMPARE(dovecot.messageCount(), mails.size());
}

void TestMailFetch::loginFailuresAreLoggedAndAddNothing_data()
{
    QTest::addColumn<bool>("serverRuns");
    QTest::addColumn<bool>("hasServerRow");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected"); // log name and the start of the text
    const QString loginError = LangStr(u"LoginErr");
    // The expected text is the LoginErr string, a digit and the start of the message: 2 with the
    // server's -ERR or the socket error, 1 when the mailbox's host has no server row.
    QTest::newRow("wrong password") << true << true << QStringLiteral("wrong") << loginError + QStringLiteral("2: -ERR");
    QTest::newRow("connection refused") << false << true << Password << loginError + QStringLiteral("2: Failed to connect");
    // Without a server row nothing connects, so this row runs no server and checks only the
    // prefix.
    QTest::newRow("no server row for the mailbox") << false << false << Password << loginError + QStringLiteral("1: ");
}

void TestMailFetch::loginFailuresAreLoggedAndAddNothing()
{
    QFETCH(bool, serverRuns);
    QFETCH(bool, hasServerRow);
    QFETCH(QString, password);
    QFETCH(QString, expected);
    // Only the row with a running server needs dovecot, so the other rows run without root.
    if (serverRuns)
        SKIP_UNLESS_ROOT();
    Dovecot dovecot;
    if (serverRuns)
        QVERIFY2(serve(dovecot, {TestMails::chinese().first()}), qPrintable(dovecot.log()));
    FetchFixture f;
    if (hasServerRow)
        addTestMailbox(f, serverRuns ? dovecot.port() : freePort(), 0, 0, password);
    else
        f.addMailbox(1, Host, User, password);

    QVERIFY(f.check());
    QCOMPARE(f.rows(), QStringList());
    const QStringList problems = f.problems();
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().startsWith(expected), qPrintable(problems.first()));
    // However the login failed, the single problem ends with the mailbox label and never shows the
    // password.
    QVERIFY2(problems.first().endsWith(User + u'@' + Host), qPrintable(problems.first()));
    QVERIFY(!problems.first().contains(password));
}

void TestMailFetch::passwordNeverInTheDialogue()
{
    SKIP_UNLESS_ROOT();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, {TestMails::chinese().first()}), qPrintable(dovecot.log()));
    FetchFixture f;
    addTestMailbox(f, dovecot.port());
    QByteArrayList dialogue;
    // Trace mode makes the fetcher emit each dialogue line through traceLine, and the lambda
    // collects them.
    f.fetcher->setTrace(true);
    QObject::connect(f.fetcher.get(), &MailFetcher::traceLine, [&](const QByteArray &line) { dialogue << line; });

    QVERIFY(f.check());
    QCOMPARE(f.rows().size(), 1);
    const QByteArray all = dialogue.join('\n');
    // The fetcher may use either login form; the command must appear while its argument does not.
    QVERIFY2(all.contains("> AUTH PLAIN") || all.contains("> PASS"), all.constData());
    QVERIFY(all.contains("< +OK"));
    QVERIFY(!all.contains(Dovecot::Password));
    // Also rejects the base64 of the NUL-separated user and password, the form AUTH PLAIN sends,
    // and the base64 of the password alone, as an AUTH LOGIN step would send it.
    QVERIFY(!all.contains(QByteArray("\0testuser\0testpass", 18).toBase64()));
    QVERIFY(!all.contains(QByteArray(Dovecot::Password).toBase64()));
}

void TestMailFetch::moreThanSixMailboxesAreAllFetched()
{
    SKIP_UNLESS_ROOT();
    const QList<TestMail> mails = TestMails::chinese();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, mails), qPrintable(dovecot.log()));
    FetchFixture f;
    // Seven mailboxes with one user name on seven servers: each is its own fetch.
    for (int id = 1; id <= 7; ++id) {
        // Distinct host names give seven server rows that all point to the same dovecot port.
        const QString host = QStringLiteral("host%1.test").arg(id);
        f.addServer(host, dovecot.port());
        f.addMailbox(id, host, User, Password);
    }
    QSet<QString> loggedIn;
    int mostAtOnce = 0;
    QObject::connect(f.fetcher.get(), &MailFetcher::statusText, [&](const QString &text) {
        // runningCount is sampled at each status text, so mostAtOnce is the highest count seen at
        // those moments.
        mostAtOnce = std::max(mostAtOnce, f.fetcher->runningCount());
        // A set only reaches seven if each mailbox's login text differs, so seven entries mean
        // seven separate logins.
        if (text.startsWith(LangStr(u"LoginMailBox")))
            loggedIn << text;
    });

    QVERIFY(f.check());
    QCOMPARE(loggedIn.size(), 7);
    QVERIFY(mostAtOnce <= MailFetcher::MaxWorkers);
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
    // The same messages from seven mailboxes are stored and listed once.
    QCOMPARE(f.rows(), expectedRows(mails));
}

void TestMailFetch::throughSocks5_data()
{
    QTest::addColumn<bool>("withLogin");
    QTest::newRow("no proxy login") << false;
    QTest::newRow("proxy login") << true;
}

void TestMailFetch::throughSocks5()
{
    QFETCH(bool, withLogin);
    if (!isRoot())
        QSKIP("dovecot, and the system user of the proxy login, need root");
    // Gives the proxy login its name and password; the ternary below reads proxyUser only when
    // withLogin is true.
    std::unique_ptr<SystemUser> proxyUser;
    if (withLogin) {
        proxyUser = std::make_unique<SystemUser>();
        QVERIFY(proxyUser->isValid());
    }
    const QList<TestMail> mails = TestMails::chinese();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, mails), qPrintable(dovecot.log()));
    Dante dante;
    QVERIFY2(dante.start(withLogin), qPrintable(dante.log()));
    FetchFixture f;
    // addProxy returns the id of the proxy row that the server row then refers to.
    const int proxy = withLogin ? f.addProxy(dante.port(), QLatin1StringView(SystemUser::Name), proxyUser->password())
                                : f.addProxy(dante.port());
    addTestMailbox(f, dovecot.port(), 0, proxy);

    QVERIFY(f.check());
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
    QCOMPARE(f.rows(), expectedRows(mails));
    // The proxy carried the connection.
    QVERIFY2(dante.log().contains(QStringLiteral("pass(1): tcp/connect")), qPrintable(dante.log()));
}

void TestMailFetch::tls_data()
{
    QTest::addColumn<bool>("implicitTls");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("TLS, trusted") << true << true;
    QTest::newRow("STARTTLS, trusted") << false << true;
    QTest::newRow("TLS, not trusted") << true << false;
    QTest::newRow("STARTTLS, not trusted") << false << false;
}

void TestMailFetch::tls()
{
    QFETCH(bool, implicitTls);
    QFETCH(bool, trusted);
    SKIP_UNLESS_ROOT();
    // The certificate files live in a temporary directory that is removed when the test ends.
    QTemporaryDir certificates;
    const std::optional<Certificate> certificate = Certificate::make(certificates.path());
    QVERIFY(certificate);
    const QList<TestMail> mails = TestMails::chinese();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, mails, &*certificate, implicitTls), qPrintable(dovecot.log()));
    FetchFixture f;
    // An empty CA file leaves the server's certificate unknown to the fetcher, so the untrusted
    // rows must fail to log in.
    f.fetcher->setCaFile(trusted ? certificate->certFile : QString());
    addTestMailbox(f, dovecot.port(), implicitTls ? 2 : 1);

    QVERIFY(f.check());
    if (trusted) {
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
        QCOMPARE(f.rows(), expectedRows(mails));
        return;
    }
    // An untrusted certificate counts as a login failure, with no rows and one LoginErr problem,
    // for TLS and STARTTLS alike.
    QCOMPARE(f.rows(), QStringList());
    const QStringList problems = f.problems();
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().startsWith(LangStr(u"LoginErr") + QStringLiteral("2: ")), qPrintable(problems.first()));
}

void TestMailFetch::droppedDownloadLeavesNoRow()
{
    const TestMail mail = TestMails::large(400000);
    FakePop3 server(mail.raw);
    // Only the first RETR fails, so the next check can download the message.
    server.retrFailures = 1;
    FetchFixture f;
    addTestMailbox(f, server.port());

    QVERIFY(f.check());
    QCOMPARE(f.rows(), QStringList());
    // A broken download is logged as GetMsgErr with the mailbox label and adds no row.
    QCOMPARE(f.problems(), QStringList{LangStr(u"GetMsgErr") + QStringLiteral(": ") + User + u'@' + Host});

    // The second check stores the message and the third lists it once more, so the failed attempt
    // left nothing that causes a duplicate.
    QVERIFY(f.check());
    QCOMPARE(f.rows(), expectedRows({mail}));
    QVERIFY(f.check());
    QCOMPARE(f.rows(), expectedRows({mail}));
}

void TestMailFetch::stopDuringDownloadStoresNothing()
{
    const TestMail mail = TestMails::large(400000);
    FakePop3 server(mail.raw);
    server.retrFailures = 1;
    // With stallInstead the failing RETR goes silent instead of breaking off, so the check only
    // ends through the StopMailGet connected below.
    server.stallInstead = true;
    FetchFixture f;
    addTestMailbox(f, server.port());
    QObject::connect(&server, &FakePop3::brokeOff, f.fetcher.get(), &MailFetcher::StopMailGet);

    QVERIFY(f.check());
    QVERIFY(!f.fetcher->isRunning());
    QCOMPARE(f.rows(), QStringList());
    // A stopped check is not a failure: no problem is logged and nothing partial is stored.
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
}

void TestMailFetch::anotherMessageThanListedIsNotStored()
{
    const TestMail listed = TestMails::large(30000, 1);
    FakePop3 server(listed.raw);
    // RETR returns another message of about the same size than the one the listing announced.
    server.retrMessage = TestMails::large(30000, 2).raw;
    FetchFixture f;
    addTestMailbox(f, server.port());

    QVERIFY(f.check());
    QCOMPARE(f.rows(), QStringList());
    QCOMPARE(f.problems(), QStringList{LangStr(u"GetMsgErr") + QStringLiteral(": ") + User + u'@' + Host});
    // The store is queried with the key the listed message would have had, so nothing was saved
    // under it either.
    QVERIFY(!f.store().contains(MessageKey::fetched(FetchedHeader::parse(listed.raw).sendTime, listed.title,
                                                    listed.raw.size(), listed.sender)));
}

void TestMailFetch::blackListedSenderGoesToQuarantine()
{
    SKIP_UNLESS_ROOT();
    const QList<TestMail> mails = TestMails::chinese();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, mails), qPrintable(dovecot.log()));
    FetchFixture f;
    addTestMailbox(f, dovecot.port());
    // The sender goes in upper case, so the first mail only reaches quarantine if the blacklist
    // match ignores case.
    QVERIFY(BlackList::add(*f.data, mails[0].sender.toUpper()));

    QVERIFY(f.check());
    TGnTbl *list = f.data->MailList;
    // select filters the mail list to one folder, and recordCount then counts only that folder.
    MailFolders::select(list, MailFolder::Quarantine);
    QCOMPARE(list->recordCount(), 1);
    QCOMPARE(list->text(u"Title"), mails[0].title);
    MailFolders::select(list, MailFolder::Inbox);
    QCOMPARE(list->recordCount(), int(mails.size()) - 1);
}

void TestMailFetch::anotherTimeZoneDownloadsNothingAgain_data()
{
    QTest::addColumn<bool>("storedBeforeRecords");
    QTest::newRow("fetched by this version") << false;
    QTest::newRow("stored before the server's ids were kept") << true;
}

void TestMailFetch::anotherTimeZoneDownloadsNothingAgain()
{
    QFETCH(bool, storedBeforeRecords);
    SKIP_UNLESS_ROOT();
    const QList<TestMail> mails = TestMails::chinese();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, mails), qPrintable(dovecot.log()));
    // UTC0 holds for the rest of the test, and the destructor restores TZ afterwards.
    const TimeZone zone("UTC0");
    const QString entryInUtc = entryNow(mails.first());
    FetchFixture f;
    addTestMailbox(f, dovecot.port());
    // This row stores the messages straight through FetchedMailSaver, with the first three
    // FetchedMessage fields zero or empty, so the check must recognise them without any kept
    // server ids.
    if (storedBeforeRecords) {
        QList<FetchedMessage> messages;
        for (const TestMail &mail : mails)
            messages << FetchedMessage{0, 0, {}, FetchedHeader::parse(mail.raw), mail.raw.size(), mail.raw};
        FetchedMailSaver saver(*f.data, f.store());
        QCOMPARE(saver.save(messages).added, int(mails.size()));
    }

    // Already stored messages are not downloaded, yet their rows still appear.
    QCOMPARE(f.downloads(), storedBeforeRecords ? 0 : int(mails.size()));
    QCOMPARE(f.rows(), expectedRows(mails));

    // CST-8 is a POSIX zone eight hours ahead of UTC, which moves the local send times and with
    // them the names in the store.
    TimeZone::set("CST-8");
    QVERIFY(entryNow(mails.first()) != entryInUtc); // the names the dates give have moved
    // Nothing is downloaded again even though the names moved, so recognising a message cannot
    // rest on its entry name.
    QCOMPARE(f.downloads(), 0);
    QCOMPARE(f.rows(), expectedRows(mails));
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
    // The ids are kept in the user's archive: a new start knows them too.
    f.restart();
    addTestMailbox(f, dovecot.port());
    QCOMPARE(f.downloads(), 0);
    QCOMPARE(f.rows(), expectedRows(mails));
}

void TestMailFetch::messageWhoseRowWasNotSavedIsListedNextCheck()
{
    SKIP_UNLESS_ROOT();
    const QList<TestMail> mails = TestMails::chinese();
    Dovecot dovecot;
    QVERIFY2(serve(dovecot, mails), qPrintable(dovecot.log()));
    FetchFixture f;
    addTestMailbox(f, dovecot.port());
    QVERIFY(f.data->MailList->Save()); // the user's archive exists, as after a login
    // Once downloads begin, the user's archive cannot be written: a folder stands in its place.
    const QString archive = f.data->UserDB->archivePath();
    const QString kept = archive + QStringLiteral(".kept");
    // The swap happens only at the first GetMsgOfThe text; once the kept file exists, later texts
    // leave it alone.
    QObject::connect(f.fetcher.get(), &MailFetcher::statusText, [&](const QString &text) {
        if (text.startsWith(LangStr(u"GetMsgOfThe")) && !QFileInfo::exists(kept))
            QVERIFY(QFile::rename(archive, kept) && QDir().mkdir(archive));
    });

    // Every message is still downloaded, and failing to write the archive is logged as
    // SaveMailListErr.
    QCOMPARE(f.downloads(), int(mails.size()));
    QVERIFY(QFileInfo::exists(kept));
    const QStringList problems = f.problems();
    QVERIFY2(!problems.isEmpty() && problems.first().startsWith(LangStr(u"SaveMailListErr") + QStringLiteral(": ")),
             qPrintable(problems.join(u'\n')));

    // The program ends without the rows; the messages stay in the store.
    QVERIFY(QDir().rmdir(archive) && QFile::rename(kept, archive));
    f.restart();
    // After restart the mail list comes from the archive as it was before the check, so it has no
    // rows.
    QCOMPARE(f.rows(), QStringList());
    addTestMailbox(f, dovecot.port());
    // The next check downloads every message again and lists each once; the one after it downloads
    // none.
    QCOMPARE(f.downloads(), int(mails.size()));
    QCOMPARE(f.rows(), expectedRows(mails));
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
    QCOMPARE(f.downloads(), 0);
    QCOMPARE(f.rows(), expectedRows(mails));
}

void TestMailFetch::eachMessageIsDownloadedOnce_data()
{
    QTest::addColumn<QByteArray>("uidlListing");
    // The empty listing is the row named for a server without UIDL.
    QTest::newRow("server without UIDL") << QByteArray();
    QTest::newRow("UIDL with an id") << QByteArray("1 a1b2c3\r\n");
    // Ids that cannot tell messages apart leave the store to decide.
    QTest::newRow("UIDL without the message") << QByteArray("2 a1b2c3\r\n");
    // Two words after the number make a broken id, so again only the store can tell that the
    // message is known.
    QTest::newRow("UIDL with a broken id") << QByteArray("1 a1 b2\r\n");
}

void TestMailFetch::eachMessageIsDownloadedOnce()
{
    QFETCH(QByteArray, uidlListing);
    const TestMail mail = TestMails::large(30000);
    FakePop3 server(mail.raw);
    server.uidlListing = uidlListing;
    FetchFixture f;
    addTestMailbox(f, server.port());

    // In every row the first call downloads the single message and the second downloads none.
    QCOMPARE(f.downloads(), 1);
    QCOMPARE(f.downloads(), 0);
    QCOMPARE(f.rows(), expectedRows({mail}));
    QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
}

void TestMailFetch::mailboxDeletedDuringItsCheckKeepsNoRecord_data()
{
    QTest::addColumn<QString>("status"); // the key of the status text at which it is deleted
    QTest::addColumn<int>("rows");
    // Its record does not exist yet: the fetch ends there.
    QTest::newRow("while its messages are counted") << "GetMsgNum" << 0;
    // Removed during the download, the message still lands as one row.
    QTest::newRow("while its message downloads") << "GetMsgOfThe" << 1;
}

void TestMailFetch::mailboxDeletedDuringItsCheckKeepsNoRecord()
{
    QFETCH(QString, status);
    QFETCH(int, rows);
    const TestMail mail = TestMails::large(30000);
    FakePop3 server(mail.raw);
    // The UIDL id gives the fetcher something to keep a record of, which the test then expects to
    // be gone.
    server.uidlListing = "1 a1b2c3\r\n";
    FetchFixture f;
    addTestMailbox(f, server.port());
    // Deleted as the accounts window does it.
    QObject::connect(f.fetcher.get(), &MailFetcher::statusText, f.fetcher.get(), [&f, status](const QString &text) {
        // locate makes the deletion run once: after the row is removed, later status texts find no
        // AcntID 1.
        if (text.startsWith(LangStr(status)) && f.data->MailAcnt->locate(QStringLiteral("AcntID"), 1)) {
            // The record is dropped before the account row is removed.
            QVERIFY(!UidlRecord::drop(*f.data, 1).isError());
            QVERIFY(f.data->MailAcnt->remove());
        }
    });

    QVERIFY(f.check());
    QVERIFY(f.data->MailAcnt->isEmpty());
    QCOMPARE(f.rows().size(), rows);
    const UidlRecord record = UidlRecord::load(*f.data, 1);
    // The record can be read and holds nothing for mailbox 1, so the fetch did not write one back
    // after the deletion.
    QVERIFY(record.isReadable());
    QVERIFY(!record.exists());
}

// Runs the tests under a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TestMailFetch)
#include "tst_mailfetch.moc"
