/*
 * Code checks and price conversions shared by the quote readers, producing `Money` values or
 * nothing for implausible input.
 */
#include "quotevalues.h"

#include <cmath>

namespace QuoteValues {

namespace {
// No listed security has traded near this; a larger float is a damaged record.
constexpr double MaxPlausibleYuan = 10'000'000.0;
}

bool isStockCode(QStringView code)
{
    for (const QChar c : code) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool upper = c >= u'A' && c <= u'Z';
        if (!digit && !upper)
            return false;
    }
    return true;
}

QString codeFromNumber(std::uint32_t number)
{
    // 42 becomes "0042", 12345 stays "12345".
    if (number <= 9999)
        return QString::number(number).rightJustified(4, u'0');
    return QString::number(number);
}

std::optional<Money> priceFromYuan(double yuan)
{
    // A NaN fails the `isfinite` test, so it is refused along with infinities.
    if (!std::isfinite(yuan) || yuan < 0.0 || yuan > MaxPlausibleYuan)
        return std::nullopt;
    return Money::fromDouble(yuan);
}

Money priceFromUnits(std::uint32_t units, int divisor)
{
    // The step is `Scale / divisor` in integer arithmetic: exact when the divisor divides
    // `Money::Scale`, truncated otherwise. A divisor of 100 makes each unit one cent.
    return Money::fromRaw(std::int64_t(units) * (Money::Scale / divisor));
}

bool isTradedPrice(Money price)
{
    // `Scale / 100` raw units is one cent, so a zero or sub-cent price counts as not traded.
    return price >= Money::fromRaw(Money::Scale / 100);
}

} // namespace QuoteValues
