/*
 * Tests the pieces of sending that need no network. These cover parsing recipient lists, building
 * a raw message and reading it back, and carrying reply references and attachments through the
 * store. They also cover queuing drafts into outgoing rows, refusing drafts, and starting replies
 * and forwards from a saved message. Tests that need tables use SendFixture, and the rest work on
 * plain values. Queued rows are checked both through outgoing() and through direct SQL on
 * MailList.
 */
#include "parsedmail.h"
#include "sendfixture.h"

#include "mailsend/carriedparts.h"
#include "mailsend/drafts.h"
#include "mailsend/outgoingmail.h"
#include "mailsend/recipients.h"

#include "mailfetch/fetchedmailsaver.h"
#include "storage/gbtext.h"

#include <QFile>
#include <QTest>

namespace {

// A fixed time, so the Date header read back can be compared exactly.
const QDateTime Noon(QDate(2024, 5, 6), QTime(12, 0, 0));
const QString Box = QStringLiteral("wang@example.com");

QByteArray binary()
{
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char(i * 7 % 256);
    return bytes;
}

QByteArray headerOf(const QByteArray &raw)
{
    // The header ends at the first blank line, that is, the first CRLF CRLF.
    return raw.left(raw.indexOf("\r\n\r\n"));
}

} // namespace

class TstMailSendParts : public QObject
{
    Q_OBJECT

private slots:
    void recipients_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The duplicate, the word without @ and the address starting with @ are all dropped,
        // leaving one address.
        QTest::newRow("twice, no @, @ first") << QStringLiteral("a@b.com;a@b.com;nobody;@x.org") << QStringList{QStringLiteral("a@b.com")};
        // Blanks around addresses are trimmed, and the empty piece after the last ';' is ignored.
        QTest::newRow("blanks and a last ;") << QStringLiteral(" a@b.com ; C@d.org;") << QStringList{QStringLiteral("a@b.com"), QStringLiteral("C@d.org")};
        // The address is taken from inside the angle brackets, so the bare repeat counts as a
        // duplicate.
        QTest::newRow("name and address") << QStringLiteral("张三 <zs@ex.cn>;zs@ex.cn") << QStringList{QStringLiteral("zs@ex.cn")};
        // Duplicates are matched without regard to letter case, and the first spelling is kept.
        QTest::newRow("letter case") << QStringLiteral("A@B.com;a@b.com") << QStringList{QStringLiteral("A@B.com")};
        QTest::newRow("empty") << QString() << QStringList();
        // A piece holding CR LF or a blank is dropped whole, so none of its text can reach the
        // SMTP dialogue as an extra command.
        QTest::newRow("line break or blank inside") << QStringLiteral("a@b.com\r\nRCPT TO:x@y.org;c d@e.org;ok@e.org")
                                                    << QStringList{QStringLiteral("ok@e.org")};
    }

    void recipients()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(Recipients::HandleToList(text), expected);
    }

    void builtMessageReadsBack()
    {
        OutgoingMail mail;
        mail.fromAddress = Box;
        mail.fromName = QStringLiteral("王小明");
        mail.to = QStringLiteral("li@example.org");
        mail.subject = QStringLiteral("季度报告：销售 'data' 100%");
        // A lone '.' line and a line starting with "From " are lines that SMTP and mbox readers
        // treat specially.
        mail.body = QStringLiteral("你好，\n.\nFrom here on\n第三行");
        mail.date = Noon;
        mail.attachments = {MailAttachment{QStringLiteral("报告 2024.bin"), "application/octet-stream", binary()},
                            MailAttachment{QStringLiteral("notes.txt"), "text/plain", "plain notes\n"}};
        // The In-Reply-To and References given here must appear unchanged in the header.
        mail.inReplyTo = "<first@example.org>";
        mail.references = "<root@example.org> <first@example.org>";
        const QByteArray raw = mail.build();

        // Lines end in CRLF; the header is plain ASCII, the Chinese in encoded words.
        QVERIFY(!QByteArray(raw).replace("\r\n", "").contains('\n'));
        const QByteArray header = headerOf(raw);
        QVERIFY(std::all_of(header.cbegin(), header.cend(), [](char c) { return uchar(c) < 128; }));
        QVERIFY(header.contains("Subject: =?"));
        QVERIFY(header.contains("MIME-Version: 1.0"));
        // Non-ASCII attachment names use the filename* form with its charset, and the parts are
        // sent in base64.
        QVERIFY2(raw.contains("filename*=UTF-8''"), raw.constData());
        QVERIFY(raw.contains("Content-Transfer-Encoding: base64"));

        const ParsedMail back = ParsedMail::of(raw);
        QCOMPARE(back.subject, mail.subject);
        QCOMPARE(back.from, QStringLiteral("王小明 <wang@example.com>"));
        QCOMPARE(back.to, mail.to);
        QCOMPARE(back.date, Noon);
        // The generated Message-ID ends with the sender's domain.
        QVERIFY(back.messageId.endsWith("@example.com"));
        // trimmed() and simplified() remove surrounding blanks and any folding that a long header
        // line gets.
        QCOMPARE(back.inReplyTo.trimmed(), mail.inReplyTo);
        QCOMPARE(back.references.simplified(), mail.references);
        // CRLF is turned back into LF and the text trimmed, since the body part may gain a
        // trailing line end.
        QCOMPARE(QString(back.parts.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(), mail.body);
        QCOMPARE(back.parts.attachments.size(), 2);
        QCOMPARE(back.parts.attachments[0].fileName, mail.attachments[0].fileName);
        QCOMPARE(back.parts.attachments[0].content, mail.attachments[0].content);
        QCOMPARE(back.parts.attachments[1].content, mail.attachments[1].content);
    }

    void plainTextMessageIsOnePart()
    {
        // Positional fields: sender address, an empty name, recipient, subject, body and date. The
        // remaining three are empty, which the checks below show as no multipart and no
        // In-Reply-To.
        const OutgoingMail mail{Box, {}, QStringLiteral("li@example.org"), QStringLiteral("hello"),
                                QStringLiteral("只有正文"), Noon, {}, {}, {}};
        const QByteArray raw = mail.build();
        QVERIFY(headerOf(raw).contains("Content-Type: text/plain; charset=utf-8"));
        QVERIFY(!raw.contains("multipart"));
        QVERIFY(!headerOf(raw).contains("In-Reply-To"));
        const ParsedMail back = ParsedMail::of(raw);
        // With an empty name, the From header is the bare address.
        QCOMPARE(back.from, Box);
        QCOMPARE(back.parts.body.trimmed(), mail.body);
    }

    void aLineBreakStartsNoHeader()
    {
        // CR LF sits in both the name and the subject, each followed by text shaped like a Bcc
        // header.
        const OutgoingMail mail{Box, QStringLiteral("王\r\nBcc: name@x.org"), QStringLiteral("li@example.org"),
                                QStringLiteral("hi\r\nBcc: evil@x.org"), QStringLiteral("b"), Noon, {}, {}, {}};
        const QByteArray header = headerOf(mail.build());
        QVERIFY2(!header.contains("\nBcc:"), header.constData());
        // The line break reads back as two blanks inside one subject line.
        QCOMPARE(ParsedMail::of(mail.build()).subject, QStringLiteral("hi  Bcc: evil@x.org"));
    }

    void carriedPartsTravel()
    {
        const CarriedParts parts{"<a@b>", "<r@b> <a@b>", {MailAttachment{QStringLiteral("图.png"), "image/png", binary()}}};
        const CarriedParts back = CarriedParts::decode(parts.encode());
        QCOMPARE(back.inReplyTo, parts.inReplyTo);
        QCOMPARE(back.references, parts.references);
        QCOMPARE(back.attachments.size(), 1);
        QCOMPARE(back.attachments[0].fileName, parts.attachments[0].fileName);
        QCOMPARE(back.attachments[0].content, parts.attachments[0].content);
        // Input that cannot be decoded gives an empty value rather than partial parts.
        QVERIFY(CarriedParts::decode("not cbor").isEmpty());
    }

    void oneRowPerRecipientSharingOneBody()
    {
        SendFixture f;
        f.addMailbox(3, Box, QStringLiteral("wang"), QStringLiteral("pw"));
        const QString path = f.file(QStringLiteral("报告.bin"), binary());
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org;b@x.org;a@x.org;c@x.org"), QStringLiteral("It's 周报"),
                         QStringLiteral("正文"), {path}),
                 3);
        QCOMPARE(f.outgoing(), (QStringList{QStringLiteral("a@x.org|It's 周报|queued"), QStringLiteral("b@x.org|It's 周报|queued"),
                                            QStringLiteral("c@x.org|It's 周报|queued")}));
        // DISTINCT over these columns yields one row: all three rows share the account, size, send
        // time, attachment flag and reply flag.
        SqlStmt rows(f.data->handle(), QStringLiteral("SELECT DISTINCT AcntID, MailSize, SendTime, HaveAttach, reply "
                                                      "FROM MailList"));
        QVERIFY(rows.next());
        QCOMPARE(rows.intValue(0), 3);
        // MailSize is the byte count of the body in GbText encoding.
        QCOMPARE(rows.intValue(1), GbText::encode(QStringLiteral("正文")).size());
        QCOMPARE(rows.intValue(3), 1);
        // reply is 0 for a new message that answers nothing.
        QCOMPARE(rows.intValue(4), 0);
        QVERIFY(!rows.next());

        // One stored body with its attachment list and a copy of the file: a
        // file changed and deleted afterwards changes nothing that is sent.
        QFile::remove(path);
        // Pending rows are grouped by sending mailbox, so the three rows form one job.
        const QList<SendJob> jobs = f.sender->outbox().pending();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].mails.size(), 3);
        QCOMPARE(jobs[0].fromAddress, Box);
        const MessageKey key = jobs[0].mails[0].key;
        for (const QueuedMail &mail : jobs[0].mails)
            QCOMPARE(mail.key.identity(), key.identity());
        QByteArray body;
        QVERIFY(f.store().load(key, &body));
        QCOMPARE(GbText::decode(body), QStringLiteral("正文"));
        // The attachment list keeps the original path although the file is gone, while the bytes
        // come from the carried copy.
        QCOMPARE(f.store().attachmentList(key), QStringList{path});
        const CarriedParts carried = CarriedParts::decode(f.store().carried(key));
        QCOMPARE(carried.attachments.size(), 1);
        QCOMPARE(carried.attachments[0].fileName, QStringLiteral("报告.bin"));
        QCOMPARE(carried.attachments[0].content, binary());
    }

    void refusedDraftsStoreNothing_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("missingFile");
        QTest::addColumn<QString>("messageStart");
        const QString to = QStringLiteral("a@x.org");
        QTest::newRow("no valid recipient") << QStringLiteral("nobody;@x.org") << QStringLiteral("s") << QStringLiteral("b") << false << QStringLiteral("Please enter at least one valid recipient");
        QTest::newRow("no text, no attachment") << to << QStringLiteral("s") << QString() << false << QStringLiteral("The message has neither text");
        // 50 copies of the character reach the 100-byte limit exactly, at two bytes each as
        // subjectAtTheLimitIsQueued shows, so the extra x makes 101.
        QTest::newRow("subject one byte too long") << to << QString(50, QChar(0x4e2d)) + u'x' << QStringLiteral("b") << false << QStringLiteral("The subject is too long: it may have at most 100 bytes");
        // 40 letters plus "@example.org" make a 52-character address, which is refused as too
        // long.
        QTest::newRow("address too long") << QString(40, u'a') + QStringLiteral("@example.org") << QStringLiteral("s") << QStringLiteral("b") << false << QStringLiteral("This recipient address is too long");
        // missingFile adds a path inside the data folder that was never written.
        QTest::newRow("attachment gone") << to << QStringLiteral("s") << QStringLiteral("b") << true << QStringLiteral("This attachment cannot be read");
    }

    void refusedDraftsStoreNothing()
    {
        QFETCH(QString, to);
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(bool, missingFile);
        QFETCH(QString, messageStart);
        SendFixture f;
        const QStringList files = missingFile ? QStringList{f.dir.filePath(QStringLiteral("gone.txt"))} : QStringList();
        // No rows are queued, and the refusal text is collected in shown.
        QCOMPARE(f.queue(Box, to, subject, body, files), 0);
        QCOMPARE(f.shown.size(), 1);
        QVERIFY2(f.shown.first().startsWith(messageStart), qPrintable(f.shown.first()));
        QCOMPARE(f.outgoing(), QStringList());
        // The store folder is either never made or left empty, so a refused draft writes no body.
        QVERIFY(!QDir(f.dir.filePath(QStringLiteral("msg"))).exists()
                || QDir(f.dir.filePath(QStringLiteral("msg"))).isEmpty());
    }

    void subjectAtTheLimitIsQueued()
    {
        SendFixture f;
        // 50 copies of a two-byte character make exactly 100 bytes, which is still accepted.
        const QString subject(50, QChar(0x4e2d));
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), subject, QStringLiteral("b")), 1);
        QCOMPARE(f.outgoing(), QStringList{QStringLiteral("a@x.org|") + subject + QStringLiteral("|queued")});
    }

    void unknownSenderIsQueuedButNeverSent()
    {
        SendFixture f;
        // No mailbox row has this address.
        QCOMPARE(f.queue(QStringLiteral("nobody@nowhere.org"), QStringLiteral("a@x.org"), QStringLiteral("s"),
                         QStringLiteral("b")),
                 1);
        SqlStmt row(f.data->handle(), QStringLiteral("SELECT AcntID FROM MailList"));
        QVERIFY(row.next());
        // Account 0 marks a row with no matching mailbox. pending() leaves it out, so the sending
        // finds nothing to do and the row stays queued.
        QCOMPARE(row.intValue(0), 0);
        QVERIFY(f.sender->outbox().pending().isEmpty());
        QCOMPARE(f.send(), QStringList());
        QCOMPARE(f.outgoing(), QStringList{QStringLiteral("a@x.org|s|queued")});
    }

    void messagesOfOneSecondKeepTheirOwnBodies()
    {
        SendFixture f;
        f.addMailbox(1, Box, QStringLiteral("wang"), QStringLiteral("pw"));
        Draft first;
        first.sender = Box;
        first.to = QStringLiteral("a@x.org");
        first.subject = QStringLiteral("same");
        first.body = QStringLiteral("body one");
        Draft second = first;
        second.body = QStringLiteral("body two");
        // Both drafts carry the same timestamp, so the store must tell them apart by more than the
        // second.
        QVERIFY(f.sender->outbox().queue(first, Noon).ok());
        QVERIFY(f.sender->outbox().queue(second, Noon).ok());
        const QList<SendJob> jobs = f.sender->outbox().pending();
        // Same sender, so one job holding both rows.
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].mails.size(), 2);
        QByteArray one;
        QByteArray two;
        QVERIFY(f.store().load(jobs[0].mails[0].key, &one));
        QVERIFY(f.store().load(jobs[0].mails[1].key, &two));
        QCOMPARE(one, QByteArray("body one"));
        QCOMPARE(two, QByteArray("body two"));
    }

    void markingSentMovesTheRowToSent()
    {
        SendFixture f;
        f.addMailbox(1, Box, QStringLiteral("wang"), QStringLiteral("pw"));
        QCOMPARE(f.queue(Box, QStringLiteral("a@x.org"), QStringLiteral("s"), QStringLiteral("b")), 1);
        const qint64 id = f.sender->outbox().pending().first().mails.first().mailId;
        // After FlagSenTMsg, the row counts as sent, has a RecvTime and is no longer pending.
        QVERIFY(f.sender->outbox().FlagSenTMsg(id));
        QCOMPARE(f.outgoing(), QStringList{QStringLiteral("a@x.org|s|sent")});
        SqlStmt row(f.data->handle(), QStringLiteral("SELECT RecvTime FROM MailList"));
        QVERIFY(row.next());
        QVERIFY(!row.value(0).toString().isEmpty());
        QVERIFY(f.sender->outbox().pending().isEmpty());
    }

    void replyAndForwardStartFromTheMessage()
    {
        SendFixture f;
        // A saved multipart message with a base64-encoded name in From, a References chain and one
        // binary attachment.
        const QByteArray raw = "From: =?utf-8?b?" + QStringLiteral("李四").toUtf8().toBase64()
                               + "?= <li@example.org>\r\nTo: wang@example.com\r\nSubject: Re: plan\r\n"
                                 "Date: Mon, 06 May 2024 08:00:00 +0800\r\nMessage-ID: <second@example.org>\r\n"
                                 "References: <first@example.org>\r\nMIME-Version: 1.0\r\n"
                                 "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
                                 "Content-Type: text/plain; charset=utf-8\r\n\r\n"
                               + QStringLiteral("第一行\r\n第二行\r\n").toUtf8()
                               + "--b\r\nContent-Type: application/octet-stream\r\n"
                                 "Content-Disposition: attachment; filename=\"a.bin\"\r\n"
                                 "Content-Transfer-Encoding: base64\r\n\r\n"
                               + binary().toBase64() + "\r\n--b--\r\n";
        FetchedMessage message;
        message.header = FetchedHeader::parse(raw);
        message.size = raw.size();
        message.content = raw;
        QCOMPARE(FetchedMailSaver(*f.data, f.store()).save({message}).added, 1);
        // The saved message is the newest row, so max(MailID) finds it.
        SqlStmt last(f.data->handle(), QStringLiteral("SELECT max(MailID) FROM MailList"));
        QVERIFY(last.next());
        const qint64 id = last.intValue(0);

        const Draft reply = Drafts::replyTo(*f.data, f.store(), id);
        QCOMPARE(reply.to, QStringLiteral("li@example.org"));
        QCOMPARE(reply.subject, QStringLiteral("Re: plan"));
        // Each original line is quoted with "> ", and the quote names the sender.
        QVERIFY2(reply.body.contains(QStringLiteral("> 第一行\n> 第二行")), qPrintable(reply.body));
        QVERIFY(reply.body.contains(QStringLiteral("李四")));
        QCOMPARE(reply.inReplyTo, QByteArray("<second@example.org>"));
        // In-Reply-To is the original's Message-ID, and References is the original's chain with
        // that ID appended.
        QCOMPARE(reply.references, QByteArray("<first@example.org> <second@example.org>"));
        // A reply leaves the original's attachments behind, while the forward below keeps them.
        QVERIFY(!reply.hasAttachments());

        // Queuing the reply marks the message replied and keeps the references for sending.
        Draft queued = reply;
        queued.sender = Box;
        QVERIFY(f.sender->outbox().queue(queued).ok());
        SqlStmt replied(f.data->handle(), QStringLiteral("SELECT reply FROM MailList WHERE MailID = ?"));
        replied.bind(1, id);
        QVERIFY(replied.next());
        QCOMPARE(replied.intValue(0), 1);

        const Draft forward = Drafts::forwardOf(*f.data, f.store(), id);
        // The forward puts "Fw: " in front of the existing "Re: ", leaves To empty and carries the
        // attachment bytes, but has no reply headers.
        QCOMPARE(forward.subject, QStringLiteral("Fw: Re: plan"));
        QVERIFY(forward.to.isEmpty());
        QVERIFY(forward.body.contains(QStringLiteral("第一行\n第二行")));
        QCOMPARE(forward.forwarded.size(), 1);
        QCOMPARE(forward.forwarded[0].fileName, QStringLiteral("a.bin"));
        QCOMPARE(forward.forwarded[0].content, binary());
        QVERIFY(forward.inReplyTo.isEmpty());

        // A prefix that is already there in any letter case is not added again.
        QCOMPARE(Drafts::prefixed(QStringLiteral("Re: "), QStringLiteral("RE: x")), QStringLiteral("RE: x"));
        // An unknown mail number gives a draft with no recipient.
        QVERIFY(Drafts::replyTo(*f.data, f.store(), id + 100).to.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstMailSendParts)
#include "tst_mailsendparts.moc"
