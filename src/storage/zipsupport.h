#pragma once

#include "ziparchive.h"

#include <zip.h>

#include <memory>

// libzip helpers shared by the readers, the whole-archive writer and the
// writer that appends in place.
namespace ZipSupport {

struct Discard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, Discard>;

ZipArchive::Result fail(ZipArchive::Status status, const QString &detail);
QString errorText(zip_error_t *error);
// libzip's text for one of its error codes.
QString codeText(int code);
// The last error of `archive` as a result of the given status.
ZipArchive::Result archiveError(zip_t *archive, ZipArchive::Status status = ZipArchive::Status::Io);
ZipArchive::Status statusOfEntryError(int code, bool encrypted);

ZipArchive::Result openArchive(const QString &path, int flags, ArchivePtr *archive);
bool isEncrypted(zip_t *archive, zip_uint64_t index);
// Whether the password opens the archive's encrypted entry `anchor`, or its
// first encrypted entry when it has no such entry (an archive without one
// accepts any password).
ZipArchive::Result checkPassword(zip_t *archive, const QByteArray &password, const QByteArray &anchor = {});

// Adds `data` as the entry `name`, deflated at level 1, stamped with the time of
// now and encrypted with AES-256 under a non-empty `secret`.
ZipArchive::Result addEntry(zip_t *archive, const QByteArray &name, const QByteArray &data, const QByteArray &secret);
// A zip in memory holding just `entries`, each written as addEntry writes it
// under the secret at its position in `secrets`.
ZipArchive::Result packEntries(const ZipArchive::Entries &entries, const QList<QByteArray> &secrets, QByteArray *zip);

// Writes all of `bytes` at `offset` of the open file `fd`.
bool writeAt(int fd, const QByteArray &bytes, quint64 offset);
// Reads `size` bytes at `offset` of the open file `fd`; false when the file ends first.
bool readAt(int fd, char *data, qsizetype size, quint64 offset);

// Makes the file's data, or the folder entry of `path`, survive a power cut.
void syncFile(const QString &path);
void syncFolderOf(const QString &path);

} // namespace ZipSupport
