#pragma once

#include "accountbook/journal.h"
#include "language/moduletoolbar.h"
#include "report/reportprint.h"

#include <QWidget>

struct PickLists;
class QAction;
class QLabel;
class QMainWindow;
class QTabWidget;
class QTableView;
class TCnCalendar;
class TDataSetModel;
class TGnTbl;
class TGridDelegate;
class TGroupPanel;
class TPeriodPanel;
class Tdm;

// The account book: income and expense journals over `Prof` and the fixed-term
// deposits of `FixSave`, a calendar choosing the period with its days marked,
// the period's count, sum and average, and a panel grouping the period into a
// table and a chart. Its tool bar sits in `host`'s tool bar area while it lives.
class TIoBookFrm : public QWidget
{
    Q_OBJECT

public:
    TIoBookFrm(Tdm &data, QMainWindow *host, QWidget *parent = nullptr);
    // Saves unsaved changes and leaves `Prof` showing every row again.
    ~TIoBookFrm() override;

    [[nodiscard]] QTabWidget *pages() const { return m_pages; }
    [[nodiscard]] QWidget *incomePage() const { return m_income; }
    [[nodiscard]] QWidget *expensePage() const { return m_expense; }
    [[nodiscard]] QWidget *depositPage() const { return m_deposit; }
    [[nodiscard]] QTableView *incomeGrid() const { return m_incomeGrid; }
    [[nodiscard]] QTableView *expenseGrid() const { return m_expenseGrid; }
    [[nodiscard]] QTableView *depositGrid() const { return m_depositGrid; }
    [[nodiscard]] TCnCalendar *calendar() const;
    [[nodiscard]] TGroupPanel *groupPanel() const { return m_groups; }
    [[nodiscard]] QToolBar *toolBar() const { return m_tools.bar(); }
    [[nodiscard]] ListRange range() const;

    // The file forms of export and import of the journal; the user is told of a
    // failure, and of the number of rows an import took.
    bool exportTo(const QString &path);
    bool importFrom(const QString &path);
    // The report of the page and period shown.
    [[nodiscard]] ReportPrint::Builder report() const;

private:
    void buildActions();
    void buildPages();
    QWidget *buildTotals();
    QTableView *journalGrid(const char *name, Journal::Kind kind, const PickLists &lists);
    void arrangeColumns(QTableView *grid, const QStringList &fields) const;

    [[nodiscard]] bool onDeposits() const;
    [[nodiscard]] Journal::Kind kind() const;
    [[nodiscard]] QTableView *currentGrid() const;
    [[nodiscard]] TGnTbl *currentTable() const;

    void showPage();
    void refreshSummary();
    void markCalendar(int year, int month);
    void refreshGroups();
    void updateDelete();
    void setDirty(bool dirty);
    void sortBy(QTableView *grid, int column);

    void newEntry();
    void deleteCurrent();
    void save();
    void back();
    void toggleGroups(bool shown);
    void importFile();
    void exportFile();
    void preview();
    void print();
    void exportPdf();
    void help();

    Tdm &m_data;
    ModuleToolBar m_tools;
    TPeriodPanel *m_periods = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_income = nullptr;
    QWidget *m_expense = nullptr;
    QWidget *m_deposit = nullptr;
    TDataSetModel *m_profModel = nullptr;
    TDataSetModel *m_depositModel = nullptr;
    QTableView *m_incomeGrid = nullptr;
    QTableView *m_expenseGrid = nullptr;
    QTableView *m_depositGrid = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_sum = nullptr;
    QLabel *m_average = nullptr;
    TGroupPanel *m_groups = nullptr;
    QAction *m_save = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_chart = nullptr;
    bool m_dirty = false;
};
