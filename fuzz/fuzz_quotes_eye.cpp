// The "慧眼" layouts: masked prices, and a list whose start comes from its header with
// prices from per-code daily files. The first byte picks the layout; for the list the
// next two cut the input into the list and the daily file every code gets (codes
// ending in 0 get none).
#include "eyereaders.h"
#include "quoteinvariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView file = QuoteFuzz::rest(data, size);
    switch (data[0] % 3) {
    case 0: QuoteFuzz::check(EyeReaders::readEye98(file, EyeReaders::Eye98File::List)); break;
    case 1: QuoteFuzz::check(EyeReaders::readEye98(file, EyeReaders::Eye98File::Daily)); break;
    default: {
        const auto [list, day] = QuoteFuzz::split(file);
        const QByteArray dayFile = day.toByteArray();
        QuoteFuzz::check(EyeReaders::readEyeBz(list, [&dayFile](const QString &code) -> std::optional<QByteArray> {
            return code.endsWith(u'0') ? std::nullopt : std::optional<QByteArray>(dayFile);
        }));
        break;
    }
    }
    return 0;
}
