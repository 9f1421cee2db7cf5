#pragma once

#include "mail/mailparts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A message as the compose window holds it before it is queued.
struct Draft
{
    QString to; // the recipients' text, addresses separated by ";"
    QString subject;
    QString body;
    QString sender; // the sending mailbox's address (`AcntName`)
    QStringList attachmentPaths;
    QList<MailAttachment> forwarded; // attachments a forward takes over from its message
    qint64 replyTo = 0;              // `MailID` of the message answered; 0 for none
    QByteArray inReplyTo;            // its Message-ID, "<id>"
    QByteArray references;           // the thread it belongs to

    [[nodiscard]] bool hasAttachments() const { return !attachmentPaths.isEmpty() || !forwarded.isEmpty(); }
};
