/*
 * Drives the notebook through the main window. installNotebook registers it, OpenForm opens it as
 * a sub-window, and its tool bar is parented to the main window. The test types into a new note,
 * leaves with btnReturn, and expects the text to be saved without a Save click. It then reopens
 * the notebook to check the note count, a title search and the status bar message. The application
 * folder, the user name and the working folders are set before TMainForm is built.
 */
#include "notebook/notebookinstall.h"
#include "notebook/notesearch.h"
#include "notebook/tnotefrm.h"
#include "notefixture.h"
#include "shell/mainform.h"
#include "shell/session.h"

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

// The notebook as the main window's module window.
class TstNotebookInstall : public QObject
{
    Q_OBJECT

private slots:
    void opensKeepsTheNoteOnClosingAndReportsSearches()
    {
        NoteFixture fixture;
        setAppDir(fixture.data->appDir());
        setCurUserName(QStringLiteral("alice"));
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*fixture.data);
        installNotebook(main, *fixture.data);
        main.resize(1280, 800);
        main.show();

        auto *window = qobject_cast<TNoteFrm *>(main.OpenForm(TMainForm::Module::Note));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("笔记本"));
        QPointer<QToolBar> bar = window->toolBar();
        QCOMPARE(bar->parentWidget(), &main);
        window->groupList()->setCurrentRow(0);
        window->newNote();
        window->editor()->setFocus();
        window->editor()->insertPlainText(QStringLiteral("关门前自动保存"));
        window->findChild<QAction *>(QStringLiteral("btnReturn"))->trigger();
        // Waits for the sub-window to close and for the tool bar to be deleted with it; the
        // QPointer turns null then.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());
        QTRY_VERIFY(!bar);

        window = qobject_cast<TNoteFrm *>(main.OpenForm(TMainForm::Module::Note));
        QCOMPARE(window->groupList()->item(0)->text(), QStringLiteral("工作笔记(1)"));
        NoteSearch search;
        search.title = QStringLiteral("关门");
        window->runSearch(search);
        QCOMPARE(main.statusBar()->currentMessage(), QStringLiteral("找到的笔记数：1"));
        QCOMPARE(window->editor()->toPlainText(), QStringLiteral("关门前自动保存"));
        QVERIFY(QFileInfo::exists(fixture.data->appDir() + QStringLiteral("dat/aliceNote1.gdb")));
    }
};

QTEST_MAIN(TstNotebookInstall)
#include "tst_notebookinstall.moc"
