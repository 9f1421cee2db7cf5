/*
 * Builds the search dialog: editable subject and address boxes, a words field, and two checkable
 * dates that start at thirty days ago and today. Every edit or toggle runs updateSearchButton,
 * which enables Search only while criteria() is not empty. search() collects the criteria and puts
 * new subject and address texts at the top of their boxes. It stores those lists through
 * FormState, runs the query and emits found with the matching ids. The dialog closes only when
 * something was found.
 */
#include "mailwindow/tmailseekfrm.h"

#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box never adds typed text on its own; remember() adds it only when a search runs.
QComboBox *historyBox(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCurrentText(QString());
    return box;
}

// Dates are shown as year.month.day and can be picked from a calendar popup.
QDateEdit *dateBox(const char *name, QDate date, QWidget *parent)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

TMailSeekFrm::TMailSeekFrm(Tdm &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_title(historyBox("title", this))
    , m_mailbox(historyBox("mailbox", this))
    , m_words(new QLineEdit(this))
    , m_useBegDate(new QCheckBox(QStringLiteral("Sent from"), this))
    , m_begDate(dateBox("BegDate", QDate::currentDate().addDays(-30), this))
    , m_useEndDate(new QCheckBox(QStringLiteral("Sent until"), this))
    , m_endDate(dateBox("EndDate", QDate::currentDate(), this))
    , m_search(namedButton("btnSeek", this))
{
    setObjectName(QStringLiteral("MailSeekFrm"));
    setWindowTitle(QStringLiteral("Search mail"));
    m_words->setObjectName(QStringLiteral("edWords"));
    m_useBegDate->setObjectName(QStringLiteral("chkBegDate"));
    m_useEndDate->setObjectName(QStringLiteral("chkEndDate"));
    auto *form = new QFormLayout;
    // Each label is the field's buddy, so the ampersand in its text gives a keyboard shortcut to
    // that field.
    const auto row = [this, form](const char *name, const char *text, QWidget *field) {
        auto *label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row("lblTitle", "&Subject:", m_title);
    row("lblMailbox", "&Address:", m_mailbox);
    row("lblWords", "&Words in the text:", m_words);
    // The date rows use their checkboxes as labels; a date counts only while its box is ticked
    // (see criteria).
    form->addRow(m_useBegDate, m_begDate);
    form->addRow(m_useEndDate, m_endDate);

    QPushButton *resetButton = namedButton("btnReset", this);
    QPushButton *close = namedButton("btnClose", this);
    QPushButton *help = namedButton("btnHelp", this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_search);
    buttons->addWidget(resetButton);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // As the default button, Search runs when Enter is pressed.
    m_search->setDefault(true);

    connect(m_search, &QPushButton::clicked, this, [this] {
        if (search())
            accept();
    });
    connect(resetButton, &QPushButton::clicked, this, &TMailSeekFrm::reset);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("MailSearch")); });
    for (QComboBox *box : {m_title, m_mailbox})
        connect(box, &QComboBox::editTextChanged, this, &TMailSeekFrm::updateSearchButton);
    connect(m_words, &QLineEdit::textChanged, this, &TMailSeekFrm::updateSearchButton);
    for (QCheckBox *box : {m_useBegDate, m_useEndDate})
        connect(box, &QCheckBox::toggled, this, &TMailSeekFrm::updateSearchButton);
    // FormState keeps the two boxes' item lists under the dialog's object name, in Orlipane.ini in
    // the application folder. It is made after setObjectName, since it reads objectName().
    m_history = new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), objectName(),
                  {QStringLiteral("title.Items"), QStringLiteral("mailbox.Items")});
    // Sets the button's starting state, since the connections above fire only on later edits.
    updateSearchButton();
}

// The texts are taken as they stand, even when empty. Each date is set only while its checkbox is
// ticked; otherwise that field keeps MailSearch's default.
MailSearch TMailSeekFrm::criteria() const
{
    MailSearch search;
    search.title = m_title->currentText();
    search.address = m_mailbox->currentText();
    search.words = m_words->text();
    if (m_useBegDate->isChecked())
        search.begin = m_begDate->date();
    if (m_useEndDate->isChecked())
        search.end = m_endDate->date();
    return search;
}

// Adds the typed text at the top and selects it. An empty text, or one already listed with the
// same case, changes nothing. For example, with "Invoice" listed, typing "invoice" adds a new
// item.
void TMailSeekFrm::remember(QComboBox *box)
{
    const QString text = box->currentText();
    if (text.isEmpty() || box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

bool TMailSeekFrm::search()
{
    const MailSearch search = criteria();
    // Guards direct calls as well; the button is already disabled in this case.
    if (search.isEmpty())
        return false;
    remember(m_title);
    remember(m_mailbox);
    // The history is stored before the lookup, so a search that finds nothing still keeps its
    // entries.
    m_history->store();
    const QList<qint64> ids = search.find(m_data);
    // Returning false keeps the dialog open for another try.
    if (ids.isEmpty()) {
        ShowInfo(LangStr(u"NoneMailFound"));
        return false;
    }
    emit found(ids);
    return true;
}

void TMailSeekFrm::reset()
{
    m_title->setCurrentText(QString());
    m_mailbox->setCurrentText(QString());
    m_words->clear();
    m_useBegDate->setChecked(false);
    // The dates keep their values; unticking only drops them from the criteria, and each toggle
    // updates the button.
    m_useEndDate->setChecked(false);
}

void TMailSeekFrm::updateSearchButton()
{
    m_search->setEnabled(!criteria().isEmpty());
}
