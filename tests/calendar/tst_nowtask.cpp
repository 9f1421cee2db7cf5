/*
 * Checks keptInNowTask, which decides whether a selected task row is listed in a pass, given the
 * pass mode, the time and a language's task words. Each test starts from one appointment on
 * 2003-01-06 from 09:00 to 09:30 with a 900-second lead. It then changes the appointment's status,
 * snooze time, type or repeat rule. listedMinutes samples each minute from 08:00 to 10:00 under a
 * due-now pass and reports only the first and last minute at which the row is listed.
 */
#include "calendar/nowtaskfilter.h"
#include "storage/dates.h"
#include "taskwordsfixture.h"

#include <QTest>

// Which selected tasks a pass lists, with the clock given to each pass.
class TstNowTask : public QObject
{
    Q_OBJECT

private:
    TaskWords chinese;
    QString haveFinished;

    static PassRow appointment(const QString &status, const QDateTime &snoozed = {})
    {
        TaskRow rule;
        // Type 1 is the appointment; planCountedByTheFirstPassOnly changes it to 2.
        rule.taskType = 1;
        rule.taskDate = QDate(2003, 1, 6);
        rule.status = status;
        return PassRow { rule,
            ReminderTimes { QStringLiteral("09:00"), QStringLiteral("09:30"), 900, snoozed } };
    }

    // The minutes of the day from 08:00 to 10:00 at which a due-now pass lists the row.
    QString listedMinutes(const PassRow &row) const
    {
        QStringList minutes;
        for (QDateTime now(QDate(2003, 1, 6), QTime(8, 0)); now.time() <= QTime(10, 0);
             now = now.addSecs(60)) {
            if (keptInNowTask(row, PassMode::DueNow, now, chinese))
                minutes << now.toString(u"HH:mm");
        }
        // Only the ends are kept, so the expected strings assume one unbroken window. An empty
        // result means the row was never listed.
        return minutes.isEmpty() ? QString() : minutes.first() + u'-' + minutes.last();
    }

private slots:
    void initTestCase()
    {
        chinese = shippedTaskWords(QStringLiteral("中文(中国)"));
        // The finished status is read from the loaded language and must equal the Chinese text.
        haveFinished = LangStr(u"HaveFinished");
        QCOMPARE(haveFinished, QStringLiteral("已完成"));
    }

    void appointmentListedFromItsLeadUntilItsEnd()
    {
        // The 900-second lead moves the start from 09:00 to 08:45, and 09:30 itself is still
        // listed.
        QCOMPARE(listedMinutes(appointment(QStringLiteral("进行中"))), QStringLiteral("08:45-09:30"));
    }

    void snoozedAppointmentReturnsAfterTheSnooze()
    {
        const QDateTime snoozed = Dates::dateTimeFromText(u"2003.01.06 08:51:00");
        // The snooze holds the row back until 08:51, while the end stays 09:30.
        QCOMPARE(
            listedMinutes(appointment(QStringLiteral("进行中"), snoozed)), QStringLiteral("08:51-09:30"));
    }

    void finishedEntryNeverListed()
    {
        QCOMPARE(listedMinutes(appointment(haveFinished)), QString());
        QVERIFY(!keptInNowTask(appointment(haveFinished), PassMode::FirstPass,
            Dates::dateTimeFromText(u"2003.01.06 08:00:00"), chinese));
    }

    void finishedUnderAnotherLanguageStaysFinished()
    {
        // The installed words know both languages, so an English finished status still counts as
        // finished.
        const RuleWords installed = RuleWords::installed(); // Chinese, then English
        const QDateTime morning = Dates::dateTimeFromText(u"2003.01.06 08:00:00");
        QVERIFY(!keptInNowTask(
            appointment(QStringLiteral("Completed")), PassMode::FirstPass, morning, installed));
        QVERIFY(
            keptInNowTask(appointment(QStringLiteral("进行中")), PassMode::FirstPass, morning, installed));
    }

    void planCountedByTheFirstPassOnly()
    {
        PassRow plan = appointment(QStringLiteral("进行中"));
        plan.rule.taskType = 2;
        const QDateTime now = Dates::dateTimeFromText(u"2003.01.06 09:00:00");
        QVERIFY(keptInNowTask(plan, PassMode::FirstPass, now, chinese));
        // The same plan at the same time is kept by a first pass but dropped by a due-now pass.
        QVERIFY(!keptInNowTask(plan, PassMode::DueNow, now, chinese));
    }

    void recurringAppointmentOnlyOnItsDays()
    {
        PassRow row = appointment(QStringLiteral("进行中"));
        row.rule.cycUnit = QStringLiteral("1");
        // Every 2 days from 2003-01-06 matches 01-08 but not 01-07.
        row.rule.cycNums = QStringLiteral("每2日");
        QVERIFY(
            keptInNowTask(row, PassMode::DueNow, Dates::dateTimeFromText(u"2003.01.08 09:00:00"), chinese));
        QVERIFY(
            !keptInNowTask(row, PassMode::DueNow, Dates::dateTimeFromText(u"2003.01.07 09:00:00"), chinese));
    }
};

QTEST_GUILESS_MAIN(TstNowTask)
#include "tst_nowtask.moc"
