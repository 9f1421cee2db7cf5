/*
 * Gathers the portfolio summary. compute runs one aggregate query per figure over the selected
 * accounts' holdings, year records, cash journal and trade journal. update formats those figures
 * into summary labels as amounts and percentages, using SummaryFigures' derived totals yearProfit,
 * totalAssets, cash and yearBase.
 */
#include "portfoliosummary.h"

#include "accountselection.h"
#include "moneytext.h"
#include "sqlsums.h"
#include "stockkinds.h"

#include "storage/dates.h"
#include "storage/tdm.h"

SummaryFigures SummaryFigures::compute(const Tdm &data, const AccountSelection &selection, QDate today)
{
    const QString &filter = selection.CurActFilter();
    const QString cashTable = data.StkCash->sqlName();
    const QVariantList capital{StockKinds::Deposit.toString(), StockKinds::Withdrawal.toString()};
    SummaryFigures figures;

    const QList<Money> held = sumsOf(data, 2, QStringLiteral("SELECT sum(NetVal), sum(FloatIO) FROM %1 "
                                                             "WHERE (Vol <> 0) AND %2")
                                                  .arg(data.StkStock->sqlName(), filter));
    figures.netValue = held[0];
    figures.floatIo = held[1];
    // Codes 500… and 18… are funds, not shares.
    figures.stockValue = sumsOf(data, 1, QStringLiteral("SELECT sum(Vol * CurPrice) FROM %1 WHERE (Vol <> 0) AND %2 "
                                                        "AND (Code NOT LIKE '500%') AND (Code NOT LIKE '18%')")
                                             .arg(data.StkStock->sqlName(), filter))[0];
    // Only the current calendar year's opening amounts are summed.
    figures.init = sumsOf(data, 1, QStringLiteral("SELECT sum(InitNum) FROM %1 WHERE %2 AND (yyyy = ?)")
                                       .arg(data.YearRec->sqlName(), filter), {today.year()})[0];
    // An empty amount counts as 0; left to sum() it would drop the whole row.
    figures.cashMoves = sumsOf(data, 1, QStringLiteral("SELECT sum(ifnull(DNum, 0) - ifnull(CNum, 0)) FROM %1 WHERE %2")
                                            .arg(cashTable, filter))[0];
    // Deposits and withdrawals since 1 January of the current year. The date is bound as text, so
    // TranDate must be stored in the same text form for >= to compare in date order.
    const QList<Money> year = sumsOf(data, 2, QStringLiteral("SELECT sum(DNum), sum(CNum) FROM %1 WHERE (TranDate >= ?) "
                                                             "AND %2 AND (TranType IN (?, ?))").arg(cashTable, filter),
                                     QVariantList{Dates::toText(QDate(today.year(), 1, 1))} + capital);
    figures.yearDeposits = year[0];
    figures.yearWithdrawals = year[1];
    // invested counts only deposit and withdrawal rows, across all years, each net of the other.
    figures.invested = sumsOf(data, 1, QStringLiteral("SELECT sum(ifnull(DNum, 0) - ifnull(CNum, 0)) FROM %1 WHERE %2 "
                                                      "AND (TranType IN (?, ?))")
                                           .arg(cashTable, filter), capital)[0];
    figures.tradeMoves = sumsOf(data, 1, QStringLiteral("SELECT sum(ifnull(DNum, 0) - ifnull(CNum, 0)) FROM %1 WHERE %2")
                                             .arg(data.StkTrans->sqlName(), filter))[0];
    return figures;
}

void SummaryLabels::update(const SummaryFigures &figures)
{
    using MoneyText::amount;
    const Money yearProfit = figures.yearProfit();
    FloatIoSum = amount(figures.floatIo);
    // The year's realized profit is its total profit less the part still floating.
    RealizedIo = amount(yearProfit - figures.floatIo);
    IoSum = amount(figures.totalAssets() - figures.invested);
    CurRealizedIo = amount(yearProfit);
    StkValueSum = amount(figures.netValue);
    CurCash = amount(figures.cash());
    NetValue = amount(figures.totalAssets());
    TotalFundIn = amount(figures.invested);
    // When the base is 0, ratio gives nothing and the label keeps its previous text.
    if (const auto rate = MoneyText::ratio(yearProfit, figures.yearBase(), 100, 2))
        IoCurRate = MoneyText::percent(*rate);
    if (const auto rate = MoneyText::ratio(figures.yearBase() - figures.invested, figures.init, 100, 2))
        IoOldRate = MoneyText::percent(*rate);
    // Stock value is shown in units of 10,000, so 1,234,567.00 shows as 123.46. The divisor is a
    // nonzero constant, so ratio always gives a value here.
    CurStockVal = amount(*MoneyText::ratio(figures.stockValue, Money::fromInt(10000), 1, 2));
    if (const auto rate = MoneyText::ratio(figures.netValue, figures.totalAssets(), 100, 2))
        StockRate = MoneyText::percent(*rate);
}
