#pragma once

#include "accountbook/journal.h"

class TGnTbl;
class Tdm;

// The fixed-term deposits of `FixSave`: every value is the user's, nothing is computed.
namespace Deposits {

// The count of deposits, the sum and the average of their amounts.
[[nodiscard]] Journal::Totals totals(const Tdm &data);
// Appends a deposit made on `day` and leaves it current.
bool append(TGnTbl &fixSave, QDate day);
// A deposit without an amount is deleted without asking.
[[nodiscard]] bool holdsAmount(const TGnTbl &fixSave);

} // namespace Deposits
