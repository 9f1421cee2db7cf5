/*
 * Implements Money's parsing, rounding, formatting and rounded arithmetic on a signed count of
 * ten-thousandths. Products and quotients are formed in 128-bit integers so the intermediate value
 * cannot overflow. They are then divided once through divRound and pinned to the int64 range by
 * clampToInt64. fromDouble goes through fromString, so doubles and text share one parser and one
 * rounding rule.
 */
#include "money.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Wide = __int128;

// Divides rounding half away from zero. d must not be zero.
Wide divRound(Wide n, Wide d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Wide q = n / d;
    const Wide r = n % d;
    const Wide twice = (r < 0 ? -r : r) * 2;
    // A remainder of at least half the divisor moves away from zero. For 7/2: q is 3, r is 1,
    // twice is 2, so the result is 4. For -7/2: q is -3 and r is -1, so the result is -4.
    if (twice >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

std::int64_t clampToInt64(Wide v)
{
    if (v > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    if (v < std::numeric_limits<std::int64_t>::min())
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(v);
}

constexpr std::int64_t powerOfTen(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

constexpr Wide powerOfTen128(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

std::optional<Money> Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Round the decimal a person reads (the shortest text that gives this double
    // back), so 1.00005 is a tie and rounds up instead of landing a hair below it.
    return fromString(QString::number(value, 'g', QLocale::FloatingPointShortest));
}

std::optional<Money> Money::fromString(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    Wide digits = 0;
    int fractionDigits = 0;
    int significant = 0;
    bool anyDigit = false;
    bool seenPoint = false;
    int exponent = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            anyDigit = true;
            if (significant >= 30) {
                if (!seenPoint)
                    return std::nullopt; // far beyond any amount
                continue;                // digits past 30 cannot change a rounded amount
            }
            digits = digits * 10 + (c - u'0');
            if (digits != 0)
                ++significant;
            if (seenPoint)
                ++fractionDigits;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if (c == u',' && !seenPoint && anyDigit) {
            continue;
        } else if ((c == u'e' || c == u'E') && anyDigit) {
            bool ok = false;
            exponent = text.mid(i + 1).toInt(&ok);
            if (!ok || exponent > 30 || exponent < -30)
                return std::nullopt;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // value = digits * 10^(exponent - fractionDigits); the result counts 10^-4 units.
    int shift = exponent - fractionDigits + 4;
    Wide units = digits;
    for (; shift > 0; --shift) {
        units *= 10;
        if (units > Wide(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
    }
    if (shift < 0)
        units = shift < -36 ? 0 : divRound(units, powerOfTen128(-shift));
    if (units > Wide(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    return fromRaw(std::int64_t(negative ? -units : units));
}

Money Money::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const std::int64_t step = powerOfTen(4 - decimals);
    // Rounds to a multiple of step. For 1.2345 at 2 decimals: raw is 12345 and step is 100,
    // divRound gives 123, and the result is raw 12300.
    return fromRaw(clampToInt64(divRound(m_units, step) * step));
}

QString Money::toString(int decimals, bool trimZeros) const
{
    decimals = std::clamp(decimals, 0, 4);
    // Rounding happens before the split into whole and fraction. Raw 19995 at 2 decimals becomes
    // 200, which prints as "2.00" rather than "1.100".
    const Wide units = divRound(m_units, powerOfTen(4 - decimals));
    const Wide magnitude = units < 0 ? -units : units;
    const Wide divisor = powerOfTen(decimals);
    QString result = QString::number(static_cast<qulonglong>(magnitude / divisor));
    if (decimals > 0) {
        QString fraction = QString::number(static_cast<qulonglong>(magnitude % divisor))
                               .rightJustified(decimals, u'0');
        if (trimZeros) {
            while (fraction.endsWith(u'0'))
                fraction.chop(1);
        }
        if (!fraction.isEmpty())
            result += u'.' + fraction;
    }
    // The sign comes from the rounded units, so a tiny negative amount that rounds to zero prints
    // without a minus.
    if (units < 0)
        result.prepend(u'-');
    return result;
}

QString Money::toGroupedString(int decimals) const
{
    QString plain = toString(decimals);
    const qsizetype start = plain.startsWith(u'-') ? 1 : 0;
    qsizetype point = plain.indexOf(u'.');
    if (point < 0)
        point = plain.size();
    // Commas go in from the point leftwards every three digits, stopping short of the sign:
    // "-1234567.89" becomes "-1,234,567.89".
    for (qsizetype pos = point - 3; pos > start; pos -= 3)
        plain.insert(pos, u',');
    return plain;
}

Money operator*(Money a, Money b)
{
    // Both factors carry the scale, so their product is divided by Scale once: 1.5 × 2 is 15000 ×
    // 20000 / 10000, which is 30000.
    return Money::fromRaw(clampToInt64(divRound(Wide(a.m_units) * b.m_units, Money::Scale)));
}

Money operator/(Money a, Money b)
{
    if (b.m_units == 0)
        return {};
    return Money::fromRaw(clampToInt64(divRound(Wide(a.m_units) * Money::Scale, b.m_units)));
}

Money operator/(Money a, std::int64_t n)
{
    if (n == 0)
        return {};
    return Money::fromRaw(clampToInt64(divRound(a.m_units, n)));
}

Money Money::mulDiv(Money a, Money b, Money c)
{
    if (c.m_units == 0)
        return {};
    return fromRaw(clampToInt64(divRound(Wide(a.m_units) * b.m_units, c.m_units)));
}

Money Money::addQuotients(Money a, std::int64_t n, Money b, std::int64_t m)
{
    if (n == 0)
        return b / m;
    if (m == 0)
        return a / n;
    // Both terms are put over the common denominator n·m, (a·m + b·n) / (n·m), so only one
    // rounding happens.
    return fromRaw(clampToInt64(divRound(Wide(a.m_units) * m + Wide(b.m_units) * n, Wide(n) * m)));
}
