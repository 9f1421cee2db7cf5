/*
 * Tests the texts of repeat rules in Chinese. CycDayCaption builds the caption of a day option for
 * a given date, CycNumsText writes a rule's text, and parseCycNums reads a text back for a given
 * unit. The texts case writes each rule, parses the result, and writes again, so writer and parser
 * must agree. The Chinese words are loaded once from the shipped language file. englishWeeklyText
 * loads the English file, which makes English the current language.
 */
#include "calendar/cycleparse.h"
#include "calendar/cycletext.h"
#include "storage/dates.h"
#include "taskwordsfixture.h"

#include <QTest>

// The rule texts the rule dialog writes, and the day option captions they carry.
class TstCycleText : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase and read by every Chinese case.
    TaskWords chinese;

private slots:
    void initTestCase() { chinese = shippedTaskWords(QStringLiteral("中文(中国)")); }

    void captions_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("caption");
        auto row = [](const char *name, CycDayOption option, const char *date, const char *caption) {
            QTest::newRow(name) << static_cast<int>(option) << QString::fromLatin1(date)
                                << QString::fromUtf8(caption);
        };
        row("day of month", CycDayOption::MonDay1, "2003.01.05", "当月第 5 日");
        // 14 January 2003 is the second Tuesday of that month.
        row("nth weekday of month", CycDayOption::MonDay2, "2003.01.14", "月第 2 周 星期二");
        // 4 June 2003 is lunar day 5 of the fifth month, the Dragon Boat Festival, yet the caption
        // gives the plain day, not the festival name.
        row("lunar day on a festival is the plain day", CycDayOption::MonDay3, "2003.06.04", "农历该月初五");
        row("month and day", CycDayOption::YearDay1, "2003.11.05", "11 月 5 日");
        // 5 January 2003 is a Sunday in the first week of that month.
        row("month and nth weekday", CycDayOption::YearDay2, "2003.01.05", "1 月第 1 周 星期日");
        row("lunar month and day", CycDayOption::YearDay3, "2003.06.04", "农历五月初五");
    }

    void captions()
    {
        QFETCH(int, option);
        QFETCH(QString, date);
        QFETCH(QString, caption);
        // Dates are given as dotted text and converted by Dates::dateFromText, the same form the
        // storage uses.
        QCOMPARE(
            CycDayCaption(static_cast<CycDayOption>(option), Dates::dateFromText(date), chinese), caption);
    }

    void texts_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("weekdays"); // ticked days, 1 Monday ... 7 Sunday
        QTest::addColumn<QString>("dayOption");
        QTest::addColumn<QString>("text");
        auto row = [](const char *name, CycUnit unit, bool restart, int interval, const char *weekdays,
                       const char *option, const char *text) {
            QTest::newRow(name) << static_cast<int>(unit) << restart << interval
                                << QString::fromLatin1(weekdays) << QString::fromUtf8(option)
                                << QString::fromUtf8(text);
        };
        // A plain rule glues the interval onto the unit word. A restart rule reads as "完成后N…重新开始"
        // and drops both the ticked weekdays and the day option, as rows 543 and 546 show.
        row("every 3 days", CycUnit::Day, false, 3, "", "", "每3日");
        row("7 days after completion", CycUnit::Day, true, 7, "", "", "完成后7日重新开始");
        // Ticked days are listed in order, each followed by a semicolon, inside parentheses; a
        // week with no ticked day still writes empty parentheses, unlike a month with no day
        // option.
        row("every 2 weeks Monday and Wednesday", CycUnit::Week, false, 2, "13", "", "每2周(一;三;)");
        row("every week on no day", CycUnit::Week, false, 1, "", "", "每1周()");
        row("2 weeks after completion", CycUnit::Week, true, 2, "15", "", "完成后2周重新开始");
        row("monthly on a day option", CycUnit::Month, false, 1, "", "当月第 5 日", "每1月(当月第 5 日)");
        row("monthly without day option", CycUnit::Month, false, 1, "", "", "每1月");
        row("1 month after completion", CycUnit::Month, true, 1, "", "当月第 5 日", "完成后1月重新开始");
        row("yearly lunar", CycUnit::Year, false, 1, "", "农历五月初五", "每1年(农历五月初五)");
        row("3 years after completion", CycUnit::Year, true, 3, "", "", "完成后3年重新开始");
    }

    void texts()
    {
        QFETCH(int, unit);
        QFETCH(bool, restart);
        QFETCH(int, interval);
        QFETCH(QString, weekdays);
        QFETCH(QString, dayOption);
        QFETCH(QString, text);
        // The weekdays start all unticked; each digit ticks index digit-1, so "13" sets Monday
        // (index 0) and Wednesday (index 2).
        CycRule rule { static_cast<CycUnit>(unit), restart, interval, {}, dayOption };
        for (const QChar day : weekdays)
            rule.weekdays.at(static_cast<std::size_t>(day.digitValue() - 1)) = true;
        QCOMPARE(CycNumsText(rule, chinese), text);

        // The text reads back into the parts it shows.
        const auto back = parseCycNums(rule.unit, text, chinese);
        QVERIFY(back);
        QCOMPARE(back->restart, restart);
        QCOMPARE(back->interval, interval);
        QCOMPARE(CycNumsText(*back, chinese), text);
        // Weekdays are compared only for plain rules, because a restart text does not carry them.
        if (!restart)
            QVERIFY(back->weekdays == rule.weekdays);
    }

    void unparsableTexts_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("no number") << static_cast<int>(CycUnit::Day) << QStringLiteral("每日");
        QTest::newRow("not decimal") << static_cast<int>(CycUnit::Day) << QStringLiteral("每x日");
        // The parser refuses a text whose unit word differs from the unit it is given.
        QTest::newRow("another unit") << static_cast<int>(CycUnit::Week) << QStringLiteral("每3日");
        QTest::newRow("restart without number")
            << static_cast<int>(CycUnit::Day) << QStringLiteral("完成后日重新开始");
        QTest::newRow("empty") << static_cast<int>(CycUnit::Month) << QString();
    }

    void unparsableTexts()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        // Each of these texts must yield no rule.
        QVERIFY(!parseCycNums(static_cast<CycUnit>(unit), text, chinese));
    }

    void englishWeeklyText()
    {
        const TaskWords english = shippedTaskWords(QStringLiteral("English"));
        CycRule rule { CycUnit::Week, false, 1, {}, {} };
        rule.weekdays.at(0) = true;
        rule.weekdays.at(6) = true;
        // The English words join the parts without spaces, and the ticked days come out in array
        // order, Monday at index 0, then Sunday at index 6.
        QCOMPARE(CycNumsText(rule, english), QStringLiteral("Each1week(Mo;Su;)"));
    }
};

QTEST_GUILESS_MAIN(TstCycleText)
#include "tst_cycletext.moc"
