/*
 * Lets the user tick contacts of the address book, one relation group at a time, and merges the
 * ticked ones into the text the dialog was given. The group list starts with an entry for
 * everybody, followed by the relations. Choosing a group refills the name list and ticks each name
 * that the given text already contains. On OK the ticked names of the list then shown go to
 * ContactList::withTicked, or to withMailOf for a message, and the result is read back through
 * contacters().
 */
#include "tasks/ttaskcontactfrm.h"

#include "addressbook/contactgroups.h"
#include "calendar/contactlist.h"
#include "help/showhelp.h"
#include "language/language.h"
#include "language/namedbutton.h"
#include "storage/tdm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>


TTaskContactFrm::TTaskContactFrm(Tdm &data, const QString &contacters, QWidget *parent, Case use)
    : QDialog(parent)
    , m_data(data)
    , m_case(use)
    , m_text(contacters)
{
    setObjectName(QStringLiteral("TaskContactFrm"));
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    m_groups = new QListWidget(this);
    m_groups->setObjectName(QStringLiteral("lbGroups"));
    m_names = new QListWidget(this);
    m_names->setObjectName(QStringLiteral("clContacts"));
    lists->addWidget(m_groups, 1);
    lists->addWidget(m_names, 2);
    layout->addLayout(lists);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("lblNoContacts"));
    layout->addWidget(m_empty);

    auto *buttons = new QHBoxLayout;
    auto *all = namedButton("btnSelectAll", this);
    auto *none = namedButton("btnReset", this);
    auto *invert = namedButton("btnInvert", this);
    auto *ok = namedButton("btnOk", this);
    ok->setDefault(true);
    auto *cancel = namedButton("btnCancel", this);
    auto *help = namedButton("btnHelp", this);
    for (QPushButton *button : { all, none, invert })
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton *button : { ok, cancel, help })
        buttons->addWidget(button);
    layout->addLayout(buttons);

    // The lambdas capture nothing, so they convert to the plain function pointer that tickAll
    // takes; each one maps a name's current state to its new one.
    connect(all, &QPushButton::clicked, this, [this] { tickAll([](Qt::CheckState) { return Qt::Checked; }); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll([](Qt::CheckState) { return Qt::Unchecked; }); });
    connect(invert, &QPushButton::clicked, this, [this] {
        tickAll([](Qt::CheckState state) { return state == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
    });
    connect(ok, &QPushButton::clicked, this, &TTaskContactFrm::accept);
    connect(cancel, &QPushButton::clicked, this, &TTaskContactFrm::reject);
    // `use` is captured by value, so the help topic is fixed when the dialog is built.
    connect(help, &QPushButton::clicked, this, [use] {
        ShowHelpTopic(use == Case::Compose ? QStringLiteral("MailCompose") : QStringLiteral("TaskEditor"));
    });

    // The first item lists everybody; the others are the relations of the address book, the largest first.
    m_groups->addItem(LangStr(u"All"));
    // If the contact list cannot be opened, only the entry for everybody is offered, and showGroup
    // asks ContactList for names all the same.
    if (ContactList::open(data)) {
        for (const QString &relation : ContactGroups::relationsByCount(data)) {
            if (!relation.isEmpty())
                m_groups->addItem(relation);
        }
    }
    connect(m_groups, &QListWidget::currentRowChanged, this, &TTaskContactFrm::showGroup);
    // Row -1 and row 0 both mean no group filter, because showGroup filters only for rows above 0.
    // This fills the names before any group is current.
    showGroup(-1);
    // Said only when there is nobody to pick at all.
    m_empty->setVisible(m_names->count() == 0);
}

void TTaskContactFrm::showGroup(int row)
{
    m_names->clear();
    // `relation` lives until the end of the method, so the pointer to it stays valid for the
    // ContactList call. A null pointer asks for everybody.
    const QString relation = row > 0 ? m_groups->item(row)->text() : QString();
    const QString *group = row > 0 ? &relation : nullptr;
    const QStringList names
        = m_case == Case::Compose ? ContactList::namesWithMail(m_data, group) : ContactList::names(m_data, group);
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        auto *item = new QListWidgetItem(name, m_names);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Ticked when the given text contains the name anywhere as a substring. The text is not
        // split into names first.
        item->setCheckState(m_text.contains(name) ? Qt::Checked : Qt::Unchecked);
    }
}

// Applies `state` to each name in the list now shown; names of other groups are not touched.
void TTaskContactFrm::tickAll(Qt::CheckState (*state)(Qt::CheckState))
{
    for (int row = 0; row < m_names->count(); ++row)
        m_names->item(row)->setCheckState(state(m_names->item(row)->checkState()));
}

// Only the names of the group shown at OK are read. Switching groups clears the list, so ticks
// made under another group are gone by then.
void TTaskContactFrm::accept()
{
    QStringList ticked;
    for (int row = 0; row < m_names->count(); ++row) {
        if (m_names->item(row)->checkState() == Qt::Checked)
            ticked << m_names->item(row)->text();
    }
    m_text = m_case == Case::Compose ? ContactList::withMailOf(m_data, m_text, ticked)
                                     : ContactList::withTicked(m_text, ticked);
    QDialog::accept();
}
