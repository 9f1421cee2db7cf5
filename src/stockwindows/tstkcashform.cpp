/*
 * Records a cash dividend: the amount per share times the share count gives the settlement, which
 * is shown with the new cash balance on each change and saved as a dividend trade of the account.
 * Choosing a code fills in the shares the account holds of it.
 */
#include "tstkcashform.h"

#include "entryfigures.h"
#include "entrywriter.h"
#include "stockmessages.h"

#include "stocks/holdingsrebuild.h"
#include "stocks/stockkinds.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

TStkCashForm::TStkCashForm(EntryContext context, QWidget *parent)
    : TCodeForm("StkCashForm", std::move(context), EntryLookups::heldItems(context.book), parent)
{
    m_dividend = addMoney("edtPrice", 4, 0.01);
    m_shares = addShares("edtVol", 100);
    m_settlement = addShown("edtSettle");
    addDate("dtpDate");
    finish();

    if (const auto &fill = m_context.modify) {
        setMoney(m_dividend, fill->price);
        // The prefill's share count is cast down to the int the spin box takes.
        m_shares->setValue(int(fill->shares));
    }
    connect(m_code, &QComboBox::currentTextChanged, this, &TStkCashForm::codeChanged);
    connect(m_dividend, &QDoubleSpinBox::valueChanged, this, &TStkCashForm::showFigures);
    connect(m_shares, &QSpinBox::valueChanged, this, &TStkCashForm::showFigures);
    showFigures();
}

void TStkCashForm::codeChanged()
{
    // The held shares are filled in only when showQuoteName reports success and the account holds
    // a nonzero number; otherwise the typed count stays.
    if (!showQuoteName())
        return;
    if (const qint64 held = heldShares(m_context.data, m_context.actNo, code()))
        m_shares->setValue(int(held));
}

void TStkCashForm::showFigures()
{
    const Money amount = EntryFigures::amountOf(moneyOf(m_dividend), m_shares->value());
    showAmount(m_settlement, amount, 2);
    showNewBalance(amount, false);
}

TEntryForm::Problem TStkCashForm::check() const
{
    const QString message = stockMsg(u"StkCashNotFill");
    // Each problem names the box to blame: first a dividend of zero or less, then a share count of
    // zero or less.
    if (moneyOf(m_dividend) <= Money())
        return {message, m_dividend};
    if (m_shares->value() <= 0)
        return {message, m_shares};
    return {};
}

bool TStkCashForm::save()
{
    TradeEntry entry;
    entry.actNo = m_context.actNo;
    entry.tranType = StockKinds::Dividend.toString();
    entry.stdName = StockKinds::DefaultStd.toString();
    entry.date = tranDate();
    entry.code = code();
    entry.name = m_name->text().trimmed();
    entry.price = moneyOf(m_dividend);
    entry.dNum = EntryFigures::amountOf(entry.price, m_shares->value());
    return EntryWriter::saveTrade(m_context.data, entry, m_context.ModifyMode());
}
