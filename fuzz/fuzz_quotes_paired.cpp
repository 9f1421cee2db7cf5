// The layouts read from a names file and a prices file in step; the first byte picks
// the layout, the next two where the input is cut into the two files.
#include "pairedfilereaders.h"
#include "quoteinvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto [names, prices] = QuoteFuzz::split(QuoteFuzz::rest(data, size));
    switch (data[0] % 3) {
    case 0: QuoteFuzz::check(PairedFileReaders::readTdx(names, prices)); break;
    case 1: QuoteFuzz::check(PairedFileReaders::readQianLong(names, prices)); break;
    default: QuoteFuzz::check(PairedFileReaders::readStock2000(names, prices)); break;
    }
    return 0;
}
