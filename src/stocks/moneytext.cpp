#include "moneytext.h"

#include <algorithm>

namespace MoneyText {

std::optional<Money> TextToMoney(const QString &text)
{
    QString plain = text;
    plain.remove(u',').remove(u'%');
    plain = plain.trimmed();
    if (plain.isEmpty())
        return Money();
    return Money::fromString(plain);
}

QString amount(Money value)
{
    return value.toGroupedString(2);
}

QString percent(Money value)
{
    return value.toGroupedString(2) + u'%';
}

std::optional<Money> ratio(Money a, Money b, std::int64_t factor, int decimals)
{
    if (b.isZero())
        return std::nullopt;
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t step = 1; // ten-thousandths per unit of the last kept place
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    // mulDiv gives round(a × (factor × 10^decimals) ÷ b) in units of the last kept place.
    const Money places = Money::mulDiv(a, Money::fromRaw(factor * (Money::Scale / step)), b);
    return Money::fromRaw(places.raw() * step);
}

} // namespace MoneyText
