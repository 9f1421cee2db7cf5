#pragma once

#include <QByteArrayView>
#include <QString>

// A header value with every RFC 2047 encoded word decoded by the MIME library:
// words anywhere in the value, in any letter case, B or Q, split over folded
// lines, several in a row; undeclared 8-bit text as UTF-8 or else GB18030.
[[nodiscard]] QString decodeEncodedWords(QByteArrayView value);
