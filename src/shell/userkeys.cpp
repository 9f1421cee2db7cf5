#include "userkeys.h"

#include "datakey.h"
#include "passwordhash.h"
#include "session.h"
#include "users.h"

#include "mail/maillistkeys.h"
#include "mail/messagestore.h"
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

// The user's archives that are wholly under his side key.
QStringList sideFiles(const Tdm &data)
{
    return MessageContainers::ofUser(data).noteArchiveFiles(CurUserName()) << photoArchive(data);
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

// Each file, one at a time, under `to`; a file already there is left, so a
// move cut short is finished by running it again.
bool moveFiles(const QStringList &files, const QString &from, const QString &to)
{
    for (const QString &file : files) {
        const ArchiveLock lock(LockTimeoutMs);
        if (!lock.owns())
            return false;
        ArchiveRekey::settle(file);
        if (hasEntries(file) && !opensWith(file, to) && !ArchiveRekey::rekey(file, from, to, {}).ok())
            return false;
    }
    return true;
}

// The identities of the stored messages that users other than the logged-in
// one list under the shared password; false when a list cannot be read.
bool listedByOthers(Tdm &data, QSet<QByteArray> *identities)
{
    for (const Users::Entry &user : Users::all(data)) {
        if (user.name.compare(CurUserName(), Qt::CaseInsensitive) == 0)
            continue;
        const QString file = Users::databaseFile(user);
        if (!wrappedKey(file + QStringLiteral(".gdb")).isEmpty())
            continue; // his own messages are under his own key
        QList<MessageKey> keys;
        if (MailListKeys::read(file, Users::archiveKey(AppDir(), user.name), &keys).isError())
            return false;
        for (const MessageKey &key : std::as_const(keys))
            identities->insert(key.identity());
    }
    return true;
}

// The user's stored messages, now under `fromKey` (empty: the shared
// password), under `dataKey` (empty: the shared password).
bool moveMessages(Tdm &data, const QString &fromKey, const QString &dataKey)
{
    if (data.MailList->isActive() && !data.MailList->Save())
        return false; // rows not yet in the archive would name messages left behind
    QList<MessageKey> keys;
    if (MailListKeys::read(data.UserDB->databaseFile(), data.UserDB->password(), &keys).isError())
        return false;
    QSet<QByteArray> others;
    if (fromKey.isEmpty() && !listedByOthers(data, &others)) {
        // Whom a message also belongs to is unknown: every shared copy stays.
        for (const MessageKey &key : std::as_const(keys))
            others.insert(key.identity());
    }
    auto key = std::make_shared<SideKey>(data.sideKey()->shared());
    key->setDataKey(dataKey);
    const MessageStore store(MessageContainers(data.appDir(), std::move(key)));
    return !store.moveFrom(fromKey, keys, others).isError();
}

bool sideArchivesMoved(const Tdm &data)
{
    QByteArray mark;
    return !data.UserDB->readEntry(MovedMark, &mark).isError() && !mark.isEmpty();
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
    const QString shared = data.sideKey()->shared();
    const QString from = dataKey.isEmpty() ? data.UserDB->password() : shared;
    const QString to = dataKey.isEmpty() ? shared : dataKey;
    if (dataKey.isEmpty() && data.UserDB->removeEntry(MovedMark).isError())
        return false;
    const bool moved = moveFiles(sideFiles(data), from, to)
                       && moveMessages(data, dataKey.isEmpty() ? from : QString(), dataKey)
                       && (dataKey.isEmpty() || !data.UserDB->writeEntry(MovedMark, QByteArrayLiteral("1")).isError());
    if (moved)
        data.setUserDataKey(dataKey);
    return moved;
}

void followPasswordRecord(Tdm &data, const QString &password, const QString &stored, bool keyed)
{
    TGnDb *archive = data.UserDB;
    if (keyed && stored.isEmpty()) {
        // Removing the password was cut short.
        const QString derived = Users::archiveKey(AppDir(), CurUserName());
        data.setUserDataKey(archive->password());
        if (moveSideArchives(data, {}) && unprotect(archive->archivePath(), archive->password(), derived))
            archive->setPassword(derived);
    } else if (keyed) {
        if (sideArchivesMoved(data))
            data.setUserDataKey(archive->password());
        else
            (void)moveSideArchives(data, archive->password());
        if (!PasswordHash::matches(password, stored)) {
            // The key was wrapped anew but the record not yet written.
            data.User->setValue(u"password", PasswordHash::make(password));
            data.User->post();
            data.User->Save();
        }
    } else if (!stored.isEmpty()) {
        const QString secret = protect(archive->archivePath(), archive->password(), password);
        if (!secret.isEmpty()) {
            archive->setPassword(secret);
            (void)moveSideArchives(data, secret);
        }
    }
}

} // namespace UserKeys
