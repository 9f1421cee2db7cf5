/*
 * Drives the options dialog's stock page against a stock window that a fixture builds over a
 * temporary data folder. It checks what the page shows, what Close hands back and stores, what
 * Escape leaves alone, quote-program detection under the Wine prefix, fee-grid edits and captions
 * in both languages. The fixture points WINEPREFIX at its own temporary folder and collects shown
 * messages. It replaces the fee schedule with one known row and writes stock settings to the ini
 * file before building the stock window, so the window reads them. Each test makes a fresh fixture
 * and opens the dialog through options().
 */
#include "../addressbook/addrfixture.h"

#include "language/languagefile.h"
#include "language/localize.h"
#include "language/messages.h"
#include "options/stockoptionspage.h"
#include "options/tsetoptionfrm.h"
#include "quotedetection.h"
#include "quoterefresher.h"
#include "stocks/portfoliotables.h"
#include "stockwindows/tstockfrm.h"
#include "storage/datasetmodel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Finds a named child of type T below the window, or null when none has that name.
template <typename T = QWidget>
T *child(const QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

void click(const QWidget *window, const char *name)
{
    auto *button = child<QAbstractButton>(window, name);
    QVERIFY2(button, name);
    // Clicks four pixels in from the left at half height rather than at the widget's centre, which
    // QTest uses when no point is given.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// A user with the shared archive, the portfolio tables, one fee row, stock settings
// already stored, a Wine prefix of his own and the stock window open.
struct StockOptionsFixture : AddrFixture
{
    // Temporary folder used as the Wine prefix. Default quote folders are derived from it, and
    // detection only finds what a test creates under it.
    QTemporaryDir wine;
    // The caller's WINEPREFIX, put back by the destructor.
    QByteArray savedPrefix = qgetenv("WINEPREFIX");
    std::unique_ptr<TStockFrm> stock;
    // Text of each message shown through the message handler, in the order shown.
    QStringList shown;

    StockOptionsFixture()
    {
        qputenv("WINEPREFIX", wine.path().toLocal8Bit());
        // Collects each message's text into shown; no question handler is set.
        setMessageHandlers([this](const QString &, const QString &text) { shown << text; }, {});
        // Creates the portfolio tables for the user tester, the same user the stock window below
        // is opened for.
        QVERIFY(PortfolioTables::HandleStkAct(*data, QStringLiteral("tester")));
        // One known rate in place of the shipped schedule, so the fee below is exact.
        TGnTbl *fees = data->FeeLists;
        // Removes from the first row until the table is empty, so exactly one fee row remains
        // after the append.
        fees->first();
        while (fees->recordCount() > 0)
            QVERIFY(fees->remove());
        fees->append();
        fees->setValue(u"StdName", QStringLiteral("默认"));
        fees->setValue(u"ActDate", QDate(2000, 1, 1));
        fees->setValue(u"Type", QStringLiteral("上海Ａ股"));
        fees->setValue(u"StampTaxRate", QVariant::fromValue(Money::fromString(QStringLiteral("1")).value()));
        fees->setValue(u"StdFeeRate", QVariant::fromValue(Money::fromString(QStringLiteral("3")).value()));
        fees->setValue(u"MinFee", QVariant::fromValue(Money::fromString(QStringLiteral("5")).value()));
        fees->post();
        // Settings live in group 000 of the ini file in the fixture's folder. They are synced
        // before the stock window is built, so it reads them.
        QSettings stored(iniPath(), QSettings::IniFormat);
        stored.beginGroup(QStringLiteral("000"));
        stored.setValue(QStringLiteral("DataSourceType"), QStringLiteral("大智慧"));
        stored.setValue(QStringLiteral("DataSourcePath"), QStringLiteral("/srv/quotes/DZH"));
        stored.setValue(QStringLiteral("AvgCost"), QStringLiteral("SumCost"));
        stored.setValue(QStringLiteral("cbMinFee"), QStringLiteral("1"));
        // Stored as its own name rather than as 1; the page test expects this box unchecked.
        stored.setValue(QStringLiteral("btnIfAuto"), QStringLiteral("btnIfAuto"));
        stored.sync();
        stock = std::make_unique<TStockFrm>(*data, nullptr, iniPath(), QStringLiteral("tester"));
        stock->show();
    }
    ~StockOptionsFixture()
    {
        // The stock window goes first, while the message handlers and the base fixture's data
        // still exist; base members are destroyed after this body.
        stock.reset();
        setMessageHandlers({}, {});
        // An empty saved value, whether unset or set to nothing, ends with WINEPREFIX removed.
        if (savedPrefix.isEmpty())
            qunsetenv("WINEPREFIX");
        else
            qputenv("WINEPREFIX", savedPrefix);
    }

    [[nodiscard]] QString iniPath() const { return dir.filePath(QStringLiteral("Orlipane.ini")); }

    [[nodiscard]] QString stored(const char *name) const
    {
        // A new QSettings reads the file afresh, so the value is what was written to disk.
        QSettings file(iniPath(), QSettings::IniFormat);
        return file.value(QStringLiteral("000/") + QString::fromLatin1(name)).toString();
    }

    [[nodiscard]] std::unique_ptr<TSetOptionFrm> options() const
    {
        // Passing the stock window gives the dialog its stock page; without it the page is absent,
        // as noStockWindowNoStockPage checks.
        auto window = std::make_unique<TSetOptionFrm>(*data, nullptr, stock.get());
        LocalizeForm(window.get());
        window->resize(900, 640);
        window->show();
        auto *pages = child<QTabWidget>(window.get(), "PageControl1");
        // The tests act on the stock page's widgets, so that page is made current.
        pages->setCurrentWidget(window->stockPage());
        return window;
    }
};

} // namespace

// The options window's stock page, driven as a user would, against an open stock window.
class TestStockOptions : public QObject
{
    Q_OBJECT

private slots:
    void init() { useLanguage(ChineseLanguage); }

    void noStockWindowNoStockPage();
    void pageShowsTheStockWindowsSettings();
    void closeGivesTheSettingsBack();
    void escapeLeavesTheStockWindowsSettings();
    void findOnThisMachine();
    void nothingFoundKeepsTheChoice();
    void feeEditsReachCalFee();
    void overlongFeeStandardIsRefused();
    void stockWindowOpensTheOptions();
    void captionsInBothLanguages_data();
    void captionsInBothLanguages();
    void screenshot();
};

void TestStockOptions::noStockWindowNoStockPage()
{
    AddrFixture f;
    TSetOptionFrm window(*f.data, nullptr);
    // Without a stock window the dialog keeps only its two general pages.
    QVERIFY(!window.stockPage());
    QVERIFY(!child(&window, "StockSheet"));
    QCOMPARE(child<QTabWidget>(&window, "PageControl1")->count(), 2);
}

void TestStockOptions::pageShowsTheStockWindowsSettings()
{
    StockOptionsFixture f;
    const auto window = f.options();
    // Each control shows the value stored by the fixture, or the page's own default when nothing
    // was stored.
    QCOMPARE(child<QComboBox>(window.get(), "DataSourceType")->currentText(), QStringLiteral("大智慧"));
    QCOMPARE(child<QComboBox>(window.get(), "DataSourcePath")->currentText(), QStringLiteral("/srv/quotes/DZH"));
    QVERIFY(child<QRadioButton>(window.get(), "rbSumCost")->isChecked());
    QVERIFY(child<QCheckBox>(window.get(), "cbMinFee")->isChecked());
    QVERIFY(!child<QCheckBox>(window.get(), "btnIfAuto")->isChecked());     // stored as its own name
    QVERIFY(!child<QCheckBox>(window.get(), "cbCalcBy100")->isChecked());   // never stored
    QVERIFY(child<QCheckBox>(window.get(), "chkUseInteli")->isChecked());   // default "1"
    // Neither span was stored, so 7 and 2 are the page's defaults.
    QCOMPARE(child<QSpinBox>(window.get(), "BackSpan")->value(), 7);
    QCOMPARE(child<QSpinBox>(window.get(), "ReStartSpan")->value(), 2);
    // The default folders lie on the Wine prefix's drive C, in the programs' order.
    auto *paths = child<QComboBox>(window.get(), "DataSourcePath");
    const QStringList defaults = QuoteDetection::defaultFolders(f.wine.path());
    QCOMPARE(paths->count(), defaults.size());
    // Item 15 must match too, which checks the order and not only the count.
    QCOMPARE(paths->itemText(15), defaults.at(15));
    QVERIFY(paths->itemText(0).startsWith(f.wine.filePath(QStringLiteral("dosdevices/c:/"))));
}

void TestStockOptions::closeGivesTheSettingsBack()
{
    StockOptionsFixture f;
    const auto window = f.options();
    auto *type = child<QComboBox>(window.get(), "DataSourceType");
    type->setFocus();
    QTest::keyClick(type, Qt::Key_Down); // 大智慧 → 通达信超强版
    QCOMPARE(type->currentText(), QStringLiteral("通达信超强版"));
    // Changing the type replaces the path with that program's default folder, entry 16 of the
    // default list.
    QCOMPARE(child<QComboBox>(window.get(), "DataSourcePath")->currentText(),
             QuoteDetection::defaultFolders(f.wine.path()).at(16));
    QVERIFY(f.stock->refresher()->shFiletime() != u"0"); // the next refresh reads again
    click(window.get(), "rbAvgCost");
    click(window.get(), "cbCalcBy100");
    click(window.get(), "btnIfAuto");
    click(window.get(), "chkUseInteli");
    auto *backSpan = child<QSpinBox>(window.get(), "BackSpan");
    backSpan->setFocus();
    // One step up from the default 7 gives the 8 checked after Close.
    QTest::keyClick(backSpan, Qt::Key_Up);
    // Close hands the edited settings to the stock window and writes them to the ini file.
    click(window.get(), "btnClose");
    QVERIFY(!window->isVisible());

    // Each click toggled its control: chkUseInteli goes from its default 1 to 0, and cbCalcBy100
    // and btnIfAuto go to 1.
    const StockSettings taken = f.stock->stockSettings();
    QCOMPARE(taken.value(QStringLiteral("DataSourceType")), QStringLiteral("通达信超强版"));
    QCOMPARE(taken.value(QStringLiteral("AvgCost")), QStringLiteral("AvgCost"));
    QCOMPARE(taken.value(QStringLiteral("cbCalcBy100")), QStringLiteral("1"));
    QCOMPARE(taken.value(QStringLiteral("btnIfAuto")), QStringLiteral("1"));
    QCOMPARE(taken.value(QStringLiteral("chkUseInteli")), QStringLiteral("0"));
    QCOMPARE(taken.value(QStringLiteral("BackSpan")), QStringLiteral("8"));
    // The settings also reach the book that the stock window computes fees and costs with.
    QCOMPARE(f.stock->book().settings().costMethod, CostMethod::AvgCost);
    QVERIFY(f.stock->book().settings().calcBy100);
    // Stored at once, and shown again as they were left.
    QCOMPARE(f.stored("DataSourcePath"), QuoteDetection::defaultFolders(f.wine.path()).at(16));
    // cbMinFee was not touched, so its stored 1 survives the save.
    QCOMPARE(f.stored("cbMinFee"), QStringLiteral("1"));
    const auto again = f.options();
    // A second dialog reads back exactly the settings the stock window took.
    QCOMPARE(again->stockPage()->settings(), taken);
}

void TestStockOptions::escapeLeavesTheStockWindowsSettings()
{
    StockOptionsFixture f;
    const StockSettings before = f.stock->stockSettings();
    const auto window = f.options();
    click(window.get(), "rbAvgCost");
    click(window.get(), "cbMinFee");
    // Escape closes the dialog without passing any of the clicks on.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QCOMPARE(f.stock->stockSettings(), before);
}

void TestStockOptions::findOnThisMachine()
{
    StockOptionsFixture f;
    const QString folder = f.wine.filePath(QStringLiteral("dosdevices/d:/Program Files/Fayhoo/Quote"));
    // Creates the file that detection looks for, in a folder on the prefix's drive D rather than
    // in one of the default folders on drive C.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/lond/dat")));
    QFile probe(folder + QStringLiteral("/lond/dat/lonnow.sha"));
    QVERIFY(probe.open(QIODevice::WriteOnly));
    probe.close();
    const auto window = f.options();
    click(window.get(), "btnInteliCheck");
    QCOMPARE(child<QComboBox>(window.get(), "DataSourceType")->currentText(), QStringLiteral("飞虎行情"));
    QCOMPARE(child<QComboBox>(window.get(), "DataSourcePath")->currentText(), folder);
    // A successful detection shows no message.
    QVERIFY(f.shown.isEmpty());
}

void TestStockOptions::nothingFoundKeepsTheChoice()
{
    StockOptionsFixture f;
    const auto window = f.options();
    click(window.get(), "btnInteliCheck");
    // The prefix holds nothing to find, so detection shows one message and leaves the type and the
    // path as stored.
    QCOMPARE(f.shown, QStringList{LangStr(u"NoQuoteProgramFound")});
    QCOMPARE(child<QComboBox>(window.get(), "DataSourceType")->currentText(), QStringLiteral("大智慧"));
    QCOMPARE(child<QComboBox>(window.get(), "DataSourcePath")->currentText(), QStringLiteral("/srv/quotes/DZH"));
}

// A commission typed into the grid is the one the next fee is computed with.
void TestStockOptions::feeEditsReachCalFee()
{
    StockOptionsFixture f;
    const auto fee = [&f] {
        return f.stock->book().calFee(u"600001", 1000, QStringLiteral("默认"), Money::fromString(QStringLiteral("20")).value(),
                                      0, QDate(2024, 3, 1));
    };
    // Fee before the edit, at the stored rate of 3.
    const Money before = fee();
    const auto window = f.options();
    auto *grid = window->stockPage()->feeGrid();
    QAbstractItemModel *model = grid->model();
    int rateColumn = -1;
    int auxColumn = -1;
    // Columns are found by the field name the model reports in FieldNameRole, not by position.
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString field = model->headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString();
        rateColumn = field == u"StdFeeRate" ? column : rateColumn;
        auxColumn = field == u"AuxFee" ? column : auxColumn;
    }
    QCOMPARE(model->index(0, rateColumn).data().toString(), QStringLiteral("3.000"));
    QCOMPARE(model->index(0, auxColumn).data().toString(), QString()); // zero shows empty
    grid->setFocus();
    grid->setCurrentIndex(model->index(0, rateColumn));
    // F2 opens the cell's editor, a line edit placed in the view's viewport.
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // Selecting all makes the typed 2 replace 3.000 instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return); // the view takes the text when events are next run
    // QTRY_COMPARE keeps processing events until the model shows the committed value or the wait
    // times out.
    QTRY_COMPARE(model->index(0, rateColumn).data().toString(), QStringLiteral("2.000"));
    // 20,000 at 3‰ is 60, at 2‰ 40.
    QCOMPARE(fee(), before - Money::fromString(QStringLiteral("20")).value());
    click(window.get(), "btnClose");
}

void TestStockOptions::overlongFeeStandardIsRefused()
{
    StockOptionsFixture f;
    // Routes the data layer's rejections to the message handler, so shown receives the refusal.
    installDataMessages(f.data.get());
    const auto window = f.options();
    auto *grid = window->stockPage()->feeGrid();
    QAbstractItemModel *model = grid->model();
    const QModelIndex name = model->index(0, f.data->FeeLists->fieldIndex(u"StdName"));
    grid->setCurrentIndex(name);
    grid->edit(name);
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    editor->insert(QStringLiteral("六个汉字标准")); // twelve bytes where ten fit
    QTest::keyClick(editor, Qt::Key_Return);
    // Exactly one message, the refusal, which ends with the field's caption.
    QTRY_COMPARE(f.shown.size(), 1);
    QVERIFY2(f.shown[0].startsWith(LangStr(u"AddrFieldTooLong")), qPrintable(f.shown[0]));
    QVERIFY2(f.shown[0].endsWith(QStringLiteral("收费标准")), qPrintable(f.shown[0]));
    f.data->FeeLists->first();
    // The table still holds the old name, because nothing was posted.
    QCOMPARE(f.data->FeeLists->value(u"StdName").toString(), QStringLiteral("默认"));
}

void TestStockOptions::stockWindowOpensTheOptions()
{
    StockOptionsFixture f;
    QMainWindow main;
    // The stock window's btnOption only needs an action named mnOption in its parent window.
    auto *command = new QAction(&main);
    command->setObjectName(QStringLiteral("mnOption"));
    int opened = 0;
    connect(command, &QAction::triggered, &main, [&opened] { ++opened; });
    TStockFrm docked(*f.data, &main, f.iniPath(), QStringLiteral("tester"));
    docked.findChild<QAction *>(QStringLiteral("btnOption"))->trigger();
    // The stock window forwarded its command to the parent's action exactly once.
    QCOMPARE(opened, 1);
}

void TestStockOptions::captionsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << ChineseLanguage;
    QTest::newRow("English") << EnglishLanguage;
}

void TestStockOptions::captionsInBothLanguages()
{
    QFETCH(QString, language);
    useLanguage(language);
    StockOptionsFixture f;
    LanguageFile file;
    QVERIFY(file.load(Language::folder() + u'/' + language + QStringLiteral(".ini")));
    TSetOptionFrm window(*f.data, nullptr, f.stock.get());
    // Every caption key the dialog uses, stock page included, must be in the file; the missing
    // keys are printed on failure.
    QVERIFY2(missingLanguageKeys(&window, file).isEmpty(), qPrintable(missingLanguageKeys(&window, file).join(u' ')));
    // The detection's failure message is not a form caption, so its key is checked separately in
    // the Misc section.
    QVERIFY(!file.value(QStringLiteral("Misc"), QStringLiteral("NoQuoteProgramFound")).isEmpty());
}

void TestStockOptions::screenshot()
{
    StockOptionsFixture f;
    const auto window = f.options();
    // The stock page is the third tab, at index 2, with its Chinese caption.
    QCOMPARE(child<QTabWidget>(window.get(), "PageControl1")->tabText(2), QStringLiteral("证券理财"));
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/options-StockSheet-zh.png");
    // The picture is saved next to the test executable, and its path is logged.
    QVERIFY(window->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

QTEST_MAIN(TestStockOptions)
#include "tst_stockoptions.moc"
