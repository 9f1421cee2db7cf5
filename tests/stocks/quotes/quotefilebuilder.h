/*
 * Builds zero-filled records of a fixed size for the quote reader tests. Each chained setter
 * writes one value at a byte offset: integers and float bit patterns low byte first, and text as
 * raw Latin-1 bytes or GB-encoded. bytes() hands back the finished record, which callers
 * concatenate into file images.
 */
#pragma once

#include "storage/gbtext.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>

// Builds synthetic quote records byte by byte, little-endian, at the layouts' offsets.
class QuoteRecordBuilder
{
public:
    explicit QuoteRecordBuilder(qsizetype size) : m_bytes(size, '\0') {}

    QuoteRecordBuilder &u8(qsizetype at, std::uint8_t v) { m_bytes[at] = char(v); return *this; }
    QuoteRecordBuilder &u32(qsizetype at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = char((v >> (8 * i)) & 0xff);
        return *this;
    }
    QuoteRecordBuilder &f32(qsizetype at, float v) { return u32(at, std::bit_cast<std::uint32_t>(v)); }
    QuoteRecordBuilder &f64(qsizetype at, double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        u32(at, std::uint32_t(bits));
        return u32(at + 4, std::uint32_t(bits >> 32));
    }
    QuoteRecordBuilder &latin1(qsizetype at, const char *text)
    {
        // Copies up to the terminating NUL, which is not written, so bytes past the text keep
        // their zeros.
        for (qsizetype i = 0; text[i]; ++i)
            m_bytes[at + i] = text[i];
        return *this;
    }
    QuoteRecordBuilder &gb(qsizetype at, const QString &text)
    {
        const QByteArray encoded = GbText::encode(text);
        m_bytes.replace(at, encoded.size(), encoded);
        return *this;
    }
    [[nodiscard]] QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
