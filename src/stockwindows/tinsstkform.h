#pragma once

#include "tcodeform.h"

class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// "配股登记": shares subscribed in a rights issue, at the subscription price.
class TInsStkForm : public TCodeForm
{
    Q_OBJECT

public:
    TInsStkForm(EntryContext context, QWidget *parent = nullptr);

private:
    [[nodiscard]] Problem check() const override;
    bool save() override;
    void rateChanged();
    void showFigures();

    QDoubleSpinBox *m_price;
    QDoubleSpinBox *m_rate;
    QSpinBox *m_shares;
    QLineEdit *m_settlement;
};
