/*
 * Splits a raw message into body text, attached files and parts named by Content-ID.
 * `fromRawMessage` parses the message with GMime, records its Message-ID and References, and then
 * lets a PartWalk descend the MIME tree depth first. The walk sorts each leaf into the first HTML
 * candidate, the first plain candidate, or an attachment, and appends an attached message whole as
 * one file. `finish` runs once after the walk and picks the body, falling back to the first
 * attachment when that is text.
 */
#include "mailparts.h"

#include "bodytext.h"
#include "gmimesupport.h"

#include "gmimeheaders.h"

namespace {

// The "type/subtype" of the object in lower case, for example "Text/HTML" gives "text/html"; empty
// when the object has no content type. The GMime string is freed by the unique_ptr.
QByteArray mimeTypeOf(GMimeObject *object)
{
    GMimeContentType *type = g_mime_object_get_content_type(object);
    if (!type)
        return {};
    const std::unique_ptr<char, decltype(&g_free)> name(g_mime_content_type_get_mime_type(type), &g_free);
    return QByteArray(name.get()).toLower();
}

// The leaf parts of a message in order; an attached message counts as one file.
class PartWalk
{
public:
    explicit PartWalk(MailParts &parts)
        : m_parts(parts)
    {
    }

    // A multipart's children are walked in their order, so attachments keep the message's order.
    // An attached message becomes one file and is not descended into. Objects of any other kind
    // are skipped.
    void walk(GMimeObject *object)
    {
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart *multipart = GMIME_MULTIPART(object);
            for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
                walk(g_mime_multipart_get_part(multipart, i));
        } else if (GMIME_IS_MESSAGE_PART(object)) {
            attachMessage(object);
        } else if (GMIME_IS_PART(object)) {
            leaf(GMIME_PART(object));
        }
    }

    // Chooses the body: HTML before plain text; else an attached text file.
    void finish()
    {
        GMimePart *body = m_html ? m_html : m_plain;
        if (body) {
            setBody(body, mimeTypeOf(GMIME_OBJECT(body)));
            return;
        }
        // The first attachment is the first file appended during the walk. `takeFirst` removes it
        // so that it is not both the body and a file, and `m_firstCharset` is the charset recorded
        // when it was appended.
        if (!m_parts.attachments.isEmpty() && m_parts.attachments.first().mimeType.startsWith("text/")) {
            const MailAttachment first = m_parts.attachments.takeFirst();
            m_parts.mimeType = first.mimeType;
            m_parts.body = DecodeBodyText(first.content, m_firstCharset);
        }
    }

private:
    void leaf(GMimePart *part)
    {
        GMimeObject *object = GMIME_OBJECT(part);
        const QByteArray type = mimeTypeOf(object);
        const char *id = g_mime_object_get_content_id(object);
        // A part with a Content-ID is always recorded here, whatever else it becomes, so that the
        // HTML body can refer to it.
        if (id && *id)
            m_parts.byContentId.insert(QString::fromUtf8(id), decodedContent(part));
        const char *name = g_mime_part_get_filename(part);
        // A part counts as attached when its disposition says so or when it has any non-empty file
        // name.
        const bool attached = g_mime_part_is_attachment(part) || (name && *name);
        // Only the first unattached HTML part and the first unattached plain part become
        // candidates. A later one without a Content-ID falls through and becomes a file, for
        // example "part.html".
        if (!attached && type == "text/html" && !m_html) {
            m_html = part;
        } else if (!attached && type == "text/plain" && !m_plain) {
            m_plain = part;
        } else if (attached || !(id && *id)) { // an inline picture of the text is no file
            // The charset is recorded only for the first file, since that is the only one `finish`
            // can turn into the body.
            if (m_parts.attachments.isEmpty())
                m_firstCharset = g_mime_object_get_content_type_parameter(object, "charset");
            m_parts.attachments << MailAttachment{fileName(name, type), type, decodedContent(part)};
        }
    }

    void attachMessage(GMimeObject *object)
    {
        GMimeMessage *message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (!message)
            return;
        // The serialized message is copied into the attachment while the stream holding its bytes
        // is still in scope.
        const GPtr<GMimeStream> sink(g_mime_stream_mem_new());
        g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, sink.get());
        const GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sink.get()));
        const char *subject = g_mime_message_get_subject(message);
        // For a subject "Report" the file is "Report.eml"; without a subject it is "message.eml".
        const QString name = subject && *subject ? QString::fromUtf8(subject) + QStringLiteral(".eml")
                                                 : QStringLiteral("message.eml");
        m_parts.attachments << MailAttachment{
            name, QByteArrayLiteral("message/rfc822"),
            QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len))};
    }

    void setBody(GMimePart *part, const QByteArray &type)
    {
        m_parts.mimeType = type;
        m_parts.body = DecodeBodyText(decodedContent(part),
                                      g_mime_object_get_content_type_parameter(GMIME_OBJECT(part), "charset"));
    }

    // A part without a file name still needs one to be saved or opened.
    static QString fileName(const char *name, const QByteArray &type)
    {
        if (name && *name)
            return QString::fromUtf8(name);
        // With no name, "image/png" gives "part.png", and a type without a slash, such as an empty
        // one, gives "part.bin".
        const qsizetype slash = type.indexOf('/');
        return QStringLiteral("part.") + QString::fromLatin1(slash >= 0 ? type.mid(slash + 1) : "bin");
    }

    MailParts &m_parts;
    // These point into the parsed message. `fromRawMessage` keeps that message alive until
    // `finish` has run.
    GMimePart *m_html = nullptr;
    GMimePart *m_plain = nullptr;
    // The charset of the first attached file, used only when that file becomes the body.
    QByteArray m_firstCharset;
};

} // namespace

MailParts MailParts::fromRawMessage(QByteArrayView raw)
{
    MailParts parts;
    if (raw.isEmpty())
        return parts;
    const GPtr<GMimeMessage> message = parseMessage(raw, GMimeSupport::parserOptions());
    // Text that GMime cannot parse as a message returns empty parts with `parsed` false.
    if (!message)
        return parts;
    parts.parsed = true;
    // The id is wrapped in angle brackets, so "abc@host" is stored as "<abc@host>".
    if (const char *id = g_mime_message_get_message_id(message.get()); id && *id)
        parts.messageId = '<' + QByteArray(id) + '>';
    // `simplified` turns runs of whitespace, including folded header lines, into single spaces.
    if (const char *references = g_mime_object_get_header(GMIME_OBJECT(message.get()), "References"))
        parts.references = QByteArray(references).simplified();
    PartWalk walk(parts);
    if (GMimeObject *top = g_mime_message_get_mime_part(message.get()))
        walk.walk(top);
    // `finish` runs even when the message has no MIME part, and the body then stays empty.
    walk.finish();
    return parts;
}
