/*
 * Recomputes holdings from the trade journal. run first adds a holdings row for any selected
 * (account, code) found in the trades, zeroes Vol and UsedFund, and groups the selected trades by
 * (account, code). Then, for the first holdings row of each key with nonzero net shares, it looks
 * up the quote, runs the cost method over that key's trades, and writes shares, cost, break-even,
 * net value and profit. heldShares reads the result back.
 */
#include "holdingsrebuild.h"

#include "accountselection.h"
#include "stockkinds.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QHash>
#include <QSet>

namespace {

using HoldingKey = HoldingsRebuild::HoldingKey;

// Trades grouped by (account, code) in journal order, with each key's net share count.
struct Journal
{
    QHash<HoldingKey, std::vector<TradeRow>> rows;
    QHash<HoldingKey, qint64> shares;
};

Journal journalByHolding(std::vector<TradeRow> trades)
{
    Journal journal;
    for (TradeRow &row : trades) {
        const HoldingKey key{row.actNo, row.code};
        // Bought shares (DVol) add and sold shares (CVol) subtract; e.g. buying 500 and then
        // selling 200 leaves 300.
        journal.shares[key] += row.dVol - row.cVol;
        journal.rows[key].push_back(std::move(row));
    }
    return journal;
}

QVariant stored(Money value)
{
    return qint64(value.raw());
}

bool execute(const Tdm &data, const QString &statement)
{
    const QString error = sqlExec(data.handle(), statement);
    if (!error.isEmpty())
        qWarning().noquote() << "holdings:" << error;
    return error.isEmpty();
}

} // namespace

qint64 heldShares(const Tdm &data, int actNo, const QString &code)
{
    if (!data.StkStock->isActive())
        return 0;
    // Takes the first stored row of the pair, which is the same row run writes its figures to.
    SqlStmt select(data.handle(), QStringLiteral("SELECT Vol FROM %1 WHERE ActNo = ? AND Code = ? ORDER BY rowid LIMIT 1")
                                      .arg(data.StkStock->sqlName()));
    select.bindAll({actNo, code});
    return select.next() ? select.intValue(0) : 0;
}

HoldingsRebuild::HoldingsRebuild(Tdm &data, const PortfolioSettings &settings)
    : m_data(data), m_settings(settings), m_fees(FeeSchedule::load(data), settings)
{
}

RebuildOutcome HoldingsRebuild::run(const AccountSelection &selection, const QDateTime &now)
{
    RebuildOutcome outcome;
    TGnTbl *stock = m_data.StkStock;
    // Both tables must be open; otherwise nothing changes and the outcome reports no holdings.
    if (!stock->isActive() || !m_data.StkTrans->isActive() || !stock->checkBrowseMode())
        return outcome;
    const QString &filter = selection.CurActFilter();
    const QString holdings = stock->sqlName();
    // Zeroing every row, including other accounts' rows, ensures a code that was fully sold or is
    // outside the selection shows no shares. If either step fails, the rebuild stops after
    // refreshing the table.
    if (!addMissingRows(filter) || !execute(m_data, QStringLiteral("UPDATE %1 SET Vol = 0, UsedFund = 0").arg(holdings))) {
        stock->refresh();
        return outcome;
    }
    const Journal journal = journalByHolding(readTrades(m_data, filter));
    SqlStmt quote(m_data.handle(), QStringLiteral("SELECT name, close FROM %1 WHERE code = ?").arg(m_data.Stock->sqlName()));
    SqlStmt write(m_data.handle(), QStringLiteral("UPDATE %1 SET Vol = ?, Name = coalesce(?, Name), CurPrice = ?, "
                                                  "UsedFund = ?, MeanPrice = ?, NetVal = ?, FloatIO = ?, "
                                                  "AvgPrice = ?, FloatPercent = ? WHERE rowid = ?").arg(holdings));
    const QDate today = now.date();
    for (const HoldingRow &row : holdingRows(filter)) {
        // A key with net zero shares keeps the zeroed Vol and UsedFund and is not counted.
        const qint64 vol = journal.shares.value(row.key);
        if (vol == 0)
            continue;
        const QString &code = row.key.second;
        // Without a quote the holding keeps the name and price it had.
        QVariant name;
        Money curPrice = row.curPrice;
        quote.reset();
        quote.bind(1, code);
        if (m_data.Stock->isActive() && quote.next()) {
            name = quote.value(0);
            curPrice = Money::fromRaw(quote.intValue(1));
        }
        // A key reaches here only with nonzero shares, and only keys present in the journal have
        // shares, so constFind always finds an entry.
        const CostRun run = runCost(*journal.rows.constFind(row.key), code, today, std::nullopt, m_settings.costMethod);
        const Figures figures = value(code, vol, run, curPrice, today, &outcome.feeRateMissing);
        write.reset();
        // A NULL name keeps the stored Name through coalesce in the update.
        write.bindAll({vol, name, stored(curPrice), stored(figures.usedFund), stored(figures.meanPrice),
                       stored(figures.netVal), stored(figures.floatIo), stored(figures.avgPrice),
                       stored(figures.floatPercent), row.rowid});
        if (!write.exec())
            qWarning().noquote() << "holdings:" << write.error();
        ++outcome.holdings;
    }
    stock->refresh();
    return outcome;
}

std::vector<HoldingsRebuild::HoldingRow> HoldingsRebuild::holdingRows(const QString &filter) const
{
    std::vector<HoldingRow> rows;
    QSet<HoldingKey> seen;
    SqlStmt select(m_data.handle(), QStringLiteral("SELECT rowid, ActNo, Code, CurPrice FROM %1 WHERE %2 "
                                                   "ORDER BY Code, rowid").arg(m_data.StkStock->sqlName(), filter));
    while (select.next()) {
        HoldingRow row{select.intValue(0), {int(select.intValue(1)), select.value(2).toString()},
                       Money::fromRaw(select.intValue(3))};
        // Only the first row of an (account, code) carries the holding.
        if (!seen.contains(row.key)) {
            seen.insert(row.key);
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

bool HoldingsRebuild::addMissingRows(const QString &filter)
{
    // Only the selected accounts' trades get rows. EXCEPT compares empty codes as
    // equal, so a row without a code is not added again on every rebuild.
    return execute(m_data, QStringLiteral("INSERT INTO %1 (Code, ActNo) SELECT code, ActNo FROM %2 WHERE %3 "
                                          "EXCEPT SELECT Code, ActNo FROM %1")
                               .arg(m_data.StkStock->sqlName(), m_data.StkTrans->sqlName(), filter));
}

HoldingsRebuild::Figures HoldingsRebuild::value(const QString &code, qint64 vol, const CostRun &run,
                                                Money curPrice, QDate today, bool *feeRateMissing) const
{
    Figures figures;
    figures.usedFund = run.costOf(vol);
    // Break-even: the price at which selling everything, fee included, returns the cost.
    const Money fee1 = valuationFee(code, vol, figures.usedFund / vol, today, feeRateMissing);
    // The fee is computed twice. The first is priced at plain cost per share and the second at
    // cost plus that fee per share, so it reflects the higher selling price. E.g. cost 10,000 over
    // 1,000 shares prices fee1 at 10.00; if fee1 is 5, fee2 is priced at 10.005.
    const Money fee2 = valuationFee(code, vol, (figures.usedFund + fee1) / vol, today, feeRateMissing);
    figures.meanPrice = (figures.usedFund + fee2) / vol;
    const Money fee3 = valuationFee(code, vol, curPrice, today, feeRateMissing);
    // Net value is the proceeds at the current price less the fee of selling everything, rounded
    // to two places.
    figures.netVal = (curPrice * vol - fee3).rounded(2);
    figures.floatIo = (figures.netVal - figures.usedFund).rounded(2);
    figures.avgPrice = figures.usedFund / vol;
    // A holding that cost nothing has no profit rate; a stale rate would mislead.
    if (!figures.usedFund.isZero())
        figures.floatPercent = (figures.floatIo / figures.usedFund) * 100;
    return figures;
}

Money HoldingsRebuild::valuationFee(const QString &code, qint64 vol, Money price, QDate today,
                                    bool *feeRateMissing) const
{
    // Valuations pass the shares as vol2 and use the default fee standard. A missing row flags the
    // outcome and counts as a fee of 0.
    const std::optional<Money> fee = m_fees.calFee(code, 0, StockKinds::DefaultStd.toString(), price, vol, today);
    if (!fee)
        *feeRateMissing = true;
    return fee.value_or(Money());
}
