#include "changepassword.h"

#include "passwordhash.h"
#include "session.h"
#include "userkeys.h"
#include "users.h"

#include "storage/tdm.h"

ChangePasswordController::ChangePasswordController(Tdm &data)
    : m_data(data)
{
}

bool ChangePasswordController::removesProtection(const QString &newPassword, const QString &again) const
{
    return newPassword.isEmpty() && again.isEmpty()
        && !UserKeys::wrappedKey(m_data.UserDB->archivePath()).isEmpty();
}

bool ChangePasswordController::record(const QString &hash)
{
    TGnTbl *user = m_data.User;
    user->setValue(u"password", hash);
    return user->post() && user->Save();
}

// The record is written before a change of key and the key wrapped anew before
// the record, so that whatever an interruption leaves, the next login finishes it.
bool ChangePasswordController::changeKey(bool keyed, const QString &newPassword)
{
    TGnDb *archive = m_data.UserDB;
    const QString path = archive->archivePath();
    if (keyed && !newPassword.isEmpty())
        return UserKeys::rewrap(path, archive->password(), newPassword);
    if (keyed) {
        const QString derived = Users::archiveKey(AppDir(), CurUserName());
        if (!UserKeys::moveSideArchives(m_data, {}))
            return false;
        if (!UserKeys::unprotect(path, archive->password(), derived)) {
            (void)UserKeys::moveSideArchives(m_data, archive->password());
            return false;
        }
        archive->setPassword(derived);
        return true;
    }
    if (newPassword.isEmpty())
        return true;
    const QString secret = UserKeys::protect(path, archive->password(), newPassword);
    if (secret.isEmpty())
        return false;
    archive->setPassword(secret);
    // Left for the next login when it fails: the photo archive keeps its key till then.
    (void)UserKeys::moveSideArchives(m_data, secret);
    return true;
}

ChangePasswordController::Outcome ChangePasswordController::change(const QString &current,
                                                                   const QString &newPassword,
                                                                   const QString &again)
{
    TGnTbl *user = m_data.User;
    const bool found = user->Open() && user->locate(QStringLiteral("UserName"), Users::PasswordRecord);
    const QString stored = found ? user->text(u"password") : QString();
    // Unlike a login, an empty stored password is only matched by an empty entry here.
    const bool right = found && (stored.isEmpty() ? current.isEmpty() : PasswordHash::matches(current, stored));
    if (!right)
        return ++m_failures > 2 ? Outcome::TooManyFailures : Outcome::WrongPassword;
    if (newPassword != again)
        return Outcome::PasswordsDiffer;
    const bool keyed = !UserKeys::wrappedKey(m_data.UserDB->archivePath()).isEmpty();
    const QString hash = PasswordHash::make(newPassword);
    if (keyed && !newPassword.isEmpty())
        return changeKey(keyed, newPassword) && record(hash) ? Outcome::Changed : Outcome::Failed;
    if (!record(hash))
        return Outcome::Failed;
    if (changeKey(keyed, newPassword))
        return Outcome::Changed;
    // The archive kept its key: so does the record.
    record(stored);
    return Outcome::Failed;
}
