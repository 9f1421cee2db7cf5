/*
 * Checks that installing the stock module into the main form enables its tool button. The button
 * then opens the stock window as the main form's module window, with the window's tool bar placed
 * on the main form. Closing that window tears all of this down and leaves the settings file
 * behind.
 */
#include "stockwindowsfixture.h"

#include "shell/mainform.h"
#include "shell/session.h"
#include "stockwindows/stockwindowsinstall.h"
#include "stockwindows/tstockfrm.h"

#include "quoterefresher.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QToolBar>

// The stock window as the main window's module window.
class TestStockWindowsInstall : public QObject
{
    Q_OBJECT

private slots:
    void opensDocksReportsAndCloses()
    {
        StockWindowsFixture f;
        setAppDir(f.dir.path());
        // AppDir() now points into the fixture's temporary directory, so the settings file checked
        // at the end is written there.
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*f.data);
        QVERIFY(!main.findChild<QAction *>(QStringLiteral("btnStock"))->isEnabled());
        installStockWindows(main, *f.data);
        QVERIFY(main.findChild<QAction *>(QStringLiteral("btnStock"))->isEnabled());
        main.resize(1024, 768);
        main.show();

        main.findChild<QAction *>(QStringLiteral("btnStock"))->trigger();
        auto *window = qobject_cast<TStockFrm *>(main.moduleWindow(TMainForm::Module::Stock));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("证券理财"));
        QPointer<QToolBar> bar = window->toolBar();
        QCOMPARE(bar->parentWidget(), &main);
        // A timed refresh without a quote program says so in the main window's status bar.
        window->refresher()->refresh(true);
        QCOMPARE(main.findChild<QLabel *>(QStringLiteral("outPanel0"))->text(), LangStr(u"QuoteSourceNotSet"));

        window->findChild<QAction *>(QStringLiteral("btnReturn"))->trigger();
        // QTRY_VERIFY polls while the event loop runs, so the sub-window, the tool bar guarded by
        // the QPointer and the module slot are allowed to go away after the return action has
        // finished.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QTRY_VERIFY(!bar);
        QVERIFY(!main.moduleWindow(TMainForm::Module::Stock));
        QVERIFY(QFile::exists(AppDir() + QStringLiteral("Orlipane.ini")));
    }
};

QTEST_MAIN(TestStockWindowsInstall)
#include "tst_stockwindowsinstall.moc"
