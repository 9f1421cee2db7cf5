/*
 * Formats one field of one row as the text a grid shows. The row is read through a callback, so
 * these rules need no table. Each grid's function picks decimals and a suffix by case-insensitive
 * field name and otherwise falls back to plain. plain shows dates as yyyy.MM.dd, Money with four
 * decimals and anything else as QVariant text. tradeAbove and holdingAbove compare prices to
 * choose red rows, and holdingTinted names the coloured columns. TStockGridModel calls all of them
 * for each cell.
 */
#include "stockcells.h"

#include "stocks/moneytext.h"

#include "storage/money.h"

#include <QDate>

using StockCells::RowValue;

namespace {

Money money(const RowValue &row, QStringView field)
{
    return row(field).value<Money>();
}

bool is(QStringView field, std::initializer_list<QStringView> names)
{
    for (QStringView name : names) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// "###,##0.00" and the like: empty for a value that shows as zero.
QString unlessZero(Money value, int decimals, const QString &suffix = {})
{
    // Tests the rounded value, so 0.004 shown with two decimals counts as zero and comes out
    // empty.
    const QString text = value.toGroupedString(decimals);
    return value.rounded(decimals).isZero() ? QString() : text + suffix;
}

QString plain(const QVariant &value)
{
    // A null value shows as an empty cell, whatever its type.
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy.MM.dd"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("yyyy.MM.dd"));
    if (value.typeId() == qMetaTypeId<Money>())
        return value.value<Money>().toString(4, true);
    return value.toString();
}

} // namespace

namespace StockCells {

QString cashText(QStringView field, const RowValue &row)
{
    if (is(field, {u"DNum", u"CNum"}))
        return unlessZero(money(row, field), 2);
    return plain(row(field));
}

QString tradeText(QStringView field, const RowValue &row)
{
    if (is(field, {u"IoRate"})) {
        const Money avg = money(row, u"AvgPrice");
        // With no CVol or a zero average price there is no rate, which also avoids dividing by
        // zero.
        if (row(u"CVol").toLongLong() <= 0 || avg.isZero())
            return {};
        // For example, a price of 11.00 over an AvgPrice of 10.00 gives 1.00 over 10.00, shown as
        // 10.0%. An empty result from ratio leaves the cell blank.
        const std::optional<Money> rate = MoneyText::ratio(money(row, u"price") - avg, avg, 100, 1);
        return rate ? rate->toGroupedString(1) + u'%' : QString();
    }
    if (is(field, {u"Fee", u"DNum", u"CNum", u"IoSum"}))
        return unlessZero(money(row, field), 2);
    if (is(field, {u"BaseFeeRate"}))
        return unlessZero(money(row, field), 2, QStringLiteral("%"));
    if (is(field, {u"price", u"AvgPrice"}))
        return unlessZero(money(row, field), 3);
    const QString text = plain(row(field));
    // Any other trade field whose text is exactly "0", such as a zero count, is shown empty.
    return text == u"0" ? QString() : text;
}

QString holdingsText(QStringView field, const RowValue &row)
{
    if (is(field, {u"StkRate", u"FloatPercent"}))
        return unlessZero(money(row, field), 1, QStringLiteral("%"));
    if (is(field, {u"UsedFund", u"FloatIO", u"NetVal", u"TargetPrice", u"StopPrice"}))
        return unlessZero(money(row, field), 2);
    if (is(field, {u"CurPrice", u"MeanPrice"}))
        return unlessZero(money(row, field), 3);
    return plain(row(field));
}

QString yearText(QStringView field, const RowValue &row)
{
    if (is(field, {u"yyyy", u"ActNo"}))
        return plain(row(field));
    if (is(field, {u"IoRate"})) {
        const Money end = money(row, u"EndNum");
        // A zero EndNum leaves nothing to divide by, so the stored IoRate is shown as it is.
        if (end.isZero())
            return plain(row(field));
        return MoneyText::percent(MoneyText::ratio(money(row, u"IoSum"), end, 100, 2).value_or(Money()));
    }
    // Every other year field, year and account excepted, is formatted through MoneyText::amount as
    // Money.
    return MoneyText::amount(money(row, field));
}

QString feeText(QStringView field, const RowValue &row)
{
    if (is(field, {u"StampTaxRate", u"StdFeeRate", u"MinFee", u"CNOFee", u"AuxFee", u"OtherFee"}))
        return unlessZero(money(row, field), 3);
    return plain(row(field));
}

bool tradeAbove(const RowValue &row)
{
    // Equal prices are not above, so a trade at break-even stays black.
    return money(row, u"price") > money(row, u"AvgPrice");
}

bool holdingAbove(const RowValue &row)
{
    return money(row, u"CurPrice") > money(row, u"MeanPrice");
}

bool holdingTinted(QStringView field)
{
    return is(field, {u"FloatIO", u"CurPrice"});
}

} // namespace StockCells
