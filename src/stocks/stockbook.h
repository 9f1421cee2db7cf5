#pragma once

#include "accountselection.h"
#include "groupedholdings.h"
#include "journaledit.h"
#include "portfoliosettings.h"
#include "portfoliosummary.h"
#include "stockprompts.h"
#include "tradetotals.h"

#include "storage/money.h"

#include <QDateTime>

class TGnTbl;
class Tdm;

// The working state of the stock window without the window: the selection, the
// settings, the summary texts and the holdings grid, and the handlers of its
// buttons. The portfolio tables must be open (PortfolioTables::HandleStkAct).
class StockBook
{
public:
    explicit StockBook(Tdm &data);

    void setSettings(const PortfolioSettings &settings) { m_settings = settings; }
    [[nodiscard]] const PortfolioSettings &settings() const { return m_settings; }
    void setPrompts(StockPrompts prompts) { m_prompts = std::move(prompts); }

    // Selects the account or group shown as `name`: the trade and cash journals
    // and the yearly records show its rows (journals in date order, last row
    // current), and the holdings are rebuilt.
    void selectItem(const QString &name, const QDateTime &now);
    [[nodiscard]] const AccountSelection &selection() const { return m_selection; }

    // Rebuilds the holdings of the selection, recomputes the summary and refills
    // the holdings grid. With `summaryOnly` only the summary is recomputed. A
    // missing fee row is reported once.
    void btnPromptClick(const QDateTime &now, bool summaryOnly = false);
    [[nodiscard]] const SummaryFigures &figures() const { return m_figures; }
    [[nodiscard]] const SummaryLabels &labels() const { return m_labels; }
    // The holdings grid's rows: one per code of the selection.
    [[nodiscard]] TGnTbl *holdingsGrid() const { return m_grouped.table(); }

    // Narrows the trade journal for the trade page and sums it.
    [[nodiscard]] TradeTotals showTrans(const TradeFilter &filter, QDate today);

    // The fee of a trade as the entry windows preview it; a missing fee row is
    // reported and counts as 0.
    [[nodiscard]] Money calFee(QStringView code, qint64 vol1, const QString &stdName, Money price, qint64 vol2,
                               QDate date) const;
    // Cost per share of a sale over the trade rows the trade page shows, the
    // sale's fee included.
    [[nodiscard]] Money saleCost(QStringView code, qint64 volume, QDate date, Money fee) const;

    // Removes the current row of the trade or the cash journal, asking first
    // where a row holds something.
    UndoOutcome undoTrade();
    UndoOutcome undoCash();

private:
    Tdm &m_data;
    PortfolioSettings m_settings;
    StockPrompts m_prompts;
    AccountSelection m_selection;
    SummaryFigures m_figures;
    SummaryLabels m_labels;
    GroupedHoldings m_grouped;
};
