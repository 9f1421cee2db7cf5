#pragma once

#include "storeerror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QIODevice;

// One operation on a zip archive file, opened and closed again inside the call.
// Entry names are matched without regard to the case of ASCII letters. Entries
// are written deflated at level 1 and encrypted with AES-256 when a password is
// given; entries with traditional PKWARE encryption are read as well. Entries
// that an operation does not touch are kept byte for byte. The caller holds the
// archive lock.
namespace ZipArchive {

enum class Status {
    Ok,
    Missing,       // no such file or entry
    WrongPassword,
    Damaged,
    Io,
    Refused,       // the reader of an entry did not accept its content
};

struct Result
{
    Status status = Status::Ok;
    QString detail;
    [[nodiscard]] bool ok() const { return status == Status::Ok; }
};

// Reads an entry as a stream, so a large table is never held twice in memory.
// `consume` reads what it needs; false (with a reason) refuses the content. The
// entry is then read to its end: only there are its CRC and, for AES, its
// authentication code checked, so a consumer must not keep what it read until
// the result says Ok. Missing when the file or the entry does not exist.
using EntryConsumer = std::function<bool(QIODevice *entry, QString *why)>;
[[nodiscard]] Result readEntry(const QString &path, const QString &entry, const QString &password,
                               const EntryConsumer &consume);
// The whole entry in memory.
[[nodiscard]] Result readEntry(const QString &path, const QString &entry, const QString &password,
                               QByteArray *data);
// Several entries of one archive, which is opened once: each entry's content at
// its position, empty for a missing entry. Missing when the file does not exist.
[[nodiscard]] Result readEntries(const QString &path, const QStringList &entries, const QString &password,
                                 QList<QByteArray> *data);
// Adds or replaces the entry; creates the archive when the file does not exist.
// Refuses (WrongPassword) when the password does not open the archive's existing
// encrypted entries, and (Damaged) an archive it cannot read whole. The entry is
// appended in place under a rollback journal; an archive with too much dead space
// is rewritten whole beside the old file and renamed over it. Every operation
// first undoes a write that a crash interrupted.
[[nodiscard]] Result writeEntry(const QString &path, const QString &entry, const QString &password,
                                const QByteArray &data);
// As writeEntry, for several entries (names distinct) in one write of the archive.
using Entries = QList<std::pair<QString, QByteArray>>;
[[nodiscard]] Result writeEntries(const QString &path, const Entries &entries, const QString &password);
// The passwords of an archive whose entries belong to several owners: the
// entry `anchor` is under `archive`, which is checked against it (the first
// encrypted entry while there is no anchor), and the entries written besides
// it go under `entries`.
struct Passwords
{
    QString archive;
    QString anchor;
    QString entries;

    // The password the entry is under.
    [[nodiscard]] QString of(const QString &entry) const;
};
[[nodiscard]] Result writeEntries(const QString &path, const Entries &entries, const Passwords &passwords);
// Removes the entry; Missing when it was not there.
[[nodiscard]] Result removeEntry(const QString &path, const QString &entry);
[[nodiscard]] Result entryNames(const QString &path, QStringList *names);
// Undoes a write that a crash interrupted, as every operation above does first,
// for code that copies the file as it stands.
[[nodiscard]] Result recover(const QString &path);

StoreError::Kind errorKind(Status status);

} // namespace ZipArchive
