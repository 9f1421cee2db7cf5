/*
 * Turns a message header into the values of its list row. GMime parses only the text up to the
 * blank line. The subject and the From display name are read raw and decoded by DecodeMailHeader,
 * while the address comes from GMime's parsed From list. Title and sender are then cut to the
 * row's byte limits by GbText::truncated.
 */
#include "fetchedheader.h"

#include "mail/gmimeheaders.h"
#include "mail/gmimesupport.h"
#include "mail/headerdecode.h"
#include "mail/messagename.h"

#include "storage/gbtext.h"

namespace {

constexpr int TitleBytes = 40;
constexpr int SenderBytes = 50;

// A header's value as it stood in the message, folding undone.
QByteArray rawValue(GMimeObject *message, const char *name)
{
    GMimeHeader *header = g_mime_header_list_get_header(g_mime_object_get_header_list(message), name);
    if (!header)
        return {};
    const char *raw = g_mime_header_get_raw_value(header);
    QByteArray value(raw ? raw : "");
    // Folding is undone by dropping only the line breaks, so the whitespace that began each
    // continuation line stays.
    value.replace("\r\n", "").replace('\n', "");
    return value.trimmed();
}

// The display name of a From value before its "<address>", quotes removed, still encoded.
QByteArray rawDisplayName(const QByteArray &from)
{
    bool quoted = false;
    qsizetype angle = -1;
    // The last "<" outside double quotes marks the address, so one inside a quoted name, as in
    // "\"a<b\" <x@y>", is not taken for it. A quote after a backslash does not toggle the quoted
    // state.
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (from[i] == '"' && (i == 0 || from[i - 1] != '\\'))
            quoted = !quoted;
        else if (from[i] == '<' && !quoted)
            angle = i;
    }
    if (angle < 0)
        return {};
    QByteArray name = from.left(angle).trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
    return name.trimmed();
}

QString firstAddress(GMimeMessage *message)
{
    InternetAddressList *list = g_mime_message_get_from(message);
    if (!list || internet_address_list_length(list) < 1)
        return {};
    InternetAddress *address = internet_address_list_get_address(list, 0);
    // A group as the first From entry yields no address.
    if (!INTERNET_ADDRESS_IS_MAILBOX(address))
        return {};
    return QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address))).trimmed();
}

QDateTime sendTimeOf(GMimeMessage *message)
{
    GDateTime *date = g_mime_message_get_date(message);
    const QDateTime moment = date ? QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(date)) : QDateTime();
    return MessageName::roundedSendTime(moment.toLocalTime());
}

} // namespace

FetchedHeader FetchedHeader::parse(QByteArrayView text)
{
    // The body is of no interest here.
    const qsizetype end = text.indexOf("\r\n\r\n");
    // The header keeps its closing blank line; without one, the whole text is parsed.
    const QByteArrayView header = end < 0 ? text : text.first(end + 4);
    FetchedHeader result;
    const GPtr<GMimeMessage> message = parseMessage(header, GMimeSupport::parserOptions());
    if (!message) {
        // An unparsable header still gets the rounded send time of a missing date, with an empty
        // title and sender.
        result.sendTime = MessageName::roundedSendTime({});
        return result;
    }
    GMimeObject *object = GMIME_OBJECT(message.get());
    result.sendTime = sendTimeOf(message.get());
    QString title = DecodeMailHeader(rawValue(object, "Subject"));
    // NUL characters in the decoded subject become spaces before the title is cut.
    title.replace(QChar(u'\0'), QChar(u' '));
    result.title = GbText::truncated(title, TitleBytes);
    const QString address = firstAddress(message.get());
    const QByteArray name = rawDisplayName(rawValue(object, "From"));
    const QString sender = name.isEmpty() ? address : DecodeMailHeader(name) + u'<' + address + u'>';
    result.sender = GbText::truncated(sender, SenderBytes);
    return result;
}
