// The layouts that store the code as a number, among them the one found by marker
// bytes instead of by position; the first byte picks the layout.
#include "numbercodereaders.h"
#include "quoteinvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView file = QuoteFuzz::rest(data, size);
    switch (data[0] % 3) {
    case 0: QuoteFuzz::check(NumberCodeReaders::readTetrade(file)); break;
    case 1: QuoteFuzz::check(NumberCodeReaders::readSlonDos(file)); break;
    default: QuoteFuzz::check(NumberCodeReaders::readSlon2000(file)); break;
    }
    return 0;
}
