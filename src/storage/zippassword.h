#pragma once

#include "zipdirectory.h"

class QFile;

// Checks a password against an archive's entry as libzip does on opening it,
// without libzip reading the whole directory first: for an entry with WinZip
// AES encryption, its salt and password verifier.
namespace ZipPassword {

enum class Verdict {
    Opens,
    Refused,
    Unknown, // the entry is not AES: ask libzip
};

// The entry a password is checked against: `anchor` when the archive holds it
// encrypted, else the first encrypted entry; null when none is encrypted.
[[nodiscard]] const ZipDirectory::Record *checkedEntry(const ZipDirectory &directory, const QByteArray &anchor);
[[nodiscard]] Verdict check(QFile &file, const ZipDirectory::Record &record, const QByteArray &password);

} // namespace ZipPassword
