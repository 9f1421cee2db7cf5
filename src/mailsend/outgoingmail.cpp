/*
 * Turns an OutgoingMail into the bytes handed to the SMTP server, using GMime. build() creates a
 * message and sets its From and To mailboxes, subject, date, a generated Message-ID and any reply
 * headers. For the body it uses either a lone plain text part or a multipart/mixed part holding
 * the text followed by one part per attachment. It then writes the whole message with CRLF line
 * ends and RFC 2231 parameters. Each helper returns a new GMime object, which build() holds in a
 * GPtr while adding it to the message.
 */
#include "outgoingmail.h"

#include "mail/gmimeheaders.h"
#include "mail/gmimesupport.h"

namespace {

// Deleter that lets std::unique_ptr release format options with the library's own free function
// instead of delete.
struct FreeFormat
{
    void operator()(GMimeFormatOptions *options) const { g_mime_format_options_free(options); }
};

// Wraps the bytes in a memory stream and a data wrapper marked as not yet encoded (DEFAULT), so
// the part's own content encoding decides how they are written out.
GMimeDataWrapper *wrapped(const QByteArray &content)
{
    const GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(content.constData(), size_t(content.size())));
    return g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT);
}

// A header value on one line: a line break in a subject or a name taken from
// another message must not start a header of its own.
QByteArray oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    // Example: "Hi\r\nBcc: x" becomes "Hi  Bcc: x", with one space for each break character.
    return line.toUtf8();
}

void addMailbox(GMimeMessage *message, GMimeAddressType type, const QString &name, const QString &address)
{
    // An empty name passes null, so the mailbox is created without a display name.
    InternetAddress *mailbox = internet_address_mailbox_new(name.isEmpty() ? nullptr : oneLine(name).constData(),
                                                            oneLine(address).constData());
    // The name's charset is UTF-8, matching the bytes oneLine gives, so non-ASCII names can be
    // written as RFC 2047 words.
    internet_address_set_charset(mailbox, "utf-8");
    internet_address_list_add(g_mime_message_get_addresses(message, type), mailbox);
    // The address list holds its own reference, so this function's reference is dropped right
    // after adding.
    g_object_unref(mailbox);
}

GMimeObject *textPart(const QString &body)
{
    GMimeTextPart *part = g_mime_text_part_new_with_subtype("plain");
    // Lines end in LF here; the writer gives every line its CRLF.
    QString text = body;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const GPtr<GMimeDataWrapper> content(wrapped(text.toUtf8()));
    g_mime_part_set_content(GMIME_PART(part), content.get());
    g_mime_text_part_set_charset(part, "utf-8");
    // The best encoding under a 7-bit constraint lets plain ASCII stay as it is, while other UTF-8
    // text is encoded, so no 8-bit bytes reach the server.
    g_mime_part_set_content_encoding(
        GMIME_PART(part), g_mime_part_get_best_content_encoding(GMIME_PART(part), GMIME_ENCODING_CONSTRAINT_7BIT));
    return GMIME_OBJECT(part);
}

GMimeObject *filePart(const MailAttachment &file)
{
    // "image/png" splits into "image" and "png"; anything else, such as "", "text/" or "a/b/c",
    // falls back to application/octet-stream.
    const QList<QByteArray> type = file.mimeType.split('/');
    const bool known = type.size() == 2 && !type[0].isEmpty() && !type[1].isEmpty();
    GMimePart *part = g_mime_part_new_with_type(known ? type[0].constData() : "application",
                                                known ? type[1].constData() : "octet-stream");
    const GPtr<GMimeDataWrapper> content(wrapped(file.content));
    g_mime_part_set_content(part, content.get());
    g_mime_object_set_disposition(GMIME_OBJECT(part), "attachment");
    // The file name goes in as UTF-8; the format options in build() write such parameters per RFC
    // 2231.
    g_mime_part_set_filename(part, file.fileName.toUtf8().constData());
    // Attachments are always base64, whatever their content.
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return GMIME_OBJECT(part);
}

QByteArray domainOf(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    return at >= 0 && at + 1 < address.size() ? address.mid(at + 1).toUtf8() : QByteArrayLiteral("localhost");
}

} // namespace

QByteArray OutgoingMail::build() const
{
    (void)GMimeSupport::parserOptions(); // the library is ready
    const GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    GMimeObject *object = GMIME_OBJECT(message.get());
    addMailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, fromName, fromAddress);
    // The one recipient goes in To without a display name.
    addMailbox(message.get(), GMIME_ADDRESS_TYPE_TO, {}, to);
    g_mime_message_set_subject(message.get(), oneLine(subject).constData(), "utf-8");
    // The date enters as local time from whole Unix seconds, so sub-second parts are dropped.
    GDateTime *when = g_date_time_new_from_unix_local(date.toSecsSinceEpoch());
    g_mime_message_set_date(message.get(), when);
    g_date_time_unref(when);
    // The generated id is allocated by the library and freed with g_free once it has been set.
    char *id = g_mime_utils_generate_message_id(domainOf(fromAddress).constData());
    g_mime_message_set_message_id(message.get(), id);
    g_free(id);
    // Each reply header is written only when it has a value; an ordinary new message gets neither.
    if (!inReplyTo.isEmpty())
        g_mime_object_set_header(object, "In-Reply-To", inReplyTo.constData(), nullptr);
    if (!references.isEmpty())
        g_mime_object_set_header(object, "References", references.constData(), nullptr);

    // Without attachments the text part is the whole body; with them, a multipart/mixed holds the
    // text first and then each attachment in list order.
    if (attachments.isEmpty()) {
        const GPtr<GMimeObject> text(textPart(body));
        g_mime_message_set_mime_part(message.get(), text.get());
    } else {
        const GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        const GPtr<GMimeObject> text(textPart(body));
        g_mime_multipart_add(mixed.get(), text.get());
        for (const MailAttachment &file : attachments) {
            const GPtr<GMimeObject> part(filePart(file));
            g_mime_multipart_add(mixed.get(), part.get());
        }
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
    }

    const std::unique_ptr<GMimeFormatOptions, FreeFormat> format(g_mime_format_options_new());
    // CRLF line ends, as SMTP DATA needs; RFC 2231 for parameters such as attachment file names.
    g_mime_format_options_set_newline_format(format.get(), GMIME_NEWLINE_FORMAT_DOS);
    g_mime_format_options_set_param_encoding_method(format.get(), GMIME_PARAM_ENCODING_METHOD_RFC2231);
    char *text = g_mime_object_to_string(object, format.get());
    // The string GMime allocated is copied into the QByteArray and then freed.
    const QByteArray result(text);
    g_free(text);
    return result;
}
