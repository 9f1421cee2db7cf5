/*
 * Reads three quote layouts that store the security code as a number rather than as text.
 * goods.dat and LONHS.dat are framed at fixed positions. stocknow.dat is scanned in 8192-byte
 * blocks for runs of 552-byte records that begin with a marker byte. Each record decoder reads all
 * of its fields first, counts an unreadable record as damaged and skips one without a traded
 * price.
 */
#include "numbercodereaders.h"

#include "quotevalues.h"
#include "recordframing.h"
#include "recordview.h"
#include "storage/gbtext.h"

namespace NumberCodeReaders {

namespace {

constexpr std::uint8_t Slon2000Marker = 0xF2;
constexpr qsizetype Slon2000Record = 552;
constexpr qsizetype Slon2000Block = 8192;

std::optional<QString> name(const RecordView &rec, qsizetype offset)
{
    const auto raw = rec.text(offset, 8);
    return raw ? std::optional<QString>(GbText::decode(*raw)) : std::nullopt;
}

std::optional<Money> thousandths(const RecordView &rec, qsizetype offset)
{
    const auto v = rec.u32(offset);
    return v ? std::optional<Money>(QuoteValues::priceFromUnits(*v, 1000)) : std::nullopt;
}

// A 16-bit value in hundredths can reach at most 655.35.
std::optional<Money> hundredths16(const RecordView &rec, qsizetype offset)
{
    const auto v = rec.u16(offset);
    return v ? std::optional<Money>(QuoteValues::priceFromUnits(*v, 100)) : std::nullopt;
}

// Kind 0 pads the number to six digits, and any other kind to four: 600 becomes "000600" or
// "0600". right() keeps the last digits, so 1234567 with kind 0 gives "234567".
RecordOutcome decodeTetrade(const RecordView &rec, QuoteRow &row)
{
    const auto kind = rec.u8(0);
    const auto number = rec.u32(4);
    const auto n = name(rec, 8);
    const auto close = thousandths(rec, 36);
    if (!kind || !number || !n || !close)
        return RecordOutcome::Damaged;
    const QString digits = QString::number(*number);
    row.code = *kind == 0 ? (QStringLiteral("000000") + digits).right(6) : (QStringLiteral("0000") + digits).right(4);
    if (!QuoteValues::isTradedPrice(*close))
        return RecordOutcome::Skip;
    row.name = *n;
    row.close = *close;
    return RecordOutcome::Row;
}

// A number of 0 marks an unused slot and is skipped, as is a record whose field at 39 holds no
// traded price.
RecordOutcome decodeSlonDos(const RecordView &rec, QuoteRow &row)
{
    const auto number = rec.u32(3);
    const auto n = name(rec, 7);
    const auto close = hundredths16(rec, 30);
    const auto last = hundredths16(rec, 18);
    const auto traded = thousandths(rec, 39);
    if (!number || !n || !close || !last || !traded)
        return RecordOutcome::Damaged;
    if (*number == 0 || !QuoteValues::isTradedPrice(*traded))
        return RecordOutcome::Skip;
    // The close written comes from another field than the traded test: a zero close
    // beside a traded price would replace the last good price with nothing.
    if (!QuoteValues::isTradedPrice(*close))
        return RecordOutcome::Damaged;
    row.code = QuoteValues::codeFromNumber(*number);
    row.name = *n;
    row.close = *close;
    row.last = *last;
    return RecordOutcome::Row;
}

// The 24-bit number gives the code. The amounts at 43 and 47 are whole numbers stored as doubles,
// with the quantity placed before the money in the row.
RecordOutcome decodeSlon2000(const RecordView &rec, QuoteRow &row)
{
    const auto number = rec.u24(2);
    const auto n = name(rec, 6);
    const auto close = thousandths(rec, 39);
    const auto last = thousandths(rec, 19);
    const auto open = thousandths(rec, 23);
    const auto high = thousandths(rec, 31);
    const auto low = thousandths(rec, 35);
    const auto mny = rec.u32(43);
    const auto qty = rec.u32(47);
    if (!number || !n || !close || !last || !open || !high || !low || !mny || !qty)
        return RecordOutcome::Damaged;
    if (!QuoteValues::isTradedPrice(*close))
        return RecordOutcome::Skip;
    row = {QuoteValues::codeFromNumber(*number), *n, *close, *last, *open, *high, *low, double(*qty), double(*mny)};
    return RecordOutcome::Row;
}

// Where a run of records starts within a block: the first F2 00 whose record carries
// a Chinese name (bytes 6 and 7 above 80 hex); nothing when the block has none.
std::optional<qsizetype> runStart(QByteArrayView block)
{
    // Only the first marker in the block is tested; if its record's name bytes fail, the whole
    // block is passed over even when a later marker would qualify.
    const qsizetype at = block.indexOf(QByteArrayView("\xF2\x00", 2));
    if (at < 0)
        return std::nullopt;
    const RecordView rec(block.sliced(at));
    const auto first = rec.u8(6);
    const auto second = rec.u8(7);
    if (!first || !second || *first <= 0x80 || *second <= 0x80)
        return std::nullopt;
    return at;
}

// After a run the next block is cut from wherever the run stopped, so blocks are no longer aligned
// to multiples of 8192. For example, a run found at offset 100 of the first block that holds three
// records stops within the fourth, at 100 + 4 × 552 = 2308, where the next search starts.
QList<RecordView> slon2000Records(QByteArrayView file)
{
    QList<RecordView> records;
    qsizetype pos = 0;
    // A final block shorter than 8192 bytes is searched in the same way.
    while (pos < file.size()) {
        const QByteArrayView block = file.sliced(pos, std::min(Slon2000Block, file.size() - pos));
        const auto start = runStart(block);
        if (!start) {
            pos += block.size();
            continue;
        }
        pos += *start;
        // The run ends at the first record that is short or lacks the marker; that
        // record is consumed, and the search goes on after it.
        while (pos < file.size()) {
            const RecordView rec(file.sliced(pos, std::min(Slon2000Record, file.size() - pos)));
            pos += rec.size();
            if (rec.size() < Slon2000Record || rec.u8(0) != Slon2000Marker)
                break;
            records.append(rec);
        }
    }
    return records;
}

} // namespace

QuoteReadResult readTetrade(QByteArrayView goodsDat)
{
    // goods.dat has a 40-byte head and 176-byte records, and a final record of at least 152 bytes
    // is still read.
    return readRecords(frameRecords(goodsDat, 40, 176, 152), decodeTetrade);
}

QuoteReadResult readSlonDos(QByteArrayView lonhsDat)
{
    // LONHS.dat starts at byte 0 with 512-byte records, and any final fragment of 1 byte or more
    // is still decoded.
    return readRecords(frameRecords(lonhsDat, 0, 512, 1), decodeSlonDos);
}

QuoteReadResult readSlon2000(QByteArrayView stocknowDat)
{
    return readRecords(slon2000Records(stocknowDat), decodeSlon2000);
}

} // namespace NumberCodeReaders
