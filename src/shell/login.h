#pragma once

#include <QString>

class Tdm;

// What the login window does with what was typed; the window shows the outcome.
class LoginController
{
public:
    enum class Outcome {
        LoggedIn,
        UnknownUser,     // show "InvalidUser"
        ArchiveMissing,  // show the check's message, focus the name
        WrongPassword,   // beep, empty the password box
        TooManyFailures, // "Err3times": the login ends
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

    // The stored data folder of a known name, for the folder box.
    [[nodiscard]] QString knownFolder(const QString &typedName) const;

    // At start with exactly one user who has no password: logs that user in
    // without a window. False when a window is needed.
    static bool loginWithoutWindow(Tdm &data);

private:
    Result failed(Outcome outcome);

    Tdm &m_data;
    int m_failures = 0;
};
