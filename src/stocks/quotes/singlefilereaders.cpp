/*
 * Describes each vendor's single-file quote layout as a FixedLayout and hands it, with the file's
 * bytes, to readFixedLayout, which does the reading. Two helpers hold the settings that families
 * of layouts share. dosQianLong fixes the DOS offsets and the thousandths price and takes only the
 * record size. floatLayout sets start, sizes and offsets, leaves the price kind at its default and
 * writes the name only when present. Single readers add their own flags on top.
 */
#include "singlefilereaders.h"

#include "fixedlayout.h"

namespace SingleFileReaders {

namespace {

// Both DOS layouts keep their fields at the same offsets and differ only in record length: 116
// bytes for the current one, 98 for the older.
FixedLayout dosQianLong(qsizetype recordSize)
{
    FixedLayout l;
    l.recordSize = recordSize;
    l.minRead = 40;
    l.codeOffset = 10;
    l.nameOffset = 1;
    l.price = FixedLayout::Price::Thousandths32;
    l.closeOffset = 32;
    l.lastOffset = 16;
    return l;
}

// The float layouts whose name is written only when present.
FixedLayout floatLayout(qsizetype start, qsizetype recordSize, qsizetype minRead,
                        qsizetype codeOffset, qsizetype nameOffset,
                        qsizetype closeOffset, qsizetype lastOffset)
{
    FixedLayout l;
    l.start = start;
    l.recordSize = recordSize;
    l.minRead = minRead;
    l.codeOffset = codeOffset;
    l.nameOffset = nameOffset;
    l.nameOnlyWhenNotEmpty = true;
    l.closeOffset = closeOffset;
    l.lastOffset = lastOffset;
    return l;
}

} // namespace

QuoteReadResult readRichWay(QByteArrayView file)
{
    FixedLayout l;
    l.recordSize = 192;
    l.minRead = 174;
    l.codeOffset = 2;
    l.codeWidth = 7;
    l.trimCode = true;
    l.nameOffset = 9;
    l.nameWidth = 9;
    l.closeOffset = 56;
    l.lastOffset = 48;
    l.openOffset = 52;
    l.highOffset = 60;
    l.lowOffset = 64;
    l.qtyOffset = 72;
    l.mnyOffset = 80;
    return readFixedLayout(file, l);
}

QuoteReadResult readHxtw(QByteArrayView file)
{
    FixedLayout l;
    l.recordSize = 94;
    l.minRead = 94;
    l.codeOffset = 10;
    l.trimCode = true;
    l.nameOffset = 1;
    l.nameOnlyWhenNotEmpty = true;
    l.price = FixedLayout::Price::Thousandths32;
    l.closeOffset = 32;
    // Close and last read the same offset 32, so both take one price.
    l.lastOffset = 32;
    return readFixedLayout(file, l);
}

QuoteReadResult readDosQianLong(QByteArrayView file) { return readFixedLayout(file, dosQianLong(116)); }
QuoteReadResult readOldDosQianLong(QByteArrayView file) { return readFixedLayout(file, dosQianLong(98)); }

QuoteReadResult readFxj(QByteArrayView file)
{
    // Records begin 1956200 bytes into the file, with minRead equal to the 176-byte record size.
    FixedLayout l = floatLayout(1956200, 176, 176, 0, 10, 84, 60);
    l.skipWhenFirstByteZero = true;
    return readFixedLayout(file, l);
}

// The arguments follow floatLayout's order: start, record size, minRead, then the code, name,
// close and last offsets. In the DZH layout the code and name come after the prices, at 195 and
// 204.
QuoteReadResult readLhzq(QByteArrayView file) { return readFixedLayout(file, floatLayout(0, 142, 64, 2, 9, 37, 21)); }
QuoteReadResult readDzh(QByteArrayView file) { return readFixedLayout(file, floatLayout(7, 215, 64, 195, 204, 28, 12)); }

QuoteReadResult readStockStar(QByteArrayView file)
{
    FixedLayout l = floatLayout(24, 141, 64, 4, 11, 36, 20);
    l.codeShortWhenFifthByteZero = true;
    return readFixedLayout(file, l);
}

} // namespace SingleFileReaders
