/*
 * Checks the reminder's timing pieces and its message, each given its own clock value so that no
 * test depends on the real time. ReminderSchedule picks the delay to the next pass and whether a
 * pass plays the hourly chime. leadSeconds and isDueNow turn a lead amount and unit into seconds
 * and decide whether an appointment is due at a moment. reminderHint builds the text listing the
 * rows.
 */
#include "calendar/reminderdue.h"
#include "calendar/reminderhint.h"
#include "calendar/reminderschedule.h"
#include "storage/dates.h"

#include <QTest>

// The pass schedule, the chime and the due-now rule, each against a given clock.
class TstReminder : public QObject
{
    Q_OBJECT

private slots:
    void schedule_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("nextMs");
        QTest::addColumn<bool>("chimes");
        auto row = [](const char *now, int nextMs, bool chimes) {
            QTest::newRow(now) << QString::fromLatin1(now) << nextMs << chimes;
        };
        // The delay is normally 30 s. Near the hour it shrinks to land on 10:59:50, and it never
        // goes below 100 ms: at 10:59:49.950 the wait is 100 ms, not 50. A pass after 10:59:50
        // chimes and then waits until the hour.
        row("10:30:00.000", 30000, false);
        row("10:59:20.000", 30000, false);
        row("10:59:25.000", 25000, false);
        row("10:59:49.950", 100, false);
        row("10:59:50.000", 100, false);
        row("10:59:50.100", 9900, true);
        row("10:59:59.950", 100, true);
        row("11:00:02.000", 30000, false);
    }

    void schedule()
    {
        QFETCH(QString, now);
        QFETCH(int, nextMs);
        QFETCH(bool, chimes);
        const QTime time = QTime::fromString(now, u"HH:mm:ss.zzz");
        QCOMPARE(ReminderSchedule::nextIntervalMs(time), nextMs);
        QCOMPARE(ReminderSchedule::chimes(time), chimes);
    }

    void passesOfAnHourNeverSpin()
    {
        // Passes that take no time, from 10:58:00 until the next hour has begun.
        QTime now(10, 58);
        QStringList passes;
        int chimes = 0;
        while (now.hour() == 10) {
            passes << now.toString(u"HH:mm:ss.zzz");
            chimes += ReminderSchedule::chimes(now) ? 1 : 0;
            now = now.addMSecs(ReminderSchedule::nextIntervalMs(now));
        }
        QCOMPARE(passes.join(u' '),
            QStringLiteral("10:58:00.000 10:58:30.000 10:59:00.000 10:59:30.000 "
                           "10:59:50.000 10:59:50.100"));
        QCOMPARE(chimes, 1);
        QCOMPARE(now, QTime(11, 0));
    }

    void chime()
    {
        using ReminderSchedule::Tone;
        // The whole sequence is compared, so any change in an entry, the order or the length
        // fails.
        const std::vector<Tone> expected { { 175, 800 }, { 131, 800 }, { 149, 800 }, { 98, 800 }, { 0, 800 },
            { 98, 800 }, { 149, 800 }, { 165, 800 }, { 131, 800 }, { 0, 800 }, { 131, 1000 }, { 0, 1000 },
            { 131, 1000 }, { 0, 1000 }, { 131, 1000 } };
        QVERIFY(ReminderSchedule::hourChime() == expected);
    }

    void lead_data()
    {
        QTest::addColumn<bool>("need");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<qint64>("seconds");
        // The lead is 15 units. 15 minutes is 900 s, and 15 hours is 54000 s. An unknown unit
        // leaves the 15 as seconds, and need false gives 0.
        QTest::newRow("minutes") << true << QStringLiteral("分钟") << qint64 { 900 };
        QTest::newRow("hours") << true << QStringLiteral("小时") << qint64 { 54000 };
        QTest::newRow("minutes stored in English") << true << QStringLiteral("minutes") << qint64 { 900 };
        QTest::newRow("other unit counts seconds") << true << QStringLiteral("秒") << qint64 { 15 };
        QTest::newRow("no lead") << false << QStringLiteral("分钟") << qint64 { 0 };
    }

    void lead()
    {
        QFETCH(bool, need);
        QFETCH(QString, unit);
        QFETCH(qint64, seconds);
        QCOMPARE(leadSeconds(need, 15, unit, { QStringLiteral("分钟"), QStringLiteral("minutes") },
                     { QStringLiteral("小时"), QStringLiteral("hours") }),
            seconds);
    }

    void due_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("snoozed");
        QTest::addColumn<bool>("due");
        auto row = [](const char *name, const char *now, const char *snoozed, bool due) {
            QTest::newRow(name) << QString::fromLatin1(now) << QString::fromLatin1(snoozed) << due;
        };
        // The lead is 900 s before 09:00, so the window opens at 08:45:00. A snooze keeps the row
        // back until its exact instant, and the end at 10:00:00 is still due.
        row("before the lead", "2003.01.06 08:44:59", "", false);
        row("from the lead", "2003.01.06 08:45:00", "", true);
        row("snoozed for 5 minutes", "2003.01.06 08:50:59", "2003.01.06 08:51:00", false);
        row("back after the snooze", "2003.01.06 08:51:00", "2003.01.06 08:51:00", true);
        row("until the end", "2003.01.06 10:00:00", "", true);
        row("not after the end", "2003.01.06 10:00:01", "", false);
    }

    void due()
    {
        QFETCH(QString, now);
        QFETCH(QString, snoozed);
        QFETCH(bool, due);
        const ReminderTimes times { QStringLiteral("09:00"), QStringLiteral("10:00"), 900,
            snoozed.isEmpty() ? QDateTime() : Dates::dateTimeFromText(snoozed) };
        QCOMPARE(isDueNow(times, Dates::dateTimeFromText(now)), due);
    }

    void leadPastMidnightStartsAtMidnight()
    {
        // The one-hour lead before 00:10 would reach into the previous day, yet the row is due
        // from 00:00 of the same day.
        const ReminderTimes times { QStringLiteral("00:10"), QStringLiteral("01:00"), 3600, {} };
        QVERIFY(isDueNow(times, Dates::dateTimeFromText(u"2003.01.06 00:00:00")));
    }

    void hint()
    {
        // 11 Chinese characters are 22 bytes; the cut keeps whole characters only.
        const QString longText = QStringLiteral("一二三四五六七八九十甲");
        // The first row's time loses its leading space, and its text is cut to ten characters. The
        // type-2 row without a time keeps all 13 characters.
        const QList<HintRow> rows { { 1, QStringLiteral(" 09:00"), longText },
            { 2, QString(), longText + QStringLiteral("乙丙") },
            { 1, QStringLiteral("10:30"), QStringLiteral("call A") } };
        QCOMPARE(reminderHint(QStringLiteral("今天共有"), QStringLiteral("项日程安排"), rows),
            QStringLiteral("今天共有 3 项日程安排\n09:00 一二三四五六七八九十\n一二三四五六七八九十甲乙丙\n"
                           "10:30 call A"));
    }

    void hintWithoutRows()
    {
        // With no rows the header still carries the count 0, and no newline follows it.
        QCOMPARE(reminderHint(QStringLiteral("当前有"), QStringLiteral("项日程安排"), {}),
            QStringLiteral("当前有 0 项日程安排"));
    }
};

QTEST_GUILESS_MAIN(TstReminder)
#include "tst_reminder.moc"
