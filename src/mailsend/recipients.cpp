/*
 * Splits the compose window's recipient text into addresses and pulls the address out of a "name
 * <address>" text; HandleToList runs addressOf on each piece.
 */
#include "recipients.h"

#include <QSet>

#include <algorithm>

namespace Recipients {

QStringList HandleToList(const QString &recipients)
{
    QStringList list;
    QSet<QString> seen;
    for (const QString &piece : recipients.split(u';')) {
        const QString address = addressOf(piece);
        // Blanks and line breaks inside could carry a second command to the server.
        const bool plain = std::none_of(address.cbegin(), address.cend(),
                                        [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
        // Example: "Ann <a@x>; b@y; A@X; @z; c d@e" keeps "a@x" and "b@y". "A@X" repeats a@x when
        // case is ignored, "@z" has its "@" first, and "c d@e" holds a blank.
        if (address.indexOf(u'@') < 1 || !plain || seen.contains(address.toLower()))
            continue;
        seen.insert(address.toLower());
        list << address;
    }
    return list;
}

QString addressOf(const QString &sender)
{
    const qsizetype open = sender.lastIndexOf(u'<');
    const qsizetype close = sender.lastIndexOf(u'>');
    // The last "<" and ">" are used: "x> <y" has its ">" first and falls back to the whole text.
    if (open >= 0 && close > open)
        return sender.mid(open + 1, close - open - 1).trimmed();
    return sender.trimmed();
}

} // namespace Recipients
