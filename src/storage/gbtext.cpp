/*
 * Measures, cuts and converts text by its GB18030 byte size. byteLength and truncated walk the
 * UTF-16 units the same way. ASCII counts one byte and a valid surrogate pair counts four. Any
 * other unit is measured by encoding it alone through a per-thread encoder. decodeFile tries UTF-8
 * first and falls back to GB18030.
 */
#include "gbtext.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace GbText {

namespace {

// Bytes of one code point: ASCII 1, GBK 2, the rest of GB18030 4.
int codePointBytes(char32_t cp)
{
    if (cp < 0x80)
        return 1;
    if (cp > 0xFFFF)
        return 4;
    // GB18030 carries no state between characters, so one encoder per thread serves.
    thread_local QStringEncoder encoder("GB18030");
    const QChar ch{char16_t(cp)};
    // The encoder's output for a single character gives its width, so a character from the GBK
    // range such as a common Chinese one measures 2.
    return int(QByteArray(encoder(QStringView(&ch, 1))).size());
}

} // namespace

int byteLength(QStringView text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            ++bytes;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
                   && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // A well-formed surrogate pair is one code point outside the Basic Multilingual Plane,
            // four bytes in GB18030, and both of its units are consumed together.
            bytes += 4;
            ++i;
        } else {
            bytes += codePointBytes(unit);
        }
    }
    return bytes;
}

QString truncated(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (text.size() * 4 <= maxBytes)
        return text; // no UTF-16 unit takes more than four bytes
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i].unicode();
        int width = 1;
        int units = 1;
        if (unit >= 0x80) {
            if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
                && QChar::isLowSurrogate(text[i + 1].unicode())) {
                width = 4;
                units = 2;
            } else {
                width = codePointBytes(unit);
            }
        }
        // Stops before a character that would overrun, so it is dropped whole: "ab中" with maxBytes
        // 3 gives a 1, b 2, then 中 would make 4, so the result is "ab".
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += units;
    }
    // When the loop consumed every unit the string is returned as given.
    return i == text.size() ? text : text.left(i);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

QString decode(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder(bytes);
}

QString decodeFile(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // Any invalid UTF-8 sequence makes the whole input be read as GB18030 instead; plain ASCII
    // reads the same either way.
    return utf8.hasError() ? decode(bytes) : text;
}

} // namespace GbText
