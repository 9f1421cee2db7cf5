// Quoted-printable, strict and lenient: an escape of three characters gives one byte.
#include "mail/bytedecoders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    if (DecodeQuotedPrintableLenient(text).size() > text.size() || DecodeQuotedPrintable(text).size() > text.size())
        std::abort();
    return 0;
}
