/*
 * Computes the fee of one trade. calFee maps the code to a market, picks the schedule row for that
 * market, fee standard and date, and passes the summed share count to tradeFee. tradeFee adds
 * stamp tax, commission with its minimum, transfer fee and the row's fixed charges.
 */
#include "feecalc.h"

#include "markettype.h"

#include <algorithm>

std::optional<Money> FeeCalc::calFee(QStringView code, qint64 vol1, const QString &stdName, Money price,
                                     qint64 vol2, QDate date) const
{
    const QString type = marketType(code);
    // A code with no market costs 0 rather than reporting a missing rate, so callers raise no
    // missing-rate flag for it.
    if (type.isEmpty())
        return Money();
    const FeeRow *row = m_schedule.find(type, stdName, date);
    if (!row)
        return std::nullopt;
    return tradeFee(*row, vol1 + vol2, price, m_settings);
}

Money FeeCalc::tradeFee(const FeeRow &row, qint64 volume, Money price, const PortfolioSettings &settings)
{
    static const Money PerMille = Money::fromInt(1000);
    const Money amount = price * volume;
    const Money stampTax = Money::mulDiv(amount, row.stampTaxRate, PerMille);
    // The minimum applies when it is at least the exact commission; on the money
    // grid that is the larger of the minimum and the rounded commission.
    const Money commission = std::max(row.minFee, Money::mulDiv(amount, row.stdFeeRate, PerMille));
    Money transfer;
    if (settings.calcBy100) {
        // Example: with calcBy100, 250 shares round up to 3 lots of 100, giving cnoFee × 3 ÷ 10.
        // Without it, 250 shares round up to 1 lot of 1000 and pay cnoFee once.
        transfer = (row.cnoFee * ((volume + 99) / 100)) / 10;
        if (settings.minFee && transfer < Money::fromInt(1))
            transfer = Money::fromInt(1);
    } else {
        transfer = row.cnoFee * ((volume + 999) / 1000);
    }
    return stampTax + commission + transfer + row.auxFee + row.otherFee;
}

QString FeeCalc::missingRateText()
{
    return QStringLiteral("费用计算表中找不到计算用的费率。");
}
