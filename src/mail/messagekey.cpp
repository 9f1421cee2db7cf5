/*
 * Builds and digests message keys. `fromRow` reads the list row's fields and picks a composed or
 * fetched key from OutMail. `container` and `ruleEntry` pass the values to MessageName, and
 * `identity` hashes them into a fixed-length hex id.
 */
#include "messagekey.h"

#include "messagename.h"

#include "storage/dataset.h"
#include "storage/dates.h"
#include "storage/gbtext.h"

#include <QCryptographicHash>

MessageKey MessageKey::fetched(const QDateTime &sendTime, const QString &title, qint64 size, const QString &sender)
{
    return {sendTime, title, size, sender, false};
}

MessageKey MessageKey::composed(const QDateTime &sendTime, const QString &title, qint64 size)
{
    return {sendTime, title, size, {}, true};
}

QByteArray MessageKey::composedContent(const QString &body)
{
    return GbText::encode(body);
}

MessageKey MessageKey::fromRow(const TDataSet &mailList)
{
    const QDateTime sendTime = mailList.value(u"SendTime").toDateTime();
    const QString title = mailList.text(u"Title");
    const qint64 size = mailList.value(u"MailSize").toLongLong();
    // A composed row's sender is dropped, so the rows of all recipients give one key.
    if (mailList.value(u"OutMail").toBool())
        return composed(sendTime, title, size);
    return fetched(sendTime, title, size, mailList.text(u"Sender"));
}

QString MessageKey::container() const
{
    return MessageName::container(sendTime);
}

QString MessageKey::ruleEntry() const
{
    return MessageName::entry(sendTime, title, size);
}

QByteArray MessageKey::identity() const
{
    // Unit separators keep the fields apart: "1" + "123" is not "11" + "23".
    const QChar separator(u'\x1f');
    // The send time is rounded by MessageName first, so times that round alike give one digest. A
    // fetched message gives "in", the rounded time, the title, the size and the sender, separated
    // by U+001F. SHA-256 of its UTF-8 is cut to 16 bytes, which is 32 hex characters.
    QString text = (outgoing ? QStringLiteral("out") : QStringLiteral("in")) + separator
                   + Dates::toText(MessageName::roundedSendTime(sendTime)) + separator + title + separator
                   + QString::number(size);
    if (!outgoing)
        text += separator + sender;
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).left(16).toHex();
}
