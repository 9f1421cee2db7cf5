// UTF-7 bodies, and the base64 decoders the header and body paths use.
#include "mail/bytedecoders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    // Each character gives at most one 16-bit unit, and a unit at most three UTF-8 bytes.
    if (Utf7ToUtf8(text).size() > 3 * text.size() || Base64Decode(text).size() > text.size()
        || DecodeBase64Groups(text).size() > text.size() / 4 * 3)
        std::abort();
    return 0;
}
