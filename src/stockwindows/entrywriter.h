#pragma once

#include "storage/money.h"

#include <QDate>
#include <QString>

class TGnTbl;
class Tdm;

// One row of the trade journal as an entry window writes it. Every amount is
// stored, 0 included, so no sum ever loses a row to an empty field.
struct TradeEntry
{
    int actNo = 0;
    QString tranType;
    QString stdName;
    QDate date;
    QString code;
    QString name;
    Money price;
    qint64 dVol = 0;
    qint64 cVol = 0;
    Money fee;
    Money dNum;
    Money cNum;
    Money avgPrice;
    Money baseFeeRate;
    Money ioSum;
};

// One row of the cash journal.
struct CashEntry
{
    int actNo = 0;
    QDate date;
    Money dNum;
    Money cNum;
    QString tranType;
    QString desc;
};

namespace EntryWriter {

// Appends the row and writes the journal to its archive; with `replaceCurrent`
// the journal's current row (the one being modified) is removed first. The
// journal is left in date order. False when the archive could not be written.
bool saveTrade(Tdm &data, const TradeEntry &entry, bool replaceCurrent);
// Appends the row without writing the archive.
bool appendTrade(TGnTbl &trans, const TradeEntry &entry);
bool saveCash(Tdm &data, const CashEntry &entry);

// A bought code gets a quote row when it has none, with the trade price as
// every price; a known one takes the name typed, when there is one.
bool noteQuote(Tdm &data, const QString &code, const QString &name, Money price);

} // namespace EntryWriter
