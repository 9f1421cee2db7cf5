/*
 * Builds the main window with the options and stock-window modules installed, then checks which
 * tabs the options dialog offers before and after the stock window is opened. Each opening is
 * inspected by a zero-delay timer queued just before the menu action fires. The dialog is modal,
 * so that timer runs only inside the dialog's own event loop. There it reads the tab names and
 * rejects the dialog, which lets the trigger return.
 */
#include "../addressbook/addrfixture.h"

#include "options/optionsinstall.h"
#include "options/tsetoptionfrm.h"
#include "shell/mainform.h"
#include "shell/session.h"
#include "stockwindows/stockwindowsinstall.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>

// Manage → Options from the main window, with and without the stock window open.
class TestOptionsInstall : public QObject
{
    Q_OBJECT

private slots:
    void stockPageOnlyWhileTheStockWindowIsOpen()
    {
        useLanguage(ChineseLanguage);
        AddrFixture f;
        setAppDir(f.dir.path());
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*f.data);
        installOptions(main, *f.data);
        installStockWindows(main, *f.data);
        main.show();
        // The pages of the options window as it opens; it is closed at once.
        const auto pagesShown = [&main] {
            QStringList pages;
            // Queued before the trigger so that it runs while the modal dialog is active. If no
            // options dialog is active at that moment, the list stays empty and the comparison
            // below fails.
            QTimer::singleShot(0, &main, [&pages] {
                auto *window = qobject_cast<TSetOptionFrm *>(QApplication::activeModalWidget());
                if (!window)
                    return;
                auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
                for (int page = 0; page < tabs->count(); ++page)
                    pages << tabs->widget(page)->objectName();
                window->reject();
            });
            main.findChild<QAction *>(QStringLiteral("mnOption"))->trigger();
            return pages;
        };
        QCOMPARE(pagesShown(), (QStringList{QStringLiteral("IoItemSheet"), QStringLiteral("AddrFldSheet")}));
        // Opening the stock window is what adds the third page, StockSheet, after the two general
        // pages.
        main.findChild<QAction *>(QStringLiteral("btnStock"))->trigger();
        QVERIFY(main.moduleWindow(TMainForm::Module::Stock));
        QCOMPARE(pagesShown(), (QStringList{QStringLiteral("IoItemSheet"), QStringLiteral("AddrFldSheet"),
                                            QStringLiteral("StockSheet")}));
        // The stock window's own button opens the same window.
        QStringList fromStock;
        // The same timer trick, but here it only records the dialog's object name, which shows the
        // stock window opened the same options dialog.
        QTimer::singleShot(0, &main, [&fromStock] {
            if (auto *window = qobject_cast<TSetOptionFrm *>(QApplication::activeModalWidget())) {
                fromStock << window->objectName();
                window->reject();
            }
        });
        main.moduleWindow(TMainForm::Module::Stock)->findChild<QAction *>(QStringLiteral("btnOption"))->trigger();
        QCOMPARE(fromStock, QStringList{QStringLiteral("SetOptionFrm")});
    }
};

QTEST_MAIN(TestOptionsInstall)
#include "tst_optionsinstall.moc"
