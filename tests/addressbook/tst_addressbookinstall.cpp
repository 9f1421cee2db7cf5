/*
 * Drives the address book as a module window of the main window. A Chinese fixture holds one
 * contact, and working folders are made under the fixture's directory. installAddressBook runs
 * before the main window is shown. Opening the module gives a TAddrBookFrm whose toolbar is docked
 * on the main window. Triggering btnReturn must close the subwindow, delete that toolbar and leave
 * no module window behind.
 */
#include "contactsfixture.h"

#include "addressbook/addressbookinstall.h"
#include "addressbook/taddrbookfrm.h"
#include "shell/mainform.h"
#include "shell/session.h"

#include <QAction>
#include <QMdiArea>
#include <QPointer>
#include <QTableView>
#include <QToolBar>

// The address book as the main window's module window.
class TstAddressBookInstall : public QObject
{
    Q_OBJECT

private slots:
    void opensDocksAndCloses()
    {
        useLanguage(ChineseLanguage);
        ContactsFixture fixture;
        fixture.addNamed("张三", "同事");
        setAppDir(fixture.dir.path() + u'/');
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*fixture.data);
        installAddressBook(main, *fixture.data);
        main.resize(1280, 800);
        main.show();

        auto *window = qobject_cast<TAddrBookFrm *>(main.OpenForm(TMainForm::Module::AddrBook));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("通讯录"));
        QPointer<QToolBar> bar = window->toolBar();
        QCOMPARE(bar->parentWidget(), &main);
        QCOMPARE(window->list()->model()->rowCount(), 1);

        window->findChild<QAction *>(QStringLiteral("btnReturn"))->trigger();
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        // The QPointer becomes null only once the toolbar is deleted, and QTRY_VERIFY keeps
        // polling so a deferred deletion can happen.
        QTRY_VERIFY(!bar);
        QVERIFY(!main.moduleWindow(TMainForm::Module::AddrBook));
    }
};

QTEST_MAIN(TstAddressBookInstall)
#include "tst_addressbookinstall.moc"
