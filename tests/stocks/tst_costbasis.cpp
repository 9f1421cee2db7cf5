/*
 * Exercises the cost-basis code in two ways. runningCost turns a short script into rows through
 * journal() and hands them straight to runCost, then checks shares, cost and cost per share under
 * both cost methods. The remaining slots build a StockFixture database instead. They check how a
 * bonus row's type word is read, and that HandleStkAct rewrites a bonus word of another language
 * to the stored one. They also check that CaluUsedFund reads the journal as it is currently
 * filtered and puts the current record back, and that saleCostPerShare rounds the summed cost and
 * fee once.
 */
#include "stockfixture.h"

#include "stocks/costbasis.h"

#include "language/language.h"

using StockKinds::TranKind;

// The running cost of a holding through buys, sales and corporate actions.
class TestCostBasis : public QObject
{
    Q_OBJECT

private slots:
    void runningCost_data();
    void runningCost();
    void bonusRowsAreKnownByTheirStoredWordOnly();
    void bonusRowsOfAnotherLanguageAreConvertedOnOpening();
    void entryPreviewUsesTheRowsTheUserSees();
    void saleCostIsRoundedOnce();
};

namespace {

// "buy 1000 10041; sale 400 4779.8": one row a day from 2024.01.01 of code
// 600001. The amount is the cash paid (buy, rights) or received (sale,
// dividend); bonus rows take none. A trailing "@yyyy.MM.dd" dates a row.
std::vector<TradeRow> journal(const QString &script)
{
    // A word missing from this table yields the default TranKind value that QHash::value returns.
    static const QHash<QString, TranKind> Kinds{
        {QStringLiteral("buy"), TranKind::Buy},       {QStringLiteral("sale"), TranKind::Sale},
        {QStringLiteral("rights"), TranKind::Rights}, {QStringLiteral("bonus"), TranKind::Bonus},
        {QStringLiteral("div"), TranKind::Dividend},  {QStringLiteral("other"), TranKind::Other}};
    std::vector<TradeRow> rows;
    QDate date = day("2024.01.01");
    // Each ';'-separated step becomes one row, and empty steps such as a trailing ';' are skipped.
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        // Every row starts as account 1, code 600001, dated with the running date, with zero
        // volumes and amounts; the lines below fill exactly one volume and one amount.
        TradeRow row{1, QStringLiteral("600001"), date, Kinds.value(words.value(0)), 0, 0, {}, {}};
        // A dated row keeps its own date, but the running date still advances below, so in "buy;
        // sale @2024.03.02; buy" the last buy falls on 2024.01.03.
        if (words.last().startsWith(u'@'))
            row.tranDate = Dates::dateFromText(words.takeLast().mid(1));
        // A missing volume reads as 0, which is why "div 0 500" spells the zero out only to reach
        // the amount.
        const qint64 volume = words.value(1).toLongLong();
        // A missing amount defaults to "0", as for bonus rows; the text is taken to parse.
        const Money amount = Money::fromString(words.value(2, QStringLiteral("0"))).value();
        // Sales record their volume in cVol and all other kinds in dVol; sales and dividends
        // record their amount in dNum and the rest in cNum.
        const bool paysOut = row.kind == TranKind::Sale || row.kind == TranKind::Dividend;
        (row.kind == TranKind::Sale ? row.cVol : row.dVol) = volume;
        (paysOut ? row.dNum : row.cNum) = amount;
        rows.push_back(row);
        date = date.addDays(1);
    }
    return rows;
}

} // namespace

void TestCostBasis::runningCost_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("sumCost");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("saleVolume"); // -1: no sale being valued
    QTest::addColumn<qint64>("shares");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("perShare");

    // A date past every scripted row, so all rows count.
    const QDate later = day("2030.01.01");
    const QString partialSale = QStringLiteral("buy 1000 10041; sale 400 4779.8");
    // Average cost: 10041 / 1000 = 10.041 per share, and the 600 left carry 600 × 10.041 = 6024.6.
    QTest::newRow("partial sale, average cost") << partialSale << false << later << qint64(-1) << qint64(600)
                                                << "6024.6" << "10.041";
    // Cost less proceeds: 10041 − 4779.8 = 5261.2 for 600 shares, and 8.76866… is rounded to
    // 8.7687.
    QTest::newRow("partial sale, cost less proceeds") << partialSale << true << later << qint64(-1) << qint64(600)
                                                      << "5261.2" << "8.7687";
    // The sale empties the holding, so only the last buy counts under both methods: 2400 / 200 =
    // 12, with the 1200 of proceeds not carried over.
    const QString fresh = QStringLiteral("buy 100 1005; sale 100 1200; buy 200 2400");
    QTest::newRow("selling all starts afresh, average cost") << fresh << false << later << qint64(-1) << qint64(200)
                                                             << "2400" << "12";
    QTest::newRow("selling all starts afresh, cost less proceeds") << fresh << true << later << qint64(-1)
                                                                   << qint64(200) << "2400" << "12";
    const QString aboveCost = QStringLiteral("buy 100 1000; sale 50 1500");
    QTest::newRow("sale above cost, average cost") << aboveCost << false << later << qint64(-1) << qint64(50) << "500"
                                                   << "10";
    // 1000 − 1500 = −500 over 50 shares gives −10 per share.
    QTest::newRow("sale above cost goes negative") << aboveCost << true << later << qint64(-1) << qint64(50) << "-500"
                                                   << "-10";
    // The dividend's 500 comes off the 10000 paid: 9500 / 1000 = 9.5.
    QTest::newRow("dividend lowers the cost") << "buy 1000 10000; div 0 500" << false << later << qint64(-1)
                                              << qint64(1000) << "9500" << "9.5";
    // With no shares the cost and the per-share figure both stay 0.
    QTest::newRow("dividend without shares") << "div 0 100" << false << later << qint64(-1) << qint64(0) << "0"
                                             << "0";
    // The bonus adds shares but no cost: 10000 / 1500 = 6.6666… rounds to 6.6667.
    QTest::newRow("bonus shares") << "buy 1000 10000; bonus 500" << false << later << qint64(-1) << qint64(1500)
                                  << "10000" << "6.6667";
    // The rights cash adds to the cost: 11500 / 1300 = 8.84615… rounds to 8.8462.
    QTest::newRow("rights issue") << "buy 1000 10000; rights 300 1500" << false << later << qint64(-1)
                                  << qint64(1300) << "11500" << "8.8462";
    QTest::newRow("other kinds are skipped") << "buy 1000 10000; other 500 700" << false << later << qint64(-1)
                                             << qint64(1000) << "10000" << "10";
    // The second buy is dated the day after the cut-off, so only the first counts.
    QTest::newRow("rows after the date are left out") << "buy 1000 10000; buy 1000 30000 @2024.06.01" << false
                                                      << day("2024.05.31") << qint64(-1) << qint64(1000) << "10000"
                                                      << "10";
    // When a 400-share sale on 2024.03.02 is valued, both buys up to it count (2000 shares, 22000,
    // so 11 each), but neither the sale nor the buy after it on the same day counts.
    QTest::newRow("stops before the sale being valued")
        << "buy 1000 10000 @2024.03.01; buy 1000 12000 @2024.03.02; sale 400 4000 @2024.03.02; buy 100 2000 @2024.03.02"
        << false << day("2024.03.02") << qint64(400) << qint64(2000) << "22000" << "11";
}

void TestCostBasis::runningCost()
{
    QFETCH(QString, script);
    QFETCH(bool, sumCost);
    QFETCH(QDate, date);
    QFETCH(qint64, saleVolume);
    QFETCH(qint64, shares);
    QFETCH(QString, cost);
    QFETCH(QString, perShare);
    const std::vector<TradeRow> rows = journal(script);
    const CostRun run = runCost(rows, u"600001", date, saleVolume < 0 ? std::nullopt : std::optional(saleVolume),
                                sumCost ? CostMethod::SumCost : CostMethod::AvgCost);
    QCOMPARE(run.shares, shares);
    QCOMPARE(run.cost, Money::fromString(cost).value());
    QCOMPARE(run.perShare(), Money::fromString(perShare).value());
    // Rows of another code never count, so the same rows give no shares for 600002.
    QCOMPARE(runCost(rows, u"600002", date, std::nullopt, CostMethod::AvgCost).shares, qint64(0));
}

void TestCostBasis::bonusRowsAreKnownByTheirStoredWordOnly()
{
    // Only the stored word marks a bonus; a word from another language and an empty word both read
    // as Other.
    QCOMPARE(StockKinds::tranKind(u"红股"), TranKind::Bonus);
    QCOMPARE(StockKinds::tranKind(u"Gift"), TranKind::Other);
    QCOMPARE(StockKinds::tranKind(u""), TranKind::Other);
}

void TestCostBasis::bonusRowsOfAnotherLanguageAreConvertedOnOpening()
{
    // Points the language lookup at the source tree's data files, which the conversion on opening
    // below reads.
    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    StockFixture f;
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "0", "0", "10000");
    // A bonus row typed with another language's word, which tranKind reads as Other until it is
    // converted.
    f.trade(1, "2024.01.03", u"Gift", QStringLiteral("600001"), "0", 1000, 0, "0", "0", "0");
    // Saved so that reopening the tables through HandleStkAct sees the row.
    QVERIFY(f.data->StkTrans->Save());
    QVERIFY(PortfolioTables::HandleStkAct(*f.data, QStringLiteral("tester")));
    QVERIFY(f.data->StkTrans->locate(QStringLiteral("TranDate"), day("2024.01.03")));
    QCOMPARE(f.data->StkTrans->text(u"TranType"), QStringLiteral("红股"));
    // The bonus shares now halve the cost whatever the interface language.
    QCOMPARE(CaluUsedFund(*f.data, u"600001", 0, day("2024.06.01"), CostMethod::AvgCost), money("5"));
}

// With the journal filtered to account 1, only its buy counts: 10041 / 1000 = 10.041. Unfiltered,
// both accounts' buys of 600001 count: 30041 / 2000 = 15.0205.
void TestCostBasis::entryPreviewUsesTheRowsTheUserSees()
{
    StockFixture f;
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    f.trade(2, "2024.01.03", StockKinds::Buy, QStringLiteral("600001"), "20", 1000, 0, "0", "0", "20000");
    f.trade(1, "2024.01.04", StockKinds::Buy, QStringLiteral("600002"), "5", 1000, 0, "0", "0", "5000");
    f.data->StkTrans->setFilter(QStringLiteral("(ActNO = 1)"));
    f.data->StkTrans->setFiltered(true);
    f.data->StkTrans->first();
    QCOMPARE(CaluUsedFund(*f.data, u"600001", 500, day("2024.06.01"), CostMethod::AvgCost), money("10.041"));
    // The calculation returns the filtered journal to the record it found current.
    QCOMPARE(f.data->StkTrans->recNo(), 0);
    f.data->StkTrans->setFiltered(false);
    QCOMPARE(CaluUsedFund(*f.data, u"600001", 500, day("2024.06.01"), CostMethod::AvgCost), money("15.0205"));
}

void TestCostBasis::saleCostIsRoundedOnce()
{
    StockFixture f;
    // 160.9 ÷ 16 = 10.05625 and a fee of 1.0888 ÷ 16 = 0.06805: 10.1243 together,
    // where rounding each part first would give 10.1244.
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 16, 0, "0.9", "0", "160.9");
    QCOMPARE(saleCostPerShare(*f.data, u"600001", 16, day("2024.06.01"), CostMethod::AvgCost, money("1.0888")),
             money("10.1243"));
    // With zero shares the fee is left out and only the cost per share remains, 10.05625 rounded
    // to 10.0563.
    QCOMPARE(saleCostPerShare(*f.data, u"600001", 0, day("2024.06.01"), CostMethod::AvgCost, money("1.0888")),
             money("10.0563"));
}

QTEST_GUILESS_MAIN(TestCostBasis)
#include "tst_costbasis.moc"
