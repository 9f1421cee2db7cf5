/*
 * Drives the TTaskFrm calendar window with clicks, actions and key presses against a fresh fixture
 * for each slot. openWindow installs an editor callback that only records the TaskID it is asked
 * to edit. init sends every message box into asked, and answer gives the reply to questions, so
 * tests can check prompts without dialogs. The tests cover the week, month, day and list pages,
 * search, deleting, status changes, CSV export and import, captions in both languages, and which
 * widget owns the tool bar. cleanup destroys the window before it clears the message handlers.
 */
#include "calendar/tcncalendar.h"
#include "language/languagefile.h"
#include "language/languagemenu.h"
#include "language/localize.h"
#include "language/messages.h"
#include "storage/dates.h"
#include "storage/tgnquery.h"
#include "taskfixture.h"
#include "taskwindow/listpage.h"
#include "taskwindow/monthpage.h"
#include "taskwindow/todaypage.h"
#include "taskwindow/ttaskfrm.h"
#include "taskwindow/ttaskseekfrm.h"
#include "taskwindow/weekgrid.h"
#include "taskwindow/weekpage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

// The calendar window driven as a person would, with a stand-in for the task editor.
class TstTTaskFrm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> fixture;
    std::unique_ptr<TTaskFrm> window;
    QList<qint64> edited;
    QStringList asked;
    // The reply the question handler gives. Tests that trigger a question set it first.
    bool answer = false;

    void openWindow()
    {
        window = std::make_unique<TTaskFrm>(*fixture->data, nullptr);
        // Records each TaskID passed to the editor and reports success, so no real editor opens.
        window->setEditor({ [this](qint64 id) {
                               edited << id;
                               return true;
                           },
            {} });
        // Puts the current language's captions on the window before it is shown.
        LocalizeForm(window.get());
        window->resize(1280, 860);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void clickTab(QWidget *page) const
    {
        QTabBar *bar = window->pages()->tabBar();
        // Clicks the middle of the page's tab, as a person would, and not by calling
        // setCurrentIndex.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(window->pages()->indexOf(page)).center());
        QCOMPARE(window->pages()->currentWidget(), page);
    }

    // Reads TaskDesc from every row of TaskQry, the list page's query, in row order.
    QStringList listedDescs() const
    {
        QStringList descs;
        TGnQuery *rows = fixture->data->TaskQry;
        for (int row = 0; row < rows->recordCount(); ++row)
            descs << rows->storedAt(row, rows->fieldIndex(u"TaskDesc")).toString();
        return descs;
    }

    void clickListRow(int row) const
    {
        QTableView *grid = window->listPage()->grid();
        // Uses the TaskDesc column so the click lands on a visible cell. scrollTo comes first so
        // that visualRect lies inside the viewport.
        const QModelIndex index = grid->model()->index(row, fixture->data->TaskQry->fieldIndex(u"TaskDesc"));
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    QAction *action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        fixture = std::make_unique<TaskFixture>();
        edited.clear();
        asked.clear();
        // The first handler takes messages that need no reply. The second takes questions and
        // answers with answer. Both record the text.
        setMessageHandlers([this](const QString &, const QString &text) { asked << text; },
            [this](const QString &, const QString &text) {
                asked << text;
                return answer;
            });
    }

    void cleanup()
    {
        window.reset();
        // The handlers capture this, so they are cleared once the window that could call them is
        // gone.
        setMessageHandlers({}, {});
    }

    void dailyAppointmentOnEveryDayOfWeekAndMonth()
    {
        // Starting 40 days ago puts the whole current week and month after the first occurrence.
        fixture->add({ .type = 1,
            .date = QDate::currentDate().addDays(-40),
            .desc = QStringLiteral("每天 晨练"),
            .begTime = QStringLiteral("06:30"),
            .cycUnit = QStringLiteral("1"),
            .cycNums = QStringLiteral("每1日") });
        openWindow();
        clickTab(window->weekPage());
        TWeekGrid *week = window->weekPage()->grid();
        for (int day = 0; day < 7; ++day) {
            QCOMPARE(week->daySlots()[day].entries(), QStringList { QStringLiteral("06:30 每天晨练") });
            QCOMPARE(week->shownEntries(day), 1);
        }
        // Two weeks on, Sunday included.
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnNextWeek")), Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnNextWeek")), Qt::LeftButton);
        // Today's Monday is today minus (dayOfWeek - 1), and two weeks on that adds 14, which
        // gives today + 15 - dayOfWeek. On a Wednesday, for example, that is today + 12.
        QCOMPARE(week->monday(), QDate::currentDate().addDays(15 - QDate::currentDate().dayOfWeek()));
        QCOMPARE(week->shownEntries(6), 1);

        clickTab(window->monthPage());
        TMonthPage *month = window->monthPage();
        // The month page shows the current month, with one slot for each of its days.
        QCOMPARE(month->daySlots().size(), QDate::currentDate().daysInMonth());
        for (int day = 1; day <= month->daySlots().size(); ++day)
            QVERIFY2(month->shownEntries(day) == 1, qPrintable(QString::number(day)));
    }

    void doubleClickOnAWeekDayShowsItOnTheDayPage()
    {
        openWindow();
        clickTab(window->weekPage());
        TWeekGrid *week = window->weekPage()->grid();
        // Cell 4 counts from Monday, so it is Friday. The double-click moves to the day page
        // showing that date.
        QTest::mouseDClick(week, Qt::LeftButton, {}, week->cellRect(4).center());
        QCOMPARE(window->pages()->currentWidget(), window->todayPage());
        QCOMPARE(window->todayPage()->day(), week->monday().addDays(4));
    }

    void dayPageBoxesAndClickToEdit()
    {
        const QDate today = QDate::currentDate();
        // The plan runs from yesterday to three days ahead, so it covers today. The to-do dated
        // tomorrow must stay out of today's box.
        const qint64 plan = fixture->add({ .type = 2,
            .date = today.addDays(-1),
            .desc = QStringLiteral("Move house"),
            .rngEndDate = today.addDays(3) });
        fixture->add({ .type = 3, .date = today, .desc = QStringLiteral("Buy paint") });
        fixture->add({ .type = 3, .date = today.addDays(1), .desc = QStringLiteral("Tomorrow's job") });
        fixture->add({ .type = 4, .date = today, .desc = QStringLiteral("Holiday") });
        openWindow();
        TTodayPage *page = window->todayPage();
        QCOMPARE(page->shownEntries(DayBox::Plans), QStringList { QStringLiteral("Move house") });
        QCOMPARE(page->shownEntries(DayBox::ToDos), QStringList { QStringLiteral("Buy paint") });
        QCOMPARE(page->shownEntries(DayBox::Holidays), QStringList { QStringLiteral("Holiday") });
        QWidget *box = page->findChild<QWidget *>(QStringLiteral("gbPlan"));
        const QList<QLabel *> labels = box->findChildren<QLabel *>();
        // Dereferences the result without checking it, so this fails by crashing if no label shows
        // the plan.
        QLabel *entry = *std::find_if(
            labels.begin(), labels.end(), [](QLabel *l) { return l->text() == u"Move house"; });
        QTest::mouseClick(entry, Qt::LeftButton);
        // QTRY_COMPARE allows the edit call to come later in the event loop.
        QTRY_COMPARE(edited, QList<qint64> { plan });

        // On the day page this button moves the day one month on, and the only to-do dated today
        // is no longer shown.
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("btnNextMonth")), Qt::LeftButton);
        QCOMPARE(page->day(), today.addMonths(1));
        QVERIFY(page->shownEntries(DayBox::ToDos).isEmpty());
    }

    void fullBoxSaysThereIsMore()
    {
        // Thirty holidays today are more than the box shows. Some fit, up to 21, and a "..." label
        // marks the rest.
        for (int i = 0; i < 30; ++i)
            fixture->add(
                { .type = 4, .date = QDate::currentDate(), .desc = QStringLiteral("holiday %1").arg(i) });
        openWindow();
        const int shown = int(window->todayPage()->shownEntries(DayBox::Holidays).size());
        QVERIFY(shown > 0 && shown <= 21);
        const QList<QLabel *> labels
            = window->findChild<QWidget *>(QStringLiteral("gbHoliday"))->findChildren<QLabel *>();
        QVERIFY(
            std::any_of(labels.begin(), labels.end(), [](QLabel *label) { return label->text() == u"..."; }));
    }

    void searchForAnyWord()
    {
        const QDate day(2003, 3, 5);
        // Without begTime, add writes the default 08:30.
        fixture->add({ .type = 1, .date = day, .desc = QStringLiteral("a only") });
        fixture->add(
            { .type = 1, .date = day, .desc = QStringLiteral("b only"), .begTime = QStringLiteral("09:00") });
        fixture->add({ .type = 1, .date = day, .desc = QStringLiteral("neither") });
        fixture->add({ .type = 3, .date = day, .desc = QStringLiteral("b and a") });
        openWindow();
        action("btnSearch")->trigger();
        auto *dialog = window->findChild<TTaskSeekFrm *>();
        QVERIFY(dialog);
        auto *seek = dialog->findChild<QPushButton *>(QStringLiteral("btnSeek"));
        // Seek stays disabled until at least one criterion is entered.
        QVERIFY(!seek->isEnabled());
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("edDesc")), QStringLiteral("a b"));
        QVERIFY(seek->isEnabled());
        // Index 1 must be any-word matching, because matching all words would find only "b and a".
        dialog->findChild<QComboBox *>(QStringLiteral("cbDescMatch"))->setCurrentIndex(1);
        QTest::mouseClick(seek, Qt::LeftButton);
        QCOMPARE(window->pages()->currentWidget(), window->listPage());
        QCOMPARE(listedDescs(),
            (QStringList { QStringLiteral("b and a"), QStringLiteral("a only"), QStringLiteral("b only") }));
        // Stepping to the previous period is off while the list shows search results.
        QVERIFY(!window->findChild<QPushButton *>(QStringLiteral("btnListPrev"))->isEnabled());

        // The page says what it shows, and leads back to the period.
        auto *rangeText = window->findChild<QLabel *>(QStringLiteral("outListRange"));
        auto *back = window->findChild<QPushButton *>(QStringLiteral("btnBackToPeriod"));
        QCOMPARE(rangeText->text(), LangStr(u"ListShowsSearch"));
        QVERIFY(back->isVisible());
        QCOMPARE(back->text(), Language::text(u"TaskFrm", u"btnBackToPeriod.C"));
        // Going back returns the list to its period and hides the button again.
        QTest::mouseClick(back, Qt::LeftButton);
        QVERIFY(!back->isVisible());
        QVERIFY(rangeText->text().contains(Dates::toText(window->listPage()->range().first)));
        QVERIFY(!listedDescs().contains(QStringLiteral("a only"))); // an appointment of 2003, not this week
        QVERIFY(window->findChild<QPushButton *>(QStringLiteral("btnListPrev"))->isEnabled());
    }

    void rightClickChoosesTheRow()
    {
        fixture->add({ .type = 3, .date = QDate::currentDate(), .desc = QStringLiteral("first") });
        fixture->add({ .type = 3, .date = QDate::currentDate(), .desc = QStringLiteral("second") });
        openWindow();
        clickTab(window->listPage());
        QVERIFY(!action("btnModItem")->isEnabled());
        QTableView *grid = window->listPage()->grid();
        const QModelIndex second = grid->model()->index(1, fixture->data->TaskQry->fieldIndex(u"TaskDesc"));
        const QPoint at = grid->visualRect(second).center();
        // If the right-click opens a popup with its own event loop, this zero timer closes it so
        // that sendEvent can return.
        QTimer::singleShot(0, qApp, [] {
            if (QWidget *menu = QApplication::activePopupWidget())
                menu->close();
        });
        // The event's position is the middle of the second row, so the row must be chosen before
        // any menu appears.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QVERIFY(action("btnModItem")->isEnabled());
        QVERIFY(action("btnDel")->isEnabled());
        QCOMPARE(window->listPage()->currentDesc(), QStringLiteral("second"));
    }

    void deleteAsksFirst()
    {
        fixture->add({ .type = 1, .date = QDate::currentDate(), .desc = QStringLiteral("keep me?") });
        openWindow();
        clickTab(window->listPage());
        // Delete stays disabled until a row is chosen.
        QVERIFY(!action("btnDel")->isEnabled());
        clickListRow(0);
        QVERIFY(action("btnDel")->isEnabled());
        answer = false;
        action("btnDel")->trigger();
        // The question quotes the row's description. Answering no leaves the row in the table.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].contains(u"keep me?"));
        QCOMPARE(fixture->data->Task->recordCount(), 1);
        answer = true;
        action("btnDel")->trigger();
        QCOMPARE(fixture->data->Task->recordCount(), 0);
        QVERIFY(listedDescs().isEmpty());
        // Once the only row is gone, the list is empty and Delete is disabled again.
        QVERIFY(!action("btnDel")->isEnabled());
    }

    void statusFromTheMenu()
    {
        fixture->add({ .type = 1, .date = QDate::currentDate(), .desc = QStringLiteral("to finish") });
        openWindow();
        clickTab(window->listPage());
        clickListRow(0);
        // The third status item writes the Chinese finished status, and the list query still holds
        // the row afterwards.
        action("pmStatus3")->trigger();
        QVERIFY(fixture->data->Task->first());
        QCOMPARE(fixture->data->Task->text(u"Status"), QStringLiteral("已完成"));
        QCOMPARE(fixture->data->TaskQry->recordCount(), 1);
    }

    void exportThenImport()
    {
        const QString desc = QStringLiteral("line one, with a comma\r\nline two");
        fixture->add({ .type = 1, .date = QDate::currentDate(), .desc = desc });
        openWindow();
        const QString path = fixture->dir.filePath(QStringLiteral("mytask.csv"));
        QVERIFY(window->exportTo(path));
        // Its own export: offered to leave out what is there, and told what was done.
        answer = true;
        // With answer true, the one matching row is skipped. The first message is the question,
        // and the second reports that none were added and one was skipped.
        QVERIFY(window->importFrom(path));
        QCOMPARE(fixture->data->Task->recordCount(), 1);
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked[0].contains(LangStr(u"TaskImportSame").arg(1).arg(1).arg(0)));
        QCOMPARE(asked[1], LangStr(u"TaskImported").arg(0).arg(1));
        asked.clear();
        answer = false;
        // Declining imports the row again as a second record, with the multi-line description
        // intact.
        QVERIFY(window->importFrom(path));
        QCOMPARE(fixture->data->Task->recordCount(), 2);
        QVERIFY(fixture->data->Task->setRecNo(1));
        QCOMPARE(fixture->data->Task->text(u"TaskDesc"), desc);
        // Only the last message is compared, because the question is recorded before it.
        QCOMPARE(asked.last(), LangStr(u"TaskImported").arg(1).arg(0));
        asked.clear();

        QFile broken(fixture->dir.filePath(QStringLiteral("broken.csv")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // A quote that is never closed makes the whole import fail, with one error message and no
        // new rows.
        broken.write("1,1,,,,2003.03.05,,,,,\"never closed\r\n");
        broken.close();
        QVERIFY(!window->importFrom(broken.fileName()));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(fixture->data->Task->recordCount(), 2);
    }

    void everyCaptionIsInBothLanguages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << QStringLiteral("English.ini");
        QTest::newRow("Chinese") << QStringLiteral("中文(中国).ini");
    }

    void everyCaptionIsInBothLanguages()
    {
        QFETCH(QString, file);
        LanguageFile language;
        QVERIFY(language.load(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language/") + file));
        openWindow();
        // Every caption in the window and in the search dialog must have an entry in the language
        // file.
        QCOMPARE(missingLanguageKeys(window.get(), language), QStringList());
        TTaskSeekFrm search;
        QCOMPARE(missingLanguageKeys(&search, language), QStringList());
        applyLanguageFile(window.get(), language);
        const int desc = fixture->data->TaskQry->fieldIndex(u"TaskDesc");
        // After the file is applied, the list grid's description column shows the file's
        // TaskDesc.c text.
        QCOMPARE(window->listPage()->grid()->model()->headerData(desc, Qt::Horizontal).toString(),
            language.value(u"TaskFrm", u"TaskDesc.c"));
    }

    void switchingToEnglishLeavesNoChinese()
    {
        const QDate today = QDate::currentDate();
        fixture->add({ .type = 1,
            .date = today,
            .desc = QStringLiteral("Team standup"),
            .begTime = QStringLiteral("09:00") });
        openWindow();
        clickTab(window->monthPage());
        // Switching while the month page is current also tests redrawing a page that is on screen.
        // Any texts that wrongScriptTexts reports are printed in the failure.
        selectLanguage(*fixture->data, QStringLiteral("English"));
        LanguageFile english;
        QVERIFY(english.load(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language/English.ini")));
        const QStringList wrong = wrongScriptTexts(window.get(), english);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u" | ")));
        auto *month = window->findChild<TCnCalendar *>(QStringLiteral("MonCalc"));
        auto *small = window->findChild<TCnCalendar *>(QStringLiteral("TodayCalc"));
        // Neither the month calendar nor the small calendar may keep a Chinese weekday name in its
        // column headers.
        for (TCnCalendar *calendar : { month, small }) {
            for (int column = 0; column < 7; ++column)
                QVERIFY2(!calendar->headerText(column).contains(u"星期"),
                    qPrintable(calendar->headerText(column)));
        }
        QVERIFY(!month->showCnDate()); // the month page was drawn again, without lunar dates
        // Blanks stay between the words of an entry.
        const QString entry = QStringLiteral("09:00 Team standup");
        // Month slots are indexed from day 1, and week slots from Monday.
        QVERIFY(window->monthPage()->daySlots().at(today.day() - 1).entries().contains(entry));
        clickTab(window->weekPage());
        QVERIFY(window->weekPage()->grid()->daySlots().at(today.dayOfWeek() - 1).entries().contains(entry));
    }

    void toolBarLivesInTheHost()
    {
        QMainWindow host;
        // The host owns the tool bar, yet deleting the form must delete the tool bar as well,
        // which the QPointer shows.
        auto *frm = new TTaskFrm(*fixture->data, &host, &host);
        QPointer<QToolBar> bar = frm->toolBar();
        QCOMPARE(bar->parentWidget(), &host);
        delete frm;
        QVERIFY(!bar);
    }

    void monthPageInChineseScreenshot()
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        // A meeting every Monday and Thursday, a plan on days 10 to 13, a to-do on day 15 and
        // twelve appointments on day 21, which is more than one cell can show.
        fixture->add({ .type = 1,
            .date = first,
            .desc = QStringLiteral("部门例会"),
            .begTime = QStringLiteral("09:00"),
            .cycUnit = QStringLiteral("2"),
            .cycNums = QStringLiteral("每1周(一;四;)") });
        fixture->add({ .type = 2,
            .date = first.addDays(9),
            .desc = QStringLiteral("出差上海"),
            .rngEndDate = first.addDays(12) });
        fixture->add({ .type = 3, .date = first.addDays(14), .desc = QStringLiteral("交水电费") });
        for (int i = 0; i < 12; ++i)
            fixture->add({ .type = 1,
                .date = first.addDays(20),
                .desc = QStringLiteral("约见客户%1").arg(i),
                .begTime = QStringLiteral("%1:00").arg(8 + i, 2, 10, QLatin1Char('0')) });
        openWindow();
        clickTab(window->monthPage());
        QVERIFY(window->monthPage()->calendar()->showCnDate());
        // The third tab, at index 2, is the month page.
        QCOMPARE(window->pages()->tabText(2), QStringLiteral("月"));
        const QString path
            = QCoreApplication::applicationDirPath() + QStringLiteral("/taskwindow-month-zh.png");
        // The screenshot is saved beside the test binary so it can be looked at.
        QVERIFY(window->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
        // A full day shows what fits.
        QVERIFY(window->monthPage()->daySlots()[20].count() >= 12);
        // shownEntries takes the day of the month, so day 21 pairs with slot index 20. Fewer are
        // shown than the slot holds.
        QVERIFY(window->monthPage()->shownEntries(21) < window->monthPage()->daySlots()[20].count());
    }
};

QTEST_MAIN(TstTTaskFrm)
#include "tst_ttaskfrm.moc"
