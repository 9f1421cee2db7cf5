#pragma once

#include "tcodeform.h"

class QDoubleSpinBox;
class QSpinBox;

// "红股登记": bonus shares given per ten held. The row is stored as "红股"
// whatever the interface language, so its cost never depends on it.
class TAppStkForm : public TCodeForm
{
    Q_OBJECT

public:
    TAppStkForm(EntryContext context, QWidget *parent = nullptr);

private:
    [[nodiscard]] Problem check() const override;
    bool save() override;
    void rateChanged();

    QDoubleSpinBox *m_rate;
    QSpinBox *m_shares;
};
