/*
 * Checks a new user's name, password and data folder in a fixed order and returns the first
 * failing check as an Outcome. Only after every check passes does it run the leaving hook and
 * touch the user list, so a refused entry never disturbs the logged-in user. It then switches the
 * session to the new name, writes the password record into that user's archive and copies the
 * default contact fields and categories into it. When a password was typed, the archive's password
 * is replaced by the text UserKeys::protect returns. messageKey maps each outcome to a language
 * key, and message fills in the byte limits for a name that is too long.
 */
#include "newuser.h"

#include "passwordhash.h"
#include "rollingbackup.h"
#include "session.h"
#include "userkeys.h"
#include "users.h"

#include "language/language.h"
#include "storage/tdm.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Whether a new user's archive would share its file with the shared archive or
// with another user's photo or note archive in the same folder.
bool clashesWithAnotherArchive(const QString &name, const QStringList &existing)
{
    // Group 1 is the part before "Photo" or "Note" plus digits. For example, "AnnPhoto" gives
    // "Ann", which clashes with an existing user "ann", since case is ignored.
    static const QRegularExpression ownArchive(QStringLiteral("^(.*)(Photo|Note[0-9]+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (name.compare(u"public", Qt::CaseInsensitive) == 0)
        return true;
    for (const QString &other : existing) {
        // Both directions are tried: the new name may look like another user's side archive, or an
        // existing name may look like one of the new user's side archives.
        for (const auto &[archive, owner] : {std::pair{name, other}, std::pair{other, name}}) {
            const auto match = ownArchive.match(archive);
            if (match.hasMatch() && match.captured(1).compare(owner, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

NewUserController::NewUserController(Tdm &data)
    : m_data(data)
{
}

NewUserController::Outcome NewUserController::create(const QString &name, const QString &password,
                                                     const QString &again, const QString &folder)
{
    if (name.isEmpty())
        return Outcome::EmptyName;
    // The name becomes a file name: it must not lead out of the data folder.
    if (!RollingBackup::isSafeFileName(name))
        return Outcome::BadName;
    if (!Users::nameFits(m_data, name))
        return Outcome::NameTooLong;
    if (password != again)
        return Outcome::PasswordsDiffer;
    const QStringList existing = Users::names(m_data);
    if (existing.contains(name))
        return Outcome::NameExists;
    if (clashesWithAnotherArchive(name, existing))
        return Outcome::BadName;
    // Trailing slashes are chopped, but a lone "/" is kept because of the size > 1 test. For
    // example, " /data// " becomes "/data". An empty folder skips the directory test.
    QString dataFolder = folder.trimmed();
    while (dataFolder.size() > 1 && dataFolder.endsWith(u'/'))
        dataFolder.chop(1);
    if (!dataFolder.isEmpty() && !QFileInfo(dataFolder).isDir())
        return Outcome::FolderMissing;
    // The hook runs last among the checks, so windows are asked to close only for a creation that
    // is otherwise certain to go ahead.
    if (m_leaving && !m_leaving())
        return Outcome::Stayed;

    TGnTbl *users = m_data.Users;
    users->append();
    users->setValue(u"UserName", name);
    users->setValue(u"IsDefault", true);
    users->setValue(u"KeepPassword", false);
    users->setValue(u"DatabasePath", dataFolder);
    if (!users->post() || !users->Save())
        return Outcome::Failed;
    // The archive is named from the name as the user list keeps it, which login looks up.
    const QString stored = users->text(u"UserName");

    // The current user's tables are closed before the session name changes, because the next lines
    // point User at the new user's archive.
    m_data.UAddrFld->Close();
    m_data.User->Close();
    m_data.closeUserTables();
    setCurUserName(stored);
    SetUserDb(m_data, stored);
    TGnTbl *user = m_data.User;
    if (!user->Open())
        return Outcome::Failed;
    user->append();
    user->setValue(u"UserName", Users::PasswordRecord);
    user->setValue(u"password", PasswordHash::make(password));
    if (!user->post() || !user->Save())
        return Outcome::Failed;
    m_data.copyToUserArchive(m_data.AddrFld, m_data.UAddrFld->fileName());
    m_data.copyToUserArchive(m_data.SubInfo, m_data.IoItem->fileName());
    user->Close();
    // With no password, the record keeps the empty text that PasswordHash::make returns for it,
    // and the archive is not protected.
    if (password.isEmpty())
        return Outcome::Created;
    const QString secret = UserKeys::protect(m_data.UserDB->archivePath(), m_data.UserDB->password(), password);
    if (secret.isEmpty())
        return Outcome::Failed;
    m_data.UserDB->setPassword(secret);
    (void)UserKeys::moveSideArchives(m_data, secret);
    return Outcome::Created;
}

QString NewUserController::messageKey(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Created:
        return QStringLiteral("NewUserSucceed");
    case Outcome::EmptyName:
        return QStringLiteral("MustInputUserName");
    case Outcome::BadName:
        return QStringLiteral("InvalidUserName");
    case Outcome::NameTooLong:
        return QStringLiteral("UserNameTooLong");
    case Outcome::PasswordsDiffer:
        return QStringLiteral("NewPWDNotSame");
    case Outcome::NameExists:
        return QStringLiteral("NameAlreadyExists");
    case Outcome::FolderMissing:
        return QStringLiteral("DataFolderNotExists");
    case Outcome::Failed:
        return QStringLiteral("StoreIoError");
    case Outcome::Stayed:
        break;
    }
    // Stayed gets no key, so message gives the language lookup of an empty key.
    return {};
}

QString NewUserController::message(Outcome outcome) const
{
    const QString text = LangStr(messageKey(outcome));
    if (outcome != Outcome::NameTooLong)
        return text;
    const int bytes = Users::nameBytes(m_data);
    // The limit is filled into the message twice, as the full byte count and as its half. For
    // example, 32 bytes gives 32 and 16.
    return text.arg(bytes).arg(bytes / 2);
}
