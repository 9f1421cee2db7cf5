/*
 * Builds the calendar search dialog and turns its controls into a `TaskSearch`. The constructor
 * creates each control with an object name, lays out labelled rows and check-boxed date and time
 * limits, and connects the change signal of every text, list and check box to
 * `updateSearchButton`. That slot rebuilds the criteria and enables Search only while they are not
 * empty. `criteria` reads the controls at the moment it is called, so a caller reads it after the
 * dialog is accepted. `clear` resets the texts, the status and type lists and the check boxes, and
 * the connected signals then update the button.
 */
#include "taskwindow/ttaskseekfrm.h"

#include "help/showhelp.h"
#include "language/namedbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// The date edits start at today and the time edits at 8:00 and 18:00, but `criteria` reads those
// values only while the matching check box is ticked.
TTaskSeekFrm::TTaskSeekFrm(QWidget *parent)
    : QDialog(parent)
    , m_desc(withName(new QLineEdit(this), "edDesc"))
    , m_descMatch(matchBox("cbDescMatch"))
    , m_contacts(withName(new QLineEdit(this), "edContacts"))
    , m_contactsMatch(matchBox("cbContactsMatch"))
    , m_status(withName(new QComboBox(this), "cbStatus"))
    , m_type(withName(new QComboBox(this), "cbType"))
    , m_useBegDate(withName(new QCheckBox(QStringLiteral("Start date from"), this), "chkBegDate"))
    , m_begDate(withName(new QDateEdit(QDate::currentDate(), this), "deBegDate"))
    , m_useEndDate(withName(new QCheckBox(QStringLiteral("End date until"), this), "chkEndDate"))
    , m_endDate(withName(new QDateEdit(QDate::currentDate(), this), "deEndDate"))
    , m_useBegTime(withName(new QCheckBox(QStringLiteral("Start time from"), this), "chkBegTime"))
    , m_begTime(withName(new QTimeEdit(QTime(8, 0), this), "teBegTime"))
    , m_useEndTime(withName(new QCheckBox(QStringLiteral("End time until"), this), "chkEndTime"))
    , m_endTime(withName(new QTimeEdit(QTime(18, 0), this), "teEndTime"))
    , m_search(withName(new QPushButton(QStringLiteral("Search"), this), "btnSeek"))
{
    setObjectName(QStringLiteral("TaskSeekFrm"));
    setWindowTitle(QStringLiteral("Find calendar entries"));
    // The first item of each list sets no criterion; the language file names the others.
    m_status->addItems({ QString(), QStringLiteral("Not started"), QStringLiteral("In progress"),
        QStringLiteral("Completed"), QStringLiteral("Waiting for someone else"),
        QStringLiteral("Deferred") });
    // `criteria` passes this list's index itself as the type, so index 0 means no type and
    // reordering the items changes the values searched for.
    m_type->addItems({ QString(), QStringLiteral("Appointment"), QStringLiteral("Plan"),
        QStringLiteral("To-do"), QStringLiteral("Holiday") });
    for (QDateEdit *edit : { m_begDate, m_endDate }) {
        edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        edit->setCalendarPopup(true);
    }
    for (QTimeEdit *edit : { m_begTime, m_endTime })
        edit->setDisplayFormat(QStringLiteral("HH:mm"));

    auto *form = new QFormLayout;
    // Adds one labelled row; the label's buddy lets its `&` shortcut move focus to the field. With
    // an `extra` widget, the field takes the stretch and the extra widget sits at its right.
    const auto row
        = [this, form](const char *name, const char *text, QWidget *field, QWidget *extra = nullptr) {
              auto *label = withName(new QLabel(QString::fromLatin1(text), this), name);
              label->setBuddy(field);
              if (!extra) {
                  form->addRow(label, field);
                  return;
              }
              auto *pair = new QHBoxLayout;
              pair->addWidget(field, 1);
              pair->addWidget(extra);
              form->addRow(label, pair);
          };
    row("lblDesc", "&Description:", m_desc, m_descMatch);
    row("lblContacts", "&Contacts:", m_contacts, m_contactsMatch);
    row("lblStatus", "&Status:", m_status);
    row("lblType", "&Type:", m_type);
    // In these rows the check box serves as the label, so an unticked box leaves its edit in view
    // but outside the criteria.
    form->addRow(m_useBegDate, m_begDate);
    form->addRow(m_useEndDate, m_endDate);
    form->addRow(m_useBegTime, m_begTime);
    form->addRow(m_useEndTime, m_endTime);

    auto *clearButton = withName(new QPushButton(QStringLiteral("Clear"), this), "btnClear");
    auto *cancel = withName(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    auto *help = withName(new QPushButton(QStringLiteral("Help"), this), "btnHelp");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_search);
    buttons->addWidget(clearButton);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    m_search->setDefault(true);

    // Search only accepts; the caller then reads `criteria()` itself.
    connect(m_search, &QPushButton::clicked, this, &QDialog::accept);
    connect(clearButton, &QPushButton::clicked, this, &TTaskSeekFrm::clear);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Calendar")); });
    for (QLineEdit *edit : { m_desc, m_contacts })
        connect(edit, &QLineEdit::textChanged, this, &TTaskSeekFrm::updateSearchButton);
    for (QComboBox *box : { m_status, m_type })
        connect(box, &QComboBox::currentIndexChanged, this, &TTaskSeekFrm::updateSearchButton);
    for (QCheckBox *box : { m_useBegDate, m_useEndDate, m_useBegTime, m_useEndTime })
        connect(box, &QCheckBox::toggled, this, &TTaskSeekFrm::updateSearchButton);
    // With every control empty at this point, Search starts disabled.
    updateSearchButton();
}

QComboBox *TTaskSeekFrm::matchBox(const char *name)
{
    auto *box = withName(new QComboBox(this), name);
    // The item order is the index that `criteria` casts to `TaskSearch::Match`, so the items can't
    // be reordered alone.
    box->addItems({ QStringLiteral("All words"), QStringLiteral("Any word"), QStringLiteral("Equal to") });
    return box;
}

TaskSearch TTaskSeekFrm::criteria() const
{
    TaskSearch search;
    search.desc = m_desc->text();
    search.descMatch = static_cast<TaskSearch::Match>(m_descMatch->currentIndex());
    search.contacts = m_contacts->text();
    search.contactsMatch = static_cast<TaskSearch::Match>(m_contactsMatch->currentIndex());
    // Status is kept as the shown text, and index 0 gives an empty string; type, by contrast, is
    // kept as the index.
    search.status = m_status->currentIndex() > 0 ? m_status->currentText() : QString();
    search.type = m_type->currentIndex();
    if (m_useBegDate->isChecked())
        search.begDate = m_begDate->date();
    if (m_useEndDate->isChecked())
        search.endDate = m_endDate->date();
    if (m_useBegTime->isChecked())
        search.begTime = m_begTime->time();
    if (m_useEndTime->isChecked())
        search.endTime = m_endTime->time();
    return search;
}

void TTaskSeekFrm::clear()
{
    m_desc->clear();
    m_contacts->clear();
    m_status->setCurrentIndex(0);
    m_type->setCurrentIndex(0);
    for (QCheckBox *box : { m_useBegDate, m_useEndDate, m_useBegTime, m_useEndTime })
        box->setChecked(false);
}

void TTaskSeekFrm::updateSearchButton()
{
    // Builds the whole criteria on each change and enables Search only when they are not empty.
    m_search->setEnabled(!criteria().isEmpty());
}
