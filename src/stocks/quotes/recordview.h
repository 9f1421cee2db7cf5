#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// One record of a quote file. Every field read is checked against the bytes that
// were actually read, so a truncated final record or a damaged offset yields
// nothing instead of reading past the end.
class RecordView
{
public:
    explicit RecordView(QByteArrayView bytes) : m_bytes(bytes) {}

    [[nodiscard]] qsizetype size() const { return m_bytes.size(); }
    [[nodiscard]] std::optional<std::uint8_t> u8(qsizetype offset) const;
    [[nodiscard]] std::optional<std::uint32_t> u16(qsizetype offset) const;
    [[nodiscard]] std::optional<std::uint32_t> u24(qsizetype offset) const;
    [[nodiscard]] std::optional<std::uint32_t> u32(qsizetype offset) const;
    [[nodiscard]] std::optional<double> f32(qsizetype offset) const;
    [[nodiscard]] std::optional<double> f64(qsizetype offset) const;
    // `width` bytes at `offset`, or nothing when they are not all present.
    [[nodiscard]] std::optional<QByteArrayView> bytes(qsizetype offset, qsizetype width) const;
    // As bytes(), cut at the first zero byte: the vendors pad codes and names with NULs.
    [[nodiscard]] std::optional<QByteArrayView> text(qsizetype offset, qsizetype width) const;

private:
    [[nodiscard]] std::optional<std::uint32_t> littleEndian(qsizetype offset, int width) const;

    QByteArrayView m_bytes;
};
