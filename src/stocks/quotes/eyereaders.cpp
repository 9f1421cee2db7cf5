/*
 * Decodes two quote layouts into QuoteRow values, with record framing and row collection left to
 * frameRecords and readRecords. Eye98 records hold code, name and two masked price fields, a close
 * and a change from which the previous price is derived. The Bz list holds only codes and names,
 * and each code's prices come from the last two 40-byte records of its daily file, supplied by the
 * caller. Records that cannot be read are reported as damaged, and those without a traded price
 * are skipped.
 */
#include "eyereaders.h"

#include "quotevalues.h"
#include "recordframing.h"
#include "recordview.h"
#include "storage/gbtext.h"

#include <algorithm>

namespace EyeReaders {

namespace {

// The program stores its two low price bytes altered by these masks.
constexpr std::uint8_t LowMask = 0x97;
constexpr std::uint8_t HighMask = 0x18;

// Only the low 16 bits are XORed with the combined mask, HighMask in bits 8 to 15 and LowMask in
// bits 0 to 7; the upper two bytes pass through unchanged. An unreadable value gives nothing.
std::optional<std::uint32_t> unmasked(const RecordView &rec, qsizetype offset)
{
    const auto v = rec.u32(offset);
    return v ? std::optional<std::uint32_t>(*v ^ (std::uint32_t(HighMask) << 8 | LowMask)) : std::nullopt;
}

// Every field is read before any check, so a record too short for any one of them counts as
// damaged rather than half-filled.
RecordOutcome decode(const RecordView &rec, QuoteRow &row)
{
    const auto code = rec.text(2, 6);
    const auto name = rec.text(8, 8);
    const auto close = unmasked(rec, 28);
    const auto change = unmasked(rec, 32);
    const auto raw32 = rec.u8(32);
    const auto raw33 = rec.u8(33);
    const auto sign = rec.u8(35);
    if (!code || !name || !close || !change || !raw32 || !raw33 || !sign)
        return RecordOutcome::Damaged;
    row.code = QString::fromLatin1(*code).trimmed();
    if (row.code.isEmpty() || !QuoteValues::isStockCode(row.code))
        return RecordOutcome::Damaged;
    row.close = QuoteValues::priceFromUnits(*close, 100);
    if (!QuoteValues::isTradedPrice(row.close))
        return RecordOutcome::Skip;
    row.name = GbText::decode(*name);
    // A sign byte of 0xFF means the change is rebuilt from raw bytes 32 and 33 and added to the
    // close; otherwise the unmasked change is subtracted. A negative previous price marks the
    // record as damaged.
    if (*sign == 0xFF) {
        const std::uint32_t magnitude =
            ((((0xFFu - *raw33) ^ HighMask) * 256u) + 0x100u - *raw32) ^ LowMask;
        row.last = row.close + QuoteValues::priceFromUnits(magnitude, 100);
    } else {
        row.last = row.close - QuoteValues::priceFromUnits(*change, 100);
    }
    return *row.last < Money() ? RecordOutcome::Damaged : RecordOutcome::Row;
}

// The price of the day record `n` from the end of a daily file, in thousandths.
std::optional<Money> dayPrice(const QByteArray &day, qsizetype n)
{
    // n counts back from the file's end in 40-byte records, and the price sits 20 bytes into the
    // record. For a 400-byte file, n=1 reads at 380 and n=2 at 340. A position that cannot be read
    // gives nothing, which decodeBz counts as damage.
    const auto units = RecordView(day).u32(day.size() - 40 * n + 20);
    return units ? std::optional<Money>(QuoteValues::priceFromUnits(*units, 1000)) : std::nullopt;
}

// Codes here must also be digits only, and the close is the last day's price while the previous
// price comes from the day before it.
RecordOutcome decodeBz(const RecordView &rec, const DayFileSource &dayFileOf, QuoteRow &row)
{
    const auto code = rec.text(0, 8);
    const auto name = rec.text(8, 8);
    if (!code || !name)
        return RecordOutcome::Damaged;
    row.code = QString::fromLatin1(*code).trimmed();
    const bool digitsOnly = std::all_of(row.code.cbegin(), row.code.cend(), [](QChar c) { return c.isDigit(); });
    if (row.code.isEmpty() || !digitsOnly || !QuoteValues::isStockCode(row.code))
        return RecordOutcome::Damaged;
    const std::optional<QByteArray> day = dayFileOf(row.code);
    if (!day)
        return RecordOutcome::Skip; // no daily file: price 0, not written
    const auto close = dayPrice(*day, 1);
    const auto last = dayPrice(*day, 2);
    if (!close || !last)
        return RecordOutcome::Damaged;
    if (!QuoteValues::isTradedPrice(*close))
        return RecordOutcome::Skip;
    row.name = GbText::decode(*name);
    row.close = *close;
    row.last = *last;
    return RecordOutcome::Row;
}

} // namespace

QuoteReadResult readEyeBz(QByteArrayView quoteEdt, const DayFileSource &dayFileOf)
{
    // The record count field is read from the first 50 bytes at most; a file too short for it
    // gives an empty result.
    const auto first = RecordView(quoteEdt.first(std::min<qsizetype>(50, quoteEdt.size()))).u16(32);
    if (!first)
        return {};
    // The program computes the start in 16 bits.
    const qsizetype start = std::uint16_t(*first * 4 + 100);
    // The start wraps at 65536: a field of 10 gives 140, but 16400 gives 65700, which is kept as
    // 164.
    return readRecords(frameRecords(quoteEdt, start, 52, 52),
                       [&](const RecordView &rec, QuoteRow &row) { return decodeBz(rec, dayFileOf, row); });
}

QuoteReadResult readEye98(QByteArrayView file, Eye98File kind)
{
    // Both kinds start after 100 bytes, and the minimum read equals the record size, so a partial
    // last record is dropped.
    const qsizetype size = kind == Eye98File::List ? 60 : 40;
    return readRecords(frameRecords(file, 100, size, size), decode);
}

} // namespace EyeReaders
