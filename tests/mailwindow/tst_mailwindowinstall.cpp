/*
 * Installs mail fetch and the mail window into a real main window, then follows the module window
 * through opening, reading, closing with btnReturn, and reopening. It checks that the window's
 * toolbar is parented to the main window and disappears after closing. It checks that reading a
 * message turns off the tray's mail attention. It also checks that files written for opening
 * attachments are removed on close and that the chosen folder comes back when the window reopens.
 */
#include "mailwindowfixture.h"

#include "mailwindow/attachmentfiles.h"
#include "mailwindow/mailwindowinstall.h"
#include "mailwindow/temailfrm.h"
#include "mailwindow/tmailfolderbar.h"
#include "mailwindow/tmailgrid.h"

#include "mailfetch/mailfetchinstall.h"
#include "shell/mainform.h"
#include "shell/session.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolBar>

// The mail window as the main window's module window.
class TstMailWindowInstall : public QObject
{
    Q_OBJECT

private:
    static TEmailFrm *open(TMainForm &main)
    {
        // Null if OpenForm returns something other than a TEmailFrm; callers verify the result.
        return qobject_cast<TEmailFrm *>(main.OpenForm(TMainForm::Module::Email));
    }

    static void close(TMainForm &main, TEmailFrm *window)
    {
        // The toolbar's parent is the main window, not the mail window, so its removal is watched
        // through its own guarded pointer.
        QPointer<QToolBar> bar = window->toolBar();
        window->findChild<QAction *>(QStringLiteral("btnReturn"))->trigger();
        // Closing is not finished when the trigger returns, so the subwindow list and the toolbar
        // are polled.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QTRY_VERIFY(!bar);
    }

private slots:
    void opensReadsAndKeepsItsState()
    {
        MailWindowFixture fixture;
        // The application folder and working folders are set up before the main window is built.
        setAppDir(fixture.dir.path());
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        // One received message, so the grid has a row 0 to select.
        fixture.receive(TestMail::plain("li@example.com", QStringLiteral("新邮件"), QStringLiteral("x")));
        TMainForm main(*fixture.data);
        installMailFetch(main, *fixture.data);
        installMailWindow(main, *fixture.data);
        main.resize(1024, 768);
        main.show();

        TEmailFrm *window = open(main);
        QVERIFY(window);
        QCOMPARE(window->toolBar()->parentWidget(), &main);
        QVERIFY(window->findChild<QAction *>(QStringLiteral("btnCheck"))->isEnabled());
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("btnWrite"))->isEnabled());

        // Reading the new mail stops the tray's call for attention.
        main.ShowTrayAni(QStringLiteral("mail"), true);
        window->grid()->selectRow(0);
        window->showCurrent();
        // The shown message is the one just received.
        QCOMPARE(window->shownMailId(), fixture.lastId());
        // Attention may go off after a delay, so it is polled for up to five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!main.trayAttention().isOn(QStringLiteral("mail")), 5000);

        // What opening an attachment left behind goes with the window.
        const QString opened = AttachmentFiles::writeForOpening(fixture.appDir(), QStringLiteral("a.txt"), "x");
        QVERIFY(QFileInfo::exists(opened));
        QListWidget *folders = window->folderBar();
        // Row 1 of the folder bar is the Sent folder.
        folders->setCurrentRow(1);
        QCOMPARE(window->folder(), MailFolder::Sent);
        close(main, window);
        QVERIFY(!QFileInfo::exists(opened));

        window = open(main);
        QVERIFY(window);
        // The reopened window returns to Sent, possibly after a delay, so it is polled.
        QTRY_COMPARE(window->folder(), MailFolder::Sent);
        close(main, window);
    }
};

QTEST_MAIN(TstMailWindowInstall)
#include "tst_mailwindowinstall.moc"
