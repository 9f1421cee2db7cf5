#pragma once

#include <QByteArray>
#include <QString>

// Text sizes of the data files are counted in GB18030 bytes: one for ASCII,
// two for a Chinese character, four for characters outside GBK.
namespace GbText {

[[nodiscard]] int byteLength(QStringView text);
// The longest prefix of `text` that fits in `maxBytes`, never splitting a character.
[[nodiscard]] QString truncated(const QString &text, int maxBytes);

[[nodiscard]] QByteArray encode(QStringView text);
[[nodiscard]] QString decode(QByteArrayView bytes);
// A text file a person hands us: UTF-8 when it reads as such, else GB18030.
[[nodiscard]] QString decodeFile(QByteArrayView bytes);

} // namespace GbText
