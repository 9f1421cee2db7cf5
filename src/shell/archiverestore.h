#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Bringing a user's archive back from one of its copies: the daily copies of
// the last week, the copy kept aside by the last restore, or a backup file.
namespace ArchiveRestore {

struct Copy
{
    QString path;
    QDateTime modified;
    qint64 size = 0;
    int day = 0; // 1 (Sunday) to 7 for a daily copy; 0 for the copy kept by the last restore
};

// The copies of `user`'s archive that exist, newest first.
[[nodiscard]] QList<Copy> copies(const QString &appDir, const QString &user);

// Where a restore keeps the archive it replaces, so that it can be undone.
[[nodiscard]] QString keptAsidePath(const QString &appDir, const QString &user);

enum class Check { Ok, Missing, WrongKey, Damaged };
// Whether `path` is an archive that `key` opens: its password record reads
// whole, so a damaged file, another user's archive or any other file is refused.
[[nodiscard]] Check check(const QString &path, const QString &key);

// Replaces `archive` by `copy` after keeping the current file as `keptAside`.
// The copy is written beside the archive and renamed over it, so the archive is
// never half written; the caller has closed every table stored in it. False
// (with the archive untouched) when a step fails.
[[nodiscard]] bool replace(const QString &archive, const QString &copy, const QString &keptAside);

} // namespace ArchiveRestore
