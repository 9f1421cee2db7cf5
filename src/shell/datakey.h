#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A user's data key: 256 random bits that encrypt his archives, kept wrapped
// (AES-256-GCM) under a key derived from his login password (PBKDF2-HMAC-SHA256,
// salted, slow on purpose). The wrapped form is a small versioned text that
// names its own parameters, so stronger ones can come later. Login passwords
// are case-insensitive: the lower-cased password is what counts.
namespace DataKey {

// The unencrypted archive entry that holds the wrapped key.
inline const QString EntryName = QStringLiteral("DataKey");
// About a quarter of a second on the machines this runs on.
constexpr int Iterations = 800000;
constexpr int KeyBytes = 32;

// A fresh key; empty when the system has no randomness to give.
[[nodiscard]] QByteArray generate();
// The entry's content; empty on failure.
[[nodiscard]] QByteArray wrap(const QByteArray &key, const QString &password);
// The key, when `password` is the one it was wrapped with.
[[nodiscard]] std::optional<QByteArray> unwrap(const QByteArray &wrapped, const QString &password);
// The iteration count a wrapped key names; 0 when it is not one.
[[nodiscard]] int iterationsOf(const QByteArray &wrapped);

// The key as the password of the archives it encrypts, and back.
[[nodiscard]] QString archivePassword(const QByteArray &key);
[[nodiscard]] QByteArray fromArchivePassword(const QString &password);

} // namespace DataKey
