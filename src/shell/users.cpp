#include "users.h"

#include "session.h"

#include "language/language.h"
#include "language/pinyin.h"
#include "storage/secrets.h"
#include "storage/tdm.h"

#include <QDir>
#include <QFileInfo>

namespace Users {

QList<Entry> all(Tdm &data)
{
    QList<Entry> list;
    TGnTbl *table = data.Users;
    if (!table->Open())
        return list;
    for (bool more = table->first(); more; more = table->next())
        list << Entry{table->text(u"UserName"), table->text(u"DatabasePath")};
    return list;
}

std::optional<Entry> find(Tdm &data, const QString &typed)
{
    const QString wanted = typed.toLower();
    for (const Entry &entry : all(data)) {
        if (entry.name.toLower() == wanted)
            return entry;
    }
    return std::nullopt;
}

QStringList names(Tdm &data)
{
    QStringList list;
    for (const Entry &entry : all(data))
        list << entry.name;
    return list;
}

QList<RollingBackup::UserEntry> backupEntries(Tdm &data)
{
    QList<RollingBackup::UserEntry> list;
    for (const Entry &entry : all(data))
        list << RollingBackup::UserEntry{entry.name, entry.databasePath};
    return list;
}

QString archiveKey(const QString &appDir, const QString &name)
{
    return Secrets::userKeyPrefix(appDir) + PinyinInitials(QStringView(name));
}

} // namespace Users

void SetUserDb(Tdm &data, const QString &name)
{
    const auto entry = Users::find(data, name);
    const QString folder = entry && !entry->databasePath.isEmpty() ? entry->databasePath + u'/'
                                                                     : AppDir() + QStringLiteral("dat/");
    setUserDataDir(folder);
    data.UserDB->setDatabaseFile(folder + name);
    data.UserDB->setPassword(Users::archiveKey(AppDir(), name));
}

UserDbCheck CheckUserDbFile(const QString &folder, const QString &name)
{
    QString dir = folder.trimmed();
    if (!dir.isEmpty() && !QFileInfo(dir).isDir())
        return {false, LangStr(u"DataFolder") + dir + LangStr(u"NotExistReset")};
    if (dir.isEmpty())
        dir = AppDir() + QStringLiteral("dat");
    if (dir.endsWith(u'/') && dir.size() > 1)
        dir.chop(1);
    const QString archive = dir + u'/' + name + QStringLiteral(".gdb");
    if (QFileInfo::exists(archive))
        return {true, {}};
    return {false, LangStr(u"DataFileName") + QDir::toNativeSeparators(archive) + u' ' + LangStr(u"NotExistReset")};
}
