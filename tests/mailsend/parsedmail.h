/*
 * Reads a raw message back as a receiving program would, so tests can compare it with what was
 * sent. MailParts supplies the body and attachments, and a GMime parse supplies the header fields.
 * When GMime cannot parse the message, only parts is filled and every header field stays empty.
 */
#pragma once

#include "mail/gmimeheaders.h"
#include "mail/gmimesupport.h"
#include "mail/mailparts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A message as a receiving mail program reads it back.
struct ParsedMail
{
    QString subject;
    QString from; // "name <address>" as decoded
    QString to;
    QByteArray messageId;
    QByteArray inReplyTo;
    QByteArray references;
    QDateTime date;
    MailParts parts;

    static ParsedMail of(const QByteArray &raw)
    {
        ParsedMail mail;
        mail.parts = MailParts::fromRawMessage(raw);
        const GPtr<GMimeMessage> message = parseMessage(raw, GMimeSupport::parserOptions());
        // parts was filled before this check, so a message GMime refuses still shows its body and
        // attachments.
        if (!message)
            return mail;
        mail.subject = QString::fromUtf8(g_mime_message_get_subject(message.get()));
        mail.from = addresses(g_mime_message_get_from(message.get()));
        mail.to = addresses(g_mime_message_get_to(message.get()));
        mail.messageId = g_mime_message_get_message_id(message.get());
        GMimeObject *object = GMIME_OBJECT(message.get());
        mail.inReplyTo = g_mime_object_get_header(object, "In-Reply-To");
        mail.references = g_mime_object_get_header(object, "References");
        if (GDateTime *date = g_mime_message_get_date(message.get()))
            mail.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date));
        return mail;
    }

private:
    static QString addresses(InternetAddressList *list)
    {
        // FALSE asks for the list without encoding, so display names arrive as readable UTF-8; the
        // returned buffer is then freed with g_free.
        char *text = internet_address_list_to_string(list, nullptr, FALSE);
        const QString result = QString::fromUtf8(text);
        g_free(text);
        return result;
    }
};
