#pragma once

#include "rollingbackup.h"

#include <QString>
#include <QStringList>

#include <optional>

class Tdm;

// The list of users (program-wide archive) and where each user's archive is.
namespace Users {

struct Entry
{
    QString name;         // as typed at creation
    QString databasePath; // data folder without trailing "/", empty for the default
};

// The literal name of the one record of a user's own `User` table.
inline const QString PasswordRecord = QStringLiteral("超级密码");

// The user whose name equals `typed`, letter case ignored.
[[nodiscard]] std::optional<Entry> find(Tdm &data, const QString &typed);
[[nodiscard]] QList<Entry> all(Tdm &data);
[[nodiscard]] QStringList names(Tdm &data);
[[nodiscard]] QList<RollingBackup::UserEntry> backupEntries(Tdm &data);

// How many GB18030 bytes the user list keeps of a name.
[[nodiscard]] int nameBytes(Tdm &data);
// Whether the user list keeps `name` whole: a longer name would be cut when
// stored while its archive is named from the whole name.
[[nodiscard]] bool nameFits(Tdm &data, const QString &name);

// Users whose archive is missing while one exists under a longer name that the
// user list cut to theirs (created before names were checked): that archive is
// copied under the stored name and key, and set aside. The names repaired.
QStringList repairCutNames(Tdm &data);

// The user's archive without ".gdb", in his data folder.
[[nodiscard]] QString databaseFile(const Entry &entry);

// The key of a user's archive: the prefix setting followed by the pinyin
// initials of the name.
[[nodiscard]] QString archiveKey(const QString &appDir, const QString &name);

} // namespace Users

// Points the user archive at `name`'s file and key, and sets UserDataDir. Opens nothing.
void SetUserDb(Tdm &data, const QString &name);

// Whether `name`'s archive exists in `folder` (empty: AppDir + "dat/"). When it
// does not, `message` says what is missing, in the current language.
struct UserDbCheck
{
    bool ok = false;
    QString message;
};
[[nodiscard]] UserDbCheck CheckUserDbFile(const QString &folder, const QString &name);
