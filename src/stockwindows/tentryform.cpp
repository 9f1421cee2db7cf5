/*
 * Provides the base dialog of the entry windows. The constructor names the window, which also
 * gives its first caption, wraps a form layout in a vertical one, and sets up Enter as Tab and the
 * help key. Subclass constructors call the add builders in row order and then finish, which
 * appends the balance rows and the buttons. accept runs check and then save, and closes only when
 * both pass. The money helpers convert between the spin boxes' doubles and Money, rounded to each
 * box's decimals.
 */
#include "tentryform.h"

#include "stocks/moneytext.h"

#include "help/showhelp.h"
#include "language/enterastab.h"
#include "language/messages.h"
#include "language/namedbutton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Amounts read with "." and grouped with "," whatever the system's locale.
const QLocale &numberLocale()
{
    // The locale is built once, on first use, and shared by every box.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The upper end of every money box's range.
constexpr double MaxAmount = 1e12;

} // namespace

TEntryForm::TEntryForm(const char *name, EntryContext context, QWidget *parent)
    : QDialog(parent), m_context(std::move(context)), m_form(new QFormLayout)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(objectName());
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    installEnterAsTab(this);
    // HelpContents is the platform's help key, usually F1.
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { ShowHelpTopic(QStringLiteral("StockEntry")); });
}

void TEntryForm::markModifying()
{
    setWindowTitle(ModifyPrefill::caption(windowTitle()));
}

void TEntryForm::addRow(QWidget *box)
{
    auto *label = new QLabel(box->objectName(), this);
    // "edtPrice" and "cbFeeStd" are labelled by "lblPrice" and "lblFeeStd".
    label->setObjectName(QStringLiteral("lbl") + box->objectName().remove(QRegularExpression(QStringLiteral("^[a-z]+"))));
    label->setBuddy(box);
    m_form->addRow(label, box);
}

QDoubleSpinBox *TEntryForm::addMoney(const char *name, int decimals, double step)
{
    auto *box = new QDoubleSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setLocale(numberLocale());
    box->setGroupSeparatorShown(true);
    box->setDecimals(decimals);
    box->setRange(0, MaxAmount);
    box->setSingleStep(step);
    box->setAlignment(Qt::AlignRight);
    addRow(box);
    return box;
}

QSpinBox *TEntryForm::addShares(const char *name, int step)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setLocale(numberLocale());
    box->setGroupSeparatorShown(true);
    // A QSpinBox holds an int, so shares stop at the int maximum; callers cast their 64-bit counts
    // down to int.
    box->setRange(0, std::numeric_limits<int>::max());
    box->setSingleStep(step);
    box->setAlignment(Qt::AlignRight);
    addRow(box);
    return box;
}

QLineEdit *TEntryForm::addShown(const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    // NoFocus lets Tab and Enter-as-Tab skip the previews.
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    addRow(box);
    return box;
}

QLineEdit *TEntryForm::addText(const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    addRow(box);
    return box;
}

QComboBox *TEntryForm::addCodes(const char *name, const QStringList &items)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // With NoInsert, typed codes are not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    // The box starts with no item chosen and empty text, so a new entry never takes the first code
    // by default.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    addRow(box);
    return box;
}

QComboBox *TEntryForm::addChoice(const char *name, const QStringList &items)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    addRow(box);
    return box;
}

void TEntryForm::addDate(const char *name)
{
    // A modified row keeps its date; a new one starts today.
    m_date = new QDateEdit(m_context.modify ? m_context.modify->date : QDate::currentDate(), this);
    m_date->setObjectName(QString::fromLatin1(name));
    m_date->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    m_date->setCalendarPopup(true);
    addRow(m_date);
}

void TEntryForm::finish()
{
    m_lastCash = addShown("edtLastCash");
    m_lastCash->setText(MoneyText::amount(m_context.lastBalance));
    m_newCash = addShown("edtNewCash");
    auto *ok = namedButton("btnOk", this);
    auto *cancel = namedButton("btnCancel", this);
    connect(ok, &QPushButton::clicked, this, &TEntryForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TEntryForm::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The cast holds because the constructor installed a QVBoxLayout as this dialog's layout.
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    // The new balance equals the last until a window's showFigures calls showNewBalance.
    m_newCash->setText(m_lastCash->text());
}

void TEntryForm::accept()
{
    const Problem problem = check();
    // An empty message means no problem. Otherwise the user is told, the focus goes to the box to
    // mend, and the dialog stays open.
    if (!problem.message.isEmpty()) {
        ShowInfo(problem.message);
        if (problem.focus)
            problem.focus->setFocus();
        return;
    }
    // When saving fails, m_saved stays false and the window stays open.
    if (!save())
        return;
    m_saved = true;
    QDialog::accept();
}

void TEntryForm::showNewBalance(Money change, bool pays)
{
    const Money old = m_context.OldFeeSum();
    // For example, a last balance of 10,000, a change of -5,000 and an old sum of 300 with pays
    // set give 10,000 - 5,000 + 300 = 5,300.
    m_newCash->setText(MoneyText::amount(m_context.lastBalance + change + (pays ? old : -old)));
}

QDate TEntryForm::tranDate() const
{
    return m_date->date();
}

Money TEntryForm::moneyOf(const QDoubleSpinBox *box)
{
    // A double that Money cannot take reads as 0, and the result is rounded to the box's decimals.
    return Money::fromDouble(box->value()).value_or(Money()).rounded(box->decimals());
}

Money TEntryForm::moneyOf(const QDoubleSpinBox *box, Money exact)
{
    const Money shown = moneyOf(box);
    // The comparison is made at the box's precision, so only a different typed value replaces
    // `exact`.
    return shown == exact.rounded(box->decimals()) ? exact : shown;
}

void TEntryForm::setMoney(QDoubleSpinBox *box, Money value)
{
    // The value goes through a double, and the box rounds it to its decimals.
    box->setValue(value.toDouble());
}

void TEntryForm::showAmount(QLineEdit *box, const std::optional<Money> &value, int decimals)
{
    // A missing value leaves the box empty.
    box->setText(value ? value->toGroupedString(decimals) : QString());
}
