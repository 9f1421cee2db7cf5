/*
 * Tests the parts of the portfolio windows that need no widget. TradeImport reads a tab-separated
 * trade file and replaces one account's trades, and StockAccounts manages group membership and
 * account removal. StockCells turns a row of field values into grid texts and above/below flags,
 * the book sums cash, and StockSettings reads and writes its ini file. StockCells is fed through
 * rowOf, a lookup function over a hash, so those checks need no table.
 */
#include "stockwindowsfixture.h"

#include "stockwindows/stockaccounts.h"
#include "stockwindows/stockcells.h"
#include "stockwindows/stocksettings.h"
#include "stockwindows/tradeimport.h"

#include "storage/sqlstmt.h"

#include <QSettings>

// The headless parts of the portfolio windows: the trade file, group
// membership, the grids' texts and colours, and sums that never lose a row.
class TestStockWindowParts : public QObject
{
    Q_OBJECT

private slots:
    void tradeFileIsReadWhole();
    void badLineIsNamedAndNothingIsRead_data();
    void badLineIsNamedAndNothingIsRead();
    void importReplacesOnlyTheAccountsTrades();
    void membershipFollowsTheAccountNumber();
    void onlyAnEmptyAccountCanBeRemoved();
    void tradeTexts_data();
    void tradeTexts();
    void holdingAtItsBreakEvenIsNotAbove();
    void yearRate_data();
    void yearRate();
    void emptyCashAmountsStillCount();
    void settingsKeepTheirDefaultsAndStoredTexts();
};

namespace {

const QString Header = QStringLiteral("我的股票记录\n账户：tester\n\n类型\t日期\t代码\t名称\t价格\n");

QVariant m(const char *text)
{
    // Wraps a Money parsed from text for the StockCells row hashes.
    return QVariant::fromValue(money(text));
}

StockCells::RowValue rowOf(const QHash<QString, QVariant> &values)
{
    // The hash is captured by value so the function outlives its argument; a missing field gives
    // an invalid QVariant.
    return [values](QStringView field) { return values.value(field.toString()); };
}

} // namespace

void TestStockWindowParts::tradeFileIsReadWhole()
{
    const TradeImport::Parsed parsed = TradeImport::parse(
        Header + QStringLiteral("买入\t2024.03.01\t600001\t浦发银行\t10.00\t1,000\t0\t41.00\t10,041.00\t10.082\t0.82%\t\t\n"
                                "卖出\t2024.03.05\t600001\t浦发银行\t12.345\t0\t100\t5.00\t1,234.50\t10.09\t0.8%\t225.5\t22.3%\n\n"),
        3);
    QCOMPARE(parsed.badLine, 0);
    QCOMPARE(parsed.rows.size(), 2);
    const TradeEntry &buy = parsed.rows[0];
    QCOMPARE(buy.actNo, 3);
    // The file has no standard column, so each row gets the Default standard name.
    QCOMPARE(buy.stdName, QStringLiteral("默认"));
    QCOMPARE(buy.date, day("2024.03.01"));
    QCOMPARE(buy.dVol, 1000);
    // The single amount column goes to cNum for a buy and to dNum for a sale; the other side stays
    // zero.
    QCOMPARE(buy.cNum, money("10041"));
    QCOMPARE(buy.dNum, Money());
    // Grouping commas and the % sign are stripped, and empty cells become zero Money.
    QCOMPARE(buy.baseFeeRate, money("0.82"));
    const TradeEntry &sale = parsed.rows[1];
    // All three price decimals are kept.
    QCOMPARE(sale.price, money("12.345"));
    QCOMPARE(sale.dNum, money("1234.50"));
    QCOMPARE(sale.cNum, Money());
    QCOMPARE(sale.ioSum, money("225.5"));
}

void TestStockWindowParts::badLineIsNamedAndNothingIsRead_data()
{
    QTest::addColumn<QString>("line");
    // Month 13, a word as the price, fractional shares and an empty type each make a line bad.
    QTest::newRow("date") << "买入\t2024.13.01\t600001\t浦发银行\t10\t100\t0\t5\t1005\t10.1\t1\t0\t0";
    QTest::newRow("price") << "买入\t2024.03.01\t600001\t浦发银行\tten\t100\t0\t5\t1005\t10.1\t1\t0\t0";
    QTest::newRow("shares") << "买入\t2024.03.01\t600001\t浦发银行\t10\t100.5\t0\t5\t1005\t10.1\t1\t0\t0";
    QTest::newRow("no kind") << "\t2024.03.01\t600001\t浦发银行\t10\t100\t0\t5\t1005\t10.1\t1\t0\t0";
}

void TestStockWindowParts::badLineIsNamedAndNothingIsRead()
{
    QFETCH(QString, line);
    const QString good = QStringLiteral("买入\t2024.03.01\t600001\t浦发银行\t10\t100\t0\t5\t1005\t10.1\t1\t0\t0\n");
    const TradeImport::Parsed parsed = TradeImport::parse(Header + good + good + line + u'\n' + good, 1);
    QCOMPARE(parsed.badLine, 7);
    QCOMPARE(parsed.badText, line);
}

void TestStockWindowParts::importReplacesOnlyTheAccountsTrades()
{
    StockWindowsFixture f;
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    f.trade(1, "2024.01.03", StockKinds::Buy, QStringLiteral("600002"), "10", 1000, 0, "41", "0", "10041");
    f.trade(2, "2024.01.03", StockKinds::Buy, QStringLiteral("600002"), "10", 1000, 0, "41", "0", "10041");
    TradeEntry row;
    row.actNo = 1;
    row.tranType = QStringLiteral("买入");
    row.date = day("2024.02.01");
    row.code = QStringLiteral("600003");
    // The new row has only account, type, date and code set.
    QVERIFY(TradeImport::replaceTrades(*f.data, 1, {row}));
    SqlStmt rows(f.data->handle(), QStringLiteral("SELECT ActNo, code FROM %1 ORDER BY ActNo").arg(f.data->StkTrans->sqlName()));
    QStringList seen;
    while (rows.next())
        seen << rows.value(0).toString() + u' ' + rows.value(1).toString();
    // Both trades of account 1 are gone and the one new row is in their place; the trade of
    // account 2 is unchanged.
    QCOMPARE(seen, (QStringList{QStringLiteral("1 600003"), QStringLiteral("2 600002")}));
}

void TestStockWindowParts::membershipFollowsTheAccountNumber()
{
    StockWindowsFixture f;
    f.account(4, QStringLiteral("招商"));
    f.account(9, QStringLiteral("国泰"));
    f.group(2, QStringLiteral("全部"), {});
    // Lists every account (the fixture's own plus 4 and 9) in account-number order, each flagged
    // with whether it belongs to group 2, which starts empty.
    QList<StockAccounts::Member> list = StockAccounts::members(*f.data, 2);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list[2].actNo, 9);
    QVERIFY(!list[2].member);
    // The third account of the list is number 9.
    QVERIFY(StockAccounts::setMember(*f.data, 2, list[2].actNo, true));
    // Setting the same member twice stores only one link row, for account 9.
    QVERIFY(StockAccounts::setMember(*f.data, 2, list[2].actNo, true));
    SqlStmt rows(f.data->handle(), QStringLiteral("SELECT GrpNo, ActNo FROM %1").arg(f.data->StkGrpAct->sqlName()));
    QVERIFY(rows.next());
    QCOMPARE(rows.intValue(1), 9);
    QVERIFY(!rows.next());
    QVERIFY(StockAccounts::members(*f.data, 2)[2].member);
    // Removing by account number clears the flag again.
    QVERIFY(StockAccounts::setMember(*f.data, 2, 9, false));
    QVERIFY(!StockAccounts::members(*f.data, 2)[2].member);
}

void TestStockWindowParts::onlyAnEmptyAccountCanBeRemoved()
{
    StockWindowsFixture f;
    f.account(2, QStringLiteral("招商"));
    f.group(1, QStringLiteral("汇总"), {1, 2});
    f.cash(1, "2024.01.02", StockKinds::Deposit, "100", "0");
    // Account 1 has a cash row, so it cannot be removed.
    QVERIFY(StockAccounts::hasRows(*f.data, 1));
    QVERIFY(!StockAccounts::removeEmpty(*f.data, 1));
    QVERIFY(StockAccounts::removeEmpty(*f.data, 2));
    // Removing account 2 also drops its group link, leaving one account and one link.
    QCOMPARE(f.data->StkAct->recordCount(), 1);
    QCOMPARE(f.data->StkGrpAct->recordCount(), 1);
}

void TestStockWindowParts::tradeTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // IoRate is stored as 3, but a row with no shares sold shows no profit rate.
    QTest::newRow("purchase has no profit rate") << "IoRate" << "";
    QTest::newRow("no shares sold is empty") << "CVol" << "";
    QTest::newRow("shares") << "DVol" << "1000";
    QTest::newRow("price, three decimals") << "price" << "10.500";
    QTest::newRow("amount, grouped") << "CNum" << "10,541.00";
    // Zero counts and zero amounts print as empty cells rather than 0.
    QTest::newRow("zero amount is empty") << "DNum" << "";
    QTest::newRow("fee rate") << "BaseFeeRate" << "0.78%";
    QTest::newRow("date without time") << "TranDate" << "2024.03.01";
}

void TestStockWindowParts::tradeTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    const auto row = rowOf({{QStringLiteral("price"), m("10.5")},      {QStringLiteral("DVol"), qint64(1000)},
                            {QStringLiteral("CVol"), qint64(0)},       {QStringLiteral("CNum"), m("10541")},
                            {QStringLiteral("DNum"), m("0")},          {QStringLiteral("AvgPrice"), m("10.582")},
                            {QStringLiteral("BaseFeeRate"), m("0.78")}, {QStringLiteral("IoRate"), m("3")},
                            {QStringLiteral("TranDate"), day("2024.03.01")}});
    QCOMPARE(StockCells::tradeText(field, row), text);
}

void TestStockWindowParts::holdingAtItsBreakEvenIsNotAbove()
{
    // A current price equal to MeanPrice is not above it; one thousandth higher is.
    QVERIFY(!StockCells::holdingAbove(rowOf({{QStringLiteral("CurPrice"), m("10.082")},
                                             {QStringLiteral("MeanPrice"), m("10.082")}})));
    QVERIFY(StockCells::holdingAbove(rowOf({{QStringLiteral("CurPrice"), m("10.092")},
                                            {QStringLiteral("MeanPrice"), m("10.082")}})));
    const auto sold = rowOf({{QStringLiteral("price"), m("12")}, {QStringLiteral("AvgPrice"), m("10")},
                             {QStringLiteral("CVol"), qint64(100)}});
    // No IoRate is stored; with shares sold it is derived as (12 − 10) ÷ 10 = 20.0%.
    QCOMPARE(StockCells::tradeText(u"IoRate", sold), QStringLiteral("20.0%"));
    QVERIFY(StockCells::tradeAbove(sold));
}

void TestStockWindowParts::yearRate_data()
{
    QTest::addColumn<QString>("endNum");
    QTest::addColumn<QString>("text");
    // IoSum 1,000 over EndNum 20,000 gives 5.00%.
    QTest::newRow("invested") << "20000" << "5.00%";
    // With EndNum zero, the stored IoRate is shown as it is, without a percent sign.
    QTest::newRow("nothing invested keeps the stored rate") << "0" << "7.5";
}

void TestStockWindowParts::yearRate()
{
    QFETCH(QString, endNum);
    QFETCH(QString, text);
    const auto row = rowOf({{QStringLiteral("EndNum"), QVariant::fromValue(Money::fromString(endNum).value())},
                            {QStringLiteral("IoSum"), m("1000")}, {QStringLiteral("IoRate"), m("7.5")}});
    QCOMPARE(StockCells::yearText(u"IoRate", row), text);
    QCOMPARE(StockCells::yearText(u"IoSum", row), QStringLiteral("1,000.00"));
}

void TestStockWindowParts::emptyCashAmountsStillCount()
{
    StockWindowsFixture f;
    // Rows with DNum as their only amount: a 5,000 deposit and a 100 dividend.
    f.add(f.data->StkCash, {{u"ActNo", 1}, {u"TranDate", day("2024.01.02")}, {u"TranType", QStringLiteral("存入")},
                            {u"DNum", m("5000")}});
    f.add(f.data->StkTrans, {{u"ActNo", 1}, {u"TranDate", day("2024.01.03")}, {u"TranType", QStringLiteral("股息")},
                             {u"DNum", m("100")}});
    f.select();
    // Select alone computes the figures. Cash counts both rows, 5,100, while invested counts only
    // the deposit.
    QCOMPARE(f.book.figures().cash(), money("5100"));
    QCOMPARE(f.book.figures().invested, money("5000"));
}

void TestStockWindowParts::settingsKeepTheirDefaultsAndStoredTexts()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Orlipane.ini"));
    // Loading a file that does not exist and saving it writes every default into group 000.
    StockSettings::load(ini).save(ini);
    QSettings file(ini, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("000"));
    QCOMPARE(file.value(QStringLiteral("btnIfAuto")).toString(), QStringLiteral("1"));
    QCOMPARE(file.value(QStringLiteral("ReStartSpan")).toString(), QStringLiteral("2"));
    // Stored as text, with three decimals for this key.
    QCOMPARE(file.value(QStringLiteral("OldJeNum")).toString(), QStringLiteral("0.000"));
    QVERIFY(!StockSettings::load(ini).portfolio().calcBy100);
    file.setValue(QStringLiteral("cbCalcBy100"), QStringLiteral("1"));
    file.setValue(QStringLiteral("AvgCost"), QStringLiteral("SumCost"));
    // sync writes the changed keys to disk before the file is loaded again.
    file.sync();
    const StockSettings stored = StockSettings::load(ini);
    QVERIFY(stored.portfolio().calcBy100);
    QCOMPARE(stored.portfolio().costMethod, CostMethod::SumCost);
    // A key with no default reads back as an empty string.
    QCOMPARE(stored.value(QStringLiteral("DataSourceType")), QString());
}

QTEST_MAIN(TestStockWindowParts)
#include "tst_stockwindowparts.moc"
