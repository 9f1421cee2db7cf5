/*
 * Tests text decoding for mail bodies at two levels. DecodeBodyText takes a byte string and a
 * declared charset; MessageText::fromRawMessage takes a whole message, applies the transfer
 * encoding and charset from its headers, and reports which text part it chose. The rows show that
 * charset names match regardless of case, and that an empty, us-ascii or unknown charset still
 * decodes the test's GBK bytes into the same text as gb2312.
 */
#include "mail/bodytext.h"
#include "mail/messagetext.h"

#include <QTest>

// Bodies in every transfer encoding and the character sets Chinese mail uses.
class TestBodyText : public QObject
{
    Q_OBJECT

private slots:
    void charsets_data();
    void charsets();
    void messages_data();
    void messages();
    void unreadableMessage_data();
    void unreadableMessage();
};

void TestBodyText::charsets_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QString>("expected");
    const QString hello = QStringLiteral("你好");
    QTest::newRow("gb2312") << QByteArray("\xc4\xe3\xba\xc3") << QByteArray("gb2312") << hello;
    // A GBK-only code labelled GB2312 still decodes, so GB2312 is read with the wider GBK table.
    QTest::newRow("GBK-only character as gb2312") << QByteArray("\x81\x40") << QByteArray("GB2312") << QStringLiteral("丂");
    QTest::newRow("gbk") << QByteArray("\xb5\xda\xd2\xbb") << QByteArray("GBK") << QStringLiteral("第一");
    QTest::newRow("utf-8 upper case") << hello.toUtf8() << QByteArray("UTF-8") << hello;
    QTest::newRow("utf-8 lower case") << hello.toUtf8() << QByteArray("utf-8") << hello;
    QTest::newRow("utf-7") << QByteArray("Hi +T2BZfQ-") << QByteArray("UTF-7") << QStringLiteral("Hi 你好");
    QTest::newRow("hz") << QByteArray("abc~{<:Ky~}def") << QByteArray("hz-gb-2312") << QStringLiteral("abc己所def");
    QTest::newRow("iso-8859-1") << QByteArray("caf\xe9") << QByteArray("iso-8859-1") << QStringLiteral("café");
    QTest::newRow("big5") << QByteArray("\xa7\x41\xa6\x6e") << QByteArray("big5") << hello;
    // Without a charset, the GBK bytes still come out as the expected text.
    QTest::newRow("undeclared") << QByteArray("\xc4\xe3\xba\xc3") << QByteArray() << hello;
    QTest::newRow("us-ascii with GBK bytes") << QByteArray("\xc4\xe3\xba\xc3") << QByteArray("us-ascii") << hello;
    QTest::newRow("unknown") << QByteArray("\xc4\xe3\xba\xc3") << QByteArray("x-no-such") << hello;
}

void TestBodyText::charsets()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, charset);
    QFETCH(QString, expected);
    QCOMPARE(DecodeBodyText(content, charset), expected);
}

void TestBodyText::messages_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QByteArray>("mimeType");
    QTest::addColumn<QString>("expected");
    // Shared headers; each row adds its own Content-Type and encoding and a body after the blank
    // line.
    const QByteArray head = "From: a@example.com\r\nTo: b@example.com\r\nSubject: t\r\nMIME-Version: 1.0\r\n";
    QTest::newRow("base64 gb2312")
        << head + "Content-Type: text/plain; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\nxOO6ww==\r\n"
        << QByteArray("text/plain") << QStringLiteral("你好");
    QTest::newRow("quoted-printable utf-8")
        << head + "Content-Type: text/plain; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                  "=E4=BD=A0=E5=A5=BD=\r\n!\r\n"
        << QByteArray("text/plain") << QStringLiteral("你好!\r\n");
    QTest::newRow("8bit gbk") << head + "Content-Type: text/plain; charset=GBK\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                                        "\xb5\xda\xd2\xbb\r\n"
                              << QByteArray("text/plain") << QStringLiteral("第一\r\n");
    // No transfer encoding header; the HZ charset alone is enough to decode the body.
    QTest::newRow("7bit hz") << head + "Content-Type: text/plain; charset=hz-gb-2312\r\n\r\n~{<:Ky~}\r\n"
                             << QByteArray("text/plain") << QStringLiteral("己所\r\n");
    QTest::newRow("utf-7") << head + "Content-Type: text/plain; charset=utf-7\r\n\r\n+T2BZfQ-"
                           << QByteArray("text/plain") << QStringLiteral("你好");
    // The html part comes before a binary attachment, and the message is expected to report
    // text/html along with the decoded html text.
    QTest::newRow("html in a multipart")
        << head + "Content-Type: multipart/mixed; boundary=\"XX\"\r\n\r\n--XX\r\n"
                  "Content-Type: text/html; charset=gb2312\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                  "PGI+xOO6wzwvYj4=\r\n--XX\r\nContent-Type: application/octet-stream; name=\"a.bin\"\r\n"
                  "Content-Transfer-Encoding: base64\r\n\r\nAAEC\r\n--XX--\r\n"
        << QByteArray("text/html") << QStringLiteral("<b>你好</b>");
}

void TestBodyText::messages()
{
    QFETCH(QByteArray, raw);
    QFETCH(QByteArray, mimeType);
    QFETCH(QString, expected);
    const MessageText message = MessageText::fromRawMessage(raw);
    QVERIFY(message.ok());
    // mimeType is the type of the chosen part, not of the whole message.
    QCOMPARE(message.mimeType, mimeType);
    QCOMPARE(message.text, expected);
}

void TestBodyText::unreadableMessage_data()
{
    QTest::addColumn<QByteArray>("raw");
    // Both cases must give ok() false and empty text.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no header at all") << QByteArray("just some text\r\n");
}

void TestBodyText::unreadableMessage()
{
    QFETCH(QByteArray, raw);
    const MessageText message = MessageText::fromRawMessage(raw);
    QVERIFY(!message.ok());
    QVERIFY(message.text.isEmpty());
}

QTEST_APPLESS_MAIN(TestBodyText)
#include "tst_bodytext.moc"
