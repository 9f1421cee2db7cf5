#pragma once

#include "zipdirectory.h"

#include <optional>

class QFile;

// Checks a password against an archive's entry as libzip does on opening it,
// without libzip reading the whole directory first: for an entry with WinZip
// AES encryption, its salt and password verifier.
namespace ZipPassword {

// The WinZip AES extra field of a central record.
struct AesField
{
    int version = 0;  // 1 (AE-1, the CRC is checked too) or 2 (AE-2)
    int strength = 0; // 1, 2 or 3: 128, 192 or 256 bits
    quint16 method = 0; // the compression under the encryption
    [[nodiscard]] int saltSize() const { return 4 + 4 * strength; }
    [[nodiscard]] int keySize() const { return 8 + 8 * strength; }
};
// The field of an AES entry's central record; none for another entry.
[[nodiscard]] std::optional<AesField> aesField(const QByteArray &record);
// What the password and an entry's salt derive: the AES key, the key of the
// authentication code and the two bytes of the password verifier, in a row.
// Empty when the derivation failed.
[[nodiscard]] QByteArray deriveKeys(const QByteArray &password, const QByteArray &salt,
                                    const AesField &field);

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
