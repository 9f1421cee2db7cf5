#pragma once

#include <QString>

// How the cost of a holding follows sales.
enum class CostMethod {
    AvgCost, // a sale takes its share of the running cost
    SumCost, // a sale takes its proceeds off the running cost
};

// The stock window's settings that steer fees and costs. The window keeps them as
// texts; a switch is on only when its text is exactly "1".
struct PortfolioSettings
{
    bool calcBy100 = false; // transfer fee by lots of 100 shares instead of 1000
    bool minFee = false;    // in 100-share lots, a transfer fee of at least 1 yuan
    CostMethod costMethod = CostMethod::AvgCost;

    // From the stored texts of `cbCalcBy100`, `cbMinFee` and `AvgCost`.
    [[nodiscard]] static PortfolioSettings fromTexts(const QString &cbCalcBy100, const QString &cbMinFee,
                                                     const QString &avgCost);
};
