/*
 * Tests the fixed-width record reading and quote value rules: bounds-checked unsigned and float
 * reads from a byte buffer, text fields that end at a zero byte, stock code checks, codes built
 * from numbers, and price conversion. Each data function feeds rows to its test through QFETCH. No
 * application object is created, since nothing here needs an event loop.
 */
#include "quotevalues.h"
#include "recordview.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

class TestQuoteRecordView : public QObject
{
    Q_OBJECT
private slots:
    void fieldsInsideAndOutside_data();
    void fieldsInsideAndOutside();
    void textStopsAtZero();
    void floats();
    void stockCodes_data();
    void stockCodes();
    void codesFromNumbers_data();
    void codesFromNumbers();
    void prices_data();
    void prices();
};

void TestQuoteRecordView::fieldsInsideAndOutside_data()
{
    // The column order must match the QFETCH order in fieldsInsideAndOutside.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("present");
    QTest::addColumn<quint32>("value");
    // The buffer holds bytes 1 to 6 and is read little-endian: at offset 0, bytes 01 02 03 04 give
    // 0x04030201.
    QTest::newRow("u32 at start") << 0 << 4 << true << quint32(0x04030201);
    QTest::newRow("u32 at end") << 2 << 4 << true << quint32(0x06050403);
    // A 4-byte read at offset 3 would need a seventh byte, so the value is absent rather than cut
    // short.
    QTest::newRow("u32 one past") << 3 << 4 << false << quint32(0);
    // The 3-byte read at offset 1 takes bytes 02 03 04, giving 0x040302.
    QTest::newRow("u24") << 1 << 3 << true << quint32(0x040302);
    QTest::newRow("u16 last") << 4 << 2 << true << quint32(0x0605);
    QTest::newRow("u16 past") << 5 << 2 << false << quint32(0);
    QTest::newRow("negative") << -1 << 2 << false << quint32(0);
    // Width 1000000 has no sized reader, so it goes through bytes(offset, width). That exercises a
    // length far beyond the buffer.
    QTest::newRow("far outside") << 1 << 1000000 << false << quint32(0);
}

void TestQuoteRecordView::fieldsInsideAndOutside()
{
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(bool, present);
    QFETCH(quint32, value);
    static const char raw[] = {1, 2, 3, 4, 5, 6};
    const RecordView rec(QByteArrayView(raw, 6));
    std::optional<std::uint32_t> got;
    // The width picks the reader. Any other width falls back to the raw byte range and checks only
    // whether it is present.
    switch (width) {
    case 2: got = rec.u16(offset); break;
    case 3: got = rec.u24(offset); break;
    case 4: got = rec.u32(offset); break;
    default: QCOMPARE(rec.bytes(offset, width).has_value(), present); return;
    }
    QCOMPARE(got.has_value(), present);
    if (present)
        QCOMPARE(*got, value);
}

void TestQuoteRecordView::textStopsAtZero()
{
    static const char raw[] = {'A', 'B', 0, 'C', 'D', 'E'};
    const RecordView rec(QByteArrayView(raw, 6));
    // The 6-byte field ends at the zero after "AB", so the rest of the field is dropped.
    QCOMPARE(rec.text(0, 6)->toByteArray(), QByteArray("AB"));
    // A field that fills its width with no zero is returned whole.
    QCOMPARE(rec.text(3, 3)->toByteArray(), QByteArray("CDE"));
    // Offset 3 with width 4 runs one byte past the end, so no text is returned.
    QVERIFY(!rec.text(3, 4));
}

void TestQuoteRecordView::floats()
{
    // Twelve bytes hold a float at 0 and a double at 4, stored in the machine's own byte order by
    // memcpy.
    QByteArray raw(12, '\0');
    const float f = 12.5f;
    const double d = 1234567.25;
    std::memcpy(raw.data(), &f, 4);
    std::memcpy(raw.data() + 4, &d, 8);
    const RecordView rec(raw);
    QCOMPARE(*rec.f32(0), 12.5);
    QCOMPARE(*rec.f64(4), d);
    // A double at offset 5 would end at byte 13 of a 12-byte buffer, so it is absent.
    QVERIFY(!rec.f64(5));
}

void TestQuoteRecordView::stockCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::newRow("digits") << QStringLiteral("600000") << true;
    QTest::newRow("letters") << QStringLiteral("A0001Z") << true;
    // The empty code is expected to pass. Readers therefore have to reject empty codes themselves,
    // as the robustness test checks.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("lower case") << QStringLiteral("60a000") << false;
    QTest::newRow("blank") << QStringLiteral("6000 ") << false;
    QTest::newRow("Chinese") << QStringLiteral("股票") << false;
}

void TestQuoteRecordView::stockCodes()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(QuoteValues::isStockCode(code), valid);
}

void TestQuoteRecordView::codesFromNumbers_data()
{
    QTest::addColumn<quint32>("number");
    QTest::addColumn<QString>("code");
    // Small numbers are padded to four digits, 1 becomes "0001". Numbers of five or more digits
    // are written unpadded.
    QTest::newRow("one") << quint32(1) << QStringLiteral("0001");
    QTest::newRow("9999") << quint32(9999) << QStringLiteral("9999");
    QTest::newRow("10000") << quint32(10000) << QStringLiteral("10000");
    QTest::newRow("600000") << quint32(600000) << QStringLiteral("600000");
}

void TestQuoteRecordView::codesFromNumbers()
{
    QFETCH(quint32, number);
    QFETCH(QString, code);
    QCOMPARE(QuoteValues::codeFromNumber(number), code);
}

void TestQuoteRecordView::prices_data()
{
    QTest::addColumn<double>("yuan");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");
    // Raw price units are ten-thousandths of a yuan: 10.5 becomes 105000.
    QTest::newRow("plain") << 10.5 << true << qint64(105000);
    QTest::newRow("cents") << 12.34 << true << qint64(123400);
    QTest::newRow("NaN") << std::nan("") << false << qint64(0);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << qint64(0);
    QTest::newRow("negative") << -1.0 << false << qint64(0);
    // Non-finite, negative and very large amounts give no price.
    QTest::newRow("absurd") << 1e12 << false << qint64(0);
}

void TestQuoteRecordView::prices()
{
    QFETCH(double, yuan);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    const auto price = QuoteValues::priceFromYuan(yuan);
    QCOMPARE(price.has_value(), valid);
    if (valid)
        QCOMPARE(price->raw(), raw);
    // priceFromUnits rescales from the given units per yuan: 12345 thousandths is 12.345 yuan, raw
    // 123450. 1234 hundredths is raw 123400.
    QCOMPARE(QuoteValues::priceFromUnits(12345, 1000).raw(), qint64(123450));
    QCOMPARE(QuoteValues::priceFromUnits(1234, 100).raw(), qint64(123400));
    // Raw 99 is below the smallest traded price, and raw 100 (0.01 yuan) is the first one
    // accepted.
    QVERIFY(!QuoteValues::isTradedPrice(Money::fromRaw(99)));
    QVERIFY(QuoteValues::isTradedPrice(Money::fromRaw(100)));
}

QTEST_APPLESS_MAIN(TestQuoteRecordView)
#include "tst_quoterecordview.moc"
