#pragma once

#include <QString>
#include <functional>

class Tdm;

// Creates a user: the entry in the user list, the user's archive with the
// password record, and the user's copies of the default contact fields and
// income and expense categories. The new user becomes the logged-in user.
class NewUserController
{
public:
    enum class Outcome {
        Created,
        EmptyName,
        BadName,
        NameTooLong,
        PasswordsDiffer,
        NameExists,
        FolderMissing,
        Failed,
        Stayed, // the logged-in user's windows did not let go
    };

    explicit NewUserController(Tdm &data);

    // Runs once the new user passed every check, before the logged-in user's
    // tables are let go; false stops the creation (a window that would not close).
    void setLeaving(std::function<bool()> leaving) { m_leaving = std::move(leaving); }

    Outcome create(const QString &name, const QString &password, const QString &again, const QString &folder);
    // The language key of the message an outcome is shown with.
    [[nodiscard]] static QString messageKey(Outcome outcome);
    // The message an outcome is shown with, in the current language.
    [[nodiscard]] QString message(Outcome outcome) const;

private:
    Tdm &m_data;
    std::function<bool()> m_leaving;
};
