#pragma once

#include <QDateTime>

class StockBook;
class Tdm;

// What leaving a column of the holdings grid does for its current row: the net
// value at the price shown, the price into the quote table, the target and stop
// prices into the holdings of every account that holds the code, and the
// summary figures anew.
void leaveHoldingsColumn(Tdm &data, StockBook &book, const QDateTime &now);
