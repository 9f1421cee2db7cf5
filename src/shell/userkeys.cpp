#include "userkeys.h"

#include "datakey.h"
#include "passwordhash.h"
#include "session.h"
#include "users.h"

#include "storage/archivelock.h"
#include "storage/archiverekey.h"
#include "storage/secrets.h"
#include "storage/tdm.h"
#include "storage/tgndb.h"
#include "storage/ziparchive.h"

namespace UserKeys {

namespace {

constexpr int LockTimeoutMs = 30000;

QString photoArchive(const Tdm &data)
{
    TGnDb photos;
    photos.setDatabaseFile(data.photoDatabaseFile());
    return photos.archivePath();
}

// Nothing to move when there is no file or no entry.
bool hasEntries(const QString &path)
{
    QStringList names;
    return ZipArchive::entryNames(path, &names).ok() && !names.isEmpty();
}

bool opensWith(const QString &path, const QString &password)
{
    QStringList names;
    QByteArray bytes;
    return !ZipArchive::entryNames(path, &names).ok() || names.isEmpty()
        || ZipArchive::readEntry(path, names.first(), password, &bytes).ok();
}

// Learns which key an interrupted move left the photo archive under: only a
// user whose archive has a data key can have it there.
void findSideArchives(Tdm &data, bool keyed)
{
    const QString path = photoArchive(data);
    settle(path);
    const bool moved = keyed && !opensWith(path, Secrets::messageContainerPassword(data.appDir()));
    data.setUserDataKey(moved ? data.UserDB->password() : QString());
}

} // namespace

QByteArray wrappedKey(const QString &archive)
{
    const ArchiveLock lock(LockTimeoutMs);
    QByteArray wrapped;
    if (!lock.owns() || !ZipArchive::readEntry(archive, DataKey::EntryName, QString(), &wrapped).ok())
        return {};
    return wrapped;
}

std::optional<QString> unlock(const QByteArray &wrapped, const QString &password)
{
    const auto key = DataKey::unwrap(wrapped, password);
    if (!key)
        return std::nullopt;
    return DataKey::archivePassword(*key);
}

QString protect(const QString &archive, const QString &current, const QString &password)
{
    const QByteArray key = DataKey::generate();
    const QByteArray wrapped = key.isEmpty() ? QByteArray() : DataKey::wrap(key, password);
    if (wrapped.isEmpty())
        return {};
    const QString secret = DataKey::archivePassword(key);
    const ArchiveLock lock(LockTimeoutMs);
    if (!lock.owns() || !ArchiveRekey::rekey(archive, current, secret, {DataKey::EntryName, wrapped}).ok())
        return {};
    return secret;
}

bool rewrap(const QString &archive, const QString &archivePassword, const QString &password)
{
    const QByteArray wrapped = DataKey::wrap(DataKey::fromArchivePassword(archivePassword), password);
    if (wrapped.isEmpty())
        return false;
    const ArchiveLock lock(LockTimeoutMs);
    return lock.owns() && ZipArchive::writeEntry(archive, DataKey::EntryName, QString(), wrapped).ok();
}

bool unprotect(const QString &archive, const QString &archivePassword, const QString &derived)
{
    const ArchiveLock lock(LockTimeoutMs);
    return lock.owns() && ArchiveRekey::rekey(archive, archivePassword, derived, {DataKey::EntryName, {}}).ok();
}

void settle(const QString &archive)
{
    const ArchiveLock lock(LockTimeoutMs);
    if (lock.owns())
        ArchiveRekey::settle(archive);
}

bool moveSideArchives(Tdm &data, const QString &dataKey)
{
    const QString previous = data.userDataKey();
    const QString from = data.sideArchivePassword();
    data.setUserDataKey(dataKey);
    const QString to = data.sideArchivePassword();
    const QString path = photoArchive(data);
    const ArchiveLock lock(LockTimeoutMs);
    if (from == to || (lock.owns() && (!hasEntries(path) || ArchiveRekey::rekey(path, from, to, {}).ok())))
        return true;
    data.setUserDataKey(previous);
    return false;
}

void followPasswordRecord(Tdm &data, const QString &password, const QString &stored)
{
    TGnDb *archive = data.UserDB;
    const bool keyed = !wrappedKey(archive->archivePath()).isEmpty();
    findSideArchives(data, keyed);
    if (keyed && stored.isEmpty()) {
        const QString derived = Users::archiveKey(AppDir(), CurUserName());
        if (moveSideArchives(data, {}) && unprotect(archive->archivePath(), archive->password(), derived))
            archive->setPassword(derived);
    } else if (keyed) {
        (void)moveSideArchives(data, archive->password());
        if (!PasswordHash::matches(password, stored)) {
            // The key was wrapped anew but the record not yet written.
            data.User->setValue(u"password", PasswordHash::make(password));
            data.User->post();
            data.User->Save();
        }
    } else if (!keyed && !stored.isEmpty()) {
        const QString secret = protect(archive->archivePath(), archive->password(), password);
        if (!secret.isEmpty()) {
            archive->setPassword(secret);
            (void)moveSideArchives(data, secret);
        }
    }
}

} // namespace UserKeys
