/*
 * One window serves both cash movements. m_deposit, fixed by TIncCashForm or TDecCashForm, decides
 * the sign of the preview, the message check shows, the cash column save fills and the kind
 * stored. The capital box starts ticked and chooses deposit or withdrawal over transfer in or out.
 * Every amount change refreshes the new balance.
 */
#include "tcashmoveform.h"

#include "entrywriter.h"
#include "stockmessages.h"

#include "stocks/stockkinds.h"

#include "language/language.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>

TCashMoveForm::TCashMoveForm(const char *name, bool deposit, EntryContext context, QWidget *parent)
    : TEntryForm(name, std::move(context), parent), m_deposit(deposit)
{
    // Two decimals, stepping by 1000.
    m_amount = addMoney("edtAmount", 2, 1000);
    addDate("dtpDate");
    m_remark = addText("edtRemark");
    m_capital = new QCheckBox(this);
    m_capital->setObjectName(QStringLiteral("chkCapital"));
    m_capital->setChecked(true);
    // The box is added straight to the form, so it gets a whole row and no buddy label.
    m_form->addRow(m_capital);
    finish();
    connect(m_amount, &QDoubleSpinBox::valueChanged, this, &TCashMoveForm::showFigures);
}

void TCashMoveForm::showFigures()
{
    const Money amount = moneyOf(m_amount);
    // A withdrawal lowers the previewed balance by the amount, and a deposit raises it.
    showNewBalance(m_deposit ? amount : -amount, true);
}

TEntryForm::Problem TCashMoveForm::check() const
{
    if (moneyOf(m_amount) > Money())
        return {};
    return {m_deposit ? stockMsg(u"IncCashNotFill") : LangStr(u"TakeNotFill"), m_amount};
}

bool TCashMoveForm::save()
{
    using namespace StockKinds;
    const bool capital = m_capital->isChecked();
    CashEntry entry;
    entry.actNo = m_context.actNo;
    entry.date = tranDate();
    (m_deposit ? entry.dNum : entry.cNum) = moneyOf(m_amount);
    // Four outcomes: deposit and ticked gives Deposit, deposit and unticked gives TransferIn, and
    // the same holds for Withdrawal and TransferOut.
    entry.tranType = (m_deposit ? (capital ? Deposit : TransferIn) : (capital ? Withdrawal : TransferOut)).toString();
    entry.desc = m_remark->text().trimmed();
    return EntryWriter::saveCash(m_context.data, entry);
}

TIncCashForm::TIncCashForm(EntryContext context, QWidget *parent)
    : TCashMoveForm("IncCashForm", true, std::move(context), parent)
{
}

TDecCashForm::TDecCashForm(EntryContext context, QWidget *parent)
    : TCashMoveForm("DecCashForm", false, std::move(context), parent)
{
}
