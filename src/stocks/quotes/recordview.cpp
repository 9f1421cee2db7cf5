/*
 * Reads typed fields out of one record's bytes. bytes() does the only bounds check; text() cuts
 * its result at the first zero byte, littleEndian() builds the integer readers from it, and the
 * float readers reinterpret those integers.
 */
#include "recordview.h"

#include <bit>
#include <cstring>

std::optional<QByteArrayView> RecordView::bytes(qsizetype offset, qsizetype width) const
{
    // Comparing width with size minus offset, rather than adding offset and width, keeps huge
    // values from overflowing. With size 10, offset 8 and width 3 the read fails, because 3 > 2.
    if (offset < 0 || width < 0 || offset > m_bytes.size() || width > m_bytes.size() - offset)
        return std::nullopt;
    return m_bytes.sliced(offset, width);
}

std::optional<QByteArrayView> RecordView::text(qsizetype offset, qsizetype width) const
{
    const auto raw = bytes(offset, width);
    if (!raw)
        return std::nullopt;
    // Without a zero byte the whole field is kept.
    const qsizetype end = raw->indexOf('\0');
    return end < 0 ? *raw : raw->first(end);
}

std::optional<std::uint32_t> RecordView::littleEndian(qsizetype offset, int width) const
{
    const auto raw = bytes(offset, width);
    if (!raw)
        return std::nullopt;
    std::uint32_t value = 0;
    // Walks from the highest byte down, so the last byte ends up in the top bits: the bytes 34 12
    // give 0x1234.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(raw->at(i));
    return value;
}

std::optional<std::uint8_t> RecordView::u8(qsizetype offset) const
{
    const auto v = littleEndian(offset, 1);
    return v ? std::optional<std::uint8_t>(std::uint8_t(*v)) : std::nullopt;
}

std::optional<std::uint32_t> RecordView::u16(qsizetype offset) const { return littleEndian(offset, 2); }
std::optional<std::uint32_t> RecordView::u24(qsizetype offset) const { return littleEndian(offset, 3); }
std::optional<std::uint32_t> RecordView::u32(qsizetype offset) const { return littleEndian(offset, 4); }

std::optional<double> RecordView::f32(qsizetype offset) const
{
    const auto v = u32(offset);
    return v ? std::optional<double>(std::bit_cast<float>(*v)) : std::nullopt;
}

std::optional<double> RecordView::f64(qsizetype offset) const
{
    // The low word comes first, matching the byte order of the integer readers.
    const auto low = u32(offset);
    const auto high = u32(offset + 4);
    if (!low || !high)
        return std::nullopt;
    return std::bit_cast<double>((std::uint64_t(*high) << 32) | *low);
}
