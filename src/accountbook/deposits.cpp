/*
 * Small helpers over the FixSave table: totals from one count-and-sum query, and checks on the
 * current row.
 */
#include "accountbook/deposits.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace Deposits {

Journal::Totals totals(const Tdm &data)
{
    SqlStmt sums(data.handle(), QStringLiteral("select count(*), coalesce(sum(amount), 0) from FixSave"));
    return Journal::readTotals(sums);
}

bool append(TGnTbl &fixSave, QDate day)
{
    // Stops at the first step that fails and returns false, leaving the later steps undone.
    return fixSave.append() && fixSave.setValue(u"TranDate", day) && fixSave.post();
}

bool holdsAmount(const TGnTbl &fixSave)
{
    return !fixSave.value(u"amount").value<Money>().isZero();
}

} // namespace Deposits
