#pragma once

#include "feeschedule.h"
#include "portfoliosettings.h"

#include "storage/money.h"

#include <QDate>
#include <QString>

#include <optional>

// The fee of one trade: stamp tax, commission with its minimum, transfer fee
// and the fixed charges of the applicable schedule row.
class FeeCalc
{
public:
    FeeCalc(FeeSchedule schedule, const PortfolioSettings &settings)
        : m_schedule(std::move(schedule)), m_settings(settings) {}

    // The fee of trading `vol1` + `vol2` shares of `code` at `price` on `date`
    // under the fee standard `stdName`. Trade entry passes the shares as `vol1`,
    // valuations pass them as `vol2`. A code without a market has fee 0; nothing
    // is returned when the schedule has no row for the market and standard (the
    // caller shows missingRateText() then and takes 0).
    [[nodiscard]] std::optional<Money> calFee(QStringView code, qint64 vol1, const QString &stdName, Money price,
                                              qint64 vol2, QDate date) const;

    // The fee of `volume` shares at `price` under one schedule row.
    [[nodiscard]] static Money tradeFee(const FeeRow &row, qint64 volume, Money price,
                                        const PortfolioSettings &settings);

    // What the user is told when no schedule row applies.
    [[nodiscard]] static QString missingRateText();

private:
    FeeSchedule m_schedule;
    PortfolioSettings m_settings;
};
