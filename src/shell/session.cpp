/*
 * Keeps the session's application folder, user name and user data folder in one function-local
 * static, reached through free getters and setters. Both folder setters add a trailing slash, so
 * paths are joined by plain concatenation. The Session helpers find the default folder and name
 * the weekday backup folders.
 */
#include "session.h"

#include <QDir>
#include <QStandardPaths>

namespace {

struct Values
{
    QString appDir;
    QString curUserName;
    QString userDataDir;
};

Values &values()
{
    // The static is created on the first call, and every accessor shares it.
    static Values current;
    return current;
}

QString withSlash(const QString &folder)
{
    // For example, "/home/a/x" becomes "/home/a/x/", and "/home/a/x/" stays as it is.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString AppDir()
{
    return values().appDir;
}

void setAppDir(const QString &folder)
{
    values().appDir = withSlash(folder);
}

QString CurUserName()
{
    return values().curUserName;
}

void setCurUserName(const QString &name)
{
    values().curUserName = name;
}

QString UserDataDir()
{
    return values().userDataDir;
}

void setUserDataDir(const QString &folder)
{
    values().userDataDir = withSlash(folder);
}

namespace Session {

QString defaultAppDir()
{
    QString folder = qEnvironmentVariable("ORLIPANE_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder is created before it is made absolute; a failure to create it is not reported.
    QDir().mkpath(folder);
    return withSlash(QDir(folder).absolutePath());
}

int dayDigit(QDate day)
{
    // Sunday gives 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2, and Saturday 6 + 1 = 7.
    return day.dayOfWeek() % 7 + 1; // Qt counts Monday 1 .. Sunday 7
}

QString dayFolder(const QString &appDir, QDate day)
{
    return appDir + QStringLiteral("dat/day%1/").arg(dayDigit(day));
}

void makeWorkingFolders(const QString &appDir, QDate today)
{
    const QDir root(appDir);
    // mkdir makes no parents, so "dat" has to exist before the day folder inside it is made on the
    // next line.
    for (const char *name : {"dat", "tmp", "msg", "language"})
        root.mkdir(QString::fromLatin1(name));
    root.mkdir(QStringLiteral("dat/day%1").arg(dayDigit(today)));
}

} // namespace Session
