/*
 * Decodes quote files whose fields sit at fixed offsets described by a FixedLayout. The same
 * decode serves single files, where one record carries both names and prices, and paired files,
 * where record i of a names file goes with record i of a prices file. A row is produced only when
 * code and close read and pass their rules, and every optional field the layout declares reads as
 * well. Unused slots and untraded prices are skipped; anything unreadable counts as damaged.
 */
#include "fixedlayout.h"

#include "quotevalues.h"
#include "recordframing.h"
#include "recordview.h"
#include "storage/gbtext.h"

#include <cmath>

namespace {

// A Float32 layout holds yuan; the other layout holds thousandths, so 12345 becomes 12.345.
std::optional<Money> price(const RecordView &rec, const FixedLayout &layout, qsizetype offset)
{
    if (layout.price == FixedLayout::Price::Float32) {
        const auto yuan = rec.f32(offset);
        return yuan ? QuoteValues::priceFromYuan(*yuan) : std::nullopt;
    }
    const auto units = rec.u32(offset);
    return units ? std::optional<Money>(QuoteValues::priceFromUnits(*units, 1000)) : std::nullopt;
}

// An optional field: absent from the layout is fine, present but unreadable is damage.
bool optionalPrice(const RecordView &rec, const FixedLayout &layout, qsizetype offset,
                   std::optional<Money> &out)
{
    // A negative offset means the layout has no such field; out is left untouched and reading goes
    // on.
    if (offset < 0)
        return true;
    out = price(rec, layout, offset);
    return out.has_value();
}

// NaN, infinite and negative amounts count as damage, just like an unreadable field.
bool optionalAmount(const RecordView &rec, qsizetype offset, std::optional<double> &out)
{
    if (offset < 0)
        return true;
    const auto v = rec.f64(offset);
    if (!v || !std::isfinite(*v) || *v < 0.0)
        return false;
    out = *v;
    return true;
}

// `text` holds code and name, `rec` the prices: one record, or a name record and the
// quote record read in step with it.
RecordOutcome decode(const RecordView &text, const RecordView &rec, const FixedLayout &layout, QuoteRow &row)
{
    // value_or(0) makes an unreadable first byte count as an unused slot too.
    if (layout.skipWhenFirstByteZero && text.u8(0).value_or(0) == 0)
        return RecordOutcome::Skip;
    qsizetype codeWidth = layout.codeWidth;
    // The fifth code byte overrides codeWidth: a zero there reads a four-character code, anything
    // else a six-character one.
    if (layout.codeShortWhenFifthByteZero) {
        const auto fifth = text.u8(layout.codeOffset + 4);
        if (!fifth)
            return RecordOutcome::Damaged;
        codeWidth = *fifth == 0 ? 4 : 6;
    }
    const auto code = text.text(layout.codeOffset, codeWidth);
    const auto name = text.text(layout.nameOffset, layout.nameWidth);
    const auto close = price(rec, layout, layout.closeOffset);
    if (!code || !name || !close)
        return RecordOutcome::Damaged;
    row.code = QString::fromLatin1(*code);
    if (layout.trimCode)
        row.code = row.code.trimmed();
    if (row.code.isEmpty() || !QuoteValues::isStockCode(row.code))
        return RecordOutcome::Damaged;
    // An untraded close is skipped before the name is decoded.
    if (!QuoteValues::isTradedPrice(*close))
        return RecordOutcome::Skip;
    row.close = *close;
    const QString decoded = GbText::decode(*name);
    // With nameOnlyWhenNotEmpty, an empty decoded name leaves row.name as it was.
    if (!layout.nameOnlyWhenNotEmpty || !decoded.isEmpty())
        row.name = decoded;
    // The optional fields are read in this order and && stops at the first failure, so one bad
    // field marks the whole record as damaged even though code and close were good.
    const bool fieldsRead = optionalPrice(rec, layout, layout.lastOffset, row.last)
        && optionalPrice(rec, layout, layout.openOffset, row.open)
        && optionalPrice(rec, layout, layout.highOffset, row.high)
        && optionalPrice(rec, layout, layout.lowOffset, row.low)
        && optionalAmount(rec, layout.qtyOffset, row.endQty)
        && optionalAmount(rec, layout.mnyOffset, row.endMny);
    return fieldsRead ? RecordOutcome::Row : RecordOutcome::Damaged;
}

// A fresh row for each record keeps fields from the previous record from carrying over.
void collect(const RecordView &text, const RecordView &prices, const FixedLayout &layout,
             QuoteReadResult &result)
{
    QuoteRow row;
    const RecordOutcome outcome = decode(text, prices, layout, row);
    result.take(outcome, row);
}

} // namespace

// One record serves as both the names view and the prices view.
QuoteReadResult readFixedLayout(QByteArrayView file, const FixedLayout &layout)
{
    QuoteReadResult result;
    for (const RecordView &rec : frameRecords(file, layout.start, layout.recordSize, layout.minRead))
        collect(rec, rec, layout, result);
    return result;
}

QuoteReadResult readPairedLayout(QByteArrayView textFile, QByteArrayView priceFile,
                                 const PairedFraming &framing, const FixedLayout &layout)
{
    QuoteReadResult result;
    // Only the driving file's record length ends the loop; the other file may run short earlier,
    // and then its reads decide each record's outcome.
    for (qsizetype i = 0;; ++i) {
        const RecordView text = recordAt(textFile, framing.textStart, framing.textRecordSize, i);
        const RecordView prices = recordAt(priceFile, framing.priceStart, framing.priceRecordSize, i);
        const RecordView &driver = framing.drivenByPrices ? prices : text;
        if (driver.size() == 0 || driver.size() < framing.minRead)
            break;
        collect(text, prices, layout, result);
    }
    return result;
}
