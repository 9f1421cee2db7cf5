/*
 * Re-encrypts an archive from one key to another. readAll reads every entry except the plain one
 * with the old key. writeStaging writes the plain entry without a key, then the rest with the new
 * key, into path plus ".rekey", and that file is renamed over the archive. settle removes staging
 * leftovers before starting and after any failure, and the original archive is left untouched
 * until the rename.
 */
#include "archiverekey.h"

#include "zipsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ArchiveRekey {

namespace {

ZipArchive::Result readAll(const QString &path, const QString &from, const QString &skipped,
                           ZipArchive::Entries *entries)
{
    QStringList names;
    if (ZipArchive::Result listed = ZipArchive::entryNames(path, &names); !listed.ok())
        return listed;
    // The plain entry is dropped, matched without regard to case, because writeStaging writes it
    // again from the given content.
    names.removeIf([&skipped](const QString &name) { return name.compare(skipped, Qt::CaseInsensitive) == 0; });
    QList<QByteArray> contents;
    if (ZipArchive::Result read = ZipArchive::readEntries(path, names, from, &contents); !read.ok())
        return read;
    // readEntries gives contents in the same order as names, so each index pairs a name with its
    // data.
    for (qsizetype i = 0; i < names.size(); ++i)
        entries->append({names[i], contents[i]});
    return {};
}

ZipArchive::Result writeStaging(const QString &staging, const ZipArchive::Entries &entries, const QString &to,
                                const PlainEntry &plain)
{
    // Empty plain content writes no plain entry at all.
    if (!plain.content.isEmpty()) {
        if (ZipArchive::Result written = ZipArchive::writeEntry(staging, plain.name, QString(), plain.content);
            !written.ok())
            return written;
    }
    // With no other entries, the staging file holds only the plain entry, if there is one.
    if (entries.isEmpty())
        return {};
    return ZipArchive::writeEntries(staging, entries, to);
}

} // namespace

QString stagingPath(const QString &path)
{
    return path + QStringLiteral(".rekey");
}

void settle(const QString &path)
{
    // The new archive, its journal, and the file libzip writes before naming it so.
    const QFileInfo staging(stagingPath(path));
    QDir folder(staging.path());
    // Removes every file, hidden ones included, whose name starts with the staging name, such as
    // the archive name plus ".rekey" and anything with that name plus more after it.
    for (const QString &name : folder.entryList({staging.fileName() + u'*'}, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

ZipArchive::Result rekey(const QString &path, const QString &from, const QString &to, const PlainEntry &plain)
{
    // Clears leftovers of an interrupted run, so the staging file is written from nothing.
    settle(path);
    ZipArchive::Entries entries;
    if (ZipArchive::Result read = readAll(path, from, plain.name, &entries); !read.ok())
        return read;
    const QString staging = stagingPath(path);
    if (ZipArchive::Result written = writeStaging(staging, entries, to, plain); !written.ok()) {
        settle(path);
        return written;
    }
    // The staging file is synced before the rename, and the folder after it, so the replaced
    // archive's data is written out before the rename makes it the archive.
    ZipSupport::syncFile(staging);
    // rename(2) replaces the archive in one step: the commit of the new key.
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0) {
        settle(path);
        return ZipSupport::fail(ZipArchive::Status::Io, QStringLiteral("cannot replace the archive"));
    }
    ZipSupport::syncFolderOf(path);
    return {};
}

} // namespace ArchiveRekey
