#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The properties of vCard files as phones and mail programs write them:
// versions 2.1, 3.0 and 4.0, folded lines, quoted-printable values with their
// soft line breaks, base64 and "data:" pictures, UTF-8 or a named character set.
namespace VCardReader {

struct Property
{
    QString name;        // upper case, group dropped ("TEL")
    QSet<QString> types; // lower case: the TYPE values and 2.1's bare words ("cell", "work")
    QString text;        // the value as text, escapes kept
    QByteArray binary;   // the decoded bytes of a base64 or "data:" value

    // The value split at unescaped ";" into unescaped components.
    [[nodiscard]] QStringList components() const;
    // The whole value unescaped.
    [[nodiscard]] QString value() const;
};

struct Card
{
    int line = 0; // line of its BEGIN:VCARD, from 1
    QList<Property> properties;
};

[[nodiscard]] QList<Card> parse(const QByteArray &bytes);

} // namespace VCardReader
