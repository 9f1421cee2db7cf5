#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Tdm;

// Which key a user's archive is under. A user without a password keeps the key
// derived from his name; a user with one has his archive under his own data key,
// stored wrapped with his password in the archive itself (so a copy of the file
// carries it). Each change of key rewrites the archive beside itself and renames
// it over the old file.
namespace UserKeys {

// The entry of the user's archive that is there once all his side archives
// are under his data key.
inline const QString MovedMark = QStringLiteral("SideArchives");

// The wrapped data key the archive holds; empty when it is under the derived key.
[[nodiscard]] QByteArray wrappedKey(const QString &archive);
// The archive password that `password` unwraps; nothing when it is the wrong one.
[[nodiscard]] std::optional<QString> unlock(const QByteArray &wrapped, const QString &password);

// Puts the archive, now under `current`, under a fresh data key wrapped with
// `password`. The new archive password; empty when the archive is unchanged.
[[nodiscard]] QString protect(const QString &archive, const QString &current, const QString &password);
// Wraps the data key anew with `password`; no other entry is written.
[[nodiscard]] bool rewrap(const QString &archive, const QString &archivePassword, const QString &password);
// Puts the archive back under `derived`, without a data key.
[[nodiscard]] bool unprotect(const QString &archive, const QString &archivePassword, const QString &derived);
// Drops what an interrupted change of key left beside the archive.
void settle(const QString &archive);

// Puts the user's side archives under `dataKey`, or back under the shared
// password when it is empty, and tells the data module: his photo and note
// archives, each replaced whole, and his entries in the message containers, a
// container at a time. They move after his archive gets a data key and before
// it leaves it, so that the archive tells, after any interruption, where they
// belong; a mark in his archive tells that all of them are there.
[[nodiscard]] bool moveSideArchives(Tdm &data, const QString &dataKey);

// After a login with `password`: brings the logged-in user's archive under the
// key his password record asks for, and his side archives under the same,
// finishing a change that was interrupted or that an earlier version never
// made. A failure leaves it for the next login.
// `keyed` tells whether his archive holds a wrapped data key.
void followPasswordRecord(Tdm &data, const QString &password, const QString &stored, bool keyed);

} // namespace UserKeys
