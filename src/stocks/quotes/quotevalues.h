#pragma once

#include "storage/money.h"

#include <QString>

#include <cstdint>
#include <optional>

// Values shared by all quote layouts: code rules and price conversion.
namespace QuoteValues {

// Digits and upper-case letters A-Z only; the empty code passes, as the vendors' lists allow.
[[nodiscard]] bool isStockCode(QStringView code);
// A number up to 9999 becomes four zero-padded digits, a larger one its decimal digits.
[[nodiscard]] QString codeFromNumber(std::uint32_t number);
// A price from a float in yuan; nothing when not finite, negative or beyond any real price.
[[nodiscard]] std::optional<Money> priceFromYuan(double yuan);
// A price from an integer count of 1/divisor yuan.
[[nodiscard]] Money priceFromUnits(std::uint32_t units, int divisor);
// A quote is written only from one cent up.
[[nodiscard]] bool isTradedPrice(Money price);

} // namespace QuoteValues
