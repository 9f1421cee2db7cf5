/*
 * Keeps the income and expense rows of the single Prof table apart by their RawIn text and picks
 * them by profdate. Both go through one shared condition whose three placeholders periodBinds
 * fills in the same order. Filtering the open table in showPage and querying the database directly
 * in totals and daysWithEntries use that same condition. This way the grid, the totals and the
 * calendar marks cover the same rows.
 */
#include "accountbook/journal.h"

#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace Journal {

namespace {

// The placeholders are the kind, the first day and the last day, in that order; periodBinds must
// keep it.
const QString PeriodCondition = QStringLiteral("RawIn = ? and profdate >= ? and profdate <= ?");

QVariantList periodBinds(Kind kind, const ListRange &range)
{
    return {kindText(kind), Dates::toText(range.first), Dates::toText(range.last)};
}

} // namespace

QString kindText(Kind kind)
{
    return kind == Kind::Income ? QStringLiteral("收入") : QStringLiteral("支出");
}

QString amountField(Kind kind)
{
    return kind == Kind::Income ? QStringLiteral("cnum") : QStringLiteral("dnum");
}

ListRange period(ListUnit unit, QDate day)
{
    if (unit == ListUnit::All)
        return {Dates::dateFromDayNumber(0), Dates::dateFromDayNumber(999999)};
    return ListRanges::around(unit, day);
}

void showPeriod(TGnTbl &prof, Kind kind, const ListRange &range)
{
    // Filtering is switched off while the condition and its binds are replaced, then back on so
    // the new condition takes effect.
    prof.setFiltered(false);
    prof.setFilter(PeriodCondition, periodBinds(kind, range));
    prof.setFiltered(true);
}

Totals readTotals(SqlStmt &sums)
{
    Totals result;
    // With no result row the totals stay at zero.
    if (!sums.next())
        return result;
    result.count = sums.intValue(0);
    // The sum comes back as a raw integer in Money's ten-thousandths, so 12345000 stands for
    // 1234.5.
    result.sum = Money::fromRaw(sums.intValue(1));
    result.average = result.sum / result.count;
    return result;
}

Totals totals(const Tdm &data, Kind kind, const ListRange &range)
{
    SqlStmt sums(data.handle(),
                 QStringLiteral("select count(*), coalesce(sum(%1), 0) from Prof where ").arg(amountField(kind))
                     + PeriodCondition);
    sums.bindAll(periodBinds(kind, range));
    return readTotals(sums);
}

QList<int> daysWithEntries(const Tdm &data, Kind kind, int year, int month)
{
    const QDate first(year, month, 1);
    SqlStmt days(data.handle(), QStringLiteral("select distinct profdate from Prof where ") + PeriodCondition);
    // The last day is the first of the next month less one day, so February 2024 covers 2024-02-01
    // to 2024-02-29.
    days.bindAll(periodBinds(kind, {first, first.addMonths(1).addDays(-1)}));
    QList<int> result;
    while (days.next())
        result << Dates::dateFromText(days.value(0).toString()).day();
    return result;
}

bool prepareEntry(TGnTbl &prof, Kind kind, QDate day)
{
    // The && stops early: if RawIn cannot be set, the date is not set either.
    return prof.setValue(u"RawIn", kindText(kind)) && prof.setValue(u"profdate", day);
}

bool appendEntry(TGnTbl &prof, Kind kind, QDate day)
{
    // The row is posted only after both the append and the preparation succeed.
    return prof.append() && prepareEntry(prof, kind, day) && prof.post();
}

bool holdsAmount(const TGnTbl &prof)
{
    return !prof.value(u"dnum").value<Money>().isZero() || !prof.value(u"cnum").value<Money>().isZero();
}

void sortFirstBy(TGnTbl &table, const QString &field)
{
    QStringList order = table.orderFields();
    // Any entry for the field already present is removed, ignoring case, so the field appears
    // once. For example, sorting "profdate;sub" by "SUB" gives "SUB;profdate".
    order.removeIf([&field](const QString &name) { return name.compare(field, Qt::CaseInsensitive) == 0; });
    order.prepend(field);
    table.setIndexFieldNames(order.join(u';'));
    // After the reorder the last record becomes the current one.
    table.last();
}

} // namespace Journal
