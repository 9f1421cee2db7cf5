/*
 * Opens the tables of the portfolio book, seeds a first account and group, and saves the changed
 * tables when the stock window closes. HandleStkAct opens every table before touching any,
 * rewrites bonus rows stored under foreign words to the bonus word by direct SQL, seeds only into
 * tables that are empty, and returns account names followed by group names. Any failure returns
 * nothing at once, so later steps never run on a half-opened book. saveOnClose saves only tables
 * that are active.
 */
#include "portfoliotables.h"

#include "stockkinds.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace PortfolioTables {

namespace {

// Appends one row with the values and saves the table at once.
bool appendAndSave(TGnTbl *table, const QList<std::pair<QStringView, QVariant>> &values)
{
    // A failed append returns before any value is set; Save runs only when post succeeded, because
    // && stops at the first false.
    if (!table->append())
        return false;
    for (const auto &[field, value] : values)
        table->setValue(field, value);
    return table->post() && table->Save();
}

// The stored value of each row is read in row order; an empty table gives an empty list.
QStringList columnTexts(TGnTbl *table, QStringView field)
{
    QStringList texts;
    for (int row = 0; row < table->recordCount(); ++row)
        texts << table->storedAt(row, table->fieldIndex(field)).toString();
    return texts;
}

// Returns true without writing when there are no foreign words or no row carries one; the count
// comes first so the update, refresh and save run only when something changes. With three words
// the filter reads " WHERE TranType IN (?,?,?)".
bool convertBonusRows(Tdm &data)
{
    const QStringList words = StockKinds::foreignBonusWords();
    if (words.isEmpty())
        return true;
    const QString where = QStringLiteral(" WHERE TranType IN (%1)")
                              .arg(QStringList(words.size(), QStringLiteral("?")).join(u','));
    const QVariantList binds(words.begin(), words.end());
    SqlStmt count(data.handle(), QStringLiteral("SELECT count(*) FROM ") + data.StkTrans->sqlName() + where);
    count.bindAll(binds);
    if (!count.next() || count.intValue(0) == 0)
        return true;
    SqlStmt update(data.handle(), QStringLiteral("UPDATE %1 SET TranType = ?").arg(data.StkTrans->sqlName()) + where);
    // The bonus word is bound first because the SET placeholder comes before the WHERE
    // placeholders.
    update.bindAll(QVariantList{StockKinds::Bonus.toString()} + binds);
    if (!update.exec())
        return false;
    // The rows were changed by a statement outside the table, so the table is refreshed before it
    // is saved.
    data.StkTrans->refresh();
    return data.StkTrans->Save();
}

} // namespace

// All nine tables must open before anything is converted or seeded; the first that fails ends the
// call with nothing.
std::optional<QStringList> HandleStkAct(Tdm &data, const QString &userName)
{
    for (TGnTbl *table : {data.StkTrans, data.StkCash, data.FeeLists, data.Stock, data.StkAct, data.StkGrpAct,
                          data.StkStock, data.YearRec, data.StkGrp}) {
        if (!table->Open())
            return std::nullopt;
    }
    data.FeeLists->setIndexFieldNames(QStringLiteral("ActDate"));
    if (!convertBonusRows(data))
        return std::nullopt;
    // Only an empty account table gets the user's account, numbered 1 in group 1.
    if (data.StkAct->isEmpty()
        && !appendAndSave(data.StkAct, {{u"GrpNo", 1}, {u"ActNo", 1}, {u"ActName", userName}}))
        return std::nullopt;
    // A group is seeded only with two or more accounts, so a brand-new user who was just given one
    // account gets no group.
    if (data.StkGrp->isEmpty() && data.StkAct->recordCount() >= 2
        && !appendAndSave(data.StkGrp, {{u"GrpNo", 1}, {u"GrpName", StockKinds::SummaryGroup.toString()}}))
        return std::nullopt;
    return columnTexts(data.StkAct, u"ActName") + columnTexts(data.StkGrp, u"GrpName");
}

// Save is evaluated before "&& saved", so every active table is still saved after an earlier one
// fails.
bool saveOnClose(Tdm &data)
{
    bool saved = true;
    for (TGnTbl *table : {data.YearRec, data.StkTrans, data.StkCash, data.FeeLists, data.StkAct, data.StkStock}) {
        if (table->isActive())
            saved = table->Save() && saved;
    }
    return saved;
}

} // namespace PortfolioTables
