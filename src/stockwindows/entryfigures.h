#pragma once

#include "storage/money.h"

#include <optional>

// The previews of the entry windows: what a trade will cost or bring, from the
// values typed so far. Amounts are exact to four decimals; the windows round
// only for display.
namespace EntryFigures {

struct Buy
{
    Money settlement;              // shares × price + fee
    std::optional<Money> breakEven; // (2 × fee + shares × price) ÷ shares: the sale costs the same fee
    std::optional<Money> feeRate;   // fee × 200 ÷ (settlement − fee), in percent
};
[[nodiscard]] Buy buy(Money price, qint64 shares, Money fee);

// The largest multiple of 100 shares that `cash` pays at `price`, fees left out.
[[nodiscard]] qint64 affordableShares(Money cash, Money price);

struct Sale
{
    Money settlement;     // shares × price − fee
    Money profit;         // shares × (price − cost)
    Money profitPerShare;
    std::optional<Money> profitRate; // in percent
};
// `cost` is the cost per share with this sale's fee spread over its shares.
// Outside `modifyMode` the rate is measured against the cost without the fee
// only when that is not 0; a stored sale is measured against it as it stands.
[[nodiscard]] Sale sale(Money price, qint64 shares, Money fee, Money cost, bool modifyMode);

// Shares offered or given for `held` shares at `ratePer10` per ten, whole shares.
[[nodiscard]] qint64 perTen(qint64 held, Money ratePer10);

// price × shares when both are above 0, else 0.
[[nodiscard]] Money amountOf(Money price, qint64 shares);

} // namespace EntryFigures
