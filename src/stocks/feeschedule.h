#pragma once

#include "storage/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class Tdm;

// One row of the fee schedule: the charges of one fee standard on one market
// from one date on. Rates are per mille of the traded amount.
struct FeeRow
{
    QString stdName;
    QDate actDate; // invalid when the row has no date: it then applies from the start
    QString type;
    Money stampTaxRate;
    Money stdFeeRate;
    Money cnoFee;   // transfer fee per 1000 shares
    Money auxFee;   // per trade
    Money otherFee; // per trade
    Money minFee;   // least commission
};

// A snapshot of the fee schedule in effective-date order; among rows of one date
// the order in which they were stored.
class FeeSchedule
{
public:
    FeeSchedule() = default;
    explicit FeeSchedule(std::vector<FeeRow> rows) : m_rows(std::move(rows)) {}
    // The rows of the open FeeLists table (none when it is closed).
    [[nodiscard]] static FeeSchedule load(const Tdm &data);

    // The row that applies on `date`: the latest effective date not after it, and
    // of those the one stored last.
    [[nodiscard]] const FeeRow *find(const QString &type, const QString &stdName, QDate date) const;

private:
    std::vector<FeeRow> m_rows;
};
