/*
 * Drives the stock window's state over the shared Tdm tables. selectItem narrows the trade and
 * cash journals and the yearly records to the chosen item's filter. btnPromptClick then rebuilds
 * the holdings, recomputes the summary figures, updates the labels and refills the grouped grid
 * from them. The other handlers pass the tables, the selection and the settings to free functions
 * and report through the shared prompts.
 */
#include "stockbook.h"

#include "costbasis.h"
#include "feecalc.h"
#include "holdingsrebuild.h"

#include "storage/tdm.h"

StockBook::StockBook(Tdm &data) : m_data(data), m_grouped(data) {}

void StockBook::selectItem(const QString &name, const QDateTime &now)
{
    const QString &filter = m_selection.GetFilter(m_data, name);
    for (TGnTbl *journal : {m_data.StkTrans, m_data.StkCash}) {
        journal->setIndexFieldNames(QStringLiteral("TranDate"));
        journal->setFilter(filter);
        journal->setFiltered(true);
        journal->last();
    }
    m_data.YearRec->setFilter(filter);
    m_data.YearRec->setFiltered(true);
    btnPromptClick(now);
}

void StockBook::btnPromptClick(const QDateTime &now, bool summaryOnly)
{
    if (!summaryOnly) {
        const RebuildOutcome outcome = HoldingsRebuild(m_data, m_settings).run(m_selection, now);
        if (outcome.feeRateMissing)
            m_prompts.tell(FeeCalc::missingRateText());
    }
    // The summary is computed after the rebuild, and the grid fill needs its total assets, so
    // these steps must keep this order.
    m_figures = SummaryFigures::compute(m_data, m_selection, now.date());
    m_labels.update(m_figures);
    if (!summaryOnly)
        m_grouped.fill(m_selection, m_figures.totalAssets());
}

TradeTotals StockBook::showTrans(const TradeFilter &filter, QDate today)
{
    return ::showTrans(m_data, m_selection, filter, today);
}

Money StockBook::calFee(QStringView code, qint64 vol1, const QString &stdName, Money price, qint64 vol2,
                        QDate date) const
{
    // The fee schedule is loaded anew on each call, so edits to the fee table show in the next
    // preview.
    const std::optional<Money> fee
        = FeeCalc(FeeSchedule::load(m_data), m_settings).calFee(code, vol1, stdName, price, vol2, date);
    if (!fee)
        m_prompts.tell(FeeCalc::missingRateText());
    return fee.value_or(Money());
}

Money StockBook::saleCost(QStringView code, qint64 volume, QDate date, Money fee) const
{
    return saleCostPerShare(m_data, code, volume, date, m_settings.costMethod, fee);
}

UndoOutcome StockBook::undoTrade()
{
    return ::undoTrade(*m_data.StkTrans, m_prompts);
}

UndoOutcome StockBook::undoCash()
{
    return ::undoCash(*m_data.StkCash, m_prompts);
}
