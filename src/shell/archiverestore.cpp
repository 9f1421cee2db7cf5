#include "archiverestore.h"

#include "storage/archivelock.h"
#include "storage/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace ArchiveRestore {

namespace {

// Copies `source` over `target`: the target holds the old or the new content,
// whatever happens during the copy.
bool copyOver(const QString &source, const QString &target)
{
    QFile in(source);
    QSaveFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return in.error() == QFileDevice::NoError && out.commit();
}

} // namespace

QList<Copy> copies(const QString &appDir, const QString &user)
{
    QList<Copy> found;
    const auto add = [&found](const QString &path, int day) {
        const QFileInfo info(path);
        if (info.isFile())
            found.append({path, info.lastModified(), info.size(), day});
    };
    for (int day = 1; day <= 7; ++day)
        add(appDir + QStringLiteral("dat/day%1/").arg(day) + user + QStringLiteral(".gdb"), day);
    add(keptAsidePath(appDir, user), 0);
    std::sort(found.begin(), found.end(), [](const Copy &a, const Copy &b) { return a.modified > b.modified; });
    return found;
}

QString keptAsidePath(const QString &appDir, const QString &user)
{
    return appDir + QStringLiteral("dat/restore/") + user + QStringLiteral(".gdb");
}

Check check(const QString &path, const QString &key)
{
    if (!QFileInfo(path).isFile())
        return Check::Missing;
    const ArchiveLock lock(30000);
    QByteArray record;
    switch (ZipArchive::readEntry(path, QStringLiteral("User"), key, &record).status) {
    case ZipArchive::Status::Ok:
        return Check::Ok;
    case ZipArchive::Status::WrongPassword:
        return Check::WrongKey;
    default:
        // No password record: not a user's archive.
        return Check::Damaged;
    }
}

bool replace(const QString &archive, const QString &copy, const QString &keptAside)
{
    const ArchiveLock lock(30000);
    // A journal left by a crash would otherwise be rolled back onto the new file.
    if (!lock.owns() || !ZipArchive::recover(archive).ok())
        return false;
    // Staged first: undoing a restore brings back the very file that is about to
    // receive the current archive.
    const QString staged = archive + QStringLiteral(".restore");
    if (!copyOver(copy, staged))
        return false;
    QDir().mkpath(QFileInfo(keptAside).path());
    if (QFileInfo::exists(archive) && !copyOver(archive, keptAside)) {
        QFile::remove(staged);
        return false;
    }
    // rename(2) replaces the archive in one step.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(archive).constData()) != 0) {
        QFile::remove(staged);
        return false;
    }
    return true;
}

} // namespace ArchiveRestore
