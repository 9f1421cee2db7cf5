/*
 * Recomputes the current holdings row after an edit and then spreads its prices to the quote table
 * and to the holdings table by code. It ends by asking the book to redo its summary.
 */
#include "holdingsedit.h"

#include "stocks/stockbook.h"
#include "stocks/stockkinds.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

namespace {

Money moneyOf(const TGnTbl &row, QStringView field)
{
    return row.value(field).value<Money>();
}

} // namespace

void leaveHoldingsColumn(Tdm &data, StockBook &book, const QDateTime &now)
{
    TGnTbl &row = *book.holdingsGrid();
    // A grid with no current row has nothing to recompute.
    if (row.recNo() < 0)
        return;
    row.checkBrowseMode();
    const QString code = row.text(u"Code").trimmed();
    const Money price = moneyOf(row, u"CurPrice");
    const qint64 vol = row.value(u"Vol").toLongLong();
    const Money fee = book.calFee(code, 0, StockKinds::DefaultStd.toString(), price, vol, now.date());
    // Net value is price times volume less the fee calFee gives for this code, price and volume on
    // today's date. For example, a price of 10.00, a volume of 1000 and a fee of 5.00 give
    // 9995.00.
    row.setValue(u"NetVal", QVariant::fromValue(price * vol - fee));
    row.post();
    // The quote table is only touched for a positive price and a code it already has.
    if (price > Money() && data.Stock->locate(QStringLiteral("code"), code)) {
        data.Stock->setValue(u"close", QVariant::fromValue(price));
        data.Stock->post();
    }
    const Money target = moneyOf(row, u"TargetPrice");
    const Money stop = moneyOf(row, u"StopPrice");
    // The UPDATE matches on Code alone, so every holdings row of that code gets both prices, even
    // when only one of them was set. The prices are bound as their raw integers, and the table is
    // refreshed so it sees the SQL change.
    if (target > Money() || stop > Money()) {
        SqlStmt update(data.handle(), QStringLiteral("UPDATE %1 SET TargetPrice = ?, StopPrice = ? WHERE Code = ?")
                                          .arg(data.StkStock->sqlName()));
        update.bindAll({qint64(target.raw()), qint64(stop.raw()), code});
        update.exec();
        data.StkStock->refresh();
    }
    book.btnPromptClick(now, true);
}
