/*
 * Tests the shell's windows: the login at start, the login, new-user and password windows, the
 * main window with its menus, module windows, tray attention and start page, and the lunar status
 * text. Each test sets up a ShellFixture, which records shown messages in f.shown and played tones
 * in f.tones. Users are created through NewUserController, and modal windows are answered by
 * ModalDriver handlers that act on the window once it appears. The helpers find widgets by object
 * name and press them with QTest, so a renamed widget makes findChild return null and the test
 * fails there.
 */
#include "language/localize.h"
#include "modaldriver.h"
#include "shell/aboutbox.h"
#include "shell/dialogs.h"
#include "shell/login.h"
#include "shell/mainform.h"
#include "shell/newuser.h"
#include "shell/startup.h"
#include "shell/users.h"
#include "shellfixture.h"
#include "storage/dates.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

namespace {

void click(QWidget *window, const char *button)
{
    // Presses the window's push button that has the given object name.
    QTest::mouseClick(window->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

void typeAndClick(QWidget *window, const char *edit, const QString &text, const char *button)
{
    auto *field = window->findChild<QLineEdit *>(QString::fromLatin1(edit));
    QVERIFY(field);
    // Cleared first, so text left from an earlier attempt doesn't stay in front of the new text.
    field->clear();
    QTest::keyClicks(field, text);
    QTest::mouseClick(window->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

void createUser(Tdm &data, const QString &name, const QString &password)
{
    NewUserController users(data);
    // The same password goes in as both the password and its repetition, and creation must
    // succeed.
    QCOMPARE(users.create(name, password, password, {}), NewUserController::Outcome::Created);
}

// Messages go to `f.shown`; questions to `asked`, answered with what `answer` holds then.
void recordQuestions(ShellFixture &f, QStringList &asked, const bool &answer)
{
    // The handlers capture f, asked and answer by reference. All three must stay alive while the
    // handlers can run, and the test can change answer between questions.
    setMessageHandlers([&f](const QString &, const QString &text) { f.shown << text; },
        [&asked, &answer](const QString &, const QString &text) {
            asked << text;
            return answer;
        });
}

QWidget *moduleWindow(const char *name, QWidget *parent)
{
    auto *window = new QWidget(parent);
    window->setObjectName(QString::fromLatin1(name));
    return window;
}

// A module window that puts its tool bar into the main window while it exists, as the calendar does.
QWidget *windowWithToolBar(QMainWindow *main, QWidget *parent)
{
    QWidget *window = moduleWindow("TaskFrm", parent);
    auto *bar = main->addToolBar(QStringLiteral("outModuleBar"));
    bar->setObjectName(QStringLiteral("outModuleBar"));
    QObject::connect(window, &QObject::destroyed, bar, &QObject::deleteLater);
    // hide takes effect at once when the window is destroyed, while deleteLater removes the bar
    // only when the event loop next runs. The bar is therefore invisible from the moment the
    // window goes.
    QObject::connect(window, &QObject::destroyed, bar, &QWidget::hide);
    return window;
}

} // namespace

class TestShellWindows : public QObject
{
    Q_OBJECT

private slots:
    void singleUserWithoutPasswordStartsWithoutWindow();
    void loginWindowRemembersTheLastName();
    void loginWindowRefusesSqlAndEndsAfterThreeFailures();
    void newUserWindowRefusesALongNameAndWarnsWithoutPassword();
    void removingThePasswordAsksFirst();
    void mainWindowInBothLanguages_data();
    void mainWindowInBothLanguages();
    void everyWindowHasItsCaptions_data();
    void everyWindowHasItsCaptions();
    void oneModuleWindowAtATime();
    void closeButtonHidesAndExitSaves();
    void attentionSoundsWhenTicked();
    void switchingUserClosesThePreviousUsersTables();
    void moduleWindowsCloseOnlyOnceTheSwitchIsConfirmed();
    void startPageTellsTheDayAndWhatIsMissing();
    void firstStartSaysAUserIsBeingCreated();
    void looksAndFeedbackOfTheShell();
    void lunarPanel_data();
    void lunarPanel();
};

void TestShellWindows::singleUserWithoutPasswordStartsWithoutWindow()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Li"), QString());
    // With no current user, loginAtStart has to choose one itself.
    setCurUserName(QString());
    // Any modal window that appears is closed at once. acted() staying false proves that none
    // appeared.
    const ModalDriver driver([](QWidget *modal) { modal->close(); });
    QVERIFY(Startup::loginAtStart(*f.data));
    QVERIFY(!driver.acted());
    QCOMPARE(CurUserName(), QStringLiteral("Li"));
}

void TestShellWindows::loginWindowRemembersTheLastName()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QStringLiteral("Pw"));
    createUser(*f.data, QStringLiteral("Li"), QString());
    {
        QSettings ini(AppDir() + QStringLiteral("Orlipane.ini"), QSettings::IniFormat);
        // The name remembered from the last login, stored in Orlipane.ini in the application
        // folder.
        ini.setValue(QStringLiteral("000/InputUserName.Text"), QStringLiteral("Wang"));
    }
    QString prefilled;
    const ModalDriver driver([&prefilled](QWidget *box) {
        prefilled = box->findChild<QComboBox *>(QStringLiteral("InputUserName"))->currentText();
        // The typed password differs in case from the "Pw" Wang was created with, and the login
        // still succeeds.
        typeAndClick(box, "edPassword", QStringLiteral("PW"), "btnLogin");
    });
    QVERIFY(Startup::loginAtStart(*f.data));
    QCOMPARE(prefilled, QStringLiteral("Wang"));
    QCOMPARE(CurUserName(), QStringLiteral("Wang"));
}

void TestShellWindows::loginWindowRefusesSqlAndEndsAfterThreeFailures()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QStringLiteral("Pw"));
    createUser(*f.data, QStringLiteral("Li"), QStringLiteral("x"));
    setCurUserName(QString());
    LoginController login(*f.data);
    // The box is built directly and shown without exec, so the test can keep pressing its buttons.
    TAboutBox box(*f.data, login, Users::names(*f.data), QString());
    LocalizeForm(&box);
    box.show();
    // A name and a password full of quotes must match no user. This is the first of the three
    // failures.
    box.findChild<QComboBox *>(QStringLiteral("InputUserName"))->setCurrentText(QStringLiteral("' or '1'='1"));
    typeAndClick(&box, "edPassword", QStringLiteral("' or '1'='1"), "btnLogin");
    QCOMPARE(f.shown.last(), LangStr(u"InvalidUser"));
    // Lower-case "wang" still finds Wang: the answer is WrongPassword, not InvalidUser.
    box.findChild<QComboBox *>(QStringLiteral("InputUserName"))->setCurrentText(QStringLiteral("wang"));
    typeAndClick(&box, "edPassword", QStringLiteral("' or '1'='1"), "btnLogin");
    QVERIFY(box.isVisible());
    QCOMPARE(f.tones.played.last(), Tones::FailedLogin);
    QCOMPARE(f.shown.last(), LangStr(u"WrongPassword")); // the beep alone says nothing without sound
    // After a failed attempt the password field is emptied for the next try.
    QVERIFY(box.findChild<QLineEdit *>(QStringLiteral("edPassword"))->text().isEmpty());
    // The third failure closes the box, and nobody is logged in.
    typeAndClick(&box, "edPassword", QStringLiteral("nope"), "btnLogin");
    QVERIFY(!box.isVisible());
    QVERIFY(!box.loggedIn());
    QCOMPARE(f.shown.last(), LangStr(u"Err3times"));
    QVERIFY(CurUserName().isEmpty());
}

void TestShellWindows::newUserWindowRefusesALongNameAndWarnsWithoutPassword()
{
    ShellFixture f(QStringLiteral("中文(中国)"));
    QStringList asked;
    bool answer = false;
    recordQuestions(f, asked, answer);
    TNewUserFrm window(*f.data);
    LocalizeForm(&window);
    window.show();
    // The name has 16 characters, two Chinese and fourteen Latin, and the message's first argument
    // is that length.
    const QString tooLong = u"张三secret1secret2"_qs;
    window.findChild<QLineEdit *>(QStringLiteral("edPassword"))->setText(QStringLiteral("pw"));
    window.findChild<QLineEdit *>(QStringLiteral("edPassword2"))->setText(QStringLiteral("pw"));
    window.findChild<QLineEdit *>(QStringLiteral("edUserName"))->setText(tooLong);
    click(&window, "btnCreate");
    QVERIFY(window.isVisible());
    QCOMPARE(f.shown.last(), LangStr(u"UserNameTooLong").arg(16).arg(8));
    QVERIFY(Users::names(*f.data).isEmpty());

    // No password: asked first; declining keeps the window open and creates nothing.
    window.findChild<QLineEdit *>(QStringLiteral("edPassword"))->clear();
    window.findChild<QLineEdit *>(QStringLiteral("edPassword2"))->clear();
    window.findChild<QLineEdit *>(QStringLiteral("edUserName"))->setText(u"张三"_qs);
    click(&window, "btnCreate");
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].contains(LangStr(u"NoPasswordWarning")));
    QVERIFY(window.isVisible());
    QVERIFY(Users::names(*f.data).isEmpty());
    answer = true;
    // Now the question is answered yes, so pressing Create again makes the user and closes the
    // window.
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnCreate")), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.createdName(), u"张三"_qs);
    QCOMPARE(Users::names(*f.data), QStringList { u"张三"_qs });
}

void TestShellWindows::removingThePasswordAsksFirst()
{
    ShellFixture f(QStringLiteral("中文(中国)"));
    QStringList asked;
    bool answer = false;
    recordQuestions(f, asked, answer);
    createUser(*f.data, QStringLiteral("Wang"), QStringLiteral("pw"));
    // The key that protects the archive while Wang has a password.
    const QString protectedKey = f.data->UserDB->password();
    TPassWordFrm window(*f.data);
    LocalizeForm(&window);
    window.show();
    // Only the old password is entered. Empty new fields mean the password is removed, and that is
    // asked first.
    window.findChild<QLineEdit *>(QStringLiteral("edOldPass"))->setText(QStringLiteral("pw"));
    click(&window, "btnOk");
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].contains(LangStr(u"RemovePasswordQuestion")));
    QVERIFY(window.isVisible());
    QCOMPARE(f.data->UserDB->password(), protectedKey); // declined: nothing changed

    answer = true;
    click(&window, "btnOk");
    QCOMPARE(f.shown.last(), LangStr(u"ChangePWDSucceed"));
    // Without a password the database uses the key that Users::archiveKey derives from the
    // application folder and the user name, and Task still opens with it.
    QCOMPARE(f.data->UserDB->password(), Users::archiveKey(AppDir(), QStringLiteral("Wang")));
    QVERIFY(f.data->Task->Open());
}

void TestShellWindows::mainWindowInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("stockShown");
    QTest::newRow("Chinese") << u"中文(中国)"_qs << true;
    QTest::newRow("English") << "English" << false;
}

void TestShellWindows::mainWindowInBothLanguages()
{
    QFETCH(QString, language);
    QFETCH(bool, stockShown);
    ShellFixture f(language);
    createUser(*f.data, QStringLiteral("Wang"), QString());
    TMainForm main(*f.data);
    main.resize(1000, 700);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const LanguageFile &file = Language::current();
    // Each menu title comes from the MainForm section, under the object name followed by ".C".
    for (const char *name : {"mnFile", "mnTools", "mnHelp"})
        QCOMPARE(main.findChild<QMenu *>(QString::fromLatin1(name))->title(), file.value(u"MainForm", QString::fromLatin1(name) + QStringLiteral(".C")));
    QCOMPARE(main.findChild<QAction *>(QStringLiteral("btnTask"))->text(), file.value(u"MainForm", u"btnTask.C"));
    // The stock button is shown only in Chinese.
    QCOMPARE(main.findChild<QAction *>(QStringLiteral("btnStock"))->isVisible(), stockShown);
    QVERIFY(main.windowTitle().startsWith(LangStr(u"SoftName") + QStringLiteral(" [")));
    QVERIFY(main.findChild<QLabel *>(QStringLiteral("outPanel4"))->text() == QStringLiteral("Wang"));
    // Kept beside the test for a person to look at.
    QVERIFY(main.grab().save(QStringLiteral("mainform-%1.png").arg(stockShown ? u"zh" : u"en")));

    // Qt's own texts follow, the menu marks the language, and the lunar panel leaves no gap.
    const auto qtCancel = [] {
        // A fresh button box on each call, so the text comes from the Qt translation installed at
        // that moment.
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        return buttons.button(QDialogButtonBox::Cancel)->text();
    };
    QCOMPARE(qtCancel(), stockShown ? u"取消"_qs : u"Cancel"_qs);
    // outPanel3 is shown only in Chinese.
    QCOMPARE(main.findChild<QLabel *>(QStringLiteral("outPanel3"))->isVisible(), stockShown);
    QMenu *languages = main.findChild<QMenu *>(QStringLiteral("mnLanguage"));
    const auto marked = [languages] {
        // Collects the texts of the checked items in the language menu, which should always be
        // exactly one.
        QStringList checked;
        for (QAction *item : languages->actions()) {
            if (item->isChecked())
                checked << item->text();
        }
        return checked;
    };
    QCOMPARE(marked(), QStringList { language });
    const QString other = stockShown ? u"English"_qs : u"中文(中国)"_qs;
    // Choosing the other language's item switches the shell to that language while it runs.
    for (QAction *item : languages->actions()) {
        if (item->text() == other)
            item->trigger();
    }
    QCOMPARE(marked(), QStringList { other });
    // After the switch, Qt's own texts and the visibility of outPanel3 have both swapped.
    QCOMPARE(qtCancel(), stockShown ? u"Cancel"_qs : u"取消"_qs);
    QCOMPARE(main.findChild<QLabel *>(QStringLiteral("outPanel3"))->isVisible(), !stockShown);
    QVERIFY(main.windowTitle().startsWith(LangStr(u"SoftName") + QStringLiteral(" [")));
    QCOMPARE(QApplication::applicationDisplayName(),
        QApplication::applicationName()); // the same suffix in every language
}

void TestShellWindows::everyWindowHasItsCaptions_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << u"中文(中国)"_qs;
    QTest::newRow("English") << "English";
}

void TestShellWindows::everyWindowHasItsCaptions()
{
    QFETCH(QString, language);
    ShellFixture f(language);
    // The file is loaded on its own, so every window is checked against the file itself rather
    // than against what the shell loaded.
    LanguageFile file;
    QVERIFY(file.load(Language::folder() + u'/' + language + QStringLiteral(".ini")));
    LoginController login(*f.data);
    TMainForm main(*f.data);
    TAboutBox about;
    TAboutBox loginBox(*f.data, login, {}, {});
    TNewUserFrm newUser(*f.data);
    TPassWordFrm password(*f.data);
    TPasswordDlg passwordDialog(*f.data, QStringLiteral("Wang"));
    TBackDataForm backup(QStringLiteral("x.gdb"), {});
    TRestoreDataForm restore(AppDir(), QStringLiteral("Wang"), QStringLiteral("key"));
    for (QWidget *window : std::initializer_list<QWidget *> {
             &main, &about, &loginBox, &newUser, &password, &passwordDialog, &backup, &restore }) {
        // Before localizing, every caption key the window needs must exist in the file. After
        // LocalizeForm, no text may be in a script that doesn't fit the language.
        QVERIFY2(missingLanguageKeys(window, file).isEmpty(), qPrintable(missingLanguageKeys(window, file).join(u' ')));
        LocalizeForm(window);
        QVERIFY2(
            wrongScriptTexts(window, file).isEmpty(), qPrintable(wrongScriptTexts(window, file).join(u' ')));
    }
}

void TestShellWindows::oneModuleWindowAtATime()
{
    ShellFixture f;
    TMainForm main(*f.data);
    // The Task command stays disabled until a factory is registered for its module.
    QVERIFY(!main.findChild<QAction *>(QStringLiteral("mnTask"))->isEnabled());
    main.setModuleFactory(TMainForm::Module::Task, [](QWidget *parent) { return moduleWindow("TaskFrm", parent); });
    main.setModuleFactory(TMainForm::Module::AddrBook,
                          [](QWidget *parent) { return moduleWindow("AddrBookFrm", parent); });
    QVERIFY(main.findChild<QAction *>(QStringLiteral("mnTask"))->isEnabled());
    main.show();
    QPointer<QWidget> calendar = main.OpenForm(TMainForm::Module::Task);
    QVERIFY(calendar);
    // Opening the same module again returns the existing window instead of making a second one.
    QCOMPARE(main.OpenForm(TMainForm::Module::Task), calendar.data());
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    QWidget *contacts = main.OpenForm(TMainForm::Module::AddrBook);
    QVERIFY(contacts);
    // Opening another module closes the calendar. The calendar's deletion happens later, so
    // QTRY_VERIFY waits until the QPointer turns null.
    QTRY_VERIFY(!calendar);
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    QCOMPARE(main.moduleWindow(TMainForm::Module::AddrBook), contacts);
}

void TestShellWindows::closeButtonHidesAndExitSaves()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QString());
    TMainForm main(*f.data);
    main.show();
    QVERIFY(f.data->MailLog->Open());
    main.close();
    // Closing the window only hides it to the tray. The Exit command really closes it and shuts
    // the tables.
    QVERIFY(main.isHiddenToTray());
    QVERIFY(!main.isClosing());
    main.findChild<QAction *>(QStringLiteral("MnExit"))->trigger();
    QVERIFY(main.isClosing());
    QVERIFY(!f.data->MailLog->isActive());
    QVERIFY(!f.data->Users->isActive());
}

void TestShellWindows::attentionSoundsWhenTicked()
{
    ShellFixture f;
    TMainForm main(*f.data);
    main.ShowTrayAni(QStringLiteral("task"), true);
    // While mnSoundAlarm is unticked, an attention plays no sound.
    QVERIFY(f.tones.played.isEmpty());
    main.findChild<QAction *>(QStringLiteral("mnSoundAlarm"))->setChecked(true);
    main.ShowTrayAni(QStringLiteral("mail"), true);
    // Ticked, exactly one Attention tone sequence is played.
    QCOMPARE(f.tones.played, QList<QList<Tone>>{Tones::Attention});
    QVERIFY(main.trayAttention().isAnimating());
    // The animation runs while any source still asks for attention, and it stops only after both
    // task and mail are off.
    main.ShowTrayAni(QStringLiteral("task"), false);
    main.ShowTrayAni(QStringLiteral("mail"), false);
    QVERIFY(!main.trayAttention().isAnimating());
}

void TestShellWindows::switchingUserClosesThePreviousUsersTables()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QString());
    createUser(*f.data, QStringLiteral("Li"), QString()); // logged in now
    TMainForm main(*f.data);
    main.setAfterLogin([&f] { Startup::prepareUserTables(*f.data); });
    main.afterLogin();
    QVERIFY(f.data->Task->Open());
    f.data->Task->append();
    f.data->Task->setValue(u"TaskDesc", QStringLiteral("Li's"));
    // Li's record is posted but not saved. After the switch, Wang's Task table must show none of
    // it.
    QVERIFY(f.data->Task->post());
    QVERIFY(f.data->MailList->isActive());
    const ModalDriver driver([](QWidget *box) {
        box->findChild<QComboBox *>(QStringLiteral("InputUserName"))->setCurrentText(QStringLiteral("Wang"));
        // Wang has no password, so an empty password logs Wang in.
        typeAndClick(box, "edPassword", QString(), "btnLogin");
    });
    main.findChild<QAction *>(QStringLiteral("mnSwapUser"))->trigger();
    QCOMPARE(CurUserName(), QStringLiteral("Wang"));
    QVERIFY(!f.data->Task->isActive());
    QVERIFY(f.data->MailList->isActive()); // opened again for the new user
    QCOMPARE(main.findChild<QLabel *>(QStringLiteral("outPanel4"))->text(), QStringLiteral("Wang"));
    QVERIFY(f.data->Task->Open());
    // Wang's Task table starts empty.
    QCOMPARE(f.data->Task->recordCount(), 0);
}

void TestShellWindows::moduleWindowsCloseOnlyOnceTheSwitchIsConfirmed()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QStringLiteral("pw"));
    createUser(*f.data, QStringLiteral("Li"), QStringLiteral("x")); // logged in now
    TMainForm main(*f.data);
    main.setAfterLogin([&f] { Startup::prepareUserTables(*f.data); });
    main.afterLogin();
    main.setModuleFactory(
        TMainForm::Module::Task, [&main](QWidget *parent) { return windowWithToolBar(&main, parent); });
    main.show();
    const auto moduleBarShown = [&main] {
        auto *bar = main.findChild<QToolBar *>(QStringLiteral("outModuleBar"));
        return bar && bar->isVisible();
    };

    // Both commands show a dialog. Cancelling it must leave the module window and its tool bar in
    // place and Li logged in.
    for (const char *command : { "mnSwapUser", "mnNewUser" }) {
        QVERIFY(main.OpenForm(TMainForm::Module::Task));
        int openWhileAsked = -1;
        const ModalDriver cancel([&](QWidget *dialog) {
            openWhileAsked = int(main.mdiArea()->subWindowList().size());
            // The login box has the object name AboutBox and is left through btnExit, while the
            // other dialog is left through btnCancel.
            click(dialog, dialog->objectName() == u"AboutBox" ? "btnExit" : "btnCancel");
        });
        main.findChild<QAction *>(QString::fromLatin1(command))->trigger();
        QCOMPARE(openWhileAsked, 1);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(moduleBarShown());
        QCOMPARE(CurUserName(), QStringLiteral("Li"));
    }

    // A wrong password: the windows are gone, tool bar and all, while the login window
    // is still open; leaving it then keeps the user who was logged in.
    bool barGoneWhileAsked = false;
    const ModalDriver wrong([&](QWidget *box) {
        box->findChild<QComboBox *>(QStringLiteral("InputUserName"))->setCurrentText(QStringLiteral("Wang"));
        typeAndClick(box, "edPassword", QStringLiteral("nope"), "btnLogin");
        // Checked while the login box is still open after the wrong password.
        barGoneWhileAsked = main.mdiArea()->subWindowList().isEmpty() && !moduleBarShown();
        click(box, "btnExit");
    });
    main.findChild<QAction *>(QStringLiteral("mnSwapUser"))->trigger();
    QVERIFY(barGoneWhileAsked);
    QCOMPARE(f.shown.last(), LangStr(u"WrongPassword"));
    QCOMPARE(CurUserName(), QStringLiteral("Li"));
    QVERIFY(!main.isClosing());
    QVERIFY(f.data->MailList->isActive());
    QVERIFY(f.data->Task->Open());
    // The user database still points at Li's archive.
    QVERIFY(f.data->UserDB->databaseFile().endsWith(QStringLiteral("/Li")));
}

void TestShellWindows::startPageTellsTheDayAndWhatIsMissing()
{
    ShellFixture f(QStringLiteral("中文(中国)"));
    createUser(*f.data, QStringLiteral("Wang"), QString());
    TMainForm main(*f.data);
    // The lunar text is supplied by the test, so the page doesn't depend on today's date.
    main.setLunarText([](QDate) { return QStringLiteral("农历冬月初五"); });
    main.addStartSection(
        QStringLiteral("StartToday"), [] { return QStringList { QStringLiteral("09:00 例会") }; });
    // A section with no lines shows the StartNothing text.
    main.addStartSection(QStringLiteral("StartReminders"), [] { return QStringList(); });
    main.setModuleFactory(
        TMainForm::Module::Task, [](QWidget *parent) { return moduleWindow("TaskFrm", parent); });
    main.resize(1280, 800);
    main.show();
    const auto page = [&main] {
        auto *start = main.findChild<QTextBrowser *>(QStringLiteral("outStartPage"));
        return start && start->isVisible() ? start->toPlainText() : QString();
    };
    const auto missing = [&main](const char *button) {
        // Builds the ModuleNotYet line from the action's text, with the '&' mnemonic markers taken
        // out.
        return LangStr(u"ModuleNotYet")
            .arg(main.findChild<QAction *>(QString::fromLatin1(button))->text().remove(u'&'));
    };
    QString shown = page();
    QVERIFY(shown.contains(Dates::toText(QDate::currentDate())));
    QVERIFY(shown.contains(QStringLiteral("农历冬月初五")));
    QVERIFY(shown.contains(LangStr(u"StartToday")));
    QVERIFY(shown.contains(QStringLiteral("09:00 例会")));
    QVERIFY(shown.contains(LangStr(u"StartNothing"))); // no reminders to come
    // Each module without a factory gets a ModuleNotYet line; Task has a factory, so it has none.
    QVERIFY(shown.contains(missing("btnAddrBook")));
    QVERIFY(shown.contains(missing("btnEmail")));
    QVERIFY(!shown.contains(missing("btnTask")));
    QVERIFY(main.grab().save(QStringLiteral("startpage-zh.png")));

    // A module that lands loses its line; a module window covers the page and gives it back.
    main.setModuleFactory(
        TMainForm::Module::AddrBook, [](QWidget *parent) { return moduleWindow("AddrBookFrm", parent); });
    QVERIFY(!page().contains(missing("btnAddrBook")));
    QVERIFY(main.OpenForm(TMainForm::Module::Task));
    // page() gives an empty string while the start page is hidden behind a module window.
    QVERIFY(page().isEmpty());
    main.mdiArea()->closeAllSubWindows();
    // Closing the sub-windows happens later, so QTRY_VERIFY waits until the page is visible again.
    QTRY_VERIFY(!page().isEmpty());
}

void TestShellWindows::firstStartSaysAUserIsBeingCreated()
{
    ShellFixture f;
    bool said = false;
    const ModalDriver driver([&said](QWidget *window) {
        auto *label = window->findChild<QLabel *>(QStringLiteral("lblFirstUser"));
        // The first-user label must be visible with its NewUserFrm text, and the data path note
        // must be shown as well.
        said = label && label->isVisible()
            && label->text() == Language::text(u"NewUserFrm", u"lblFirstUser.C")
            && window->findChild<QLabel *>(QStringLiteral("lblDataPathInfo"))->isVisible();
        window->close();
    });
    // Closing the window without creating a user makes loginAtStart report failure.
    QVERIFY(!Startup::loginAtStart(*f.data));
    QVERIFY(said);
    TNewUserFrm later(*f.data);
    // A new-user window built directly, outside the first start, keeps the label hidden.
    QVERIFY(later.findChild<QLabel *>(QStringLiteral("lblFirstUser"))->isHidden());
}

void TestShellWindows::looksAndFeedbackOfTheShell()
{
    ShellFixture f(QStringLiteral("中文(中国)"));
    // 15 characters, one fewer than the name the new-user test refuses, so creating this user
    // succeeds.
    const QString longName = u"张三secret1secre"_qs;
    createUser(*f.data, longName, QString());
    TMainForm main(*f.data);
    main.resize(1280, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(!QApplication::windowIcon().isNull()); // every window, the reminder window too
    auto *user = main.findChild<QLabel *>(QStringLiteral("outPanel4"));
    QCOMPARE(user->text(), longName);
    // The user panel is at least as wide as the name's text, so no part of the name is cut off.
    QVERIFY(user->width() >= user->fontMetrics().horizontalAdvance(longName));

    QString title;
    bool closable = false;
    const ModalDriver about([&](QWidget *box) {
        title = box->windowTitle();
        auto *close = box->findChild<QPushButton *>(QStringLiteral("btnClose"));
        // The About box must offer a visible Close button; when it has none, the box is closed
        // directly so the test can go on.
        closable = close && close->isVisible();
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        else
            box->close();
    });
    main.findChild<QAction *>(QStringLiteral("mnAbout"))->trigger();
    QCOMPARE(title, LangStr(u"AboutTitle"));
    QVERIFY(closable);

    // No mail program here: the command says where to write instead of doing nothing.
    main.findChild<QAction *>(QStringLiteral("mnSupport"))->trigger();
    QVERIFY(!f.shown.isEmpty());
    // section(u'%', 0, 0) keeps the text before the first placeholder, so the check holds whatever
    // the placeholder is filled with.
    QVERIFY(f.shown.last().startsWith(LangStr(u"NoMailProgram").section(u'%', 0, 0)));

    TBackDataForm backup(QStringLiteral("x.gdb"), u"/home/someone/Documents/备份/OrlipaneBak/2026"_qs);
    LocalizeForm(&backup);
    backup.show();
    auto *folder = backup.findChild<QComboBox *>(QStringLiteral("DataPath"));
    // The folder box is wide enough for the whole long path it shows.
    QVERIFY(folder->width() >= folder->fontMetrics().horizontalAdvance(folder->currentText()));
}

void TestShellWindows::lunarPanel_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    QTest::newRow("ordinary day") << QDate(2026, 12, 13) << u"农历冬月初五"_qs;
    QTest::newRow("Spring Festival") << QDate(2024, 2, 10) << u"农历正月初一春节"_qs;
    // A date beyond the lunar tables gives an empty text.
    QTest::newRow("outside the tables") << QDate(2101, 1, 1) << QString();
}

void TestShellWindows::lunarPanel()
{
    QFETCH(QDate, day);
    QFETCH(QString, text);
    QCOMPARE(Startup::lunarStatusText(day), text);
}

QTEST_MAIN(TestShellWindows)
#include "tst_shellwindows.moc"
