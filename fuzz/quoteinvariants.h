// What every quote reader promises whatever the bytes: any finding aborts.
#pragma once

#include "quoterow.h"
#include "quotevalues.h"

#include <QByteArrayView>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace QuoteFuzz {

// The input after its first byte, which picks the reader.
inline QByteArrayView rest(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)).sliced(1);
}

// Cuts `bytes` in two at a point taken from its first two bytes (little-endian).
inline std::pair<QByteArrayView, QByteArrayView> split(QByteArrayView bytes)
{
    if (bytes.size() < 2)
        return {bytes, {}};
    const qsizetype at = (std::uint8_t(bytes[0]) | std::uint8_t(bytes[1]) << 8) % (bytes.size() - 1);
    const QByteArrayView files = bytes.sliced(2);
    return {files.first(std::min(at, files.size())), files.sliced(std::min(at, files.size()))};
}

inline void check(const QuoteReadResult &result)
{
    if (result.damaged < 0)
        std::abort();
    const auto nonNegative = [](const std::optional<Money> &price) { return !price || *price >= Money(); };
    const auto amount = [](const std::optional<double> &v) { return !v || (std::isfinite(*v) && *v >= 0.0); };
    for (const QuoteRow &row : result.rows) {
        if (row.code.isEmpty() || !QuoteValues::isStockCode(row.code) || !QuoteValues::isTradedPrice(row.close))
            std::abort();
        if (!nonNegative(row.last) || !nonNegative(row.open) || !nonNegative(row.high) || !nonNegative(row.low))
            std::abort();
        if (!amount(row.endQty) || !amount(row.endMny))
            std::abort();
    }
}

} // namespace QuoteFuzz
