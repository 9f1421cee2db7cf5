#pragma once

#include "tentryform.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

// A deposit into or a withdrawal from the account's cash. With its box ticked
// it moves invested capital; unticked, it is a transfer.
class TCashMoveForm : public TEntryForm
{
    Q_OBJECT

protected:
    TCashMoveForm(const char *name, bool deposit, EntryContext context, QWidget *parent);

private:
    [[nodiscard]] Problem check() const override;
    bool save() override;
    void showFigures();

    bool m_deposit;
    QDoubleSpinBox *m_amount;
    QLineEdit *m_remark;
    QCheckBox *m_capital;
};

// "存款登记".
class TIncCashForm : public TCashMoveForm
{
    Q_OBJECT

public:
    TIncCashForm(EntryContext context, QWidget *parent = nullptr);
};

// "取款登记".
class TDecCashForm : public TCashMoveForm
{
    Q_OBJECT

public:
    TDecCashForm(EntryContext context, QWidget *parent = nullptr);
};
