/*
 * Copies an archive under the archive lock once it has been recovered, writing a .part file first
 * and renaming it over the target.
 */
#include "archivebackup.h"

#include "storage/archivelock.h"
#include "storage/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ArchiveBackup {

bool copyTo(const QString &archive, const QString &folder)
{
    const QString target = QDir(folder.trimmed()).filePath(QFileInfo(archive).fileName());
    QDir().mkdir(folder.trimmed());
    const ArchiveLock lock(30000);
    if (!lock.owns() || !QFileInfo::exists(archive) || !ZipArchive::recover(archive).ok())
        return false;
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy refuses an existing destination, hence both removals; an older backup survives a
    // failed copy.
    QFile::remove(partial);
    if (!QFile::copy(archive, partial))
        return false;
    QFile::remove(target);
    return QFile::rename(partial, target);
}

} // namespace ArchiveBackup
