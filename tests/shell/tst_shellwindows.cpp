#include "modaldriver.h"
#include "shellfixture.h"

#include "shell/aboutbox.h"
#include "shell/dialogs.h"
#include "shell/login.h"
#include "shell/mainform.h"
#include "shell/newuser.h"
#include "shell/startup.h"
#include "shell/users.h"

#include "language/localize.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {

void typeAndClick(QWidget *window, const char *edit, const QString &text, const char *button)
{
    auto *field = window->findChild<QLineEdit *>(QString::fromLatin1(edit));
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, text);
    QTest::mouseClick(window->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

void createUser(Tdm &data, const QString &name, const QString &password)
{
    NewUserController users(data);
    QCOMPARE(users.create(name, password, password, {}), NewUserController::Outcome::Created);
}

QWidget *moduleWindow(const char *name, QWidget *parent)
{
    auto *window = new QWidget(parent);
    window->setObjectName(QString::fromLatin1(name));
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
    void mainWindowInBothLanguages_data();
    void mainWindowInBothLanguages();
    void everyWindowHasItsCaptions_data();
    void everyWindowHasItsCaptions();
    void oneModuleWindowAtATime();
    void closeButtonHidesAndExitSaves();
    void attentionSoundsWhenTicked();
    void switchingUserClosesThePreviousUsersTables();
    void lunarPanel_data();
    void lunarPanel();
};

void TestShellWindows::singleUserWithoutPasswordStartsWithoutWindow()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Li"), QString());
    setCurUserName(QString());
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
        ini.setValue(QStringLiteral("000/InputUserName.Text"), QStringLiteral("Wang"));
    }
    QString prefilled;
    const ModalDriver driver([&prefilled](QWidget *box) {
        prefilled = box->findChild<QComboBox *>(QStringLiteral("InputUserName"))->currentText();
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
    TAboutBox box(*f.data, login, Users::names(*f.data), QString());
    LocalizeForm(&box);
    box.show();
    box.findChild<QComboBox *>(QStringLiteral("InputUserName"))->setCurrentText(QStringLiteral("' or '1'='1"));
    typeAndClick(&box, "edPassword", QStringLiteral("' or '1'='1"), "btnLogin");
    QCOMPARE(f.shown.last(), LangStr(u"InvalidUser"));
    box.findChild<QComboBox *>(QStringLiteral("InputUserName"))->setCurrentText(QStringLiteral("wang"));
    typeAndClick(&box, "edPassword", QStringLiteral("' or '1'='1"), "btnLogin");
    QVERIFY(box.isVisible());
    QCOMPARE(f.tones.played.last(), Tones::FailedLogin);
    QVERIFY(box.findChild<QLineEdit *>(QStringLiteral("edPassword"))->text().isEmpty());
    typeAndClick(&box, "edPassword", QStringLiteral("nope"), "btnLogin");
    QVERIFY(!box.isVisible());
    QVERIFY(!box.loggedIn());
    QCOMPARE(f.shown.last(), LangStr(u"Err3times"));
    QVERIFY(CurUserName().isEmpty());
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
    for (const char *name : {"mnFile", "mnTools", "mnHelp"})
        QCOMPARE(main.findChild<QMenu *>(QString::fromLatin1(name))->title(), file.value(u"MainForm", QString::fromLatin1(name) + QStringLiteral(".C")));
    QCOMPARE(main.findChild<QAction *>(QStringLiteral("btnTask"))->text(), file.value(u"MainForm", u"btnTask.C"));
    QCOMPARE(main.findChild<QAction *>(QStringLiteral("btnStock"))->isVisible(), stockShown);
    QVERIFY(main.windowTitle().startsWith(LangStr(u"SoftName") + QStringLiteral(" [")));
    QVERIFY(main.findChild<QLabel *>(QStringLiteral("outPanel4"))->text() == QStringLiteral("Wang"));
    // Kept beside the test for a person to look at.
    QVERIFY(main.grab().save(QStringLiteral("mainform-%1.png").arg(stockShown ? u"zh" : u"en")));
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
    for (QWidget *window : std::initializer_list<QWidget *>{&main, &about, &loginBox, &newUser, &password,
                                                            &passwordDialog, &backup, &restore})
        QVERIFY2(missingLanguageKeys(window, file).isEmpty(), qPrintable(missingLanguageKeys(window, file).join(u' ')));
}

void TestShellWindows::oneModuleWindowAtATime()
{
    ShellFixture f;
    TMainForm main(*f.data);
    QVERIFY(!main.findChild<QAction *>(QStringLiteral("mnTask"))->isEnabled());
    main.setModuleFactory(TMainForm::Module::Task, [](QWidget *parent) { return moduleWindow("TaskFrm", parent); });
    main.setModuleFactory(TMainForm::Module::AddrBook,
                          [](QWidget *parent) { return moduleWindow("AddrBookFrm", parent); });
    QVERIFY(main.findChild<QAction *>(QStringLiteral("mnTask"))->isEnabled());
    main.show();
    QPointer<QWidget> calendar = main.OpenForm(TMainForm::Module::Task);
    QVERIFY(calendar);
    QCOMPARE(main.OpenForm(TMainForm::Module::Task), calendar.data());
    QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    QWidget *contacts = main.OpenForm(TMainForm::Module::AddrBook);
    QVERIFY(contacts);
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
    QVERIFY(f.tones.played.isEmpty());
    main.findChild<QAction *>(QStringLiteral("mnSoundAlarm"))->setChecked(true);
    main.ShowTrayAni(QStringLiteral("mail"), true);
    QCOMPARE(f.tones.played, QList<QList<Tone>>{Tones::Attention});
    QVERIFY(main.trayAttention().isAnimating());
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
    QVERIFY(f.data->Task->post());
    QVERIFY(f.data->MailList->isActive());
    const ModalDriver driver([](QWidget *box) {
        box->findChild<QComboBox *>(QStringLiteral("InputUserName"))->setCurrentText(QStringLiteral("Wang"));
        typeAndClick(box, "edPassword", QString(), "btnLogin");
    });
    main.findChild<QAction *>(QStringLiteral("mnSwapUser"))->trigger();
    QCOMPARE(CurUserName(), QStringLiteral("Wang"));
    QVERIFY(!f.data->Task->isActive());
    QVERIFY(f.data->MailList->isActive()); // opened again for the new user
    QCOMPARE(main.findChild<QLabel *>(QStringLiteral("outPanel4"))->text(), QStringLiteral("Wang"));
    QVERIFY(f.data->Task->Open());
    QCOMPARE(f.data->Task->recordCount(), 0);
}

void TestShellWindows::lunarPanel_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    QTest::newRow("ordinary day") << QDate(2026, 12, 13) << u"农历冬月初五"_qs;
    QTest::newRow("Spring Festival") << QDate(2024, 2, 10) << u"农历正月初一春节"_qs;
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
