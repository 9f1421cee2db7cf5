/*
 * ofStored takes one of three paths. Composed mail is decoded and shown as plain text. Fetched
 * mail whose first 4096 bytes look like HTML is shown as its raw text. Anything else is parsed as
 * MIME for its body, attachments and cid pictures, and shown as plain raw text when parsing fails.
 * The helpers decide between HTML and plain, turn plain text into escaped HTML with linked
 * addresses, and sort URLs into cid pictures, remote resources and links that may be opened.
 */
#include "messageview.h"

#include "mail/bodytext.h"
#include "storage/gbtext.h"

#include <QRegularExpression>

namespace MessageViews {

namespace {

bool lineHoldsHtmlTag(const QStringList &lines, int line)
{
    return lines.size() > line && lines[line].contains(QStringLiteral("<html"), Qt::CaseInsensitive);
}

// What a sender stored before the header is no part of the message.
QByteArray withoutLeadingBlankLines(const QByteArray &stored)
{
    // Only whole blank lines are skipped; the loop stops at the first line with content or at a
    // last line with no newline. For "\n  \nFrom: x" the result starts at "From".
    qsizetype start = 0;
    while (start < stored.size()) {
        const qsizetype end = stored.indexOf('\n', start);
        if (end < 0 || !stored.mid(start, end - start).trimmed().isEmpty())
            break;
        start = end + 1;
    }
    return stored.mid(start);
}

QString linkFor(const QString &address)
{
    if (address.contains(u'@') && !address.contains(QStringLiteral("://")))
        return QStringLiteral("mailto:") + address;
    if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + address;
    return address;
}

} // namespace

bool isHtml(const QByteArray &mimeType, const QString &text)
{
    // Matches any declared type containing "html", such as "text/html".
    if (mimeType.contains("html"))
        return true;
    // Only the first 4096 characters are split, so a long body costs no more to test.
    const QStringList lines = text.left(4096).split(u'\n');
    if (lineHoldsHtmlTag(lines, 0) || lineHoldsHtmlTag(lines, 1))
        return true;
    // A leading "<" counts only when a type was declared; ofStored's first test passes none.
    return !mimeType.isEmpty() && text.trimmed().startsWith(u'<');
}

QString plainToHtml(const QString &text)
{
    static const QRegularExpression address(
        QStringLiteral(R"(((?:https?|ftp)://|www\.)[^\s<>"]+|[\w.+-]+@[\w-]+(?:\.[\w-]+)+)"));
    QString html = QStringLiteral("<pre style=\"white-space: pre-wrap; font-family: sans-serif\">");
    qsizetype done = 0;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString found = match.captured();
        // Punctuation after an address ends the sentence, not the address.
        while (!found.isEmpty() && QStringLiteral(".,;:!?)]'").contains(found.back()))
            found.chop(1);
        html += text.mid(done, match.capturedStart() - done).toHtmlEscaped();
        html += QStringLiteral("<a href=\"%1\">%2</a>").arg(linkFor(found).toHtmlEscaped(), found.toHtmlEscaped());
        // done advances only past the kept part, so chopped punctuation is escaped as ordinary
        // text on the next round.
        done = match.capturedStart() + found.size();
    }
    html += text.mid(done).toHtmlEscaped();
    return html + QStringLiteral("</pre>");
}

QString rawText(const QByteArray &stored)
{
    return DecodeBodyText(stored, QByteArrayView());
}

QString contentIdOf(const QUrl &url)
{
    if (url.scheme().compare(QStringLiteral("cid"), Qt::CaseInsensitive) != 0)
        return {};
    // "cid:%3Cpart1%40x%3E" decodes to "<part1@x>", and the brackets are dropped to give
    // "part1@x".
    QString id = QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toUtf8());
    if (id.startsWith(u'<') && id.endsWith(u'>'))
        id = id.mid(1, id.size() - 2);
    return id;
}

bool isRemote(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp";
}

bool isOpenableLink(const QUrl &url)
{
    return isRemote(url) || url.scheme().compare(QStringLiteral("mailto"), Qt::CaseInsensitive) == 0;
}

} // namespace MessageViews

MessageView MessageView::ofStored(const QByteArray &stored, bool outgoing)
{
    MessageView view;
    if (outgoing) {
        // A composed message is stored as its body text.
        view.html = MessageViews::plainToHtml(GbText::decode(stored));
        return view;
    }
    const QByteArray raw = MessageViews::withoutLeadingBlankLines(stored);
    // Only the first 4096 bytes are decoded for the HTML test.
    const QString start = MessageViews::rawText(raw.left(4096));
    if (MessageViews::isHtml({}, start)) {
        // The stored text itself is taken as the HTML document, with no MIME parsing, so it has no
        // attachments or cid pictures.
        view.html = MessageViews::rawText(raw);
        view.fromHtml = true;
        return view;
    }
    MailParts parts = MailParts::fromRawMessage(raw);
    if (!parts.parsed) {
        view.html = MessageViews::plainToHtml(MessageViews::rawText(raw));
        return view;
    }
    view.attachments = std::move(parts.attachments);
    view.byContentId = std::move(parts.byContentId);
    view.fromHtml = MessageViews::isHtml(parts.mimeType, parts.body);
    view.html = view.fromHtml ? parts.body : MessageViews::plainToHtml(parts.body);
    return view;
}
