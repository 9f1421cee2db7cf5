#pragma once

#include "zipdirectory.h"

class QFile;

// Checks a password against an archive's first encrypted entry as libzip does
// on opening it, without libzip reading the whole directory first: for an entry
// with WinZip AES encryption, its salt and password verifier.
namespace ZipPassword {

enum class Verdict {
    Opens,
    Refused,
    Unknown, // the first encrypted entry is not AES: ask libzip
};

// The entry a password is checked against; null when none is encrypted.
[[nodiscard]] const ZipDirectory::Record *firstEncrypted(const ZipDirectory &directory);
[[nodiscard]] Verdict check(QFile &file, const ZipDirectory &directory, const QByteArray &password);

} // namespace ZipPassword
