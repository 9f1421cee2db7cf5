#pragma once

#include "calendar/listrange.h"
#include "storage/money.h"

#include <QList>
#include <QString>

class SqlStmt;
class TGnTbl;
class Tdm;

// The income and expense journal: rows of `Prof` told apart by their kind and
// shown for a span of days.
namespace Journal {

enum class Kind { Income, Expense };

// The stored kind, "收入" or "支出", the same under every language.
[[nodiscard]] QString kindText(Kind kind);
// The amount field of the kind: "cnum" for income, "dnum" for expense.
[[nodiscard]] QString amountField(Kind kind);

// The unit's span around `day`; "all" is every day from day 0 to day 999999.
[[nodiscard]] ListRange period(ListUnit unit, QDate day);

// Shows only the kind's rows inside the span.
void showPeriod(TGnTbl &prof, Kind kind, const ListRange &range);

struct Totals
{
    qint64 count = 0;
    Money sum;
    Money average; // zero when there are no rows
};

// The totals of a statement whose row holds the count and the sum in ten-thousandths.
[[nodiscard]] Totals readTotals(SqlStmt &sums);
// The count, sum and average of the kind's amounts inside the span.
[[nodiscard]] Totals totals(const Tdm &data, Kind kind, const ListRange &range);
// The days of a month that hold at least one row of the kind.
[[nodiscard]] QList<int> daysWithEntries(const Tdm &data, Kind kind, int year, int month);

// Gives the record being appended the kind and the day.
bool prepareEntry(TGnTbl &prof, Kind kind, QDate day);
// Appends a row of the kind on `day` and leaves it current.
bool appendEntry(TGnTbl &prof, Kind kind, QDate day);
// A row whose amounts are both zero is deleted without asking.
[[nodiscard]] bool holdsAmount(const TGnTbl &prof);

// Makes `field` the first key of the table's order, keeping the others after it.
void sortFirstBy(TGnTbl &table, const QString &field);

} // namespace Journal
