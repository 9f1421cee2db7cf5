/*
 * Keeps a user's 32-byte data key sealed under his login password. wrap draws a fresh salt and
 * nonce and stretches the password with PBKDF2-HMAC-SHA256 into an AES-256 key. It seals the data
 * key with AES-256-GCM over a fixed associated text and writes version, parameters, salt, nonce,
 * and sealed key plus tag as compact JSON with base64 fields. unwrap accepts only what
 * iterationsOf recognises, re-derives the wrapping key from the stored salt and count, and lets
 * the GCM tag reject a wrong password or an altered entry. archivePassword turns the key into hex
 * text, and fromArchivePassword turns it back.
 */
#include "datakey.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace DataKey {

namespace {

// Checked by iterationsOf, so entries of any other version are refused rather than misread.
constexpr int Version = 1;
constexpr int SaltBytes = 16;
// unwrap refuses a nonce of any other length.
constexpr int NonceBytes = 12;
// The tag is stored after the sealed key in one field: 32 + 16 = 48 bytes, the only size unwrap
// accepts.
constexpr int TagBytes = 16;
// Bounds what a damaged or forged entry can make a login spend.
constexpr int MaxIterations = 20000000;
// Authenticated but never stored: a changed text makes every existing entry fail to unwrap.
const QByteArray Associated = QByteArrayLiteral("orlipane data key 1");

struct FreeContext
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, FreeContext>;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // Empty on failure, which wrap checks before using a salt or nonce.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        return {};
    return bytes;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toLower().toUtf8();
    QByteArray key(KeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), KeyBytes, reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return key;
}

const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

// Encrypts (`encrypt`) or decrypts `in` under `key` and `nonce`; the tag is
// written or checked. Empty on failure, a wrong key included.
QByteArray gcm(bool encrypt, const QByteArray &key, const QByteArray &nonce, const QByteArray &in,
               QByteArray *tag)
{
    const ContextPtr context(EVP_CIPHER_CTX_new());
    // GCM adds no padding, so the output is exactly as long as the input.
    QByteArray out(in.size(), Qt::Uninitialized);
    auto *target = reinterpret_cast<unsigned char *>(out.data());
    int length = 0;
    int ignored = 0;
    // The associated text goes in with a null output buffer. On decryption the expected tag is set
    // before EVP_CipherFinal_ex, which fails on a mismatch; on encryption the tag is read only
    // after it. `tag` must hold TagBytes bytes.
    const bool ok = context
        && EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, encrypt ? 1 : 0) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonce.size()), nullptr) == 1
        && EVP_CipherInit_ex(context.get(), nullptr, nullptr, bytes(key), bytes(nonce), -1) == 1
        && EVP_CipherUpdate(context.get(), nullptr, &ignored, bytes(Associated), int(Associated.size())) == 1
        && EVP_CipherUpdate(context.get(), target, &length, bytes(in), int(in.size())) == 1
        && (encrypt || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagBytes, tag->data()) == 1)
        && EVP_CipherFinal_ex(context.get(), target + length, &ignored) == 1
        && (!encrypt || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, tag->data()) == 1);
    return ok ? out : QByteArray();
}

QByteArray field(const QJsonObject &object, const char *name)
{
    // A missing or non-string field gives an empty array, which unwrap rejects by its emptiness or
    // size checks.
    return QByteArray::fromBase64(object.value(QLatin1StringView(name)).toString().toLatin1());
}

} // namespace

QByteArray generate()
{
    return randomBytes(KeyBytes);
}

QByteArray wrap(const QByteArray &key, const QString &password)
{
    const QByteArray salt = randomBytes(SaltBytes);
    const QByteArray nonce = randomBytes(NonceBytes);
    if (key.size() != KeyBytes || salt.isEmpty() || nonce.isEmpty())
        return {};
    const QByteArray wrapping = derive(password, salt, Iterations);
    QByteArray tag(TagBytes, Qt::Uninitialized);
    // A failed derivation leaves the result empty, so it fails the size check below.
    const QByteArray sealed = wrapping.isEmpty() ? QByteArray() : gcm(true, wrapping, nonce, key, &tag);
    if (sealed.size() != KeyBytes)
        return {};
    const QJsonObject object{
        {QStringLiteral("version"), Version},
        {QStringLiteral("kdf"), QStringLiteral("pbkdf2-hmac-sha256")},
        {QStringLiteral("iterations"), Iterations},
        {QStringLiteral("salt"), QString::fromLatin1(salt.toBase64())},
        {QStringLiteral("cipher"), QStringLiteral("aes-256-gcm")},
        {QStringLiteral("nonce"), QString::fromLatin1(nonce.toBase64())},
        {QStringLiteral("key"), QString::fromLatin1((sealed + tag).toBase64())},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

int iterationsOf(const QByteArray &wrapped)
{
    // Unparsable input gives an empty object whose version reads as 0, so it is refused here.
    const QJsonObject object = QJsonDocument::fromJson(wrapped).object();
    if (object.value(QStringLiteral("version")).toInt() != Version
        || object.value(QStringLiteral("kdf")).toString() != QStringLiteral("pbkdf2-hmac-sha256")
        || object.value(QStringLiteral("cipher")).toString() != QStringLiteral("aes-256-gcm"))
        return 0;
    const int iterations = object.value(QStringLiteral("iterations")).toInt();
    // A count of 0, a negative count, or one above MaxIterations marks the entry as not a wrapped
    // key.
    return iterations >= 1 && iterations <= MaxIterations ? iterations : 0;
}

std::optional<QByteArray> unwrap(const QByteArray &wrapped, const QString &password)
{
    const int iterations = iterationsOf(wrapped);
    const QJsonObject object = QJsonDocument::fromJson(wrapped).object();
    const QByteArray salt = field(object, "salt");
    const QByteArray nonce = field(object, "nonce");
    const QByteArray sealed = field(object, "key");
    if (iterations == 0 || salt.isEmpty() || nonce.size() != NonceBytes || sealed.size() != KeyBytes + TagBytes)
        return std::nullopt;
    const QByteArray wrapping = derive(password, salt, iterations);
    QByteArray tag = sealed.right(TagBytes);
    // A wrong password derives another key, the tag check in gcm fails, and the result is empty.
    const QByteArray key = wrapping.isEmpty() ? QByteArray() : gcm(false, wrapping, nonce, sealed.left(KeyBytes), &tag);
    if (key.size() != KeyBytes)
        return std::nullopt;
    return key;
}

QString archivePassword(const QByteArray &key)
{
    return QString::fromLatin1(key.toHex());
}

QByteArray fromArchivePassword(const QString &password)
{
    return QByteArray::fromHex(password.toLatin1());
}

} // namespace DataKey
