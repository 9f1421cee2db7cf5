#pragma once

#include "quoterow.h"

#include <QByteArrayView>

// Readers of the layouts that store the security code as a number.
namespace NumberCodeReaders {

// "天亿证券" data/goods.dat.
[[nodiscard]] QuoteReadResult readTetrade(QByteArrayView goodsDat);
// "胜龙<DOS版>" data/LONHS.dat.
[[nodiscard]] QuoteReadResult readSlonDos(QByteArrayView lonhsDat);
// "胜龙2000" data/stocknow.dat: records are found by their marker byte, not by position.
[[nodiscard]] QuoteReadResult readSlon2000(QByteArrayView stocknowDat);

} // namespace NumberCodeReaders
