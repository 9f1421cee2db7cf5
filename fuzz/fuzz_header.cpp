// Subjects and sender names from anywhere: the fixed branches and the RFC 2047 decoder.
#include "mail/headerbranches.h"
#include "mail/headerdecode.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView value(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)DecodeMailHeaderBytes(value);
    (void)DecodeMailHeader(value);
    return 0;
}
