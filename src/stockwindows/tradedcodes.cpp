/*
 * Runs one SQL query that returns each distinct trimmed, non-empty code from the trade table, in
 * the order the database yields them.
 */
#include "tradedcodes.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

QStringList tradedCodes(const Tdm &data)
{
    QStringList codes;
    SqlStmt select(data.handle(), QStringLiteral("SELECT DISTINCT trim(code) FROM %1 WHERE trim(ifnull(code, '')) <> ''")
                                      .arg(data.StkTrans->sqlName()));
    while (select.next())
        codes << select.value(0).toString();
    return codes;
}
