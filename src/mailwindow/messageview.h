#pragma once

#include "mail/mailparts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

// What the mail window shows of a stored message: an HTML document (the
// message's own HTML, or its plain text with line breaks kept and addresses
// made links), its attachments and the pictures its HTML names by "cid:".
// Safe on any thread.
struct MessageView
{
    QString html;
    QList<MailAttachment> attachments;
    QHash<QString, QByteArray> byContentId;
    bool fromHtml = false; // the message's own HTML, which may name remote pictures

    // A fetched message's raw text, or the body a composed message was stored as.
    [[nodiscard]] static MessageView ofStored(const QByteArray &stored, bool outgoing);
};

namespace MessageViews {

// The HTML view is for a body declared HTML, a text whose first or second line
// holds "<html>", or a declared body that starts with "<".
[[nodiscard]] bool isHtml(const QByteArray &mimeType, const QString &text);
// Plain text as HTML: escaped, line breaks and runs of blanks kept, web and
// mail addresses as links.
[[nodiscard]] QString plainToHtml(const QString &text);
// The text of stored bytes for the raw source view.
[[nodiscard]] QString rawText(const QByteArray &stored);
// A picture the HTML names by "cid:": the Content-ID it stands for.
[[nodiscard]] QString contentIdOf(const QUrl &url);
// A resource that would have to come from the network.
[[nodiscard]] bool isRemote(const QUrl &url);
// A link that may be handed to the system when the user clicks it.
[[nodiscard]] bool isOpenableLink(const QUrl &url);

} // namespace MessageViews
