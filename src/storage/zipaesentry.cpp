/*
 * Reads one WinZip AES entry of an archive as a read-only sequential device, decrypting and, when
 * deflated, inflating as the caller reads. The caller checks the record with reads, constructs the
 * device, calls start with the password to derive the keys and check the verifier, reads through
 * QIODevice, then calls finish. Each read goes through refill, which reads a piece of ciphertext,
 * feeds it to the HMAC and decrypts it in place, and readData hands the plain bytes out. The first
 * failure is kept in m_result, and later reads return -1.
 */
#include "zipaesentry.h"

#include "zipsupport.h"

#include <QFile>
#include <QtEndian>

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

using ZipArchive::Result;
using ZipArchive::Status;

constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;
constexpr int VerifierSize = 2;
constexpr int AuthenticationSize = 10;
constexpr int BlockSize = 16;
// 2^18 bytes is 16384 AES blocks, so only the last piece can end mid-block and the counter runs on
// unbroken from piece to piece.
constexpr qsizetype PieceSize = qsizetype(1) << 18; // a whole number of blocks

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Strength 1 gives AES-128, 2 gives AES-192, and any other value gives AES-256. ECB without
// padding is used only to encrypt counter blocks into key stream.
const EVP_CIPHER *cipherOf(int strength)
{
    return strength == 1 ? EVP_aes_128_ecb() : strength == 2 ? EVP_aes_192_ecb() : EVP_aes_256_ecb();
}

// What a failed check of an encrypted entry is taken for, as libzip's readers report it.
Result checkFailed(int code)
{
    return ZipSupport::fail(ZipSupport::statusOfEntryError(code, true), ZipSupport::codeText(code));
}

} // namespace

// Owns the OpenSSL and zlib state. Any of the pointers may be null when allocation or fetch fails;
// start checks for that before use. inflating makes the destructor call inflateEnd only after
// inflateInit2 has succeeded.
struct ZipAesEntry::Crypto
{
    EVP_CIPHER_CTX *aes = EVP_CIPHER_CTX_new();
    EVP_MAC *mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX *authentication = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    z_stream inflater {};
    bool inflating = false;
    QByteArray keyStream;

    ~Crypto()
    {
        if (inflating)
            inflateEnd(&inflater);
        EVP_MAC_CTX_free(authentication);
        EVP_MAC_free(mac);
        EVP_CIPHER_CTX_free(aes);
    }
};

// The size check keeps the subtraction in start from wrapping below zero: the value at 20, which
// becomes m_left, must hold at least the salt, the verifier and the authentication code.
bool ZipAesEntry::reads(const ZipDirectory::Record &record)
{
    const std::optional<ZipPassword::AesField> field = ZipPassword::aesField(record.bytes);
    return field && (field->method == Stored || field->method == Deflated)
        && u32(record.bytes, 20) >= quint32(field->saltSize() + VerifierSize + AuthenticationSize);
}

// Without an AES field m_field falls back to a default, so reads should be checked first.
ZipAesEntry::ZipAesEntry(QFile &file, const ZipDirectory::Record &record)
    : m_file(file)
    , m_field(ZipPassword::aesField(record.bytes).value_or(ZipPassword::AesField {}))
    , m_next(record.dataOffset)
    , m_left(u32(record.bytes, 20))
    , m_expectedCrc(u32(record.bytes, 16))
    , m_size(u32(record.bytes, 24))
    , m_crypto(std::make_unique<Crypto>())
{
}

ZipAesEntry::~ZipAesEntry() = default;

Result ZipAesEntry::start(const QByteArray &password)
{
    // The salt and the 2-byte password verifier lie at the start of the encrypted data.
    QByteArray head(m_field.saltSize() + VerifierSize, Qt::Uninitialized);
    if (!ZipSupport::readAt(m_file.handle(), head.data(), head.size(), m_next))
        return ZipSupport::fail(Status::Damaged, QStringLiteral("entry shorter than its recorded size"));
    const QByteArray keys = ZipPassword::deriveKeys(password, head.left(m_field.saltSize()), m_field);
    if (keys.isEmpty() || !m_crypto->aes || !m_crypto->authentication)
        return ZipSupport::fail(Status::Io, QStringLiteral("the cipher is not available"));
    // The derived bytes are laid out as the AES key, then the HMAC key of the same size, then the
    // verifier in the last 2 bytes.
    if (keys.right(VerifierSize) != head.right(VerifierSize))
        return ZipSupport::fail(Status::WrongPassword, ZipSupport::codeText(ZIP_ER_WRONGPASSWD));
    const auto *key = reinterpret_cast<const unsigned char *>(keys.constData());
    char digest[] = "SHA1";
    const OSSL_PARAM parameters[]
        = { OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end() };
    // The AES context keeps no padding, so each EVP_EncryptUpdate in refill returns exactly as
    // many bytes as it is given.
    if (EVP_EncryptInit_ex(m_crypto->aes, cipherOf(m_field.strength), nullptr, key, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(m_crypto->aes, 0) != 1
        || EVP_MAC_init(
               m_crypto->authentication, key + m_field.keySize(), size_t(m_field.keySize()), parameters)
            != 1)
        return ZipSupport::fail(Status::Io, QStringLiteral("the cipher is not available"));
    if (m_field.method == Deflated) {
        // Negative window bits select raw deflate with no zlib header.
        if (inflateInit2(&m_crypto->inflater, -MAX_WBITS) != Z_OK)
            return ZipSupport::fail(Status::Io, QStringLiteral("the decompressor is not available"));
        m_crypto->inflating = true;
    }
    m_next += quint64(head.size());
    // This leaves only the ciphertext. For example, with 1000 recorded bytes and a 16-byte salt,
    // m_left becomes 1000 - 18 - 10 = 972.
    m_left -= quint64(head.size() + AuthenticationSize);
    // The device opens only after every check has passed, so a failed start leaves it unreadable.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return {};
}

qint64 ZipAesEntry::bytesAvailable() const
{
    return qint64(m_size - std::min(m_done, m_size)) + QIODevice::bytesAvailable();
}

// Only the first failure is recorded. Returning -1 lets readData return the call directly.
qint64 ZipAesEntry::fail(Status status, const QString &detail)
{
    if (m_result.ok())
        m_result = ZipSupport::fail(status, detail);
    return -1;
}

bool ZipAesEntry::refill()
{
    if (m_left == 0 || !m_result.ok())
        return false;
    // A piece is at most PieceSize bytes, or whatever ciphertext is left if that is less.
    const qsizetype size = qsizetype(std::min<quint64>(m_left, quint64(PieceSize)));
    m_plain.resize(size);
    m_used = 0;
    if (!ZipSupport::readAt(m_file.handle(), m_plain.data(), size, m_next)) {
        fail(Status::Damaged, QStringLiteral("entry shorter than its recorded size"));
        return false;
    }
    auto *bytes = reinterpret_cast<unsigned char *>(m_plain.data());
    // The authentication code covers the encrypted bytes.
    if (EVP_MAC_update(m_crypto->authentication, bytes, size_t(size)) != 1) {
        fail(Status::Io, QStringLiteral("the cipher failed"));
        return false;
    }
    // WinZip's counter mode: block n (from 1) is encrypted with n as a little-endian counter.
    const qsizetype blocks = (size + BlockSize - 1) / BlockSize;
    QByteArray &stream = m_crypto->keyStream;
    // A partial last block still gets a whole block of key stream. For example, 20 bytes take 2
    // blocks, 32 key bytes are made and only the first 20 are used.
    stream.fill('\0', blocks * BlockSize);
    for (qsizetype b = 0; b < blocks; ++b)
        qToLittleEndian<quint64>(m_block + quint64(b) + 1, stream.data() + b * BlockSize);
    int made = 0;
    auto *key = reinterpret_cast<unsigned char *>(stream.data());
    if (EVP_EncryptUpdate(m_crypto->aes, key, &made, key, int(stream.size())) != 1 || made != stream.size()) {
        fail(Status::Io, QStringLiteral("the cipher failed"));
        return false;
    }
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] ^= key[i];
    m_block += quint64(blocks);
    m_next += quint64(size);
    m_left -= quint64(size);
    return true;
}

qint64 ZipAesEntry::readData(char *data, qint64 maxSize)
{
    if (!m_result.ok())
        return -1;
    qint64 made = 0;
    if (m_field.method == Stored) {
        while (made < maxSize && (m_used < m_plain.size() || refill())) {
            const qsizetype n = qsizetype(std::min<qint64>(maxSize - made, m_plain.size() - m_used));
            std::copy_n(m_plain.constData() + m_used, n, data + made);
            m_used += n;
            made += n;
        }
    } else {
        z_stream &inflater = m_crypto->inflater;
        inflater.next_out = reinterpret_cast<Bytef *>(data);
        // avail_out is a uInt, so a single call inflates at most 1 GiB.
        inflater.avail_out = uInt(std::min<qint64>(maxSize, qint64(1) << 30));
        while (inflater.avail_out > 0 && !m_ended && (m_used < m_plain.size() || refill())) {
            inflater.next_in = reinterpret_cast<Bytef *>(m_plain.data() + m_used);
            inflater.avail_in = uInt(m_plain.size() - m_used);
            // Z_BUF_ERROR only means no progress could be made with the current input; the loop
            // then refills or stops.
            const int status = inflate(&inflater, Z_NO_FLUSH);
            // Whatever input inflate did not consume stays in m_plain for the next call.
            m_used = m_plain.size() - qsizetype(inflater.avail_in);
            if (status == Z_STREAM_END)
                m_ended = true;
            else if (status != Z_OK && status != Z_BUF_ERROR)
                return fail(ZipSupport::statusOfEntryError(ZIP_ER_COMPRESSED_DATA, true),
                    ZipSupport::codeText(ZIP_ER_COMPRESSED_DATA));
        }
        made = reinterpret_cast<char *>(inflater.next_out) - data;
    }
    if (!m_result.ok())
        return -1;
    // Only AE-1 entries get a CRC; AE-2 relies on the authentication code alone.
    if (m_field.version == 1)
        m_crc = quint32(crc32(m_crc, reinterpret_cast<const Bytef *>(data), uInt(made)));
    m_done += quint64(made);
    if (m_done > m_size)
        return fail(Status::Damaged, QStringLiteral("entry longer than its recorded size"));
    return made;
}

Result ZipAesEntry::finish()
{
    char sink[1 << 14];
    while (m_result.ok()) {
        const qint64 n = readData(sink, sizeof sink);
        // A short or empty read ends the drain only when no data can follow: a stored entry, the
        // end of the deflate stream, or all ciphertext read.
        if (n <= 0 && (m_field.method == Stored || m_ended || m_left == 0))
            break;
    }
    if (m_result.ok())
        m_result = checkEnd();
    return m_result;
}

Result ZipAesEntry::checkEnd()
{
    // Compare the number of bytes handed out with the size the directory gives. A deflated entry
    // must also have reached its stream end.
    if (m_done != m_size || (m_field.method == Deflated && !m_ended))
        return ZipSupport::fail(Status::Damaged, QStringLiteral("entry shorter than its recorded size"));
    // The authentication code covers all the encrypted bytes, any past the compressed data too.
    while (refill()) { }
    if (!m_result.ok())
        return m_result;
    unsigned char code[EVP_MAX_MD_SIZE];
    size_t codeSize = 0;
    QByteArray stored(AuthenticationSize, Qt::Uninitialized);
    if (!ZipSupport::readAt(m_file.handle(), stored.data(), stored.size(), m_next))
        return ZipSupport::fail(Status::Damaged, QStringLiteral("entry shorter than its recorded size"));
    if (EVP_MAC_final(m_crypto->authentication, code, &codeSize, sizeof code) != 1)
        return ZipSupport::fail(Status::Io, QStringLiteral("the cipher failed"));
    // The entry stores only the first 10 bytes of the HMAC-SHA1 digest, so only that prefix is
    // compared.
    if (std::memcmp(code, stored.constData(), AuthenticationSize) != 0
        || (m_field.version == 1 && m_crc != m_expectedCrc))
        return checkFailed(ZIP_ER_CRC);
    return {};
}
