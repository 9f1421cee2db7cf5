#pragma once

#include "mail/mailparts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// What a queued message carries beside its body in the store: copies of its
// attachments as they were when it was queued (a file changed or deleted
// afterwards changes nothing that is sent), and for a reply the message
// identifiers it answers. Safe on any thread.
struct CarriedParts
{
    QByteArray inReplyTo;  // "<id>" of the message answered, empty when none
    QByteArray references; // "<id> <id> ..." of the thread
    QList<MailAttachment> attachments;

    [[nodiscard]] bool isEmpty() const { return inReplyTo.isEmpty() && references.isEmpty() && attachments.isEmpty(); }
    [[nodiscard]] QByteArray encode() const;
    // Nothing for bytes that are not an encoded set of parts.
    [[nodiscard]] static CarriedParts decode(QByteArrayView bytes);
};
