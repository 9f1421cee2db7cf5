/*
 * Makes account and group-membership changes straight in SQL on the Tdm's tables, then refreshes
 * each in-memory table it changed. run and countOf are prepared-statement helpers. members lists
 * every account with a membership flag, and setMember inserts or deletes one membership row.
 * hasRows looks in the trade and cash tables, and removeEmpty deletes nothing unless hasRows finds
 * no rows.
 */
#include "stockaccounts.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace {

bool run(const Tdm &data, const QString &statement, const QVariantList &binds)
{
    SqlStmt sql(data.handle(), statement);
    sql.bindAll(binds);
    return sql.exec();
}

qint64 countOf(const Tdm &data, const TGnTbl *table, const QString &condition, const QVariantList &binds)
{
    SqlStmt sql(data.handle(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table->sqlName(), condition));
    sql.bindAll(binds);
    // A query that yields no row counts as 0.
    return sql.next() ? sql.intValue(0) : 0;
}

} // namespace

namespace StockAccounts {

QList<Member> members(const Tdm &data, int grpNo)
{
    QList<Member> list;
    // EXISTS gives 1 or 0 for each account. Ordering by rowid after ActNo keeps accounts that
    // share a number in a fixed order.
    SqlStmt select(data.handle(),
                   QStringLiteral("SELECT a.ActNo, a.ActName, EXISTS (SELECT 1 FROM %1 g WHERE g.GrpNo = ? AND "
                                  "g.ActNo = a.ActNo) FROM %2 a ORDER BY a.ActNo, a.rowid")
                       .arg(data.StkGrpAct->sqlName(), data.StkAct->sqlName()));
    select.bindAll({grpNo});
    while (select.next())
        list << Member{int(select.intValue(0)), select.value(1).toString().trimmed(), select.intValue(2) != 0};
    return list;
}

bool setMember(Tdm &data, int grpNo, int actNo, bool member)
{
    const QString table = data.StkGrpAct->sqlName();
    bool done = true;
    if (!member)
        done = run(data, QStringLiteral("DELETE FROM %1 WHERE GrpNo = ? AND ActNo = ?").arg(table), {grpNo, actNo});
    else if (countOf(data, data.StkGrpAct, QStringLiteral("GrpNo = ? AND ActNo = ?"), {grpNo, actNo}) == 0)
        done = run(data, QStringLiteral("INSERT INTO %1 (GrpNo, ActNo) VALUES (?, ?)").arg(table), {grpNo, actNo});
    // The table is refreshed whether or not the statement succeeded.
    data.StkGrpAct->refresh();
    return done;
}

bool hasRows(const Tdm &data, int actNo)
{
    return countOf(data, data.StkTrans, QStringLiteral("ActNo = ?"), {actNo}) > 0
           || countOf(data, data.StkCash, QStringLiteral("ActNo = ?"), {actNo}) > 0;
}

bool removeEmpty(Tdm &data, int actNo)
{
    if (hasRows(data, actNo))
        return false;
    bool done = true;
    // Memberships and holdings go before the account row itself. Putting `&& done` after run lets
    // every delete still run after a failure, while the result turns false.
    for (TGnTbl *table : {data.StkGrpAct, data.StkStock, data.StkAct}) {
        done = run(data, QStringLiteral("DELETE FROM %1 WHERE ActNo = ?").arg(table->sqlName()), {actNo}) && done;
        table->refresh();
    }
    return done;
}

} // namespace StockAccounts
