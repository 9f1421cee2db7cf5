#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The URLs through which the desktop dials a contact and writes to contacts.
namespace ContactLinks {

struct Recipient
{
    QString name;
    QString address;
};

// "tel:" with the first number of the field (several may be separated by
// ",", ";", "/" or "、"), blanks dropped, everything else percent-encoded.
// Invalid when the field holds no number.
[[nodiscard]] QUrl tel(const QString &numbers);

// "mailto:" with the recipients separated by ","; one recipient with a name is
// written as "name <address>". Every value is percent-encoded, so a name or
// address cannot add headers or recipients. Invalid when no recipient has an address.
[[nodiscard]] QUrl mailto(const QList<Recipient> &recipients);

} // namespace ContactLinks
