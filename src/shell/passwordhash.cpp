/*
 * Builds and checks password records of the form scheme$iterations$salt$key, where the salt and
 * key are Base64 and the key comes from PBKDF2 with SHA-256. make draws a fresh 12-byte salt from
 * the system generator. matches reads the iteration count and the salt back from the stored
 * record, so a record made with a different count still verifies.
 */
#include "passwordhash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordHash {

namespace {

const QString Scheme = QStringLiteral("p2");
constexpr int Iterations = 60000;
constexpr int SaltBytes = 12;
constexpr int KeyBytes = 24;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    // Lower-casing before UTF-8 encoding makes "Secret" and "secret" derive the same key.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toLower().toUtf8(), salt,
                                              iterations, KeyBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= unsigned(quint8(a[i]) ^ quint8(b[i]));
    return difference == 0;
}

} // namespace

QString make(const QString &password)
{
    if (password.isEmpty())
        return {};
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QStringList{Scheme, QString::number(Iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, Iterations).toBase64())}
        .join(u'$');
}

bool matches(const QString &typed, const QString &stored)
{
    if (stored.isEmpty())
        return true;
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != Scheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The iteration count must lie from 1 to 10,000,000, and anything unparsable is rejected
    // before any derivation runs.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    // A key whose Base64 decodes to anything but 24 bytes fails in sameBytes' size test.
    return sameBytes(derive(typed, salt, iterations), key);
}

} // namespace PasswordHash
