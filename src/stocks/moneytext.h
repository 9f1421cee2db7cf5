#pragma once

#include "storage/money.h"

#include <QString>

#include <optional>

// Money as the portfolio book shows and reads it.
namespace MoneyText {

// A shown amount read back: "," and "%" are dropped, then the text is read as
// a decimal number; empty text is 0, anything else unreadable gives nothing.
[[nodiscard]] std::optional<Money> TextToMoney(const QString &text);

// "###,##0.00": two decimals, grouped thousands.
[[nodiscard]] QString amount(Money value);
// "###,##0.00%": a value already in percent.
[[nodiscard]] QString percent(Money value);

// round(a × factor ÷ b) to `decimals` places (0 to 4) with one rounding, half
// away from zero; nothing when b is 0.
[[nodiscard]] std::optional<Money> ratio(Money a, Money b, std::int64_t factor, int decimals);

} // namespace MoneyText
