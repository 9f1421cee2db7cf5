/*
 * Writes the entry windows' rows into the trade journal, the cash journal and the quote table
 * through TGnTbl. appendRow is the common path: append, set each field, then post, cancelling the
 * new row when a field is refused. saveTrade and saveCash put it between Save calls and leave the
 * journal in date order. noteQuote adds a quote row for an unknown code or renames a known one.
 */
#include "entrywriter.h"

#include "storage/tdm.h"

namespace {

QVariant stored(Money value)
{
    return QVariant::fromValue(value);
}

bool appendRow(TGnTbl &table, const QList<std::pair<QStringView, QVariant>> &values)
{
    if (!table.append())
        return false;
    for (const auto &[field, value] : values) {
        if (!table.setValue(field, value)) {
            // A refused field cancels the half-filled row, so nothing partial is posted.
            table.cancel();
            return false;
        }
    }
    return table.post();
}

} // namespace

namespace EntryWriter {

bool appendTrade(TGnTbl &trans, const TradeEntry &entry)
{
    return appendRow(trans, {{u"ActNo", entry.actNo}, {u"TranType", entry.tranType}, {u"StdName", entry.stdName},
                             {u"TranDate", entry.date}, {u"code", entry.code}, {u"name", entry.name},
                             {u"price", stored(entry.price)}, {u"DVol", entry.dVol}, {u"CVol", entry.cVol},
                             {u"Fee", stored(entry.fee)}, {u"DNum", stored(entry.dNum)}, {u"CNum", stored(entry.cNum)},
                             {u"AvgPrice", stored(entry.avgPrice)}, {u"BaseFeeRate", stored(entry.baseFeeRate)},
                             {u"IoSum", stored(entry.ioSum)}, {u"IoRate", stored(Money())}, {u"TranDesc", QString()}});
}

bool saveTrade(Tdm &data, const TradeEntry &entry, bool replaceCurrent)
{
    TGnTbl &trans = *data.StkTrans;
    // Removal happens only when a current row exists; a failed removal stops before anything is
    // appended.
    if (replaceCurrent && trans.recNo() >= 0 && !trans.remove())
        return false;
    // Save runs before and after the append, and && stops at the first failure. The date order is
    // restored either way.
    const bool saved = trans.Save() && appendTrade(trans, entry) && trans.Save();
    trans.setIndexFieldNames(QStringLiteral("TranDate"));
    return saved;
}

bool saveCash(Tdm &data, const CashEntry &entry)
{
    TGnTbl &cash = *data.StkCash;
    const bool filtered = cash.isFiltered();
    // The filter is lifted for the append and restored afterwards; then the last row in date order
    // becomes current.
    cash.setFiltered(false);
    const bool saved = cash.Save()
                       && appendRow(cash, {{u"ActNo", entry.actNo}, {u"TranDate", entry.date},
                                           {u"DNum", stored(entry.dNum)}, {u"CNum", stored(entry.cNum)},
                                           {u"TranType", entry.tranType}, {u"TranDesc", entry.desc}})
                       && cash.Save();
    cash.setFiltered(filtered);
    cash.setIndexFieldNames(QStringLiteral("TranDate"));
    cash.last();
    return saved;
}

bool noteQuote(Tdm &data, const QString &code, const QString &name, Money price)
{
    TGnTbl &quotes = *data.Stock;
    // A code with no row gets a new one, with the price in every price field and zero end quantity
    // and money.
    if (!quotes.locate(QStringLiteral("code"), code))
        return appendRow(quotes, {{u"code", code}, {u"name", name}, {u"close", stored(price)}, {u"Open", stored(price)},
                                  {u"High", stored(price)}, {u"Low", stored(price)}, {u"Last", stored(price)},
                                  {u"EndQty", stored(Money())}, {u"EndMny", stored(Money())}});
    // A blank name keeps the stored one.
    if (name.trimmed().isEmpty())
        return true;
    return quotes.setValue(u"name", name) && quotes.post();
}

} // namespace EntryWriter
