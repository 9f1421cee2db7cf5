/*
 * Cuts a byte buffer into fixed-size record views from a start offset, and stops at the first
 * record that is empty or too short.
 */
#include "recordframing.h"

#include <algorithm>

RecordView recordAt(QByteArrayView file, qsizetype start, qsizetype size, qsizetype index)
{
    const qsizetype at = start + index * size;
    // With a negative start or a non-positive size, every index yields an empty view, so framing
    // ends immediately.
    if (start < 0 || size <= 0 || at >= file.size())
        return RecordView(QByteArrayView());
    return RecordView(file.sliced(at, std::min(size, file.size() - at)));
}

QList<RecordView> frameRecords(QByteArrayView file, qsizetype start, qsizetype size, qsizetype minRead)
{
    QList<RecordView> records;
    for (qsizetype i = 0;; ++i) {
        const RecordView rec = recordAt(file, start, size, i);
        // A 250-byte file with start 10 and size 100 gives records at 10, 110 and 210, the last 40
        // bytes long. With `minRead` 50 only two records are kept.
        if (rec.size() == 0 || rec.size() < minRead)
            return records;
        records.append(rec);
    }
}
