// HZ and quoted-printable bodies. Dropping the shift marks and escapes never lengthens the text.
#include "mail/bytedecoders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    if (DecodeHzText(text).size() > text.size())
        std::abort();
    return 0;
}
