/*
 * Supports the trade journal's modify and undo actions. modifyPrefill reads the current trade row,
 * picks the entry window by trade kind, and fills that window's fields, deriving profit or the
 * rights ratio from stored amounts. undoTrade and undoCash delete the current row, asking first
 * unless it is empty, and report whether a rebuild should follow.
 */
#include "journaledit.h"

#include "holdingsrebuild.h"
#include "moneytext.h"
#include "stockkinds.h"

#include "storage/sqlstmt.h"
#include "storage/tdm.h"

using StockKinds::TranKind;

namespace {

Money moneyOf(const TDataSet &rows, QStringView field)
{
    return rows.value(field).value<Money>();
}

qint64 countOf(const TDataSet &rows, QStringView field)
{
    return rows.value(field).toLongLong();
}

void prefillBuy(const TDataSet &row, ModifyPrefill &fill)
{
    fill.shares = countOf(row, u"DVol");
    fill.amount = moneyOf(row, u"CNum");
    if (fill.shares != 0)
        fill.breakEven = (fill.amount + fill.fee) / fill.shares;
    fill.feeRate = MoneyText::ratio(fill.fee, fill.amount - fill.fee, 200, 4);
}

void prefillSale(const TDataSet &row, ModifyPrefill &fill)
{
    fill.shares = countOf(row, u"CVol");
    fill.amount = moneyOf(row, u"DNum");
    fill.oldAvgPrice = moneyOf(row, u"AvgPrice");
    fill.profitPerShare = fill.price - fill.oldAvgPrice;
    fill.profitRate = MoneyText::ratio(fill.profitPerShare, fill.oldAvgPrice, 100, 4);
    // Profit per share is the sale price less the stored cost per share. E.g. 300 shares sold at
    // 12 with cost 10 give 2 per share, a rate of 20.0000 and a profit of 600.
    fill.profit = fill.profitPerShare * fill.shares;
}

void prefillRights(const Tdm &data, const TDataSet &row, ModifyPrefill &fill)
{
    fill.shares = countOf(row, u"DVol");
    fill.amount = moneyOf(row, u"CNum");
    // The holdings table already includes the issued shares, so subtracting them gives the base
    // they were issued on. E.g. 1,300 held after 300 issued gives 1,000 and a rate of 3 per 10.
    fill.oldBaseVol = heldShares(data, row.value(u"ActNo").toInt(), fill.code) - fill.shares;
    fill.ratePer10 = MoneyText::ratio(Money::fromInt(fill.shares), Money::fromInt(fill.oldBaseVol), 10, 4);
}

void prefillDividend(const TDataSet &row, ModifyPrefill &fill)
{
    fill.amount = moneyOf(row, u"DNum");
    // Shares are recovered as the amount over the per-share dividend, rounded to a whole number
    // and taken from the raw Money value. A zero price leaves shares at 0.
    if (const auto shares = MoneyText::ratio(fill.amount, fill.price, 1, 0))
        fill.shares = shares->raw() / Money::Scale;
}

} // namespace

QString ModifyPrefill::caption(const QString &formCaption)
{
    return QStringLiteral("修改 [") + formCaption + u']';
}

std::optional<ModifyPrefill> modifyPrefill(const Tdm &data)
{
    const TGnTbl &row = *data.StkTrans;
    if (!row.isActive() || row.recNo() < 0)
        return std::nullopt;
    ModifyPrefill fill;
    fill.date = row.value(u"TranDate").toDate();
    fill.code = row.text(u"code");
    fill.name = row.text(u"name");
    fill.price = moneyOf(row, u"price");
    fill.fee = moneyOf(row, u"Fee");
    switch (StockKinds::tranKind(row.text(u"TranType"))) {
    case TranKind::Buy:
        fill.form = EntryForm::BuyIn;
        prefillBuy(row, fill);
        break;
    case TranKind::Sale:
        fill.form = EntryForm::SaleOut;
        prefillSale(row, fill);
        break;
    case TranKind::Rights:
        fill.form = EntryForm::InsStk;
        prefillRights(data, row, fill);
        break;
    case TranKind::Bonus:
        fill.form = EntryForm::AppStk;
        fill.shares = countOf(row, u"DVol");
        break;
    case TranKind::Dividend:
        fill.form = EntryForm::StkCash;
        prefillDividend(row, fill);
        break;
    case TranKind::Other:
        return std::nullopt;
    }
    fill.OldFeeSum = fill.amount;
    return fill;
}

UndoOutcome undoTrade(TGnTbl &trans, const StockPrompts &prompts)
{
    UndoOutcome outcome;
    if (!trans.isActive() || trans.recNo() < 0)
        return outcome;
    // A row that moved no shares and no cash is a slip: it goes without a question.
    // Cash counts, so a dividend below 0.01 a share is never taken for one.
    const bool empty = moneyOf(trans, u"price") < Money::fromRaw(100)
                       && countOf(trans, u"DVol") + countOf(trans, u"CVol") <= 0
                       && moneyOf(trans, u"DNum").isZero() && moneyOf(trans, u"CNum").isZero();
    if (empty) {
        outcome.deleted = trans.remove();
        // Only this empty case sets rebuild; a confirmed deletion below does not.
        outcome.rebuild = true;
        return outcome;
    }
    const QString question = QStringLiteral("\n您真的要撤消") + trans.text(u"TranDate").left(10) + u'【'
                             + trans.text(u"code") + u' ' + trans.text(u"name") + QStringLiteral("】 的交易吗？\n ");
    if (prompts.agrees(question))
        outcome.deleted = trans.remove();
    return outcome;
}

UndoOutcome undoCash(TGnTbl &cash, const StockPrompts &prompts)
{
    UndoOutcome outcome;
    if (!cash.isActive() || cash.recNo() < 0)
        return outcome;
    // The two amounts are added, so a row whose total is 0 or below counts as empty and is removed
    // without a question.
    if (moneyOf(cash, u"DNum") + moneyOf(cash, u"CNum") > Money()) {
        if (prompts.agrees(QStringLiteral("\n资金存取的内容不为空。您真的要撤消吗？\n ")))
            outcome.deleted = cash.remove();
    } else {
        outcome.deleted = cash.remove();
        outcome.rebuild = true;
    }
    // Runs whether or not a row was removed.
    cash.last();
    return outcome;
}
