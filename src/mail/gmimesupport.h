#pragma once

#include <QByteArray>
#include <QByteArrayView>

typedef struct _GMimeParserOptions GMimeParserOptions;

// The one set-up of the MIME library for the process. Safe on any thread.
namespace GMimeSupport {

// Initialises the library on first use and gives the parser options every
// caller shares: undeclared 8-bit text is tried as UTF-8, then as GB18030.
[[nodiscard]] GMimeParserOptions *parserOptions();

// The name to hand to a converter for a declared character set: the GB2312 and
// GBK labels become GB18030, which is what senders labelled that way produce;
// RFC 2231 language tags are dropped. Other names come back as they are.
[[nodiscard]] QByteArray charsetName(QByteArrayView label);

} // namespace GMimeSupport
