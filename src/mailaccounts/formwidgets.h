#pragma once

#include "mailfetch/mailserver.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;
class TServerPortBox;

// Small builders for the mail account windows; every widget is named for the language file.
namespace MailForms {

QPushButton *button(const char *name, QWidget *parent);
// The label in front of a box: named "lbl" + the box's name without its kind prefix.
QLabel *buddyLabel(QWidget *box, QWidget *parent);
// A labelled line edit added to the form; `secret` shows dots instead of the text.
QLineEdit *addEdit(QFormLayout *form, const char *name, QWidget *parent, bool secret = false);
// An editable combo box offering one choice.
QComboBox *choiceBox(const char *name, const QString &choice, QWidget *parent);
// The host box of a protocol's server and, in the next row, its port and security.
struct ServerRows
{
    QLineEdit *host;
    TServerPortBox *port;
};
ServerRows addServerRows(QFormLayout *form, MailProtocol protocol, QWidget *parent);

} // namespace MailForms
