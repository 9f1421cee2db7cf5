/*
 * Runs mail sending end to end against a local SMTP test server. Each test builds a data folder
 * with SendFixture, adds server and mailbox rows, queues drafts and runs one sending. It then
 * checks what the server received, the state of the outgoing rows and the log lines. Received
 * messages are read back through ParsedMail, so headers, body and attachments are compared as
 * decoded. Failures are looked for in three places: the per-message list send() returns, the log
 * through problems(), and the rows left queued.
 */
#include "parsedmail.h"
#include "sendfixture.h"
#include "testpeers.h"

#include <QTest>

using namespace TestPeers;

namespace {

const QString Host = QStringLiteral("example.com");
const QString Box = QStringLiteral("wang@example.com");
const QString User = QStringLiteral("wang");
const QString Password = QStringLiteral("s3cret-Pw");

// Byte i is i*13 mod 256, for example i=20 gives 260 mod 256 = 4. Because 13 shares no factor with
// 256, every byte value appears once in each run of 256 bytes, so the attachment holds bytes that
// a text encoding would change.
QByteArray binary(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char(i * 13 % 256);
    return bytes;
}

// A server that takes the test mailbox's login.
bool serve(SmtpServer &server, const Certificate *certificate = nullptr, bool implicitTls = false)
{
    server.user = User;
    server.password = Password;
    return server.start(certificate, implicitTls);
}

// The test mailbox, sending through the server at the port.
void addTestMailbox(SendFixture &f, quint16 port, int security = 0, int proxy = 0, const QString &password = Password)
{
    // Security 0 is a plain connection here; the tls test uses 1 for STARTTLS and 2 for TLS from
    // the start. The display name lets tests check the encoded From header.
    f.addServer(Host, port, security, true, proxy);
    f.addMailbox(1, Box, User, password, QStringLiteral("王小明"));
}

QStringList recipientsOf(const QList<SmtpServer::Received> &received)
{
    QStringList to;
    for (const SmtpServer::Received &mail : received)
        to += mail.to;
    // Sorted so the comparison does not depend on the order in which copies reached the server.
    to.sort();
    return to;
}

} // namespace

class TstMailSend : public QObject
{
    Q_OBJECT

private slots:
    void threeRecipientsGetOneCopyEach()
    {
        SmtpServer server;
        QVERIFY2(serve(server), qPrintable(server.output()));
        SendFixture f;
        addTestMailbox(f, server.port());
        // A non-ASCII name with a blank checks that the attachment name survives encoding, and
        // 50000 bytes make the part span many base64 lines.
        const QString file = f.file(QStringLiteral("季度报告 二〇二四.bin"), binary(50000));
        QVERIFY(!file.isEmpty());
        const QString subject = QStringLiteral("关于“季度报告”的说明");
        // The lone '.' line matters: in SMTP a line holding only a dot ends the message data, so
        // the body must come back whole with that line in it.
        const QString body = QStringLiteral("各位好：\n请看附件。\n.\n王小明");
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org;b@x.org;c@x.org"), subject, body, {file}), 3);

        QCOMPARE(f.send(), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
        const QList<SmtpServer::Received> received = server.received();
        // One message per recipient, not a single message with three RCPT lines.
        QCOMPARE(received.size(), 3);
        QCOMPARE(recipientsOf(received), (QStringList{QStringLiteral("a@x.org"), QStringLiteral("b@x.org"), QStringLiteral("c@x.org")}));
        for (const SmtpServer::Received &mail : received) {
            QCOMPARE(mail.login, User);
            QCOMPARE(mail.from, Box);
            const ParsedMail back = ParsedMail::of(mail.message);
            QCOMPARE(back.subject, subject);
            QCOMPARE(back.from, QStringLiteral("王小明 <wang@example.com>"));
            // Each copy's To header names only its own recipient.
            QCOMPARE(back.to, mail.to.first());
            // The sent body has CRLF line ends, so they are turned back into LF before comparing.
            QCOMPARE(QString(back.parts.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), body);
            QCOMPARE(back.parts.attachments.size(), 1);
            QCOMPARE(back.parts.attachments[0].fileName, QStringLiteral("季度报告 二〇二四.bin"));
            QCOMPARE(back.parts.attachments[0].content, binary(50000));
        }
        QCOMPARE(f.outgoing(), (QStringList{QStringLiteral("a@x.org|") + subject + QStringLiteral("|sent"),
                                            QStringLiteral("b@x.org|") + subject + QStringLiteral("|sent"),
                                            QStringLiteral("c@x.org|") + subject + QStringLiteral("|sent")}));
        // Sent rows are saved: the list read back from the archive knows them.
        QVERIFY(f.data->MailList->Close());
        QVERIFY(f.data->MailList->Open());
        QCOMPARE(f.outgoing().filter(QStringLiteral("|sent")).size(), 3);
    }

    void wrongPasswordLeavesTheRowsQueued()
    {
        SmtpServer server;
        QVERIFY2(serve(server), qPrintable(server.output()));
        SendFixture f;
        addTestMailbox(f, server.port(), 0, 0, QStringLiteral("wrong-Pw"));
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org;b@x.org"), QStringLiteral("s"), QStringLiteral("b")), 2);

        // A login failure is not a per-message failure: send() returns nothing, and the refusal
        // goes only to the log.
        QCOMPARE(f.send(), QStringList());
        QCOMPARE(server.received().size(), 0);
        QCOMPARE(f.outgoing(), (QStringList{QStringLiteral("a@x.org|s|queued"), QStringLiteral("b@x.org|s|queued")}));
        const QStringList problems = f.problems();
        QCOMPARE(problems.size(), 1);
        // 535 is the SMTP reply for refused credentials. The log line ends with the mailbox
        // address and never holds the password that was tried.
        QVERIFY2(problems.first().startsWith(QStringLiteral("SMTP login failed: 535")), qPrintable(problems.first()));
        QVERIFY(problems.first().endsWith(QStringLiteral("wang@example.com")));
        QVERIFY(!problems.first().contains(QStringLiteral("wrong-Pw")));
    }

    void refusedRecipientStaysQueuedAndTheNextIsSent()
    {
        SmtpServer server;
        // The server refuses this recipient, and the checks below expect reply code 550.
        server.rejected = {QStringLiteral("gone@x.org")};
        QVERIFY2(serve(server), qPrintable(server.output()));
        SendFixture f;
        addTestMailbox(f, server.port());
        QCOMPARE(f.queue(Box, QStringLiteral("gone@x.org"), QStringLiteral("first"), QStringLiteral("1")), 1);
        QCOMPARE(f.queue(Box, QStringLiteral("here@x.org"), QStringLiteral("second"), QStringLiteral("2")), 1);

        const QStringList failures = f.send();
        QCOMPARE(failures.size(), 1);
        // The failure names the message by its subject, so "first: 550" pins it to the refused
        // message.
        QVERIFY2(failures.first().contains(QStringLiteral("first: 550")), qPrintable(failures.first()));
        QCOMPARE(f.outgoing(), (QStringList{QStringLiteral("gone@x.org|first|queued"), QStringLiteral("here@x.org|second|sent")}));
        QCOMPARE(recipientsOf(server.received()), QStringList{QStringLiteral("here@x.org")});
        QCOMPARE(f.problems().size(), 1);
        // Unlike a login failure, a refused message appears both in the returned list and in the
        // log.
        QVERIFY2(f.problems().first().startsWith(QStringLiteral("Message not sent: 550")), qPrintable(f.problems().first()));

        // The next sending tries the refused one again, and sends nothing twice.
        QCOMPARE(f.send().size(), 1);
        QCOMPARE(server.received().size(), 1);
    }

    void tls_data()
    {
        QTest::addColumn<bool>("implicitTls");
        QTest::addColumn<bool>("trusted");
        // Each security mode is tried once with the test certificate's file given as the CA and
        // once without.
        QTest::newRow("STARTTLS, trusted") << false << true;
        QTest::newRow("STARTTLS, not trusted") << false << false;
        QTest::newRow("TLS, trusted") << true << true;
        QTest::newRow("TLS, not trusted") << true << false;
    }

    void tls()
    {
        QFETCH(bool, implicitTls);
        QFETCH(bool, trusted);
        QTemporaryDir certificates;
        // make gives an empty optional when no certificate could be made, hence the check before
        // it is dereferenced.
        const std::optional<Certificate> certificate = Certificate::make(certificates.path());
        QVERIFY(certificate);
        SmtpServer server;
        QVERIFY2(serve(server, &*certificate, implicitTls), qPrintable(server.output()));
        SendFixture f;
        // With an empty CA file the server's certificate is not accepted, so in the untrusted rows
        // nothing may reach the server.
        f.sender->setCaFile(trusted ? certificate->certFile : QString());
        // Security 1 is STARTTLS over a plain connection and 2 is TLS from the first byte,
        // matching the implicitTls column.
        addTestMailbox(f, server.port(), implicitTls ? 2 : 1);
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), QStringLiteral("secure"), QStringLiteral("b")), 1);

        // Even a refused handshake returns no per-message failure; it is logged as a login
        // failure, as checked below.
        QCOMPARE(f.send(), QStringList());
        if (trusted) {
            QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
            QCOMPARE(server.received().size(), 1);
            QCOMPARE(server.received().first().login, User);
            QCOMPARE(f.outgoing(), QStringList{QStringLiteral("a@x.org|secure|sent")});
            return;
        }
        QCOMPARE(server.received().size(), 0);
        QCOMPARE(f.outgoing(), QStringList{QStringLiteral("a@x.org|secure|queued")});
        QCOMPARE(f.problems().size(), 1);
        QVERIFY2(f.problems().first().startsWith(QStringLiteral("SMTP login failed: ")), qPrintable(f.problems().first()));
    }

    void throughSocks5_data()
    {
        QTest::addColumn<bool>("withLogin");
        QTest::newRow("no proxy login") << false;
        QTest::newRow("proxy login") << true;
    }

    void throughSocks5()
    {
        QFETCH(bool, withLogin);
        if (!isRoot())
            QSKIP("dante, and the system user of the proxy login, need root");
        // Made only in the login rows. When withLogin is false it stays null, and the second
        // branch of the addProxy call below is the one taken, so it is never dereferenced.
        std::unique_ptr<SystemUser> proxyUser;
        if (withLogin) {
            proxyUser = std::make_unique<SystemUser>();
            QVERIFY(proxyUser->isValid());
        }
        SmtpServer server; // no login: the server row does not ask for one either
        QVERIFY2(server.start(), qPrintable(server.output()));
        Dante dante;
        QVERIFY2(dante.start(withLogin), qPrintable(dante.log()));
        SendFixture f;
        const int proxy = withLogin ? f.addProxy(dante.port(), QLatin1StringView(SystemUser::Name), proxyUser->password())
                                    : f.addProxy(dante.port());
        // Login is off and the proxy's row number is given, so the mail must reach the server
        // through the proxy.
        f.addServer(Host, server.port(), 0, false, proxy);
        f.addMailbox(1, Box, User, Password);
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), QStringLiteral("via proxy"), QStringLiteral("b")), 1);

        QCOMPARE(f.send(), QStringList());
        QVERIFY2(f.problems().isEmpty(), qPrintable(f.problems().join(u'\n')));
        QCOMPARE(server.received().size(), 1);
        // An empty login shows the sender did not authenticate, which matches the server row that
        // asks for no login.
        QCOMPARE(server.received().first().login, QString());
        // The proxy's own log shows that the connection passed through it.
        QVERIFY2(dante.log().contains(QStringLiteral("pass(1): tcp/connect")), qPrintable(dante.log()));
    }

    void passwordNeverInTheDialogue()
    {
        SmtpServer server;
        QVERIFY2(serve(server), qPrintable(server.output()));
        SendFixture f;
        addTestMailbox(f, server.port());
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), QStringLiteral("s"), QStringLiteral("b")), 1);
        QByteArrayList dialogue;
        // Tracing is turned on before the sending starts, so the whole dialogue is captured in
        // order.
        f.sender->setTrace(true);
        QObject::connect(f.sender.get(), &MailSender::traceLine, [&](const QByteArray &line) { dialogue << line; });

        QCOMPARE(f.send(), QStringList());
        const QByteArray all = dialogue.join('\n');
        // "> " marks lines sent and "< " marks lines received. 235 is the SMTP reply for a
        // successful login, so a login did take place.
        QVERIFY2(all.contains("> AUTH LOGIN"), all.constData());
        QVERIFY(all.contains("< 235"));
        QVERIFY(all.contains("> RCPT TO:<a@x.org>"));
        // AUTH LOGIN carries the user name and password in base64, so the plain and base64 forms
        // are both searched for, and none may appear in the trace.
        QVERIFY(!all.contains(Password.toUtf8()));
        QVERIFY(!all.contains(Password.toUtf8().toBase64()));
        QVERIFY(!all.contains(User.toUtf8().toBase64()));
    }

    void theNextMessageGoesWithoutTheFirstsAttachment()
    {
        SmtpServer server;
        QVERIFY2(serve(server), qPrintable(server.output()));
        SendFixture f;
        addTestMailbox(f, server.port());
        const QString file = f.file(QStringLiteral("a.txt"), "attached");
        QVERIFY(!file.isEmpty());
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), QStringLiteral("with"), QStringLiteral("1"), {file}), 1);
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), QStringLiteral("without"), QStringLiteral("2")), 1);

        QCOMPARE(f.send(), QStringList());
        const QList<SmtpServer::Received> received = server.received();
        QCOMPARE(received.size(), 2);
        QCOMPARE(ParsedMail::of(received[0].message).parts.attachments.size(), 1);
        const ParsedMail second = ParsedMail::of(received[1].message);
        QCOMPARE(second.subject, QStringLiteral("without"));
        // The first message's attachment must not carry over into the message sent after it.
        QCOMPARE(second.parts.attachments.size(), 0);
    }

    void atMostFiveMailboxesAtOnceAndAllAreSent()
    {
        SmtpServer server;
        QVERIFY2(serve(server), qPrintable(server.output()));
        SendFixture f;
        // Seven mailboxes on seven host names all point at the same local server, so each mailbox
        // is its own job.
        for (int id = 1; id <= 7; ++id) {
            const QString host = QStringLiteral("host%1.test").arg(id);
            const QString address = QStringLiteral("wang@") + host;
            f.addServer(host, server.port());
            f.addMailbox(id, address, User, Password);
            QCOMPARE(f.queue(address, QStringLiteral("to%1@x.org").arg(id), QStringLiteral("s"), QStringLiteral("b")), 1);
        }
        int mostAtOnce = 0;
        // runningCount is sampled each time a status text is emitted, and the largest value seen
        // approximates how many mailboxes ran at once.
        QObject::connect(f.sender.get(), &MailSender::statusText,
                         [&] { mostAtOnce = std::max(mostAtOnce, f.sender->runningCount()); });

        QCOMPARE(f.send(), QStringList());
        // At most MaxWorkers run at once, yet more than one does, so jobs do run side by side.
        // With seven jobs some must wait, and all seven are still sent.
        QVERIFY(mostAtOnce <= MailSender::MaxWorkers);
        QVERIFY(mostAtOnce > 1);
        QCOMPARE(server.received().size(), 7);
        QCOMPARE(f.outgoing().filter(QStringLiteral("|sent")).size(), 7);
    }

    void aMessageMissingFromTheStoreStaysQueued()
    {
        SmtpServer server;
        QVERIFY2(serve(server), qPrintable(server.output()));
        SendFixture f;
        addTestMailbox(f, server.port());
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), QStringLiteral("lost"), QStringLiteral("b")), 1);
        // Removing the store folder after queuing leaves rows whose bodies cannot be loaded.
        QVERIFY(QDir(f.dir.filePath(QStringLiteral("msg"))).removeRecursively());

        const QStringList failures = f.send();
        QCOMPARE(failures.size(), 1);
        // The failure text ends with the subject and the reason. Nothing reaches the server, and
        // the row stays queued for a later try.
        QVERIFY2(failures.first().endsWith(QStringLiteral("lost: the message is missing from the message store")),
                 qPrintable(failures.first()));
        QCOMPARE(server.received().size(), 0);
        QCOMPARE(f.outgoing(), QStringList{QStringLiteral("a@x.org|lost|queued")});
    }

    void nothingQueuedEndsAtOnce()
    {
        SendFixture f;
        // With nothing queued, sendFinished is emitted inside send() itself, so the spy holds it
        // without waiting. The fixture's send() checks isEmpty first for this case.
        QSignalSpy finished(f.sender.get(), &MailSender::sendFinished);
        f.sender->send();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!f.sender->isRunning());
    }
};

QTEST_GUILESS_MAIN(TstMailSend)
#include "tst_mailsend.moc"
