/*
 * Reads the fee table into memory once and answers lookups from that snapshot. load orders rows by
 * effective date, then by storage order, and find depends on that order by scanning backwards.
 */
#include "feeschedule.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace {

Money moneyAt(const SqlStmt &row, int column)
{
    // Amounts are stored as raw Money integers, not as decimal text.
    return Money::fromRaw(row.intValue(column));
}

} // namespace

FeeSchedule FeeSchedule::load(const Tdm &data)
{
    std::vector<FeeRow> rows;
    // A closed table yields an empty schedule, so every later lookup finds no row.
    if (!data.FeeLists->isActive())
        return FeeSchedule(std::move(rows));
    SqlStmt select(data.handle(),
                   QStringLiteral("SELECT StdName, ActDate, \"Type\", StampTaxRate, StdFeeRate, CNOFee, AuxFee, "
                                  "OtherFee, MinFee FROM %1 ORDER BY ActDate, rowid")
                       .arg(data.FeeLists->sqlName()));
    while (select.next()) {
        rows.push_back(FeeRow{select.value(0).toString(), Dates::dateFromText(select.value(1).toString()),
                              select.value(2).toString(), moneyAt(select, 3), moneyAt(select, 4),
                              moneyAt(select, 5), moneyAt(select, 6), moneyAt(select, 7), moneyAt(select, 8)});
    }
    return FeeSchedule(std::move(rows));
}

const FeeRow *FeeSchedule::find(const QString &type, const QString &stdName, QDate date) const
{
    // Walking back from the end finds the latest date first, and among equal
    // dates the row stored last.
    for (auto row = m_rows.rbegin(); row != m_rows.rend(); ++row) {
        // A row dated after the trade date is skipped; an undated row matches any date.
        if (row->type == type && row->stdName == stdName && (!row->actDate.isValid() || row->actDate <= date))
            return &*row;
    }
    return nullptr;
}
