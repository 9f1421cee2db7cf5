#include "rollingbackup.h"

#include "session.h"

#include "storage/archivelock.h"
#include "storage/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RollingBackup {

namespace {

// Replaces `target` by a copy of `source`; the copy is made beside the target
// and renamed over it, so a crash never leaves half a backup.
bool copyOver(const QString &source, const QString &target)
{
    (void)ZipArchive::recover(source); // a failure leaves the file as it is: copied all the same
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    QFile::remove(target);
    return QFile::rename(partial, target);
}

// Backs `source` up to `target`, keeping a larger older target as `keepAside`.
void backUp(const QString &source, const QString &target, const QString &keepAside)
{
    const QFileInfo current(source);
    if (!current.exists())
        return;
    const QFileInfo previous(target);
    if (previous.exists() && current.size() < previous.size() * 3 / 4)
        copyOver(target, keepAside);
    copyOver(source, target);
}

// Files of the original Chinese names are renamed to the current ones.
void renameOld(const QString &oldPath, const QString &newPath)
{
    if (QFile::exists(oldPath) && !QFile::exists(newPath))
        QFile::rename(oldPath, newPath);
}

} // namespace

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

void run(const QString &appDir, const QList<UserEntry> &users, QDate today)
{
    const QString day = Session::dayFolder(appDir, today);
    QDir().mkpath(day);
    // Archives are only copied whole: wait for any save in progress.
    const ArchiveLock lock(30000);
    copyOver(appDir + QStringLiteral("Orlipane.gdb"), day + QStringLiteral("Orlipane.gdb"));
    for (const UserEntry &user : users) {
        if (!isSafeFileName(user.name))
            continue;
        const QString folder = user.databasePath.isEmpty() ? appDir + QStringLiteral("dat/") : user.databasePath + u'/';
        const QString &n = user.name;
        backUp(folder + n + QStringLiteral(".gdb"), day + n + QStringLiteral(".gdb"), day + n + QStringLiteral("1.gdb"));

        renameOld(folder + n + QStringLiteral("照片.gdb"), folder + n + QStringLiteral("Photo.gdb"));
        backUp(folder + n + QStringLiteral("Photo.gdb"), day + n + QStringLiteral("Photo.gdb"),
               day + n + QStringLiteral("1Photo.gdb"));

        for (int i = 1;; ++i) {
            const QString note = n + QStringLiteral("Note%1.gdb").arg(i);
            renameOld(folder + n + QStringLiteral("笔记") + QString::number(i) + QStringLiteral(".gdb"), folder + note);
            if (!QFile::exists(folder + note))
                break;
            backUp(folder + note, day + note, day + n + QStringLiteral("1Note%1.gdb").arg(i));
        }
    }
}

} // namespace RollingBackup
