#pragma once

#include "entrylookups.h"
#include "tentryform.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// An entry window about one security: its code (typed or chosen from `codes`)
// and its name, taken from the quote table.
class TCodeForm : public TEntryForm
{
    Q_OBJECT

protected:
    TCodeForm(const char *name, EntryContext context, const QStringList &codes, QWidget *parent);

    [[nodiscard]] QString code() const;
    // Shows the name of the code's quote row, when there is one, and returns the row.
    std::optional<EntryLookups::Quote> showQuoteName();
    // A trade needs a price, shares and a code: `message` and the box to fill.
    [[nodiscard]] Problem checkTrade(const QString &message, QDoubleSpinBox *price, QSpinBox *shares) const;

    QComboBox *m_code;
    QLineEdit *m_name;
};

// A purchase or a sale: price, shares, fee standard and the fee it gives, which
// the user may overwrite.
class TFeeForm : public TCodeForm
{
    Q_OBJECT

protected:
    TFeeForm(const char *name, EntryContext context, const QStringList &codes, QWidget *parent);

    void addFeeRows();
    // Reacts to the code, the values and the date; call when every box exists.
    void connectReactions();
    // The code typed or chosen: outside a modification, name, price and shares
    // proposed anew from the quote.
    void codeChanged();
    // Price, shares, date or standard changed: the fee anew, then the figures.
    void valuesChanged();
    // The shares proposed for a code at the quote's price.
    [[nodiscard]] virtual qint64 proposedShares(Money close) const = 0;
    // Whether the trade pays no fee whatever the table says.
    [[nodiscard]] virtual bool feeFree() const { return false; }
    // The fee shown, with its four decimals while it is the one computed.
    [[nodiscard]] Money fee() const;
    // The previews of the window.
    virtual void showFigures() = 0;

    QDoubleSpinBox *m_price = nullptr;
    QSpinBox *m_shares = nullptr;
    QComboBox *m_standard = nullptr;
    QDoubleSpinBox *m_fee = nullptr;
    Money m_computedFee;
    // Set while the window fills its own boxes, so their reactions wait.
    bool m_filling = false;
};
