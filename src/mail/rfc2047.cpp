#include "rfc2047.h"

#include "encodedword.h"
#include "gmimesupport.h"

#include "gmimeheaders.h"

#include <memory>

namespace {

struct GFree
{
    void operator()(char *text) const { g_free(text); }
};

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray withoutSpace(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!isAsciiSpace(c))
            out.append(c);
    }
    return out;
}

QByteArray qEncoded(const QByteArray &bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            out.append(c);
        } else {
            out.append('=');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 15]);
        }
    }
    return out;
}

// The library joins adjacent words of one character set before converting them,
// so that a character split between two words survives; but it loses the second
// of two base64 words when the first ends in padding. Every word therefore goes
// to it in Q form, with white space that folding left inside a word removed.
QByteArray normalised(QByteArrayView value)
{
    QByteArray out;
    out.reserve(value.size() * 2);
    qsizetype done = 0;
    for (const EncodedWord &word : findEncodedWords(value)) {
        out.append(value.sliced(done, word.begin - done));
        const QByteArray text = withoutSpace(word.text);
        out.append("=?" + GMimeSupport::charsetName(word.charset) + "?Q?");
        out.append(word.encoding == 'B' ? qEncoded(QByteArray::fromBase64(text)) : text);
        out.append("?=");
        done = word.end;
    }
    out.append(value.sliced(done));
    // The library reads a C string; a NUL byte would end the value early.
    out.replace('\0', ' ');
    return out;
}

} // namespace

QString decodeEncodedWords(QByteArrayView value)
{
    GMimeParserOptions *options = GMimeSupport::parserOptions();
    const std::unique_ptr<char, GFree> decoded(g_mime_utils_header_decode_text(options, normalised(value).constData()));
    return decoded ? QString::fromUtf8(decoded.get()) : QString();
}
