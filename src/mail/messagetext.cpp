#include "messagetext.h"

#include "bodytext.h"
#include "gmimesupport.h"

#include "gmimeheaders.h"

#include <memory>

namespace {

struct Unref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template<typename T>
using GPtr = std::unique_ptr<T, Unref>;

// The part's content with its transfer encoding undone.
QByteArray decodedContent(GMimePart *part)
{
    GMimeDataWrapper *content = g_mime_part_get_content(part);
    if (!content)
        return {};
    const GPtr<GMimeStream> sink(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(content, sink.get()) < 0)
        return {};
    const GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(sink.get()));
    return QByteArray(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
}

} // namespace

MessageText MessageText::fromRawMessage(QByteArrayView raw)
{
    MessageText result;
    if (raw.isEmpty()) {
        result.error = QStringLiteral("empty message");
        return result;
    }
    GMimeParserOptions *options = GMimeSupport::parserOptions();
    const GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(raw.data(), size_t(raw.size())));
    const GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    const GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options));
    if (!message) {
        result.error = QStringLiteral("not a mail message");
        return result;
    }
    GMimeObject *body = g_mime_message_get_body(message.get());
    if (!body || !GMIME_IS_PART(body))
        return result;
    GMimeContentType *type = g_mime_object_get_content_type(body);
    const std::unique_ptr<char, decltype(&g_free)> mimeType(g_mime_content_type_get_mime_type(type), &g_free);
    result.mimeType = QByteArray(mimeType.get()).toLower();
    result.charset = g_mime_object_get_content_type_parameter(body, "charset");
    result.text = DecodeBodyText(decodedContent(GMIME_PART(body)), result.charset);
    return result;
}
