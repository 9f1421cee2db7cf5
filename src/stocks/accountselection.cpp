/*
 * Resolves a list item's name to the accounts it selects, first in the account table, then through
 * the group and membership tables. The result is kept as a number, a list and a filter text that
 * later calls read back. Every call first resets to the empty selection, so a failed lookup leaves
 * "(ActNo = 0)", not the previous choice.
 */
#include "accountselection.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace {

// The numbers the statement yields for the one bound value, rows without a number skipped.
QList<int> numbersOf(const Tdm &data, const QString &statement, const QVariant &bound)
{
    QList<int> numbers;
    SqlStmt select(data.handle(), statement);
    select.bind(1, bound);
    while (select.next()) {
        // NULL cells are skipped so they add no account number.
        if (!select.value(0).isNull())
            numbers << int(select.intValue(0));
    }
    return numbers;
}

} // namespace

QString AccountSelection::GetFilter(const Tdm &data, const QString &name)
{
    selectNothing();
    if (name.isEmpty() || !data.StkAct->isActive())
        return m_filter;
    const QList<int> account = numbersOf(
        data, QStringLiteral("SELECT ActNo FROM %1 WHERE ActName = ? ORDER BY rowid").arg(data.StkAct->sqlName()), name);
    // An account name wins over a group of the same name; among duplicate names the earliest
    // stored row is used.
    if (!account.isEmpty()) {
        m_actNo = account.first();
        m_accounts = {m_actNo};
        m_filter = QStringLiteral("(ActNO = %1)").arg(m_actNo);
        return m_filter;
    }
    if (!data.StkGrp->isActive() || !data.StkGrpAct->isActive())
        return m_filter;
    const QList<int> group = numbersOf(
        data, QStringLiteral("SELECT GrpNo FROM %1 WHERE GrpName = ? ORDER BY rowid").arg(data.StkGrp->sqlName()), name);
    if (group.isEmpty())
        return m_filter;
    m_accounts = numbersOf(
        data, QStringLiteral("SELECT ActNo FROM %1 WHERE GrpNo = ? ORDER BY rowid").arg(data.StkGrpAct->sqlName()),
        group.first());
    if (m_accounts.isEmpty())
        return m_filter;
    QString members;
    for (int actNo : std::as_const(m_accounts))
        members += (members.isEmpty() ? QString() : QStringLiteral(" or ")) + QStringLiteral("(ActNo = %1) ").arg(actNo);
    m_filter = u'(' + members + u')';
    return m_filter;
}

void AccountSelection::selectNothing()
{
    m_actNo = 0;
    m_accounts.clear();
    m_filter = QStringLiteral("(ActNo = 0)");
}
