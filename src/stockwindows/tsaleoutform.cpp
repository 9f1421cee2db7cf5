/*
 * Records a sale of a code the account holds, and recomputes settlement, profit per share, profit
 * rate, profit and the new balance on every change through showFigures. The cost per share comes
 * from the stock book unless the user typed a nonzero one. m_filling marks the window's own writes
 * to the cost box, so those writes are not taken as typing. Saving narrows the trade table to the
 * account while it fixes the cost and builds the entry, then puts the table's filter back.
 */
#include "tsaleoutform.h"

#include "entryfigures.h"
#include "entrywriter.h"

#include "stocks/holdingsrebuild.h"
#include "stocks/moneytext.h"
#include "stocks/stockbook.h"
#include "stocks/stockkinds.h"

#include "language/language.h"
#include "storage/tdm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

TSaleOutForm::TSaleOutForm(EntryContext context, QWidget *parent)
    : TFeeForm("SaleOutForm", std::move(context), EntryLookups::heldItems(context.book), parent)
{
    // The name follows the chosen code, so it can be neither typed nor focused.
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::NoFocus);
    addFeeRows();
    m_settlement = addShown("edtSettle");
    m_cost = addMoney("edtCost", 3, 0.01);
    // Negative costs are allowed: the range runs from minus to plus the box's maximum.
    m_cost->setMinimum(-m_cost->maximum());
    m_profitPerShare = addShown("edtProfitPerShare");
    m_profitRate = addShown("edtProfitRate");
    m_profit = addShown("edtProfit");
    addDate("dtpDate");
    finish();

    // When modifying, the old cost per share is shown and counts as typed only if it is nonzero,
    // so a zero old cost lets the window propose one.
    if (const auto &fill = m_context.modify) {
        QScopedValueRollback filling(m_filling, true);
        setMoney(m_cost, fill->oldAvgPrice);
        m_computedCost = fill->oldAvgPrice;
        m_costTyped = !fill->oldAvgPrice.isZero();
    }
    connectReactions();
    connect(m_cost, &QDoubleSpinBox::valueChanged, this, [this] {
        if (m_filling)
            return;
        // Typed by the user: from now on the window keeps it (unless it is 0).
        m_costTyped = true;
        showFigures();
    });
    showFigures();
}

Money TSaleOutForm::cost() const
{
    return moneyOf(m_cost, m_computedCost);
}

qint64 TSaleOutForm::proposedShares(Money) const
{
    return heldShares(m_context.data, m_context.actNo, code());
}

void TSaleOutForm::proposeCost()
{
    // A typed cost is kept only while it is nonzero; a user who types 0 gets the proposal again on
    // the next change.
    if (m_costTyped && !cost().isZero())
        return;
    // Worked out by the stock book for the shares being sold, on the trade date, with the fee.
    m_computedCost = m_context.book.saleCost(code(), m_shares->value(), tranDate(), fee());
    QScopedValueRollback filling(m_filling, true);
    setMoney(m_cost, m_computedCost);
}

void TSaleOutForm::showFigures()
{
    proposeCost();
    const EntryFigures::Sale figures
        = EntryFigures::sale(moneyOf(m_price), m_shares->value(), fee(), cost(), m_context.ModifyMode());
    showAmount(m_settlement, figures.settlement, 2);
    showAmount(m_profitPerShare, figures.profitPerShare, 3);
    m_profitRate->setText(figures.profitRate ? MoneyText::percent(*figures.profitRate) : QString());
    showAmount(m_profit, figures.profit, 2);
    showNewBalance(figures.settlement, false);
}

TEntryForm::Problem TSaleOutForm::check() const
{
    return checkTrade(LangStr(u"SaleNotFill"), m_price, m_shares);
}

bool TSaleOutForm::save()
{
    TGnTbl &trans = *m_context.data.StkTrans;
    const QString condition = trans.filterCondition();
    const QVariantList binds = trans.filterBinds();
    // The cost is measured over the whole account, whatever the trade page shows.
    trans.setFilter(QStringLiteral("(ActNo = ?)"), {m_context.actNo});
    trans.setFiltered(true);
    proposeCost();
    const Money price = moneyOf(m_price);
    const EntryFigures::Sale figures
        = EntryFigures::sale(price, m_shares->value(), fee(), cost(), m_context.ModifyMode());
    TradeEntry entry;
    entry.actNo = m_context.actNo;
    entry.tranType = StockKinds::Sale.toString();
    entry.stdName = StockKinds::DefaultStd.toString();
    entry.date = tranDate();
    entry.code = code();
    entry.name = m_name->text().trimmed();
    entry.price = price;
    entry.cVol = m_shares->value();
    entry.fee = fee();
    entry.dNum = figures.settlement;
    entry.avgPrice = cost();
    // The fee's share of fee plus settlement, or zero when the ratio gives no value.
    entry.baseFeeRate = MoneyText::ratio(entry.fee, entry.fee + entry.dNum, 200, 4).value_or(Money());
    entry.ioSum = figures.profit;
    const bool saved = EntryWriter::saveTrade(m_context.data, entry, m_context.ModifyMode());
    trans.setFilter(condition, binds);
    // Filtering is switched back on only if there was a condition to restore.
    trans.setFiltered(!condition.isEmpty());
    return saved;
}
