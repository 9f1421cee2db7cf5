/*
 * Computes the selection's value at the end of each dated day. A first pass collects, per day, the
 * net cash of StkCash and StkTrans, the share changes, and the prices of buys and sales, kept in a
 * std::map so the days come out in date order. A second pass walks the days, carrying the cash
 * balance, the shares per code and each code's last price, and values every code held at that
 * price.
 */
#include "valuehistory.h"

#include "stocks/accountselection.h"
#include "stocks/stockkinds.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QHash>

#include <map>

namespace {

// Running shares and last priced trade of one code; the price stays zero until the first buy or
// sale with a price, so earlier shares add nothing to the value.
struct Holding
{
    qint64 shares = 0;
    Money price;
};

struct Day
{
    Money cash;
    QList<std::pair<QString, qint64>> shares;    // code, shares added (negative: removed)
    QList<std::pair<QString, Money>> prices;      // code, trade price
};

} // namespace

QList<ValuePoint> valueHistory(const Tdm &data, const AccountSelection &selection)
{
    std::map<QDate, Day> days;
    const QString filter = selection.CurActFilter();
    SqlStmt cash(data.handle(), QStringLiteral("SELECT TranDate, ifnull(DNum, 0) - ifnull(CNum, 0) FROM %1 WHERE %2")
                                    .arg(data.StkCash->sqlName(), filter));
    // Debit minus credit, with nulls counted as 0, is added to the day's cash in raw Money units.
    while (cash.next())
        days[Dates::dateFromText(cash.value(0).toString())].cash += Money::fromRaw(cash.intValue(1));
    SqlStmt trades(data.handle(),
                   QStringLiteral("SELECT TranDate, trim(code), TranType, ifnull(price, 0), ifnull(DVol, 0) - ifnull(CVol, 0), "
                                  "ifnull(DNum, 0) - ifnull(CNum, 0) FROM %1 WHERE %2 ORDER BY TranDate, rowid")
                       .arg(data.StkTrans->sqlName(), filter));
    // The ORDER BY date, then rowid keeps each day's price list in entry order, so the later
    // assignment leaves the day's last priced trade as the price.
    while (trades.next()) {
        Day &day = days[Dates::dateFromText(trades.value(0).toString())];
        const QString code = trades.value(1).toString();
        day.cash += Money::fromRaw(trades.intValue(5));
        day.shares << std::pair{code, trades.intValue(4)};
        const auto kind = StockKinds::tranKind(trades.value(2).toString());
        const Money price = Money::fromRaw(trades.intValue(3));
        // Only positive prices of buys and sales count; other kinds change shares and cash but not
        // the price.
        if (price > Money() && (kind == StockKinds::TranKind::Buy || kind == StockKinds::TranKind::Sale))
            day.prices << std::pair{code, price};
    }

    QList<ValuePoint> points;
    QHash<QString, Holding> held;
    Money cashBalance;
    for (const auto &[date, day] : days) {
        cashBalance += day.cash;
        for (const auto &[code, shares] : day.shares)
            held[code].shares += shares;
        for (const auto &[code, price] : day.prices)
            held[code].price = price;
        Money value = cashBalance;
        // Every code seen so far takes part, even at zero shares: a cash balance of 1000 with 200
        // shares at 5.00 gives 2000.
        for (const Holding &holding : std::as_const(held))
            value += holding.price * holding.shares;
        // Rows whose date text does not parse still add to the running totals but give no point of
        // their own.
        if (date.isValid())
            points << ValuePoint{date, value};
    }
    return points;
}
