#pragma once

#include "ziparchive.h"

// Puts a whole archive under another password. The new archive is written
// beside the old one and renamed over it, so a crash at any moment leaves the
// old or the new file whole; what a crash left beside it is removed by settle().
// The caller holds the archive lock.
namespace ArchiveRekey {

// The one entry kept unencrypted (a wrapped key): not carried over, and
// written anew when `content` is not empty.
struct PlainEntry
{
    QString name;
    QByteArray content;
};

// Every other entry of `path`, read with `from`, is written under `to`.
[[nodiscard]] ZipArchive::Result rekey(const QString &path, const QString &from, const QString &to,
                                       const PlainEntry &plain);
// Removes the half-written new archive of an interrupted rekey; the archive
// itself is whole, as it was before.
void settle(const QString &path);
[[nodiscard]] QString stagingPath(const QString &path);

} // namespace ArchiveRekey
