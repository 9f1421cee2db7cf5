/*
 * Computes the running cost of a holding by replaying trade journal rows in date order. readTrades
 * fetches rows matching a caller's condition, runCost folds them into shares and cost, and CostRun
 * turns the total into per-share figures. CaluUsedFund and saleCostPerShare use the rows the
 * journal's filter shows and stop just before the sale being priced.
 */
#include "costbasis.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

using StockKinds::TranKind;

Money CostRun::perShare() const
{
    return shares == 0 ? Money() : cost / shares;
}

Money CostRun::costOf(qint64 volume) const
{
    // Multiplies before dividing so there is one rounding: cost 1000.00 over 400 shares, for 300
    // of them, gives 750.00.
    return shares == 0 ? Money() : Money::mulDiv(cost, Money::fromRaw(volume), Money::fromRaw(shares));
}

Money CostRun::perShareWithFee(Money fee, qint64 volume) const
{
    return Money::addQuotients(fee, volume, cost, shares);
}

std::vector<TradeRow> readTrades(const Tdm &data, const QString &condition, const QVariantList &binds)
{
    std::vector<TradeRow> rows;
    if (!data.StkTrans->isActive())
        return rows;
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    SqlStmt select(data.handle(), QStringLiteral("SELECT ActNo, code, TranDate, TranType, DVol, CVol, DNum, CNum "
                                                 "FROM %1%2 ORDER BY TranDate, rowid")
                                      .arg(data.StkTrans->sqlName(), where));
    select.bindAll(binds);
    QString lastDateText;
    QDate lastDate;
    while (select.next()) {
        // Many rows share a date; parse each date text once.
        const QString dateText = select.value(2).toString();
        if (dateText != lastDateText) {
            lastDateText = dateText;
            lastDate = Dates::dateFromText(dateText);
        }
        rows.push_back(TradeRow{int(select.intValue(0)), select.value(1).toString(), lastDate,
                                StockKinds::tranKind(select.value(3).toString()), select.intValue(4),
                                select.intValue(5), Money::fromRaw(select.intValue(6)),
                                Money::fromRaw(select.intValue(7))});
    }
    return rows;
}

CostRun runCost(std::span<const TradeRow> rows, QStringView code, QDate date, std::optional<qint64> saleVolume,
                CostMethod method)
{
    CostRun run;
    for (const TradeRow &row : rows) {
        // Rows of other codes and rows dated after `date` are skipped; undated rows always count.
        if (row.code != code || (row.tranDate.isValid() && row.tranDate > date))
            continue;
        // Stops at the first row on `date` that removes `saleVolume` shares, so that sale and
        // every row after it are left out of the run.
        if (saleVolume && row.tranDate == date && row.cVol == *saleVolume)
            break;
        switch (row.kind) {
        case TranKind::Buy:
        case TranKind::Rights:
        case TranKind::Bonus:
            run.shares += row.dVol;
            // Purchases, rights and bonus shares add dVol shares and the cNum amount to the cost.
            run.cost += row.cNum;
            break;
        case TranKind::Sale:
            if (run.shares != 0) {
                // Average cost keeps the per-share cost of the shares left: 400 shares costing
                // 1000.00 less a 100-share sale leave 750.00. Otherwise the sale's dNum comes off
                // the cost.
                if (method == CostMethod::AvgCost)
                    run.cost = run.costOf(run.shares - row.cVol);
                else
                    run.cost -= row.dNum;
            }
            run.shares -= row.cVol;
            break;
        case TranKind::Dividend:
            run.cost -= row.dNum;
            break;
        case TranKind::Other:
            // Other rows also skip the reset to zero cost below.
            continue;
        }
        // Once the holding is sold out, any leftover cost is dropped, so the next purchase starts
        // fresh.
        if (run.shares == 0)
            run.cost = Money();
    }
    return run;
}

namespace {

// The running cost over the rows the trade page shows.
CostRun visibleRun(const Tdm &data, QStringView code, qint64 volume, QDate date, CostMethod method)
{
    const TGnTbl *trans = data.StkTrans;
    QStringList conditions{QStringLiteral("(code = ?)")};
    // The journal's own filter is ANDed on, so the figure matches what the page shows.
    if (trans->isFiltered())
        conditions << trans->filterCondition();
    const std::vector<TradeRow> rows
        = readTrades(data, conditions.join(QStringLiteral(" AND ")), QVariantList{code.toString()} + trans->filterBinds());
    return runCost(rows, code, date, volume, method);
}

} // namespace

Money CaluUsedFund(const Tdm &data, QStringView code, qint64 volume, QDate date, CostMethod method)
{
    return visibleRun(data, code, volume, date, method).perShare();
}

Money saleCostPerShare(const Tdm &data, QStringView code, qint64 volume, QDate date, CostMethod method, Money fee)
{
    return visibleRun(data, code, volume, date, method).perShareWithFee(fee, volume);
}
