#pragma once

#include <QDate>
#include <QString>

// Process-wide values of the running session.

// The data folder, ending in "/". Every data path is built on it.
[[nodiscard]] QString AppDir();
void setAppDir(const QString &folder);
// The logged-in user, as stored in the user list.
[[nodiscard]] QString CurUserName();
void setCurUserName(const QString &name);
// The logged-in user's data folder, ending in "/".
[[nodiscard]] QString UserDataDir();
void setUserDataDir(const QString &folder);

namespace Session {

// $ORLIPANE_HOME when set, else the user's application data folder; absolute, ending in "/".
[[nodiscard]] QString defaultAppDir();
// 1 for Sunday to 7 for Saturday.
[[nodiscard]] int dayDigit(QDate day);
// The folder of the rolling copies of `day`: AppDir + "dat/day" + digit + "/".
[[nodiscard]] QString dayFolder(const QString &appDir, QDate day);
// "dat", "tmp", "msg", "language" and today's day folder; failures are ignored.
void makeWorkingFolders(const QString &appDir, QDate today);

} // namespace Session
