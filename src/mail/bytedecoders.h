#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The text decoders the mail client applies on its own, over byte strings. They
// never fail: malformed input gives some output, by fixed rules, so that what a
// sender got wrong still shows and a stored message decodes the same every time.
// Pure functions, safe on any thread.

// Base64 four characters at a time; a character outside the alphabet keeps the
// value its place had in the previous group; an incomplete last group is dropped.
[[nodiscard]] QByteArray DecodeBase64Groups(QByteArrayView text);

// Base64 as UTF-7 uses it: a missing or foreign character counts as padding.
// The result is never longer than the input.
[[nodiscard]] QByteArray Base64Decode(QByteArrayView text);

// "=XX" escapes with upper-case hexadecimal digits; "_" stays "_".
[[nodiscard]] QByteArray DecodeQuotedPrintable(QByteArrayView text);

// Decodes "=XX" escapes in text that may also hold ordinary "=" signs, which it
// leaves alone; an escape at the very end of the text stays as it is.
[[nodiscard]] QByteArray DecodeQuotedPrintableLenient(QByteArrayView text);

// HZ text (GB2312 between "~{" and "~}") to GB2312 bytes, or quoted-printable
// text to its bytes.
[[nodiscard]] QByteArray DecodeHzText(QByteArrayView text);

// UTF-7 to UTF-8; characters outside the base64 runs are taken as Latin-1.
[[nodiscard]] QByteArray Utf7ToUtf8(QByteArrayView text);
