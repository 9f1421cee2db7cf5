/*
 * Two layers for windows about one security. TCodeForm adds the code and name rows, prefills them
 * when modifying, and provides code lookup, the quote name and the common trade check. TFeeForm
 * adds price, shares, fee standard and fee. Its connectReactions sends code changes to codeChanged
 * and value changes to valuesChanged, which computes the fee through the book and calls the
 * subclass's showFigures. m_filling stops the reactions from firing while the window writes its
 * own boxes.
 */
#include "tcodeform.h"

#include "stocks/stockbook.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

TCodeForm::TCodeForm(const char *name, EntryContext context, const QStringList &codes, QWidget *parent)
    : TEntryForm(name, std::move(context), parent)
{
    m_code = addCodes("edtCode", codes);
    m_name = addText("edtName");
    if (const auto &fill = m_context.modify) {
        // setEditText fires currentTextChanged, but no reaction is connected while the base
        // constructor runs, so prefilling proposes nothing.
        m_code->setEditText(fill->code);
        m_name->setText(fill->name);
    }
}

QString TCodeForm::code() const
{
    // The combo's text goes through EntryLookups::codeOf rather than being used as it stands.
    return EntryLookups::codeOf(m_code->currentText());
}

std::optional<EntryLookups::Quote> TCodeForm::showQuoteName()
{
    auto quote = EntryLookups::quote(m_context.data, code());
    if (quote)
        m_name->setText(quote->name);
    return quote;
}

TEntryForm::Problem TCodeForm::checkTrade(const QString &message, QDoubleSpinBox *price, QSpinBox *shares) const
{
    // Checked in order price, shares, code, so the first empty box gets the focus.
    if (moneyOf(price) <= Money())
        return {message, price};
    if (shares->value() <= 0)
        return {message, shares};
    if (code().isEmpty())
        return {message, m_code};
    return {};
}

TFeeForm::TFeeForm(const char *name, EntryContext context, const QStringList &codes, QWidget *parent)
    : TCodeForm(name, std::move(context), codes, parent)
{
}

void TFeeForm::addFeeRows()
{
    m_price = addMoney("edtPrice", 3, 0.01);
    m_shares = addShares("edtVol", 100);
    m_standard = addChoice("cbFeeStd", EntryLookups::feeStandards(m_context.data));
    m_fee = addMoney("edtFee", 2, 1);
    if (const auto &fill = m_context.modify) {
        setMoney(m_price, fill->price);
        m_shares->setValue(int(fill->shares));
        setMoney(m_fee, fill->fee);
        // The stored fee also becomes m_computedFee, so fee() keeps its full precision while the
        // box still shows it rounded.
        m_computedFee = fill->fee;
    }
    connect(m_fee, &QDoubleSpinBox::valueChanged, this, [this] {
        // A user edit of the fee refreshes the previews without computing the fee again; when
        // valuesChanged writes the fee, m_filling holds this back.
        if (!m_filling)
            showFigures();
    });
}

void TFeeForm::connectReactions()
{
    connect(m_code, &QComboBox::currentTextChanged, this, &TFeeForm::codeChanged);
    // Leaving the fee standard proposes anew, as a new code does.
    connect(m_standard, &QComboBox::activated, this, &TFeeForm::codeChanged);
    connect(m_price, &QDoubleSpinBox::valueChanged, this, &TFeeForm::valuesChanged);
    connect(m_shares, &QSpinBox::valueChanged, this, &TFeeForm::valuesChanged);
    connect(m_date, &QDateEdit::dateChanged, this, &TFeeForm::valuesChanged);
}

void TFeeForm::codeChanged()
{
    if (m_filling)
        return;
    {
        // Clearing and setting price and shares below fire valuesChanged, which returns at once
        // under the flag. One valuesChanged runs after the rollback restores it.
        QScopedValueRollback filling(m_filling, true);
        // A modification keeps its prefilled name, price and shares; the quote may only replace
        // the name.
        if (!m_context.ModifyMode()) {
            m_name->clear();
            m_price->setValue(0);
            m_shares->setValue(0);
        }
        const auto quote = showQuoteName();
        if (quote && !m_context.ModifyMode()) {
            setMoney(m_price, quote->close);
            m_shares->setValue(int(proposedShares(quote->close)));
        }
    }
    valuesChanged();
}

void TFeeForm::valuesChanged()
{
    if (m_filling)
        return;
    const Money price = moneyOf(m_price);
    Money computed;
    // A fee-free kind, a zero price or no shares give a fee of 0.
    if (!feeFree() && price > Money() && m_shares->value() > 0)
        computed = m_context.book.calFee(code(), m_shares->value(), m_standard->currentText(), price, 0, tranDate());
    {
        // Writing the fee box would fire its own reaction; the flag stops that, so showFigures
        // runs once, below.
        QScopedValueRollback filling(m_filling, true);
        m_computedFee = computed;
        setMoney(m_fee, computed);
    }
    showFigures();
}

Money TFeeForm::fee() const
{
    // For example, a computed fee of 5.1234 shows as 5.12. While the box reads 5.12 the fee is
    // 5.1234, and once the user types 5.13 it is 5.13.
    return moneyOf(m_fee, m_computedFee);
}
