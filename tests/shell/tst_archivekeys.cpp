/*
 * Tests that a user's archive is opened by a random data key wrapped under his password, that the
 * side archives (photos, notes, mail) follow that key, and that logins finish changes left half
 * done. The helpers in the anonymous namespace build state step by step: createWithTask makes a
 * user with one task and closes his tables, storeSideData and storeMuchMail fill the side archives
 * of the user logged in at that moment, and the verify helpers check which passwords open what.
 * Each test builds its own ShellFixture, so no data is shared between tests. Most tests log in
 * before they change a password or store side data.
 */
#include "keyedarchive.h"
#include "mail/messagestore.h"
#include "mail/nameindex.h"
#include "shell/changepassword.h"
#include "shell/datakey.h"
#include "shell/login.h"
#include "shell/passwordhash.h"
#include "shell/session.h"
#include "shell/userkeys.h"
#include "shell/users.h"
#include "shellfixture.h"
#include "storage/archiverekey.h"
#include "storage/secrets.h"
#include "storage/ziparchive.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

namespace {

using Outcome = LoginController::Outcome;
using Change = ChangePasswordController::Outcome;

// Archive path inside the fixture folder, e.g. "Wang" gives dat/Wang.gdb.
QString archiveOf(const ShellFixture &f, const QString &user)
{
    return f.path(QStringLiteral("dat/") + user + QStringLiteral(".gdb"));
}

// Photo archive path, e.g. "Wang" gives dat/WangPhoto.gdb, beside the main archive.
QString photosOf(const ShellFixture &f, const QString &user)
{
    return f.path(QStringLiteral("dat/") + user + QStringLiteral("Photo.gdb"));
}

const QString Photo = QStringLiteral("face.png");
const QByteArray PhotoBytes = QByteArrayLiteral("\x89PNG picture");
const QString NoteEntry = QStringLiteral("note7.txt");
const QByteArray NoteBytes = QByteArrayLiteral("<p>the bank's number</p>");
// Fixed fields so that storing, listing and loading all name the same message; the size given is
// not MailBytes' length, and the tests only need the key to agree everywhere.
const MessageKey Mail = MessageKey::fetched(QDateTime(QDate(2026, 3, 4), QTime(9, 30, 5)), QStringLiteral("payslip"),
                                            2048, QStringLiteral("hr@example.com"));
const QByteArray MailBytes = QByteArrayLiteral("Subject: payslip\r\n\r\nsalary");

// Uses AppDir(), so it only gives the fixture's folder once ShellFixture has called setAppDir; it
// names note archive 1 of the user.
QString noteArchiveOf(const QString &user)
{
    return MessageContainers::ofDataFolder(AppDir()).containerFile(MessageContainers::noteArchive(user, 1));
}

QString mailContainer()
{
    return MessageContainers::ofDataFolder(AppDir()).containerFile(Mail.container());
}

// Only the status matters to callers, which compare it with Ok or WrongPassword; the entry's bytes
// are thrown away.
ZipArchive::Status readWith(const QString &archive, const QString &entry, const QString &password)
{
    QByteArray bytes;
    return ZipArchive::readEntry(archive, entry, password, &bytes).status;
}

// Wang, logged in, with a task saved in his archive.
void createWithTask(Tdm &data, const QString &name, const QString &password)
{
    // A failed check inside these helpers returns from the helper only; the calling test goes on
    // with the failure already recorded.
    createUser(data, name, password);
    // Opening Task here relies on the user just created being the current one.
    QVERIFY(data.Task->Open());
    data.Task->append();
    data.Task->setValue(u"TaskDesc", QStringLiteral("dentist"));
    QVERIFY(data.Task->post() && data.Task->Save());
    // Closing the user tables and the user table leaves nothing open, so each test starts its own
    // login from a closed state.
    data.closeUserTables();
    data.User->Close();
}

void verifyTaskReadable(Tdm &data)
{
    QVERIFY(data.Task->Open());
    QCOMPARE(data.Task->text(u"TaskDesc"), QStringLiteral("dentist"));
    data.Task->Close();
}

// Lists the message in the logged-in user's mail list, as fetching does.
void listMail(Tdm &data, const QList<MessageKey> &keys = {Mail})
{
    QVERIFY(data.MailList->Open());
    for (const MessageKey &key : keys) {
        data.MailList->append();
        data.MailList->setValue(u"SendTime", key.sendTime);
        data.MailList->setValue(u"Title", key.title);
        data.MailList->setValue(u"MailSize", key.size);
        data.MailList->setValue(u"Sender", key.sender);
        QVERIFY(data.MailList->post());
    }
    QVERIFY(data.MailList->Save());
    data.MailList->Close();
}

// Many messages over three monthly containers, stored and listed: a move of
// stored mail that takes a while.
QList<MessageStore::Item> storeMuchMail(Tdm &data)
{
    QList<MessageStore::Item> items;
    QList<MessageKey> keys;
    // 90 messages spread over three months, 4 + i % 3; e.g. i = 61 gives month 5, day 1 + 61 % 28
    // = 6, time 8:01:01, and its body is "61" repeated 4000 times, 8000 bytes.
    for (int i = 0; i < 90; ++i) {
        const QByteArray body = QByteArray::number(i).repeated(4000);
        keys << MessageKey::fetched(QDateTime(QDate(2026, 4 + i % 3, 1 + i % 28), QTime(8, i % 60, i / 60)),
                                    QStringLiteral("issue %1").arg(i), body.size(), QStringLiteral("list@example.com"));
        items.append({keys.last(), body, {}});
    }
    // QVERIFY returns from the function it sits in, which must return void; the lambda called on
    // the spot gives it one, since this function returns a list.
    for (const MessageStore::Stored &stored : MessageStore(MessageContainers::ofUser(data)).storeAll(items))
        [&stored] { QVERIFY(!stored.error.isError()); }();
    listMail(data, keys);
    return items;
}

// Every message loads with the user's key, and none without it when he has one.
void verifyMailFollows(Tdm &data, const QList<MessageStore::Item> &items, bool keyed)
{
    QList<MessageKey> keys;
    for (const MessageStore::Item &item : items)
        keys << item.key;
    int loaded = 0;
    // Counts the messages whose loaded content equals what was stored, by the index the callback
    // gets into keys.
    MessageStore(MessageContainers::ofUser(data)).loadAll(keys, [&](qsizetype i, const QByteArray &content) {
        loaded += content == items[i].content;
        return true;
    });
    QCOMPARE(loaded, items.size());
    // With a key, the same messages read through the shared fixed-password containers must all
    // come back empty.
    if (keyed) {
        const MessageStore shared(MessageContainers(AppDir(), Secrets::messageContainerPassword(AppDir())));
        shared.loadAll(keys, [](qsizetype, const QByteArray &content) {
            // Wrapped in a lambda for the same reason as in storeMuchMail: the callback returns
            // bool.
            [&content] { QVERIFY(content.isEmpty()); }();
            return true;
        });
    }
}

// What the logged-in user keeps beside his archive, stored as the modules
// store it now: a photo, a note text and a message his list names.
void storeSideData(Tdm &data, const QString &photos)
{
    // The photo is written under whatever sideArchivePassword() gives at this moment, so the
    // caller's login and key state decide its key.
    QVERIFY(ZipArchive::writeEntry(photos, Photo, data.sideArchivePassword(), PhotoBytes).ok());
    const MessageContainers containers = MessageContainers::ofUser(data);
    QVERIFY(!containers.AddMsgFile(MessageContainers::noteArchive(CurUserName(), 1), NoteEntry, NoteBytes).isError());
    QVERIFY(!MessageStore(containers).store(Mail, MailBytes).isError());
    listMail(data);
}

// The side archives open with the password the data module gives them, and
// with nothing that can be had without the user's password when he has one.
void verifySideDataFollows(Tdm &data, const QString &photos, bool keyed)
{
    const QString fixed = Secrets::messageContainerPassword(AppDir());
    // Keyed users' side archives use the archive password itself; unkeyed users use the fixed
    // container password.
    QCOMPARE(data.sideArchivePassword(), keyed ? data.UserDB->password() : fixed);
    QByteArray read;
    QVERIFY(ZipArchive::readEntry(photos, Photo, data.sideArchivePassword(), &read).ok());
    QCOMPARE(read, PhotoBytes);
    const QString notes = noteArchiveOf(CurUserName());
    QVERIFY(ZipArchive::readEntry(notes, NoteEntry, data.sideArchivePassword(), &read).ok());
    QCOMPARE(read, NoteBytes);
    QVERIFY(MessageStore(MessageContainers::ofUser(data)).load(Mail, &read));
    QCOMPARE(read, MailBytes);
    if (keyed) {
        // His entry, as the shared record of the container names it.
        QVERIFY(ZipArchive::readEntry(mailContainer(), NameIndex::entryName(), fixed, &read).ok());
        // The entry's name in the shared container comes from the message identity mixed with the
        // user's data key, looked up in the container's name index.
        const QString entry = NameIndex::parse(read)->entryFor(MessageStore::identityOf(Mail, data.userDataKey()));
        QVERIFY(!entry.isEmpty());
        // Three passwords that can be had without his own: the fixed one, the one derived from his
        // name, and none.
        for (const QString &key : {fixed, Users::archiveKey(AppDir(), CurUserName()), QString()}) {
            QVERIFY(readWith(photos, Photo, key) != ZipArchive::Status::Ok);
            QVERIFY(readWith(notes, NoteEntry, key) != ZipArchive::Status::Ok);
            QVERIFY(readWith(mailContainer(), entry, key) != ZipArchive::Status::Ok);
        }
    }
    // A finished change must leave no staging file beside either side archive.
    QCOMPARE(KeyedArchive::stagingFiles(photos), 0);
    QCOMPARE(KeyedArchive::stagingFiles(notes), 0);
}

// How long the child takes to set and remove the password once each.
int timeTwoChanges(QProcess &child)
{
    QElapsedTimer timer;
    timer.start();
    // Counts "changed" lines already buffered, then keeps waiting up to 30 s per read until two
    // changes are seen.
    int changes = int(child.readAll().count("changed"));
    while (changes < 2 && child.waitForReadyRead(30000))
        changes += int(child.readAll().count("changed"));
    // At least 50 ms, so the random waits later have a span; e.g. two changes done in 12 ms still
    // give 50.
    return std::max(50, int(timer.elapsed()));
}

} // namespace

// QTest runs these slots in declared order; each test builds its own fixture, so no test depends
// on another's files.
class TestArchiveKeys : public QObject
{
    Q_OBJECT

private slots:
    void dataKeyWrapping();
    void damagedWrappedKeyIsRefused_data();
    void damagedWrappedKeyIsRefused();
    void passwordProtectsTheArchive();
    void passwordChangeWrapsTheKeyOnly();
    void settingAndRemovingThePassword();
    void olderArchiveWithPasswordIsProtectedAtLogin();
    void interruptedChangesFinishAtLogin();
    void killedKeyChangeLeavesReadableArchive();
    void sideArchivesFollowThePassword();
    void sharedMessageStaysWithTheOtherUser();
    void interruptedSideMoveFinishesAtLogin_data();
    void interruptedSideMoveFinishesAtLogin();
};

void TestArchiveKeys::dataKeyWrapping()
{
    // Each generated key is 32 bytes and differs from the next one.
    const QByteArray key = DataKey::generate();
    QCOMPARE(key.size(), 32);
    QVERIFY(DataKey::generate() != key);
    const QByteArray wrapped = DataKey::wrap(key, QStringLiteral("Secret"));
    // Neither the hex nor the base64 form of the key may appear in the wrapped bytes.
    QVERIFY(!wrapped.contains(key.toHex()) && !wrapped.contains(key.toBase64()));
    QVERIFY(DataKey::iterationsOf(wrapped) >= 600000);
    // Unwrapping under "SECRET" what was wrapped under "Secret" succeeds, so case does not matter,
    // while a trailing space or an empty password does.
    QCOMPARE(DataKey::unwrap(wrapped, QStringLiteral("SECRET")).value_or(QByteArray()), key);
    QVERIFY(!DataKey::unwrap(wrapped, QStringLiteral("secret ")));
    QVERIFY(!DataKey::unwrap(wrapped, QString()));
    // Wrapped anew: another salt, the same key.
    const QByteArray again = DataKey::wrap(key, QStringLiteral("other"));
    QVERIFY(again != wrapped);
    QCOMPARE(DataKey::unwrap(again, QStringLiteral("other")).value_or(QByteArray()), key);
    QVERIFY(!DataKey::unwrap(again, QStringLiteral("secret")));
    // archivePassword and fromArchivePassword must be exact inverses.
    QCOMPARE(DataKey::fromArchivePassword(DataKey::archivePassword(key)), key);
}

void TestArchiveKeys::damagedWrappedKeyIsRefused_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Each row replaces every occurrence of "from" with "to" in the wrapped text; the test first
    // checks that the text really changed.
    QTest::newRow("unknown version") << "\"version\":1" << "\"version\":2";
    QTest::newRow("other cipher") << "aes-256-gcm" << "aes-128-gcm";
    // This row only takes effect if the wrapping writes exactly 800000 iterations, which the check
    // that the bytes differ catches.
    QTest::newRow("absurd iterations") << "\"iterations\":800000" << "\"iterations\":2000000000";
    // Puts four extra characters in front of the key's value.
    QTest::newRow("key changed") << "\"key\":\"" << "\"key\":\"AAAA";
    QTest::newRow("not a wrapped key") << "{" << "[";
}

void TestArchiveKeys::damagedWrappedKeyIsRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Static, so the slow wrapping runs once for all five rows.
    static const QByteArray wrapped = DataKey::wrap(DataKey::generate(), QStringLiteral("pw"));
    QByteArray damaged = wrapped;
    damaged.replace(from.toLatin1(), to.toLatin1());
    QVERIFY(damaged != wrapped);
    QVERIFY(!DataKey::unwrap(damaged, QStringLiteral("pw")));
}

void TestArchiveKeys::passwordProtectsTheArchive()
{
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Wang"), QStringLiteral("Pw"));
    const QString archive = archiveOf(f, QStringLiteral("Wang"));
    QStringList entries;
    // The archive must hold both the wrapped key entry and the Task table.
    QVERIFY(ZipArchive::entryNames(archive, &entries).ok());
    QVERIFY(entries.contains(DataKey::EntryName) && entries.contains(QStringLiteral("Task")));
    // Nothing but the wrapped key opens without the password: not the key the
    // name gives, not the fixed container password, not no password.
    for (const QString &entry : std::as_const(entries)) {
        // The wrapped key entry is the one entry not checked here; it is read with the archive
        // password at the end.
        if (entry == DataKey::EntryName)
            continue;
        for (const QString &key : {Users::archiveKey(AppDir(), QStringLiteral("Wang")),
                                   Secrets::messageContainerPassword(AppDir()), QString()})
            QVERIFY2(readWith(archive, entry, key) != ZipArchive::Status::Ok, qPrintable(entry));
    }
    LoginController login(*f.data);
    // The password was set as "Pw"; "pw!" fails and "PW" succeeds, as case does not count.
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("pw!")).outcome, Outcome::WrongPassword);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("PW")).outcome, Outcome::LoggedIn);
    verifyTaskReadable(*f.data);
    for (const QString &entry : std::as_const(entries))
        QCOMPARE(readWith(archive, entry, f.data->UserDB->password()), ZipArchive::Status::Ok);
}

void TestArchiveKeys::passwordChangeWrapsTheKeyOnly()
{
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Wang"), QStringLiteral("old"));
    const QString archive = archiveOf(f, QStringLiteral("Wang"));
    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("old")).outcome, Outcome::LoggedIn);
    // The map holds each entry's local header with its stored time and checksum, so any rewrite of
    // a data entry would show.
    const auto before = KeyedArchive::storedEntries(archive);
    ChangePasswordController change(*f.data);
    // Setting a non-empty new password does not remove protection.
    QVERIFY(!change.removesProtection(QStringLiteral("new"), QStringLiteral("new")));
    QCOMPARE(change.change(QStringLiteral("old"), QStringLiteral("New"), QStringLiteral("New")), Change::Changed);
    const auto after = KeyedArchive::storedEntries(archive);
    // Only the wrapped key and the password record are written; data entries keep
    // their bytes, stored times and places.
    const QByteArray keyEntry = DataKey::EntryName.toUtf8();
    // More than the key entry and the User table, so some data entries are really compared.
    QVERIFY(before.size() > 3);
    for (auto entry = before.cbegin(); entry != before.cend(); ++entry) {
        // The User table holds the password record and may change; the key entry must change.
        if (entry.key() != keyEntry && entry.key() != "User")
            QVERIFY2(after.value(entry.key()) == entry.value(), entry.key().constData());
    }
    QVERIFY(after.value(keyEntry) != before.value(keyEntry));

    LoginController next(*f.data);
    QCOMPARE(next.login(QStringLiteral("Wang"), {}, QStringLiteral("old")).outcome, Outcome::WrongPassword);
    QCOMPARE(next.login(QStringLiteral("Wang"), {}, QStringLiteral("NEW")).outcome, Outcome::LoggedIn);
    verifyTaskReadable(*f.data);
}

void TestArchiveKeys::settingAndRemovingThePassword()
{
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Li"), QString());
    const QString archive = archiveOf(f, QStringLiteral("Li"));
    const QString derived = Users::archiveKey(AppDir(), QStringLiteral("Li"));
    // Without a password: the key the name gives, as it always was.
    QVERIFY(UserKeys::wrappedKey(archive).isEmpty());
    QCOMPARE(readWith(archive, QStringLiteral("Task"), derived), ZipArchive::Status::Ok);
    // A user without a password can log in without a window.
    QVERIFY(LoginController::loginWithoutWindow(*f.data));

    ChangePasswordController change(*f.data);
    QVERIFY(!change.removesProtection({}, {}));
    QCOMPARE(change.change({}, QStringLiteral("pw"), QStringLiteral("pw")), Change::Changed);
    QVERIFY(!UserKeys::wrappedKey(archive).isEmpty());
    // Once a password is set, the derived password no longer opens the Task table.
    QCOMPARE(readWith(archive, QStringLiteral("Task"), derived), ZipArchive::Status::WrongPassword);
    verifyTaskReadable(*f.data); // the running session goes on under the new key
    QCOMPARE(KeyedArchive::stagingFiles(archive), 0);
    f.data->closeUserTables();
    f.data->User->Close();
    // With a password set, logging in without a window must fail.
    QVERIFY(!LoginController::loginWithoutWindow(*f.data));
    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Li"), {}, QStringLiteral("x")).outcome, Outcome::WrongPassword);
    QCOMPARE(login.login(QStringLiteral("Li"), {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);

    // Empty new passwords mean removing protection, so this now reports true.
    QVERIFY(change.removesProtection({}, {}));
    QCOMPARE(change.change(QStringLiteral("pw"), {}, {}), Change::Changed);
    QVERIFY(UserKeys::wrappedKey(archive).isEmpty());
    QCOMPARE(readWith(archive, QStringLiteral("Task"), derived), ZipArchive::Status::Ok);
    // After removal the session's archive password is the derived one again.
    QCOMPARE(f.data->UserDB->password(), derived);
    verifyTaskReadable(*f.data);
    QVERIFY(LoginController::loginWithoutWindow(*f.data));
    verifyTaskReadable(*f.data);
}

void TestArchiveKeys::olderArchiveWithPasswordIsProtectedAtLogin()
{
    // As an earlier version left it: a password record, the archive under the name's key.
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Wang"), QString());
    const QString archive = archiveOf(f, QStringLiteral("Wang"));
    const QString photos = photosOf(f, QStringLiteral("Wang"));
    storeSideData(*f.data, photos);
    // Writes only the password hash, leaving the archive under the name's key.
    KeyedArchive::writePasswordRecord(*f.data, PasswordHash::make(QStringLiteral("pw")));
    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("no")).outcome, Outcome::WrongPassword);
    // A wrong password must not change the archive: it stays without a wrapped key.
    QVERIFY(UserKeys::wrappedKey(archive).isEmpty());
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);
    // The right password at login wraps a new key into the archive, so the name's key stops
    // working.
    QVERIFY(!UserKeys::wrappedKey(archive).isEmpty());
    QCOMPARE(readWith(archive, QStringLiteral("Task"), Users::archiveKey(AppDir(), QStringLiteral("Wang"))),
             ZipArchive::Status::WrongPassword);
    verifyTaskReadable(*f.data);
    // Side data stored before the login must have moved under the new key too.
    verifySideDataFollows(*f.data, photos, true);
}

void TestArchiveKeys::interruptedChangesFinishAtLogin()
{
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Wang"), QStringLiteral("pw"));
    const QString archive = archiveOf(f, QStringLiteral("Wang"));
    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);
    // A removal that wrote the record but not yet the archive, and a half-written new file.
    KeyedArchive::writePasswordRecord(*f.data, QString());
    QFile staging(ArchiveRekey::stagingPath(archive));
    // The staging file holds a few bytes that do not form an archive, as if a rewrite were killed
    // midway.
    QVERIFY(staging.open(QIODevice::WriteOnly) && staging.write("PK\3\4 half") > 0);
    staging.close();
    // Logging in with the old password finishes the removal: the staging file goes, the wrapped
    // key goes, and the derived password opens Task.
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);
    QVERIFY(!staging.exists());
    QVERIFY(UserKeys::wrappedKey(archive).isEmpty());
    QCOMPARE(readWith(archive, QStringLiteral("Task"), Users::archiveKey(AppDir(), QStringLiteral("Wang"))),
             ZipArchive::Status::Ok);

    // A change of password that wrapped the key anew but did not write the record.
    ChangePasswordController change(*f.data);
    // The current password is empty here, since the removal above finished.
    QCOMPARE(change.change({}, QStringLiteral("one"), QStringLiteral("one")), Change::Changed);
    // Wraps the key under "two" while the record still says "one".
    QVERIFY(UserKeys::rewrap(archive, f.data->UserDB->password(), QStringLiteral("two")));
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("one")).outcome, Outcome::WrongPassword);
    // The wrapped key decides: "two" gets in and "one" does not.
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("two")).outcome, Outcome::LoggedIn);
    ChangePasswordController later(*f.data);
    // Changing "two" to "two" must succeed, so the record agrees with the key again.
    QCOMPARE(later.change(QStringLiteral("two"), QStringLiteral("two"), QStringLiteral("two")), Change::Changed);
    verifyTaskReadable(*f.data);
}

void TestArchiveKeys::killedKeyChangeLeavesReadableArchive()
{
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Wang"), QString());
    const QString archive = archiveOf(f, QStringLiteral("Wang"));
    // 3 MiB of random bytes under the derived password make rewriting the archive slow enough for
    // kills to land inside it.
    const QByteArray ballast = KeyedArchive::ballast();
    QVERIFY(ZipArchive::writeEntry(archive, QStringLiteral("Ballast"),
                                   Users::archiveKey(AppDir(), QStringLiteral("Wang")), ballast)
                .ok());
    const QString photos = photosOf(f, QStringLiteral("Wang"));
    storeSideData(*f.data, photos);
    const QList<MessageStore::Item> mail = storeMuchMail(*f.data);
    // A fixed seed, so the sequence of waits repeats from run to run.
    QRandomGenerator random(20261213);
    int cycleMs = 0; // a password set and removed again: the span the kills are spread over
    int staged = 0;
    int keyed = 0;
    for (int kill = 0; kill < 30; ++kill) {
        QProcess child;
        // The child's errors go to this process's error output, while its standard output stays
        // readable here for the "ready" and "changed" lines.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each child logs Wang in with "pw", then sets and removes that password in a loop until
        // killed.
        child.start(QStringLiteral(CRASH_CHILD), {AppDir(), QStringLiteral("Wang")});
        QVERIFY(child.waitForStarted());
        // The first line is "ready", printed after the child's login.
        QVERIFY(child.waitForReadyRead(30000)); // logged in
        // The first child is timed over one set and one removal; later children are killed after a
        // random wait inside that span.
        if (cycleMs == 0)
            cycleMs = timeTwoChanges(child);
        else
            QTest::qWait(int(random.bounded(0, cycleMs)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Counts kills that left a staging file beside the archive, that is, kills inside a change
        // of key.
        staged += KeyedArchive::stagingFiles(archive) > 0;

        // Whatever the moment, the password of the change in progress lets him in,
        // after which the archive's key agrees with his password record.
        LoginController login(*f.data);
        // "pw" must always work, whether the kill left the password set, removed or in between.
        QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);
        QCOMPARE(KeyedArchive::stagingFiles(archive), 0);
        verifyTaskReadable(*f.data);
        QByteArray read;
        QVERIFY(ZipArchive::readEntry(archive, QStringLiteral("Ballast"), f.data->UserDB->password(), &read).ok());
        QCOMPARE(read, ballast);
        const bool hasKey = !UserKeys::wrappedKey(archive).isEmpty();
        // The archive has a wrapped key exactly when the password record is non-empty.
        QCOMPARE(hasKey, !KeyedArchive::passwordRecord(*f.data).isEmpty());
        verifySideDataFollows(*f.data, photos, hasKey);
        verifyMailFollows(*f.data, mail, hasKey);
        keyed += hasKey;
        // Closing the tables lets the next child open the data afresh.
        f.data->closeUserTables();
        f.data->User->Close();
    }
    qInfo("%d of 30 kills fell inside a change of key; %d left the key set", staged, keyed);
    QVERIFY2(staged > 0, "no kill fell inside a change of key");
    // Some kills must leave the key set and some not, or the loop never covered both states.
    QVERIFY2(keyed > 0 && keyed < 30, "the child never changed the key");
}

void TestArchiveKeys::sideArchivesFollowThePassword()
{
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Li"), QString());
    const QString photos = photosOf(f, QStringLiteral("Li"));
    QVERIFY(LoginController::loginWithoutWindow(*f.data));
    // Without a password: the fixed password, as it always was.
    storeSideData(*f.data, photos);
    verifySideDataFollows(*f.data, photos, false);

    ChangePasswordController change(*f.data);
    // Setting a password moves the side archives under the new key.
    QCOMPARE(change.change({}, QStringLiteral("pw"), QStringLiteral("pw")), Change::Changed);
    verifySideDataFollows(*f.data, photos, true);
    // No copy of his message stays under the shared password.
    const QString fixed = Secrets::messageContainerPassword(AppDir());
    QStringList entries;
    QVERIFY(ZipArchive::entryNames(mailContainer(), &entries).ok());
    for (const QString &entry : std::as_const(entries)) {
        // The name index stays under the fixed password; every other entry must not open with it.
        if (entry != NameIndex::entryName())
            QVERIFY2(readWith(mailContainer(), entry, fixed) != ZipArchive::Status::Ok, qPrintable(entry));
    }
    QByteArray read;
    QVERIFY(!MessageStore(MessageContainers(AppDir(), fixed)).load(Mail, &read));
    // A password change wraps the key anew and leaves the side archives as they are.
    const QStringList sideFiles{photos, noteArchiveOf(QStringLiteral("Li")), mailContainer()};
    QList<std::pair<QDateTime, QByteArray>> before;
    for (const QString &file : sideFiles)
        before << KeyedArchive::stamped(file);
    // Waiting 20 ms makes a rewrite show up as a later modification time.
    QTest::qWait(20); // a rewrite would show in the modification time
    QCOMPARE(change.change(QStringLiteral("pw"), QStringLiteral("new"), QStringLiteral("new")), Change::Changed);
    // A change from one password to another only rewraps the key, so each side file keeps its
    // bytes and time.
    for (qsizetype i = 0; i < sideFiles.size(); ++i)
        QCOMPARE(KeyedArchive::stamped(sideFiles[i]), before[i]);

    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Li"), {}, QStringLiteral("pw")).outcome, Outcome::WrongPassword);
    // After the wrong password, the data module gives the fixed password, not the user's key.
    QCOMPARE(f.data->sideArchivePassword(), Secrets::messageContainerPassword(AppDir()));
    QCOMPARE(login.login(QStringLiteral("Li"), {}, QStringLiteral("new")).outcome, Outcome::LoggedIn);
    verifySideDataFollows(*f.data, photos, true);

    // Removing the password brings the side data back under the fixed password, and logging in
    // without a window works again.
    QCOMPARE(change.change(QStringLiteral("new"), {}, {}), Change::Changed);
    verifySideDataFollows(*f.data, photos, false);
    QVERIFY(LoginController::loginWithoutWindow(*f.data));
    verifySideDataFollows(*f.data, photos, false);
}

void TestArchiveKeys::sharedMessageStaysWithTheOtherUser()
{
    // Li and Wang, neither with a password, both fetched the same message: it is stored once.
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Li"), QString());
    // Li lists and stores the message under the shared password while logged in.
    listMail(*f.data);
    QVERIFY(!MessageStore(MessageContainers::ofUser(*f.data)).store(Mail, MailBytes).isError());
    // Creating Wang makes him the current user, so storeSideData writes his side data.
    createWithTask(*f.data, QStringLiteral("Wang"), QString());
    const QString photos = photosOf(f, QStringLiteral("Wang"));
    storeSideData(*f.data, photos);

    // Wang's password gives him a copy of his own; Li keeps the shared one.
    ChangePasswordController change(*f.data);
    QCOMPARE(change.change({}, QStringLiteral("pw"), QStringLiteral("pw")), Change::Changed);
    verifySideDataFollows(*f.data, photos, true);
    // The shared store must still hold Li's copy after Wang's copy moves under his key.
    const MessageStore shared(MessageContainers(AppDir(), Secrets::messageContainerPassword(AppDir())));
    QByteArray read;
    QVERIFY(shared.load(Mail, &read));
    QCOMPARE(read, MailBytes);

    // Without it again, Wang reads the shared copy.
    QCOMPARE(change.change(QStringLiteral("pw"), {}, {}), Change::Changed);
    verifySideDataFollows(*f.data, photos, false);
    // Removing Wang's password leaves the shared copy readable for both.
    QVERIFY(shared.load(Mail, &read));
    QCOMPARE(read, MailBytes);
}

void TestArchiveKeys::interruptedSideMoveFinishesAtLogin_data()
{
    QTest::addColumn<bool>("removing");
    QTest::addColumn<bool>("sideMoved");
    // Rows: a set with the side archives still under the fixed password; a removal cut short
    // before anything moved; a removal where the side archives moved but the archive kept its key.
    QTest::newRow("set, side archives not yet moved") << false << false;
    QTest::newRow("removing, nothing moved yet") << true << false;
    QTest::newRow("removing, side archives moved, archive not yet") << true << true;
}

void TestArchiveKeys::interruptedSideMoveFinishesAtLogin()
{
    QFETCH(bool, removing);
    QFETCH(bool, sideMoved);
    ShellFixture f;
    createWithTask(*f.data, QStringLiteral("Wang"), QStringLiteral("pw"));
    const QString photos = photosOf(f, QStringLiteral("Wang"));
    LoginController login(*f.data);
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);
    const QString key = f.data->UserDB->password();
    // The side archives under the key they had when the change was cut short,
    // and a half-written new file.
    const bool underKey = removing && !sideMoved;
    // Chooses the key storeSideData writes under: the session's key, or none.
    f.data->setUserDataKey(underKey ? key : QString());
    storeSideData(*f.data, photos);
    // For the rows whose side data is not under the key, the move mark is dropped from UserDB.
    if (!underKey)
        QVERIFY(!f.data->UserDB->removeEntry(UserKeys::MovedMark).isError());
    QFile staging(ArchiveRekey::stagingPath(photos));
    QVERIFY(staging.open(QIODevice::WriteOnly) && staging.write("PK\3\4 half") > 0);
    staging.close();
    // A cleared record with the archive still keyed marks a removal in progress.
    if (removing)
        KeyedArchive::writePasswordRecord(*f.data, QString());
    QCOMPARE(login.login(QStringLiteral("Wang"), {}, QStringLiteral("pw")).outcome, Outcome::LoggedIn);
    // Login finishes the change: the archive keeps its wrapped key only when setting, not when
    // removing.
    QCOMPARE(UserKeys::wrappedKey(archiveOf(f, QStringLiteral("Wang"))).isEmpty(), removing);
    verifySideDataFollows(*f.data, photos, !removing);
    verifyTaskReadable(*f.data);
}

// Runs without a GUI; the fixture replaces message boxes and tones with recorders.
QTEST_GUILESS_MAIN(TestArchiveKeys)
#include "tst_archivekeys.moc"
