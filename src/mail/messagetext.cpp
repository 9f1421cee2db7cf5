/*
 * Parses a raw message with GMime and decodes its top-level body only when that body is a single
 * part. Empty or unparsable input sets error; a multipart or missing body returns an ok result
 * with every field empty.
 */
#include "messagetext.h"

#include "bodytext.h"
#include "gmimesupport.h"

#include "gmimeheaders.h"

MessageText MessageText::fromRawMessage(QByteArrayView raw)
{
    MessageText result;
    if (raw.isEmpty()) {
        result.error = QStringLiteral("empty message");
        return result;
    }
    const GPtr<GMimeMessage> message = parseMessage(raw, GMimeSupport::parserOptions());
    if (!message) {
        result.error = QStringLiteral("not a mail message");
        return result;
    }
    GMimeObject *body = g_mime_message_get_body(message.get());
    if (!body || !GMIME_IS_PART(body))
        return result;
    GMimeContentType *type = g_mime_object_get_content_type(body);
    // The library hands back a newly allocated string, freed here with g_free.
    const std::unique_ptr<char, decltype(&g_free)> mimeType(g_mime_content_type_get_mime_type(type), &g_free);
    result.mimeType = QByteArray(mimeType.get()).toLower();
    result.charset = g_mime_object_get_content_type_parameter(body, "charset");
    result.text = DecodeBodyText(decodedContent(GMIME_PART(body)), result.charset);
    return result;
}
