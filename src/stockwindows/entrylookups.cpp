/*
 * Answers the entry windows' lookups from the quote table, the fee schedule and the holdings grid.
 * The quote and fee queries run SQL through SqlStmt and give nothing, or an empty list, when their
 * table is not active. The holdings lookups walk the grid's stored rows by field index.
 */
#include "entrylookups.h"

#include "stocks/stockbook.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace {

QStringList column(const Tdm &data, const QString &statement, const QVariantList &binds = {})
{
    QStringList texts;
    SqlStmt select(data.handle(), statement);
    select.bindAll(binds);
    while (select.next())
        texts << select.value(0).toString();
    return texts;
}

} // namespace

namespace EntryLookups {

std::optional<Quote> quote(const Tdm &data, const QString &code)
{
    if (code.isEmpty() || !data.Stock->isActive())
        return std::nullopt;
    // ORDER BY rowid LIMIT 1 picks the earliest row when a code appears more than once.
    SqlStmt select(data.handle(), QStringLiteral("SELECT name, close FROM %1 WHERE code = ? ORDER BY rowid LIMIT 1")
                                      .arg(data.Stock->sqlName()));
    select.bindAll({code});
    if (!select.next())
        return std::nullopt;
    // The close is read as a raw integer and rebuilt with fromRaw.
    return Quote{select.value(0).toString().trimmed(), Money::fromRaw(select.intValue(1))};
}

QStringList quoteItems(const Tdm &data)
{
    if (!data.Stock->isActive())
        return {};
    return column(data, QStringLiteral("SELECT trim(code) || ' ' || trim(ifnull(name, '')) FROM %1 ORDER BY code")
                            .arg(data.Stock->sqlName()));
}

QStringList heldItems(const StockBook &book)
{
    QStringList items;
    const TGnTbl *grid = book.holdingsGrid();
    const int code = grid->fieldIndex(u"Code");
    const int name = grid->fieldIndex(u"Name");
    for (int row = 0; row < grid->recordCount(); ++row)
        items << grid->storedAt(row, code).toString().trimmed() + u' ' + grid->storedAt(row, name).toString().trimmed();
    return items;
}

QString codeOf(const QString &itemText)
{
    // Text without a space is returned whole, trimmed.
    return itemText.trimmed().section(u' ', 0, 0);
}

qint64 firstHeldShares(const StockBook &book, const QString &code)
{
    const TGnTbl *grid = book.holdingsGrid();
    const int codeColumn = grid->fieldIndex(u"Code");
    for (int row = 0; row < grid->recordCount(); ++row) {
        // Only the first matching row counts, even if the code appears in more rows.
        if (grid->storedAt(row, codeColumn).toString().trimmed() == code)
            return grid->storedAt(row, grid->fieldIndex(u"Vol")).toLongLong();
    }
    return 0;
}

QStringList feeStandards(const Tdm &data)
{
    if (!data.FeeLists->isActive())
        return {};
    // GROUP BY drops repeated names, and ORDER BY min(rowid) keeps each name where it first
    // appears. Blank names are left out.
    return column(data, QStringLiteral("SELECT StdName FROM %1 WHERE trim(ifnull(StdName, '')) <> '' "
                                       "GROUP BY StdName ORDER BY min(rowid)").arg(data.FeeLists->sqlName()));
}

} // namespace EntryLookups
