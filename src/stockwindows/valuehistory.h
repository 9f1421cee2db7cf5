#pragma once

#include "storage/money.h"

#include <QDate>
#include <QList>

class AccountSelection;
class Tdm;

// The value of the selected accounts at the end of each day that has rows:
// the cash of both journals plus the shares held, each code at its last trade
// price. Quotes are not kept by day, so the trade prices stand in for them.
struct ValuePoint
{
    QDate date;
    Money value;
};
[[nodiscard]] QList<ValuePoint> valueHistory(const Tdm &data, const AccountSelection &selection);
