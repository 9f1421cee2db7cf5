#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The fixed set of encoded-word forms the mail client has always recognised in
// subjects and sender names, each decoded at fixed offsets that assume the word
// begins the value. Kept exactly, because these forms must give the same text as
// they always did; DecodeMailHeader decides when they apply.
namespace HeaderBranch {

inline constexpr unsigned Gb2312B = 1u << 0;
inline constexpr unsigned IsoB = 1u << 1;
inline constexpr unsigned Gb2312Q = 1u << 2;
inline constexpr unsigned IsoQ = 1u << 3;
inline constexpr unsigned GbkQ = 1u << 4;
inline constexpr unsigned Utf8 = 1u << 5;
inline constexpr unsigned Utf7 = 1u << 6;
inline constexpr unsigned Hz = 1u << 7;

// The branches whose marker the value holds.
[[nodiscard]] unsigned markersIn(QByteArrayView value);

} // namespace HeaderBranch

// Every branch whose marker the value holds, in order, each replacing the result
// of the ones before; a value without a marker comes back unchanged. The result is
// in the code page of a Chinese system, which here is GB18030.
[[nodiscard]] QByteArray DecodeMailHeaderBytes(QByteArrayView value);
