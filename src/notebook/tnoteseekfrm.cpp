/*
 * Builds the note search dialog and turns its fields into a NoteSearch. criteria reads the widgets
 * on each call, so updateSearchButton and accept see the fields as they stand. The title history
 * is restored from the form state at construction. It is stored back only on an accepted search,
 * after the searched text has moved to the top of the combo's list.
 */
#include "notebook/tnoteseekfrm.h"

#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"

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

// The title texts kept for the next search.
constexpr int HistoryLength = 20;

} // namespace

// m_groups keeps its own list of the groups so that criteria can map the group combo's index back
// to a group number.
TNoteSeekFrm::TNoteSeekFrm(const QList<NoteGroup> &groups, const QString &iniPath, QWidget *parent)
    : QDialog(parent)
    , m_groups(groups)
    , m_title(withName(new QComboBox(this), "notetitle"))
    , m_group(withName(new QComboBox(this), "cbGroup"))
    , m_useBegin(withName(new QCheckBox(QStringLiteral("From"), this), "chkBegDate"))
    , m_begin(withName(new QDateEdit(QDate::currentDate(), this), "deBegDate"))
    , m_useEnd(withName(new QCheckBox(QStringLiteral("Until"), this), "chkEndDate"))
    , m_end(withName(new QDateEdit(QDate::currentDate(), this), "deEndDate"))
    , m_search(namedButton("btnSeek", this))
    , m_state(new FormState(this, iniPath, QStringLiteral("000"), { QStringLiteral("notetitle.Items") }))
{
    setObjectName(QStringLiteral("NoteSeekFrm"));
    setWindowTitle(QStringLiteral("Find notes"));
    m_title->setEditable(true);
    // NoInsert keeps typed text out of the list; accept adds it itself, without duplicates and
    // capped at HistoryLength.
    m_title->setInsertPolicy(QComboBox::NoInsert);
    // The first item searches every notebook.
    m_group->addItem(QString());
    // The groups follow in the order of m_groups, so combo item i + 1 is m_groups[i].
    for (const NoteGroup &group : groups)
        m_group->addItem(group.caption());
    for (QDateEdit *edit : { m_begin, m_end }) {
        edit->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
        edit->setCalendarPopup(true);
    }

    auto *form = new QFormLayout;
    const auto row = [this, form](const char *name, const char *text, QWidget *field) {
        auto *label = withName(new QLabel(QString::fromLatin1(text), this), name);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    row("lblTitle", "&Title:", m_title);
    row("lblGroup", "&Notebook:", m_group);
    form->addRow(m_useBegin, m_begin);
    form->addRow(m_useEnd, m_end);

    QPushButton *cancel = namedButton("btnCancel", this);
    QPushButton *help = namedButton("btnHelp", this);
    help->setShortcut(QKeySequence::HelpContents);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_search);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    m_search->setDefault(true);

    connect(m_search, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("NoteFind")); });
    connect(m_title, &QComboBox::editTextChanged, this, &TNoteSeekFrm::updateSearchButton);
    for (QCheckBox *box : { m_useBegin, m_useEnd })
        connect(box, &QCheckBox::toggled, this, &TNoteSeekFrm::updateSearchButton);
    m_state->restore();
    // Whatever restore leaves as current text is cleared, so each search starts with an empty
    // title while keeping the history items.
    m_title->setCurrentText(QString());
    // Needed once here, because the connections above only react to later changes.
    updateSearchButton();
}

NoteSearch TNoteSeekFrm::criteria() const
{
    NoteSearch search;
    search.title = m_title->currentText();
    // Index 0, the empty item, leaves grpNo at its default. Item 2, for example, gives
    // m_groups[1].grpNo.
    if (const int index = m_group->currentIndex(); index > 0 && index <= m_groups.size())
        search.grpNo = m_groups[index - 1].grpNo;
    // An unchecked box leaves its date default-constructed and so invalid, which accept reads as
    // an open bound.
    if (m_useBegin->isChecked())
        search.begin = m_begin->date();
    if (m_useEnd->isChecked())
        search.end = m_end->date();
    return search;
}

void TNoteSeekFrm::accept()
{
    // The order check needs both dates; a single bound is never rejected. After the message the
    // dialog stays open.
    if (const NoteSearch search = criteria();
        search.begin.isValid() && search.end.isValid() && search.end < search.begin) {
        ShowInfo(LangStr(u"NoteDatesReversed"));
        return;
    }
    // The text searched goes to the top of the history.
    const QString text = m_title->currentText();
    // Example with history [b, a, c] and the text a: a is removed and inserted first, giving [a,
    // b, c]. Once the list grows past 20, the last entries are dropped.
    if (!text.isEmpty()) {
        if (const int old = m_title->findText(text); old >= 0)
            m_title->removeItem(old);
        m_title->insertItem(0, text);
        while (m_title->count() > HistoryLength)
            m_title->removeItem(m_title->count() - 1);
        // Selecting the inserted item keeps the searched text as the current text after the
        // removals.
        m_title->setCurrentIndex(0);
    }
    // Stored before accepting, so only a search that is actually run adds to the history.
    m_state->store();
    QDialog::accept();
}

void TNoteSeekFrm::updateSearchButton()
{
    // Runs on each title edit and date box toggle. The group combo is not connected, so choosing a
    // notebook alone does not change the button.
    m_search->setEnabled(!criteria().isEmpty());
}
