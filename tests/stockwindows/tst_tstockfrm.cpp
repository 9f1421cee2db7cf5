/*
 * Drives the stock window and its entry dialogs against a fixture database. Each test seeds
 * accounts, quotes, cash and trades through StockWindowsFixture, then opens a TStockFrm through
 * the Window helper. It acts through tool bar actions, grid edits, mouse clicks and modal forms.
 * Results are read back from the widgets and also straight from the tables with SqlStmt, so a
 * check covers the path from the user's action to the stored rows. Modal dialogs are filled from a
 * zero-delay timer that fires inside the dialog's own event loop while trigger() is still blocked.
 */
#include "stockwindowsfixture.h"

#include "stockwindows/stockgridmodel.h"
#include "stockwindows/tactnomanform.h"
#include "stockwindows/tappstkform.h"
#include "stockwindows/tbuyinform.h"
#include "stockwindows/tcashmoveform.h"
#include "stockwindows/tinsstkform.h"
#include "stockwindows/tsaleoutform.h"
#include "stockwindows/tstkcashform.h"
#include "stockwindows/tstockcashpage.h"
#include "stockwindows/tstockfrm.h"
#include "stockwindows/tstockholdingspage.h"
#include "stockwindows/tstocktradepage.h"
#include "stockwindows/tvaluechart.h"
#include "stockwindows/tyearrecform.h"

#include "quoterefresher.h"

#include "language/languagefile.h"
#include "language/localize.h"
#include "storage/sqlstmt.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

// The stock window driven through its list, tool bar, grids and menus.
class TestTStockFrm : public QObject
{
    Q_OBJECT

private slots:
    void singleAccountOpensOnItsHoldings();
    void groupSelectionDisablesTheEntryButtons();
    void buyThroughTheToolBar();
    void modifyAndUndoThroughTheToolBar();
    void saleOpensBelowItsButton();
    void doubleClickingATradeRowTwiceShowsAllStocksAgain();
    void holdingColours_data();
    void holdingColours();
    void targetPriceReachesEveryAccountHoldingTheCode();
    void importReplacesTheAccountsTrades();
    void importWithABadLineChangesNothing();
    void emptiedCashCellStoresZero();
    void managerStoresTheCheckedAccountsNumber();
    void yearRecordShowsItsRate();
    void holdingsExportChartAndPdf();
    void everyCaptionIsInBothLanguageFiles_data();
    void everyCaptionIsInBothLanguageFiles();
    void holdingsScreenshot();

private:
    // Owns one stock window built on the fixture's data, with its settings file in the fixture
    // directory and the account name "tester". The window is localized, sized and shown, so
    // geometry, focus and mouse checks have real widgets to work on.
    struct Window
    {
        std::unique_ptr<TStockFrm> frm;
        explicit Window(StockWindowsFixture &f)
            : frm(std::make_unique<TStockFrm>(*f.data, nullptr, f.dir.filePath(QStringLiteral("Orlipane.ini")),
                                              QStringLiteral("tester")))
        {
            LocalizeForm(frm.get());
            frm->resize(1100, 700);
            frm->show();
        }
        TStockFrm *operator->() const { return frm.get(); }
        // Finds an action by object name among the window's children; findChild returns null when
        // no child has that name.
        QAction *action(const char *name) const { return frm->findChild<QAction *>(QString::fromLatin1(name)); }
    };

    // Adds account 2 and group 1 holding accounts 1 and 2, then buys 600001 in each: 1000 shares
    // at 10 plus a 41 fee in account 1 (10041), and 500 shares plus 20.5 in account 2 (5020.5).
    static void twoAccountsHolding(StockWindowsFixture &f)
    {
        f.account(2, QStringLiteral("招商"));
        f.group(1, QStringLiteral("汇总"), {1, 2});
        f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "11");
        f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
        f.trade(2, "2024.01.03", StockKinds::Buy, QStringLiteral("600001"), "10", 500, 0, "20.5", "0", "5020.5");
    }

    // Writes the text as UTF-8 to trades.csv in the fixture directory and returns its path, or an
    // empty string when the file cannot be opened.
    static QString writeFile(const StockWindowsFixture &f, const QString &text)
    {
        const QString path = f.dir.filePath(QStringLiteral("trades.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return path;
    }

    // Counts StkTrans rows matching a raw SQL condition; -1 means the query returned no row at
    // all.
    static qint64 count(const StockWindowsFixture &f, const QString &where)
    {
        SqlStmt select(f.data->handle(),
                       QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(f.data->StkTrans->sqlName(), where));
        return select.next() ? select.intValue(0) : -1;
    }
};

void TestTStockFrm::singleAccountOpensOnItsHoldings()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "11");
    f.cash(1, "2024.01.01", StockKinds::Deposit, "50000", "0");
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    f.add(f.data->YearRec, {{u"ActNo", 1}, {u"yyyy", QDate::currentDate().year()},
                            {u"InitNum", QVariant::fromValue(money("40000"))}});
    Window w(f);
    // With only the fixture's one account, the list selects it and the window opens on the
    // holdings tab, which sits at index 2.
    QCOMPARE(w->accountList()->currentItem()->text(), QStringLiteral("tester"));
    QCOMPARE(w->pages()->currentWidget(), static_cast<QWidget *>(w->holdingsPage()));
    QCOMPARE(w->pages()->tabText(2), QStringLiteral("持仓情况"));
    for (const char *name : {"FloatIoSum", "RealizedIo", "IoSum", "CurRealizedIo", "StkValueSum", "CurCash",
                             "NetValue", "TotalFundIn", "IoCurRate", "IoOldRate", "CurStockVal", "StockRate"})
        QVERIFY2(!w->holdingsPage()->figure(name)->text().isEmpty(), name);
    // Cash is the 50,000 deposit less the 10,041 buy: 50000 − 10041 = 39,959.00, shown with a
    // thousands separator and two decimals.
    QCOMPARE(w->holdingsPage()->figure("CurCash")->text(), QStringLiteral("39,959.00"));
    QCOMPARE(w->holdingsPage()->gridModel()->rowCount(), 1);
    for (const char *name : {"btnBuyIn", "btnSaleOut", "btnDecCash"})
        QVERIFY(w.action(name)->isEnabled());
}

void TestTStockFrm::groupSelectionDisablesTheEntryButtons()
{
    StockWindowsFixture f;
    twoAccountsHolding(f);
    Window w(f);
    w->selectItem(QStringLiteral("汇总"));
    // A group selection reports account number 0. With it, every entry action listed below is
    // disabled, while the holdings grid merges both accounts' 600001 lots into one row.
    QCOMPARE(w->book().selection().CurActNo(), 0);
    for (const char *name :
         {"btnBuyIn", "btnSaleOut", "btnInsStk", "btnAppStk", "btnCashStk", "btnIncCash", "btnDecCash", "mnYearRec"})
        QVERIFY2(!w.action(name)->isEnabled(), name);
    QCOMPARE(w->holdingsPage()->gridModel()->rowCount(), 1);
    // The group's import is refused with a word, not a guess at the account.
    emit w->tradePage()->importRequested();
    // The refusal shows as exactly one message collected by the fixture; picking a single account
    // then enables buying again.
    QCOMPARE(f.infos.size(), 1);
    w->selectItem(QStringLiteral("招商"));
    QVERIFY(w.action("btnBuyIn")->isEnabled());
}

void TestTStockFrm::buyThroughTheToolBar()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "10");
    f.cash(1, "2024.01.01", StockKinds::Deposit, "50000", "0");
    Window w(f);
    bool driven = false;
    // trigger() blocks in the modal dialog's event loop, so this zero-delay timer fires inside it
    // and fills the form; driven shows the lambda really ran before trigger() returned.
    QTimer::singleShot(0, this, [&] {
        auto *form = qobject_cast<TBuyInForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        // The form opens showing the account's available cash, here the whole 50,000 deposit.
        QCOMPARE(f.child<QLineEdit>(form, "edtLastCash")->text(), QStringLiteral("50,000.00"));
        auto *code = f.child<QComboBox>(form, "edtCode");
        QTest::keyClicks(code->lineEdit(), QStringLiteral("600001"));
        auto *shares = f.child<QSpinBox>(form, "edtVol");
        shares->setFocus();
        // Selecting the spin box text first makes the typed digits replace its value instead of
        // being appended.
        shares->selectAll();
        QTest::keyClicks(shares, QStringLiteral("1000"));
        QTest::mouseClick(f.child<QPushButton>(form, "btnOk"), Qt::LeftButton);
        driven = true;
    });
    w.action("btnBuyIn")->trigger();
    QVERIFY(driven);
    // 50000 − 1000 × 10 − 41 = 39,959.00. The 41 fee is stored raw as 410000, four implied
    // decimals, the same scale the import test relies on.
    QCOMPARE(w->holdingsPage()->figure("CurCash")->text(), QStringLiteral("39,959.00"));
    QCOMPARE(w->holdingsPage()->gridModel()->rowCount(), 1);
    QCOMPARE(w->book().holdingsGrid()->value(u"Vol").toLongLong(), 1000);
    QCOMPARE(count(f, QStringLiteral("Fee = 410000")), 1);
}

void TestTStockFrm::modifyAndUndoThroughTheToolBar()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "10");
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    Window w(f);
    // Modify is unavailable while the holdings page is current; the trigger below only works after
    // switching to the trade page.
    QVERIFY(!w.action("btnModify")->isEnabled());
    w->pages()->setCurrentWidget(w->tradePage());
    bool driven = false;
    QTimer::singleShot(0, this, [&] {
        auto *form = qobject_cast<TBuyInForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        // Modify reuses the buy form under an edit caption, with the stored 1000 shares preloaded.
        QCOMPARE(form->windowTitle(), QStringLiteral("修改 [买入登记]"));
        auto *shares = f.child<QSpinBox>(form, "edtVol");
        QCOMPARE(shares->value(), 1000);
        shares->setFocus();
        shares->selectAll();
        QTest::keyClicks(shares, QStringLiteral("500"));
        QTest::mouseClick(f.child<QPushButton>(form, "btnOk"), Qt::LeftButton);
        driven = true;
    });
    w.action("btnModify")->trigger();
    QVERIFY(driven);
    // The edit rewrites the one trade in place rather than adding a second row, and the holdings
    // grid follows with the new 500 shares.
    QCOMPARE(count(f, QStringLiteral("1 = 1")), 1);
    QCOMPARE(count(f, QStringLiteral("DVol = 500")), 1);
    QCOMPARE(w->book().holdingsGrid()->value(u"Vol").toLongLong(), 500);
    w.action("btnUndo")->trigger();
    // Undo leaves the trade table empty.
    QCOMPARE(count(f, QStringLiteral("1 = 1")), 0);
    QCOMPARE(f.infos.size(), 1); // asked first
}

void TestTStockFrm::saleOpensBelowItsButton()
{
    StockWindowsFixture f;
    Window w(f);
    const QWidget *button = w->toolBar()->widgetForAction(w.action("btnSaleOut"));
    QPoint opened;
    QTimer::singleShot(0, this, [&] {
        QWidget *form = QApplication::activeModalWidget();
        QVERIFY(form);
        // Only the dialog's position is recorded; closing it lets trigger() return.
        opened = form->pos();
        form->close();
    });
    w.action("btnSaleOut")->trigger();
    // The expected top-left is the sale button's bottom-left corner moved 4 pixels right and 4
    // down, mapped to global coordinates.
    QCOMPARE(opened, button->mapToGlobal(QPoint(4, button->height() + 4)));
}

void TestTStockFrm::doubleClickingATradeRowTwiceShowsAllStocksAgain()
{
    StockWindowsFixture f;
    twoAccountsHolding(f);
    f.trade(1, "2024.01.05", StockKinds::Buy, QStringLiteral("600002"), "5", 100, 0, "5", "0", "505");
    Window w(f);
    w->pages()->setCurrentWidget(w->tradePage());
    QTableView *grid = w->tradePage()->grid();
    // The trade page lists only the selected tester account's two trades, 600001 and 600002, and
    // not account 2's.
    QCOMPARE(grid->model()->rowCount(), 2);
    QVERIFY(w.action("btnModify")->isEnabled());
    const auto doubleClick = [grid] {
        // Column 4 of the first row is clicked once to make it current, then double-clicked. The
        // first double click narrows the stock filter to that row's code; the second restores
        // filter index 0 and both rows.
        const QPoint cell = grid->visualRect(grid->model()->index(0, 4)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    };
    doubleClick();
    QCOMPARE(w->tradePage()->stockFilter()->currentText().left(6), QStringLiteral("600001"));
    QCOMPARE(grid->model()->rowCount(), 1);
    doubleClick();
    QCOMPARE(w->tradePage()->stockFilter()->currentIndex(), 0);
    QCOMPARE(w->tradePage()->stockFilter()->currentText(), QStringLiteral("全部股票"));
    QCOMPARE(grid->model()->rowCount(), 2);
}

void TestTStockFrm::holdingColours_data()
{
    // Each row sets the quote's close against a mean price of exactly 10.000. The mean price cell
    // turns red only when the close is strictly above it, so break-even and below both stay black.
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("red");
    QTest::newRow("at break-even") << "10" << false;
    QTest::newRow("one cent above") << "10.01" << true;
    QTest::newRow("below") << "9.99" << false;
}

void TestTStockFrm::holdingColours()
{
    QFETCH(QString, close);
    QFETCH(bool, red);
    StockWindowsFixture f;
    // A code of no market pays no fee: its break-even price is what it cost.
    f.quote(QStringLiteral("300001"), QStringLiteral("测试"), qPrintable(close));
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("300001"), "10", 1000, 0, "0", "0", "10000");
    Window w(f);
    TStockGridModel *model = w->holdingsPage()->gridModel();
    QCOMPARE(model->rowCount(), 1);
    // 1000 shares bought for 10000 with no fees give 10000 / 1000 = 10.000, shown with three
    // decimals.
    const QModelIndex meanPrice = model->index(0, model->column(u"MeanPrice"));
    QCOMPARE(model->data(meanPrice).toString(), QStringLiteral("10.000"));
    const QColor colour = model->data(meanPrice, Qt::ForegroundRole).value<QBrush>().color();
    QCOMPARE(colour, red ? QColor(Qt::red) : QColor(Qt::black));
    const QModelIndex price = model->index(0, model->column(u"CurPrice"));
    // The current price cell has a fixed background colour, whatever the close is.
    QCOMPARE(model->data(price, Qt::BackgroundRole).value<QBrush>().color(), QColor(172, 253, 219));
}

void TestTStockFrm::targetPriceReachesEveryAccountHoldingTheCode()
{
    StockWindowsFixture f;
    twoAccountsHolding(f);
    Window w(f);
    w->selectItem(QStringLiteral("汇总")); // both accounts get their holdings rows
    w->selectItem(QStringLiteral("tester"));
    QTableView *grid = w->holdingsPage()->grid();
    auto *model = w->holdingsPage()->gridModel();
    const QModelIndex target = model->index(0, model->column(u"TargetPrice"));
    // Editing through the view's delegate and pressing Return commits 15 through the model, the
    // same way a user would.
    grid->setCurrentIndex(target);
    grid->edit(target);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("15"));
    QTest::keyClick(editor, Qt::Key_Return);
    grid->setCurrentIndex(model->index(0, model->column(u"StopPrice")));
    // Both accounts' holding rows for 600001 read back 15.00, while the quote table's close for
    // 600001 keeps its seeded 11.
    SqlStmt rows(f.data->handle(), QStringLiteral("SELECT ActNo, TargetPrice FROM %1 WHERE Code = '600001' ORDER BY ActNo")
                                       .arg(f.data->StkStock->sqlName()));
    QStringList seen;
    while (rows.next())
        seen << rows.value(0).toString() + u' ' + Money::fromRaw(rows.intValue(1)).toString(2);
    QCOMPARE(seen, (QStringList{QStringLiteral("1 15.00"), QStringLiteral("2 15.00")}));
    QVERIFY(f.data->Stock->locate(QStringLiteral("code"), QStringLiteral("600001")));
    QCOMPARE(f.data->Stock->value(u"close").value<Money>(), money("11"));
}

void TestTStockFrm::importReplacesTheAccountsTrades()
{
    StockWindowsFixture f;
    twoAccountsHolding(f);
    Window w(f);
    // A tab-separated file with four header lines, holding a buy of 1000 shares at 10 and a sale
    // of 100 at 12. The numbers include thousands separators, and the sale's amount 1,234.50 must
    // be stored as raw 12345000.
    const QString path = writeFile(
        f, QStringLiteral("我的股票记录\n账户\n\n类型\t日期\n"
                          "买入\t2024.03.01\t600003\t三号\t10\t1,000\t0\t41\t10,041.00\t10.082\t0.82%\t\t\n"
                          "卖出\t2024.03.05\t600003\t三号\t12\t0\t100\t5\t1,234.50\t10.09\t0.8%\t191\t18.9%\n"));
    // The import replaces account 1's trades: its 600001 buy is gone and both imported rows carry
    // the standard name shown. Account 2 keeps its own trade, and no message is raised.
    QVERIFY(w->importTrades(path));
    QCOMPARE(count(f, QStringLiteral("ActNo = 1")), 2);
    QCOMPARE(count(f, QStringLiteral("ActNo = 1 AND StdName = '默认' AND code = '600003'")), 2);
    QCOMPARE(count(f, QStringLiteral("ActNo = 1 AND DNum = 12345000")), 1);
    QCOMPARE(count(f, QStringLiteral("ActNo = 2")), 1);
    QVERIFY(f.infos.isEmpty());
}

void TestTStockFrm::importWithABadLineChangesNothing()
{
    StockWindowsFixture f;
    twoAccountsHolding(f);
    Window w(f);
    const QString good = QStringLiteral("买入\t2024.03.01\t600003\t三号\t10\t1000\t0\t41\t10041\t10.082\t0.82\t\t\n");
    // The file has four header lines, two good rows and then a row with an unreadable date, which
    // is the file's seventh line.
    const QString path = writeFile(f, QStringLiteral("a\nb\nc\nd\n") + good + good
                                          + QStringLiteral("买入\t2024.03.xx\t600003\t三号\t10\t1000\t0\t41\t10041\n"));
    QVERIFY(!w->importTrades(path));
    QCOMPARE(count(f, QStringLiteral("ActNo = 1")), 1);
    QCOMPARE(count(f, QStringLiteral("code = '600003'")), 0);
    QCOMPARE(f.infos.size(), 1);
    QVERIFY2(f.infos[0].contains(u"7"), qPrintable(f.infos[0]));
}

void TestTStockFrm::emptiedCashCellStoresZero()
{
    StockWindowsFixture f;
    f.cash(1, "2024.01.01", StockKinds::Deposit, "50000", "0");
    f.cash(1, "2024.01.02", StockKinds::Withdrawal, "0", "1000");
    Window w(f);
    w->pages()->setCurrentWidget(w->cashPage());
    QAbstractItemModel *model = w->cashPage()->grid()->model();
    auto *cash = static_cast<TStockGridModel *>(model);
    // Row 1 is the withdrawal: 1,000.00 in CNum and an empty DNum cell.
    QCOMPARE(model->data(model->index(1, cash->column(u"CNum"))).toString(), QStringLiteral("1,000.00"));
    QCOMPARE(model->data(model->index(1, cash->column(u"DNum"))).toString(), QString());
    // Clearing the cell is accepted and stores zero rather than NULL, which the count of NULL
    // cells over the whole cash table confirms.
    QVERIFY(model->setData(model->index(1, cash->column(u"CNum")), QString()));
    SqlStmt row(f.data->handle(), QStringLiteral("SELECT count(*) FROM %1 WHERE CNum IS NULL OR DNum IS NULL")
                                      .arg(f.data->StkCash->sqlName()));
    QVERIFY(row.next());
    QCOMPARE(row.intValue(0), 0);
    QVERIFY(model->setData(model->index(1, cash->column(u"DNum")), QStringLiteral("1,234.50")));
    // With DNum set to 1,234.50 and the withdrawal's 1,000 cleared, recomputing gives 50000 +
    // 1234.5 − 0 = 51,234.5 cash.
    w->book().btnPromptClick(QDateTime::currentDateTime());
    QCOMPARE(w->book().figures().cash(), money("51234.5"));
}

void TestTStockFrm::managerStoresTheCheckedAccountsNumber()
{
    StockWindowsFixture f;
    f.account(2, QStringLiteral("招商"));
    f.account(7, QStringLiteral("国泰"));
    f.group(1, QStringLiteral("汇总"), {});
    TActNoManForm form(*f.data);
    LocalizeForm(&form);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("证券账户管理"));
    QTableView *groups = form.groupGrid();
    groups->show();
    // Clicking the first group row lists every account as a candidate member, three in all, with
    // account 7 third.
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, groups->visualRect(groups->model()->index(0, 1)).center());
    QCOMPARE(form.members()->count(), 3);
    QListWidgetItem *third = form.members()->item(2);
    QCOMPARE(third->text(), QStringLiteral("国泰"));
    // Checking the box writes the membership at once. Group 1 then holds account number 7, not the
    // list position.
    third->setCheckState(Qt::Checked);
    SqlStmt rows(f.data->handle(), QStringLiteral("SELECT ActNo FROM %1 WHERE GrpNo = 1").arg(f.data->StkGrpAct->sqlName()));
    QVERIFY(rows.next());
    QCOMPARE(rows.intValue(0), 7);
    QVERIFY(!rows.next());
    // The account with rows cannot be deleted; the empty one can.
    f.cash(1, "2024.01.01", StockKinds::Deposit, "100", "0");
    // Account 1 now has a cash row, so its delete button stays disabled.
    form.accountGrid()->setCurrentIndex(form.accountGrid()->model()->index(0, 1));
    QVERIFY(!form.findChild<QPushButton *>(QStringLiteral("btnDelete"))->isEnabled());
    // Row 2 is account 7, which has no rows. Deleting it leaves two accounts and also removes its
    // group membership.
    form.accountGrid()->setCurrentIndex(form.accountGrid()->model()->index(2, 1));
    QVERIFY(form.findChild<QPushButton *>(QStringLiteral("btnDelete"))->isEnabled());
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnDelete")), Qt::LeftButton);
    QCOMPARE(f.data->StkAct->recordCount(), 2);
    QCOMPARE(f.data->StkGrpAct->recordCount(), 0);
}

void TestTStockFrm::yearRecordShowsItsRate()
{
    StockWindowsFixture f;
    f.add(f.data->YearRec, {{u"ActNo", 1}, {u"yyyy", 2023}, {u"EndNum", QVariant::fromValue(money("20000"))},
                            {u"IoSum", QVariant::fromValue(money("1000"))}});
    f.add(f.data->YearRec, {{u"ActNo", 2}, {u"yyyy", 2023}});
    f.select();
    {
        // The form shows only the selected account's 2023 row. Its rate is 1000 IoSum over 20000
        // EndNum, which gives 5.00%.
        TYearRecForm form(*f.data, f.book.selection());
        LocalizeForm(&form);
        form.show();
        auto *model = static_cast<TStockGridModel *>(form.grid()->model());
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->data(model->index(0, model->column(u"IoRate"))).toString(), QStringLiteral("5.00%"));
        QCOMPARE(model->headerData(model->column(u"IoRate"), Qt::Horizontal).toString(), QStringLiteral("盈利率"));
        // Add inserts a second row into the form's filtered view.
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
        QCOMPARE(model->rowCount(), 2);
    }
    // Once the form is destroyed, the year table's filter is lifted; it holds the two seeded rows
    // plus the added one.
    QVERIFY(!f.data->YearRec->isFiltered());
    QCOMPARE(f.data->YearRec->recordCount(), 3);
}

void TestTStockFrm::holdingsExportChartAndPdf()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "11");
    f.cash(1, "2024.01.01", StockKinds::Deposit, "50000", "0");
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    Window w(f);
    // The chart starts with two points for the seeded rows; the new deposit adds a third only
    // after refresh().
    QCOMPARE(w->holdingsPage()->chart()->pointCount(), 2);
    // A row added to a journal reaches the chart with the next refresh.
    f.cash(1, "2024.02.01", StockKinds::Deposit, "1000", "0");
    w->refresher()->refresh();
    QCOMPARE(w->holdingsPage()->chart()->pointCount(), 3);
    const QString csv = f.dir.filePath(QStringLiteral("holdings.csv"));
    QVERIFY(w->exportGrid(csv));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The export ends lines with CRLF and starts with a header row of column captions. Fields
    // containing the thousands separator are quoted, as in "10,041.00".
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    QVERIFY2(lines[0].startsWith(QStringLiteral("代码,名称,股数,仓位,成本金额")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(QStringLiteral("600001,")), qPrintable(lines[1]));
    QVERIFY(lines[1].contains(QStringLiteral("\"10,041.00\"")));
    const QString pdf = f.dir.filePath(QStringLiteral("holdings.pdf"));
    QVERIFY(w->printHoldings(pdf));
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // Only the PDF signature in the first four bytes is checked.
    QVERIFY(printed.read(4) == "%PDF");
}

void TestTStockFrm::everyCaptionIsInBothLanguageFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << QStringLiteral("English.ini");
    QTest::newRow("Chinese") << QStringLiteral("中文(中国).ini");
}

void TestTStockFrm::everyCaptionIsInBothLanguageFiles()
{
    QFETCH(QString, file);
    LanguageFile language;
    // Language files are read from the source tree named by ORLIPANE_SOURCE_DIR, once for each
    // data row.
    QVERIFY(language.load(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language/") + file));
    StockWindowsFixture f;
    f.select();
    Window w(f);
    // An empty joined list means the loaded file has no missing key for the main window's
    // captions.
    QCOMPARE(missingLanguageKeys(w.frm.get(), language).join(u' '), QString());
    // One shared entry context for account 1 builds every entry dialog, and the account manager
    // and year record forms join them, so their captions are checked too.
    const EntryContext context{*f.data, f.book, 1, Money(), std::nullopt, {}};
    const std::unique_ptr<QWidget> windows[] = {
        std::make_unique<TBuyInForm>(context),   std::make_unique<TSaleOutForm>(context),
        std::make_unique<TInsStkForm>(context),  std::make_unique<TAppStkForm>(context),
        std::make_unique<TStkCashForm>(context), std::make_unique<TIncCashForm>(context),
        std::make_unique<TDecCashForm>(context), std::make_unique<TActNoManForm>(*f.data),
        std::make_unique<TYearRecForm>(*f.data, f.book.selection())};
    for (const auto &window : windows)
        QCOMPARE(missingLanguageKeys(window.get(), language).join(u' '), QString());
}

void TestTStockFrm::holdingsScreenshot()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "11.2");
    f.quote(QStringLiteral("000002"), QStringLiteral("万科Ａ"), "8.1");
    // Two quotes, a fee standard row, a deposit and two buys fill the holdings grid, so the saved
    // image shows more than one row.
    f.fee(QStringLiteral("默认"), "2000.01.01", QStringLiteral("深圳Ａ股"), "1", "3", "0", "5");
    f.cash(1, "2024.01.01", StockKinds::Deposit, "100000", "0");
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 3000, 0, "73", "0", "30073");
    f.trade(1, "2024.01.03", StockKinds::Buy, QStringLiteral("000002"), "9", 2000, 0, "59", "0", "18059");
    Window w(f);
    QCOMPARE(w->windowTitle(), QStringLiteral("证券理财"));
    // The image is saved next to the test executable, and its path is logged.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/stockwindows-holdings-zh.png");
    QVERIFY(w->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

QTEST_MAIN(TestTStockFrm)
#include "tst_tstockfrm.moc"
