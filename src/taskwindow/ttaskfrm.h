#pragma once

#include "language/moduletoolbar.h"
#include "taskwindow/tasksearch.h"

#include <QDate>
#include <QWidget>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QTabWidget;
class TListPage;
class TMonthPage;
class TTodayPage;
class TWeekPage;
class Tdm;

// What the calendar window asks of the task editor; empty functions disable
// the commands that need them.
struct TaskEditor
{
    std::function<bool(qint64 taskId)> edit; // true when saved
    std::function<qint64(QDate day)> add; // the new TaskID, or 0
};

// The calendar module window: Today, week, month and list pages over the `Task`
// table, with new, modify, delete, status, search, CSV import and export, and
// the printed list. Its tool bar sits in `host`'s tool bar area while it lives.
class TTaskFrm : public QWidget
{
    Q_OBJECT

public:
    TTaskFrm(Tdm &data, QMainWindow *host, QWidget *parent = nullptr);

    void setEditor(TaskEditor editor);

    [[nodiscard]] QTabWidget *pages() const { return m_pages; }
    [[nodiscard]] TTodayPage *todayPage() const { return m_today; }
    [[nodiscard]] TWeekPage *weekPage() const { return m_week; }
    [[nodiscard]] TMonthPage *monthPage() const { return m_month; }
    [[nodiscard]] TListPage *listPage() const { return m_list; }
    [[nodiscard]] QToolBar *toolBar() const { return m_tools.bar(); }

    // Shows the rows matching the criteria on the list page.
    void runSearch(const TaskSearch &search);
    // The file forms of export and import; the user is told of a failure.
    bool exportTo(const QString &path);
    bool importFrom(const QString &path);
    // Sets the status of the list's current row.
    void setStatus(const QString &status);
    // Deletes the list's current row after asking.
    void deleteCurrent();

protected:
    // Pages show weekday names and lunar dates of the language: drawn anew after a switch.
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    void buildPages();
    void refreshAll();
    void showDay(QDate day);
    void pageChanged();
    void newTask();
    void modifyCurrent();
    void modify(qint64 taskId);
    void search();
    void importFile();
    void exportFile();
    void help();
    void preview();
    void print();
    void exportPdf();
    void listMenu(const QPoint &globalPosition);
    bool saveTasks();

    Tdm &m_data;
    TaskEditor m_editor;
    ModuleToolBar m_tools;
    QTabWidget *m_pages = nullptr;
    TTodayPage *m_today = nullptr;
    TWeekPage *m_week = nullptr;
    TMonthPage *m_month = nullptr;
    TListPage *m_list = nullptr;
    QMenu *m_statusMenu = nullptr;
    QAction *m_modify = nullptr;
    QAction *m_delete = nullptr;
};
