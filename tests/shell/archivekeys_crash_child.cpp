// Logs a user in, then sets his password "pw" and removes it again in turn
// until it is killed, with a line on standard output after the login and after
// each change. Used by tst_archivekeys.
#include "shell/changepassword.h"
#include "shell/login.h"
#include "shell/session.h"

#include "storage/tdm.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    setAppDir(QString::fromLocal8Bit(argv[1]));
    Tdm data(AppDir());
    LoginController login(data);
    if (login.login(QString::fromLocal8Bit(argv[2]), {}, QStringLiteral("pw")).outcome
        != LoginController::Outcome::LoggedIn)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    ChangePasswordController change(data);
    for (;;) {
        const bool protectedNow = change.removesProtection({}, {});
        const QString current = protectedNow ? QStringLiteral("pw") : QString();
        const QString next = protectedNow ? QString() : QStringLiteral("pw");
        if (change.change(current, next, next) != ChangePasswordController::Outcome::Changed)
            return 4;
        std::printf("changed\n");
        std::fflush(stdout);
    }
}
