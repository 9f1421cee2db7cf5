#pragma once

#include <QString>

class Tdm;

// What the change-password window does: the current password must be given
// (an empty one by an empty entry), the new one twice alike. Setting a password
// puts the user's archive under his own data key; changing it wraps that key
// anew; removing it puts the archive back under the key derived from his name.
class ChangePasswordController
{
public:
    enum class Outcome { Changed, WrongPassword, TooManyFailures, PasswordsDiffer, Failed };

    explicit ChangePasswordController(Tdm &data);
    Outcome change(const QString &current, const QString &newPassword, const QString &again);
    // Whether these entries would take the protection of the data key away, which
    // the window asks about first.
    [[nodiscard]] bool removesProtection(const QString &newPassword, const QString &again) const;

private:
    // Writes the password record; false when it could not be saved.
    bool record(const QString &hash);
    bool changeKey(bool keyed, const QString &newPassword);

    Tdm &m_data;
    int m_failures = 0;
};
