/*
 * Records shares bought in a rights issue: price, rate per ten, shares, a settlement preview and
 * the date. A rate change proposes the shares from a held amount. Any price or shares change
 * refreshes the settlement, which is price times shares, and the new balance. check needs price,
 * shares and code. save stores a rights row with the default fee standard and the settlement as
 * the cash paid out.
 */
#include "tinsstkform.h"

#include "entryfigures.h"
#include "entrywriter.h"
#include "stockmessages.h"

#include "stocks/stockkinds.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

TInsStkForm::TInsStkForm(EntryContext context, QWidget *parent)
    : TCodeForm("InsStkForm", std::move(context), EntryLookups::heldItems(context.book), parent)
{
    m_price = addMoney("edtPrice", 3, 0.01);
    m_rate = addMoney("edtRate", 3, 0.1);
    m_shares = addShares("edtVol", 100);
    m_settlement = addShown("edtSettle");
    addDate("dtpDate");
    finish();

    if (const auto &fill = m_context.modify) {
        setMoney(m_price, fill->price);
        // A modified row without a rate shows 0.
        setMoney(m_rate, fill->ratePer10.value_or(Money()));
        m_shares->setValue(int(fill->shares));
    }
    // The reactions are connected only after the prefill, so prefilling does not start rateChanged
    // and overwrite the stored shares.
    connect(m_code, &QComboBox::currentTextChanged, this, [this] {
        if (!showQuoteName())
            m_name->clear();
    });
    connect(m_rate, &QDoubleSpinBox::valueChanged, this, &TInsStkForm::rateChanged);
    connect(m_price, &QDoubleSpinBox::valueChanged, this, &TInsStkForm::showFigures);
    connect(m_shares, &QSpinBox::valueChanged, this, &TInsStkForm::showFigures);
    // Shows the prefilled settlement, or zeros for a new entry.
    showFigures();
}

void TInsStkForm::rateChanged()
{
    const Money rate = moneyOf(m_rate);
    if (rate <= Money())
        return;
    // When modifying, the base is the modified row's oldBaseVol; otherwise it is the first held
    // position of the code.
    const qint64 held = m_context.modify ? m_context.modify->oldBaseVol
                                         : EntryLookups::firstHeldShares(m_context.book, code());
    m_shares->setValue(int(EntryFigures::perTen(held, rate)));
    // Setting the shares already refreshes the figures when their value changes; this call covers
    // a proposal equal to the old value.
    showFigures();
}

void TInsStkForm::showFigures()
{
    const Money amount = EntryFigures::amountOf(moneyOf(m_price), m_shares->value());
    showAmount(m_settlement, amount, 2);
    showNewBalance(-amount, true);
}

TEntryForm::Problem TInsStkForm::check() const
{
    return checkTrade(stockMsg(u"InsStkNotFill"), m_price, m_shares);
}

bool TInsStkForm::save()
{
    TradeEntry entry;
    entry.actNo = m_context.actNo;
    entry.tranType = StockKinds::Rights.toString();
    entry.stdName = StockKinds::DefaultStd.toString();
    entry.date = tranDate();
    entry.code = code();
    entry.name = m_name->text().trimmed();
    entry.price = moneyOf(m_price);
    entry.dVol = m_shares->value();
    // The stored cash matches the previewed settlement; no fee is added.
    entry.cNum = EntryFigures::amountOf(entry.price, entry.dVol);
    return EntryWriter::saveTrade(m_context.data, entry, m_context.ModifyMode());
}
