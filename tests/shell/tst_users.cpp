/*
 * Qt Test cases for the shell's user handling: password hashing, new-user checks, login outcomes
 * and the failure limit, archive keys, recovery of archives saved under a longer name, password
 * changes, table switching on login, one-time mail list migration and tray animation frames. Most
 * tests build a ShellFixture and add users through createUser, then drive LoginController,
 * NewUserController or ChangePasswordController. Each then checks both the returned outcome and
 * its side effects on CurUserName, files under dat/ and table state.
 */
#include "shell/changepassword.h"
#include "shell/login.h"
#include "shell/mailmigration.h"
#include "shell/newuser.h"
#include "shell/passwordhash.h"
#include "shell/trayattention.h"
#include "shell/users.h"
#include "shellfixture.h"
#include "storage/secrets.h"
#include "storage/ziparchive.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

using Outcome = LoginController::Outcome;

// Passes the password twice so the confirmation always matches. On a failed QCOMPARE only this
// helper returns, so the calling test keeps running.
void createUser(Tdm &data, const QString &name, const QString &password, const QString &folder = {})
{
    NewUserController users(data);
    QCOMPARE(users.create(name, password, password, folder), NewUserController::Outcome::Created);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies rows to the slot of the same name
// without that suffix.
class TestUsers : public QObject
{
    Q_OBJECT

private slots:
    void passwordHashes();
    void newUserValidation_data();
    void newUserValidation();
    void newUserGetsArchiveAndDefaults();
    void login_data();
    void login();
    void threeFailuresEndTheLogin();
    void missingArchiveIsReported();
    void singleUserWithoutPasswordNeedsNoWindow();
    void archiveKeyFollowsTheName();
    void archiveUnderACutNameIsRepaired();
    void changePassword();
    void loginClosesThePreviousUsersTables();
    void oldMailListIsMovedOnce();
    void trayAttentionFrames();
};

void TestUsers::passwordHashes()
{
    const QString stored = PasswordHash::make(QStringLiteral("Secret"));
    // The stored form must not contain the password in any letter case, and must stay within 100
    // characters.
    QVERIFY(!stored.contains(QStringLiteral("secret"), Qt::CaseInsensitive));
    QVERIFY(stored.size() <= 100);
    // Both SECRET and secret match a hash of Secret, yet the next line rejects a trailing space,
    // so matching folds case but does not trim.
    QVERIFY(PasswordHash::matches(QStringLiteral("SECRET"), stored));
    QVERIFY(PasswordHash::matches(QStringLiteral("secret"), stored));
    QVERIFY(!PasswordHash::matches(QStringLiteral("secret "), stored));
    QVERIFY(PasswordHash::make(QStringLiteral("Secret")) != stored); // salted
    // An empty password stores as empty, and an empty stored value matches any input; this is what
    // lets a user without a password log in with anything.
    QCOMPARE(PasswordHash::make(QString()), QString());
    QVERIFY(PasswordHash::matches(QStringLiteral("anything"), QString()));
    QVERIFY(!PasswordHash::matches(QStringLiteral("x"), QStringLiteral("p2$1$bad")));
}

void TestUsers::newUserValidation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("outcome");
    // Every row uses pw as the first password, and the fixture already holds Zhang, so existing
    // name collides with it.
    QTest::newRow("empty name") << "" << "pw" << "" << int(NewUserController::Outcome::EmptyName);
    QTest::newRow("passwords differ") << "li" << "PW" << "" << int(NewUserController::Outcome::PasswordsDiffer);
    QTest::newRow("existing name") << "Zhang" << "pw" << "" << int(NewUserController::Outcome::NameExists);
    QTest::newRow("name with a path") << "../x" << "pw" << "" << int(NewUserController::Outcome::BadName);
    QTest::newRow("the shared archive's name") << "Public" << "pw" << "" << int(NewUserController::Outcome::BadName);
    // Names that collide with another user's side archives are refused even when the first
    // letter's case differs, as is the shared Public name.
    QTest::newRow("another user's photo archive") << "zhangPhoto" << "pw" << "" << int(NewUserController::Outcome::BadName);
    QTest::newRow("another user's notes") << "ZhangNote2" << "pw" << "" << int(NewUserController::Outcome::BadName);
    QTest::newRow("missing folder") << "li" << "pw" << "/no/such/folder" << int(NewUserController::Outcome::FolderMissing);
    // Unlike login, creation treats ZHANG as a name distinct from Zhang.
    QTest::newRow("other case is another name") << "ZHANG" << "pw" << "" << int(NewUserController::Outcome::Created);
    QTest::newRow("chinese name") << u"张三"_qs << "pw" << "" << int(NewUserController::Outcome::Created);
    // The 14-character name is accepted while the 16-character one below gets NameTooLong, so the
    // list's limit lies between them.
    QTest::newRow("name that just fits the list") << u"张三secret1secre"_qs << "pw"
                                                  << "" << int(NewUserController::Outcome::Created);
    QTest::newRow("name longer than the list keeps") << u"张三secret1secret2"_qs << "pw"
                                                     << "" << int(NewUserController::Outcome::NameTooLong);
}

void TestUsers::newUserValidation()
{
    QFETCH(QString, name);
    QFETCH(QString, again);
    QFETCH(QString, folder);
    QFETCH(int, outcome);
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Zhang"), QStringLiteral("pw"));
    NewUserController users(*f.data);
    // The fixed pw is the first password and the row's again value is the confirmation.
    QCOMPARE(int(users.create(name, QStringLiteral("pw"), again, folder)), outcome);
    // Only Created adds a second entry; every rejection leaves the list at Zhang alone.
    QCOMPARE(Users::names(*f.data).size(), outcome == int(NewUserController::Outcome::Created) ? 2 : 1);
}

void TestUsers::newUserGetsArchiveAndDefaults()
{
    ShellFixture f;
    // Default contact fields in the shared archive.
    QVERIFY(f.data->AddrFld->Open());
    // The default row is written under the suffixed file name AddrFlden, and the table is pointed
    // back at AddrFld before the language is applied.
    f.data->AddrFld->setFileName(QStringLiteral("AddrFlden"));
    f.data->AddrFld->append();
    f.data->AddrFld->setValue(u"Name", QStringLiteral("name"));
    QVERIFY(f.data->AddrFld->Close());
    f.data->AddrFld->setFileName(QStringLiteral("AddrFld"));
    Language::applyToData(*f.data);
    createUser(*f.data, QStringLiteral("Wang"), QStringLiteral("Pw"));
    // Creating a user also makes that user current.
    QCOMPARE(CurUserName(), QStringLiteral("Wang"));
    QVERIFY(QFile::exists(f.path(QStringLiteral("dat/Wang.gdb"))));
    QStringList entries;
    QVERIFY(!f.data->UserDB->entryNames(&entries).isError());
    QVERIFY(entries.contains(QStringLiteral("User")));
    // The shared default table reaches the new archive under a u prefix.
    QVERIFY(entries.contains(QStringLiteral("uAddrFlden")));
    QVERIFY(entries.contains(QStringLiteral("SubInfoEn")));
    // After creation AddrFld is still bound to the shared database, not the user's.
    QCOMPARE(f.data->AddrFld->database(), f.data->db);
}

void TestUsers::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("outcome");
    // The fixture holds Wang with password Pw and Li with none; Li is created last and so is
    // current before each login.
    QTest::newRow("right") << "Wang" << "Pw" << int(Outcome::LoggedIn);
    // Login matches names and passwords regardless of case.
    QTest::newRow("name in other case") << "WANG" << "Pw" << int(Outcome::LoggedIn);
    QTest::newRow("password in upper case") << "wang" << "PW" << int(Outcome::LoggedIn);
    QTest::newRow("wrong password") << "Wang" << "pw!" << int(Outcome::WrongPassword);
    QTest::newRow("unknown user") << "Zhao" << "Pw" << int(Outcome::UnknownUser);
    // Quote-laden input is treated as plain text: the name finds no user and the password does not
    // match.
    QTest::newRow("SQL in the name") << "' or '1'='1" << "x" << int(Outcome::UnknownUser);
    QTest::newRow("SQL in the password") << "Wang" << "' or '1'='1" << int(Outcome::WrongPassword);
}

void TestUsers::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, outcome);
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QStringLiteral("Pw"));
    createUser(*f.data, QStringLiteral("Li"), QString());
    LoginController login(*f.data);
    QCOMPARE(int(login.login(name, {}, password).outcome), outcome);
    // A failed login leaves Li, the last user created, as the current user.
    QCOMPARE(CurUserName(), outcome == int(Outcome::LoggedIn) ? QStringLiteral("Wang") : QStringLiteral("Li"));
}

void TestUsers::threeFailuresEndTheLogin()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QStringLiteral("Pw"));
    LoginController login(*f.data);
    // An unknown name counts as a failure too; the third failure on one controller returns
    // TooManyFailures instead of WrongPassword.
    QCOMPARE(login.login(QStringLiteral("nobody"), {}, {}).outcome, Outcome::UnknownUser);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("no")).outcome, Outcome::WrongPassword);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("no")).outcome, Outcome::TooManyFailures);
}

void TestUsers::missingArchiveIsReported()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QString());
    // The user stays in the list while the archive file is gone.
    QFile::remove(f.path(QStringLiteral("dat/Wang.gdb")));
    LoginController login(*f.data);
    const auto missing = login.login(QStringLiteral("Wang"), {}, {});
    QCOMPARE(missing.outcome, Outcome::ArchiveMissing);
    QVERIFY(missing.message.contains(QStringLiteral("Wang.gdb")));
    // The second argument is the folder; the message then names that folder instead of the archive
    // file.
    const auto noFolder = login.login(QStringLiteral("Wang"), QStringLiteral("/no/such"), {});
    QCOMPARE(noFolder.outcome, Outcome::ArchiveMissing);
    QVERIFY(noFolder.message.contains(QStringLiteral("/no/such")));
    // Neither ArchiveMissing result counts toward the failure limit.
    QCOMPARE(login.failures(), 0);
}

void TestUsers::singleUserWithoutPasswordNeedsNoWindow()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Li"), QString());
    // Clearing the current name makes the result show that loginWithoutWindow itself chose Li.
    setCurUserName(QString());
    QVERIFY(LoginController::loginWithoutWindow(*f.data));
    QCOMPARE(CurUserName(), QStringLiteral("Li"));
    createUser(*f.data, QStringLiteral("Wang"), QString());
    QVERIFY(!LoginController::loginWithoutWindow(*f.data)); // two users: the window asks who
}

void TestUsers::archiveKeyFollowsTheName()
{
    ShellFixture f;
    // The four-character name, space included, yields a three-character tail after a
    // nine-character part.
    const QString key = Users::archiveKey(AppDir(), u"张 三a"_qs);
    QCOMPARE(key.size(), 9 + 3);
    QVERIFY(key.endsWith(QStringLiteral("ZSa")));
    // The key is the same for the same folder and name.
    QCOMPARE(Users::archiveKey(AppDir(), u"张三"_qs), Users::archiveKey(AppDir(), u"张三"_qs));
}

void TestUsers::archiveUnderACutNameIsRepaired()
{
    // As an earlier version left it: the list keeps the cut name, the archive has
    // the whole name and the whole name's key.
    ShellFixture f;
    const QString stored = u"张三secret1secre"_qs;
    const QString whole = u"张三secret1secret2"_qs;
    createUser(*f.data, stored, QString());
    // The password lives in the user's own User table under Users::PasswordRecord, so setting it
    // here makes it travel with the archive copy below.
    QVERIFY(f.data->User->Open() && f.data->User->locate(QStringLiteral("UserName"), Users::PasswordRecord));
    f.data->User->setValue(u"password", PasswordHash::make(QStringLiteral("pw")));
    QVERIFY(f.data->User->post() && f.data->User->Save());
    f.data->User->Close();
    const QString storedArchive = f.path(QStringLiteral("dat/") + stored + QStringLiteral(".gdb"));
    QStringList entries;
    QVERIFY(ZipArchive::entryNames(storedArchive, &entries).ok());
    ZipArchive::Entries copied;
    // Each entry is decrypted with the stored name's key and rewritten under the whole name's key.
    for (const QString &entry : std::as_const(entries)) {
        QByteArray bytes;
        QVERIFY(
            ZipArchive::readEntry(storedArchive, entry, Users::archiveKey(AppDir(), stored), &bytes).ok());
        copied.append({ entry, bytes });
    }
    QVERIFY(ZipArchive::writeEntries(f.path(QStringLiteral("dat/") + whole + QStringLiteral(".gdb")), copied,
        Users::archiveKey(AppDir(), whole))
                .ok());
    QVERIFY(QFile::remove(storedArchive));
    // His photo and note archives lie beside it under the whole name.
    const QString fixed = Secrets::messageContainerPassword(AppDir());
    // Side archives use the fixed message container password, not a key derived from the name.
    for (const QString &side : { QStringLiteral("Photo.gdb"), QStringLiteral("Note1.gdb"), QStringLiteral("Note2.gdb") })
        QVERIFY(ZipArchive::writeEntry(f.path(QStringLiteral("dat/") + whole + side), QStringLiteral("x"), fixed, side.toUtf8())
                    .ok());
    // Before the repair nothing exists under the stored name, so login reports ArchiveMissing.
    QCOMPARE(
        LoginController(*f.data).login(stored, {}, QStringLiteral("pw")).outcome, Outcome::ArchiveMissing);

    // repairCutNames returns the list names whose archives it moved back.
    QCOMPARE(Users::repairCutNames(*f.data), QStringList { stored });
    QVERIFY(QFile::exists(storedArchive));
    // Each side archive is now under the stored name and still holds its entry, readable with the
    // fixed password.
    for (const QString &side : { QStringLiteral("Photo.gdb"), QStringLiteral("Note1.gdb"), QStringLiteral("Note2.gdb") }) {
        QByteArray read;
        QVERIFY(ZipArchive::readEntry(f.path(QStringLiteral("dat/") + stored + side), QStringLiteral("x"), fixed, &read).ok());
        QCOMPARE(read, side.toUtf8());
    }
    QVERIFY(QFile::exists(
        f.path(QStringLiteral("dat/") + whole + QStringLiteral(".gdb.old")))); // set aside, not lost
    LoginController login(*f.data);
    // Wrong then right shows the moved archive opens under the stored name's key and kept the pw
    // set above.
    QCOMPARE(login.login(stored, {}, QStringLiteral("wrong")).outcome, Outcome::WrongPassword);
    QCOMPARE(login.login(stored, {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);
    // A second run finds nothing left to move.
    QVERIFY(Users::repairCutNames(*f.data).isEmpty()); // nothing left to repair
}

void TestUsers::changePassword()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QString());
    // Wang has no password yet, so the non-empty old password x is refused.
    ChangePasswordController change(*f.data);
    QCOMPARE(change.change(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a")),
             ChangePasswordController::Outcome::WrongPassword);
    // New and confirmation are compared case-sensitively here, although login below accepts NEW.
    QCOMPARE(change.change(QString(), QStringLiteral("New"), QStringLiteral("new")),
             ChangePasswordController::Outcome::PasswordsDiffer);
    QCOMPARE(change.change(QString(), QStringLiteral("New"), QStringLiteral("New")),
             ChangePasswordController::Outcome::Changed);
    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("NEW")).outcome, Outcome::LoggedIn);
    // The old password is accepted in another case; setting an empty password then lets any
    // password log in.
    QCOMPARE(change.change(QStringLiteral("new"), QString(), QString()), ChangePasswordController::Outcome::Changed);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("whatever")).outcome, Outcome::LoggedIn);
    // The second of these consecutive wrong old passwords already returns TooManyFailures.
    QCOMPARE(change.change(QStringLiteral("x"), {}, {}), ChangePasswordController::Outcome::WrongPassword);
    QCOMPARE(change.change(QStringLiteral("x"), {}, {}), ChangePasswordController::Outcome::TooManyFailures);
}

void TestUsers::loginClosesThePreviousUsersTables()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QString());
    createUser(*f.data, QStringLiteral("Li"), QString());
    // Li was created last and is current, so this task is written to Li's tables.
    QVERIFY(f.data->Task->Open());
    f.data->Task->append();
    f.data->Task->setValue(u"TaskDesc", QStringLiteral("Li's task"));
    QVERIFY(f.data->Task->post());
    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, {}).outcome, Outcome::LoggedIn);
    // After switching to Wang, every table on UserDB except User must be closed.
    for (TGnTbl *table : f.data->allTables()) {
        if (table->database() == f.data->UserDB && table != f.data->User)
            QVERIFY2(!table->isActive(), qPrintable(table->name()));
    }
    QVERIFY(f.data->Task->Open());
    QCOMPARE(f.data->Task->recordCount(), 0);
    QCOMPARE(login.login(QStringLiteral("Li"), {}, {}).outcome, Outcome::LoggedIn);
    QVERIFY(f.data->Task->Open());
    // Logging back in as Li brings her task back, so the row was kept per user rather than lost on
    // the switch.
    QCOMPARE(f.data->Task->text(u"TaskDesc"), QStringLiteral("Li's task"));
}

void TestUsers::oldMailListIsMovedOnce()
{
    ShellFixture f;
    createUser(*f.data, QStringLiteral("Wang"), QString());
    QVERIFY(f.data->OldMailList->Open() && f.data->MailList->Open());
    for (int i = 0; i < 3; ++i) {
        f.data->OldMailList->append();
        f.data->OldMailList->setValue(u"Title", QStringLiteral("old %1").arg(i));
        // A size above the 32-bit range, 5 << 32 = 21474836480.
        f.data->OldMailList->setValue(u"MailSize", qint64(5) << 32);
        QVERIFY(f.data->OldMailList->post());
    }
    f.data->MailList->append();
    f.data->MailList->setValue(u"Title", QStringLiteral("new"));
    QVERIFY(f.data->MailList->post());
    QVERIFY(f.data->OldMailList->Close());
    // Three old rows move and join the one new row, 1 + 3 = 4; a second call moves nothing, so the
    // rows are not duplicated.
    QCOMPARE(migrateOldMailList(*f.data), 3);
    QCOMPARE(f.data->MailList->recordCount(), 4);
    QCOMPARE(migrateOldMailList(*f.data), 0);
    QCOMPARE(f.data->MailList->recordCount(), 4);
}

void TestUsers::trayAttentionFrames()
{
    TrayAttention tray;
    QSignalSpy frames(&tray, &TrayAttention::frameChanged);
    // Each call returns whether any attention remains on: an unknown kind turned off leaves none.
    QVERIFY(!tray.ShowTrayAni(QStringLiteral("stock"), false));
    QVERIFY(tray.ShowTrayAni(QStringLiteral("mail"), true));
    QVERIFY(tray.ShowTrayAni(QStringLiteral("task"), true));
    // Frames are ordered normal, task, then the three mail frames, whatever order the kinds were
    // switched on.
    QCOMPARE(tray.frames(), (QStringList{u"normal"_qs, u"task"_qs, u"mail1"_qs, u"mail2"_qs, u"mail3"_qs}));
    QVERIFY(tray.isAnimating());
    // Waits up to two frame intervals for the timer to emit a frame.
    QVERIFY(frames.wait(2 * TrayAttention::FrameMs));
    QCOMPARE(frames.last().first().toString(), QStringLiteral("task"));
    // Turning task off still returns true because mail is on; turning mail off ends the animation.
    QVERIFY(tray.ShowTrayAni(QStringLiteral("task"), false));
    QVERIFY(!tray.ShowTrayAni(QStringLiteral("mail"), false));
    QVERIFY(!tray.isAnimating());
    // Stopping emits the normal frame as the last one.
    QCOMPARE(frames.last().first().toString(), QStringLiteral("normal"));
}

// Runs without a GUI application; the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
