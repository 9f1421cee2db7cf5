// The single-file layouts of fixed-size records; the first byte picks the layout.
#include "quoteinvariants.h"
#include "singlefilereaders.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView file = QuoteFuzz::rest(data, size);
    switch (data[0] % 8) {
    case 0: QuoteFuzz::check(SingleFileReaders::readRichWay(file)); break;
    case 1: QuoteFuzz::check(SingleFileReaders::readHxtw(file)); break;
    case 2: QuoteFuzz::check(SingleFileReaders::readDosQianLong(file)); break;
    case 3: QuoteFuzz::check(SingleFileReaders::readOldDosQianLong(file)); break;
    case 4: {
        // Its records start past a fixed table of almost 2 MB; the fuzzed bytes go after it,
        // into a buffer kept between runs so that each run copies only its own bytes.
        constexpr qsizetype TableSize = 1956200;
        static QByteArray fxjFile(TableSize, '1');
        fxjFile.resize(TableSize);
        fxjFile.append(file);
        QuoteFuzz::check(SingleFileReaders::readFxj(fxjFile));
        break;
    }
    case 5: QuoteFuzz::check(SingleFileReaders::readLhzq(file)); break;
    case 6: QuoteFuzz::check(SingleFileReaders::readDzh(file)); break;
    default: QuoteFuzz::check(SingleFileReaders::readStockStar(file)); break;
    }
    return 0;
}
