/*
 * Turns what the login window supplies into an outcome. login finds the typed name, lets the
 * logged-in user's windows refuse through the leaving callback, and closes his tables. It then
 * checks and selects the named user's archive and accepts the password either by unwrapping a data
 * key or by matching the stored password. failed counts refused attempts on the controller, so the
 * third one reports TooManyFailures whatever went wrong. storedPassword reads or seeds the
 * password record both for login and for loginWithoutWindow, which handles a start with one
 * password-less user and keeps no controller state.
 */
#include "login.h"

#include "passwordhash.h"
#include "session.h"
#include "userkeys.h"
#include "users.h"

#include "storage/tdm.h"

namespace {

// The stored password of the user's record, creating the record when the
// archive has none yet (a user with no password).
QString storedPassword(Tdm &data)
{
    // A table that will not open yields an empty string, the same as a user with no password; both
    // callers open the table before calling.
    TGnTbl *user = data.User;
    if (!user->Open())
        return {};
    // A new record is added only when the table has no records at all. When the name is not found
    // but a first record exists, the read below takes that record's password.
    if (!user->locate(QStringLiteral("UserName"), Users::PasswordRecord) && !user->first()) {
        user->append();
        user->setValue(u"UserName", Users::PasswordRecord);
        user->setValue(u"password", QString());
        user->post();
    }
    return user->text(u"password");
}

} // namespace

LoginController::LoginController(Tdm &data)
    : m_data(data)
{
}

LoginController::Result LoginController::failed(Outcome outcome)
{
    // Only UnknownUser and WrongPassword come here. The first and second failures return their own
    // outcome, and the third and every later one return TooManyFailures. Stayed and ArchiveMissing
    // are not counted.
    ++m_failures;
    if (m_failures >= 3)
        return {Outcome::TooManyFailures, {}};
    return {outcome, {}};
}

LoginController::Result LoginController::login(const QString &typedName, const QString &folder,
                                               const QString &password)
{
    const auto entry = Users::find(m_data, typedName);
    if (!entry)
        return failed(Outcome::UnknownUser);
    // Stayed returns before anything is closed and is not counted. With no callback set, the
    // tables are let go at once.
    if (m_leaving && !m_leaving())
        return { Outcome::Stayed, {} };
    // Set before the tables close, so leftUser is true for every later return, including
    // ArchiveMissing and WrongPassword, and the caller knows it must go back to the previous user.
    m_leftUser = true;
    m_data.closeUserTables();
    m_data.User->Close();
    const UserDbCheck check = CheckUserDbFile(folder, entry->name);
    if (!check.ok)
        return {Outcome::ArchiveMissing, check.message};
    // Trimmed, with trailing slashes removed but a lone slash kept: " /data//" becomes "/data",
    // while "/" stays "/".
    QString dataFolder = folder.trimmed();
    while (dataFolder.size() > 1 && dataFolder.endsWith(u'/'))
        dataFolder.chop(1);
    // The folder is written only when it differs from the stored one and the name's row is found
    // in Users.
    if (!dataFolder.isEmpty() && dataFolder != entry->databasePath
        && m_data.Users->locate(QStringLiteral("UserName"), entry->name)) {
        m_data.Users->setValue(u"DatabasePath", dataFolder);
        m_data.Users->post();
        m_data.Users->Save();
    }
    SetUserDb(m_data, entry->name);
    const QString archive = m_data.UserDB->archivePath();
    UserKeys::settle(archive);
    // A user with a data key is let in by unwrapping it: nothing else opens his archive.
    const QByteArray wrapped = UserKeys::wrappedKey(archive);
    if (!wrapped.isEmpty()) {
        const auto secret = UserKeys::unlock(wrapped, password);
        if (!secret)
            return failed(Outcome::WrongPassword);
        // The unwrapped secret becomes the archive password before User is opened below.
        m_data.UserDB->setPassword(*secret);
    }
    // An archive the key does not open is refused as a wrong password, never read as empty.
    if (!m_data.User->Open())
        return failed(Outcome::WrongPassword);
    const QString stored = storedPassword(m_data);
    // With a data key, the unwrap has already proved the password, so the stored password is
    // compared only for users without one.
    if (wrapped.isEmpty() && !PasswordHash::matches(password, stored))
        return failed(Outcome::WrongPassword);
    setCurUserName(entry->name);
    UserKeys::followPasswordRecord(m_data, password, stored, !wrapped.isEmpty());
    m_data.User->Save();
    return {Outcome::LoggedIn, {}};
}

QString LoginController::knownFolder(const QString &typedName) const
{
    const auto entry = Users::find(m_data, typedName);
    return entry ? entry->databasePath : QString();
}

bool LoginController::loginWithoutWindow(Tdm &data)
{
    const QList<Users::Entry> users = Users::all(data);
    if (users.size() != 1)
        return false;
    // On any false return below, the single user's archive stays selected but no current user name
    // is set.
    SetUserDb(data, users.first().name);
    UserKeys::settle(data.UserDB->archivePath());
    // A window is needed when the user has a data key, when his table will not open, or when a
    // password is stored.
    if (!UserKeys::wrappedKey(data.UserDB->archivePath()).isEmpty() || !data.User->Open()
        || !storedPassword(data).isEmpty())
        return false;
    setCurUserName(users.first().name);
    data.User->Save();
    return true;
}
