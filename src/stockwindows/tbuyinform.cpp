#include "tbuyinform.h"

#include "entryfigures.h"
#include "entrywriter.h"

#include "stocks/stockkinds.h"

#include "language/language.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace {

// Buy, subscription, allotment: the language file names them; only a buy pays a fee.
const QStringList Categories{QStringLiteral("cbCategory0"), QStringLiteral("cbCategory1"),
                             QStringLiteral("cbCategory2")};

} // namespace

TBuyInForm::TBuyInForm(EntryContext context, QWidget *parent)
    : TFeeForm("BuyInForm", std::move(context), EntryLookups::quoteItems(context.data), parent)
{
    m_category = addChoice("cbCategory", Categories);
    addFeeRows();
    m_settlement = addShown("edtSettle");
    m_breakEven = addShown("edtBreakEven");
    m_feeRate = addShown("edtFeeRate");
    addDate("dtpDate");
    finish();

    connect(m_code, &QComboBox::currentTextChanged, this, &TBuyInForm::codeChanged);
    connect(m_code->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (!m_name->text().isEmpty())
            m_price->setFocus();
    });
    for (QComboBox *box : {m_category, m_standard})
        connect(box, &QComboBox::currentIndexChanged, this, &TBuyInForm::valuesChanged);
    connect(m_standard, &QComboBox::activated, this, &TBuyInForm::codeChanged);
    connect(m_price, &QDoubleSpinBox::valueChanged, this, &TBuyInForm::valuesChanged);
    connect(m_shares, &QSpinBox::valueChanged, this, &TBuyInForm::valuesChanged);
    connect(m_date, &QDateEdit::dateChanged, this, &TBuyInForm::valuesChanged);
    if (m_context.ModifyMode())
        showFigures();
}

void TBuyInForm::codeChanged()
{
    if (m_filling)
        return;
    {
        QScopedValueRollback filling(m_filling, true);
        if (!m_context.ModifyMode()) {
            m_name->clear();
            m_price->setValue(0);
            m_shares->setValue(0);
        }
        const auto quote = showQuoteName();
        if (quote && !m_context.ModifyMode()) {
            setMoney(m_price, quote->close);
            m_shares->setValue(int(EntryFigures::affordableShares(m_context.lastBalance, quote->close)));
        }
    }
    valuesChanged();
}

void TBuyInForm::valuesChanged()
{
    if (!m_filling)
        computeFee(m_category->currentIndex() != 0);
}

void TBuyInForm::showFigures()
{
    const EntryFigures::Buy figures = EntryFigures::buy(moneyOf(m_price), m_shares->value(), fee());
    showAmount(m_settlement, figures.settlement, 2);
    showAmount(m_breakEven, figures.breakEven, 3);
    showAmount(m_feeRate, figures.feeRate, 2);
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
    entry.avgPrice = figures.breakEven.value_or(Money());
    entry.baseFeeRate = figures.feeRate.value_or(Money());
    if (m_context.codeTraded)
        m_context.codeTraded(traded);
    return EntryWriter::noteQuote(m_context.data, traded, entry.name, price)
           && EntryWriter::saveTrade(m_context.data, entry, m_context.ModifyMode());
}
