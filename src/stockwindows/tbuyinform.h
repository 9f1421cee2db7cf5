#pragma once

#include "tcodeform.h"

class QComboBox;
class QLineEdit;

// "买入登记": a purchase, a subscription ("申购") or an allotment ("中签"); the
// last two pay no fee. A code the quote table does not know gets a quote row.
class TBuyInForm : public TFeeForm
{
    Q_OBJECT

public:
    TBuyInForm(EntryContext context, QWidget *parent = nullptr);

private:
    [[nodiscard]] Problem check() const override;
    bool save() override;
    // The code typed or chosen: name, price and shares proposed anew.
    void codeChanged();
    // Price, shares, date, category or standard changed: the fee anew.
    void valuesChanged();
    void showFigures() override;

    QComboBox *m_category;
    QLineEdit *m_settlement;
    QLineEdit *m_breakEven;
    QLineEdit *m_feeRate;
};
