/*
 * Tests what the week, month and Today pages show, without widgets. TaskQueries builds a
 * statement, and selectTasks runs it on TaskQry into CalendarTask values. fillDaySlots or
 * todayEntries then turn those values into text for each day. The tests also cover how DaySlot
 * caps its text, how compactText handles blanks and limits, how ListRanges builds and steps
 * periods, and the week headings from DayHeaders. Each slot gets a fresh fixture in the default
 * Chinese language from init.
 */
#include "calendar/lunar.h"
#include "calendar/taskwords.h"
#include "taskfixture.h"
#include "taskwindow/calendartask.h"
#include "taskwindow/dayheaders.h"
#include "taskwindow/dayslots.h"
#include "calendar/listrange.h"
#include "taskwindow/taskqueries.h"
#include "taskwindow/todayentries.h"

// What the week, month and Today pages show, from the Task table through their queries.
class TstTaskPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> fixture;

    QList<CalendarTask> run(const TaskStatement &statement) const
    {
        // Runs the statement on the fixture's TaskQry and returns the rows as CalendarTask values.
        return selectTasks(*fixture->data, fixture->data->TaskQry, statement);
    }

    // Queries Monday to Sunday with weekPeriod, fills one DaySlot for each of the seven days, and
    // returns each slot's entry count with Monday first.
    QList<int> weekCounts(QDate monday) const
    {
        QList<int> counts;
        const QDate sunday = monday.addDays(6);
        for (const DaySlot &slot : fillDaySlots(
                 run(TaskQueries::weekPeriod(monday, sunday)), monday, sunday, 80, TaskFixture::words()))
            counts << slot.count();
        return counts;
    }

private slots:
    void init() { fixture = std::make_unique<TaskFixture>(); }

    void openEndedDailyAppointmentOnEveryDay()
    {
        // Starts on 2003.01.01, repeats every day and has no end date, so it must appear on every
        // day of a March week and of February.
        fixture->add({ .type = 1,
            .date = QDate(2003, 1, 1),
            .desc = QStringLiteral("晨练 跑步"),
            .begTime = QStringLiteral("07:00"),
            .cycUnit = QStringLiteral("1"),
            .cycNums = QStringLiteral("每1日") });
        QCOMPARE(weekCounts(QDate(2003, 3, 3)), QList<int>(7, 1));
        const QDate first(2003, 2, 1);
        const QDate last(2003, 2, 28);
        const QList<DaySlot> month
            = fillDaySlots(run(TaskQueries::listPeriod(first, last)), first, last, 60, TaskFixture::words());
        QCOMPARE(month.size(), 28);
        for (const DaySlot &slot : month)
            QCOMPARE(slot.entries(), QStringList { QStringLiteral("07:00 晨练跑步") });
    }

    void daysOfAWeek_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("cycUnit");
        QTest::addColumn<QString>("cycNums");
        QTest::addColumn<QDate>("rngEndDate");
        QTest::addColumn<QList<int>>("counts");
        // The week of Monday 2003.03.03.
        QTest::newRow("single appointment") << 1 << QDate(2003, 3, 5) << QString() << QString() << QDate()
                                            << QList<int> { 0, 0, 1, 0, 0, 0, 0 };
        // The previous week's Wednesday, which is outside the queried week.
        QTest::newRow("appointment of last week")
            << 1 << QDate(2003, 2, 26) << QString() << QString() << QDate() << QList<int>(7, 0);
        // A type 2 plan covers every day from its date to rngEndDate, here Wednesday to Friday.
        QTest::newRow("plan Wednesday to Friday") << 2 << QDate(2003, 3, 5) << QString() << QString()
                                                  << QDate(2003, 3, 7) << QList<int> { 0, 0, 1, 1, 1, 0, 0 };
        // A plan with no end date covers every day after it starts.
        QTest::newRow("open plan from last month")
            << 2 << QDate(2003, 2, 1) << QString() << QString() << QDate() << QList<int>(7, 1);
        // Saturday 2003.03.08 is the sixth day of the week, so it lands at index 5.
        QTest::newRow("to-do on its day") << 3 << QDate(2003, 3, 8) << QString() << QString() << QDate()
                                          << QList<int> { 0, 0, 0, 0, 0, 1, 0 };
        // Every 2 days from Saturday 03.01 gives 03.03, 03.05 and 03.07, which are Monday,
        // Wednesday and Friday. The next date, 03.09, is past the end date.
        QTest::newRow("every 2 days ending Friday")
            << 1 << QDate(2003, 3, 1) << QStringLiteral("1") << QStringLiteral("每2日") << QDate(2003, 3, 7)
            << QList<int> { 1, 0, 1, 0, 1, 0, 0 };
        // The Tuesday and Sunday in the rule land at indexes 1 and 6.
        QTest::newRow("weekly on Tuesday and Sunday")
            << 1 << QDate(2003, 1, 1) << QStringLiteral("2") << QStringLiteral("每1周(二;日;)") << QDate()
            << QList<int> { 0, 1, 0, 0, 0, 0, 1 };
    }

    void daysOfAWeek()
    {
        QFETCH(int, type);
        QFETCH(QDate, date);
        QFETCH(QString, cycUnit);
        QFETCH(QString, cycNums);
        QFETCH(QDate, rngEndDate);
        QFETCH(QList<int>, counts);
        // add writes begTime only for type 1 rows, so plans and to-dos here have no begin time.
        fixture->add({ .type = type,
            .date = date,
            .desc = QStringLiteral("x"),
            .begTime = QStringLiteral("09:00"),
            .cycUnit = cycUnit,
            .cycNums = cycNums,
            .rngEndDate = rngEndDate });
        QCOMPARE(weekCounts(QDate(2003, 3, 3)), counts);
    }

    void slotTextIsCappedButCountGoesOn()
    {
        DaySlot slot;
        // Ten entries of 40 letters each, the first all 'a', the next all 'b' and so on. They
        // overflow the text cap, but count still records all ten.
        for (int i = 0; i < 10; ++i)
            slot.add(QString(40, QChar(u'a' + i)));
        QCOMPARE(slot.count(), 10);
        QCOMPARE(slot.text().size(), DaySlot::MaxText);
        QCOMPARE(slot.entries().first(), QString(40, u'a'));
        QCOMPARE(slot.entries().size(), 6); // 5 whole entries and a cut one
    }

    void compactTextKeepsWordsApart()
    {
        // Runs of blanks, CRLF and a full-width space all become single blanks between Latin
        // words, and blanks at both ends are trimmed.
        QCOMPARE(compactText(QStringLiteral(" Team  standup\r\nat 9　now "), 80),
            QStringLiteral("Team standup at 9 now"));
        // A blank or line break between two Chinese characters is dropped, while one next to a
        // digit or Latin word stays.
        QCOMPARE(
            compactText(QStringLiteral("每天 晨练\r\n跑步 5 km"), 80), QStringLiteral("每天晨练跑步 5 km"));
        // A limit of 5 keeps only two of the four Chinese characters, so the limit is not a plain
        // count of characters.
        QCOMPARE(compactText(QStringLiteral("日程安排"), 5), QStringLiteral("日程"));
    }

    void todayBoxes()
    {
        const QDate day(2003, 3, 5);
        // A to-do counts as finished when its status is this language text.
        const QString finished = LangStr(u"HaveFinished");
        fixture->add(
            { .type = 1, .date = day, .desc = QStringLiteral("早会"), .begTime = QStringLiteral("08:30") });
        fixture->add(
            { .type = 1, .date = day, .desc = QStringLiteral("午餐"), .begTime = QStringLiteral("12:00") });
        fixture->add({ .type = 1, .date = day.addDays(1), .desc = QStringLiteral("明天") });
        fixture->add({ .type = 2,
            .date = day.addDays(-2),
            .desc = QStringLiteral("项目"),
            .rngEndDate = day.addDays(2) });
        fixture->add({ .type = 3, .date = day, .desc = QStringLiteral("写报告"), .status = finished });
        fixture->add({ .type = 3, .date = day.addDays(1), .desc = QStringLiteral("另一天") });
        fixture->add({ .type = 4, .date = day, .desc = QStringLiteral("节日") });
        // At 10:00, the 08:30 appointment is expected to be struck and the 12:00 one not.
        const QDateTime now(day, QTime(10, 0));
        const auto entries = [&](DayBox box) {
            return todayEntries(run(TaskQueries::dayBox(box, day)), box, day, now, TaskFixture::words());
        };

        const QList<TodayEntry> appointments = entries(DayBox::Appointments);
        QCOMPARE(appointments.size(), 2);
        // The headline is the begin time and the end time, and add always writes 23:59 as the end.
        QCOMPARE(appointments[0].headline, QStringLiteral("08:30 ~ 23:59"));
        QVERIFY(appointments[0].struck);
        QVERIFY(!appointments[1].struck);
        const QList<TodayEntry> plans = entries(DayBox::Plans);
        QCOMPARE(plans.size(), 1);
        // The plan runs from two days before the day to two days after, which is 03.03 to 03.07.
        QCOMPARE(plans[0].headline, QStringLiteral("2003.03.03 ~ 2003.03.07"));
        const QList<TodayEntry> toDos = entries(DayBox::ToDos);
        QCOMPARE(toDos.size(), 1);
        // Only the day's to-do is listed. It is struck because its status is the finished text,
        // and it has no headline.
        QVERIFY(toDos[0].struck);
        QCOMPARE(toDos[0].headline, QString());
        // The type 4 row is the one holiday.
        QCOMPARE(entries(DayBox::Holidays).size(), 1);
    }

    void listRanges_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("step");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Around Wednesday 2003.03.05, then one step.
        QTest::newRow("next day") << int(ListUnit::Day) << 1 << QDate(2003, 3, 6) << QDate(2003, 3, 6);
        // The week around 03.05 is 03.03 to 03.09, and one step back gives the week before.
        QTest::newRow("previous week")
            << int(ListUnit::Week) << -1 << QDate(2003, 2, 24) << QDate(2003, 3, 2);
        // One month back from March is February 2003, which has 28 days.
        QTest::newRow("previous month")
            << int(ListUnit::Month) << -1 << QDate(2003, 2, 1) << QDate(2003, 2, 28);
        QTest::newRow("next year") << int(ListUnit::Year) << 1 << QDate(2004, 1, 1) << QDate(2004, 12, 31);
        // The All range is a fixed span of 29200 days before the day to 21200 days after, and
        // moving it leaves it unchanged.
        QTest::newRow("all stays") << int(ListUnit::All) << 1 << QDate(2003, 3, 5).addDays(-29200)
                                   << QDate(2003, 3, 5).addDays(21200);
    }

    void listRanges()
    {
        QFETCH(int, unit);
        QFETCH(int, step);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto which = static_cast<ListUnit>(unit);
        // around builds the range of the given unit that holds the day, and moved shifts it by
        // step units.
        QCOMPARE(ListRanges::moved(which, ListRanges::around(which, QDate(2003, 3, 5)), step),
            (ListRange { first, last }));
    }

    void weekHeaders()
    {
        // This list starts with Monday, unlike the table built by TaskFixture::words.
        const std::array<QString, 7> names = TaskWords::mainWindowWeekdayNames();
        QCOMPARE(names[0], QStringLiteral("星期一"));
        QDate firstOfMonth(2003, 3, 1);
        // Walks forward from 2003.03.01 to the first day whose lunar day text is 初一.
        while (LunarDayText(firstOfMonth) != u"初一")
            firstOfMonth = firstOfMonth.addDays(1);
        const DayHeaders::WeekHeader header = DayHeaders::weekHeader(firstOfMonth, names, true);
        // On that day the header ends with the lunar month text and is not highlighted.
        QVERIFY2(header.text.endsWith(u' ' + LunarMonthText(firstOfMonth)), qPrintable(header.text));
        QVERIFY(!header.highlighted);
        // 2003.03.06 is the day of the solar term 惊蛰.
        const DayHeaders::WeekHeader term = DayHeaders::weekHeader(QDate(2003, 3, 6), names, true);
        QCOMPARE(term.text, QStringLiteral("2003.03.06 星期四 惊蛰"));
        QVERIFY(term.highlighted);
        // With false as the third argument, the header shows only the date and the weekday, with
        // nothing lunar.
        QCOMPARE(DayHeaders::weekHeader(QDate(2003, 3, 6), names, false).text,
            QStringLiteral("2003.03.06 星期四"));
    }
};

QTEST_GUILESS_MAIN(TstTaskPages)
#include "tst_taskpages.moc"
