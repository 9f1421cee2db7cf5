#pragma once

#include <QString>
#include <functional>

class Tdm;

// What the login window does with what was typed; the window shows the outcome.
class LoginController
{
public:
    enum class Outcome {
        LoggedIn,
        UnknownUser, // show "InvalidUser"
        ArchiveMissing, // show the check's message, focus the name
        WrongPassword, // beep, empty the password box
        TooManyFailures, // "Err3times": the login ends
        Stayed, // the logged-in user's windows did not let go
    };
    struct Result
    {
        Outcome outcome;
        QString message; // for ArchiveMissing
    };

    explicit LoginController(Tdm &data);

    // Logs `typedName` in with `password`; a non-empty `folder` becomes the
    // user's data folder. The previous user's tables are closed first.
    Result login(const QString &typedName, const QString &folder, const QString &password);
    [[nodiscard]] int failures() const { return m_failures; }

    // Runs before a login for a known name lets go of the logged-in user's tables;
    // false keeps them (a window that would not close).
    void setLeaving(std::function<bool()> leaving) { m_leaving = std::move(leaving); }
    // Whether the logged-in user's tables were let go: the login that followed may have failed.
    [[nodiscard]] bool leftUser() const { return m_leftUser; }

    // The stored data folder of a known name, for the folder box.
    [[nodiscard]] QString knownFolder(const QString &typedName) const;

    // At start with exactly one user who has no password: logs that user in
    // without a window. False when a window is needed.
    static bool loginWithoutWindow(Tdm &data);

private:
    Result failed(Outcome outcome);

    Tdm &m_data;
    std::function<bool()> m_leaving;
    bool m_leftUser = false;
    int m_failures = 0;
};
