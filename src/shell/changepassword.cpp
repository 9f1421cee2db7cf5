#include "changepassword.h"

#include "passwordhash.h"
#include "users.h"

#include "storage/tdm.h"

ChangePasswordController::ChangePasswordController(Tdm &data)
    : m_data(data)
{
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
    user->setValue(u"password", PasswordHash::make(newPassword));
    user->post();
    user->Save();
    return Outcome::Changed;
}
