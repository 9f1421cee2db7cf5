/*
 * Runs the journal, grouping, pick-list and deposit functions over a real data module. `init`
 * builds a new fixture before each test and `cleanup` destroys it, so no rows or categories carry
 * over from one test to the next. Each test adds rows through the fixture or the table, then
 * compares counts, money sums, shares, dates and lists with the values those rows imply.
 */
#include "accountbook/deposits.h"
#include "accountbook/grouping.h"
#include "accountbook/journal.h"
#include "accountbook/picklists.h"
#include "iobookfixture.h"
#include "storage/dates.h"

// The journal's logic over a real data module: periods, totals, marks, grouping
// and the drop-down lists.
class TstIoBookJournal : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IoBookFixture> fixture;

    // The May 2003 range, taken from a day in the middle of the month.
    static ListRange may2003() { return Journal::period(ListUnit::Month, QDate(2003, 5, 17)); }

private slots:
    void init() { fixture = std::make_unique<IoBookFixture>(); }
    void cleanup() { fixture.reset(); }

    void periods_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("day") << int(ListUnit::Day) << QDate(2003, 5, 17) << QDate(2003, 5, 17) << QDate(2003, 5, 17);
        // 17 May 2003 is a Saturday, so its week runs from Monday the 12th to Sunday the 18th.
        QTest::newRow("week") << int(ListUnit::Week) << QDate(2003, 5, 17) << QDate(2003, 5, 12) << QDate(2003, 5, 18);
        // 2004 is a leap year, so February ends on the 29th.
        QTest::newRow("month") << int(ListUnit::Month) << QDate(2004, 2, 3) << QDate(2004, 2, 1) << QDate(2004, 2, 29);
        QTest::newRow("year") << int(ListUnit::Year) << QDate(2003, 5, 17) << QDate(2003, 1, 1) << QDate(2003, 12, 31);
        // The period for all rows runs from 30 December 1899 to the date of day number 999999 in
        // `Dates`.
        QTest::newRow("all") << int(ListUnit::All) << QDate(2003, 5, 17) << QDate(1899, 12, 30)
                             << Dates::dateFromDayNumber(999999);
    }

    void periods()
    {
        QFETCH(int, unit);
        QFETCH(QDate, day);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QCOMPARE(Journal::period(ListUnit(unit), day), (ListRange{first, last}));
    }

    void stepsMoveTheCalendar_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("step");
        QTest::addColumn<QDate>("expected");
        // From 30 January 2004: one day forward is the 31st, one week back is the 23rd, one month
        // forward is cut to 29 February, one year forward is 30 January 2005, and All does not
        // move.
        QTest::newRow("next day") << int(ListUnit::Day) << 1 << QDate(2004, 1, 31);
        QTest::newRow("previous week") << int(ListUnit::Week) << -1 << QDate(2004, 1, 23);
        QTest::newRow("next month keeps the month's end") << int(ListUnit::Month) << 1 << QDate(2004, 2, 29);
        QTest::newRow("next year") << int(ListUnit::Year) << 1 << QDate(2005, 1, 30);
        QTest::newRow("all stays") << int(ListUnit::All) << 1 << QDate(2004, 1, 30);
    }

    void stepsMoveTheCalendar()
    {
        QFETCH(int, unit);
        QFETCH(int, step);
        QFETCH(QDate, expected);
        QCOMPARE(ListRanges::stepped(ListUnit(unit), QDate(2004, 1, 30), step), expected);
    }

    void totalsFollowKindAndPeriod()
    {
        // Of these rows only the first two are expenses in May: 10.50 + 20 = 30.50 over 2 rows
        // gives an average of 15.25. The June row is outside the period and the income row is of
        // the other kind.
        fixture->add({.date = QDate(2003, 5, 1), .amount = QStringLiteral("10.50")});
        fixture->add({.date = QDate(2003, 5, 31), .amount = QStringLiteral("20")});
        fixture->add({.date = QDate(2003, 6, 1), .amount = QStringLiteral("99")});
        fixture->add({.kind = QStringLiteral("收入"), .date = QDate(2003, 5, 9), .amount = QStringLiteral("5000")});
        const Journal::Totals expense = Journal::totals(*fixture->data, Journal::Kind::Expense, may2003());
        QCOMPARE(expense.count, 2);
        QCOMPARE(expense.sum, *Money::fromString(u"30.5"));
        QCOMPARE(expense.average, *Money::fromString(u"15.25"));
        const Journal::Totals income = Journal::totals(*fixture->data, Journal::Kind::Income, may2003());
        QCOMPARE(income.count, 1);
        QCOMPARE(income.sum, Money::fromInt(5000));
        // With no rows the average is an empty `Money`, not a division by zero.
        const Journal::Totals none =
            Journal::totals(*fixture->data, Journal::Kind::Income, Journal::period(ListUnit::Day, QDate(2003, 5, 1)));
        QCOMPARE(none.count, 0);
        QCOMPARE(none.average, Money());
    }

    void typedAmountsAddUpExactly()
    {
        TGnTbl &prof = *fixture->data->Prof;
        // The amounts are typed as text, and 0.1 + 0.2 must come to exactly 0.30. Raw 3000 for
        // 0.30 means one raw unit is a ten-thousandth.
        for (const char *typed : {"0.1", "0.2"}) {
            QVERIFY(Journal::appendEntry(prof, Journal::Kind::Expense, QDate(2003, 5, 17)));
            QVERIFY(prof.setText(u"dnum", QString::fromLatin1(typed)));
            QVERIFY(prof.post());
        }
        const Journal::Totals totals = Journal::totals(*fixture->data, Journal::Kind::Expense, may2003());
        QCOMPARE(totals.sum, Money::fromRaw(3000));
        QCOMPARE(totals.sum.toString(2), QStringLiteral("0.30"));
        // Both rows fall on the same day, so grouping by date gives one row holding the whole sum.
        const QList<Grouping::Row> rows =
            Grouping::rows(*fixture->data, Journal::Kind::Expense, may2003(), Grouping::Field::Date);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].sum, Money::fromRaw(3000));
    }

    void groupingByCategoryGivesSumsAndShares()
    {
        fixture->add({.date = QDate(2003, 5, 1), .sub = QStringLiteral("餐饮"), .amount = QStringLiteral("10.50")});
        fixture->add({.date = QDate(2003, 5, 2), .sub = QStringLiteral("餐饮"), .amount = QStringLiteral("12.25")});
        fixture->add({.date = QDate(2003, 5, 3), .sub = QStringLiteral("交通"), .amount = QStringLiteral("7.25")});
        // Neither another kind nor another month may reach the sums.
        fixture->add({.kind = QStringLiteral("收入"), .date = QDate(2003, 5, 3), .sub = QStringLiteral("餐饮"),
                      .amount = QStringLiteral("1000")});
        fixture->add({.date = QDate(2003, 4, 30), .sub = QStringLiteral("餐饮"), .amount = QStringLiteral("500")});
        const QList<Grouping::Row> rows =
            Grouping::rows(*fixture->data, Journal::Kind::Expense, may2003(), Grouping::Field::Subject);
        // The shares are percentages of the 30.00 total: 7.25 / 30 is 24.17 and 22.75 / 30 is
        // 75.83, each rounded to two places.
        const QList<Grouping::Row> expected{
            {QStringLiteral("交通"), 1, *Money::fromString(u"7.25"), QStringLiteral("24.17")},
            {QStringLiteral("餐饮"), 2, *Money::fromString(u"22.75"), QStringLiteral("75.83")},
        };
        QCOMPARE(rows, expected);
    }

    void zeroSumLeavesTheShareEmpty()
    {
        fixture->add({.date = QDate(2003, 5, 1), .sub = QStringLiteral("餐饮"), .amount = QStringLiteral("0")});
        const QList<Grouping::Row> rows =
            Grouping::rows(*fixture->data, Journal::Kind::Expense, may2003(), Grouping::Field::Subject);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].count, 1);
        // With a total of zero the share is left empty instead of divided.
        QVERIFY(rows[0].share.isEmpty());
    }

    void monthAndYearComeFromTheDateText_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("counts");
        // Over 2003, May has two rows and June one, while January 2004 falls outside the year.
        // Over all rows, 2003 has three and 2004 one.
        QTest::newRow("months of 2003") << int(Grouping::Field::Month) << int(ListUnit::Year)
                                        << QStringList{QStringLiteral("5"), QStringLiteral("6")}
                                        << QList<qint64>{2, 1};
        QTest::newRow("years of all") << int(Grouping::Field::Year) << int(ListUnit::All)
                                      << QStringList{QStringLiteral("2003"), QStringLiteral("2004")}
                                      << QList<qint64>{3, 1};
    }

    void monthAndYearComeFromTheDateText()
    {
        QFETCH(int, field);
        QFETCH(int, unit);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, counts);
        for (const QDate day : {QDate(2003, 5, 17), QDate(2003, 5, 20), QDate(2003, 6, 1), QDate(2004, 1, 2)})
            fixture->add({.date = day, .amount = QStringLiteral("1")});
        const QList<Grouping::Row> rows = Grouping::rows(*fixture->data, Journal::Kind::Expense,
                                                         Journal::period(ListUnit(unit), QDate(2003, 5, 17)),
                                                         Grouping::Field(field));
        QStringList gotNames;
        QList<qint64> gotCounts;
        for (const Grouping::Row &row : rows) {
            gotNames << row.name;
            gotCounts << row.count;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotCounts, counts);
    }

    void unknownGroupingMeansSubject()
    {
        // Indices outside the range fall back to `Subject`; 6 is the last index named, `Person`.
        QCOMPARE(Grouping::fieldAt(-1), Grouping::Field::Subject);
        QCOMPARE(Grouping::fieldAt(7), Grouping::Field::Subject);
        QCOMPARE(Grouping::fieldAt(6), Grouping::Field::Person);
    }

    void marksTheDaysOfTheKind()
    {
        fixture->add({.date = QDate(2003, 5, 17), .amount = QStringLiteral("1")});
        fixture->add({.date = QDate(2003, 5, 17), .amount = QStringLiteral("2")});
        fixture->add({.date = QDate(2003, 5, 31), .amount = QStringLiteral("3")});
        fixture->add({.date = QDate(2003, 6, 1), .amount = QStringLiteral("3")});
        fixture->add({.kind = QStringLiteral("收入"), .date = QDate(2003, 5, 3), .amount = QStringLiteral("1")});
        // Each day is listed once, so the two rows on the 17th give one 17. June rows and income
        // rows are left out of the expense list.
        QCOMPARE(Journal::daysWithEntries(*fixture->data, Journal::Kind::Expense, 2003, 5), (QList<int>{17, 31}));
        QCOMPARE(Journal::daysWithEntries(*fixture->data, Journal::Kind::Income, 2003, 5), (QList<int>{3}));
    }

    void newEntryTakesKindAndDay()
    {
        TGnTbl &prof = *fixture->data->Prof;
        QVERIFY(Journal::appendEntry(prof, Journal::Kind::Income, QDate(2003, 5, 17)));
        QCOMPARE(prof.text(u"RawIn"), QStringLiteral("收入"));
        QCOMPARE(prof.value(u"profdate").toDate(), QDate(2003, 5, 17));
        // A new entry holds no amount until one is typed; the thousands separator in "1,234.5" is
        // accepted.
        QVERIFY(!Journal::holdsAmount(prof));
        QVERIFY(prof.setText(u"cnum", QStringLiteral("1,234.5")));
        QVERIFY(prof.post());
        QVERIFY(Journal::holdsAmount(prof));
    }

    void sortingPutsTheFieldFirst()
    {
        TGnTbl &prof = *fixture->data->Prof;
        // The order starts as sub, then profdate; `sortFirstBy` puts ProfDate first and drops the
        // lower-case profdate, so the field is matched without regard to case.
        prof.setIndexFieldNames(QStringLiteral("sub;profdate"));
        Journal::sortFirstBy(prof, QStringLiteral("ProfDate"));
        QCOMPARE(prof.orderFields(), (QStringList{QStringLiteral("ProfDate"), QStringLiteral("sub")}));
    }

    void pickListsComeFromCategoriesAndEarlierRows()
    {
        // Remark i is added i + 1 times, so 备注24 is the most frequent. A maker is set only on odd
        // i, so the empty makers must not appear in the list.
        for (int i = 0; i < 25; ++i) {
            for (int times = 0; times <= i; ++times)
                fixture->add({.date = QDate(2003, 5, 1), .amount = QStringLiteral("1"),
                              .maker = i % 2 ? QStringLiteral("张三") : QString(),
                              .who = QStringLiteral("李四"), .remark = QStringLiteral("备注%1").arg(i)});
        }
        const PickLists lists = PickLists::read(*fixture->data);
        QCOMPARE(lists.incomeSubjects, (QStringList{QStringLiteral("工资"), QStringLiteral("奖金")}));
        QCOMPARE(lists.expenseSubjects, (QStringList{QStringLiteral("餐饮"), QStringLiteral("交通")}));
        // Accounts are the cash category's name (现金 in this language) and the card's child; the
        // card category's own name is not in the list.
        QCOMPARE(lists.accounts, (QStringList{QStringLiteral("现金"), QStringLiteral("工商银行卡")}));
        QCOMPARE(lists.makers, QStringList{QStringLiteral("张三")});
        QCOMPARE(lists.persons, QStringList{QStringLiteral("李四")});
        QCOMPARE(lists.remarks.size(), PickLists::MaxRemarks);
        QCOMPARE(lists.remarks.first(), QStringLiteral("备注24"));
        QCOMPARE(lists.remarks.last(), QStringLiteral("备注6"));
        // `read` leaves `IoItem` as it found it: closed here, and open after the explicit `Open`
        // below.
        QVERIFY(!fixture->data->IoItem->isActive());
        QVERIFY(fixture->data->IoItem->Open());
        QCOMPARE(PickLists::read(*fixture->data).accounts.size(), 2);
        QVERIFY(fixture->data->IoItem->isActive());
    }

    void depositTotals()
    {
        TGnTbl &deposits = *fixture->data->FixSave;
        QVERIFY(Deposits::append(deposits, QDate(2003, 5, 17)));
        // The second deposit has no amount but still counts, so the average is 10000.01 / 2 =
        // 5000.005.
        QVERIFY(!Deposits::holdsAmount(deposits));
        QVERIFY(deposits.setText(u"amount", QStringLiteral("10000.01")));
        QVERIFY(deposits.post());
        QVERIFY(Deposits::append(deposits, QDate(2003, 5, 18)));
        const Journal::Totals totals = Deposits::totals(*fixture->data);
        QCOMPARE(totals.count, 2);
        QCOMPARE(totals.sum, *Money::fromString(u"10000.01"));
        QCOMPARE(totals.average, *Money::fromString(u"5000.005"));
    }
};

QTEST_GUILESS_MAIN(TstIoBookJournal)
#include "tst_iobookjournal.moc"
