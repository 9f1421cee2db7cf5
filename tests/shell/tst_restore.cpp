/*
 * Tests restoring a user's archive from an earlier copy through the shell. RestoreFixture builds
 * the shared situation: user Li is created, a task is added, RollingBackup copies the archive on
 * Monday, and the archive is then changed so the copy and the archive hold different tasks. The
 * first test drives the restore dialog from the main window's menu, answering each modal window
 * through a ModalDriver handler, and restores twice. The second test hands unsuitable files
 * straight to TRestoreDataForm. The third calls ArchiveRestore::replace on small ZipArchive files,
 * one of them left in the middle of a write.
 */
#include "modaldriver.h"
#include "shellfixture.h"

#include "shell/archiverestore.h"
#include "shell/dialogs.h"
#include "shell/mainform.h"
#include "shell/newuser.h"
#include "shell/rollingbackup.h"
#include "shell/startup.h"
#include "shell/users.h"
#include "storage/ziparchive.h"
#include "../storage/interruptedwrite.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// Returns an empty array when the file can't be opened.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList taskTexts(Tdm &data)
{
    QStringList texts;
    // When Task can't be opened the list holds the single word "unreadable", so a QCOMPARE against
    // the expected tasks fails and shows that word rather than an empty list.
    if (!data.Task->Open())
        return {QStringLiteral("unreadable")};
    // Walks every record, from first() until next() reports that there are no more.
    for (bool more = data.Task->first(); more; more = data.Task->next())
        texts << data.Task->text(u"TaskDesc");
    return texts;
}

void addTask(Tdm &data, const QString &text)
{
    // Opens, appends, posts and saves, so the task is on disk before any backup copies the
    // archive.
    QVERIFY(data.Task->Open());
    data.Task->append();
    data.Task->setValue(u"TaskDesc", text);
    QVERIFY(data.Task->post());
    QVERIFY(data.Task->Save());
}

// A Monday: its copies live in "day2".
const QDate Monday(2026, 12, 7);

// The logged-in user "Li" with one task, copied on Monday, then the task deleted
// and another added: the copy and the archive differ.
struct RestoreFixture : ShellFixture
{
    QString archive;

    RestoreFixture()
    {
        // Creating the user leaves Li as the user whose archive and tables the steps below use.
        NewUserController users(*data);
        if (users.create(QStringLiteral("Li"), QString(), QString(), {}) != NewUserController::Outcome::Created)
            qFatal("no user");
        archive = UserDataDir() + QStringLiteral("Li.gdb");
        addTask(*data, QStringLiteral("deleted since"));
        // The copy holds only "deleted since". Monday's day digit is 2, so the copy lands in the
        // day2 folder.
        RollingBackup::run(AppDir(), Users::backupEntries(*data), Monday);
        data->Task->first();
        // The first record is "deleted since", the only task at this point.
        data->Task->remove();
        addTask(*data, QStringLiteral("added since"));
        // Closed so that each test starts with the Task table not open.
        data->Task->Close();
    }
};

} // namespace

// Going back to an earlier copy of a user's archive.
class TestRestore : public QObject
{
    Q_OBJECT

private slots:
    void dailyCopyBringsBackDeletedTaskAndCanBeUndone();
    void unsuitableCopiesAreRefused_data();
    void unsuitableCopiesAreRefused();
    void journalOfTheReplacedArchiveIsSettledFirst();
};

void TestRestore::dailyCopyBringsBackDeletedTaskAndCanBeUndone()
{
    RestoreFixture f;
    TMainForm main(*f.data);
    main.setAfterLogin([&f] { Startup::prepareUserTables(*f.data); });
    main.afterLogin();
    // Exactly one copy exists, the one from Monday's folder with digit 2.
    const QList<ArchiveRestore::Copy> copies = ArchiveRestore::copies(AppDir(), QStringLiteral("Li"));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.first().day, 2);

    {
        // Runs on the restore dialog once it is shown. Restore is clicked without choosing an
        // item, so the single listed copy must already be the current one.
        const ModalDriver driver([](QWidget *window) {
            auto *list = window->findChild<QTreeWidget *>(QStringLiteral("lvCopies"));
            QCOMPARE(list->topLevelItemCount(), 1);
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnRestore")), Qt::LeftButton);
        });
        main.findChild<QAction *>(QStringLiteral("mnRestoreDB"))->trigger();
        // Proves that the menu command really showed the dialog.
        QVERIFY(driver.acted());
    }
    QCOMPARE(f.shown.last(), LangStr(u"RestoreEnd"));
    // The archive now holds Monday's task only, and the tables that prepareUserTables opened are
    // open again.
    QCOMPARE(taskTexts(*f.data), QStringList {QStringLiteral("deleted since")});
    QVERIFY(f.data->MailList->isActive()); // the user's tables are open again

    // The archive it replaced was kept: restoring that one undoes the restore.
    f.data->Task->Close();
    {
        // The list now also offers the archive that the first restore replaced, under the
        // RestoreKeptCopy label. Choosing it brings back the later task.
        const ModalDriver driver([](QWidget *window) {
            auto *list = window->findChild<QTreeWidget *>(QStringLiteral("lvCopies"));
            QCOMPARE(list->topLevelItemCount(), 2);
            QTreeWidgetItem *kept = list->findItems(LangStr(u"RestoreKeptCopy"), Qt::MatchExactly).value(0);
            QVERIFY(kept);
            list->setCurrentItem(kept);
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnRestore")), Qt::LeftButton);
        });
        main.findChild<QAction *>(QStringLiteral("mnRestoreDB"))->trigger();
    }
    QCOMPARE(taskTexts(*f.data), QStringList {QStringLiteral("added since")});
}

void TestRestore::unsuitableCopiesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // A truncated archive and a file that is no archive at all get the same message. Only another
    // user's archive is refused as having the wrong key.
    QTest::newRow("damaged") << QStringLiteral("damaged") << QStringLiteral("RestoreDamaged");
    QTest::newRow("not an archive") << QStringLiteral("text") << QStringLiteral("RestoreDamaged");
    QTest::newRow("another user's") << QStringLiteral("foreign") << QStringLiteral("RestoreWrongKey");
}

void TestRestore::unsuitableCopiesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    RestoreFixture f;
    const QString copy = f.path(QStringLiteral("copy.gdb"));
    if (kind == u"damaged") {
        QByteArray bytes = bytesOf(Session::dayFolder(AppDir(), Monday) + QStringLiteral("Li.gdb"));
        // Half of Monday's real copy, so the file starts like an archive but is cut short.
        bytes.truncate(bytes.size() / 2);
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    } else if (kind == u"text") {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not an archive") > 0);
    } else {
        NewUserController users(*f.data);
        // Wang's archive is protected with Wang's key, not Li's. SetUserDb then points the user
        // database back at Li before the restore is tried.
        QCOMPARE(users.create(QStringLiteral("Wang"), QString(), QString(), {}), NewUserController::Outcome::Created);
        QVERIFY(QFile::copy(UserDataDir() + QStringLiteral("Wang.gdb"), copy));
        SetUserDb(*f.data, QStringLiteral("Li"));
    }
    // The archive's bytes before the attempt. A refused copy must leave them unchanged.
    const QByteArray before = bytesOf(f.archive);
    // The dialog is built directly with Li's archive key, and restoreFrom is called without
    // showing it.
    TRestoreDataForm window(AppDir(), QStringLiteral("Li"), Users::archiveKey(AppDir(), QStringLiteral("Li")));
    window.restoreFrom(copy);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(window.chosen().isEmpty());
    QCOMPARE(f.shown.last(), LangStr(message));
    QCOMPARE(bytesOf(f.archive), before);
}

void TestRestore::journalOfTheReplacedArchiveIsSettledFirst()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("Li.gdb"));
    const QString copy = dir.filePath(QStringLiteral("copy.gdb"));
    const QString kept = dir.filePath(QStringLiteral("kept/Li.gdb"));
    // Each file's Task entry holds its own path, so the archive and the copy differ, while their
    // Note entries are the same.
    for (const QString &path : {archive, copy}) {
        QVERIFY(ZipArchive::writeEntry(path, QStringLiteral("Task"), QStringLiteral("key"), path.toUtf8()).ok());
        QVERIFY(ZipArchive::writeEntry(path, QStringLiteral("Note"), QStringLiteral("key"), "notes").ok());
    }
    // Taken before the interrupted write, as the state that settling the journal must return to.
    const QByteArray current = bytesOf(archive);
    interruptWrite(archive);

    // The file kept aside equals the archive as it was before the interrupted write, and no
    // journal is left, so replace settles the journal before it moves anything.
    QVERIFY(ArchiveRestore::replace(archive, copy, kept));
    QCOMPARE(bytesOf(archive), bytesOf(copy));
    QCOMPARE(bytesOf(kept), current);
    QVERIFY(!QFile::exists(ZipJournal::pathOf(archive)));
}

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
