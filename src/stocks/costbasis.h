#pragma once

#include "portfoliosettings.h"
#include "stockkinds.h"

#include "storage/money.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>
#include <span>
#include <vector>

class Tdm;

// The part of a trade journal row that the cost of a holding depends on.
struct TradeRow
{
    int actNo = 0;
    QString code;
    QDate tranDate; // invalid for a row without a date, which counts as the oldest
    StockKinds::TranKind kind = StockKinds::TranKind::Other;
    qint64 dVol = 0;
    qint64 cVol = 0;
    Money dNum;
    Money cNum;
};

// A running holding: shares and what they cost.
struct CostRun
{
    qint64 shares = 0;
    Money cost;

    // Cost per share rounded to money; 0 without shares.
    [[nodiscard]] Money perShare() const;
    // What `volume` shares cost at this average, rounded once; 0 without shares.
    [[nodiscard]] Money costOf(qint64 volume) const;
    // Cost per share of a sale of `volume` shares that pays `fee`: fee ÷ volume +
    // cost ÷ shares, rounded once (rounding each term would drift by a unit).
    [[nodiscard]] Money perShareWithFee(Money fee, qint64 volume) const;
};

// Rows of the trade journal that satisfy `condition` (program text over StkTrans
// fields, `?` for the bound values; empty for all rows), in journal order: by
// date, rows of one date in the order they were stored.
[[nodiscard]] std::vector<TradeRow> readTrades(const Tdm &data, const QString &condition = {},
                                               const QVariantList &binds = {});

// Follows the rows of `code` dated up to `date` in journal order. With
// `saleVolume`, the sale being valued is the first row of `date` that removes
// that many shares, and the run stops before it.
[[nodiscard]] CostRun runCost(std::span<const TradeRow> rows, QStringView code, QDate date,
                              std::optional<qint64> saleVolume, CostMethod method);

// Average cost per share of `code` over the trade rows the user sees (the
// journal's current filter), up to the sale of `volume` shares on `date`, as the
// entry windows preview it. The journal's current record is left as it was.
[[nodiscard]] Money CaluUsedFund(const Tdm &data, QStringView code, qint64 volume, QDate date, CostMethod method);
// The cost per share the sale window proposes: as CaluUsedFund, with the sale's
// `fee` spread over its `volume` shares, rounded once.
[[nodiscard]] Money saleCostPerShare(const Tdm &data, QStringView code, qint64 volume, QDate date, CostMethod method,
                                     Money fee);
