#pragma once

#include "quoterow.h"
#include "recordview.h"

#include <QByteArrayView>
#include <QList>

// Fixed-size records of a file: `size` bytes apart from `start`, while the bytes left
// for a record are at least `minRead` (and at least one). A final record may be cut short.
[[nodiscard]] QList<RecordView> frameRecords(QByteArrayView file, qsizetype start, qsizetype size,
                                             qsizetype minRead);
// Record `index` of such a framing; empty past the end, cut short at the end, so a
// missing or shorter companion file reads as damage.
[[nodiscard]] RecordView recordAt(QByteArrayView file, qsizetype start, qsizetype size, qsizetype index);

// Each record through `decode` (RecordOutcome(const RecordView &, QuoteRow &)), collected.
template<typename Decode>
[[nodiscard]] QuoteReadResult readRecords(const QList<RecordView> &records, Decode decode)
{
    QuoteReadResult result;
    for (const RecordView &rec : records) {
        QuoteRow row;
        const RecordOutcome outcome = decode(rec, row);
        result.take(outcome, row);
    }
    return result;
}
