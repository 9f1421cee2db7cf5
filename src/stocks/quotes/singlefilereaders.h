#pragma once

#include "quoterow.h"

#include <QByteArrayView>

// Readers of the quote layouts that keep code, name and prices in one file.
// Each takes the whole file's bytes.
namespace SingleFileReaders {

// "股易RichWay" main.dat.
[[nodiscard]] QuoteReadResult readRichWay(QByteArrayView file);
// "核新天网" SHNOW.DAT / SZNOW.DAT.
[[nodiscard]] QuoteReadResult readHxtw(QByteArrayView file);
// "钱龙<DOS版>" lonnow.sha / lonnow.szn.
[[nodiscard]] QuoteReadResult readDosQianLong(QByteArrayView file);
// The older DOS layout of the same files ("飞虎行情", "恒生新干线行情系统").
[[nodiscard]] QuoteReadResult readOldDosQianLong(QByteArrayView file);
// "分析家" STKINFO.DAT.
[[nodiscard]] QuoteReadResult readFxj(QByteArrayView file);
// "联合证券" SH.stk / SZ.stk.
[[nodiscard]] QuoteReadResult readLhzq(QByteArrayView file);
// "大智慧" STKINFO.DTA.
[[nodiscard]] QuoteReadResult readDzh(QByteArrayView file);
// "证券之星" list files.
[[nodiscard]] QuoteReadResult readStockStar(QByteArrayView file);

} // namespace SingleFileReaders
