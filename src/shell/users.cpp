/*
 * Reads the program-wide user list, locates each user's archive and derives its key, and repairs
 * users whose stored name is shorter than the name their archive was created under. Every lookup
 * goes through all(), so each call reads the table again. SetUserDb points the user archive at one
 * user without opening it.
 */
#include "users.h"

#include "session.h"

#include "language/language.h"
#include "language/pinyin.h"
#include "mail/messagecontainers.h"
#include "storage/gbtext.h"
#include "storage/secrets.h"
#include "storage/tdm.h"
#include "storage/tgndb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString folderOf(const Users::Entry &entry)
{
    // An empty path means the default folder under the program directory; either way the result
    // ends in "/".
    return entry.databasePath.isEmpty() ? AppDir() + QStringLiteral("dat/") : entry.databasePath + u'/';
}

// The one archive in `folder` whose longer name the user list cut to `name`;
// the photo and note archives beside it do not count.
QString longerArchive(const QString &folder, const QString &name, int bytes)
{
    QStringList found;
    for (const QFileInfo &file :
        QDir(folder).entryInfoList({ name + QStringLiteral("*.gdb") }, QDir::Files)) {
        const QString longer = file.completeBaseName();
        // A file counts only when its base name is longer and truncating it to the list's byte
        // width gives back `name`.
        if (longer.size() > name.size() && GbText::truncated(longer, bytes) == name)
            found << longer;
    }
    // Side archives are dropped: a name ending in Photo or Note plus digits whose rest is `name`
    // itself or another candidate, e.g. "AbcdPhoto" when "Abcd" was found.
    const QRegularExpression sideSuffix(QStringLiteral("(Photo|Note[0-9]+)$"));
    found.removeIf([&](const QString &longer) {
        const QRegularExpressionMatch side = sideSuffix.match(longer);
        const QString owner = longer.chopped(side.capturedLength());
        return side.hasMatch() && (owner == name || found.contains(owner));
    });
    // Two or more candidates leave the owner unknown, so nothing is returned.
    return found.size() == 1 ? found.first() : QString();
}

// The photo and note archives of `longer` take the name `name` too. Their keys
// do not depend on the name: the files only move.
void renameSideArchives(const QString &folder, const QString &longer, const QString &name)
{
    QFile::rename(folder + longer + QStringLiteral("Photo.gdb"), folder + name + QStringLiteral("Photo.gdb"));
    for (const QString &file : MessageContainers::ofDataFolder(AppDir()).noteArchiveFiles(longer)) {
        const QFileInfo note(file);
        // Note archives keep what follows the old name: "LongNote1.gdb" becomes "NameNote1.gdb".
        QFile::rename(file, note.path() + u'/' + name + note.fileName().mid(longer.size()));
    }
}

// Every entry of the archive `from` (a path without ".gdb") written under `key` into
// `to`, under the archive lock; nothing is left at `to` when a step fails.
bool copyArchive(const QString &from, const QString &fromKey, const QString &to, const QString &key)
{
    TGnDb source;
    source.setDatabaseFile(from);
    source.setPassword(fromKey);
    TGnDb target;
    target.setDatabaseFile(to);
    target.setPassword(key);
    QStringList names;
    bool copied = !source.entryNames(&names).isError();
    for (const QString &entry : std::as_const(names)) {
        QByteArray bytes;
        copied = copied && !source.readEntry(entry, &bytes).isError()
            && !target.writeEntry(entry, bytes).isError();
    }
    // A partial target would pass repairCutNames' existence check next time and the user would be
    // skipped, so it is removed.
    if (!copied)
        QFile::remove(target.archivePath());
    return copied;
}

} // namespace

namespace Users {

QList<Entry> all(Tdm &data)
{
    QList<Entry> list;
    TGnTbl *table = data.Users;
    if (!table->Open())
        return list;
    // first() and next() return false at the end, so an empty table gives an empty list, as does a
    // table that will not open.
    for (bool more = table->first(); more; more = table->next())
        list << Entry{table->text(u"UserName"), table->text(u"DatabasePath")};
    return list;
}

std::optional<Entry> find(Tdm &data, const QString &typed)
{
    // Both sides are lower-cased, so "Alice" and "ALICE" match; the first match in table order
    // wins.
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

int nameBytes(Tdm &data)
{
    // The width is the declared size of the UserName field, matched case-insensitively; 0 when
    // there is no such field.
    for (const FieldDef &field : data.Users->fields()) {
        if (field.name.compare(u"UserName", Qt::CaseInsensitive) == 0)
            return field.size;
    }
    return 0;
}

bool nameFits(Tdm &data, const QString &name)
{
    const int bytes = nameBytes(data);
    // A width of 0 or less means no limit is known, so every name fits.
    return bytes <= 0 || GbText::byteLength(name) <= bytes;
}

QStringList repairCutNames(Tdm &data)
{
    QStringList repaired;
    const int bytes = nameBytes(data);
    for (const Entry &entry : all(data)) {
        const QString folder = folderOf(entry);
        // A user whose archive exists under his stored name needs nothing.
        if (QFileInfo::exists(folder + entry.name + QStringLiteral(".gdb")))
            continue;
        const QString longer = longerArchive(folder, entry.name, bytes);
        if (longer.isEmpty())
            continue;
        // The copy goes under the key derived from the stored name, the one SetUserDb will derive;
        // the longer archive is read with the key of its own name.
        if (!copyArchive(folder + longer, archiveKey(AppDir(), longer), folder + entry.name,
                archiveKey(AppDir(), entry.name)))
            continue;
        const QString from = folder + longer + QStringLiteral(".gdb");
        // The old archive is set aside as ".old", not deleted, and only after the copy succeeded.
        QFile::rename(from, from + QStringLiteral(".old"));
        renameSideArchives(folder, longer, entry.name);
        repaired << entry.name;
    }
    return repaired;
}

QString archiveKey(const QString &appDir, const QString &name)
{
    return Secrets::userKeyPrefix(appDir) + PinyinInitials(QStringView(name));
}

QString databaseFile(const Entry &entry)
{
    return folderOf(entry) + entry.name;
}

} // namespace Users

void SetUserDb(Tdm &data, const QString &name)
{
    const auto entry = Users::find(data, name);
    // A name missing from the list still gets a path, in the default folder.
    const QString file = Users::databaseFile(Users::Entry{name, entry ? entry->databasePath : QString()});
    setUserDataDir(QFileInfo(file).path() + u'/');
    data.UserDB->setDatabaseFile(file);
    data.UserDB->setPassword(Users::archiveKey(AppDir(), name));
    data.setUserDataKey({});
}

UserDbCheck CheckUserDbFile(const QString &folder, const QString &name)
{
    QString dir = folder.trimmed();
    // A folder that is given but missing is reported; only an empty one falls back to the default.
    if (!dir.isEmpty() && !QFileInfo(dir).isDir())
        return {false, LangStr(u"DataFolder") + dir + LangStr(u"NotExistReset")};
    if (dir.isEmpty())
        dir = AppDir() + QStringLiteral("dat");
    // One trailing slash is dropped so the joined path has a single separator; "/" alone is kept.
    if (dir.endsWith(u'/') && dir.size() > 1)
        dir.chop(1);
    const QString archive = dir + u'/' + name + QStringLiteral(".gdb");
    if (QFileInfo::exists(archive))
        return {true, {}};
    return {false, LangStr(u"DataFileName") + QDir::toNativeSeparators(archive) + u' ' + LangStr(u"NotExistReset")};
}
