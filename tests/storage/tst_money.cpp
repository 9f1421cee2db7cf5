/*
 * Data-driven tests for Money, a fixed-point amount kept as a signed 64-bit count of
 * ten-thousandths, so "12" is raw 120000 and raw 1 is 0.0001. Each *_data slot fills a QTest
 * table, and the slot of the same name fetches one row at a time and compares it. The rows cover
 * parsing text, converting doubles, multiplying and dividing, and formatting with a chosen number
 * of decimals. Every rounding they expect goes half away from zero, applied once at the end.
 */
#include "storage/money.h"

#include <QTest>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void fromDouble_data();
    void fromDouble();
    void arithmeticRoundsOnceHalfAwayFromZero_data();
    void arithmeticRoundsOnceHalfAwayFromZero();
    void format_data();
    void format();
};

void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("raw");
    // The raw value is the amount times 10,000, so 12 gives 120000 and 12.5 gives 125000.
    QTest::newRow("integer") << "12" << true << qint64(120000);
    QTest::newRow("twelve and a half") << "12.5" << true << qint64(125000);
    QTest::newRow("negative") << "-0.0001" << true << qint64(-1);
    QTest::newRow("plus sign, blanks") << " +3.25 " << true << qint64(32500);
    QTest::newRow("grouped") << "1,234.56" << true << qint64(12345600);
    // A fifth decimal of 5 is half a raw unit: 0.00005 is 0.5 raw and rounds away from zero to 1,
    // while -0.00005 goes to -1. 0.000049999 stays below half and gives 0.
    QTest::newRow("fifth decimal tie rounds up") << "0.00005" << true << qint64(1);
    QTest::newRow("negative tie rounds away") << "-0.00005" << true << qint64(-1);
    QTest::newRow("below tie") << "0.000049999" << true << qint64(0);
    // An exponent is accepted: 1.5e3 is 1500, raw 15000000.
    QTest::newRow("exponent") << "1.5e3" << true << qint64(15000000);
    QTest::newRow("leading point") << ".5" << true << qint64(5000);
    QTest::newRow("letters") << "12a" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("two points") << "1.2.3" << false << qint64(0);
    // Twenty nines times 10,000 is far beyond the qint64 limit of about 9.22e18, so the row
    // expects no value rather than a wrapped one.
    QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, raw);
    const auto money = Money::fromString(text);
    QCOMPARE(money.has_value(), valid);
    // The raw column is only checked when a value was expected.
    if (valid)
        QCOMPARE(money->raw(), raw);
}

void TestMoney::fromDouble_data()
{
    // double(10.23f) is about 10.2299995 after the float widening. Times 10,000 that is
    // 102299.995, which rounding gives as 102300 where truncation would give 102299.
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    // Prices from quote files arrive as float: they are rounded, never truncated.
    QTest::newRow("float price 10.23") << double(10.23f) << qint64(102300);
    // 0.1 + 0.2 is a double slightly above 0.3, and it must still give exactly 3000.
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << qint64(3000);
    // Written ties at the fifth decimal are expected to round away from zero, giving 10001 and,
    // for the negative row, -20001.
    QTest::newRow("tie written as 1.00005") << 1.00005 << qint64(10001);
    QTest::newRow("negative tie") << -2.00005 << qint64(-20001);
    // 2.675 has only three decimals, so the binary error just below it must not pull the raw value
    // under 26750.
    QTest::newRow("2.675 (binary just below)") << 2.675 << qint64(26750);
}

void TestMoney::fromDouble()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    // fromDouble is dereferenced without a check, so every row in the table must convert.
    QCOMPARE(Money::fromDouble(value)->raw(), raw);
}

void TestMoney::arithmeticRoundsOnceHalfAwayFromZero_data()
{
    QTest::addColumn<qint64>("result");
    QTest::addColumn<qint64>("expected");
    // Money::raw() is a std::int64_t, a distinct type from qint64 for the test table.
    const auto row = [](const char *name, Money result, qint64 expected) {
        // Each Money expression is evaluated while the table is built, so the slot only compares
        // finished results.
        QTest::newRow(name) << qint64(result.raw()) << expected;
    };
    const Money price = Money::fromRaw(123450);  // 12.345
    const Money rate = Money::fromRaw(3);        // 0.0003
    // 12.345 * 0.0003 = 0.0037035 -> 0.0037
    row("price times rate", price * rate, qint64(37));
    // 0.0005 * 0.5 = 0.00025 -> tie -> 0.0003
    row("product tie", (Money::fromRaw(5) * Money::fromRaw(5000)), qint64(3));
    // -0.00025 is an exact tie and goes away from zero to -3, mirroring the positive row.
    row("negative product tie", (Money::fromRaw(-5) * Money::fromRaw(5000)), qint64(-3));
    // 1 / 3 = 0.33333 -> 0.3333; 2 / 3 -> 0.6667
    row("one third", (Money::fromInt(1) / Money::fromInt(3)), qint64(3333));
    row("two thirds", (Money::fromInt(2) / Money::fromInt(3)), qint64(6667));
    // Dividing by a plain integer also rounds: raw 5 / 2 is 2.5, giving 3.
    row("divide by count tie", (Money::fromRaw(5) / 2), qint64(3));
    // The row expects division by a default-constructed Money to yield raw 0 instead of failing.
    row("divide by zero", (Money::fromInt(5) / Money()), qint64(0));
    // A product beyond 64 bits before scaling stays exact: 900,000,000.0000 * 1000.0000
    row("wide intermediate", (Money::fromInt(900000000) * Money::fromInt(1000)), qint64(9000000000000000LL));
    // mulDiv computes a × b / c and rounds only at the end: 10 × 1 / 3 = 3.33333… gives raw 33333.
    row("mulDiv one rounding", Money::mulDiv(Money::fromInt(10), Money::fromInt(1), Money::fromInt(3)), qint64(33333));
    // Money times an integer count: 10.23 × 1500 = 15345, raw 153450000.
    row("shares times price", (Money::fromRaw(102300) * 1500), qint64(153450000));
}

void TestMoney::arithmeticRoundsOnceHalfAwayFromZero()
{
    QFETCH(qint64, result);
    QFETCH(qint64, expected);
    QCOMPARE(result, expected);
}

void TestMoney::format_data()
{
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("grouped");
    QTest::newRow("four decimals") << qint64(125000) << 4 << "12.5000" << "12.5000";
    // toString(2) rounds 12.505 half away from zero to 12.51, and -12.505 to -12.51.
    QTest::newRow("two decimals tie") << qint64(125050) << 2 << "12.51" << "12.51";
    QTest::newRow("negative tie") << qint64(-125050) << 2 << "-12.51" << "-12.51";
    // Raw 12345678900 is 1234567.89. Only the grouped form puts thousands separators into the
    // integer part.
    QTest::newRow("grouping") << qint64(12345678900) << 2 << "1234567.89" << "1,234,567.89";
    QTest::newRow("negative grouping") << qint64(-10000000) << 0 << "-1000" << "-1,000";
    // -0.004 rounds to 0.00, and the row expects no minus sign on a zero result.
    QTest::newRow("small negative rounds to zero") << qint64(-40) << 2 << "0.00" << "0.00";
}

void TestMoney::format()
{
    QFETCH(qint64, raw);
    QFETCH(int, decimals);
    QFETCH(QString, plain);
    QFETCH(QString, grouped);
    // Both the plain and the grouped form are checked from the same raw value and decimal count.
    QCOMPARE(Money::fromRaw(raw).toString(decimals), plain);
    QCOMPARE(Money::fromRaw(raw).toGroupedString(decimals), grouped);
}

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
