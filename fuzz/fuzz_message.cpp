// Raw messages as a server may send them: parsing, transfer decoding, character sets.
#include "mail/messagetext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)MessageText::fromRawMessage(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
