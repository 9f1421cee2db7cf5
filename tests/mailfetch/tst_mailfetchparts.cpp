/*
 * Unit tests of the fetch pieces that need no server: hiding credentials in the traced dialogue,
 * decoding header fields as the mail list keeps them, labelling log texts, finding the server row
 * of a mailbox, reading server rows of the older table layout, and the mail timer hook. Data slots
 * give inputs and expected outputs, and each check calls its piece directly, with a FetchFixture
 * providing tables where they are needed.
 */
#include "fetchfixture.h"

#include "mailfetch/dialoguemask.h"
#include "mailfetch/fetchedheader.h"
#include "mailfetch/maillogwriter.h"
#include "mailfetch/mailserver.h"
#include "mailfetch/mailtimerhook.h"

#include "storage/fielddef.h"

#include <QTest>
#include <QTimer>

class TestMailFetchParts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogueMaskHidesCredentials_data();
    void dialogueMaskHidesCredentials();
    void headerValuesAsTheListKeepsThem_data();
    void headerValuesAsTheListKeepsThem();
    void logTextKeepsTheLabel();
    void serverOfAMailbox();
    void serverRowsOfTheOldLayoutGetDefaults();
    void timerChecksThreeSecondsAfterStartThenEveryThreeMinutes();
};

void TestMailFetchParts::initTestCase()
{
    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    QVERIFY(Language::load(QStringLiteral("English")));
}

void TestMailFetchParts::dialogueMaskHidesCredentials_data()
{
    QTest::addColumn<QByteArrayList>("dialogue"); // "> " sent, "< " received
    QTest::addColumn<QByteArrayList>("shown");
    // PASS keeps the command and hides its argument, while USER stays visible.
    QTest::newRow("USER/PASS") << QByteArrayList{"> USER joe", "< +OK", "> PASS secret", "< +OK", "> STAT"}
                               << QByteArrayList{"USER joe", "+OK", "PASS ****", "+OK", "STAT"};
    QTest::newRow("SASL PLAIN, initial response")
        << QByteArrayList{"> AUTH PLAIN AGpvZQBzZWNyZXQ=", "< +OK", "> LIST 1"}
        << QByteArrayList{"AUTH PLAIN ****", "+OK", "LIST 1"};
    // After AUTH LOGIN each client line that answers a '+' challenge is hidden whole, and the
    // challenges stay shown.
    QTest::newRow("SASL LOGIN, challenges")
        << QByteArrayList{"> AUTH LOGIN", "< + VXNlcm5hbWU6", "> am9l", "< + UGFzc3dvcmQ6", "> c2VjcmV0", "< +OK",
                          "> RETR 1"}
        << QByteArrayList{"AUTH LOGIN", "+ VXNlcm5hbWU6", "****", "+ UGFzc3dvcmQ6", "****", "+OK", "RETR 1"};
    // The lone "+" comes from trimming "< + "; after -ERR the hiding stops, so QUIT shows again.
    QTest::newRow("refused SASL, then the next command shows")
        << QByteArrayList{"> AUTH PLAIN", "< + ", "> AGpvZQB3cm9uZw==", "< -ERR no", "> QUIT"}
        << QByteArrayList{"AUTH PLAIN", "+", "****", "-ERR no", "QUIT"};
    // APOP keeps the user name and hides the digest.
    QTest::newRow("APOP") << QByteArrayList{"> APOP joe c4c9334bac560ecc979e58001b3e22fb"}
                          << QByteArrayList{"APOP joe ****"};
}

void TestMailFetchParts::dialogueMaskHidesCredentials()
{
    QFETCH(QByteArrayList, dialogue);
    QFETCH(QByteArrayList, shown);
    DialogueMask mask;
    QByteArrayList result;
    for (const QByteArray &line : std::as_const(dialogue)) {
        // The direction prefix is dropped and the rest trimmed; the lines go through one mask in
        // order because its state carries from line to line.
        const QByteArray text = line.mid(2).trimmed();
        result << (line.startsWith('>') ? mask.outgoing(text) : mask.incoming(text));
    }
    QCOMPARE(result, shown);
}

void TestMailFetchParts::headerValuesAsTheListKeepsThem_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QDateTime>("sendTime");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sender");
    // The value the parser gives when the header has no Date field.
    const QDateTime noDate(QDate(1899, 12, 30), QTime(0, 0));
    // Encoded words are decoded, and the sender becomes the display name followed directly by the
    // address in angle brackets.
    QTest::newRow("GB2312 words")
        << QByteArray("From: =?gb2312?B?1cXI/Q==?= <zhang@example.com>\r\nSubject: =?gb2312?B?xOO6ww==?=\r\n"
                      "Date: Fri, 05 Dec 2003 14:07:09 +0000\r\n\r\n")
        << QDateTime(QDate(2003, 12, 5), QTime(14, 7, 9), Qt::UTC).toLocalTime()
        << QStringLiteral("你好") << QStringLiteral("张三<zhang@example.com>");
    // The folded continuation line joins the two encoded words with no space between their
    // characters.
    QTest::newRow("GBK Q words folded over two lines")
        << QByteArray("Subject: =?GBK?Q?=C4=E3?=\r\n =?GBK?Q?=BA=C3?=\r\nFrom: li@example.com\r\n\r\n") << noDate
        << QStringLiteral("你好") << QStringLiteral("li@example.com");
    // The quotes around the display name go, while the comma inside stays.
    QTest::newRow("quoted display name")
        << QByteArray("From: \"Wang, Wu\" <wang@example.com>\r\nSubject: plain\r\n\r\n") << noDate
        << QStringLiteral("plain") << QStringLiteral("Wang, Wu<wang@example.com>");
    // Twenty-one characters go in and twenty come out: the cut drops the character that would
    // cross the limit rather than keep part of it.
    QTest::newRow("long subject cut to 40 bytes without splitting a character")
        << QByteArray("Subject: =?utf-8?B?") + QStringLiteral("一二三四五六七八九十一二三四五六七八九十一").toUtf8().toBase64()
               + "?=\r\n\r\n"
        << noDate << QStringLiteral("一二三四五六七八九十一二三四五六七八九十") << QString();
    // Input that is not a header gives the no-date value with an empty title and sender, not a
    // failure.
    QTest::newRow("not a header at all") << QByteArray("\x01\x02 garbage") << noDate << QString() << QString();
}

void TestMailFetchParts::headerValuesAsTheListKeepsThem()
{
    QFETCH(QByteArray, header);
    QFETCH(QDateTime, sendTime);
    QFETCH(QString, title);
    QFETCH(QString, sender);
    const FetchedHeader parsed = FetchedHeader::parse(header);
    QCOMPARE(parsed.sendTime, sendTime);
    QCOMPARE(parsed.title, title);
    QCOMPARE(parsed.sender, sender);
}

void TestMailFetchParts::logTextKeepsTheLabel()
{
    const QString label = QStringLiteral("someone@example.com");
    // An empty text gives the label alone, with no leading space.
    QCOMPARE(MailLogWriter::labelled({}, label), label);
    QCOMPARE(MailLogWriter::labelled(QStringLiteral("-ERR no"), label), QStringLiteral("-ERR no ") + label);
    // A long text is cut so that text, space and label make 100 characters; with this 19-character
    // label, 80 x's remain.
    const QString text = MailLogWriter::labelled(QString(200, u'x'), label);
    QVERIFY(text.endsWith(u' ' + label));
    QCOMPARE(text.size(), 100);
}

void TestMailFetchParts::serverOfAMailbox()
{
    FetchFixture f;
    const int proxy = f.addProxy(1080, QStringLiteral("proxyuser"), QStringLiteral("proxypass"));
    // Security 2 gives Tls, and the row refers to the proxy row just added, whose port, user and
    // password come back with it.
    f.addServer(QStringLiteral("a.test"), 995, 2, proxy);
    // Port 0 falls back to the POP3 default of 110, and security 1 gives StartTls.
    f.addServer(QStringLiteral("b.test"), 0, 1, 0);

    const std::optional<MailServer> a = MailServers::find(*f.data, QStringLiteral("a.test"), MailProtocol::Pop3);
    QVERIFY(a);
    QCOMPARE(a->host, QStringLiteral("127.0.0.1"));
    QCOMPARE(a->port, 995);
    QCOMPARE(a->security, TransportSecurity::Tls);
    QVERIFY(a->proxy);
    QCOMPARE(a->proxy->port, 1080);
    QCOMPARE(a->proxy->user, QStringLiteral("proxyuser"));
    QCOMPARE(a->proxy->password, QStringLiteral("proxypass"));

    const std::optional<MailServer> b = MailServers::find(*f.data, QStringLiteral("b.test"), MailProtocol::Pop3);
    QVERIFY(b);
    QCOMPARE(b->port, 110);
    QCOMPARE(b->security, TransportSecurity::StartTls);
    QVERIFY(!b->proxy);
    // The SMTP side of the row has its own, unset, port and security.
    const std::optional<MailServer> smtp = MailServers::find(*f.data, QStringLiteral("b.test"), MailProtocol::Smtp);
    QCOMPARE(smtp->port, 25);
    QCOMPARE(smtp->security, TransportSecurity::None);

    // An unknown host name gives an empty optional.
    QVERIFY(!MailServers::find(*f.data, QStringLiteral("nowhere.test"), MailProtocol::Pop3));
}

void TestMailFetchParts::serverRowsOfTheOldLayoutGetDefaults()
{
    FetchFixture f;
    // MailHost is closed so that the old-layout table can write the same file.
    f.data->MailHost->Close();
    // The server table as archives before ports and security stored it.
    TGnTbl old(QStringLiteral("OldMailHost"), f.data->handle());
    // The old layout has no port or security columns.
    old.setFields({Fields::text(QStringLiteral("HostName"), 16), Fields::text(QStringLiteral("Pop3Host"), 30),
                   Fields::text(QStringLiteral("SmtpHost"), 30), Fields::text(QStringLiteral("ProxyID"), 2),
                   Fields::boolean(QStringLiteral("SmtpLogin")), Fields::boolean(QStringLiteral("Active"))});
    old.setDatabase(f.data->UserDB);
    old.setFileName(f.data->MailHost->fileName());
    QVERIFY(old.Open());
    old.append();
    old.setValue(u"HostName", QStringLiteral("old.test"));
    old.setValue(u"Pop3Host", QStringLiteral("pop.old.test"));
    old.setValue(u"SmtpHost", QStringLiteral("smtp.old.test"));
    old.post();
    QVERIFY(old.Close());

    // Reopened with the current layout, the old row reads back with each protocol's default port
    // and security None.
    QVERIFY(f.data->MailHost->Open());
    QCOMPARE(f.data->MailHost->recordCount(), 1);
    for (const MailProtocol protocol : {MailProtocol::Pop3, MailProtocol::Smtp}) {
        const std::optional<MailServer> server = MailServers::find(*f.data, QStringLiteral("old.test"), protocol);
        QVERIFY(server);
        QCOMPARE(server->host, protocol == MailProtocol::Pop3 ? QStringLiteral("pop.old.test")
                                                              : QStringLiteral("smtp.old.test"));
        QCOMPARE(server->port, MailServers::defaultPort(protocol));
        QCOMPARE(server->security, TransportSecurity::None);
    }
    // Saved again, the row carries the new fields.
    f.data->MailHost->first();
    // Writing a port and closing stores the row in the new layout, and the port survives a reopen.
    QVERIFY(f.data->MailHost->setValue(u"Pop3Port", 995));
    QVERIFY(f.data->MailHost->Close());
    QVERIFY(f.data->MailHost->Open());
    QCOMPARE(MailServers::find(*f.data, QStringLiteral("old.test"), MailProtocol::Pop3)->port, 995);
}

void TestMailFetchParts::timerChecksThreeSecondsAfterStartThenEveryThreeMinutes()
{
    FetchFixture f;
    QTimer timer;
    bool busy = false;
    // busy is read through the first callback at each tick, and the second always returns false.
    MailTimerHook hook(&timer, f.fetcher.get(), [&busy] { return busy; }, [] { return false; });
    QSignalSpy finished(f.fetcher.get(), &MailFetcher::checkFinished);

    // Started after login with the regular interval, it first fires after three seconds.
    timer.start(MailTimerHook::CheckIntervalMs);
    QCOMPARE(timer.interval(), MailTimerHook::FirstCheckMs);

    // While a module window opens, a tick does nothing.
    busy = true;
    // A 1 ms interval makes the next tick come almost at once.
    timer.setInterval(1);
    QSignalSpy ticks(&timer, &QTimer::timeout);
    QVERIFY(ticks.wait());
    QCOMPARE(finished.size(), 0);
    // The busy tick starts no check and leaves the timer running.
    QVERIFY(timer.isActive());

    // A tick checks; without active mailboxes the check ends at once and the
    // timer comes back with the three minutes.
    busy = false;
    QVERIFY(finished.wait());
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), MailTimerHook::CheckIntervalMs);
    QStringList log;
    for (bool more = f.data->MailLog->first(); more; more = f.data->MailLog->next())
        log << f.data->MailLog->text(u"logstr");
    // The log holds only SendBegin, so a check with no active mailbox logs its start and nothing
    // else.
    QCOMPARE(log, QStringList{LangStr(u"SendBegin")});
}

// Runs the tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestMailFetchParts)
#include "tst_mailfetchparts.moc"
