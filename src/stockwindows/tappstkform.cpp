/*
 * Records bonus shares for a held code. The constructor adds the rate, shares and date rows below
 * the code and name rows, then connects its reactions. A rate change proposes the shares from the
 * first held position of the code. check needs a rate, unless the row is being modified, and a
 * code. save writes a bonus trade row with the default fee standard and no price or cash, adding
 * it or replacing the modified row as the context says.
 */
#include "tappstkform.h"

#include "entryfigures.h"
#include "entrywriter.h"

#include "stocks/stockkinds.h"

#include "language/language.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

TAppStkForm::TAppStkForm(EntryContext context, QWidget *parent)
    : TCodeForm("AppStkForm", std::move(context), EntryLookups::heldItems(context.book), parent)
{
    m_rate = addMoney("edtRate", 3, 0.1);
    m_shares = addShares("edtVol", 100);
    addDate("dtpDate");
    finish();

    // A modified row fills only the shares, and its rate box stays 0. That is why check lets a
    // zero rate pass while modifying.
    if (const auto &fill = m_context.modify)
        m_shares->setValue(int(fill->shares));
    connect(m_code, &QComboBox::currentTextChanged, this, [this] {
        // A code with no quote row clears the name, so the name of the previous code does not
        // stay.
        if (!showQuoteName())
            m_name->clear();
    });
    connect(m_rate, &QDoubleSpinBox::valueChanged, this, &TAppStkForm::rateChanged);
}

void TAppStkForm::rateChanged()
{
    const Money rate = moneyOf(m_rate);
    // A rate of 0 or below leaves the shares as they are. The rate is first rounded to the box's
    // three decimals.
    if (rate > Money())
        m_shares->setValue(int(EntryFigures::perTen(EntryLookups::firstHeldShares(m_context.book, code()), rate)));
}

TEntryForm::Problem TAppStkForm::check() const
{
    // A modified row brings its shares but not its rate.
    if (moneyOf(m_rate) <= Money() && !m_context.ModifyMode())
        return {LangStr(u"RedShareNotFill"), m_rate};
    if (code().isEmpty())
        return {LangStr(u"RedShareNotFill"), m_code};
    return {};
}

bool TAppStkForm::save()
{
    TradeEntry entry;
    entry.actNo = m_context.actNo;
    entry.tranType = StockKinds::Bonus.toString();
    entry.stdName = StockKinds::DefaultStd.toString();
    entry.date = tranDate();
    entry.code = code();
    entry.name = m_name->text().trimmed();
    entry.dVol = m_shares->value();
    return EntryWriter::saveTrade(m_context.data, entry, m_context.ModifyMode());
}
