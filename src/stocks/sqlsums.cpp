/*
 * Runs one aggregate statement and turns the first row's integer columns into Money through
 * fromRaw. Absent columns, no row or an invalid statement leave 0.
 */
#include "sqlsums.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

QList<Money> sumsOf(const Tdm &data, int columns, const QString &statement, const QVariantList &binds)
{
    QList<Money> sums(columns);
    SqlStmt select(data.handle(), statement);
    select.bindAll(binds);
    if (select.isValid() && select.next()) {
        for (int column = 0; column < columns && column < select.columnCount(); ++column)
            sums[column] = Money::fromRaw(select.intValue(column));
    }
    return sums;
}
