/*
 * Checks Tasking, which says whether a task row occurs on a date, against fixed occurrence lists
 * made with the shipped Chinese task words. occurrences walks a range one day at a time and joins
 * the matching dates, so each expected string is the complete list. The rows cover rows without a
 * rule and the day, week, month and year units with their day options. They also cover lunar
 * dates, series that end after a count, restarts after completion, and weekday text holding a
 * four-byte character.
 */
#include "calendar/cycletext.h"
#include "calendar/lunar.h"
#include "calendar/tasking.h"
#include "storage/dates.h"
#include "taskwordsfixture.h"

#include <QTest>

// Golden occurrence lists: a row's rule against every day of a range.
class TstTasking : public QObject
{
    Q_OBJECT

private:
    TaskWords chinese;

    static QDate day(const char *text) { return Dates::dateFromText(QString::fromLatin1(text)); }

    static QString occurrences(const TaskRow &row, QDate from, QDate to, const TaskWords &words)
    {
        QStringList days;
        for (QDate date = from; date <= to; date = date.addDays(1)) {
            if (Tasking(row, date, words))
                days << Dates::toText(date);
        }
        return days.join(u' ');
    }

private slots:
    void initTestCase()
    {
        chinese = shippedTaskWords(QStringLiteral("中文(中国)"));
        QCOMPARE(chinese.every, QStringLiteral("每"));
    }

    void rules_data()
    {
        QTest::addColumn<int>("taskType");
        QTest::addColumn<QString>("cycUnit");
        QTest::addColumn<QString>("cycNums");
        QTest::addColumn<QString>("taskDate");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");

        auto row = [](const char *name, int type, const char *unit, const char *text, const char *taskDate,
                       int repeat, const char *from, const char *to, const char *expected) {
            QTest::newRow(name) << type << QString::fromUtf8(unit) << QString::fromUtf8(text)
                                << QString::fromLatin1(taskDate) << repeat << QString::fromLatin1(from)
                                << QString::fromLatin1(to) << QString::fromLatin1(expected);
        };
        // Type 3 without a rule occurs only on its date. Type 1 without a rule occurs every day,
        // even before its date.
        row("to-do without rule only on its day", 3, "", "", "2003.01.05", 0, "2003.01.04", "2003.01.06",
            "2003.01.05");
        row("appointment without rule every day", 1, "", "", "2003.01.05", 0, "2003.01.04", "2003.01.05",
            "2003.01.04 2003.01.05");
        // The unit column reads 1 for days, 2 for weeks, 3 for months and 4 for years throughout
        // these rows.
        row("every 3 days", 1, "1", "每3日", "2003.01.01", 0, "2003.01.01", "2003.01.08",
            "2003.01.01 2003.01.04 2003.01.07");
        row("every day", 1, "1", "每1日", "2003.01.01", 0, "2003.01.01", "2003.01.03",
            "2003.01.01 2003.01.02 2003.01.03");
        // An interval of 0 behaves like every day.
        row("every 0 days", 1, "1", "每0日", "2003.01.01", 0, "2003.01.01", "2003.01.02",
            "2003.01.01 2003.01.02");
        // Unreadable text leaves the result Tasking had reached before parsing, here every day.
        row("unparsable text keeps the result so far", 1, "1", "xyz", "2003.01.01", 0, "2003.01.01",
            "2003.01.02", "2003.01.01 2003.01.02");
        // Fortnights count from the week of 2003-01-01, which includes Monday 2002-12-30 even
        // though that is before the task date. The week of 01-06 is skipped.
        row("every 2 weeks Monday and Wednesday across the year end", 1, "2", "每2周(一;三;)", "2003.01.01",
            0, "2002.12.30", "2003.01.26", "2002.12.30 2003.01.01 2003.01.13 2003.01.15");
        // Every 0 weeks acts as every week, here each Sunday.
        row("every 0 weeks on Sunday", 1, "2", "每0周(日;)", "2003.01.01", 0, "2003.01.01", "2003.01.12",
            "2003.01.05 2003.01.12");
        // Day 5 must not also match 15 or 25.
        row("monthly on the 5th, not the 15th or 25th", 1, "3", "每1月(当月第 5 日)", "2003.01.05", 0,
            "2003.01.01", "2003.03.31", "2003.01.05 2003.02.05 2003.03.05");
        row("monthly on the second Tuesday", 1, "3", "每1月(月第 2 周 星期二)", "2003.01.14", 0, "2003.01.01",
            "2003.02.28", "2003.01.14 2003.02.11");
        // Day 31 falls back to the last day of shorter months: 28 February and 30 April.
        row("monthly without day option on the 31st", 1, "3", "每1月", "2003.01.31", 0, "2003.01.01",
            "2003.04.30", "2003.01.31 2003.02.28 2003.03.31 2003.04.30");
        row("every 2 months without day option", 1, "3", "每2月", "2003.01.15", 0, "2003.01.01", "2003.05.31",
            "2003.01.15 2003.03.15 2003.05.15");
        // These three rows check that month 1 is not found inside 11 or 12, and 2 not inside 12.
        row("yearly January 5th not in November", 1, "4", "每1年(1 月 5 日)", "2003.01.05", 0, "2003.01.01",
            "2004.12.31", "2003.01.05 2004.01.05");
        row("yearly November 5th not in January", 1, "4", "每1年(11 月 5 日)", "2003.11.05", 0, "2003.01.01",
            "2004.12.31", "2003.11.05 2004.11.05");
        row("yearly December 5th not in February", 1, "4", "每1年(12 月 5 日)", "2003.12.05", 0, "2003.01.01",
            "2004.12.31", "2003.12.05 2004.12.05");
        // 29 February falls back to 28 February in non-leap years.
        row("yearly without day option on 29 February", 1, "4", "每1年", "2004.02.29", 0, "2004.01.01",
            "2006.12.31", "2004.02.29 2005.02.28 2006.02.28");
        // The fifth day of the fifth lunar month falls on 2003-06-04 and on 2004-06-22.
        row("yearly lunar birthday on the Dragon Boat festival", 1, "4", "每1年(农历五月初五)", "2003.06.04",
            0, "2003.01.01", "2004.12.31", "2003.06.04 2004.06.22");
        // With a repeat count the series starts on the task date, so 2002-12-30 and 12-31 are not
        // listed, and it stops after 3 occurrences.
        row("daily series ends after 3 occurrences", 1, "1", "每1日", "2003.01.01", 3, "2002.12.30",
            "2003.01.08", "2003.01.01 2003.01.02 2003.01.03");
        row("weekly series ends after 3 occurrences", 1, "2", "每1周(一;三;)", "2003.01.01", 3, "2002.12.30",
            "2003.01.19", "2003.01.01 2003.01.06 2003.01.08");
    }

    void rules()
    {
        QFETCH(int, taskType);
        QFETCH(QString, cycUnit);
        QFETCH(QString, cycNums);
        QFETCH(QString, taskDate);
        QFETCH(int, repeat);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        TaskRow row;
        row.taskType = taskType;
        row.taskDate = Dates::dateFromText(taskDate);
        row.cycUnit = cycUnit;
        row.cycNums = cycNums;
        // rngEndType 2 marks a series ended by a count; 1 is used when no count is given.
        row.rngEndType = repeat > 0 ? 2 : 1;
        row.rngRepeat = repeat;
        QCOMPARE(occurrences(row, Dates::dateFromText(from), Dates::dateFromText(to), chinese), expected);
    }

    void lunarRulesOnTermAndFestivalDays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("solar term Qingming") << day("2003.04.05");
        QTest::newRow("Dragon Boat festival") << day("2003.06.04");
    }

    void lunarRulesOnTermAndFestivalDays()
    {
        // On such a day the lunar day text is the term's or festival's name, yet lunar rules hold.
        QFETCH(QDate, date);
        // Precondition: the day text is a term or festival name, not a day number.
        QVERIFY(LunarDayText(date).startsWith(u'*'));
        TaskRow row;
        // The task date lies a year earlier, so only the recurring lunar rule can match.
        row.taskDate = date.addYears(-1);
        row.cycUnit = QStringLiteral("3");
        row.cycNums = chinese.every + u'1' + chinese.unitMon + u'('
            + CycDayCaption(CycDayOption::MonDay3, date, chinese) + u')';
        QVERIFY(Tasking(row, date, chinese));
        QVERIFY(!Tasking(row, date.addDays(1), chinese));
        row.cycUnit = QStringLiteral("4");
        row.cycNums = chinese.every + u'1' + chinese.unitYear + u'('
            + CycDayCaption(CycDayOption::YearDay3, date, chinese) + u')';
        QVERIFY(Tasking(row, date, chinese));
        QVERIFY(!Tasking(row, date.addDays(1), chinese));
    }

    void restart_data()
    {
        QTest::addColumn<QString>("cycUnit");
        QTest::addColumn<QString>("cycNums");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        // Finished at 2003-01-01 10:00: the 7-day restart gives 01-08 and then 01-15.
        QTest::newRow("7 days after finishing")
            << QStringLiteral("1") << QStringLiteral("完成后7日重新开始") << QStringLiteral("已完成")
            << QStringLiteral("2003.01.16") << QStringLiteral("2003.01.08 2003.01.15");
        QTest::newRow("never while not finished")
            << QStringLiteral("1") << QStringLiteral("完成后7日重新开始") << QStringLiteral("进行中")
            << QStringLiteral("2003.01.16") << QString();
        // The 0-day row and the monthly row both list every day from 01-02 in this short range.
        QTest::newRow("0 days after finishing")
            << QStringLiteral("1") << QStringLiteral("完成后0日重新开始") << QStringLiteral("已完成")
            << QStringLiteral("2003.01.03") << QStringLiteral("2003.01.02 2003.01.03");
        QTest::newRow("1 month after finishing")
            << QStringLiteral("3") << QStringLiteral("完成后1月重新开始") << QStringLiteral("已完成")
            << QStringLiteral("2003.01.03") << QStringLiteral("2003.01.02 2003.01.03");
    }

    void restart()
    {
        QFETCH(QString, cycUnit);
        QFETCH(QString, cycNums);
        QFETCH(QString, status);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        TaskRow row;
        row.taskDate = day("2002.12.01");
        row.cycUnit = cycUnit;
        row.cycNums = cycNums;
        row.status = status;
        row.finishDate = Dates::dateTimeFromText(u"2003.01.01 10:00:00");
        QCOMPARE(occurrences(row, day("2003.01.01"), Dates::dateFromText(to), chinese), expected);
    }

    void weekdayTextNeverSplitsACharacter()
    {
        // A four-byte character where Monday's two bytes would be: no weekday matches there.
        TaskWords words = chinese;
        // Monday's place now holds a four-byte character. The entry 一 in the rule no longer
        // matches Monday 01-06, and Wednesday 01-08 is still listed.
        words.weekstr = QString::fromUtf8("\U00020000三四五六日");
        TaskRow row;
        row.taskDate = day("2003.01.06");
        row.cycUnit = QStringLiteral("2");
        row.cycNums = QString::fromUtf8("每1周(\U00020000;一;三;)");
        QCOMPARE(occurrences(row, day("2003.01.06"), day("2003.01.12"), words), QStringLiteral("2003.01.08"));
    }
};

QTEST_GUILESS_MAIN(TstTasking)
#include "tst_tasking.moc"
