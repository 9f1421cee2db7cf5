#pragma once

#include "ziparchive.h"

// The rollback journal of a write in place: a file beside the archive
// ("<archive>-journal") that holds the archive's old length and the old bytes
// the write covers. It is on disk before the archive is touched and removed once
// the new content is; a journal found later means the write was interrupted and
// is undone. Every function runs under the archive lock.
namespace ZipJournal {

[[nodiscard]] QString pathOf(const QString &archive);
// Records that `archive`, `length` bytes long, is about to be written from
// `offset` on; `saved` are its bytes from there to its end.
[[nodiscard]] ZipArchive::Result begin(const QString &archive, quint64 length, quint64 offset, const QByteArray &saved);
// The write is on disk: the journal goes (without waiting for the folder).
[[nodiscard]] ZipArchive::Result end(const QString &archive);
// Undoes an interrupted write, if a journal says there was one. A journal that
// is not whole was never acted on and is dropped.
[[nodiscard]] ZipArchive::Result rollBack(const QString &archive);

} // namespace ZipJournal
