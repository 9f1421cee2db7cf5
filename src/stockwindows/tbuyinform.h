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
    // As many lots of 100 as the cash pays for.
    [[nodiscard]] qint64 proposedShares(Money close) const override;
    // A subscription or an allotment.
    [[nodiscard]] bool feeFree() const override;
    void showFigures() override;

    QComboBox *m_category;
    QLineEdit *m_settlement;
    QLineEdit *m_breakEven;
    QLineEdit *m_feeRate;
};
