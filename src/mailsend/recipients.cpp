#include "recipients.h"

#include <QSet>

namespace Recipients {

QStringList HandleToList(const QString &recipients)
{
    QStringList list;
    QSet<QString> seen;
    for (const QString &piece : recipients.split(u';')) {
        const QString address = addressOf(piece);
        if (address.indexOf(u'@') < 1 || seen.contains(address.toLower()))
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
    if (open >= 0 && close > open)
        return sender.mid(open + 1, close - open - 1).trimmed();
    return sender.trimmed();
}

} // namespace Recipients
