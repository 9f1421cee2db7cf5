/*
 * Computes the trade page's totals. periodRange turns a period into a first and last date, and
 * fromComboTexts turns the combo boxes' texts into a TradeFilter. showTrans sums the selected
 * accounts' trades twice: once under the account filter alone, and once with the filter's code,
 * kind and date conditions added. It then leaves the trade journal filtered to the narrower
 * condition with the last row current. Each sum comes from one SQL aggregate run through sumsOf.
 */
#include "tradetotals.h"

#include "accountselection.h"
#include "moneytext.h"
#include "sqlsums.h"

#include "storage/dates.h"
#include "storage/tdm.h"

std::pair<QDate, QDate> periodRange(TradePeriod period, QDate today)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so this steps back to Monday: on a
    // Wednesday (3) it adds -2.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (period) {
    case TradePeriod::All:
        return {};
    case TradePeriod::ThisWeek:
        return {monday, monday.addDays(6)};
    case TradePeriod::LastWeek:
        return {monday.addDays(-7), monday.addDays(-1)};
    case TradePeriod::ThisMonth:
        // One month on and one day back gives the month's last day whatever its length: from the
        // first of February in a leap year it gives the 29th.
        return {firstOfMonth, firstOfMonth.addMonths(1).addDays(-1)};
    case TradePeriod::LastMonth:
        return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    case TradePeriod::ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case TradePeriod::LastYear:
        return {QDate(today.year() - 1, 1, 1), QDate(today.year() - 1, 12, 31)};
    }
    return {};
}

TradeFilter TradeFilter::fromComboTexts(const QString &stock, const QString &tranType, const QString &period)
{
    static const std::pair<QStringView, TradePeriod> Periods[] = {
        {u"本周", TradePeriod::ThisWeek}, {u"本月", TradePeriod::ThisMonth}, {u"今年", TradePeriod::ThisYear},
        {u"上周", TradePeriod::LastWeek}, {u"上月", TradePeriod::LastMonth}, {u"去年", TradePeriod::LastYear},
    };
    TradeFilter filter;
    // Only the first six characters are kept as the code; the name after them is dropped.
    if (stock != u"全部股票")
        filter.code = stock.left(6);
    if (tranType != u"全部交易")
        filter.tranType = tranType;
    // A text that matches no entry, such as "全部时段", leaves the period at All.
    for (const auto &[text, value] : Periods) {
        if (period == text)
            filter.period = value;
    }
    return filter;
}

QString TradeTotals::DispLine() const
{
    return MoneyText::amount(Money::fromInt(shown.rows));
}

namespace {

TradeSums sumsUnder(const Tdm &data, const QString &condition, const QVariantList &binds)
{
    const QString statement = QStringLiteral("SELECT sum(Fee), sum(abs(ifnull(DNum, 0)) + abs(ifnull(CNum, 0))), "
                                             "sum(IoSum), count(*) "
                                             "FROM %1 WHERE %2").arg(data.StkTrans->sqlName(), condition);
    // abs() on both debit and credit makes the volume add cash in and out, whatever their signs.
    const QList<Money> sums = sumsOf(data, 4, statement, binds);
    // count(*) is a plain number, read back from the raw column.
    return TradeSums{sums[0], sums[1], sums[2], int(sums[3].raw())};
}

} // namespace

TradeTotals showTrans(Tdm &data, const AccountSelection &selection, const TradeFilter &filter, QDate today)
{
    TradeTotals totals;
    QString condition = selection.CurActFilter();
    totals.all = sumsUnder(data, condition, {});
    QVariantList binds;
    if (!filter.code.isEmpty()) {
        condition += QStringLiteral(" and (code = ?)");
        binds << filter.code;
    }
    if (!filter.tranType.isEmpty()) {
        condition += QStringLiteral(" and (TranType = ?)");
        binds << filter.tranType;
    }
    // All yields invalid dates, so it adds no date condition.
    if (const auto [first, last] = periodRange(filter.period, today); first.isValid()) {
        condition += QStringLiteral(" and (TranDate >= ?) and (TranDate <= ?)");
        binds << Dates::toText(first) << Dates::toText(last);
    }
    totals.shown = sumsUnder(data, condition, binds);
    data.StkTrans->setFilter(condition, binds);
    data.StkTrans->setFiltered(true);
    data.StkTrans->last();
    return totals;
}
