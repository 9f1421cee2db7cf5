/*
 * Turns the stock window's stored setting texts into fee and cost switches; any cost text other
 * than "AvgCost" selects SumCost.
 */
#include "portfoliosettings.h"

PortfolioSettings PortfolioSettings::fromTexts(const QString &cbCalcBy100, const QString &cbMinFee,
                                               const QString &avgCost)
{
    PortfolioSettings settings;
    settings.calcBy100 = cbCalcBy100 == u"1";
    settings.minFee = cbMinFee == u"1";
    settings.costMethod = avgCost == u"AvgCost" ? CostMethod::AvgCost : CostMethod::SumCost;
    return settings;
}
