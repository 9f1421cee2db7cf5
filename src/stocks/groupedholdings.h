#pragma once

#include "storage/money.h"

#include <memory>

class AccountSelection;
class TGnTbl;
class Tdm;

// The holdings grid: one row per code held by the selected accounts, summed
// over them. It is an in-memory table of its own (in no archive) so the grid
// can edit prices in it. It must not outlive the data module.
class GroupedHoldings
{
public:
    explicit GroupedHoldings(Tdm &data);
    ~GroupedHoldings();

    // Refills the rows from the holdings table. StkRate is each code's share of
    // `totalAssets` in percent, empty when the total is 0; FloatPercent is empty
    // for a code that cost nothing.
    bool fill(const AccountSelection &selection, Money totalAssets);

    [[nodiscard]] TGnTbl *table() const { return m_table.get(); }

private:
    Tdm &m_data;
    std::unique_ptr<TGnTbl> m_table;
};
