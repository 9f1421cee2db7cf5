#pragma once

#include "tcodeform.h"

class QDoubleSpinBox;
class QLineEdit;

// "卖出股票": a sale from the holdings, with the cost per share it is measured
// against. A cost the user typed is kept; otherwise the window proposes it.
class TSaleOutForm : public TFeeForm
{
    Q_OBJECT

public:
    TSaleOutForm(EntryContext context, QWidget *parent = nullptr);

private:
    [[nodiscard]] Problem check() const override;
    bool save() override;
    // The shares the account holds of the code.
    [[nodiscard]] qint64 proposedShares(Money close) const override;
    void showFigures() override;
    // The cost per share over the trade rows visible now, unless one was typed.
    void proposeCost();
    [[nodiscard]] Money cost() const;

    QLineEdit *m_settlement;
    QDoubleSpinBox *m_cost;
    QLineEdit *m_profitPerShare;
    QLineEdit *m_profitRate;
    QLineEdit *m_profit;
    Money m_computedCost;
    bool m_costTyped = false;
};
