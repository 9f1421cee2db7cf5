/*
 * Pins the exact output of the mail client's own decoders, including what they make of malformed
 * input. One decoders() body runs rows that each carry a function pointer, the input and the
 * expected bytes. Registering Decoder with Q_DECLARE_METATYPE lets a QTest column hold it, and
 * results are compared as spaced hex so a failure shows which byte differs. A second test checks
 * only that Base64Decode never returns more bytes than it was given.
 */
#include "mail/bytedecoders.h"

#include <QTest>

// The mail client's own decoders, byte for byte, including what they make of
// malformed input.
class TestByteDecoders : public QObject
{
    Q_OBJECT

private slots:
    void decoders_data();
    void decoders();
    void base64DecodeIsNeverLonger_data();
    void base64DecodeIsNeverLonger();
};

namespace {

using Decoder = QByteArray (*)(QByteArrayView);

// Shorthand for writing expected bytes as hex digits.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

} // namespace

// QTest::addColumn<Decoder> needs this declaration to compile.
Q_DECLARE_METATYPE(Decoder)

void TestByteDecoders::decoders_data()
{
    QTest::addColumn<Decoder>("decoder");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const Decoder groups = DecodeBase64Groups;
    // Decoding stops at the padding, and the trailing "?=" adds nothing.
    QTest::newRow("groups: padded word text") << groups << QByteArray("xOO6ww==?=") << hex("c4e3bac3");
    QTest::newRow("groups: trailing partial group dropped") << groups << QByteArray("5L2gNQ") << hex("e4bda0");
    QTest::newRow("groups: single padding") << groups << QByteArray("xOM=") << hex("c4e3");
    // Per the expected bytes, "*OO6" decodes exactly like the group "xOO6" before it.
    QTest::newRow("groups: foreign character keeps last value")
        << groups << QByteArray("xOO6*OO6") << hex("c4e3bac4e3ba");
    // With no earlier group, the foreign character counts as zero.
    QTest::newRow("groups: foreign character in first group is zero") << groups << QByteArray("*AAA") << hex("000000");
    QTest::newRow("groups: all padding") << groups << QByteArray("====") << hex("04");
    // The padding in the first group must not carry into the second.
    QTest::newRow("groups: padding cleared for next group") << groups << QByteArray("ww==**A*") << hex("c3c30000");
    QTest::newRow("groups: empty") << groups << QByteArray() << QByteArray();

    const Decoder base64 = Base64Decode;
    QTest::newRow("base64: full group") << base64 << QByteArray("ZeVn") << hex("65e567");
    // Base64Decode treats missing characters, blanks and bytes above 0x7F as padding. A blank in
    // the middle ends its group early, so that group yields fewer bytes.
    QTest::newRow("base64: missing characters are padding") << base64 << QByteArray("ZeV") << hex("65e5");
    QTest::newRow("base64: one character") << base64 << QByteArray("Z") << hex("64");
    QTest::newRow("base64: blank is padding") << base64 << QByteArray("Ze VZeVn") << hex("6565e567");
    QTest::newRow("base64: high byte is padding") << base64 << QByteArray("Ze\xffVZeVn") << hex("6565e567");

    const Decoder qp = DecodeQuotedPrintable;
    QTest::newRow("qp: escapes") << qp << QByteArray("=C4=E3ok") << QByteArray("\xc4\xe3ok");
    QTest::newRow("qp: underscore stays") << qp << QByteArray("a_b") << QByteArray("a_b");
    // These rows pin the output for lower-case and foreign hex digits as it is; the expected bytes
    // are the reference.
    QTest::newRow("qp: lower-case digit repeats the last digit") << qp << QByteArray("=c4") << hex("04");
    QTest::newRow("qp: foreign digit after a digit") << qp << QByteArray("=5G") << hex("55");
    QTest::newRow("qp: escape cut at the end") << qp << QByteArray("ab=4") << QByteArray("ab\x44");
    // A lone "=" at the end becomes one zero byte, so the result is three bytes long.
    QTest::newRow("qp: lone equals at the end") << qp << QByteArray("ab=") << QByteArray("ab\x00", 3);

    const Decoder lenient = DecodeQuotedPrintableLenient;
    // The lenient decoder leaves "=" alone in ordinary text, and the rows below show which shapes
    // it decodes anyway.
    QTest::newRow("lenient: ordinary equals sign") << lenient << QByteArray("x=1 and more") << QByteArray("x=1 and more");
    QTest::newRow("lenient: escapes then text") << lenient << QByteArray("=C4=E3 ok") << QByteArray("\xc4\xe3 ok");
    QTest::newRow("lenient: short text decodes b and blank")
        << lenient << QByteArray("a=b c") << QByteArray("a\xa0" "c");
    QTest::newRow("lenient: escaped equals sign") << lenient << QByteArray("a=3Db=3Dc") << QByteArray("a=b=c");
    // An escape sitting at the very end, with nothing decoded before it, stays as literal text.
    QTest::newRow("lenient: escape at the very end stays") << lenient << QByteArray("abcd=C4") << QByteArray("abcd=C4");
    QTest::newRow("lenient: escape running past the end")
        << lenient << QByteArray("=C4=E") << QByteArray("\xc4\xb0");
    QTest::newRow("lenient: equals before another") << lenient << QByteArray("a==b cdef") << QByteArray("a==b cdef");
    QTest::newRow("lenient: after one escape the rest decodes")
        << lenient << QByteArray("=C4=E3 =BA=C3 end") << QByteArray("\xc4\xe3 \xba\xc3 end");

    const Decoder hz = DecodeHzText;
    // Bytes between ~{ and ~} are raised by 128 and everything outside stays as it is.
    QTest::newRow("hz: GB part raised by 128") << hz << QByteArray("abc~{<:Ky~}def") << QByteArray("abc\xbc\xba\xcb\xf9" "def");
    QTest::newRow("hz: two GB parts") << hz << QByteArray("~{<:~}x~{Ky~}") << QByteArray("\xbc\xbax\xcb\xf9");
    QTest::newRow("hz: unterminated GB part runs to the end") << hz << QByteArray("a~{<:") << QByteArray("a\xbc\xba");
    // "~~" is copied as two tildes, not collapsed to one.
    QTest::newRow("hz: tilde escapes are not special") << hz << QByteArray("a~~b~{<:~}") << QByteArray("a~~b\xbc\xba");
    // Text in quoted-printable form is decoded by the HZ decoder too.
    QTest::newRow("hz: quoted-printable at the start") << hz << QByteArray("=C4=E3 ok") << QByteArray("\xc4\xe3 ok");
    QTest::newRow("hz: two equals signs") << hz << QByteArray("xx =C4=E3") << QByteArray("xx \xc4\xe3");
    QTest::newRow("hz: one escaped equals sign") << hz << QByteArray("a=3Db") << QByteArray("a=b");
    QTest::newRow("hz: plain text unchanged") << hz << QByteArray("x=1") << QByteArray("x=1");

    const Decoder utf7 = Utf7ToUtf8;
    QTest::newRow("utf7: plus minus") << utf7 << QByteArray("Hi+-") << QByteArray("Hi+");
    QTest::newRow("utf7: Japanese") << utf7 << QByteArray("+ZeVnLIqe-") << QString::fromUtf8("日本語").toUtf8();
    QTest::newRow("utf7: run ended by a dot")
        << utf7 << QByteArray("A+ImIDkQ.") << QString::fromUtf8("A\u2262\u0391.").toUtf8();
    // A character that is not base64, here "=" and in the row above ".", ends the run and is kept.
    QTest::newRow("utf7: run ended by equals") << utf7 << QByteArray("+AGE=") << QByteArray("a=");
    // A byte outside any run is read as Latin-1 and written as its two-byte UTF-8 form.
    QTest::newRow("utf7: Latin-1 byte outside a run") << utf7 << QByteArray("\xe9") << QByteArray("\xc3\xa9");
    // A run whose bits do not fill a whole 16-bit unit yields the single zero byte shown.
    QTest::newRow("utf7: odd byte count misaligns") << utf7 << QByteArray("+AA-x") << QByteArray("\x00", 1);
}

void TestByteDecoders::decoders()
{
    QFETCH(Decoder, decoder);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // Comparing spaced hex makes a mismatch show byte by byte.
    QCOMPARE(decoder(input).toHex(' '), expected.toHex(' '));
}

void TestByteDecoders::base64DecodeIsNeverLonger_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("one") << QByteArray("A");
    QTest::newRow("two") << QByteArray("AB");
    QTest::newRow("five") << QByteArray("ABCDE");
    QTest::newRow("all foreign") << QByteArray("\x01\x02\x03");
}

void TestByteDecoders::base64DecodeIsNeverLonger()
{
    QFETCH(QByteArray, input);
    // Holds for short, odd-length and all-foreign input alike.
    QVERIFY(Base64Decode(input).size() <= input.size());
}

QTEST_APPLESS_MAIN(TestByteDecoders)
#include "tst_bytedecoders.moc"
