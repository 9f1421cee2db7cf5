/*
 * Describes three paired layouts as PairedFraming and FixedLayout values and passes them to
 * readPairedLayout.
 */
#include "pairedfilereaders.h"

#include "fixedlayout.h"

namespace PairedFileReaders {

QuoteReadResult readTdx(QByteArrayView tnf, QByteArrayView thq)
{
    // The price file drives the loop; the names file has a 50-byte head, and an empty name keeps
    // the row's name as it was.
    PairedFraming f;
    f.textStart = 50;
    f.textRecordSize = 221;
    f.priceRecordSize = 132;
    f.minRead = 64;
    FixedLayout l;
    l.codeOffset = 0;
    l.nameOffset = 16;
    l.nameOnlyWhenNotEmpty = true;
    l.closeOffset = 18;
    l.lastOffset = 2;
    return readPairedLayout(tnf, thq, f, l);
}

QuoteReadResult readQianLong(QByteArrayView nameTbl, QByteArrayView lonnow)
{
    // The names file drives the loop, and prices are in thousandths.
    PairedFraming f;
    f.textRecordSize = 40;
    f.priceRecordSize = 112;
    f.minRead = 40;
    f.drivenByPrices = false;
    FixedLayout l;
    l.codeOffset = 10;
    l.nameOffset = 22;
    l.price = FixedLayout::Price::Thousandths32;
    l.closeOffset = 24;
    return readPairedLayout(nameTbl, lonnow, f, l);
}

QuoteReadResult readStock2000(QByteArrayView stockDat, QByteArrayView nowDat)
{
    // A code is four or six characters depending on its fifth byte.
    PairedFraming f;
    f.textRecordSize = 28;
    f.priceRecordSize = 74;
    f.minRead = 74;
    FixedLayout l;
    l.codeOffset = 1;
    l.codeShortWhenFifthByteZero = true;
    l.nameOffset = 7;
    l.price = FixedLayout::Price::Thousandths32;
    l.closeOffset = 12;
    return readPairedLayout(stockDat, nowDat, f, l);
}

} // namespace PairedFileReaders
