#pragma once

#include "quoterow.h"

#include <QByteArrayView>

// Readers of the quote layouts that keep codes and names in one file and prices in
// another, read record by record in step. A missing companion is passed as empty bytes.
namespace PairedFileReaders {

// "通达信超强版": base.tnf names, base.Thq quotes.
[[nodiscard]] QuoteReadResult readTdx(QByteArrayView tnf, QByteArrayView thq);
// "钱龙<天天赢家>": one market's NameTbl.dat names and lonnow.dat quotes.
[[nodiscard]] QuoteReadResult readQianLong(QByteArrayView nameTbl, QByteArrayView lonnow);
// "中天证券Stock2000": stock.dat codes and names, dat/now.dat quotes.
[[nodiscard]] QuoteReadResult readStock2000(QByteArrayView stockDat, QByteArrayView nowDat);

} // namespace PairedFileReaders
