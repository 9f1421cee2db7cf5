#pragma once

#include "mail/mailparts.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A message on its way to one recipient, and its MIME form: UTF-8 text,
// subject and display names as RFC 2047 words where they need it, attachments
// as base64 parts whose file names follow RFC 2231, a Date and a fresh
// Message-ID, and for a reply In-Reply-To and References. Safe on any thread.
struct OutgoingMail
{
    QString fromAddress;
    QString fromName; // display name beside the address; may be empty
    QString to;
    QString subject;
    QString body;
    QDateTime date;
    QList<MailAttachment> attachments;
    QByteArray inReplyTo;  // "<id>"
    QByteArray references; // "<id> <id> ..."

    // The message as it goes to the server, lines ending in CRLF.
    [[nodiscard]] QByteArray build() const;
};
