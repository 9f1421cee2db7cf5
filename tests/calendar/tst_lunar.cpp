/*
 * Checks the lunar calendar functions over every day from 1901-01-01 to 2100-12-31. The
 * data-driven rows fix the numeric lunar code, the month text, the day text and the term or
 * festival text for chosen days, and the days just outside the range, where everything comes back
 * 0 or empty. The other tests walk the whole range one day at a time and check the calendar's
 * structure. They expect months of 29 or 30 days in order, 12 or 13 months per lunar year, 24
 * terms per Gregorian year, and each festival once per lunar year. monthRuns groups consecutive
 * days into months, and two of these walks share it.
 */
#include "calendar/lunar.h"

#include <QTest>
#include <cstdlib>

// Lunar dates, texts and the tables behind them, from 1901 to 2100.
class TestLunar : public QObject
{
    Q_OBJECT

private slots:
    void knownDates_data();
    void knownDates();
    void termAndFestivalTogether_data();
    void termAndFestivalTogether();
    void yearTexts_data();
    void yearTexts();
    void monthsAreWholeAndInOrder();
    void lunarYearsHoldTwelveOrThirteenMonths();
    void everyYearHasItsTwentyFourTermsInOrder();
    void everyLunarYearHasEachFestivalOnce();
};

void TestLunar::knownDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("monthText");
    QTest::addColumn<QString>("dayText");

    // Takes UTF-8 literals so that each row fits on one line.
    const auto row = [](const char *name, QDate date, int code, const char *month, const char *day) {
        QTest::newRow(name) << date << code << QString::fromUtf8(month) << QString::fromUtf8(day);
    };
    // The code is month × 100 + day, negated in a leap month. For example, 1111 is day 11 of the
    // eleventh month, and -1111 is the same day of a leap eleventh month.
    row("first day", QDate(1901, 1, 1), 1111, "冬月", "十一");
    row("2001 starts in the twelfth month", QDate(2001, 1, 1), 1207, "腊月", "初七");
    // Outside the tables, and for an invalid QDate, the code is 0 and both texts are empty.
    row("before the tables", QDate(1900, 12, 31), 0, "", "");
    row("last day", QDate(2100, 12, 31), 1201, "腊月", "初一");
    row("after the tables", QDate(2101, 1, 1), 0, "", "");
    row("invalid date", QDate(), 0, "", "");

    // A day text starting with '*' names a term or festival instead of the day number. In 1901 the
    // term and the festival fall on the same day, so both names follow the marker.
    row("spring festival 1901", QDate(1901, 2, 19), 101, "正月", "*雨水春节");
    row("spring festival 1949", QDate(1949, 1, 29), 101, "正月", "*春节");
    row("spring festival 2000", QDate(2000, 2, 5), 101, "正月", "*春节");
    row("spring festival 2024", QDate(2024, 2, 10), 101, "正月", "*春节");
    row("spring festival 2033", QDate(2033, 1, 31), 101, "正月", "*春节");
    row("spring festival 2050", QDate(2050, 1, 23), 101, "正月", "*春节");
    row("spring festival 2100", QDate(2100, 2, 9), 101, "正月", "*春节");
    row("lantern festival 2024", QDate(2024, 2, 24), 115, "正月", "*元宵");
    row("qingming 2008", QDate(2008, 4, 4), 228, "二月", "*清明");
    // A term in a leap month keeps the negative code: -215 is day 15 of the leap second month.
    row("qingming 2023", QDate(2023, 4, 5), -215, "闰二", "*清明");
    row("qingming 2024", QDate(2024, 4, 4), 226, "二月", "*清明");
    row("dragon boat 2013", QDate(2013, 6, 12), 505, "五月", "*端午");
    row("dragon boat 2024", QDate(2024, 6, 10), 505, "五月", "*端午");
    row("double seventh 2024", QDate(2024, 8, 10), 707, "七月", "*七夕");
    row("mid-autumn 2008", QDate(2008, 9, 14), 815, "八月", "*中秋");
    row("mid-autumn 2023", QDate(2023, 9, 29), 815, "八月", "*中秋");
    row("double ninth 2024", QDate(2024, 10, 11), 909, "九月", "*重阳");
    row("laba 2024", QDate(2024, 1, 18), 1208, "腊月", "*腊八");
    row("ordinary day", QDate(2024, 3, 1), 121, "正月", "廿一");
    // The eve of the 2024 row above; 1230 shows that this twelfth month had 30 days.
    row("thirtieth", QDate(2024, 2, 9), 1230, "腊月", "三十");

    row("leap fourth month 2001", QDate(2001, 5, 23), -401, "闰四", "初一");
    row("leap fourth month 2001, day 12", QDate(2001, 6, 3), -412, "闰四", "十二");
    row("leap second month 2023", QDate(2023, 3, 22), -201, "闰二", "初一");
    row("leap sixth month 2017", QDate(2017, 7, 23), -601, "闰六", "初一");
    row("leap eleventh month 2033", QDate(2033, 12, 22), -1101, "闰冬", "初一");
    // The leap eleventh month begun in December 2033 runs on across 1 January.
    row("1 January in a leap month", QDate(2034, 1, 1), -1111, "闰冬", "十一");
    // A twelfth month follows the leap month, and its first day carries a term name instead of 初一.
    row("after the leap eleventh month", QDate(2034, 1, 20), 1201, "腊月", "*大寒");

    // Days the computation moved away from the tables the program used to ship.
    row("seventh month 1989 starts on 2 August", QDate(1989, 8, 2), 701, "七月", "初一");
    row("fifth month 2013 starts on 8 June", QDate(2013, 6, 8), 501, "五月", "初一");
    row("limit of heat 1995 on 23 August", QDate(1995, 8, 23), 728, "七月", "*处暑");
}

void TestLunar::knownDates()
{
    QFETCH(QDate, date);
    QFETCH(int, code);
    QFETCH(QString, monthText);
    QFETCH(QString, dayText);
    QCOMPARE(LunarCode(date), code);
    QCOMPARE(LunarMonthText(date), monthText);
    QCOMPARE(LunarDayText(date), dayText);
    // Rows with the '*' marker expect SolarTermText to give the day text without it. Every other
    // row, including the out-of-range ones, expects an empty text.
    const QString special = dayText.startsWith(u'*') ? dayText.mid(1) : QString();
    QCOMPARE(SolarTermText(date), special);
}

void TestLunar::termAndFestivalTogether_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("termIndex");
    QTest::addColumn<QString>("text");
    // The index counts the terms of the Gregorian year from 1, so the second term of February is
    // 4. The text puts the term name first and the festival after it.
    QTest::newRow("rain water on new year") << QDate(1901, 2, 19) << 4 << QStringLiteral("雨水春节");
    QTest::newRow("minor cold on laba") << QDate(1903, 1, 6) << 1 << QStringLiteral("小寒腊八");
    QTest::newRow("summer solstice on dragon boat") << QDate(1909, 6, 22) << 12 << QStringLiteral("夏至端午");
    QTest::newRow("term alone") << QDate(2024, 12, 21) << 24 << QStringLiteral("冬至");
}

void TestLunar::termAndFestivalTogether()
{
    QFETCH(QDate, date);
    QFETCH(int, termIndex);
    QFETCH(QString, text);
    QCOMPARE(SolarTermIndex(date), termIndex);
    QCOMPARE(SolarTermText(date), text);
    // When a term and a festival coincide, the day text is their combined text behind the '*'
    // marker.
    QCOMPARE(LunarDayText(date), u'*' + text);
}

void TestLunar::yearTexts_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("ganZhi");
    QTest::newRow("2003") << 2003 << QStringLiteral("癸未年(羊)");
    QTest::newRow("2004") << 2004 << QStringLiteral("甲申年(猴)");
    QTest::newRow("1901") << 1901 << QStringLiteral("辛丑年(牛)");
    QTest::newRow("2024") << 2024 << QStringLiteral("甲辰年(龙)");
    QTest::newRow("2100") << 2100 << QStringLiteral("庚申年(猴)");
    // The sixty-year cycle shown here starts in 1984, so 1983 holds the last pair of the previous
    // cycle.
    QTest::newRow("cycle start 1984") << 1984 << QStringLiteral("甲子年(鼠)");
    QTest::newRow("cycle end 1983") << 1983 << QStringLiteral("癸亥年(猪)");
}

void TestLunar::yearTexts()
{
    QFETCH(int, year);
    QFETCH(QString, ganZhi);
    QCOMPARE(GanZhiYearText(year), ganZhi);
    // LunarYearText is the stem-branch text with a fixed prefix.
    QCOMPARE(LunarYearText(year), QStringLiteral("农历") + ganZhi);
}

namespace {

const QDate FirstDay(1901, 1, 1);
const QDate LastDay(2100, 12, 31);

// One lunar month as met in the range: its signed month number and the number of its days inside
// the range.
struct MonthRun
{
    int month = 0; // negative for a leap month
    int length = 0;
};

// Every lunar month from the first to the last day, cut months at both ends included.
QList<MonthRun> monthRuns()
{
    QList<MonthRun> runs;
    for (QDate d = FirstDay; d <= LastDay; d = d.addDays(1)) {
        const int code = LunarCode(d);
        // Integer division truncates toward zero, so the sign survives. For example, -412 / 100 is
        // -4.
        const int month = code / 100;
        // A run starts on day 1 of a month or at the first date. The first run therefore begins on
        // day 11, since 1901-01-01 is 1111, and the last run is cut at 2100-12-31.
        if (runs.isEmpty() || std::abs(code) % 100 == 1)
            runs.append({ month, 0 });
        ++runs.last().length;
    }
    return runs;
}

} // namespace

void TestLunar::monthsAreWholeAndInOrder()
{
    int previousCode = LunarCode(FirstDay);
    for (QDate d = FirstDay.addDays(1); d <= LastDay; d = d.addDays(1)) {
        const int code = LunarCode(d);
        const int day = std::abs(code) % 100;
        const int previousDay = std::abs(previousCode) % 100;
        if (day != 1) {
            // Inside a month the month part stays the same and the day goes up by exactly one.
            QVERIFY2(code / 100 == previousCode / 100 && day == previousDay + 1, qPrintable(d.toString()));
        } else {
            const int before = previousCode / 100;
            const int now = code / 100;
            // The month number advances with a wrap: 12 goes to 1, and a leap -4 goes to 5.
            // leapRepeat accepts a leap month right after the regular month of the same number, as
            // when 4 is followed by -4.
            const bool next = now == std::abs(before) % 12 + 1;
            const bool leapRepeat = now == -before;
            QVERIFY2(next || leapRepeat, qPrintable(d.toString()));
            // The month that just ended must have had 29 or 30 days.
            QVERIFY2(previousDay == 29 || previousDay == 30, qPrintable(d.toString()));
        }
        previousCode = code;
    }
    const QList<MonthRun> runs = monthRuns();
    // The first and last runs are skipped because the range cuts them.
    for (qsizetype i = 1; i + 1 < runs.size(); ++i)
        QVERIFY(runs[i].length == 29 || runs[i].length == 30);
}

void TestLunar::lunarYearsHoldTwelveOrThirteenMonths()
{
    int months = 0;
    int leapMonths = 0;
    int years = 0;
    for (const MonthRun &run : monthRuns()) {
        // A year closes when the next first month begins. The months before the first first month,
        // and the year still open at the end, are never compared.
        if (run.month == 1) {
            if (years > 0) {
                QCOMPARE(months, 12 + leapMonths);
                QVERIFY(leapMonths <= 1);
            }
            ++years;
            months = 0;
            leapMonths = 0;
        }
        ++months;
        // The bool adds 1 for a leap month.
        leapMonths += run.month < 0;
    }
    // Each of the 200 spring festivals from 1901 to 2100 lies inside the range.
    QCOMPARE(years, 200);
}

void TestLunar::everyYearHasItsTwentyFourTermsInOrder()
{
    for (int year = FirstDay.year(); year <= LastDay.year(); ++year) {
        int expected = 1;
        QDate previous;
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
            // Index 0 means the day has no term.
            const int index = SolarTermIndex(d);
            if (index == 0)
                continue;
            QCOMPARE(index, expected);
            // Two terms fall in each month: (index + 1) / 2 maps 1–2 to January and 23–24 to
            // December.
            QCOMPARE((index + 1) / 2, d.month());
            if (previous.isValid())
                QVERIFY(previous.daysTo(d) >= 14 && previous.daysTo(d) <= 16);
            previous = d;
            ++expected;
        }
        // After all 24 terms, expected has gone one past the last index.
        QCOMPARE(expected, 25);
    }
}

void TestLunar::everyLunarYearHasEachFestivalOnce()
{
    QHash<QString, int> counts;
    for (QDate d = FirstDay; d <= LastDay; d = d.addDays(1)) {
        const QString text = SolarTermText(d);
        // On a term day the text starts with the term name, two characters in every name shown
        // here. Dropping it leaves the festival, or nothing on a plain term day.
        const QString festival = SolarTermIndex(d) == 0 ? text : text.mid(2);
        if (!festival.isEmpty())
            ++counts[festival];
    }
    // The range holds 200 of each: the laba of early 1901 makes up for the one that
    // falls after 2100.
    for (const char *name : { "春节", "元宵", "端午", "七夕", "中秋", "重阳", "腊八" })
        QCOMPARE(counts.value(QString::fromUtf8(name)), 200);
    // No text other than the seven festivals turns up.
    QCOMPARE(counts.size(), 7);
}

QTEST_APPLESS_MAIN(TestLunar)
#include "tst_lunar.moc"
