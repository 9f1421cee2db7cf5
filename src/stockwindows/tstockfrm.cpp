/*
 * Runs the portfolio module. The constructor builds the account list, the three pages, the tool
 * bar and menus, then a quote refresher whose hooks read the settings, the selection and whether
 * an entry window is open. Picking a list item selects it in the stock book, which drives the
 * holdings figures and, after journal changes, the value chart. Entry windows open modally through
 * runEntry, which raises m_entryOpen while they run and calls afterChange after a save to refresh
 * quotes and the trade sheet. Settings arrive through StockSettingsHost, are saved to the ini file
 * and handed to the book.
 */
#include "tstockfrm.h"

#include "stockmessages.h"
#include "tactnomanform.h"
#include "tappstkform.h"
#include "tbuyinform.h"
#include "tcashmoveform.h"
#include "tinsstkform.h"
#include "gridcolumns.h"
#include "gridexport.h"
#include "tradedcodes.h"
#include "tradeimport.h"
#include "tsaleoutform.h"
#include "tstkcashform.h"
#include "tstockcashpage.h"
#include "tstockholdingspage.h"
#include "tstocktradepage.h"
#include "tvaluechart.h"
#include "tyearrecform.h"

#include "quotedetection.h"
#include "quoterefresher.h"
#include "quotewriter.h"
#include "stocks/journaledit.h"
#include "stocks/portfoliotables.h"

#include "help/showhelp.h"
#include "language/enterastab.h"
#include "language/formstate.h"
#include "language/localize.h"
#include "language/messages.h"
#include "storage/askfilename.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TStockFrm::TStockFrm(Tdm &data, QMainWindow *host, const QString &iniPath, const QString &userName, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_host(host)
    , m_toolBar(new QToolBar(this))
    , m_iniPath(iniPath)
    , m_userName(userName)
    , m_settings(StockSettings::load(iniPath))
    , m_book(data)
{
    setObjectName(QStringLiteral("StockFrm"));
    setWindowTitle(objectName());
    // The book gets the portfolio settings and its two prompts, an information message and an
    // OK/Cancel question, before any selection is made.
    m_book.setSettings(m_settings.portfolio());
    m_book.setPrompts(StockPrompts{[](const QString &text) { ShowInfo(text); },
                                   [](const QString &question) { return AskOkCancel(question); }});
    m_toolBar->setObjectName(QStringLiteral("StockToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_accounts = new QListWidget(this);
    m_accounts->setObjectName(QStringLiteral("lstAccount"));
    // The list is filled now but left with no item selected; showEvent picks one.
    HandleStkAct();
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("outActName"));
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    // The refresh reports in the main window's first status panel, or below the pages.
    m_status = host ? host->findChild<QLabel *>(QStringLiteral("outPanel0")) : nullptr;
    if (!m_status) {
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("outStatus"));
    }
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_cash = new TStockCashPage(data, m_pages);
    m_trade = new TStockTradePage(data, m_book, m_pages);
    m_holdings = new TStockHoldingsPage(data, m_book, m_pages);
    for (QWidget *page : {static_cast<QWidget *>(m_cash), static_cast<QWidget *>(m_trade),
                          static_cast<QWidget *>(m_holdings)})
        m_pages->addTab(page, page->objectName());
    m_pages->setCurrentWidget(m_holdings);
    buildToolBar();
    buildMenus();

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_name);
    rightLayout->addWidget(m_pages, 1);
    // The status label goes under the pages only when it is the fallback made here, not the main
    // window's panel.
    if (m_status->parent() == this)
        rightLayout->addWidget(m_status);
    auto *split = new QSplitter(this);
    split->setObjectName(QStringLiteral("splAccounts"));
    split->addWidget(m_accounts);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({160, 800});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // Without a host the tool bar sits at the top of this window's own layout.
    if (host)
        host->addToolBar(Qt::TopToolBarArea, m_toolBar);
    else
        layout->addWidget(m_toolBar);
    layout->addWidget(split, 1);
    installEnterAsTab(this);

    // The quote writer starts with the codes traded so far; entry windows and imports add new
    // codes to it.
    m_quoteWriter = std::make_unique<QuoteWriter>(data, tradedCodes(data));
    // The hooks, in order, give the quote source from three settings; true when no entry window is
    // open, the selection's account filter is non-empty and a list item is current; true when an
    // entry window is open or either journal is not browsing; a sink for status text; a step that
    // recomputes the book's prompts at the current time and shows the figures; and today's date.
    QuoteRefresher::Hooks hooks{
        [this] {
            return QuoteRefresher::Source{m_settings.value(QStringLiteral("DataSourceType")),
                                          m_settings.value(QStringLiteral("DataSourcePath")),
                                          m_settings.value(QStringLiteral("btnIfAuto"))};
        },
        [this] { return !m_entryOpen && !m_book.selection().CurActFilter().isEmpty() && m_accounts->currentItem(); },
        [this] {
            return m_entryOpen || m_data.StkTrans->state() != TDataSet::State::Browse
                   || m_data.StkCash->state() != TDataSet::State::Browse;
        },
        [this](const QString &text) {
            if (m_status)
                m_status->setText(text);
        },
        [this] {
            m_book.btnPromptClick(QDateTime::currentDateTime());
            showFigures();
        },
        [] { return QDate::currentDate(); },
    };
    m_refresher = new QuoteRefresher(*data.Stock, *m_quoteWriter, std::move(hooks), this);

    // The stored state covers three grids' column widths and one panel height.
    m_state = new FormState(this, iniPath, QStringLiteral("000"),
                            {QStringLiteral("DBGrid1.ColWidths"), QStringLiteral("DBGrid3.ColWidths"),
                             QStringLiteral("DBGrid4.ColWidths"), QStringLiteral("clspanel.Height")});
    // Any change to either journal marks the chart for redrawing the next time figures are shown.
    for (TGnTbl *journal : {data.StkTrans, data.StkCash})
        connect(journal, &TDataSet::dataChanged, this, [this] { m_chartStale = true; });
    connect(m_accounts, &QListWidget::currentRowChanged, this, &TStockFrm::itemSelected);
    connect(m_accounts, &QListWidget::itemDoubleClicked, this, &TStockFrm::manageAccounts);
    // Switching to the trade page reloads it and enables Modify and Undo.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (m_pages->currentWidget() == m_trade)
            TranSheetShow();
    });
    connect(m_trade, &TStockTradePage::importRequested, this, &TStockFrm::askImport);
    connect(m_holdings, &TStockHoldingsPage::importRequested, this, &TStockFrm::askImport);
    // Choosing a code on the holdings page loads that code's trades into the trade page.
    connect(m_holdings, &TStockHoldingsPage::codeChosen, this, [this](const QString &code, const QString &name) {
        m_trade->showCode(code, name);
        TranSheetShow();
    });
}

// The QPointer is null if the host already deleted the tool bar, and deleting null does nothing.
TStockFrm::~TStockFrm()
{
    // The tool bar lives in the main window; it goes with this window.
    delete m_toolBar.data();
    // The grids go before the book whose holdings they show.
    delete m_pages;
}

QAction *TStockFrm::toolAction(const char *name, void (TStockFrm::*slot)())
{
    // The object name is also what TranSheetShow and runEntry look the action up by.
    auto *action = new QAction(QString::fromLatin1(name), this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    m_toolBar->addAction(action);
    return action;
}

void TStockFrm::buildToolBar()
{
    toolAction("btnReturn", &TStockFrm::closeWindow);
    toolAction("btnRefresh", &TStockFrm::btnRefreshClick);
    m_toolBar->addSeparator();
    // These seven actions are enabled and disabled together when the selection changes.
    m_entryActions = {toolAction("btnBuyIn", &TStockFrm::btnBuyInClick),
                      toolAction("btnSaleOut", &TStockFrm::btnSaleOutClick),
                      toolAction("btnInsStk", &TStockFrm::btnInsStkClick),
                      toolAction("btnAppStk", &TStockFrm::btnAppStkClick),
                      toolAction("btnCashStk", &TStockFrm::btnCashStkClick),
                      toolAction("btnIncCash", &TStockFrm::btnIncCashClick),
                      toolAction("btnDecCash", &TStockFrm::btnDecCashClick)};
    m_toolBar->addSeparator();
    // Modify and Undo stay disabled until the trade sheet is first shown.
    toolAction("btnModify", &TStockFrm::btnModifyClick)->setEnabled(false);
    toolAction("btnUndo", &TStockFrm::btnUndoClick)->setEnabled(false);
    m_toolBar->addSeparator();
    toolAction("btnOption", &TStockFrm::btnOptionClick);
    toolAction("btnExport", &TStockFrm::btnExportClick);
    toolAction("btnPdf", &TStockFrm::btnPdfClick);
    m_toolBar->addSeparator();
    QAction *help = toolAction("btnHelp", &TStockFrm::help);
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The help action is also added to this widget so its shortcut works while focus is here, even
    // when the tool bar lives in the main window.
    addAction(help);
}

void TStockFrm::buildMenus()
{
    QMenu *menu = popupMenu(m_accounts, "outAccountMenu");
    menu->addAction(QStringLiteral("pmManage"), this, &TStockFrm::manageAccounts)
        ->setObjectName(QStringLiteral("pmManage"));
    m_yearRec = menu->addAction(QStringLiteral("mnYearRec"), this, &TStockFrm::yearRecords);
    m_yearRec->setObjectName(QStringLiteral("mnYearRec"));
}

void TStockFrm::closeWindow()
{
    // The MDI frame closes with the window it holds.
    if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

void TStockFrm::btnOptionClick()
{
    // The main window's command: the options window finds this window open and shows its page.
    if (QAction *options = m_host ? m_host->findChild<QAction *>(QStringLiteral("mnOption")) : nullptr)
        options->trigger();
}

void TStockFrm::setStockSettings(const StockSettings &settings)
{
    m_settings = settings;
    m_settings.save(m_iniPath);
    m_book.setSettings(m_settings.portfolio());
    // Costs and fees may follow other rules now.
    if (m_accounts->currentItem()) {
        m_book.btnPromptClick(QDateTime::currentDateTime());
        showFigures();
    }
}

QString TStockFrm::findQuoteSource() const
{
    return QuoteDetection::findOnThisMachine();
}

void TStockFrm::quoteSourceChanged()
{
    m_refresher->sourceChanged(QDateTime::currentDateTime());
}

void TStockFrm::help()
{
    ShowHelpTopic(QStringLiteral("Stocks"));
}

void TStockFrm::HandleStkAct()
{
    // A failed lookup leaves the list empty.
    const QStringList names = PortfolioTables::HandleStkAct(m_data, m_userName).value_or(QStringList());
    // Signals are blocked so that clearing and refilling the list does not run itemSelected.
    const QSignalBlocker blocker(m_accounts);
    m_accounts->clear();
    m_accounts->addItems(names);
    m_accounts->setCurrentRow(-1);
}

void TStockFrm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_state->restore();
    // A selection already made, or an empty list, is left alone. Otherwise the item whose text
    // matches the caption is chosen, or the first item when none matches.
    if (m_accounts->currentRow() >= 0 || m_accounts->count() == 0)
        return;
    const QList<QListWidgetItem *> named = m_accounts->findItems(m_name->text(), Qt::MatchExactly);
    m_accounts->setCurrentItem(named.isEmpty() ? m_accounts->item(0) : named.first());
}

void TStockFrm::closeEvent(QCloseEvent *event)
{
    // The window state, the settings and the tables are saved in that order before the close goes
    // on.
    m_state->store();
    m_settings.save(m_iniPath);
    PortfolioTables::saveOnClose(m_data);
    QWidget::closeEvent(event);
}

void TStockFrm::selectItem(const QString &name)
{
    const QList<QListWidgetItem *> found = m_accounts->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty())
        m_accounts->setCurrentItem(found.first());
}

void TStockFrm::itemSelected()
{
    QListWidgetItem *item = m_accounts->currentItem();
    if (!item)
        return;
    m_name->setText(item->text());
    m_chartStale = true;
    m_book.selectItem(item->text(), QDateTime::currentDateTime());
    // Entries and year records need one account: a selection whose CurActNo is 0 disables them.
    const bool single = m_book.selection().CurActNo() != 0;
    for (QAction *action : m_entryActions)
        action->setEnabled(single);
    m_yearRec->setEnabled(single);
    showFigures();
    // The trade page is reloaded only if it is showing; otherwise the tab switch reloads it.
    if (m_pages->currentWidget() == m_trade)
        m_trade->showTrans();
}

void TStockFrm::showFigures()
{
    m_holdings->showFigures(m_book.labels());
    // The chart values holdings at trade prices: a price refresh leaves it as it was.
    if (m_chartStale) {
        m_holdings->chart()->showHistory(m_data, m_book.selection());
        m_chartStale = false;
    }
}

void TStockFrm::TranSheetShow()
{
    // The actions are children of this window, made by toolAction, so the lookup finds them
    // wherever the tool bar sits.
    findChild<QAction *>(QStringLiteral("btnModify"))->setEnabled(true);
    findChild<QAction *>(QStringLiteral("btnUndo"))->setEnabled(true);
    m_trade->showTrans();
}

void TStockFrm::afterChange()
{
    m_refresher->refresh();
    TranSheetShow();
}

void TStockFrm::btnRefreshClick()
{
    m_refresher->refresh();
}

template <typename Form>
bool TStockFrm::runEntry(std::optional<ModifyPrefill> modify, const char *below)
{
    // The cash balance is read once, when the window opens, and passed to the form with the
    // account number.
    const Money balance = m_book.figures().cash();
    const bool modifying = modify.has_value();
    // The last context member lets a form add a traded code to the quote writer.
    Form form(EntryContext{m_data, m_book, m_book.selection().CurActNo(), balance, std::move(modify),
                           [this](const QString &code) { m_quoteWriter->addTradedCode(code); }},
              this);
    LocalizeForm(&form);
    if (modifying)
        form.markModifying();
    if (QWidget *button = below ? m_toolBar->widgetForAction(findChild<QAction *>(QString::fromLatin1(below))) : nullptr)
        form.move(button->mapToGlobal(QPoint(4, button->height() + 4)));
    // m_entryOpen is true only while the modal window runs, and the refresher hooks read it.
    m_entryOpen = true;
    form.exec();
    m_entryOpen = false;
    // A modify run refreshes even when the form reports no save; the return value is still the
    // form's own.
    if (form.saved() || modifying)
        afterChange();
    return form.saved();
}

void TStockFrm::btnBuyInClick()
{
    // Buying needs a single account; itemSelected disables the entry buttons when there is none.
    if (m_book.selection().CurActNo() == 0) {
        ShowInfo(stockMsg(u"SelectOneAccount"));
        return;
    }
    runEntry<TBuyInForm>();
}

void TStockFrm::btnSaleOutClick()
{
    runEntry<TSaleOutForm>(std::nullopt, "btnSaleOut");
}

void TStockFrm::btnInsStkClick()
{
    runEntry<TInsStkForm>();
}

void TStockFrm::btnAppStkClick()
{
    runEntry<TAppStkForm>();
}

void TStockFrm::btnCashStkClick()
{
    runEntry<TStkCashForm>(std::nullopt, "btnCashStk");
}

void TStockFrm::btnIncCashClick()
{
    runEntry<TIncCashForm>();
}

void TStockFrm::btnDecCashClick()
{
    runEntry<TDecCashForm>(std::nullopt, "btnDecCash");
}

void TStockFrm::btnModifyClick()
{
    std::optional<ModifyPrefill> fill = modifyPrefill(m_data);
    // There is nothing to modify without a prefill or without a single account selected.
    if (!fill || m_book.selection().CurActNo() == 0)
        return;
    // Only the five entry windows listed here take a prefill; any other form value does nothing.
    switch (fill->form) {
    case EntryForm::BuyIn:
        runEntry<TBuyInForm>(std::move(fill));
        break;
    case EntryForm::SaleOut:
        runEntry<TSaleOutForm>(std::move(fill));
        break;
    case EntryForm::InsStk:
        runEntry<TInsStkForm>(std::move(fill));
        break;
    case EntryForm::AppStk:
        runEntry<TAppStkForm>(std::move(fill));
        break;
    case EntryForm::StkCash:
        runEntry<TStkCashForm>(std::move(fill));
        break;
    }
}

void TStockFrm::btnUndoClick()
{
    UndoOutcome outcome;
    // Undo works on the page shown. The trade page undoes a trade and the cash page a cash row,
    // each saved only when a row was deleted. On any other page it only asks for a rebuild, which
    // runs a quote refresh.
    if (m_pages->currentWidget() == m_trade) {
        outcome = m_book.undoTrade();
        if (outcome.deleted)
            m_data.StkTrans->Save();
        TranSheetShow();
    } else if (m_pages->currentWidget() == m_cash) {
        outcome = m_book.undoCash();
        if (outcome.deleted)
            m_data.StkCash->Save();
    } else {
        outcome.rebuild = true;
    }
    if (outcome.rebuild)
        m_refresher->refresh();
}

void TStockFrm::manageAccounts()
{
    TActNoManForm form(m_data, this);
    LocalizeForm(&form);
    form.exec();
    // The list is refilled afterwards, which leaves no item selected.
    HandleStkAct();
}

void TStockFrm::yearRecords()
{
    if (m_book.selection().CurActNo() == 0)
        return;
    TYearRecForm form(m_data, m_book.selection(), this);
    LocalizeForm(&form);
    form.exec();
}

void TStockFrm::askImport()
{
    // Import needs a current list item with a single account; a cancelled file dialog returns an
    // empty path and nothing happens.
    if (!m_accounts->currentItem())
        return;
    if (m_book.selection().CurActNo() == 0) {
        ShowInfo(stockMsg(u"ImportNeedsAccount"));
        return;
    }
    const QString path = AskFileName(stockMsg(u"ImportFileName"), stockMsg(u"ImportTitle"),
                                     stockMsg(u"ImportFilter"), QStringLiteral("csv"), this);
    if (!path.isEmpty())
        importTrades(path);
}

bool TStockFrm::importTrades(const QString &path)
{
    const int actNo = m_book.selection().CurActNo();
    QFile file(path);
    // A selection with no single account, or a file that will not open, is reported with the path,
    // and nothing changes.
    if (actNo == 0 || !file.open(QIODevice::ReadOnly)) {
        ShowInfo(stockMsg(u"ImportUnreadable") + path);
        return false;
    }
    // The bytes are decoded by GbText, and the whole file is parsed before any trade is replaced.
    const TradeImport::Parsed parsed = TradeImport::parse(GbText::decodeFileText(file.readAll()), actNo);
    if (parsed.badLine != 0) {
        // The message is filled with the first bad line's number, counted from 1, and its text.
        ShowInfo(stockMsg(u"ImportBadLine").arg(parsed.badLine).arg(parsed.badText));
        return false;
    }
    const bool replaced = TradeImport::replaceTrades(m_data, actNo, parsed.rows);
    // The codes are handed to the quote writer whatever replaceTrades returned.
    for (const TradeEntry &row : parsed.rows)
        m_quoteWriter->addTradedCode(row.code);
    TranSheetShow();
    return replaced;
}

void TStockFrm::btnExportClick()
{
    // The suggested file name is the current tab's caption with .csv.
    const QString path = QFileDialog::getSaveFileName(this, stockMsg(u"ExportTitle"),
                                                      m_pages->tabText(m_pages->currentIndex()) + QStringLiteral(".csv"),
                                                      stockMsg(u"ImportFilter") + QStringLiteral(" (*.csv)"));
    if (!path.isEmpty())
        exportGrid(path);
}

bool TStockFrm::exportGrid(const QString &path)
{
    // The cash or trade grid when its page shows, the holdings grid otherwise.
    QTableView *grid = m_pages->currentWidget() == m_cash    ? m_cash->grid()
                       : m_pages->currentWidget() == m_trade ? m_trade->grid()
                                                             : m_holdings->grid();
    QList<int> columns;
    // Columns are taken in their on-screen order, and hidden ones are left out. For example, if
    // the user dragged logical column 3 to the front, visual 0 maps to 3 and the file starts with
    // it.
    for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
        const int column = grid->horizontalHeader()->logicalIndex(visual);
        if (!grid->isColumnHidden(column))
            columns << column;
    }
    QString error;
    if (GridExport::writeFile(path, GridExport::csv(*grid->model(), columns), &error))
        return true;
    ShowInfo(stockMsg(u"ExportFailed") + error);
    return false;
}

void TStockFrm::btnPdfClick()
{
    // The PDF is always of the holdings page, whatever tab is shown, so its caption names the
    // file.
    const QString path = QFileDialog::getSaveFileName(this, stockMsg(u"PdfTitle"),
                                                      m_pages->tabText(m_pages->indexOf(m_holdings))
                                                          + QStringLiteral(".pdf"),
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty())
        printHoldings(path);
}

bool TStockFrm::printHoldings(const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowInfo(stockMsg(u"ExportFailed") + path);
        return false;
    }
    // The page as it stands on screen, the account's name above it, scaled to the paper.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The name's baseline sits one ascent below the top, so the text lies inside the page.
    painter.drawText(page.topLeft() + QPoint(0, painter.fontMetrics().ascent()), m_name->text());
    const QSize size = m_holdings->size();
    // The scale fits both width and height, with two text lines kept free on top. For example, a
    // 6000 by 4000 page with 100-pixel lines and a 1000 by 700 widget gives min(6.0, 3800/700 ≈
    // 5.43) ≈ 5.43.
    const double scale = std::min(double(page.width()) / size.width(),
                                  double(page.height() - 2 * painter.fontMetrics().height()) / size.height());
    // The shift comes before scaling, so it is in page pixels and clears the name.
    painter.translate(0, 2 * painter.fontMetrics().height());
    painter.scale(scale, scale);
    m_holdings->render(&painter);
    // The result of end() is returned, so failing to finish the file counts as failure.
    return painter.end();
}
