/*
 * Checks three pieces of the fee code: how a six-character security code maps to one of eight
 * market types, what FeeCalc::calFee charges for a trade, and which schedule row applies for a
 * standard name and date. The fee depends on a FeeSchedule and on the PortfolioSettings lot and
 * minimum switches. Each data function builds table rows that the matching test function fetches
 * column by column. Most tests build the schedule in memory; only the last one loads it from the
 * fixture's stored table through FeeSchedule::load.
 */
#include "stockfixture.h"

#include "stocks/feecalc.h"
#include "stocks/markettype.h"

// Market types from codes, the fee of a trade, and which schedule row applies.
class TestStockFees : public QObject
{
    Q_OBJECT

private slots:
    void marketTypeFromCode_data();
    void marketTypeFromCode();
    void feeOfATrade_data();
    void feeOfATrade();
    void feeRowChoice_data();
    void feeRowChoice();
    void scheduleTableKeepsDateOrderAndStoredOrder();
};

namespace {

// Standard name shared by the ordinary tariff rows and by the lookups that expect to find them.
const QString Default = QStringLiteral("默认");
// Order matters: tests index this list, with 0 the first Shanghai type and 4 the first Shenzhen
// type, and tariffs() gives entry i the other fee i + 1.
const QStringList MarketTypes{QStringLiteral("上海Ａ股"), QStringLiteral("上海Ｂ股"), QStringLiteral("上海基金"),
                              QStringLiteral("上海债券"), QStringLiteral("深圳Ａ股"), QStringLiteral("深圳Ｂ股"),
                              QStringLiteral("深圳基金"), QStringLiteral("深圳债券")};

// Builds one schedule row from text, the date through day() and each amount through money(). The
// field after transfer is always an empty Money here, and the other fee defaults to zero.
FeeRow row(const QString &stdName, const char *date, const QString &type, const char *stamp, const char *commission,
           const char *transfer, const char *minimum, const char *other = "0")
{
    return FeeRow{stdName, day(date), type, money(stamp), money(commission), money(transfer), Money(),
                  money(other), money(minimum)};
}

// Every market on the usual tariff, each with its own "other fee" (1 to 8 yuan)
// so a fee tells which row it came from; "例" is the worked example's tariff and
// "零" a tariff of stamp tax alone.
FeeSchedule tariffs()
{
    std::vector<FeeRow> rows;
    for (int i = 0; i < MarketTypes.size(); ++i)
        rows.push_back(row(Default, "2000.01.01", MarketTypes[i], "1", "3", "1", "5",
                           QByteArray::number(i + 1).constData()));
    // For 例 with 1000 shares at 10 (10,000 yuan): stamp 2 per thousand = 20, commission 3.5 per
    // thousand = 35, transfer 1 per 1000 shares = 1, which gives the 56 expected below.
    rows.push_back(row(QStringLiteral("例"), "2000.01.01", MarketTypes[0], "2", "3.5", "1", "5"));
    // 零 has zero commission, transfer and minimum, so only its stamp rate of 5 per thousand is
    // left, to show how tiny amounts round.
    rows.push_back(row(QStringLiteral("零"), "2000.01.01", MarketTypes[0], "5", "0", "0", "0"));
    return FeeSchedule(rows);
}

} // namespace

void TestStockFees::marketTypeFromCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    // The first digit alone does not pick the market: 010101 and 110001 are Shanghai bonds, while
    // 000001 and 100001 go to Shenzhen.
    QTest::newRow("shanghai A") << "600001" << MarketTypes[0];
    QTest::newRow("shanghai B") << "900901" << MarketTypes[1];
    QTest::newRow("shanghai fund") << "500001" << MarketTypes[2];
    QTest::newRow("shanghai bond from 0") << "010101" << MarketTypes[3];
    QTest::newRow("shanghai bond from 1") << "110001" << MarketTypes[3];
    QTest::newRow("shanghai bond from 2") << "210001" << MarketTypes[3];
    QTest::newRow("shenzhen A") << "000001" << MarketTypes[4];
    QTest::newRow("shenzhen B") << "200001" << MarketTypes[5];
    QTest::newRow("shenzhen fund") << "184001" << MarketTypes[6];
    QTest::newRow("shenzhen bond") << "100001" << MarketTypes[7];
    // The code is trimmed before it is judged. After that, only exactly six characters with a
    // known prefix give a type; anything else, including an empty code, gives an empty string.
    QTest::newRow("blanks trimmed") << " 600001 " << MarketTypes[0];
    QTest::newRow("five characters") << "60001" << QString();
    QTest::newRow("seven characters") << "6000011" << QString();
    QTest::newRow("starts with 3") << "300001" << QString();
    QTest::newRow("starts with 4") << "400001" << QString();
    QTest::newRow("starts with 7") << "700001" << QString();
    QTest::newRow("starts with 8") << "800001" << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestStockFees::marketTypeFromCode()
{
    QFETCH(QString, code);
    QFETCH(QString, type);
    QCOMPARE(marketType(code), type);
}

void TestStockFees::feeOfATrade_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stdName");
    QTest::addColumn<qint64>("vol1");
    QTest::addColumn<qint64>("vol2");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("calcBy100");
    QTest::addColumn<bool>("minFee");
    QTest::addColumn<QString>("fee");

    // Stamp 10 + commission 30 + transfer 1 = 41, plus the market's own other fee.
    const QStringList codes{QStringLiteral("600001"), QStringLiteral("900901"), QStringLiteral("500001"),
                            QStringLiteral("010101"), QStringLiteral("000001"), QStringLiteral("200001"),
                            QStringLiteral("184001"), QStringLiteral("100001")};
    // The codes follow MarketTypes order, so market i pays 41 + (i + 1) = 42 + i, which proves
    // each code found its own row.
    for (int i = 0; i < codes.size(); ++i)
        QTest::addRow("market %s", qPrintable(codes[i])) << codes[i] << Default << qint64(1000) << qint64(0)
                                                        << "10" << false << false << QString::number(42 + i);
    QTest::newRow("worked example") << "600001" << "例" << qint64(1000) << qint64(0) << "10" << false << false << "56";
    QTest::newRow("valuation volume counts the same") << "600001" << "例" << qint64(0) << qint64(1000) << "10"
                                                       << false << false << "56";
    // 100 shares at 10 is 1,000 yuan. Commission 3.5 is raised to the minimum 5, stamp is 2, and
    // transfer counts a whole 1000-share lot, 1, for a total of 8.
    QTest::newRow("minimum commission") << "600001" << "例" << qint64(100) << qint64(0) << "10" << false << false << "8";
    // 150 shares at 10: stamp 3, commission 5.25; two lots of 100 at 1 yuan per 1000 shares cost 0.20.
    QTest::newRow("100-share lots") << "600001" << "例" << qint64(150) << qint64(0) << "10" << true << false << "8.45";
    // The minimum switch lifts the 0.20 transfer to 1: 3 + 5.25 + 1 = 9.25.
    QTest::newRow("100-share lots, at least 1") << "600001" << "例" << qint64(150) << qint64(0) << "10" << true << true
                                                << "9.25";
    // Without 100-share lots, the 150 shares already count as one whole 1000-share lot with
    // transfer 1, so the switch changes nothing.
    QTest::newRow("1000-share lots ignore the minimum switch") << "600001" << "例" << qint64(150) << qint64(0) << "10"
                                                               << false << true << "9.25";
    // One share at 0.01 under 零 costs 0.01 × 5 per thousand = 0.00005. That is exactly half of the
    // last kept decimal, so the four-decimal fee becomes 0.0001.
    QTest::newRow("tie rounds up") << "600001" << "零" << qint64(1) << qint64(0) << "0.01" << false << false << "0.0001";
    QTest::newRow("negative tie rounds away from zero") << "600001" << "零" << qint64(-1) << qint64(0) << "0.01"
                                                        << false << false << "-0.0001";
    // An unrecognised market still yields a fee, zero. A known market with no schedule row instead
    // yields no value at all (see feeRowChoice).
    QTest::newRow("no market, no fee") << "300001" << Default << qint64(1000) << qint64(0) << "10" << false << false
                                       << "0";
}

void TestStockFees::feeOfATrade()
{
    QFETCH(QString, code);
    QFETCH(QString, stdName);
    QFETCH(qint64, vol1);
    QFETCH(qint64, vol2);
    QFETCH(QString, price);
    QFETCH(bool, calcBy100);
    QFETCH(bool, minFee);
    QFETCH(QString, fee);
    // The settings take only the two fetched switches; the cost method is the same in every row.
    const FeeCalc calc(tariffs(), PortfolioSettings{calcBy100, minFee, CostMethod::AvgCost});
    const std::optional<Money> result
        = calc.calFee(code, vol1, stdName, Money::fromString(price).value(), vol2, day("2024.05.06"));
    QVERIFY(result);
    QCOMPARE(result->toString(), Money::fromString(fee)->toString());
}

void TestStockFees::feeRowChoice_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stdName");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("fee"); // empty: no row applies

    // Commission only, on 10,000 yuan traded: the fee is ten times the rate.
    QTest::newRow("before the rate change") << "600001" << Default << day("2024.02.29") << "30";
    // Two Default rows start on 2024.03.01, and the one stored later (1.5) wins, giving 15 rather
    // than 20.
    QTest::newRow("on the change, the row stored last") << "600001" << Default << day("2024.03.01") << "15";
    QTest::newRow("later") << "600001" << Default << day("2029.12.31") << "15";
    // From 2030.01.01 the rate-9 row applies, giving 90; before that day the lookup never reaches
    // ahead to it.
    QTest::newRow("a row dated later is not used before") << "600001" << Default << day("2030.01.01") << "90";
    QTest::newRow("other standard") << "600001" << "网上" << day("2024.01.01") << "10";
    // A standard with no row in force yields nothing. It does not fall back to the Default rows,
    // even though those start in 2000.
    QTest::newRow("other standard, too early") << "600001" << "网上" << day("2023.12.31") << "";
    QTest::newRow("before every row") << "600001" << Default << day("1999.12.31") << "";
    // 000001 is a Shenzhen code and every row here is for the first Shanghai type, so no row
    // applies.
    QTest::newRow("market without rows") << "000001" << Default << day("2024.05.06") << "";
}

void TestStockFees::feeRowChoice()
{
    QFETCH(QString, code);
    QFETCH(QString, stdName);
    QFETCH(QDate, date);
    QFETCH(QString, fee);
    const QString sha = MarketTypes[0];
    // All rows have zero stamp, transfer and minimum, so the commission rate alone sets the fee
    // and is never floored.
    const FeeSchedule schedule({row(Default, "2000.01.01", sha, "0", "3", "0", "0"),
                                row(QStringLiteral("网上"), "2024.01.01", sha, "0", "1", "0", "0"),
                                row(Default, "2024.03.01", sha, "0", "2", "0", "0"),
                                row(Default, "2024.03.01", sha, "0", "1.5", "0", "0"),
                                row(Default, "2030.01.01", sha, "0", "9", "0", "0")});
    const FeeCalc calc(schedule, PortfolioSettings{});
    const std::optional<Money> result = calc.calFee(code, 1000, stdName, Money::fromInt(10), 0, date);
    // An empty expected fee means calFee must return no value at all, not zero.
    if (fee.isEmpty()) {
        QVERIFY(!result);
        return;
    }
    QVERIFY(result);
    QCOMPARE(*result, Money::fromString(fee).value());
}

void TestStockFees::scheduleTableKeepsDateOrderAndStoredOrder()
{
    // Unlike the other tests, these rows go through the fixture's stored fee table and are read
    // back by FeeSchedule::load.
    StockFixture f;
    const QString sha = MarketTypes[0];
    // The rows are stored out of date order. Load must sort by date but keep the two 2024.03.01
    // rows in stored order, so the 1.5 row written last is the one found.
    f.fee(Default, "2024.03.01", sha, "0", "2", "0", "0");
    f.fee(Default, "2000.01.01", sha, "0", "3", "0", "0");
    f.fee(Default, "2024.03.01", sha, "0", "1.5", "0", "0");
    const FeeSchedule schedule = FeeSchedule::load(*f.data);
    // find returns a pointer into the schedule, or null when no row applies. 2024.02.01 falls
    // before the change, so the 2000 row with rate 3 is used.
    const FeeRow *early = schedule.find(sha, Default, day("2024.02.01"));
    const FeeRow *late = schedule.find(sha, Default, day("2024.03.01"));
    QVERIFY(early && late);
    QCOMPARE(early->stdFeeRate, Money::fromInt(3));
    QCOMPARE(late->stdFeeRate, money("1.5"));
}

QTEST_GUILESS_MAIN(TestStockFees)
#include "tst_stockfees.moc"
