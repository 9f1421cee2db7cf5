#include "userkeys.h"

#include "datakey.h"
#include "passwordhash.h"
#include "session.h"
#include "users.h"

#include "storage/archivelock.h"
#include "storage/archiverekey.h"
#include "storage/tdm.h"
#include "storage/ziparchive.h"

namespace UserKeys {

namespace {

constexpr int LockTimeoutMs = 30000;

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

void followPasswordRecord(Tdm &data, const QString &password, const QString &stored)
{
    TGnDb *archive = data.UserDB;
    const bool keyed = !wrappedKey(archive->archivePath()).isEmpty();
    if (keyed && stored.isEmpty()) {
        const QString derived = Users::archiveKey(AppDir(), CurUserName());
        if (unprotect(archive->archivePath(), archive->password(), derived))
            archive->setPassword(derived);
    } else if (keyed && !PasswordHash::matches(password, stored)) {
        // The key was wrapped anew but the record not yet written.
        data.User->setValue(u"password", PasswordHash::make(password));
        data.User->post();
        data.User->Save();
    } else if (!keyed && !stored.isEmpty()) {
        const QString secret = protect(archive->archivePath(), archive->password(), password);
        if (!secret.isEmpty())
            archive->setPassword(secret);
    }
}

} // namespace UserKeys
