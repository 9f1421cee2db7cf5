/*
 * Checks the account book as a module window of the main window. After `installAccountBook`,
 * opening the module gives a `TIoBookFrm` with the expected title, whose tool bar sits in the main
 * window, and whose New action appends a journal row. Closing the sub-window must remove the
 * window, its tool bar and the module entry, and must leave the journal unfiltered with its row.
 */
#include "accountbook/accountbookinstall.h"
#include "accountbook/tiobookfrm.h"
#include "iobookfixture.h"
#include "shell/mainform.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>

// The account book as the main window's module window.
class TstAccountBookInstall : public QObject
{
    Q_OBJECT

private slots:
    void opensDocksAndCloses()
    {
        IoBookFixture fixture;
        // Working folders are made under the fixture's temporary application folder.
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*fixture.data);
        installAccountBook(main, *fixture.data);
        main.resize(1280, 800);
        main.show();

        auto *window = qobject_cast<TIoBookFrm *>(main.OpenForm(TMainForm::Module::IoBook));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("家庭理财"));
        // A `QPointer` turns null when the tool bar is destroyed, which the check after closing
        // relies on.
        QPointer<QToolBar> bar = window->toolBar();
        QCOMPARE(bar->parentWidget(), &main);
        window->findChild<QAction *>(QStringLiteral("btnNew"))->trigger();
        QCOMPARE(fixture.data->Prof->recordCount(), 1);

        main.mdiArea()->subWindowList().first()->close();
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        // `QTRY_VERIFY` waits for the destruction, which may happen through the event loop after
        // the close.
        QTRY_VERIFY(!bar);
        QVERIFY(!main.moduleWindow(TMainForm::Module::IoBook));
        // The journal shows every row again once the window is gone.
        QVERIFY(!fixture.data->Prof->isFiltered());
        QCOMPARE(fixture.data->Prof->recordCount(), 1);
    }
};

QTEST_MAIN(TstAccountBookInstall)
#include "tst_accountbookinstall.moc"
