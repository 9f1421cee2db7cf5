/*
 * Records a buy, a subscription or an allotment. The constructor builds the category and the fee
 * rows, three read-only previews and the date, then connects TFeeForm's reactions. It also sends
 * category and standard changes to valuesChanged, so the fee is computed again. proposedShares and
 * feeFree feed TFeeForm's proposal and fee. showFigures turns price, shares and fee into the
 * settlement, break-even and fee-rate previews and the new balance. save notes the quote first and
 * writes the trade row only if that succeeds.
 */
#include "tbuyinform.h"

#include "entryfigures.h"
#include "entrywriter.h"

#include "stocks/stockkinds.h"

#include "language/language.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// Buy, subscription, allotment: the language file names them; only a buy pays a fee.
const QStringList Categories{QStringLiteral("cbCategory0"), QStringLiteral("cbCategory1"),
                             QStringLiteral("cbCategory2")};

} // namespace

TBuyInForm::TBuyInForm(EntryContext context, QWidget *parent)
    : TFeeForm("BuyInForm", std::move(context), EntryLookups::quoteItems(context.data), parent)
{
    // Index 0 must stay the buy, because feeFree treats every other index as paying no fee.
    m_category = addChoice("cbCategory", Categories);
    addFeeRows();
    m_settlement = addShown("edtSettle");
    m_breakEven = addShown("edtBreakEven");
    m_feeRate = addShown("edtFeeRate");
    addDate("dtpDate");
    finish();

    // This needs the price, shares, standard and date boxes to exist already, so it comes after
    // addFeeRows and addDate.
    connectReactions();
    connect(m_code->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The name is non-empty once the quote lookup or a modified row has filled it, and then
        // the price is the next box to fill.
        if (!m_name->text().isEmpty())
            m_price->setFocus();
    });
    connect(m_category, &QComboBox::currentIndexChanged, this, &TBuyInForm::valuesChanged);
    connect(m_standard, &QComboBox::currentIndexChanged, this, &TBuyInForm::valuesChanged);
    // A new entry keeps empty previews until a value changes, while a modified row shows its
    // figures at once.
    if (m_context.ModifyMode())
        showFigures();
}

qint64 TBuyInForm::proposedShares(Money close) const
{
    // The proposal uses the account's last balance, not the new balance shown.
    return EntryFigures::affordableShares(m_context.lastBalance, close);
}

bool TBuyInForm::feeFree() const
{
    return m_category->currentIndex() != 0;
}

void TBuyInForm::showFigures()
{
    const EntryFigures::Buy figures = EntryFigures::buy(moneyOf(m_price), m_shares->value(), fee());
    showAmount(m_settlement, figures.settlement, 2);
    showAmount(m_breakEven, figures.breakEven, 3);
    showAmount(m_feeRate, figures.feeRate, 2);
    // The settlement leaves the cash, so it is negated; with pays set, the modified row's old sum
    // is added back.
    showNewBalance(-figures.settlement, true);
}

TEntryForm::Problem TBuyInForm::check() const
{
    return checkTrade(LangStr(u"BuyNotFill"), m_price, m_shares);
}

bool TBuyInForm::save()
{
    const QString traded = code();
    const Money price = moneyOf(m_price);
    const EntryFigures::Buy figures = EntryFigures::buy(price, m_shares->value(), fee());
    TradeEntry entry;
    entry.actNo = m_context.actNo;
    entry.tranType = StockKinds::Buy.toString();
    entry.stdName = m_standard->currentText();
    entry.date = tranDate();
    entry.code = traded;
    entry.name = m_name->text().trimmed();
    entry.price = price;
    entry.dVol = m_shares->value();
    entry.fee = fee();
    entry.cNum = figures.settlement;
    // A break-even or fee rate that the figures could not give is stored as 0.
    entry.avgPrice = figures.breakEven.value_or(Money());
    entry.baseFeeRate = figures.feeRate.value_or(Money());
    // The callback is optional, and it hears the code before anything is written, even if writing
    // then fails.
    if (m_context.codeTraded)
        m_context.codeTraded(traded);
    // The && stops early: if the quote cannot be noted, no trade is saved and accept keeps the
    // window open.
    return EntryWriter::noteQuote(m_context.data, traded, entry.name, price)
           && EntryWriter::saveTrade(m_context.data, entry, m_context.ModifyMode());
}
