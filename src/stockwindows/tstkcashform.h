#pragma once

#include "tcodeform.h"

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// "股息登记": a cash dividend per share on the shares held.
class TStkCashForm : public TCodeForm
{
    Q_OBJECT

public:
    TStkCashForm(EntryContext context, QWidget *parent = nullptr);

private:
    [[nodiscard]] Problem check() const override;
    bool save() override;
    void codeChanged();
    void showFigures();

    QDoubleSpinBox *m_dividend;
    QSpinBox *m_shares;
    QLineEdit *m_settlement;
};
