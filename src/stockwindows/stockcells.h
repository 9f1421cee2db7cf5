#pragma once

#include <QString>
#include <QVariant>

#include <functional>

// What the grids of the stock window and the yearly records show in a cell:
// money with two decimals, prices with three, zero amounts and counts empty,
// dates without time, and which rows are drawn red. Columns are told by the
// field they show.
namespace StockCells {

// A row's value of a field in the field's own type (Money, qint64, QDate …).
using RowValue = std::function<QVariant(QStringView field)>;

[[nodiscard]] QString cashText(QStringView field, const RowValue &row);
[[nodiscard]] QString tradeText(QStringView field, const RowValue &row);
[[nodiscard]] QString holdingsText(QStringView field, const RowValue &row);
[[nodiscard]] QString yearText(QStringView field, const RowValue &row);
// The fee table: rates and charges with three decimals, empty when zero.
[[nodiscard]] QString feeText(QStringView field, const RowValue &row);

// A trade bought or sold above its break-even price.
[[nodiscard]] bool tradeAbove(const RowValue &row);
// A holding whose current price is above its break-even price; one at it is not.
[[nodiscard]] bool holdingAbove(const RowValue &row);
// The holdings columns drawn on their own background: profit and current price.
[[nodiscard]] bool holdingTinted(QStringView field);

} // namespace StockCells
