#pragma once

#include <QString>

class Tdm;

// Creates a user: the entry in the user list, the user's archive with the
// password record, and the user's copies of the default contact fields and
// income and expense categories. The new user becomes the logged-in user.
class NewUserController
{
public:
    enum class Outcome { Created, EmptyName, BadName, PasswordsDiffer, NameExists, FolderMissing, Failed };

    explicit NewUserController(Tdm &data);

    Outcome create(const QString &name, const QString &password, const QString &again, const QString &folder);
    // The language key of the message an outcome is shown with.
    [[nodiscard]] static QString messageKey(Outcome outcome);

private:
    Tdm &m_data;
};
