#pragma once

#include <QString>

class Tdm;

// What the change-password window does: the current password must be given
// (an empty one by an empty entry), the new one twice alike.
class ChangePasswordController
{
public:
    enum class Outcome { Changed, WrongPassword, TooManyFailures, PasswordsDiffer };

    explicit ChangePasswordController(Tdm &data);
    Outcome change(const QString &current, const QString &newPassword, const QString &again);

private:
    Tdm &m_data;
    int m_failures = 0;
};
