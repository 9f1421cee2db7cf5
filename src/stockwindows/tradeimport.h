#pragma once

#include "entrywriter.h"

#include <QList>
#include <QString>

class Tdm;

// The trade file of another portfolio program: four header lines, then one
// tab-separated trade a line (kind, date, code, name, price, shares in, shares
// out, fee, amount, break-even, fee rate, profit, profit rate). Thousands
// separators and percent signs are ignored.
namespace TradeImport {

struct Parsed
{
    QList<TradeEntry> rows;
    int badLine = 0;  // the first line that could not be read, from 1; 0 when all were
    QString badText;  // that line as it stands
};

// Reads every line before anything is changed. Blank lines are skipped.
[[nodiscard]] Parsed parse(const QString &text, int actNo);

// Replaces the account's trades by the rows and writes the journal to its
// archive; false when the archive could not be written.
bool replaceTrades(Tdm &data, int actNo, const QList<TradeEntry> &rows);

} // namespace TradeImport
