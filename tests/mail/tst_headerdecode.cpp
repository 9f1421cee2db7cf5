/*
 * Checks two header decoders against header values as mail carries them. DecodeMailHeaderBytes
 * returns bytes, and its rows pin the exact output for each charset and encoding branch.
 * DecodeMailHeader returns the text for display, and its rows cover the forms that were always
 * handled as well as those that go through the RFC 2047 path. Each test is a Qt data-driven pair:
 * the _data slot fills a table of value and expected rows, and QtTest runs the slot of the same
 * name once per row.
 */
#include "mail/headerbranches.h"
#include "mail/headerdecode.h"

#include <QTest>

// Subjects and sender names as Chinese (and other) mail really carries them.
class TestHeaderDecode : public QObject
{
    Q_OBJECT

private slots:
    // The "value" column always holds the raw header bytes. The "expected" column holds bytes for
    // fixedBranches and a QString for displayText.
    void fixedBranches_data();
    void fixedBranches();
    void displayText_data();
    void displayText();
};

void TestHeaderDecode::fixedBranches_data()
{
    // Both columns are QByteArray, so the expected output of the byte decoder can be written
    // either as literal text or with fromHex.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("gb2312 B") << QByteArray("=?gb2312?B?xOO6ww==?=") << QByteArray::fromHex("c4e3bac3");
    // Two adjacent Q words separated by a blank are expected to give the same four bytes as the
    // single B word above. The blank between encoded words is dropped, and their bytes are joined.
    QTest::newRow("two GBK Q words joined") << QByteArray("=?GBK?Q?=C4=E3?= =?GBK?Q?=BA=C3?=")
                                            << QByteArray::fromHex("c4e3bac3");
    // In this branch the Q underscore stays an underscore; it is not turned into a space.
    QTest::newRow("GB2312 Q keeps underscore") << QByteArray("=?GB2312?Q?a_b?=") << QByteArray("a_b");
    // A prefix before the encoded word changes the whole result. The expected bytes end with the
    // four bytes of the first row and are not preceded by "Re: ".
    QTest::newRow("word not at the start is misread")
        << QByteArray("Re: =?gb2312?B?xOO6ww==?=") << QByteArray::fromHex("d80040c4e3bac3");
    // A charset this branch does not know leaves the whole value untouched, prefix included.
    QTest::newRow("no marker comes back unchanged") << QByteArray("Hello =?x?B?AA==?=")
                                                    << QByteArray("Hello =?x?B?AA==?=");
    // The expected output is the same bytes as the gb2312 row, so UTF-8 words are converted to
    // that multibyte code page rather than returned as UTF-8.
    QTest::newRow("utf-8 to the code page") << QByteArray("=?utf-8?B?5L2g5aW9?=") << QByteArray::fromHex("c4e3bac3");
    QTest::newRow("utf-7") << QByteArray("=?utf-7?B?K1QyQS0=?=") << QByteArray::fromHex("c4e3");
    QTest::newRow("hz") << QByteArray("=?hz-gb-2312?B?fns8Okt5fn0=?=") << QByteArray::fromHex("bcbacbf9");
    // Latin-1 B words come back as their decoded bytes, without conversion.
    QTest::newRow("ISO B as bytes") << QByteArray("=?ISO-8859-1?B?QW5kcuk=?=") << QByteArray("Andr\xe9");
    // Latin-1 Q words only lose their equals signs. The hex digits after each one stay as text.
    QTest::newRow("ISO Q drops the equals signs") << QByteArray("=?ISO-8859-1?Q?Andr=E9?=") << QByteArray("AndrE9");
    // Here a UTF-8 word marked Q is decoded as if it were base64, which gives six bytes from four
    // characters.
    QTest::newRow("utf-8 Q read as base64") << QByteArray("=?utf-8?Q?abcd?=") << QByteArray::fromHex("698431a4371d");
}

void TestHeaderDecode::fixedBranches()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    // Both sides are hex-dumped with spaces, so a failing row prints readable byte pairs instead
    // of raw, possibly unprintable data.
    QCOMPARE(DecodeMailHeaderBytes(value).toHex(' '), expected.toHex(' '));
}

void TestHeaderDecode::displayText_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("expected");
    // Most rows decode to these same two characters, so a mismatch shows which form failed rather
    // than which text.
    const QString hello = QStringLiteral("你好");
    // The forms that were always recognised.
    QTest::newRow("gb2312 B") << QByteArray("=?gb2312?B?xOO6ww==?=") << hello;
    QTest::newRow("GB2312 B upper case") << QByteArray("=?GB2312?B?xOO6ww==?=") << hello;
    QTest::newRow("gb2312 Q") << QByteArray("=?gb2312?Q?=C4=E3=BA=C3?=") << hello;
    QTest::newRow("GB2312 Q keeps underscore") << QByteArray("=?GB2312?Q?a_b?=") << QStringLiteral("a_b");
    QTest::newRow("GBK Q words") << QByteArray("=?GBK?Q?=C4=E3?= =?GBK?Q?=BA=C3?=") << hello;
    // The word is labelled gb2312 but holds a character that exists only in GBK. The label is
    // therefore read with the wider encoding.
    QTest::newRow("GBK-only character") << QByteArray("=?gb2312?B?gUA=?=") << QStringLiteral("丂");
    QTest::newRow("utf-8 B") << QByteArray("=?utf-8?B?5Lya6K6u6YCa55+l?=") << QStringLiteral("会议通知");
    // A character outside the Basic Multilingual Plane, which QString holds as a surrogate pair.
    QTest::newRow("utf-8 B outside GBK") << QByteArray("=?UTF-8?B?8J+YgA==?=") << QStringLiteral("\U0001F600");
    QTest::newRow("utf-7 B") << QByteArray("=?utf-7?B?K1plVm5MSXFlLQ==?=") << QStringLiteral("日本語");
    QTest::newRow("hz B") << QByteArray("=?hz-gb-2312?B?fns8Okt5fn0=?=") << QStringLiteral("己所");
    // A leading blank and a trailing CRLF are trimmed before the value is recognised.
    QTest::newRow("surrounding blanks") << QByteArray(" =?gb2312?B?xOO6ww==?=\r\n") << hello;
    // Everything else goes through the RFC 2047 decoder.
    QTest::newRow("reply prefix") << QByteArray("Re: =?gb2312?B?xOO6ww==?=") << QStringLiteral("Re: 你好");
    QTest::newRow("mixed plain and encoded")
        << QByteArray("Fw: =?utf-8?B?5L2g5aW9?= (2)") << QStringLiteral("Fw: 你好 (2)");
    QTest::newRow("gbk B") << QByteArray("=?gbk?B?tdrSuw==?=") << QStringLiteral("第一");
    QTest::newRow("gbk q lower case") << QByteArray("=?gbk?q?=C4=E3?= =?gbk?q?=BA=C3?=") << hello;
    QTest::newRow("utf-8 Q") << QByteArray("=?UTF-8?Q?caf=C3=A9?=") << QStringLiteral("café");
    QTest::newRow("lower-case hex digits") << QByteArray("=?utf-8?q?caf=c3=a9?=") << QStringLiteral("café");
    QTest::newRow("iso-8859-1 Q") << QByteArray("=?ISO-8859-1?Q?Andr=E9?=") << QStringLiteral("André");
    QTest::newRow("iso-8859-1 B") << QByteArray("=?iso-8859-1?B?QW5kcuk=?=") << QStringLiteral("André");
    QTest::newRow("big5") << QByteArray("=?big5?B?p0Gmbg==?=") << hello;
    QTest::newRow("two padded words") << QByteArray("=?gb2312?B?xOO6ww==?= =?gb2312?B?xOO6ww==?=")
                                      << QStringLiteral("你好你好");
    // The bytes of one character are split across two encoded words. The expected result only
    // holds if words of one charset are joined as bytes before conversion.
    QTest::newRow("character split between words") << QByteArray("=?gb2312?B?xA==?= =?gb2312?B?47rD?=") << hello;
    QTest::newRow("words on folded lines") << QByteArray("=?gb2312?B?xOO6ww==?=\r\n =?gb2312?B?xOO6ww==?=")
                                           << QStringLiteral("你好你好");
    // A fold (CRLF plus a blank) inside the base64 text must be removed before decoding.
    QTest::newRow("word broken by folding") << QByteArray("=?gb2312?B?xOO6\r\n ww==?=") << hello;
    // A stray '*' in the base64 text is skipped, and the rest still decodes to the full text.
    QTest::newRow("broken base64 keeps what decodes")
        << QByteArray("=?gb2312?B?xO*O6ww==?=") << hello;
    // Unencoded bytes that are not valid UTF-8 are read as GBK; the next row shows that valid
    // UTF-8 stays UTF-8.
    QTest::newRow("raw GBK bytes") << QByteArray("\xc4\xe3\xba\xc3 abc") << QStringLiteral("你好 abc");
    QTest::newRow("raw UTF-8 bytes") << QStringLiteral("你好 abc").toUtf8() << QStringLiteral("你好 abc");
    QTest::newRow("plain ASCII") << QByteArray("Meeting at 10") << QStringLiteral("Meeting at 10");
    // An embedded NUL is shown as a space. The byte count is passed explicitly so the NUL survives
    // into the QByteArray.
    QTest::newRow("NUL byte") << QByteArray("a\0b", 3) << QStringLiteral("a b");
    // Empty input gives an empty string.
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestHeaderDecode::displayText()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, expected);
    QCOMPARE(DecodeMailHeader(value), expected);
}

// No application object is created; the decoders are called directly.
QTEST_APPLESS_MAIN(TestHeaderDecode)
#include "tst_headerdecode.moc"
