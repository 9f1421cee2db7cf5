/*
 * Runs the account book window: income and expense pages that both show the one Prof table through
 * a shared model, a fixed-deposit page over FixSave, the period calendar, a totals bar and an
 * optional group chart. The current tab decides the kind and the table every action works on.
 * showPage filters Prof to that kind and period. Each dataChanged from either table runs
 * refreshSummary, which recomputes the totals and, on the journal pages, the calendar marks and
 * groups. Edits, inserts, deletes and imports only set the dirty flag. save writes both tables;
 * back always saves, and destruction saves when dirty.
 */
#include "accountbook/tiobookfrm.h"

#include "accountbook/deposits.h"
#include "accountbook/griddelegate.h"
#include "accountbook/grouppanel.h"
#include "accountbook/iobookreport.h"
#include "accountbook/periodpanel.h"
#include "accountbook/picklists.h"
#include "calendar/tcncalendar.h"
#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/messages.h"
#include "report/listreport.h"
#include "shell/session.h"
#include "storage/datasetmodel.h"
#include "storage/dates.h"
#include "storage/tablecsv.h"
#include "storage/tdm.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// These are the journal grid's visible columns in display order; the amount column depends on the
// kind.
QStringList journalColumns(Journal::Kind kind)
{
    return {QStringLiteral("profdate"), QStringLiteral("sub"), Journal::amountField(kind), QStringLiteral("resub"),
            QStringLiteral("maker"), QStringLiteral("Who"), QStringLiteral("profcs")};
}

const QStringList DepositColumns{
    QStringLiteral("BankName"), QStringLiteral("TranDate"), QStringLiteral("OwnerName"), QStringLiteral("currtype"),
    QStringLiteral("fixtype"), QStringLiteral("fixdays"), QStringLiteral("fixrate"), QStringLiteral("amount"),
    QStringLiteral("endprofit"), QStringLiteral("taxnum"), QStringLiteral("endamount"), QStringLiteral("password"),
    QStringLiteral("tranid"), QStringLiteral("bankspot"), QStringLiteral("memo"), QStringLiteral("isover")};

// The grid selects one cell at a time and starts editing on a double click, the edit key or
// typing. Its header is clickable so sortBy can reorder.
QTableView *newGrid(const char *name, QAbstractItemModel *model, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                          | QAbstractItemView::AnyKeyPressed);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

} // namespace

TIoBookFrm::TIoBookFrm(Tdm &data, QMainWindow *host, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_tools(this, QStringLiteral("outIoBookToolBar"))
{
    setObjectName(QStringLiteral("IoBookFrm"));
    setWindowTitle(QStringLiteral("Family Financing"));
    // Both tables are opened before buildPages, whose models and grids read their fields.
    m_data.FixSave->Open();
    m_data.Prof->Open();
    // Prof shows every row until the first showPage sets the period filter.
    m_data.Prof->setFiltered(false);
    buildActions();
    buildPages();

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splMain"));
    m_periods = new TPeriodPanel(splitter);
    splitter->addWidget(m_periods);
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_pages, 3);
    rightLayout->addWidget(buildTotals());
    m_groups = new TGroupPanel(right);
    m_groups->setObjectName(QStringLiteral("pnlGroup"));
    m_groups->hide();
    rightLayout->addWidget(m_groups, 2);
    splitter->addWidget(right);
    // The grids take the room the calendar does not need.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The calendar side keeps its preferred width at most, leaving the rest to the grids.
    m_periods->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter, 1);
    m_tools.place(host, layout);

    // A new period refilters the page. A month change in the calendar redoes the marks for that
    // month.
    connect(m_periods, &TPeriodPanel::periodChanged, this, &TIoBookFrm::showPage);
    connect(m_periods->calendar(), &TCalendarGrid::monthChanged, this, &TIoBookFrm::markCalendar);
    connect(m_groups, &TGroupPanel::fieldChanged, this, &TIoBookFrm::refreshGroups);
    // Any change in either table recomputes the totals bar.
    connect(m_data.Prof, &TDataSet::dataChanged, this, &TIoBookFrm::refreshSummary);
    connect(m_data.FixSave, &TDataSet::dataChanged, this, &TIoBookFrm::refreshSummary);
    // The combo indexes, the calendar width and the column widths are saved under the object names
    // set on those widgets.
    auto *state = new FormState(this, AppDir() + QStringLiteral("Orlipane.ini"), QStringLiteral("001"),
                            {QStringLiteral("cbGrpFld.ItemIndex"), QStringLiteral("cbChartType.ItemIndex"),
                             QStringLiteral("pnlCalendar.Width"), QStringLiteral("grdIncome.ColWidths"),
                             QStringLiteral("grdExpense.ColWidths"), QStringLiteral("grdFixSave.ColWidths")});
    // State is restored after the connections, so restored choices pass through the usual
    // handlers.
    state->restore();
    // The income tab became current when it was added, so switching to the expense tab emits
    // currentChanged. That runs the first showPage.
    m_pages->setCurrentWidget(m_expense);
}

TIoBookFrm::~TIoBookFrm()
{
    // The handlers are cut first, so the save and the filter reset below do not call
    // refreshSummary on a window being destroyed.
    disconnect(m_data.Prof, nullptr, this, nullptr);
    disconnect(m_data.FixSave, nullptr, this, nullptr);
    if (m_dirty)
        save();
    // The filter is switched off and cleared, leaving Prof showing every row after the window
    // closes.
    m_data.Prof->setFiltered(false);
    m_data.Prof->setFilter({});
}

void TIoBookFrm::buildActions()
{
    m_tools.add("btnReturn", QStringLiteral("Back"), this, &TIoBookFrm::back);
    m_tools.bar()->addSeparator();
    m_tools.add("btnNew", QStringLiteral("New"), this, &TIoBookFrm::newEntry);
    // The delete action is kept so updateDelete can enable it only when the table has records.
    m_delete = m_tools.add("btnDel", QStringLiteral("Delete"), this, &TIoBookFrm::deleteCurrent);
    m_save = m_tools.add("btnSave", QStringLiteral("Save"), this, &TIoBookFrm::save);
    // Save stays disabled until setDirty(true).
    m_save->setEnabled(false);
    m_tools.bar()->addSeparator();
    // The chart action is checkable; its state decides whether the group panel shows.
    m_chart = m_tools.addNamed("btnChart", QStringLiteral("Chart"));
    m_chart->setCheckable(true);
    connect(m_chart, &QAction::toggled, this, &TIoBookFrm::toggleGroups);
    m_tools.bar()->addSeparator();
    m_tools.add("btnReadIn", QStringLiteral("Import"), this, &TIoBookFrm::importFile);
    m_tools.add("btnExpCur", QStringLiteral("Export"), this, &TIoBookFrm::exportFile);
    m_tools.add("btnExpPdf", QStringLiteral("PDF"), this, &TIoBookFrm::exportPdf);
    m_tools.add("btnPreview", QStringLiteral("Preview"), this, &TIoBookFrm::preview);
    m_tools.add("btnPrint", QStringLiteral("Print"), this, &TIoBookFrm::print);
    m_tools.bar()->addSeparator();
    m_tools.add("btnHelp", QStringLiteral("Help"), this, &TIoBookFrm::help)->setShortcut(QKeySequence::HelpContents);
}

QTableView *TIoBookFrm::journalGrid(const char *name, Journal::Kind kind, const PickLists &lists)
{
    // Both journal grids share m_profModel, so each shows whatever rows the current filter leaves.
    QTableView *grid = newGrid(name, m_profModel, m_pages);
    arrangeColumns(grid, journalColumns(kind));
    auto *delegate = new TGridDelegate(grid);
    // The subject list depends on the kind; the other lists are the same for both journal grids.
    delegate->setList(QStringLiteral("sub"),
                      kind == Journal::Kind::Income ? lists.incomeSubjects : lists.expenseSubjects);
    delegate->setList(QStringLiteral("resub"), lists.accounts);
    delegate->setList(QStringLiteral("maker"), lists.makers);
    delegate->setList(QStringLiteral("Who"), lists.persons);
    delegate->setList(QStringLiteral("profcs"), lists.remarks);
    grid->setItemDelegate(delegate);
    // Any edit through the delegate marks the window dirty and enables Save.
    connect(delegate, &TGridDelegate::edited, this, [this] { setDirty(true); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, grid](int column) { sortBy(grid, column); });
    return grid;
}

void TIoBookFrm::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_profModel = new TDataSetModel(m_data.Prof, this);
    m_depositModel = new TDataSetModel(m_data.FixSave, this);
    // The lists are read once, so values entered later appear as choices only after the window is
    // opened again.
    const PickLists lists = PickLists::read(m_data);
    m_incomeGrid = journalGrid("grdIncome", Journal::Kind::Income, lists);
    m_expenseGrid = journalGrid("grdExpense", Journal::Kind::Expense, lists);
    m_depositGrid = newGrid("grdFixSave", m_depositModel, m_pages);
    arrangeColumns(m_depositGrid, DepositColumns);
    auto *deposits = new TGridDelegate(m_depositGrid);
    // The password column is drawn masked in the deposit grid.
    deposits->setMasked(QStringLiteral("password"));
    m_depositGrid->setItemDelegate(deposits);
    connect(deposits, &TGridDelegate::edited, this, [this] { setDirty(true); });
    connect(m_depositGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { sortBy(m_depositGrid, column); });

    // Each entry holds the address of the member to set, so the loop can create the page widgets
    // and store them.
    const struct
    {
        QWidget **page;
        QTableView *grid;
        const char *name;
        const char *caption;
    } pages[] = {{&m_income, m_incomeGrid, "tsIncome", "Income"},
                 {&m_expense, m_expenseGrid, "tsExpense", "Expense"},
                 {&m_deposit, m_depositGrid, "tsFixSave", "Fixed deposits"}};
    for (const auto &page : pages) {
        *page.page = new QWidget(m_pages);
        (*page.page)->setObjectName(QString::fromLatin1(page.name));
        auto *layout = new QVBoxLayout(*page.page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page.grid);
        m_pages->addTab(*page.page, QString::fromLatin1(page.caption));
    }
    // This is connected only after the tabs exist. Adding the first tab makes it current, and
    // showPage would then run before m_periods and m_groups are created.
    connect(m_pages, &QTabWidget::currentChanged, this, &TIoBookFrm::showPage);
}

QWidget *TIoBookFrm::buildTotals()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 2, 4, 2);
    const struct
    {
        QLabel **value;
        const char *label;
        const char *name;
        const char *caption;
    } totals[] = {{&m_count, "lblCount", "outCount", "Count:"},
                  {&m_sum, "lblSum", "outSum", "Sum:"},
                  {&m_average, "lblAverage", "outAverage", "Average:"}};
    for (const auto &total : totals) {
        // Each total has a caption label and a value label; the value labels are stored in
        // m_count, m_sum and m_average.
        auto *label = new QLabel(QString::fromLatin1(total.caption), bar);
        label->setObjectName(QString::fromLatin1(total.label));
        *total.value = new QLabel(bar);
        (*total.value)->setObjectName(QString::fromLatin1(total.name));
        (*total.value)->setMinimumWidth(90);
        (*total.value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
        layout->addWidget(*total.value);
    }
    layout->addStretch();
    return bar;
}

// The grid's model must be a TDataSetModel.
void TIoBookFrm::arrangeColumns(QTableView *grid, const QStringList &fields) const
{
    auto *model = qobject_cast<TDataSetModel *>(grid->model());
    QHeaderView *header = grid->horizontalHeader();
    // Every model column whose field is not in the list is hidden, with names compared ignoring
    // case.
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnHidden(column, !fields.contains(model->fieldName(column), Qt::CaseInsensitive));
    // The listed fields are then moved into list order. For example, if "profdate" is model column
    // 5, its section moves to visual place 0. A field the data set lacks is skipped.
    for (int place = 0; place < fields.size(); ++place) {
        const int column = model->dataSet()->fieldIndex(fields[place]);
        if (column >= 0)
            header->moveSection(header->visualIndex(column), place);
    }
}

bool TIoBookFrm::onDeposits() const
{
    return m_pages->currentWidget() == m_deposit;
}

Journal::Kind TIoBookFrm::kind() const
{
    // The deposit page also gives Expense here, so callers check onDeposits first.
    return m_pages->currentWidget() == m_income ? Journal::Kind::Income : Journal::Kind::Expense;
}

QTableView *TIoBookFrm::currentGrid() const
{
    if (onDeposits())
        return m_depositGrid;
    return kind() == Journal::Kind::Income ? m_incomeGrid : m_expenseGrid;
}

TGnTbl *TIoBookFrm::currentTable() const
{
    return onDeposits() ? m_data.FixSave : m_data.Prof;
}

void TIoBookFrm::showPage()
{
    // Grouping only applies to the journal, so the chart action and the panel are off on the
    // deposit page.
    m_chart->setEnabled(!onDeposits());
    m_groups->setVisible(m_chart->isChecked() && !onDeposits());
    if (!onDeposits()) {
        const QSignalBlocker blocker(m_data.Prof); // one summary after the filter, not one per step
        Journal::showPeriod(*m_data.Prof, kind(), m_periods->range());
    }
    // Prof is refreshed on every page, then the current table moves to its last record.
    m_data.Prof->refresh();
    currentTable()->last();
    // The grid scrolls to that record only when there is a current record.
    if (QTableView *grid = currentGrid(); currentTable()->recNo() >= 0)
        grid->scrollTo(grid->model()->index(currentTable()->recNo(), 0));
}

void TIoBookFrm::refreshSummary()
{
    Journal::Totals totals;
    if (onDeposits()) {
        totals = Deposits::totals(m_data);
    } else {
        totals = Journal::totals(m_data, kind(), m_periods->range());
        // The marks follow the month the calendar shows, not the chosen period.
        markCalendar(m_periods->calendar()->date().year(), m_periods->calendar()->date().month());
        refreshGroups();
    }
    m_count->setText(QString::number(totals.count));
    m_sum->setText(totals.sum.toGroupedString(2));
    m_average->setText(totals.average.toGroupedString(2));
    // Delete is re-enabled from the current table's record count.
    updateDelete();
}

void TIoBookFrm::markCalendar(int year, int month)
{
    TCnCalendar *calendar = m_periods->calendar();
    calendar->setMarkYear(year);
    calendar->setMarkMonth(month);
    // Old marks are cleared first so days from another month or kind do not carry over. The
    // deposit page shows no marks.
    calendar->clearMarkDays();
    if (!onDeposits()) {
        for (const int day : Journal::daysWithEntries(m_data, kind(), year, month))
            calendar->setMarkDay(day, true);
    }
    calendar->update();
}

void TIoBookFrm::refreshGroups()
{
    // A hidden panel is not regrouped. toggleGroups regroups once it is shown.
    if (m_groups->isVisible())
        m_groups->setRows(Grouping::rows(m_data, kind(), m_periods->range(), m_groups->field()));
}

void TIoBookFrm::updateDelete()
{
    m_delete->setEnabled(currentTable()->recordCount() > 0);
}

void TIoBookFrm::setDirty(bool dirty)
{
    m_dirty = dirty;
    m_save->setEnabled(dirty);
}

void TIoBookFrm::sortBy(QTableView *grid, int column)
{
    auto *model = qobject_cast<TDataSetModel *>(grid->model());
    // The data set is cast to TGnTbl; both Prof and FixSave are reached through TGnTbl pointers in
    // currentTable.
    Journal::sortFirstBy(*qobject_cast<TGnTbl *>(model->dataSet()), model->fieldName(column));
}

void TIoBookFrm::newEntry()
{
    TGnTbl *table = currentTable();
    // The sort order is cleared before the new row is appended.
    table->setIndexFieldNames({});
    // The new row gets the calendar's date. On the journal pages it also gets the page's kind.
    const bool added = onDeposits() ? Deposits::append(*table, m_periods->calendar()->date())
                                    : Journal::appendEntry(*table, kind(), m_periods->calendar()->date());
    if (!added)
        return;
    setDirty(true);
    QTableView *grid = currentGrid();
    // The cursor lands in the first text column, BankName or sub, on the new row.
    const int firstText = table->fieldIndex(onDeposits() ? u"BankName" : u"sub");
    const QModelIndex cell = grid->model()->index(table->recNo(), firstText);
    grid->setFocus();
    grid->setCurrentIndex(cell);
    grid->scrollTo(cell);
}

void TIoBookFrm::deleteCurrent()
{
    TGnTbl *table = currentTable();
    const QModelIndex cell = currentGrid()->currentIndex();
    // The record follows the grid's current cell. With no cell, or a row that cannot be reached,
    // nothing is deleted.
    if (!cell.isValid() || !table->setRecNo(cell.row()))
        return;
    const bool holds = onDeposits() ? Deposits::holdsAmount(*table) : Journal::holdsAmount(*table);
    // Only a row holding an amount asks first. A row whose amounts are all zero is removed at
    // once.
    if (holds && !AskOkCancel(LangStr(u"RealDelRecord")))
        return;
    if (table->remove())
        setDirty(true);
}

void TIoBookFrm::save()
{
    // FixSave is saved only after Prof saves, and the dirty flag clears only when both succeed.
    if (m_data.Prof->Save() && m_data.FixSave->Save())
        setDirty(false);
}

void TIoBookFrm::back()
{
    // Going back always saves, whether or not anything changed.
    save();
    closeModuleWindow(this);
}

void TIoBookFrm::toggleGroups(bool shown)
{
    // The panel is never shown on the deposit page, even when the action is checked.
    m_groups->setVisible(shown && !onDeposits());
    refreshGroups();
}

void TIoBookFrm::help()
{
    ShowHelpTopic(QStringLiteral("AccountBook"));
}

void TIoBookFrm::importFile()
{
    const QString path = QFileDialog::getOpenFileName(this, LangStr(u"SpecifyImpFileName"), QString(),
                                                      LangStr(u"TextFile") + QStringLiteral(" (*.csv *.txt)"));
    if (!path.isEmpty())
        importFrom(path);
}

bool TIoBookFrm::importFrom(const QString &path)
{
    QString error;
    // -1 stands for a failed import; otherwise it is the count of rows read in.
    int rows = -1;
    {
        const QSignalBlocker quiet(m_data.Prof); // one summary for the whole file, not one per row
        // As with a new entry, the page gives the kind and the calendar the day where the file has none.
        TableCsv::Prepare prepare;
        // On the deposit page no preparation is given.
        if (!onDeposits())
            prepare = [kind = kind(), day = calendar()->date()](TGnTbl &prof) {
                return Journal::prepareEntry(prof, kind, day);
            };
        rows = TableCsv::importFile(*m_data.Prof, path, &error, prepare);
    }
    // The refresh runs after the blocker has ended, once for the whole file.
    m_data.Prof->refresh();
    if (rows < 0) {
        ShowInfo(LangStr(u"TaskImportError") + error);
        return false;
    }
    setDirty(true);
    // showPage reapplies the period filter so the imported rows appear under the current page.
    showPage();
    // The language text carries a placeholder that receives the row count.
    ShowInfo(Language::withLineBreaks(Language::text(u"IoBookFrm", u"ImportedRows")).arg(rows));
    return true;
}

void TIoBookFrm::exportFile()
{
    const QString path = QFileDialog::getSaveFileName(this, LangStr(u"SpecifyExpFileName"),
                                                      LangStr(u"MyIoBook") + QStringLiteral(".csv"),
                                                      LangStr(u"TextFile") + QStringLiteral(" (*.csv)"));
    if (!path.isEmpty())
        exportTo(path);
}

bool TIoBookFrm::exportTo(const QString &path)
{
    // Every row goes out, whatever the page shows.
    const bool filtered = m_data.Prof->isFiltered();
    m_data.Prof->setFiltered(false);
    QString error;
    const bool written = TableCsv::exportFile(*m_data.Prof, path, &error);
    // The earlier filtering state is restored before any error is shown. The filter condition
    // itself was not touched, so the page keeps its rows.
    m_data.Prof->setFiltered(filtered);
    if (!written)
        ShowInfo(LangStr(u"TaskFileError") + error);
    return written;
}

ReportPrint::Builder TIoBookFrm::report() const
{
    // The deposit builder reads the totals when it runs.
    if (onDeposits())
        return [this] { return ListReport::build(*m_data.FixSave, IoBookReport::deposits(Deposits::totals(m_data))); };
    // The kind and range are captured now, so the report covers the page and period current when
    // the action fired. The totals are computed when the builder runs.
    return [this, kind = kind(), range = m_periods->range()] {
        return ListReport::build(*m_data.Prof, IoBookReport::journal(kind, range, Journal::totals(m_data, kind, range)));
    };
}

void TIoBookFrm::preview()
{
    ReportPrint::preview(report(), this);
}

void TIoBookFrm::print()
{
    ReportPrint::print(report(), this);
}

void TIoBookFrm::exportPdf()
{
    // The PDF takes the book's title and a default file name, and reports failures under the
    // TaskFileError text.
    ReportPrint::exportPdf(report(), LangStr(u"MyIoBook"), LangStr(u"MyIoBook") + QStringLiteral(".pdf"),
                           u"TaskFileError", this);
}

TCnCalendar *TIoBookFrm::calendar() const
{
    return m_periods->calendar();
}

ListRange TIoBookFrm::range() const
{
    return m_periods->range();
}
