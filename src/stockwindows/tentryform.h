#pragma once

#include "entrycontext.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

// What the seven entry windows share: the date, the last and the new balance,
// OK and Cancel, Enter as Tab, F1 for help, and the check before saving (a
// message and the focus on the box to mend; the window stays open).
class TEntryForm : public QDialog
{
    Q_OBJECT

public:
    // Whether the window saved a row before it closed.
    [[nodiscard]] bool saved() const { return m_saved; }
    // The caption the window shows while it modifies a row; call after localising.
    void markModifying();

    void accept() override;

protected:
    TEntryForm(const char *name, EntryContext context, QWidget *parent);

    // What is wrong and the box to mend, or an empty message.
    struct Problem
    {
        QString message;
        QWidget *focus = nullptr;
    };
    [[nodiscard]] virtual Problem check() const = 0;
    // Writes the row; false when it could not be written (the user was told).
    virtual bool save() = 0;

    // Builders: every box named for the language file, labelled by a buddy.
    QDoubleSpinBox *addMoney(const char *name, int decimals, double step);
    QSpinBox *addShares(const char *name, int step);
    QLineEdit *addShown(const char *name);
    QLineEdit *addText(const char *name);
    QComboBox *addCodes(const char *name, const QStringList &items);
    QComboBox *addChoice(const char *name, const QStringList &items);
    void addDate(const char *name);
    // The two balances and the buttons; the last call of a window's constructor.
    void finish();

    // The last balance changed by the row's cash; the row being modified is
    // taken back first (its cash was paid out when `pays`).
    void showNewBalance(Money change, bool pays);
    [[nodiscard]] QDate tranDate() const;
    [[nodiscard]] static Money moneyOf(const QDoubleSpinBox *box);
    static void setMoney(QDoubleSpinBox *box, Money value);
    // The box's amount, or `exact` while the box still shows it rounded: a
    // computed fee keeps its four decimals unless the user types another.
    [[nodiscard]] static Money moneyOf(const QDoubleSpinBox *box, Money exact);
    static void showAmount(QLineEdit *box, const std::optional<Money> &value, int decimals);

    EntryContext m_context;
    QFormLayout *m_form;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_lastCash = nullptr;
    QLineEdit *m_newCash = nullptr;

private:
    void addRow(QWidget *box);

    bool m_saved = false;
};
