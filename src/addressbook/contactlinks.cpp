/*
 * Builds tel: and mailto: URLs from contact fields. Every value is percent-encoded before QUrl
 * parses the result in strict mode.
 */
#include "contactlinks.h"

#include <QRegularExpression>

namespace ContactLinks {

QUrl tel(const QString &numbers)
{
    static const QRegularExpression separators(QStringLiteral("[,;/、，；]"));
    // SectionSkipEmpty skips empty leading sections, so ", 123; 456" gives " 123", which becomes
    // "123" once blanks are removed.
    QString number = numbers.section(separators, 0, 0, QString::SectionSkipEmpty);
    number.remove(QRegularExpression(QStringLiteral("\\s")));
    if (number.isEmpty())
        return {};
    // "+", "-", "(", ")" and "." stay readable; everything else is encoded.
    return QUrl::fromEncoded("tel:" + QUrl::toPercentEncoding(number, "+-()."), QUrl::StrictMode);
}

QUrl mailto(const QList<Recipient> &recipients)
{
    QList<QByteArray> parts;
    for (const Recipient &recipient : recipients) {
        const QString address = recipient.address.trimmed();
        if (address.isEmpty())
            continue;
        parts << address.toUtf8();
    }
    if (parts.isEmpty())
        return {};
    // The name is written only when exactly one recipient was given and that recipient has an
    // address.
    if (parts.size() == 1 && recipients.size() == 1 && !recipients.first().name.trimmed().isEmpty())
        parts.first() = (recipients.first().name.trimmed() + QStringLiteral(" <") + QString::fromUtf8(parts.first())
            + u'>').toUtf8();
    QByteArray encoded = "mailto:";
    for (qsizetype i = 0; i < parts.size(); ++i)
        encoded += (i > 0 ? "," : "") + QUrl::toPercentEncoding(QString::fromUtf8(parts[i]), "@");
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace ContactLinks
