#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The copies of every archive kept at each start in the folder of the weekday,
// so that the last seven days can be gone back to.
namespace RollingBackup {

struct UserEntry
{
    QString name;         // user name, also the archive's base name
    QString databasePath; // the user's data folder; empty for AppDir + "dat/"
};

// Copies the program-wide archive and, per user, the main, photo and note
// archives into today's day folder. A copy that would replace a day copy more
// than a quarter larger first keeps that copy aside ("1" in its name), so a
// shrunken archive never wipes out the last good one. Failures are ignored.
void run(const QString &appDir, const QList<UserEntry> &users, QDate today);

// Whether a user name can name files: no separators, no leading dot, no control characters.
[[nodiscard]] bool isSafeFileName(const QString &name);

} // namespace RollingBackup
