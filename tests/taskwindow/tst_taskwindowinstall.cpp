/*
 * Checks that installTaskWindow lets the main form open the Task module as an MDI window with a
 * Chinese title and its tool bar on the main form. It also checks that the return action closes
 * the window, removes its tool bar and clears the module entry. The app folder is pointed at the
 * fixture's temporary folder, and the working folders are made there before the main form is
 * built.
 */
#include "shell/mainform.h"
#include "shell/session.h"
#include "taskfixture.h"
#include "taskwindow/taskwindowinstall.h"
#include "taskwindow/ttaskfrm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

// The calendar as the main window's module window.
class TstTaskWindowInstall : public QObject
{
    Q_OBJECT

private slots:
    void opensDocksAndCloses()
    {
        TaskFixture fixture;
        setAppDir(fixture.dir.path());
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*fixture.data);
        installTaskWindow(main, *fixture.data);
        main.resize(1024, 768);
        main.show();

        auto *window = qobject_cast<TTaskFrm *>(main.OpenForm(TMainForm::Module::Task));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("日程安排"));
        QPointer<QToolBar> bar = window->toolBar();
        QCOMPARE(bar->parentWidget(), &main);
        QVERIFY(window->findChild<QAction *>(QStringLiteral("btnNew"))->isEnabled());

        window->findChild<QAction *>(QStringLiteral("btnReturn"))->trigger();
        // QTRY_VERIFY keeps processing events until the condition holds, so a close that finishes
        // later still passes. The QPointer reads null once the tool bar has been deleted.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QTRY_VERIFY(!bar);
        QVERIFY(!main.moduleWindow(TMainForm::Module::Task));
    }
};

QTEST_MAIN(TstTaskWindowInstall)
#include "tst_taskwindowinstall.moc"
