/*
 * The calendar window holds the Today, Week, Month and List pages in tabs under a toolbar and runs
 * the commands that read and change the task table. Edits go through a TaskEditor set after
 * construction; its add and edit callbacks decide whether New and Modify can be enabled. After a
 * change, the page in view is refreshed. Status changes and deletes run SQL on TmpTask and then
 * save Task. Import and export work on Task, while preview, print and PDF read TaskQry.
 */
#include "taskwindow/ttaskfrm.h"

#include "help/showhelp.h"
#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "storage/askfilename.h"
#include "storage/tablecsv.h"
#include "storage/tdm.h"
#include "taskwindow/listpage.h"
#include "taskwindow/monthpage.h"
#include "taskwindow/taskcsv.h"
#include "taskwindow/taskprint.h"
#include "taskwindow/taskqueries.h"
#include "taskwindow/todaypage.h"
#include "taskwindow/ttaskseekfrm.h"
#include "taskwindow/weekpage.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The five statuses of the task editor; the language file gives their captions.
constexpr int StatusCount = 5;

} // namespace

TTaskFrm::TTaskFrm(Tdm &data, QMainWindow *host, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_tools(this, QStringLiteral("outTaskToolBar"))
{
    setObjectName(QStringLiteral("TaskFrm"));
    setWindowTitle(QStringLiteral("Calendar"));
    // Every row is the calendar's, whatever another window filtered.
    m_data.Task->setFiltered(false);
    m_data.Task->Open();
    buildActions();
    buildPages();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pages, 1);
    m_tools.place(host, layout);
    m_pages->setCurrentWidget(m_today);
}

void TTaskFrm::setEditor(TaskEditor editor)
{
    m_editor = std::move(editor);
    // New is turned on only when the editor has an add callback; until then it stays off from
    // buildActions.
    findChild<QAction *>(QStringLiteral("btnNew"))->setEnabled(bool(m_editor.add));
}

void TTaskFrm::buildActions()
{
    m_tools.add("btnReturn", QStringLiteral("Close"), this, [this] { closeModuleWindow(this); });
    m_tools.bar()->addSeparator();
    QAction *add = m_tools.add("btnNew", QStringLiteral("New"), this, &TTaskFrm::newTask);
    m_modify = m_tools.add("btnModItem", QStringLiteral("Modify"), this, &TTaskFrm::modifyCurrent);
    m_delete = m_tools.add("btnDel", QStringLiteral("Delete"), this, &TTaskFrm::deleteCurrent);
    m_tools.add("btnSearch", QStringLiteral("Search"), this, &TTaskFrm::search);
    m_tools.bar()->addSeparator();
    m_tools.add("btnReadIn", QStringLiteral("Import"), this, &TTaskFrm::importFile);
    m_tools.add("btnExpCur", QStringLiteral("Export"), this, &TTaskFrm::exportFile);
    m_tools.add("btnExpPdf", QStringLiteral("PDF"), this, &TTaskFrm::exportPdf);
    m_tools.add("btnPreview", QStringLiteral("Preview"), this, &TTaskFrm::preview);
    m_tools.add("btnPrint", QStringLiteral("Print"), this, &TTaskFrm::print);
    m_tools.bar()->addSeparator();
    m_tools.add("btnHelp", QStringLiteral("Help"), this, &TTaskFrm::help)->setShortcut(QKeySequence::HelpContents);
    // All three start off: New until setEditor runs, and Modify and Delete until a list row is
    // clicked.
    add->setEnabled(false);
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);

    m_statusMenu = new QMenu(QStringLiteral("Status"), this);
    m_statusMenu->setObjectName(QStringLiteral("pmStatus"));
    for (int i = 1; i <= StatusCount; ++i) {
        QAction *status = m_statusMenu->addAction(QStringLiteral("Status %1").arg(i));
        status->setObjectName(QStringLiteral("pmStatus%1").arg(i));
        // The status written is the action's text at the moment it is triggered, so whatever
        // caption the action carries then is the value stored.
        connect(status, &QAction::triggered, this, [this, status] { setStatus(status->text()); });
    }
}

void TTaskFrm::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_today = new TTodayPage(m_data, m_pages);
    m_week = new TWeekPage(m_data, m_pages);
    m_month = new TMonthPage(m_data, m_pages);
    m_list = new TListPage(m_data, m_pages);
    const struct
    {
        QWidget *page;
        const char *name;
        const char *caption;
    } pages[] = { { m_today, "tsToday", "Today" }, { m_week, "tsWeek", "Week" },
        { m_month, "tsMonth", "Month" }, { m_list, "tsList", "List" } };
    for (const auto &page : pages) {
        page.page->setObjectName(QString::fromLatin1(page.name));
        m_pages->addTab(page.page, QString::fromLatin1(page.caption));
    }
    m_list->requery(); // the report reads the list even before it is shown

    connect(m_pages, &QTabWidget::currentChanged, this, &TTaskFrm::pageChanged);
    connect(m_today, &TTodayPage::taskClicked, this, &TTaskFrm::modify);
    connect(m_week, &TWeekPage::dayDoubleClicked, this, &TTaskFrm::showDay);
    connect(m_month, &TMonthPage::dayDoubleClicked, this, &TTaskFrm::showDay);
    connect(m_list, &TListPage::rowClicked, this, [this] {
        // Modify depends on an edit callback being present; Delete needs none.
        m_modify->setEnabled(bool(m_editor.edit));
        m_delete->setEnabled(true);
    });
    connect(m_list, &TListPage::rowActivated, this, &TTaskFrm::modifyCurrent);
    connect(m_list, &TListPage::menuRequested, this, &TTaskFrm::listMenu);
}

void TTaskFrm::pageChanged()
{
    // Modify and Delete act on the list's current row, so any page switch turns them off until a
    // row is clicked again.
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
    refreshAll();
}

void TTaskFrm::refreshAll()
{
    // Only the page in view is refreshed; the others catch up through pageChanged when they become
    // current.
    QWidget *page = m_pages->currentWidget();
    if (page == m_today)
        m_today->refresh();
    else if (page == m_week)
        m_week->refresh();
    else if (page == m_month)
        m_month->refresh();
    else
        m_list->requery();
}

void TTaskFrm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Every page, not only the one in view: each keeps the texts it was drawn with.
    m_today->refresh();
    m_week->refresh();
    m_month->refresh();
    m_list->requery();
}

void TTaskFrm::showDay(QDate day)
{
    // The day is set before the switch so the page opens on it. A day the navigator cannot cover
    // leaves the day unchanged, but the page still switches.
    m_today->setDay(day);
    m_pages->setCurrentWidget(m_today);
}

void TTaskFrm::newTask()
{
    // Nothing happens without an add callback, and the page is refreshed only when add returns a
    // positive number.
    if (m_editor.add && m_editor.add(QDate::currentDate()) > 0)
        refreshAll();
}

void TTaskFrm::modifyCurrent()
{
    modify(m_list->currentTaskId());
}

void TTaskFrm::modify(qint64 taskId)
{
    // A number of zero or less means no row. After edit, the page is refreshed whatever the editor
    // returned.
    if (taskId <= 0 || !m_editor.edit)
        return;
    m_editor.edit(taskId);
    refreshAll();
}

bool TTaskFrm::saveTasks()
{
    return m_data.Task->Save();
}

void TTaskFrm::setStatus(const QString &status)
{
    const qint64 id = m_list->currentTaskId();
    if (id <= 0)
        return;
    const TaskStatement update = TaskQueries::setStatus(id, status);
    // Save runs only if the SQL succeeded, but the list is requeried either way.
    if (m_data.ExecSql(m_data.TmpTask, update.sql, update.binds))
        saveTasks();
    m_list->requery();
}

void TTaskFrm::deleteCurrent()
{
    const qint64 id = m_list->currentTaskId();
    // The question is built from the current row's description between two language texts; Cancel
    // changes nothing.
    if (id <= 0 || !AskOkCancel(LangStr(u"RealDelete") + m_list->currentDesc() + LangStr(u"RecordOf")))
        return;
    const TaskStatement remove = TaskQueries::deleteTask(id);
    if (m_data.ExecSql(m_data.TmpTask, remove.sql, remove.binds))
        saveTasks();
    m_delete->setEnabled(false);
    m_modify->setEnabled(false);
    m_list->requery();
}

void TTaskFrm::search()
{
    auto *dialog = new TTaskSeekFrm(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    LocalizeForm(dialog);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { runSearch(dialog->criteria()); });
    // open returns at once; the search runs only when the dialog is accepted.
    dialog->open();
}

void TTaskFrm::runSearch(const TaskSearch &search)
{
    if (search.isEmpty())
        return;
    // The blocker keeps pageChanged from requerying the list over the search results, so Modify
    // and Delete are turned off by hand here instead.
    const QSignalBlocker blocker(m_pages); // the list shows the search, not its range
    m_pages->setCurrentWidget(m_list);
    m_modify->setEnabled(false);
    m_delete->setEnabled(false);
    m_list->showSearch(search.statement());
}

void TTaskFrm::importFile()
{
    const QString path = AskFileName(
        QString(), LangStr(u"SpecifyImpFileName"), LangStr(u"TextFile"), QStringLiteral("csv txt"), this);
    if (!path.isEmpty())
        importFrom(path);
}

bool TTaskFrm::importFrom(const QString &path)
{
    QString error;
    const auto skipSame = [](int same, int all) {
        // The language text gets the matching count, the row count and the count that would
        // remain; for example, 3 of 10 gives 3, 10 and 7. OK leaves out the matches.
        return AskOkCancel(LangStr(u"TaskImportSame").arg(same).arg(all).arg(all - same));
    };
    const auto imported = TaskCsv::importFile(*m_data.Task, path, skipSame, &error);
    if (!imported) {
        // On failure nothing is saved or refreshed.
        ShowInfo(LangStr(u"TaskImportError") + error);
        return false;
    }
    // Save follows a successful append; then the page in view shows the new rows and the message
    // reports the added and skipped counts.
    saveTasks();
    refreshAll();
    ShowInfo(LangStr(u"TaskImported").arg(imported->added).arg(imported->skipped));
    return true;
}

void TTaskFrm::exportFile()
{
    const QString path = AskSaveFileName(
        LangStr(u"MyTask"), LangStr(u"SpecifyExpFileName"), LangStr(u"TextFile"), QStringLiteral("csv"), this);
    if (!path.isEmpty())
        exportTo(path);
}

bool TTaskFrm::exportTo(const QString &path)
{
    QString error;
    // Exports from Task, which the constructor set unfiltered, not from the TaskQry rows that the
    // reports use.
    if (TableCsv::exportFile(*m_data.Task, path, &error))
        return true;
    ShowInfo(LangStr(u"TaskFileError") + error);
    return false;
}

void TTaskFrm::help()
{
    ShowHelpTopic(QStringLiteral("Calendar"));
}

void TTaskFrm::preview()
{
    TaskPrint::preview(*m_data.TaskQry, this);
}

void TTaskFrm::print()
{
    TaskPrint::print(*m_data.TaskQry, this);
}

void TTaskFrm::exportPdf()
{
    TaskPrint::exportPdf(*m_data.TaskQry, this);
}

void TTaskFrm::listMenu(const QPoint &globalPosition)
{
    // The status submenu is enabled only over a row; Modify and Delete keep the state set by row
    // clicks and page changes.
    const bool onRow = m_list->currentTaskId() > 0;
    m_statusMenu->setEnabled(onRow);
    // The menu lives on the stack and exec blocks until it closes. The shared actions and the
    // status menu are only added to it and stay owned by this window.
    QMenu menu(this);
    menu.addAction(m_modify);
    menu.addMenu(m_statusMenu);
    menu.addAction(findChild<QAction *>(QStringLiteral("btnNew")));
    menu.addAction(m_delete);
    menu.exec(globalPosition);
}
