#pragma once

#include "storeerror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One operation on a zip archive file, opened and closed again inside the call.
// Entry names are matched without regard to the case of ASCII letters. Entries
// are written deflated at level 1 and encrypted with AES-256 when a password is
// given; entries with traditional PKWARE encryption are read as well. Entries
// that an operation does not touch are kept byte for byte. The caller holds the
// archive lock.
namespace ZipArchive {

enum class Status { Ok, Missing, WrongPassword, Damaged, Io };

struct Result
{
    Status status = Status::Ok;
    QString detail;
    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};

// Missing when the file or the entry does not exist; `data` is the whole entry,
// checked against its CRC (and for AES its authentication code).
[[nodiscard]] Result readEntry(const QString &path, const QString &entry, const QString &password,
                               QByteArray *data);
// Adds or replaces the entry; creates the archive when the file does not exist.
// Refuses (WrongPassword) when the password does not open the archive's existing
// encrypted entries, and (Damaged) an archive it cannot read whole. The new file
// is written beside the old one and renamed over it.
[[nodiscard]] Result writeEntry(const QString &path, const QString &entry, const QString &password,
                                const QByteArray &data);
// Removes the entry; Missing when it was not there.
[[nodiscard]] Result removeEntry(const QString &path, const QString &entry);
[[nodiscard]] Result entryNames(const QString &path, QStringList *names);

StoreError::Kind errorKind(Status status);

} // namespace ZipArchive
