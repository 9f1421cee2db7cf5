/*
 * Builds reply and forward drafts from a row of the mail list. original() reads the row and the
 * message's stored bytes, and replyTo and forwardOf then shape the recipients, subject, body and
 * thread headers from it. Composed messages are stored as a bare body with their attachments in
 * the carried parts. Received ones are parsed as raw messages, and an HTML body is flattened to
 * plain text. Both builders return a default Draft when the row cannot be read.
 */
#include "drafts.h"

#include "carriedparts.h"
#include "recipients.h"
#include "sendtexts.h"

#include "mail/mailparts.h"
#include "mail/messagekey.h"
#include "storage/dates.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QTextDocumentFragment>

namespace {

// What a draft takes from a stored message.
struct Original
{
    // Stays false when the table cannot be opened or the row is not found; the builders then
    // return an empty draft.
    bool found = false;
    QString sender;
    QString title;
    QString sent;
    QString text;
    MailParts parts;
};

Original original(Tdm &data, const MessageStore &store, qint64 mailId)
{
    Original result;
    if (!data.MailList->isActive() && !data.MailList->Open())
        return result;
    TGnQuery row(QStringLiteral("DraftOriginal"), data.handle(), {data.MailList});
    row.setSql(QStringLiteral("SELECT * FROM %1 WHERE MailID = ?").arg(data.MailList->sqlName()), {mailId});
    if (!row.Open() || !row.first())
        return result;
    result.found = true;
    result.sender = row.text(u"Sender");
    result.title = row.text(u"Title");
    result.sent = Dates::toText(row.value(u"SendTime").toDateTime());
    const MessageKey key = MessageKey::fromRow(row);
    QByteArray stored;
    (void)store.load(key, &stored);
    if (key.outgoing) {
        // A composed message is stored as its body; its attachments travel beside it.
        result.text = GbText::decode(stored);
        // Only the attachments are taken from the carried parts; its thread identifiers are not
        // used for the draft.
        result.parts.attachments = CarriedParts::decode(store.carried(key)).attachments;
        return result;
    }
    result.parts = MailParts::fromRawMessage(stored);
    result.text = result.parts.mimeType.contains("html")
                      ? QTextDocumentFragment::fromHtml(result.parts.body).toPlainText()
                      : result.parts.body;
    // Normalising line ends lets quoted() split on '\n' without leaving a '\r' at the end of each
    // quoted line.
    result.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

} // namespace

namespace Drafts {

QString prefixed(const QString &prefix, const QString &subject)
{
    // The trimmed prefix is matched case-insensitively. With prefix "Re: ", the subject "RE: x"
    // stays as it is, and "x" becomes "Re: x".
    return subject.startsWith(prefix.trimmed(), Qt::CaseInsensitive) ? subject : prefix + subject;
}

QString quoted(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // Trailing blank lines are dropped so the quote does not end in bare "> " lines: "a\nb\n\n"
    // becomes "> a\n> b".
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (QString &line : lines)
        line.prepend(QStringLiteral("> "));
    return lines.join(u'\n');
}

Draft replyTo(Tdm &data, const MessageStore &store, qint64 mailId)
{
    Draft draft;
    const Original message = original(data, store, mailId);
    if (!message.found)
        return draft;
    draft.to = Recipients::addressOf(message.sender);
    draft.subject = prefixed(QStringLiteral("Re: "), message.title);
    draft.body = QStringLiteral("\n\n") + SendText(u"ReplyHead").arg(message.sent, message.sender) + u'\n'
                 + quoted(message.text);
    draft.replyTo = mailId;
    draft.inReplyTo = message.parts.messageId;
    // The thread is the original's references followed by its Message-ID. Trimming handles an
    // original without references: "" + ' ' + "<m1>" gives "<m1>".
    draft.references = (message.parts.references + ' ' + message.parts.messageId).trimmed();
    return draft;
}

Draft forwardOf(Tdm &data, const MessageStore &store, qint64 mailId)
{
    Draft draft;
    const Original message = original(data, store, mailId);
    if (!message.found)
        return draft;
    draft.subject = prefixed(QStringLiteral("Fw: "), message.title);
    draft.body = QStringLiteral("\n\n") + SendText(u"ForwardHead") + u'\n' + SendText(u"ForwardFrom") + message.sender
                 + u'\n' + SendText(u"ForwardDate") + message.sent + u'\n' + SendText(u"ForwardSubject")
                 + message.title + QStringLiteral("\n\n") + message.text;
    // For a composed original, these are the attachments decoded from its carried parts.
    draft.forwarded = message.parts.attachments;
    return draft;
}

} // namespace Drafts
