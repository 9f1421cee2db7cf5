/*
 * Checks a password against an entry on its own, using the central record bytes and a few bytes
 * read at the entry's data. aesField() walks the record's extra fields to find the WinZip AES
 * block. check() reads the salt and the two-byte verifier where the entry's data starts and
 * derives keys with PBKDF2-HMAC-SHA1 at 1000 iterations. It then compares the last two derived
 * bytes with that verifier. checkedEntry() chooses which encrypted entry to test, and an entry
 * without an AES field gives Unknown.
 */
#include "zippassword.h"

#include "zipsupport.h"

#include <QFile>
#include <QtEndian>

#include <openssl/evp.h>


namespace ZipPassword {

namespace {

constexpr quint16 EncryptedFlag = 1;
constexpr quint16 AesMethod = 99;
constexpr quint16 AesExtraId = 0x9901;
constexpr int Iterations = 1000;

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

std::optional<AesField> aesField(const QByteArray &record)
{
    // In a central record, offset 10 holds the compression method, 28 the name length and 30 the
    // extra field length, and the fixed part is 46 bytes long.
    if (u16(record, 10) != AesMethod)
        return std::nullopt;
    const qsizetype nameLength = u16(record, 28);
    const qsizetype end = 46 + nameLength + u16(record, 30);
    // Each extra block is a 2-byte id and a 2-byte size followed by its payload; the walk stops
    // when a block header no longer fits.
    for (qsizetype at = 46 + nameLength; at + 4 <= end;) {
        const quint16 id = u16(record, at);
        const qsizetype size = u16(record, at + 2);
        if (id == AesExtraId && size >= 7 && at + 4 + size <= end) {
            // The payload holds the version at +4, two vendor bytes that are skipped, the strength
            // byte at +8 and the method at +9; a size of at least 7 keeps all of these inside.
            const AesField field{u16(record, at + 4), quint8(record.at(at + 8)), u16(record, at + 9)};
            if (field.strength < 1 || field.strength > 3)
                return std::nullopt;
            return field;
        }
        at += 4 + size;
    }
    return std::nullopt;
}

QByteArray deriveKeys(const QByteArray &password, const QByteArray &salt, const AesField &field)
{
    // For example, strength 3 gives two 32-byte keys plus 2 verifier bytes, 66 bytes in all.
    QByteArray keys(2 * field.keySize() + 2, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()),
                               reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                               Iterations, int(keys.size()), reinterpret_cast<unsigned char *>(keys.data()))
        != 1)
        return {};
    return keys;
}

const ZipDirectory::Record *checkedEntry(const ZipDirectory &directory, const QByteArray &anchor)
{
    // Bit 0 of the general purpose flags, at offset 8 of the record.
    const auto encrypted = [](const ZipDirectory::Record &record) { return (u16(record.bytes, 8) & EncryptedFlag) != 0; };
    const QByteArray folded = ZipDirectory::folded(anchor);
    for (const ZipDirectory::Record &record : directory.records()) {
        // The first pass looks for the anchor by folded name; the second falls back to the first
        // encrypted entry.
        if (!anchor.isEmpty() && encrypted(record) && ZipDirectory::folded(record.name) == folded)
            return &record;
    }
    for (const ZipDirectory::Record &record : directory.records()) {
        if (encrypted(record))
            return &record;
    }
    return nullptr;
}

Verdict check(QFile &file, const ZipDirectory::Record &entry, const QByteArray &password)
{
    const std::optional<AesField> field = aesField(entry.bytes);
    if (!field)
        return Verdict::Unknown;
    // The salt followed by the 2-byte verifier: 10 bytes at strength 1, 18 at strength 3.
    QByteArray head(field->saltSize() + 2, Qt::Uninitialized);
    if (!ZipSupport::readAt(file.handle(), head.data(), head.size(), entry.dataOffset))
        return Verdict::Unknown;
    const QByteArray keys = deriveKeys(password, head.left(field->saltSize()), *field);
    if (keys.isEmpty())
        return Verdict::Unknown;
    // Only two bytes are compared, so Opens rules out most wrong passwords but not every one.
    return keys.right(2) == head.right(2) ? Verdict::Opens : Verdict::Refused;
}

} // namespace ZipPassword
