#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

// An exact amount with four decimals: a signed count of ten-thousandths.
// Every operation that can leave the grid (products, quotients, conversion
// from floating point) rounds half away from zero, so one rule holds everywhere.
class Money
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;

    // The amount of `units` ten-thousandths.
    [[nodiscard]] static constexpr Money fromRaw(std::int64_t units) { Money m; m.m_units = units; return m; }
    [[nodiscard]] static constexpr Money fromInt(std::int64_t whole) { return fromRaw(whole * Scale); }
    // Rounds to the nearest ten-thousandth, ties away from zero. A NaN or an
    // amount outside the range gives nothing.
    [[nodiscard]] static std::optional<Money> fromDouble(double value);
    // Parses "-1234.5", "+0.0001", "1,234.56", "1e3": plain decimal text, optional sign,
    // optional thousands separators and exponent. More than four decimals are rounded.
    [[nodiscard]] static std::optional<Money> fromString(QStringView text);

    [[nodiscard]] constexpr std::int64_t raw() const { return m_units; }
    [[nodiscard]] double toDouble() const { return double(m_units) / Scale; }
    // Rounded to `decimals` (0 to 4) places, ties away from zero; "." as separator,
    // no grouping. With `trimZeros` trailing zeros of the fraction are dropped.
    [[nodiscard]] QString toString(int decimals = 4, bool trimZeros = false) const;
    // As toString, with "," between groups of three digits.
    [[nodiscard]] QString toGroupedString(int decimals = 2) const;
    // This amount rounded to `decimals` places (0 to 4), ties away from zero.
    [[nodiscard]] Money rounded(int decimals) const;

    [[nodiscard]] constexpr bool isZero() const { return m_units == 0; }

    constexpr Money operator-() const { return fromRaw(-m_units); }
    constexpr Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    constexpr Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    friend constexpr Money operator+(Money a, Money b) { return fromRaw(a.m_units + b.m_units); }
    friend constexpr Money operator-(Money a, Money b) { return fromRaw(a.m_units - b.m_units); }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr std::strong_ordering operator<=>(Money a, Money b) = default;

    // Amount times amount (price times rate): exact product, rounded once.
    friend Money operator*(Money a, Money b);
    // Amount times a count (price times shares): exact.
    friend Money operator*(Money a, std::int64_t n) { return fromRaw(a.m_units * n); }
    // Amount divided by amount, as an amount (cost divided by shares as money):
    // rounded once. Division by zero gives zero.
    friend Money operator/(Money a, Money b);
    // Amount divided by a count, rounded once. Division by zero gives zero.
    friend Money operator/(Money a, std::int64_t n);
    // a * b / c with one rounding at the end; c == 0 gives zero.
    [[nodiscard]] static Money mulDiv(Money a, Money b, Money c);
    // a / n + b / m with one rounding at the end; a term whose divisor is 0 counts 0.
    [[nodiscard]] static Money addQuotients(Money a, std::int64_t n, Money b, std::int64_t m);

private:
    std::int64_t m_units = 0;
};

Q_DECLARE_METATYPE(Money)
