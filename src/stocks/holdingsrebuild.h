#pragma once

#include "costbasis.h"
#include "feecalc.h"
#include "portfoliosettings.h"

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

class AccountSelection;
class Tdm;

// Shares the account holds of the code, as the last rebuild left them.
[[nodiscard]] qint64 heldShares(const Tdm &data, int actNo, const QString &code);

struct RebuildOutcome
{
    int holdings = 0;            // rows with shares after the rebuild
    bool feeRateMissing = false; // some valuation found no fee row (its fee counted as 0)
};

// Recomputes the holdings table for the selected accounts from the trade
// journal: shares, cost, break-even price, net value and floating profit of
// every (account, code). Rows of other accounts are left with no shares and no
// cost until their account is selected again.
class HoldingsRebuild
{
public:
    HoldingsRebuild(Tdm &data, const PortfolioSettings &settings);

    RebuildOutcome run(const AccountSelection &selection, const QDateTime &now);

    using HoldingKey = std::pair<int, QString>; // account, code

private:
    struct HoldingRow
    {
        qint64 rowid = 0;
        HoldingKey key;
        Money curPrice;
    };

    struct Figures
    {
        Money usedFund;
        Money meanPrice;
        Money netVal;
        Money floatIo;
        Money avgPrice;
        Money floatPercent;
    };

    bool addMissingRows(const QString &filter);
    // The holdings rows of the selection in code order, the first of each (account, code).
    [[nodiscard]] std::vector<HoldingRow> holdingRows(const QString &filter) const;
    [[nodiscard]] Figures value(const QString &code, qint64 vol, const CostRun &run, Money curPrice, QDate today,
                                bool *feeRateMissing) const;
    [[nodiscard]] Money valuationFee(const QString &code, qint64 vol, Money price, QDate today,
                                     bool *feeRateMissing) const;

    Tdm &m_data;
    PortfolioSettings m_settings;
    FeeCalc m_fees;
};
