/*
 * Builds raw test mails as byte arrays, together with the subject and sender the program is
 * expected to show after decoding. chinese() gives three multipart messages whose sender names and
 * subjects are RFC 2047 encoded words. Those words are base64 GB2312, quoted-printable GBK and
 * base64 UTF-8, and each message carries a body in its charset plus a fixed attachment. large()
 * pads a plain message to at least a requested size.
 */
#include "testmails.h"

#include <QStringEncoder>

namespace {

QByteArray gb(const QString &text)
{
    // GB18030 contains both GBK and GB2312, so one encoder produces the bytes for both the gb2312
    // and the gbk messages.
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QByteArray bWord(const QByteArray &charset, const QByteArray &bytes)
{
    return "=?" + charset + "?B?" + bytes.toBase64() + "?=";
}

QByteArray qWord(const QByteArray &charset, const QByteArray &bytes)
{
    QByteArray word = "=?" + charset + "?Q?";
    // Every byte, even plain ASCII, is written as = followed by two upper-case hex digits, so byte
    // 0x0A becomes =0A.
    for (const char c : bytes)
        word += '=' + QByteArray::number(quint8(c), 16).toUpper().rightJustified(2, '0');
    return word + "?=";
}

// A message from `from` with an encoded subject, a body in the charset and an attachment.
QByteArray withAttachment(const QByteArray &from, const QByteArray &subject, const QByteArray &date,
                          const QByteArray &charset, const QByteArray &body)
{
    // 3000 bytes encode to 4000 base64 characters, which are folded into 76-character lines: 52
    // full lines and one line of 48.
    const QByteArray attachment = QByteArray(3000, '\x5a').toBase64();
    QByteArray folded;
    for (qsizetype i = 0; i < attachment.size(); i += 76)
        folded += attachment.mid(i, 76) + "\r\n";
    return "From: " + from + "\r\nTo: testuser@example.com\r\nSubject: " + subject + "\r\nDate: " + date
           + "\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"part-boundary\"\r\n\r\n"
           "--part-boundary\r\n"
           "Content-Type: text/plain; charset=" + charset + "\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + body.toBase64() + "\r\n"
           "--part-boundary\r\n"
           "Content-Type: application/octet-stream; name=\"data.bin\"\r\n"
           "Content-Disposition: attachment; filename=\"data.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" + folded +
           "--part-boundary--\r\n";
}

} // namespace

namespace TestMails {

QList<TestMail> chinese()
{
    const QString gbTitle = QStringLiteral("你好，世界");
    const QString gbkTitle = QStringLiteral("朱镕基的来信");
    const QString utfTitle = QStringLiteral("来自UTF-8的'问候'"); // a quote, as SQL text would trip on
    return {
        {withAttachment(bWord("gb2312", gb(QStringLiteral("张三"))) + " <zhang@example.com>", bWord("gb2312", gb(gbTitle)),
                        "Fri, 05 Dec 2003 14:07:09 +0800", "gb2312", gb(QStringLiteral("正文：简体中文"))),
         gbTitle, QStringLiteral("张三<zhang@example.com>")},
        {withAttachment(qWord("GBK", gb(QStringLiteral("李四"))) + " <li@example.com>", qWord("GBK", gb(gbkTitle)),
                        "Sat, 06 Dec 2003 09:30:00 +0800", "gbk", gb(QStringLiteral("正文：镕"))),
         gbkTitle, QStringLiteral("李四<li@example.com>")},
        {withAttachment("wang@example.com", bWord("utf-8", utfTitle.toUtf8()), "Sun, 07 Dec 2003 20:15:30 +0800",
                        "utf-8", QStringLiteral("正文：UTF-8").toUtf8()),
         utfTitle, QStringLiteral("wang@example.com")},
    };
}

TestMail large(int bytes, int number)
{
    const QByteArray line = QByteArray(70, 'x') + "\r\n";
    const QByteArray title = "Large message " + QByteArray::number(number);
    QByteArray raw = "From: sender@example.com\r\nSubject: " + title
                     + "\r\nDate: Mon, 08 Dec 2003 10:00:00 +0800\r\nMessage-ID: <large" + QByteArray::number(number)
                     + "@example.com>\r\n\r\n";
    // Whole 72-byte lines are added until the size reaches `bytes`, so the result can be up to 71
    // bytes longer than asked.
    while (raw.size() < bytes)
        raw += line;
    // The expected title is the Subject exactly as written, since it is plain ASCII and needs no
    // decoding.
    return {raw, QString::fromLatin1(title), QStringLiteral("sender@example.com")};
}

} // namespace TestMails
