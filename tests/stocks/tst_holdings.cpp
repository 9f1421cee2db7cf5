/*
 * Exercises account selection, the holdings rebuild in StockBook, its summary labels and figures,
 * and the grouped holdings grid. Most slots build a Scenario on top of StockFixture: the account-1
 * journal, an optional second account and group, and a quote. They then call selectItem, which
 * selects accounts, rebuilds StkStock and refills the grid and labels. btnPromptClick(Now) repeats
 * the rebuild, while btnPromptClick(Now, true) refreshes only the summary. locateHolding clears
 * the holdings table's filter so that rows outside the current selection can be inspected.
 */
#include "stockfixture.h"

#include "stocks/accountselection.h"
#include "stocks/feecalc.h"
#include "stocks/groupedholdings.h"
#include "stocks/stockbook.h"

#include "storage/sqlstmt.h"

// Accounts and groups, the holdings rebuild, the summary and the holdings grid.
class TestHoldings : public QObject
{
    Q_OBJECT

private slots:
    void firstAccountAndSummaryGroupAreSeeded();
    void unreadableArchiveSeedsNothing();
    void selectionFilter_data();
    void selectionFilter();
    void holdingIsValued_data();
    void holdingIsValued();
    void groupKeepsEachAccountsOwnCost();
    void accountsOutsideTheSelectionReadZeroUntilSelected();
    void missingFeeRowIsReportedOncePerRebuild();
    void summaryLabels();
    void emptyGroupShowsNothing();
    void stockValueLeavesOutFunds();
    void holdingsGridShareIsEmptyWithoutAssets();
    void summaryOnlyLeavesHoldingsAlone();
};

namespace {

const QString Code = QStringLiteral("600001");
// The valuation time handed to every selectItem and btnPromptClick call.
const QDateTime Now(day("2024.06.15"), QTime(10, 0));

// Account 1 bought 1000 at 10 (fee 41), sold 400 at 12 (fee 20.20), paid in
// 20,000 of capital and moved 1,000 in from elsewhere; the price is now 11.
// With `twoAccounts`, account 2 "O'Brien" bought 100 at 20 (fee 9) and the
// group "两户" holds both.
struct Scenario : StockFixture
{
    StockBook book{*data};

    explicit Scenario(bool twoAccounts = false)
    {
        // Loads fee rates, so sales are valued net of fees; without them the rebuild reports a
        // missing rate, as missingFeeRowIsReportedOncePerRebuild shows.
        defaultFees();
        quote(Code, QStringLiteral("浦发银行"), "11");
        trade(1, "2024.01.02", StockKinds::Buy, Code, "10", 1000, 0, "41", "0", "10041");
        trade(1, "2024.02.01", StockKinds::Sale, Code, "12", 0, 400, "20.2", "4779.8", "0");
        cash(1, "2024.01.01", StockKinds::Deposit, "20000", "0");
        cash(1, "2024.01.05", StockKinds::TransferIn, "1000", "0");
        // With one account the scenario stops here: no second account and no group.
        if (!twoAccounts)
            return;
        account(2, QStringLiteral("O'Brien"));
        trade(2, "2024.03.01", StockKinds::Buy, Code, "20", 100, 0, "9", "0", "2009");
        group(1, QStringLiteral("两户"), {1, 2});
    }
};

// The holdings row of an account, located without moving anything the book relies on.
bool locateHolding(TGnTbl *stock, int actNo)
{
    // Without clearing the filter, rows of accounts outside the current selection could not be
    // found; when nothing matches the loop ends past the last row.
    stock->setFiltered(false);
    for (bool more = stock->first(); more; more = stock->next()) {
        if (stock->value(u"ActNo").toInt() == actNo && stock->text(u"Code") == Code)
            return true;
    }
    return false;
}

QString moneyText(const TDataSet &rows, QStringView field)
{
    // Four decimals with trailing zeros dropped, as the expected texts such as "6572.6" and "11"
    // show.
    return rows.value(field).value<Money>().toString(4, true);
}

int rowCount(const Tdm &data, const QString &table)
{
    // Counts the rows with SQL, so no filter set on the table object affects the count; −1 if the
    // query returns no row.
    SqlStmt count(data.handle(), QStringLiteral("SELECT count(*) FROM ") + table);
    return count.next() ? int(count.intValue(0)) : -1;
}

} // namespace

// The first open seeds account 1, named after the user, in group 1 and leaves the group table
// empty. Once a second account exists, opening lists the accounts and then the summary group "汇总".
// A second opening returns the same list, so the group is not added twice.
void TestHoldings::firstAccountAndSummaryGroupAreSeeded()
{
    StockFixture f;
    QCOMPARE(f.listNames, QStringList{QStringLiteral("tester")});
    QCOMPARE(f.data->StkAct->recordCount(), 1);
    QCOMPARE(f.data->StkAct->value(u"ActNo").toInt(), 1);
    QCOMPARE(f.data->StkAct->value(u"GrpNo").toInt(), 1);
    QVERIFY(f.data->StkGrp->isEmpty());

    f.account(2, QStringLiteral("second"));
    QVERIFY(f.data->closeUserTables());
    const QStringList names = PortfolioTables::HandleStkAct(*f.data, QStringLiteral("tester")).value();
    QCOMPARE(names, (QStringList{QStringLiteral("tester"), QStringLiteral("second"), QStringLiteral("汇总")}));
    QVERIFY(f.data->closeUserTables());
    QCOMPARE(PortfolioTables::HandleStkAct(*f.data, QStringLiteral("tester")).value(), names);
    QCOMPARE(f.data->StkGrp->value(u"GrpNo").toInt(), 1);
}

void TestHoldings::unreadableArchiveSeedsNothing()
{
    StockFixture f;
    f.account(2, QStringLiteral("second"));
    QVERIFY(f.data->closeUserTables());
    QList<StoreError> reported;
    setStoreErrorHandler([&reported](const StoreError &error) { reported << error; });
    // A wrong password makes opening fail, reports through the store error handler and leaves
    // StkAct inactive.
    f.data->UserDB->setPassword(QStringLiteral("wrong"));
    QVERIFY(!PortfolioTables::HandleStkAct(*f.data, QStringLiteral("tester")));
    // Resets the handler so later store errors do not append to `reported` after it goes out of
    // scope.
    setStoreErrorHandler({});
    QVERIFY(!reported.isEmpty());
    QVERIFY(!f.data->StkAct->isActive());

    // With the password "x", opening succeeds and both accounts are still there.
    f.data->UserDB->setPassword(QStringLiteral("x"));
    QVERIFY(PortfolioTables::HandleStkAct(*f.data, QStringLiteral("tester")));
    QCOMPARE(f.data->StkAct->recordCount(), 2);
}

// An account gives a filter on its own number, and a group ORs its members with actNo 0. An empty
// group, an empty name and an unknown name all give (ActNo = 0), which matches no account.
void TestHoldings::selectionFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("actNo");
    QTest::addColumn<QString>("filter");
    QTest::newRow("account") << "tester" << 1 << "(ActNO = 1)";
    QTest::newRow("account with a quote") << "O'Brien" << 2 << "(ActNO = 2)";
    QTest::newRow("group") << "两户" << 0 << "((ActNo = 1)  or (ActNo = 2) )";
    QTest::newRow("group without members") << "空组" << 0 << "(ActNo = 0)";
    QTest::newRow("nothing selected") << "" << 0 << "(ActNo = 0)";
    // A name holding quotes and an OR clause matches no account, so it gets the same filter as any
    // unknown name.
    QTest::newRow("unknown name") << "x' or '1'='1" << 0 << "(ActNo = 0)";
}

void TestHoldings::selectionFilter()
{
    QFETCH(QString, name);
    QFETCH(int, actNo);
    QFETCH(QString, filter);
    Scenario f(true);
    f.group(2, QStringLiteral("空组"), {});
    AccountSelection selection;
    QCOMPARE(selection.GetFilter(*f.data, name), filter);
    QCOMPARE(selection.CurActNo(), actNo);
    QCOMPARE(selection.CurActFilter(), filter);
}

// In both methods the net value is 6572.6, and FloatIO is that less UsedFund; FloatPercent is
// FloatIO over UsedFund and AvgPrice is UsedFund over the 600 shares.
void TestHoldings::holdingIsValued_data()
{
    QTest::addColumn<bool>("sumCost");
    QTest::addColumn<QString>("usedFund");
    QTest::addColumn<QString>("meanPrice");
    QTest::addColumn<QString>("floatIo");
    QTest::addColumn<QString>("avgPrice");
    QTest::addColumn<QString>("floatPercent");
    // Net value either way: 600 × 11 less a fee of 27.40.
    QTest::newRow("average cost") << false << "6024.6" << "10.083" << "548" << "10.041" << "9.1";
    // Cost less proceeds: 6572.6 − 5261.2 = 1311.4, and 1311.4 / 5261.2 = 24.926…%, shown as
    // 24.93.
    QTest::newRow("cost less proceeds") << true << "5261.2" << "8.8056" << "1311.4" << "8.7687" << "24.93";
}

void TestHoldings::holdingIsValued()
{
    QFETCH(bool, sumCost);
    Scenario f;
    StockBook &book = f.book;
    book.setSettings(PortfolioSettings{false, false, sumCost ? CostMethod::SumCost : CostMethod::AvgCost});
    book.selectItem(QStringLiteral("tester"), Now);

    TGnTbl *stock = f.data->StkStock;
    QVERIFY(locateHolding(stock, 1));
    QCOMPARE(stock->value(u"Vol").toInt(), 600);
    QCOMPARE(stock->text(u"Name"), QStringLiteral("浦发银行"));
    QCOMPARE(moneyText(*stock, u"CurPrice"), QStringLiteral("11"));
    QCOMPARE(moneyText(*stock, u"NetVal"), QStringLiteral("6572.6"));
    QTEST(moneyText(*stock, u"UsedFund"), "usedFund");
    QTEST(moneyText(*stock, u"MeanPrice"), "meanPrice");
    QTEST(moneyText(*stock, u"FloatIO"), "floatIo");
    QTEST(moneyText(*stock, u"AvgPrice"), "avgPrice");
    QTEST(moneyText(*stock, u"FloatPercent"), "floatPercent");
}

// Account 2 alone: 100 × 11 less its fee makes 1092.9 net, and 1092.9 − 2009 = −916.1. The grid
// merges both accounts' rows of the code into one row: 700 shares, 6024.6 + 2009 = 8033.6 cost,
// 7665.5 net, −368.1 float, and −368.1 / 8033.6 = −4.582%.
void TestHoldings::groupKeepsEachAccountsOwnCost()
{
    Scenario f(true);
    StockBook &book = f.book;
    book.selectItem(QStringLiteral("两户"), Now);

    TGnTbl *stock = f.data->StkStock;
    QVERIFY(locateHolding(stock, 1));
    QCOMPARE(moneyText(*stock, u"UsedFund"), QStringLiteral("6024.6"));
    QVERIFY(locateHolding(stock, 2));
    QCOMPARE(stock->value(u"Vol").toInt(), 100);
    QCOMPARE(moneyText(*stock, u"UsedFund"), QStringLiteral("2009"));
    QCOMPARE(moneyText(*stock, u"MeanPrice"), QStringLiteral("20.1807"));
    QCOMPARE(moneyText(*stock, u"FloatIO"), QStringLiteral("-916.1"));

    TGnTbl *grid = book.holdingsGrid();
    QCOMPARE(grid->recordCount(), 1);
    grid->first();
    QCOMPARE(grid->text(u"Code"), Code);
    QCOMPARE(grid->value(u"Vol").toInt(), 700);
    QCOMPARE(moneyText(*grid, u"UsedFund"), QStringLiteral("8033.6"));
    QCOMPARE(moneyText(*grid, u"NetVal"), QStringLiteral("7665.5"));
    QCOMPARE(moneyText(*grid, u"FloatIO"), QStringLiteral("-368.1"));
    QCOMPARE(moneyText(*grid, u"FloatPercent"), QStringLiteral("-4.582"));
    QCOMPARE(moneyText(*grid, u"CurPrice"), QStringLiteral("11"));
    QCOMPARE(book.figures().netValue, money("7665.5"));
}

// A rebuild writes rows only for the selected accounts. After the group has been shown, account
// 2's row stays in StkStock, but selecting account 1 alone zeroes it, and the grid then shows only
// account 1's 600 shares. Selecting account 2 fills the row again.
void TestHoldings::accountsOutsideTheSelectionReadZeroUntilSelected()
{
    Scenario f(true);
    StockBook &book = f.book;
    book.selectItem(QStringLiteral("tester"), Now);
    // The other account's trades get no holdings row from this selection.
    QCOMPARE(rowCount(*f.data, QStringLiteral("StkStock")), 1);
    book.selectItem(QStringLiteral("两户"), Now);
    book.selectItem(QStringLiteral("tester"), Now);
    TGnTbl *stock = f.data->StkStock;
    QVERIFY(locateHolding(stock, 2));
    QCOMPARE(stock->value(u"Vol").toInt(), 0);
    QCOMPARE(moneyText(*stock, u"UsedFund"), QStringLiteral("0"));
    QCOMPARE(book.holdingsGrid()->recordCount(), 1);
    book.holdingsGrid()->first();
    QCOMPARE(book.holdingsGrid()->value(u"Vol").toInt(), 600);

    book.selectItem(QStringLiteral("O'Brien"), Now);
    QVERIFY(locateHolding(stock, 2));
    QCOMPARE(stock->value(u"Vol").toInt(), 100);
    QCOMPARE(moneyText(*stock, u"UsedFund"), QStringLiteral("2009"));
    // Each rebuild adds rows only for its own accounts' new codes.
    QCOMPARE(rowCount(*f.data, QStringLiteral("StkStock")), 2);
}

// No fees are loaded, so the rebuild reports the missing rate once even with three holdings to
// value. Only the two quoted codes have a price: 2 × 100 × 10 = 2000 net against 2400 paid gives
// −400.
void TestHoldings::missingFeeRowIsReportedOncePerRebuild()
{
    StockFixture f;
    QStringList told;
    for (const QString &code : {QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("000003")})
        f.trade(1, "2024.01.02", StockKinds::Buy, code, "8", 100, 0, "0", "0", "800");
    // The third has no quote: it keeps the price it had (none).
    f.quote(QStringLiteral("000001"), QStringLiteral("深股"), "10");
    f.quote(QStringLiteral("000002"), QStringLiteral("深股"), "10");
    StockBook book(*f.data);
    book.setPrompts(StockPrompts{[&told](const QString &text) { told << text; }, {}});
    book.selectItem(QStringLiteral("tester"), Now);
    QCOMPARE(told, QStringList{FeeCalc::missingRateText()});
    // Valued without fees.
    QCOMPARE(book.figures().netValue, Money::fromInt(2000));
    QCOMPARE(book.figures().floatIo, Money::fromInt(-400));
    // A full refresh is a new rebuild, so the missing rate is reported a second time.
    book.btnPromptClick(Now);
    QCOMPARE(told.size(), 2);
}

void TestHoldings::summaryLabels()
{
    Scenario f;
    StockBook &book = f.book;
    book.selectItem(QStringLiteral("tester"), Now);
    const SummaryLabels &labels = book.labels();
    QCOMPARE(labels.FloatIoSum, QStringLiteral("548.00"));
    QCOMPARE(labels.RealizedIo, QStringLiteral("1,763.40"));
    QCOMPARE(labels.IoSum, QStringLiteral("2,311.40"));
    QCOMPARE(labels.CurRealizedIo, QStringLiteral("2,311.40"));
    QCOMPARE(labels.StkValueSum, QStringLiteral("6,572.60"));
    QCOMPARE(labels.CurCash, QStringLiteral("15,738.80"));
    QCOMPARE(labels.NetValue, QStringLiteral("22,311.40"));
    QCOMPARE(labels.TotalFundIn, QStringLiteral("20,000.00"));
    QCOMPARE(labels.IoCurRate, QStringLiteral("11.56%"));
    QCOMPARE(labels.IoOldRate, QString()); // no assets at the start of the year: keeps its text
    QCOMPARE(labels.CurStockVal, QStringLiteral("0.66"));
    QCOMPARE(labels.StockRate, QStringLiteral("29.46%"));

    f.add(f.data->YearRec, {{u"ActNo", 1}, {u"yyyy", 2024}, {u"InitNum", QVariant::fromValue(money("20000"))}});
    f.add(f.data->YearRec, {{u"ActNo", 1}, {u"yyyy", 2023}, {u"InitNum", QVariant::fromValue(money("999"))}});
    // Summary-only refresh, which rereads the year records; `labels` still refers to the same
    // object, now updated. The expected figures use only the 2024 row's 20000: 2311.4 − 20000 =
    // −17688.6 for the year, and −17688.6 over 20000 + 20000 gives −44.22%.
    book.btnPromptClick(Now, true);
    QCOMPARE(labels.IoOldRate, QStringLiteral("100.00%"));
    QCOMPARE(labels.IoCurRate, QStringLiteral("-44.22%"));
    QCOMPARE(labels.CurRealizedIo, QStringLiteral("-17,688.60"));
}

// An empty group selects account 0: both journals and the grid come out empty, the amounts show
// 0.00, and the rates are left blank.
void TestHoldings::emptyGroupShowsNothing()
{
    Scenario f;
    f.group(1, QStringLiteral("空组"), {});
    StockBook &book = f.book;
    book.selectItem(QStringLiteral("空组"), Now);
    QCOMPARE(book.selection().CurActNo(), 0);
    QVERIFY(f.data->StkTrans->isEmpty());
    QVERIFY(f.data->StkCash->isEmpty());
    QVERIFY(book.holdingsGrid()->isEmpty());
    QCOMPARE(book.labels().NetValue, QStringLiteral("0.00"));
    QCOMPARE(book.labels().CurCash, QStringLiteral("0.00"));
    QCOMPARE(book.labels().IoCurRate, QString());
    QCOMPARE(book.labels().StockRate, QString());
}

// All three holdings are worth 2 × 10000 each and count in the 60000 net value, but only 600001
// counts in the 20000 stock value.
void TestHoldings::stockValueLeavesOutFunds()
{
    StockFixture f;
    for (const char *code : {"600001", "500001", "184001"}) {
        f.quote(QString::fromLatin1(code), QStringLiteral("证券"), "2");
        f.trade(1, "2024.01.02", StockKinds::Buy, QString::fromLatin1(code), "1", 10000, 0, "0", "0", "10000");
    }
    StockBook book(*f.data);
    book.selectItem(QStringLiteral("tester"), Now);
    QCOMPARE(book.figures().stockValue, Money::fromInt(20000));
    QCOMPARE(book.labels().CurStockVal, QStringLiteral("2.00"));
    QCOMPARE(book.figures().netValue, Money::fromInt(60000));
}

void TestHoldings::holdingsGridShareIsEmptyWithoutAssets()
{
    Scenario f;
    StockBook &book = f.book;
    book.selectItem(QStringLiteral("tester"), Now);
    book.holdingsGrid()->first();
    // 6572.6 / 22311.4 = 29.4585% of the net value.
    QCOMPARE(moneyText(*book.holdingsGrid(), u"StkRate"), QStringLiteral("29.4585"));

    GroupedHoldings grouped(*f.data);
    // Given an empty total, the grouped table leaves StkRate and TargetPrice null, while AvgPrice
    // is still computed as 10.041.
    QVERIFY(grouped.fill(book.selection(), Money()));
    QCOMPARE(grouped.table()->recordCount(), 1);
    QVERIFY(grouped.table()->value(u"StkRate").isNull());
    QCOMPARE(moneyText(*grouped.table(), u"AvgPrice"), QStringLiteral("10.041"));
    QVERIFY(grouped.table()->value(u"TargetPrice").isNull());
}

void TestHoldings::summaryOnlyLeavesHoldingsAlone()
{
    Scenario f;
    StockBook &book = f.book;
    book.selectItem(QStringLiteral("tester"), Now);
    // A price typed in the grid changes the net value; the summary follows without a rebuild.
    QCOMPARE(sqlExec(f.data->handle(), QStringLiteral("UPDATE StkStock SET NetVal = 70000000")), QString());
    book.btnPromptClick(Now, true);
    // The summary-only refresh reads the stored value, while the grid keeps its earlier 6572.6
    // until the next full refresh.
    QCOMPARE(book.labels().StkValueSum, QStringLiteral("7,000.00"));
    book.holdingsGrid()->first();
    QCOMPARE(moneyText(*book.holdingsGrid(), u"NetVal"), QStringLiteral("6572.6"));
    // A full refresh rebuilds StkStock from the journal, overwriting the typed value.
    book.btnPromptClick(Now);
    QCOMPARE(book.labels().StkValueSum, QStringLiteral("6,572.60"));
}

QTEST_GUILESS_MAIN(TestHoldings)
#include "tst_holdings.moc"
