/*
 * Exercises the trade page's free functions against StockFixture data. periodRange turns a period
 * choice and a day into a date span. showTrans filters the journal by the stock, kind and period
 * combo texts and totals both the selection and the rows shown. modifyPrefill reads the current
 * journal row into the form for editing it. undoTrade and undoCash delete a row, asking through
 * StockPrompts unless the row is empty. Each free function is called with a :: prefix because a
 * test slot of the same name would otherwise hide it.
 */
#include "stockfixture.h"

#include "stocks/accountselection.h"
#include "stocks/journaledit.h"
#include "stocks/moneytext.h"
#include "stocks/tradetotals.h"

// The trade page's totals and periods, and modifying and undoing journal rows.
class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void periodRange_data();
    void periodRange();
    void tradeTotals_data();
    void tradeTotals();
    void modifyPrefill_data();
    void modifyPrefill();
    void undoTrade_data();
    void undoTrade();
    void undoCash_data();
    void undoCash();
    void textToMoney_data();
    void textToMoney();
};

namespace {

const QString Code = QStringLiteral("600001");

// Prompts with no message callback, and a question callback that records each question in `asked`
// and returns the fixed answer; `asked` must outlive the prompts.
StockPrompts answering(bool answer, QStringList *asked)
{
    return StockPrompts{{}, [answer, asked](const QString &question) {
                            *asked << question;
                            return answer;
                        }};
}

} // namespace

// Weeks run Monday to Sunday, so a Sunday closes the week that began six days earlier. Months end
// on their real last day, 29 in leap-year February, and last month from January is December of the
// year before.
void TestJournal::periodRange_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const auto add = [](const char *name, TradePeriod period, const char *today, const char *first, const char *last) {
        QTest::newRow(name) << int(period) << day(today) << day(first) << day(last);
    };
    add("this week on a Sunday", TradePeriod::ThisWeek, "2024.06.02", "2024.05.27", "2024.06.02");
    add("this week on the Monday after", TradePeriod::ThisWeek, "2024.06.03", "2024.06.03", "2024.06.09");
    add("last week on a Monday", TradePeriod::LastWeek, "2024.06.03", "2024.05.27", "2024.06.02");
    add("this month", TradePeriod::ThisMonth, "2024.02.10", "2024.02.01", "2024.02.29");
    add("last month across the year", TradePeriod::LastMonth, "2024.01.31", "2023.12.01", "2023.12.31");
    add("this year", TradePeriod::ThisYear, "2024.06.02", "2024.01.01", "2024.12.31");
    add("last year", TradePeriod::LastYear, "2024.06.02", "2023.01.01", "2023.12.31");
}

void TestJournal::periodRange()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    const auto [first, last] = ::periodRange(TradePeriod(period), today);
    QTEST(first, "first");
    QTEST(last, "last");
}

// Account 1 has four rows: buys of 10041 (fee 41) on 06.02 and 5009 (fee 9) on 05.27, a dividend
// on 05.28 and a sale of 4779.8 (fee 20.2) on 06.03. Volume sums the amounts: 10041 + 5009 +
// 4779.8 = 19829.8. Last week, 05.27 to 06.02, holds both buys and the dividend, and this week
// holds only the sale.
void TestJournal::tradeTotals_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("rows");
    QTest::newRow("everything") << "全部股票" << "全部交易" << "全部时段" << "70.20" << "19,829.80" << "763.40"
                                << "4.00";
    // Today is Wednesday 2024.06.05: the Sunday before belongs to last week.
    QTest::newRow("this week") << "全部股票" << "全部交易" << "本周" << "20.20" << "4,779.80" << "763.40" << "1.00";
    QTest::newRow("last week") << "全部股票" << "全部交易" << "上周" << "50.00" << "15,050.00" << "0.00" << "3.00";
    // The 600001 rows are the buy, the dividend and the sale: fees 41 + 20.2 = 61.2 and amounts
    // 10041 + 4779.8 = 14820.8.
    QTest::newRow("one stock") << "600001 浦发银行" << "全部交易" << "全部时段" << "61.20" << "14,820.80" << "763.40"
                               << "3.00";
    QTest::newRow("one kind") << "全部股票" << "买入" << "全部时段" << "50.00" << "15,050.00" << "0.00" << "2.00";
    QTest::newRow("nothing matches") << "600001 浦发银行" << "股息" << "去年" << "0.00" << "0.00" << "0.00" << "0.00";
}

void TestJournal::tradeTotals()
{
    QFETCH(QString, stock);
    QFETCH(QString, type);
    QFETCH(QString, period);
    StockFixture f;
    f.trade(1, "2024.06.02", StockKinds::Buy, Code, "10", 1000, 0, "41", "0", "10041");
    f.trade(1, "2024.05.27", StockKinds::Buy, QStringLiteral("600002"), "5", 1000, 0, "9", "0", "5009");
    f.trade(1, "2024.05.28", StockKinds::Dividend, Code, "0", 0, 0, "0", "0", "0");
    f.trade(1, "2024.06.03", StockKinds::Sale, Code, "12", 0, 400, "20.2", "4779.8", "0");
    // Account 2's buy lies outside the selection and enters neither set of totals.
    f.trade(2, "2024.06.03", StockKinds::Buy, Code, "12", 100, 0, "5", "0", "1205");
    // Stores the profit of 763.4 on record 3, which the expected totals show to be the sale.
    QVERIFY(f.data->StkTrans->setRecNo(3));
    QVERIFY(f.data->StkTrans->setValue(u"IoSum", QVariant::fromValue(money("763.4"))));
    QVERIFY(f.data->StkTrans->post());
    AccountSelection selection;
    // Called for its effect of selecting account 1, which showTrans then reads.
    selection.GetFilter(*f.data, QStringLiteral("tester"));

    const TradeTotals totals = showTrans(*f.data, selection, TradeFilter::fromComboTexts(stock, type, period),
                                         day("2024.06.05"));
    QCOMPARE(MoneyText::amount(totals.all.fee), QStringLiteral("70.20"));
    QCOMPARE(totals.all.rows, 4);
    QTEST(MoneyText::amount(totals.shown.fee), "fee");
    QTEST(MoneyText::amount(totals.shown.volume), "volume");
    QTEST(MoneyText::amount(totals.shown.profit), "profit");
    QTEST(totals.DispLine(), "rows");
    // The journal shows the narrowed rows, the last one current.
    TGnTbl *trans = f.data->StkTrans;
    QCOMPARE(trans->recordCount(), totals.shown.rows);
    QCOMPARE(trans->recNo(), totals.shown.rows - 1);
}

// For the sale, profitPerShare is 12 − 10.041 = 1.959, and 1.959 / 10.041 = 19.51% with 1.959 ×
// 400 = 783.6, before the sale fee. The dividend's 650 is 0.5 on each of the 1300 shares held.
void TestJournal::modifyPrefill_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("form");
    QTest::addColumn<qint64>("shares");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("detail"); // the kind's own figures, "name=value" joined by blanks

    QTest::newRow("buy") << "买入" << int(EntryForm::BuyIn) << qint64(1000) << "10041"
                         << "breakEven=10.082 feeRate=0.82";
    QTest::newRow("sale") << "卖出" << int(EntryForm::SaleOut) << qint64(400) << "4779.8"
                          << "oldAvgPrice=10.041 profitPerShare=1.959 profitRate=19.5100 profit=783.6";
    // 300 offered on 1000 held before: 3 per ten.
    QTest::newRow("rights issue") << "配股" << int(EntryForm::InsStk) << qint64(300) << "1500"
                                  << "oldBaseVol=1000 ratePer10=3";
    QTest::newRow("bonus shares") << "红股" << int(EntryForm::AppStk) << qint64(500) << "0" << "";
    QTest::newRow("dividend") << "股息" << int(EntryForm::StkCash) << qint64(1300) << "650" << "";
}

void TestJournal::modifyPrefill()
{
    QFETCH(QString, type);
    QFETCH(QString, detail);
    StockFixture f;
    // The rights issue's holding: 1300 shares after it, in its own account, not the other's.
    f.add(f.data->StkStock, {{u"ActNo", 2}, {u"Code", Code}, {u"Vol", 0}});
    f.add(f.data->StkStock, {{u"ActNo", 1}, {u"Code", Code}, {u"Vol", 1300}});
    const QHash<QString, std::function<void()>> rows{
        {QStringLiteral("买入"), [&] { f.trade(1, "2024.03.04", StockKinds::Buy, Code, "10", 1000, 0, "41", "0", "10041"); }},
        {QStringLiteral("卖出"), [&] {
             f.trade(1, "2024.03.04", StockKinds::Sale, Code, "12", 0, 400, "20.2", "4779.8", "0");
             // The sale's stored average price is what the prefill reports as oldAvgPrice.
             QVERIFY(f.data->StkTrans->setValue(u"AvgPrice", QVariant::fromValue(money("10.041"))));
             QVERIFY(f.data->StkTrans->post());
         }},
        {QStringLiteral("配股"), [&] { f.trade(1, "2024.03.04", StockKinds::Rights, Code, "5", 300, 0, "0", "0", "1500"); }},
        {QStringLiteral("红股"), [&] { f.trade(1, "2024.03.04", StockKinds::Bonus, Code, "0", 500, 0, "0", "0", "0"); }},
        {QStringLiteral("股息"), [&] { f.trade(1, "2024.03.04", StockKinds::Dividend, Code, "0.5", 0, 0, "0", "650", "0"); }},
    };
    rows.value(type)();
    // Makes the new row current, since modifyPrefill reads the current row.
    f.data->StkTrans->last();

    const std::optional<ModifyPrefill> fill = ::modifyPrefill(*f.data);
    QVERIFY(fill);
    QTEST(int(fill->form), "form");
    QCOMPARE(fill->date, day("2024.03.04"));
    QCOMPARE(fill->code, Code);
    QTEST(fill->shares, "shares");
    QTEST(fill->amount.toString(4, true), "amount");
    // For every kind here the prefilled old sum equals the row's amount.
    QCOMPARE(fill->OldFeeSum, fill->amount);
    const QHash<QString, QString> figures{
        {QStringLiteral("breakEven"), fill->breakEven ? fill->breakEven->toString(4, true) : QString()},
        {QStringLiteral("feeRate"), fill->feeRate ? fill->feeRate->toString(4, true) : QString()},
        {QStringLiteral("oldAvgPrice"), fill->oldAvgPrice.toString(4, true)},
        {QStringLiteral("profitPerShare"), fill->profitPerShare.toString(4, true)},
        {QStringLiteral("profitRate"), fill->profitRate ? fill->profitRate->toString(4) : QString()},
        {QStringLiteral("profit"), fill->profit.toString(4, true)},
        {QStringLiteral("oldBaseVol"), QString::number(fill->oldBaseVol)},
        {QStringLiteral("ratePer10"), fill->ratePer10 ? fill->ratePer10->toString(4, true) : QString()},
    };
    // Only the figures named in `detail` are compared; an empty detail checks none.
    for (const QString &pair : detail.split(u' ', Qt::SkipEmptyParts)) {
        const QString name = pair.section(u'=', 0, 0);
        QCOMPARE(name + u'=' + figures.value(name), pair);
    }
    QCOMPARE(ModifyPrefill::caption(QStringLiteral("买入登记")), QStringLiteral("修改 [买入登记]"));
}

// A row with no price, shares or amount is deleted without asking and calls for a rebuild. A row
// with any amount or shares asks first, and the answer alone decides whether it goes; a row that
// was asked about never calls for a rebuild.
void TestJournal::undoTrade_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<qint64>("dVol");
    QTest::addColumn<QString>("dNum");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("rebuild");
    QTest::newRow("empty row goes at once") << "0" << qint64(0) << "0" << false << false << true << true;
    QTest::newRow("small dividend asks, kept") << "0.005" << qint64(0) << "5" << false << true << false << false;
    QTest::newRow("small dividend asks, removed") << "0.005" << qint64(0) << "5" << true << true << true << false;
    QTest::newRow("shares ask") << "0" << qint64(500) << "0" << true << true << true << false;
}

void TestJournal::undoTrade()
{
    QFETCH(QString, price);
    QFETCH(qint64, dVol);
    QFETCH(QString, dNum);
    QFETCH(bool, answer);
    StockFixture f;
    f.trade(1, "2024.03.04", StockKinds::Buy, Code, "10", 1000, 0, "41", "0", "10041");
    // A dividend row whose volume, price and amount the data row sets.
    f.trade(1, "2024.03.05", StockKinds::Dividend, Code, "0", dVol, 0, "0", "0", "0");
    QVERIFY(f.data->StkTrans->setValue(u"price", QVariant::fromValue(Money::fromString(price).value())));
    QVERIFY(f.data->StkTrans->setValue(u"DNum", QVariant::fromValue(Money::fromString(dNum).value())));
    QVERIFY(f.data->StkTrans->post());
    f.data->StkTrans->last();
    QStringList asked;
    const UndoOutcome outcome = ::undoTrade(*f.data->StkTrans, answering(answer, &asked));
    QTEST(!asked.isEmpty(), "asked");
    QTEST(outcome.deleted, "deleted");
    QTEST(outcome.rebuild, "rebuild");
    // Deleting leaves only the buy.
    QCOMPARE(f.data->StkTrans->recordCount(), outcome.deleted ? 1 : 2);
    if (!asked.isEmpty())
        QCOMPARE(asked.first(), QStringLiteral("\n您真的要撤消2024.03.05【600001 股01】 的交易吗？\n "));
}

// The middle deposit holds `in`. An empty one is deleted without asking and calls for a rebuild,
// while an amount asks first.
void TestJournal::undoCash_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("rebuild");
    QTest::newRow("amount, kept") << "100" << false << false << false;
    QTest::newRow("amount, removed") << "100" << true << true << false;
    QTest::newRow("empty row goes at once") << "0" << false << true << true;
}

void TestJournal::undoCash()
{
    QFETCH(QString, in);
    QFETCH(bool, answer);
    StockFixture f;
    f.cash(1, "2024.01.01", StockKinds::Deposit, "500", "0");
    f.cash(1, "2024.01.02", StockKinds::Deposit, qPrintable(in), "0");
    f.cash(1, "2024.01.03", StockKinds::Withdrawal, "0", "50");
    QVERIFY(f.data->StkCash->setRecNo(1));
    QStringList asked;
    const UndoOutcome outcome = ::undoCash(*f.data->StkCash, answering(answer, &asked));
    QTEST(outcome.deleted, "deleted");
    QTEST(outcome.rebuild, "rebuild");
    // A question is asked exactly when no rebuild follows.
    QCOMPARE(asked.isEmpty(), outcome.rebuild);
    QCOMPARE(f.data->StkCash->recordCount(), outcome.deleted ? 2 : 3);
    // Whether or not a row went, the last row ends up current.
    QCOMPARE(f.data->StkCash->recNo(), f.data->StkCash->recordCount() - 1);
}

// Group separators and a trailing % are dropped, an empty text reads as 0, and unreadable text
// gives no value.
void TestJournal::textToMoney_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value"); // empty: unreadable
    QTest::newRow("grouped") << "12,345.67" << "12345.67";
    QTest::newRow("percent") << "11.56%" << "11.56";
    QTest::newRow("negative") << "-1,763.40" << "-1763.4";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("garbage") << "abc" << "";
}

void TestJournal::textToMoney()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    const std::optional<Money> result = MoneyText::TextToMoney(text);
    // No value is compared as an empty string, which is what the data marks as unreadable.
    QCOMPARE(result ? result->toString(4, true) : QString(), value);
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
