/*
 * Pure arithmetic behind the entry windows' previews. It works on Money, so amounts stay exact
 * until display.
 */
#include "entryfigures.h"

#include "stocks/moneytext.h"

namespace EntryFigures {

Buy buy(Money price, qint64 shares, Money fee)
{
    Buy figures;
    figures.settlement = fee + price * shares;
    if (shares > 0 && price > Money())
        figures.breakEven = (fee + fee + price * shares) / shares;
    if (figures.settlement != fee && price > Money())
        figures.feeRate = MoneyText::ratio(fee, figures.settlement - fee, 200, 4);
    return figures;
}

qint64 affordableShares(Money cash, Money price)
{
    if (cash <= Money() || price <= Money())
        return 0;
    // Dividing raw by raw cancels the scale, then the result is rounded down to a lot: 2550 of
    // cash at 10 gives 255, then 200.
    return cash.raw() / price.raw() / 100 * 100;
}

Sale sale(Money price, qint64 shares, Money fee, Money cost, bool modifyMode)
{
    Sale figures;
    figures.profitPerShare = price - cost;
    if (price > Money())
        figures.settlement = price * shares - fee;
    figures.profit = (price - cost) * shares;
    if (shares > 0)
        figures.profitPerShare = figures.profit / shares;
    if (price <= Money())
        return figures;
    const Money costWithoutFee = shares > 0 ? cost - fee / shares : cost;
    if (shares > 0 && (modifyMode || !costWithoutFee.isZero()))
        figures.profitRate = MoneyText::ratio(figures.profitPerShare, costWithoutFee, 100, 4);
    else if (shares <= 0 && cost > Money())
        figures.profitRate = MoneyText::ratio(figures.profitPerShare, cost, 100, 4);
    return figures;
}

qint64 perTen(qint64 held, Money ratePer10)
{
    if (held <= 0 || ratePer10 <= Money())
        return 0;
    // The product is still scaled, so dividing by ten times Money::Scale gives whole shares: 3 per
    // ten on 105 shares gives 31.
    return (ratePer10 * held).raw() / (10 * Money::Scale);
}

Money amountOf(Money price, qint64 shares)
{
    return price > Money() && shares > 0 ? price * shares : Money();
}

} // namespace EntryFigures
