/*
 * Byte-level decoders for base64, quoted-printable, HZ and UTF-7 that give some output for any
 * input. DecodeBase64Groups and Base64Decode share one lookup table but treat foreign characters
 * differently. DecodeHzText chooses between HZ unwrapping and the lenient quoted-printable reader.
 * Utf7ToUtf8 feeds base64 runs through Base64Decode into 16-bit units before writing UTF-8, and no
 * state outlives a call.
 */
#include "bytedecoders.h"

#include <array>

namespace {

constexpr int Padding = 64; // the value of "=" and of the marker

// Index in the base64 alphabet, Padding for "=", -1 for anything else.
constexpr std::array<signed char, 256> base64Values = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 26; ++i) {
        values['A' + i] = static_cast<signed char>(i);
        values['a' + i] = static_cast<signed char>(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        values['0' + i] = static_cast<signed char>(52 + i);
    values['+'] = 62;
    values['/'] = 63;
    values['='] = Padding;
    return values;
}();

int base64Value(char c)
{
    return base64Values[static_cast<unsigned char>(c)];
}

char lowByte(int value)
{
    return static_cast<char>(value & 0xFF);
}

// The byte at a position, or 0 past the end: the lenient decoder looks a few
// characters ahead and must see a terminator there, not memory.
char at(QByteArrayView text, qsizetype i)
{
    return i < text.size() ? text[i] : '\0';
}

// The lenient decoder's digit: right for "0"-"9" and "A"-"F", some value for the rest.
int looseDigit(char c)
{
    // 'A' (65) gives 10 and 'F' gives 15; '0' (48) gives -7, which the next line lifts to 0, and
    // '9' gives 2 + 7 = 9.
    const int value = static_cast<unsigned char>(c) - 55;
    return value < 10 ? value + 7 : value;
}

char looseByte(char high, char low)
{
    return lowByte(16 * looseDigit(high) + looseDigit(low));
}

void appendUtf8(QByteArray *out, unsigned value)
{
    // Writes one to three UTF-8 bytes by size; units from 0x800 up take three, e.g. 0x4E2D gives
    // E4 B8 AD.
    if (value < 0x80) {
        out->append(static_cast<char>(value));
    } else if (value < 0x800) {
        out->append(static_cast<char>(0xC0 | (value >> 6)));
        out->append(static_cast<char>(0x80 | (value & 0x3F)));
    } else {
        out->append(static_cast<char>(0xE0 | (value >> 12)));
        out->append(static_cast<char>(0x80 | ((value >> 6) & 0x3F)));
        out->append(static_cast<char>(0x80 | (value & 0x3F)));
    }
}

bool inUtf7Run(char c)
{
    const int value = base64Value(c);
    return value >= 0 && value != Padding;
}

} // namespace

QByteArray DecodeBase64Groups(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    std::array<int, 4> x{0, 0, 0, 0}; // kept from group to group
    for (qsizetype group = 0; group + 4 <= text.size(); group += 4) {
        for (int place = 0; place < 4; ++place) {
            if (const int value = base64Value(text[group + place]); value >= 0)
                x[place] = value;
        }
        // Trailing padding shortens the group: '=' in the first place writes nothing, in the third
        // place one byte, in the fourth two. For 'QQ==' (16, 16, =, =) that is one byte, 4 * 16 +
        // 1 = 65.
        int count = 3;
        if (x[0] == Padding)
            count = 0;
        if (x[2] == Padding) {
            x[2] = 0;
            x[3] = 0;
            count = 1;
        }
        if (x[3] == Padding) {
            x[3] = 0;
            count = 2;
        }
        const std::array<char, 3> bytes{lowByte(4 * x[0] + (x[1] >> 4)), lowByte(16 * x[1] + (x[2] >> 2)),
                                        lowByte(64 * x[2] + x[3])};
        out.append(bytes.data(), count);
    }
    return out;
}

QByteArray Base64Decode(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype group = 0; group < text.size(); group += 4) {
        std::array<int, 4> x{};
        for (int place = 0; place < 4; ++place) {
            const qsizetype i = group + place;
            const int value = i < text.size() ? base64Value(text[i]) : -1;
            x[place] = value < 0 ? Padding : value;
        }
        // The first byte is always written, and the masks keep a padding value of 64 from leaking
        // bits. For 'AGE' (0, 6, 4, missing) this gives 0x00, then 16 * 6 + 1 = 0x61, and stops at
        // the missing fourth place.
        out.append(lowByte(4 * x[0] + ((x[1] >> 4) & 3)));
        if (x[2] != Padding) {
            out.append(lowByte(16 * x[1] + ((x[2] >> 2) & 15)));
            if (x[3] != Padding)
                out.append(lowByte(64 * x[2] + (x[3] & 63)));
        }
    }
    return out;
}

QByteArray DecodeQuotedPrintable(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    int digit = 0; // a foreign character repeats the digit read last
    // Only upper-case hexadecimal updates the digit; a lower-case digit, any other character or a
    // position past the end returns the one read before, starting at 0. So '=4G' gives 0x44.
    const auto readDigit = [&](qsizetype i) {
        if (i < text.size()) {
            const char c = text[i];
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
        }
        return digit;
    };
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != '=') {
            out.append(text[i]);
            ++i;
            continue;
        }
        const int high = readDigit(i + 1);
        const int low = readDigit(i + 2);
        out.append(lowByte(16 * high + low));
        i += 3;
    }
    return out;
}

QByteArray DecodeQuotedPrintableLenient(QByteArrayView text)
{
    // Positions are counted from 1, as in the rules this follows.
    const qsizetype length = text.size();
    const auto c = [&](qsizetype i) { return at(text, i - 1); };
    QByteArray out;
    out.reserve(length);
    bool qp = false;
    // -9 is below i - 3 for every position from 1, so it means no escape was recorded just before.
    qsizetype last = -9;
    qsizetype i = 1;
    while (i <= length) {
        if (i > length - 3) {
            out.append(c(i));
            ++i;
        } else if (c(i) == '=' && c(i + 1) == '3' && c(i + 2) == 'D') {
            out.append('=');
            qp = true;
            last = -9;
            i += 3;
        } else if (i <= length - 5 && c(i) == '=' && c(i + 1) != '=' && c(i + 2) != '=' && c(i + 3) != '='
                   && c(i + 4) != '=' && !qp) {
            out.append('=');
            ++i;
        } else if (c(i) != '=' || c(i + 1) == '=' || c(i + 2) == '=') {
            out.append(c(i));
            ++i;
        } else {
            // Here c(i) is '=' with two non-'=' characters after it. Outside quoted-printable
            // mode, or for a paired '=XX=XX', an escape starting more than three positions past
            // the last recorded one must be followed by '=' or a character from '0' to '~'.
            // Otherwise its '=' is copied as text. A closer one skips that test and clears last.
            if (!qp || c(i + 3) == '=') {
                if (last < i - 3) {
                    if (c(i + 3) == '=' || (c(i + 3) >= '0' && c(i + 3) <= '~')) {
                        last = i;
                    } else {
                        out.append('=');
                        ++i;
                        continue;
                    }
                } else {
                    last = -9;
                }
            }
            qp = true;
            // Decodes the escape's byte, plus a second one when '=' follows at once, so '=E4=BD'
            // gives E4 BD in one step of six.
            out.append(looseByte(c(i + 1), c(i + 2)));
            if (c(i + 3) == '=') {
                out.append(looseByte(c(i + 4), c(i + 5)));
                i += 6;
            } else {
                i += 3;
            }
        }
    }
    return out;
}

QByteArray DecodeHzText(QByteArrayView text)
{
    if (text.size() >= 4 && text[0] == '=' && text[1] != '=')
        return DecodeQuotedPrintableLenient(text);
    if (text.contains("~{")) {
        QByteArray out;
        out.reserve(text.size());
        QByteArrayView rest = text;
        for (qsizetype open = rest.indexOf("~{"); open >= 0; open = rest.indexOf("~{")) {
            out.append(rest.first(open));
            rest = rest.sliced(open + 2);
            // Without "~}" the GB part runs to the end of the text.
            const qsizetype close = rest.indexOf("~}");
            const QByteArrayView gb = close < 0 ? rest : rest.first(close);
            for (const char byte : gb)
                out.append(lowByte(static_cast<unsigned char>(byte) + 128));
            rest = close < 0 ? QByteArrayView() : rest.sliced(close + 2);
        }
        out.append(rest);
        return out;
    }
    if (text.count('=') >= 2 || text.contains("=3D"))
        return DecodeQuotedPrintableLenient(text);
    return text.toByteArray();
}

QByteArray Utf7ToUtf8(QByteArrayView text)
{
    // First to 16-bit big-endian units, then each unit to UTF-8.
    QByteArray units;
    units.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const char c = text[i++];
        if (c != '+') {
            units.append('\0');
            units.append(c);
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && inUtf7Run(text[i]))
            ++i;
        const QByteArrayView run = text.sliced(start, i - start);
        // A '-' closing the run is consumed, so '+-' leaves an empty run and yields a literal '+'.
        if (i < text.size() && text[i] == '-')
            ++i;
        if (run.isEmpty()) {
            units.append('\0');
            units.append('+');
        } else {
            // Decoded bytes are appended as they come, two per unit; 'AGE' gives 00 61, the unit
            // for 'a'.
            units.append(Base64Decode(run));
        }
    }
    QByteArray out;
    out.reserve(units.size() * 3 / 2);
    for (qsizetype i = 0; i + 1 < units.size(); i += 2) {
        const unsigned value = (static_cast<unsigned char>(units[i]) << 8) | static_cast<unsigned char>(units[i + 1]);
        appendUtf8(&out, value);
    }
    return out;
}
