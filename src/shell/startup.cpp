/*
 * Runs the program from start to exit. It claims the single instance, prepares folders, language
 * and data, builds the main window and lets the caller install modules. It then backs the archives
 * up, logs a user in, starts the timers and runs the event loop. After the loop, the window is
 * destroyed before the tone player is cleared and the data is released.
 */
#include "startup.h"

#include "aboutbox.h"
#include "dialogs.h"
#include "login.h"
#include "mailmigration.h"
#include "mainform.h"
#include "rollingbackup.h"
#include "session.h"
#include "sineplayer.h"
#include "singleinstance.h"
#include "users.h"

#include "addressbook/addrfldsetup.h"
#include "calendar/lunar.h"
#include "calendar/lunarnames.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/sysdef.h"
#include "storage/publicarchive.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QLocale>

#include <memory>

namespace Startup {

QString lunarStatusText(QDate day)
{
    // A code of 0 gives no text. Otherwise, the absolute value of the code modulo 100 chooses the
    // day's name.
    const int code = LunarCode(day);
    if (code == 0)
        return {};
    return QStringLiteral("农历") + LunarMonthText(day) + LunarNames::dayName(std::abs(code) % 100)
           + SolarTermText(day);
}

bool loginAtStart(Tdm &data)
{
    // With no users, only the new-user window is shown, and the login counts as done when it
    // created a name.
    if (Users::all(data).isEmpty()) {
        TNewUserFrm window(data, true);
        LocalizeForm(&window);
        window.exec();
        return !window.createdName().isEmpty();
    }
    if (LoginController::loginWithoutWindow(data))
        return true;
    LoginController login(data);
    const QString ini = AppDir() + QStringLiteral("Orlipane.ini");
    const QString lastName = QStringLiteral("InputUserName.Text");
    TAboutBox box(data, login, Users::names(data), QString());
    // The form state restores the last typed user name from the ini file before the box shows, and
    // stores it again after it closes.
    FormState state(&box, ini, QStringLiteral("000"), {lastName});
    state.restore();
    LocalizeForm(&box);
    box.exec();
    state.store();
    return box.loggedIn();
}

void prepareUserTables(Tdm &data)
{
    SetAddrFld(data);
    CreateAddrBookFromUAddrFld(data);
    // The mail tables are opened here because setAfterLogin makes this run after each login.
    for (TGnTbl *table : {data.MailAcnt, data.MailHost, data.Proxy, data.MailList, data.BlackList})
        table->Open();
    data.MailList->setIndexFieldNames(QStringLiteral("RecvTime"));
    data.MailList->setFilter(QStringLiteral("NOT coalesce(Deleted, 0)"));
    data.MailList->setFiltered(true);
}

int run(const QStringList &arguments, const ModuleInstaller &installModules)
{
    setAppDir(Session::defaultAppDir());
    SingleInstance instance(AppDir());
    // A second start returns 0 after asking the running one to show its window.
    if (!instance.claim())
        return 0;
    QLocale::setDefault(QLocale(QLocale::C));
    Session::makeWorkingFolders(AppDir(), QDate::currentDate());

    // The language is loaded first from the system, so messages work while the data opens. It is
    // loaded again once the stored language setting can be read.
    setCurLanguage(WindowsLanguageName());
    Language::load(CurLanguage());
    QApplication::setApplicationDisplayName(QStringLiteral("Orlipane"));
    auto data = std::make_unique<Tdm>(AppDir());
    installDataMessages(data.get());
    if (QString error; !PublicArchive::ensure(AppDir(), PublicArchive::sourceFolder(), &error))
        ShowInfo(LangStr(u"PublicDataMissing") + u'\n' + error);
    if (GetSysDef(QStringLiteral("language")).isEmpty())
        SetSysDef(QStringLiteral("language"), CurLanguage());
    setCurLanguage(GetSysDef(QStringLiteral("language"), CurLanguage()));
    Language::load(CurLanguage());

    SinePlayer tones;
    setTonePlayer(&tones);
    auto main = std::make_unique<TMainForm>(*data);
    // The connection ends when the window is destroyed, so the lambda never runs after
    // main.reset().
    QObject::connect(&instance, &SingleInstance::showRequested, main.get(), [&main] {
        if (main->isHiddenToTray())
            main->toggleFromTray();
        main->raise();
        main->activateWindow();
    });

    main->setLunarText(lunarStatusText);
    installModules(*main, *data);

    Users::repairCutNames(*data);
    // The archives are backed up before any user logs in, and the user list is closed afterwards.
    RollingBackup::run(AppDir(), Users::backupEntries(*data), QDate::currentDate());
    data->Users->Close();
    if (!loginAtStart(*data))
        return 0;
    main->setAfterLogin([&data] { prepareUserTables(*data); });
    migrateOldMailList(*data);
    main->afterLogin();
    // Any arguments start the window hidden in the tray instead of maximized.
    if (arguments.isEmpty())
        main->showMaximized();
    else
        main->startHidden();
    main->TaskTimer->start(1300); // the first reminder pass; each pass sets the next interval
    main->MailTimer->start(180000);
    const int code = QApplication::exec();
    // The window goes first, since it holds a reference to the data.
    main.reset();
    setTonePlayer(nullptr);
    data.reset(); // closes and saves the remaining tables
    return code;
}

} // namespace Startup
