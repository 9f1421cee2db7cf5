/*
 * Drives the account book window through its widgets with QtTest: init gives each test a fresh
 * IoBookFixture, and the test fills its tables, opens a TIoBookFrm on the fixture's data, then
 * clicks tool bar buttons, tabs, calendar days and grid cells as a user would. init also replaces
 * the message boxes with handlers that record each text into shown or asked, and a question
 * returns the answer field, so tests can assert what the user would have been told. The static
 * helpers turn grid, grouped table and chart contents into plain values for comparison. cleanup
 * destroys the window before the fixture whose data it was built on.
 */
#include "accountbook/griddelegate.h"
#include "accountbook/groupmodel.h"
#include "accountbook/grouppanel.h"
#include "accountbook/tiobookfrm.h"
#include "calendar/tcncalendar.h"
#include "iobookfixture.h"
#include "language/languagefile.h"
#include "language/localize.h"
#include "language/messages.h"
#include "report/reportpdf.h"
#include "storage/datasetmodel.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QTextDocument>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPieSeries>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

// The account book driven as a person would: calendar, pages, grids, tool bar.
class TstTIoBookFrm : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init before every test; some data-driven tests replace it with one made for a
    // given language before opening the window.
    std::unique_ptr<IoBookFixture> fixture;
    std::unique_ptr<TIoBookFrm> window;
    // Texts passed to the information handler, in order, so a test can count and compare the
    // messages a user would have seen.
    QStringList shown;
    // Texts passed to the question handler; a question never blocks, it is answered from the
    // answer field.
    QStringList asked;
    // Reply the question handler returns; false by default, so a confirmation is declined unless a
    // test sets it to true first.
    bool answer = false;

    // Builds the window on the fixture's data, localizes it before it is shown, waits until it is
    // exposed so mouse clicks land, and only then moves the calendar. The default day 2003-05-17
    // falls in the month that addMonth fills.
    void openWindow(QDate day = QDate(2003, 5, 17))
    {
        window = std::make_unique<TIoBookFrm>(*fixture->data, nullptr);
        LocalizeForm(window.get());
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->calendar()->setDate(day);
    }

    // Clicks the tool bar button of the named action instead of calling trigger(), and checks
    // first that the action is enabled, so a disabled command fails the test rather than being run
    // behind the user's back.
    void trigger(const char *name) const
    {
        auto *action = window->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QWidget *button = window->toolBar()->widgetForAction(action);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Clicks the centre of the page's tab, then checks that the page really became current, so
    // later checks never run against the wrong page.
    void clickTab(QWidget *page) const
    {
        QTabBar *bar = window->pages()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(window->pages()->indexOf(page)).center());
        QCOMPARE(window->pages()->currentWidget(), page);
    }

    // Returns the text of the child QLabel with that object name, such as the count, sum and
    // average labels.
    QString label(const char *name) const
    {
        return window->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

    // Types into a cell of a grid and presses Enter.
    static void typeInto(QTableView *grid, int row, QStringView field, const QString &text)
    {
        // The grid's model must be a TDataSetModel; the column comes from the field name so the
        // test does not depend on column order.
        auto *model = qobject_cast<TDataSetModel *>(grid->model());
        const QModelIndex cell = model->index(row, model->dataSet()->fieldIndex(field));
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        // The open editor is found as the grid's QLineEdit child; the test fails here if editing
        // did not start.
        auto *editor = grid->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        // Chinese text arrives from the input method, the rest as key presses.
        QInputMethodEvent typed;
        typed.setCommitString(text);
        // Only pure ASCII gives equal Latin-1 and UTF-8 bytes: "12.5" is typed key by key, while
        // "五块" differs (Latin-1 cannot hold it), so it is committed as an input method event.
        if (text.toLatin1() == text.toUtf8())
            QTest::keyClicks(editor, text);
        else
            QCoreApplication::sendEvent(editor, &typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the editor's text on its next turn.
        QTRY_VERIFY(!grid->findChild<QLineEdit *>() || !grid->findChild<QLineEdit *>()->isVisible());
    }

    // Collects the sum of each row of the panel's grouped table, in table order, for comparison
    // with chartValues.
    static QList<double> tableSums(const TGroupPanel *panel)
    {
        QList<double> sums;
        auto *model = qobject_cast<TGroupModel *>(panel->table()->model());
        for (const Grouping::Row &row : model->rows())
            sums << row.sum.toDouble();
        return sums;
    }

    // Reads the first series of the chart as numbers: pie slice values, line point y values, or
    // the first bar set. Any other or missing series yields an empty list, which will not match a
    // non-empty table.
    static QList<double> chartValues(const TGroupPanel *panel)
    {
        QList<double> values;
        QAbstractSeries *series = panel->chartView()->chart()->series().value(0);
        if (auto *pie = qobject_cast<QPieSeries *>(series)) {
            for (const QPieSlice *slice : pie->slices())
                values << slice->value();
        } else if (auto *line = qobject_cast<QLineSeries *>(series)) {
            for (const QPointF &point : line->points())
                values << point.y();
        } else if (auto *bars = qobject_cast<QBarSeries *>(series)) {
            const QBarSet *set = bars->barSets().value(0);
            for (int i = 0; set && i < set->count(); ++i)
                values << set->at(i);
        }
        return values;
    }

    // Adds May 2003 rows: four expenses of 1234.50, 300, 865.50 and 2500 on days 2, 9, 17 and 20,
    // which sum to 4900 with an average of 1225, and one income of 8000 on day 10.
    void addMonth() const
    {
        fixture->add({.date = QDate(2003, 5, 2), .sub = QStringLiteral("餐饮"), .amount = QStringLiteral("1234.50"),
                      .account = QStringLiteral("现金")});
        fixture->add({.date = QDate(2003, 5, 9), .sub = QStringLiteral("交通"), .amount = QStringLiteral("300"),
                      .account = QStringLiteral("工商银行卡")});
        fixture->add({.date = QDate(2003, 5, 17), .sub = QStringLiteral("餐饮"), .amount = QStringLiteral("865.50")});
        fixture->add({.date = QDate(2003, 5, 20), .sub = QStringLiteral("房租"), .amount = QStringLiteral("2500")});
        fixture->add({.kind = QStringLiteral("收入"), .date = QDate(2003, 5, 10), .sub = QStringLiteral("工资"),
                      .amount = QStringLiteral("8000")});
    }

private slots:
    // Runs before each test: a new fixture, the data's messages installed, the recorded texts
    // emptied and the answer reset to false.
    void init()
    {
        fixture = std::make_unique<IoBookFixture>();
        installDataMessages(fixture->data.get());
        shown.clear();
        asked.clear();
        answer = false;
        setMessageHandlers([this](const QString &, const QString &text) { shown << text; },
                           [this](const QString &, const QString &text) {
                               asked << text;
                               return answer;
                           });
    }

    // The window is reset first because it was built on *fixture->data; the empty handlers undo
    // the recording installed by init.
    void cleanup()
    {
        window.reset();
        fixture.reset();
        setMessageHandlers({}, {});
    }

    // The window starts on the expense page over the whole month: 4 rows, sum 4,900.00 and average
    // 4,900 / 4 = 1,225.00. Calendar marks follow the page's kind, so the expense days 2 and 17
    // are marked and the income day 10 is not.
    void opensOnExpensesOfTheMonth()
    {
        addMonth();
        openWindow();
        QCOMPARE(window->pages()->currentWidget(), window->expensePage());
        QCOMPARE(window->range(), (ListRange{QDate(2003, 5, 1), QDate(2003, 5, 31)}));
        QCOMPARE(window->expenseGrid()->model()->rowCount(), 4);
        QCOMPARE(label("outCount"), QStringLiteral("4"));
        QCOMPARE(label("outSum"), QStringLiteral("4,900.00"));
        QCOMPARE(label("outAverage"), QStringLiteral("1,225.00"));
        TCnCalendar *calendar = window->calendar();
        QVERIFY(calendar->markDay(2) && calendar->markDay(17) && !calendar->markDay(10));
    }

    // On the income page only the single 8,000.00 row remains, and the calendar marks switch from
    // day 17 to the income day 10.
    void incomePageShowsIncome()
    {
        addMonth();
        openWindow();
        clickTab(window->incomePage());
        QCOMPARE(window->incomeGrid()->model()->rowCount(), 1);
        QCOMPARE(label("outSum"), QStringLiteral("8,000.00"));
        QVERIFY(window->calendar()->markDay(10));
        QVERIFY(!window->calendar()->markDay(17));
    }

    // A new record takes its kind from the current page and its date from the calendar, becomes
    // the grid's current row 0 and enables saving.
    void newExpenseTakesTheCalendarsDay()
    {
        openWindow(QDate(2003, 5, 17));
        trigger("btnNew");
        TGnTbl &prof = *fixture->data->Prof;
        QCOMPARE(prof.recordCount(), 1);
        QCOMPARE(prof.text(u"RawIn"), QStringLiteral("支出"));
        QCOMPARE(prof.text(u"profdate"), QStringLiteral("2003.05.17"));
        QCOMPARE(window->expenseGrid()->currentIndex().row(), 0);
        QVERIFY(window->findChild<QAction *>(QStringLiteral("btnSave"))->isEnabled());
        clickTab(window->incomePage());
        trigger("btnNew");
        QCOMPARE(prof.text(u"RawIn"), QStringLiteral("收入"));
    }

    // "五块" is not a number, so one message appears and the amount stays 5. "12.5" is then
    // accepted, shows as 12.50 in the sum and adds no second message.
    void nonNumberAmountKeepsTheOldValue()
    {
        fixture->add({.date = QDate(2003, 5, 17), .amount = QStringLiteral("5")});
        openWindow();
        typeInto(window->expenseGrid(), 0, u"dnum", QStringLiteral("五块"));
        QCOMPARE(shown, QStringList{LangStr(u"PleaseInputValidNum")});
        fixture->data->Prof->first();
        QCOMPARE(fixture->data->Prof->value(u"dnum").value<Money>(), Money::fromInt(5));
        typeInto(window->expenseGrid(), 0, u"dnum", QStringLiteral("12.5"));
        QCOMPARE(fixture->data->Prof->value(u"dnum").value<Money>(), *Money::fromString(u"12.5"));
        QCOMPARE(label("outSum"), QStringLiteral("12.50"));
        QCOMPARE(shown.size(), 1);
    }

    // February 30 does not exist, so the date is refused with a message that starts with the
    // format hint, and the stored day stays 2003.05.17.
    void invalidDateIsRefused()
    {
        fixture->add({.date = QDate(2003, 5, 17), .amount = QStringLiteral("5")});
        openWindow();
        typeInto(window->expenseGrid(), 0, u"profdate", QStringLiteral("2003.02.30"));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].startsWith(LangStr(u"ValidDateFormatIs")));
        QCOMPARE(fixture->data->Prof->text(u"profdate"), QStringLiteral("2003.05.17"));
    }

    // A row with amount 0 is deleted without a question. The row with 7 asks first: declined
    // (answer false) it stays, accepted it goes. With no rows left, delete is disabled.
    void deleteAsksOnlyForAmounts()
    {
        fixture->add({.date = QDate(2003, 5, 17), .amount = QStringLiteral("0")});
        fixture->add({.date = QDate(2003, 5, 18), .amount = QStringLiteral("7")});
        openWindow();
        QTableView *grid = window->expenseGrid();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        trigger("btnDel");
        QVERIFY(asked.isEmpty());
        QCOMPARE(grid->model()->rowCount(), 1);
        grid->setCurrentIndex(grid->model()->index(0, 1));
        trigger("btnDel");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].trimmed(), LangStr(u"RealDelRecord"));
        QCOMPARE(grid->model()->rowCount(), 1);
        answer = true;
        trigger("btnDel");
        QCOMPARE(grid->model()->rowCount(), 0);
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("btnDel"))->isEnabled());
    }

    // With the Year unit, Next moves from 2003 to the whole of 2004 and moves the calendar too.
    // Key Down on the year list then moves both to 2005, and the All unit has no next period, so
    // Next is disabled.
    void nextYearFromAYearPeriod()
    {
        openWindow();
        window->findChild<QComboBox *>(QStringLiteral("cbUnit"))->setCurrentIndex(int(ListUnit::Year));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
        QCOMPARE(window->range(), (ListRange{QDate(2004, 1, 1), QDate(2004, 12, 31)}));
        QCOMPARE(window->calendar()->date().year(), 2004);
        // The year list follows the calendar and moves it.
        auto *year = window->findChild<QComboBox *>(QStringLiteral("cbYear"));
        QCOMPARE(year->currentText(), QStringLiteral("2004"));
        QTest::keyClick(year, Qt::Key_Down);
        QCOMPARE(window->range(), (ListRange{QDate(2005, 1, 1), QDate(2005, 12, 31)}));
        window->findChild<QComboBox *>(QStringLiteral("cbUnit"))->setCurrentIndex(int(ListUnit::All));
        QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("btnNext"))->isEnabled());
    }

    void clickOnADaySelectsTheDay()
    {
        addMonth();
        openWindow();
        TCnCalendar *calendar = window->calendar();
        // spot stays null until the cell of May 9 is found; break only leaves the inner loop, so
        // the outer condition ends the search. The search starts at row 1 and covers rows 1 to 6.
        QPoint spot;
        for (int row = 1; row < 7 && spot.isNull(); ++row) {
            for (int column = 0; column < 7; ++column) {
                if (calendar->dateAt(column, row) == QDate(2003, 5, 9)) {
                    spot = calendar->cellRect(column, row).center();
                    break;
                }
            }
        }
        QVERIFY(!spot.isNull());
        QTest::mouseClick(calendar, Qt::LeftButton, {}, spot);
        // Clicking one day narrows the range to that single day: only the 300 expense of May 9
        // remains.
        QCOMPARE(window->range(), (ListRange{QDate(2003, 5, 9), QDate(2003, 5, 9)}));
        QCOMPARE(window->expenseGrid()->model()->rowCount(), 1);
        QCOMPARE(label("outSum"), QStringLiteral("300.00"));
    }

    void sortingByAColumnTitle()
    {
        addMonth();
        openWindow();
        QTableView *grid = window->expenseGrid();
        const int sub = fixture->data->Prof->fieldIndex(u"sub");
        QHeaderView *header = grid->horizontalHeader();
        // Clicks 5 pixels into the subject column's title, so sorting is driven through the header
        // as a user would do it.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(sub) + 5, header->height() / 2));
        QCOMPARE(fixture->data->Prof->orderFields().value(0), QStringLiteral("sub"));
        // After the sort on sub, 交通 comes before the other subjects of addMonth and lands in row
        // 0.
        QCOMPARE(grid->model()->index(0, sub).data().toString(), QStringLiteral("交通"));
    }

    // Runs the chart check once each for the pie, line and bar chart.
    void chartSeriesEqualTheGroupedTable_data()
    {
        QTest::addColumn<int>("chart");
        QTest::newRow("pie") << int(TGroupPanel::Chart::Pie);
        QTest::newRow("line") << int(TGroupPanel::Chart::Line);
        QTest::newRow("bar") << int(TGroupPanel::Chart::Bar);
    }

    void chartSeriesEqualTheGroupedTable()
    {
        QFETCH(int, chart);
        addMonth();
        openWindow();
        trigger("btnChart");
        TGroupPanel *panel = window->groupPanel();
        QVERIFY(panel->isVisible());
        // Grouped by subject the expenses form 3 groups; 餐饮 adds 1234.50 + 865.50 = 2,100.00 and
        // sits in row 2. Grouped by date, the four distinct days give 4 rows. Each time, the chart
        // must show exactly the table's sums.
        panel->fieldBox()->setCurrentIndex(int(Grouping::Field::Subject));
        panel->chartBox()->setCurrentIndex(chart);
        QCOMPARE(panel->table()->model()->rowCount(), 3);
        QCOMPARE(panel->table()->model()->index(2, 2).data().toString(), QStringLiteral("2,100.00"));
        QCOMPARE(chartValues(panel), tableSums(panel));
        panel->fieldBox()->setCurrentIndex(int(Grouping::Field::Date));
        QCOMPARE(panel->table()->model()->rowCount(), 4);
        QCOMPARE(chartValues(panel), tableSums(panel));
    }

    void valueAxisGroupsThousands()
    {
        addMonth();
        openWindow();
        trigger("btnChart");
        TGroupPanel *panel = window->groupPanel();
        panel->chartBox()->setCurrentIndex(int(TGroupPanel::Chart::Bar));
        QTest::qWait(1); // the chart lays out its axes when shown
        QStringList labels;
        // Axis and category labels are text items of the chart scene, so their strings are
        // gathered from it.
        for (const QGraphicsItem *item : panel->chartView()->scene()->items()) {
            if (const auto *text = dynamic_cast<const QGraphicsTextItem *>(item))
                labels << text->toPlainText();
        }
        // The largest expense is 2500; either grouped tick value is accepted, and the failure
        // message lists every label found.
        QVERIFY2(labels.contains(QStringLiteral("2,000.00")) || labels.contains(QStringLiteral("2,500.00")),
                 qPrintable(labels.join(u'|')));
        QVERIFY(labels.contains(QStringLiteral("餐饮")));
    }

    void languageSwitchWhileOpen()
    {
        addMonth();
        openWindow();
        // Switching to English and localizing again must rename the tab, the grid header and the
        // period unit, yet leave the rows and calendar marks as they were.
        QVERIFY(Language::load(QStringLiteral("English")));
        LocalizeForm(window.get());
        QCOMPARE(window->pages()->tabText(1), QStringLiteral("Expenses"));
        QCOMPARE(window->expenseGrid()->model()->headerData(fixture->data->Prof->fieldIndex(u"sub"), Qt::Horizontal)
                     .toString(),
                 QStringLiteral("Category"));
        QCOMPARE(window->findChild<QComboBox *>(QStringLiteral("cbUnit"))->currentText(), QStringLiteral("Month"));
        // Rows keep their kind: the journal does not depend on the captions.
        QCOMPARE(window->expenseGrid()->model()->rowCount(), 4);
        clickTab(window->incomePage());
        QCOMPARE(window->incomeGrid()->model()->rowCount(), 1);
        QVERIFY(window->calendar()->markDay(10));
        // Reloads Chinese, which later tests expect when they check Chinese captions.
        QVERIFY(Language::load(QStringLiteral("中文(中国)")));
    }

    void chartPageInChinese()
    {
        addMonth();
        openWindow();
        trigger("btnChart");
        TGroupPanel *panel = window->groupPanel();
        panel->chartBox()->setCurrentIndex(int(TGroupPanel::Chart::Pie));
        QCOMPARE(window->pages()->tabText(1), QStringLiteral("支出"));
        QCOMPARE(panel->table()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("分组"));
        auto *pie = qobject_cast<QPieSeries *>(panel->chartView()->chart()->series().value(0));
        QVERIFY(pie);
        // Slice 2 matches table row 2, and its label joins the subject with its grouped sum.
        QCOMPARE(pie->slices().value(2)->label(), QStringLiteral("餐饮 2,100.00"));
        // The screenshot is written beside the test executable and its path is logged so it can be
        // looked at.
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/accountbook-chart-zh.png");
        QVERIFY(window->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

    // A deposit with password "123456" is stored, then its page shows the 10,000.00 sum, offers no
    // chart, and shows the password as "******" while the bank name is shown as stored.
    void depositsMaskThePassword()
    {
        TGnTbl &deposits = *fixture->data->FixSave;
        deposits.append();
        deposits.setValue(u"BankName", QStringLiteral("工商银行"));
        deposits.setValue(u"amount", QVariant::fromValue(Money::fromInt(10000)));
        deposits.setValue(u"password", QStringLiteral("123456"));
        QVERIFY(deposits.post());
        openWindow();
        clickTab(window->depositPage());
        QTableView *grid = window->depositGrid();
        QCOMPARE(label("outSum"), QStringLiteral("10,000.00"));
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("btnChart"))->isEnabled());
        auto *delegate = qobject_cast<TGridDelegate *>(grid->itemDelegate());
        const QModelIndex password = grid->model()->index(0, deposits.fieldIndex(u"password"));
        QCOMPARE(delegate->shownText(password), QStringLiteral("******"));
        QCOMPARE(delegate->shownText(grid->model()->index(0, deposits.fieldIndex(u"BankName"))),
                 QStringLiteral("工商银行"));
        // A non-number in fixdays and a non-date in TranDate each add one message. A new deposit
        // then takes the calendar's day.
        typeInto(grid, 0, u"fixdays", QStringLiteral("一年"));
        QCOMPARE(shown, QStringList{LangStr(u"PleaseInputValidNum")});
        typeInto(grid, 0, u"TranDate", QStringLiteral("昨天"));
        QCOMPARE(shown.size(), 2);
        trigger("btnNew");
        QCOMPARE(deposits.recordCount(), 2);
        QCOMPARE(deposits.text(u"TranDate"), QStringLiteral("2003.05.17"));
    }

    void exportThenImportRestoresEveryRow()
    {
        addMonth();
        // The extra 2004 row has a remark holding CR LF, quotes and a comma, and an amount with
        // four decimals, so the CSV round trip must quote and keep them exactly.
        fixture->add({.date = QDate(2004, 1, 2), .sub = QStringLiteral("餐饮"), .amount = QStringLiteral("1234.5678"),
                      .remark = QStringLiteral("第一行\r\n\"年夜饭\", 全家")});
        openWindow();
        TGnTbl &prof = *fixture->data->Prof;
        // Reads every stored value of every row with filtering off, so rows outside the page and
        // period count too; filtering is turned back on before returning.
        const auto allRows = [&prof] {
            prof.setFiltered(false);
            QList<QVariantList> rows;
            for (int row = 0; row < prof.recordCount(); ++row) {
                QVariantList values;
                for (int column = 0; column < prof.fields().size(); ++column)
                    values << prof.storedAt(row, column);
                rows << values;
            }
            prof.setFiltered(true);
            return rows;
        };
        const QList<QVariantList> before = allRows();
        QCOMPARE(before.size(), 6);
        const QString path = fixture->dir.filePath(QStringLiteral("book.csv"));
        QVERIFY(window->exportTo(path));
        QVERIFY(window->importFrom(path));
        // One message reports the count of imported rows (6).
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].contains(u'6'));
        const QList<QVariantList> after = allRows();
        // Import appends: the first 6 rows are unchanged and the next 6 equal them. The May
        // expense grid shows 4 + 4 = 8 rows, since the 2004 row is outside the period, and the new
        // rows make saving possible.
        QCOMPARE(after.mid(0, 6), before);
        QCOMPARE(after.mid(6), before);
        QCOMPARE(window->expenseGrid()->model()->rowCount(), 8);
        QVERIFY(window->findChild<QAction *>(QStringLiteral("btnSave"))->isEnabled());
    }

    void badLineImportsNothing()
    {
        addMonth();
        openWindow();
        const QString path = fixture->dir.filePath(QStringLiteral("bad.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("支出,2003.05.03,,,,,,,,,餐饮,,12.5,\r\n支出,2003.05.04,,,,,,,,,餐饮,,十二,\r\n");
        file.close();
        QVERIFY(!window->importFrom(path));
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(QStringLiteral("line 2")), qPrintable(shown[0]));
        QCOMPARE(window->expenseGrid()->model()->rowCount(), 4);
    }

    void importedLinesTakeThePagesKindAndDay()
    {
        openWindow(QDate(2003, 5, 17));
        clickTab(window->incomePage());
        const QString path = fixture->dir.filePath(QStringLiteral("bare.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first line has no kind, no date and its amount in a later column. Imported on the
        // income page, it becomes an income of 8000 on the calendar's day 2003.05.17, while the
        // second line keeps its own kind and date.
        file.write(",,,,,,,,,,工资,,,8000,\r\n支出,2003.05.03,,,,,,,,,餐饮,,12.5,\r\n");
        file.close();
        QVERIFY(window->importFrom(path));
        QCOMPARE(window->incomeGrid()->model()->rowCount(), 1);
        TGnTbl &prof = *fixture->data->Prof;
        prof.first();
        QCOMPARE(prof.text(u"profdate"), QStringLiteral("2003.05.17"));
        QCOMPARE(prof.value(u"cnum").value<Money>(), Money::fromInt(8000));
        clickTab(window->expensePage());
        QCOMPARE(window->expenseGrid()->model()->rowCount(), 1);
        QCOMPARE(label("outSum"), QStringLiteral("12.50"));
    }

    void reportShowsThePeriodWithoutPasswords()
    {
        addMonth();
        TGnTbl &deposits = *fixture->data->FixSave;
        deposits.append();
        deposits.setValue(u"BankName", QStringLiteral("工商银行"));
        deposits.setValue(u"password", QStringLiteral("secret-123"));
        QVERIFY(deposits.post());
        openWindow();
        // report() yields a callable whose result is the report document. The journal covers only
        // the current page's period and kind: the month heading, the 4,900.00 sum and 房租, but not
        // the income subject 工资.
        const QString journal = window->report()()->toPlainText();
        QVERIFY(journal.contains(QStringLiteral("2003.05.01 - 2003.05.31")));
        QVERIFY(journal.contains(QStringLiteral("4,900.00")));
        QVERIFY(journal.contains(QStringLiteral("房租")));
        QVERIFY(!journal.contains(QStringLiteral("工资")));
        clickTab(window->depositPage());
        // On the deposit page the report lists the bank but never the password.
        const QString text = window->report()()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("工商银行")));
        QVERIFY(!text.contains(QStringLiteral("secret-123")));
    }

    void periodReportAsPdf_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Chinese") << QStringLiteral("中文(中国)")
                                 << QStringList{QStringLiteral("我的账本"), QStringLiteral("科目"),
                                                QStringLiteral("房租"), QStringLiteral("2,500.00")};
        QTest::newRow("English") << QStringLiteral("English")
                                 << QStringList{QStringLiteral("My accounts"), QStringLiteral("Category"),
                                                QStringLiteral("Expenses"), QStringLiteral("4,900.00")};
    }

    void periodReportAsPdf()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        // The PDF is read back through pdftotext, so the test is skipped where that tool is
        // missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // The fixture is rebuilt for the row's language; no window is open yet, so nothing still
        // refers to the old one.
        fixture = std::make_unique<IoBookFixture>(language);
        addMonth();
        openWindow();
        // Kept beside the test as an artifact to look at.
        const QString path =
            QCoreApplication::applicationDirPath() + QStringLiteral("/accountbook-report-%1.pdf").arg(QTest::currentDataTag());
        QString error;
        QVERIFY2(ReportPdf::write(*window->report()(), LangStr(u"MyIoBook"), path, &error), qPrintable(error));
        QProcess process;
        // "-layout" keeps the page layout and "-" sends the text to standard output, where each
        // expected caption or amount is looked for.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        QVERIFY(process.waitForFinished());
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(text));
    }

    // The grouping field, chart type and a column width chosen in one window come back in the
    // next, while the Year period does not.
    void keepsGroupingChartAndColumns()
    {
        openWindow();
        window->findChild<QComboBox *>(QStringLiteral("cbUnit"))->setCurrentIndex(int(ListUnit::Year));
        window->groupPanel()->fieldBox()->setCurrentIndex(int(Grouping::Field::Account));
        window->groupPanel()->chartBox()->setCurrentIndex(int(TGroupPanel::Chart::Bar));
        const int subject = fixture->data->Prof->fieldIndex(u"sub");
        window->expenseGrid()->setColumnWidth(subject, 123);
        window->close();
        openWindow();
        QCOMPARE(window->groupPanel()->field(), Grouping::Field::Account);
        QCOMPARE(window->groupPanel()->chartType(), TGroupPanel::Chart::Bar);
        QCOMPARE(window->expenseGrid()->columnWidth(subject), 123);
        // The window always opens on the month.
        QCOMPARE(window->range(), (ListRange{QDate(2003, 5, 1), QDate(2003, 5, 31)}));
    }

    void everyCaptionInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Chinese") << QStringLiteral("中文(中国)");
    }

    // In each language every caption the window needs must have a language key, and the subject
    // header must be translated.
    void everyCaptionInBothLanguages()
    {
        QFETCH(QString, language);
        fixture = std::make_unique<IoBookFixture>(language);
        openWindow();
        QCOMPARE(missingLanguageKeys(window.get(), Language::current()), QStringList());
        QCOMPARE(window->expenseGrid()->model()->headerData(fixture->data->Prof->fieldIndex(u"sub"), Qt::Horizontal)
                     .toString(),
                 language == QStringLiteral("English") ? QStringLiteral("Category") : QStringLiteral("科目"));
    }

    // A new row with 3.5 is ended with btnReturn, which leaves nothing to save. Closing and
    // reopening the table then reads back one unfiltered row with that amount.
    void savedWhenClosed()
    {
        openWindow();
        trigger("btnNew");
        typeInto(window->expenseGrid(), 0, u"dnum", QStringLiteral("3.5"));
        trigger("btnReturn");
        QVERIFY(!window->findChild<QAction *>(QStringLiteral("btnSave"))->isEnabled());
        window.reset();
        QVERIFY(fixture->data->Prof->Close());
        QVERIFY(fixture->data->Prof->Open());
        QCOMPARE(fixture->data->Prof->recordCount(), 1);
        QVERIFY(!fixture->data->Prof->isFiltered());
        fixture->data->Prof->first();
        QCOMPARE(fixture->data->Prof->value(u"dnum").value<Money>(), *Money::fromString(u"3.5"));
    }
};

// Creates the application the widgets need and runs every private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(TstTIoBookFrm)
#include "tst_tiobookfrm.moc"
