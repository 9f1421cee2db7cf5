#pragma once

#include "storage/money.h"

#include <QString>
#include <QStringList>

#include <optional>

class Tdm;
class StockBook;

// What the entry windows look up while the user types.
namespace EntryLookups {

struct Quote
{
    QString name;
    Money close;
};
// The quote row of a code, when the quote table has one.
[[nodiscard]] std::optional<Quote> quote(const Tdm &data, const QString &code);

// "code name" of every quote row, in code order.
[[nodiscard]] QStringList quoteItems(const Tdm &data);
// "code name" of every row of the holdings grid.
[[nodiscard]] QStringList heldItems(const StockBook &book);
// The code of an item or of typed text: its first word.
[[nodiscard]] QString codeOf(const QString &itemText);

// Shares of the code in the first holdings row of the selection.
[[nodiscard]] qint64 firstHeldShares(const StockBook &book, const QString &code);

// The fee standards of the fee schedule; the first is preset.
[[nodiscard]] QStringList feeStandards(const Tdm &data);

} // namespace EntryLookups
