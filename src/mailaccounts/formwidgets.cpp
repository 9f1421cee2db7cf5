/*
 * Builds the named widgets of the mail account windows. Labels take their names from their boxes,
 * so the language file can reach every widget by name. addServerRows combines the builders: a host
 * edit in one row, then the port box and the labelled security box together in the next.
 */
#include "formwidgets.h"

#include "serverportbox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace MailForms {

QPushButton *button(const char *name, QWidget *parent)
{
    auto *created = new QPushButton(QString::fromLatin1(name), parent);
    created->setObjectName(QString::fromLatin1(name));
    return created;
}

QLabel *buddyLabel(QWidget *box, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Drops the two-letter kind prefix: "edProxyHost" gives "lblProxyHost", "cbPop3Security" gives
    // "lblPop3Security".
    label->setObjectName(QStringLiteral("lbl") + box->objectName().mid(2));
    label->setBuddy(box);
    return label;
}

QLineEdit *addEdit(QFormLayout *form, const char *name, QWidget *parent, bool secret)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(buddyLabel(edit, parent), edit);
    return edit;
}

QComboBox *choiceBox(const char *name, const QString &choice, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // What is typed is the row's value, not a new choice for the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItem(choice);
    return box;
}

ServerRows addServerRows(QFormLayout *form, MailProtocol protocol, QWidget *parent)
{
    const QString kind = protocol == MailProtocol::Pop3 ? QStringLiteral("Pop3") : QStringLiteral("Smtp");
    // For Pop3 the names are "edPop3Host", "sePop3Port" and "cbPop3Security"; for Smtp the same
    // with "Smtp".
    QLineEdit *host = addEdit(
        form, (QStringLiteral("ed") + kind + QStringLiteral("Host")).toLatin1().constData(), parent);
    auto *box = new TServerPortBox(parent, protocol, QStringLiteral("se") + kind + QStringLiteral("Port"),
        QStringLiteral("cb") + kind + QStringLiteral("Security"));
    auto *row = new QHBoxLayout;
    row->addWidget(box->portBox());
    row->addWidget(buddyLabel(box->securityBox(), parent));
    // Stretch 1 gives the security box the row's spare width.
    row->addWidget(box->securityBox(), 1);
    form->addRow(buddyLabel(box->portBox(), parent), row);
    return ServerRows { host, box };
}

} // namespace MailForms
