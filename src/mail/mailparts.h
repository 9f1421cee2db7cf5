#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

// A file attached to a fetched message, held in memory.
struct MailAttachment
{
    QString fileName; // as the sender named it; may hold any path
    QByteArray mimeType;
    QByteArray content; // transfer encoding undone
};

// A fetched message as the mail window shows it: the text of its body part
// (HTML preferred over plain text), the files attached to it, and the parts it
// names by Content-ID for its HTML to show. When there is no body text, an
// attached text file is the body; an attached file of another kind stays an
// attachment, so that it can still be saved. Safe on any thread.
struct MailParts
{
    QByteArray mimeType; // of the body, lower case; empty when there is none
    QString body;
    QList<MailAttachment> attachments;
    QHash<QString, QByteArray> byContentId; // without "<" and ">"
    QByteArray messageId;  // "<id>" of the message, empty when it has none
    QByteArray references; // its References header as it stands
    bool parsed = false; // the text was a mail message

    [[nodiscard]] static MailParts fromRawMessage(QByteArrayView raw);
};
