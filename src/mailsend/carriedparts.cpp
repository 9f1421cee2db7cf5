/*
 * Turns a CarriedParts value into CBOR bytes and back. The value is a map with the reply
 * identifiers and an array of attachment maps. The byte fields pass through Latin-1 strings both
 * ways. Decoding accepts any input: bytes that are not a CBOR map give an empty map, and every
 * missing entry reads as empty.
 */
#include "carriedparts.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>

namespace {

const QString InReplyTo = QStringLiteral("inReplyTo");
const QString References = QStringLiteral("references");
const QString Attachments = QStringLiteral("attachments");
const QString Name = QStringLiteral("name");
const QString Type = QStringLiteral("type");
const QString Content = QStringLiteral("content");

} // namespace

QByteArray CarriedParts::encode() const
{
    QCborArray files;
    for (const MailAttachment &file : attachments)
        files << QCborMap{{Name, file.fileName}, {Type, QString::fromLatin1(file.mimeType)}, {Content, file.content}};
    const QCborMap map{{InReplyTo, QString::fromLatin1(inReplyTo)},
                       {References, QString::fromLatin1(references)},
                       {Attachments, files}};
    return map.toCborValue().toCbor();
}

CarriedParts CarriedParts::decode(QByteArrayView bytes)
{
    CarriedParts parts;
    const QCborMap map = QCborValue::fromCbor(bytes.toByteArray()).toMap();
    parts.inReplyTo = map.value(InReplyTo).toString().toLatin1();
    parts.references = map.value(References).toString().toLatin1();
    // A missing or non-array attachments entry converts to an empty array, which leaves the list
    // of attachments empty.
    for (const QCborValue &value : map.value(Attachments).toArray()) {
        const QCborMap file = value.toMap();
        parts.attachments << MailAttachment{file.value(Name).toString(), file.value(Type).toString().toLatin1(),
                                            file.value(Content).toByteArray()};
    }
    return parts;
}
