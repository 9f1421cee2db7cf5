/*
 * Runs ReminderEngine through whole simulated days, with a clock the test moves itself. Before
 * each pass, nextPass advances now by the interval the engine last left on the timer, so no real
 * waiting happens. The engine reports through ReminderHost callbacks, which record the tray state,
 * the hint text and whether the reminder window is open, and through RecordingPlayer, which keeps
 * the tones. init builds a fresh fixture, timer and engine for every test, and cleanup tears them
 * down again, engine first.
 */
#include "calendar/reminderengine.h"
#include "calendar/reminderschedule.h"
#include "shell/toneplayer.h"
#include "storage/dates.h"
#include "taskfixture.h"

#include <QTimer>

namespace {

// Keeps what would have sounded.
class RecordingPlayer : public TonePlayer
{
public:
    // Appends the tone list instead of sounding it, so tests can count and compare chimes.
    void play(const QList<Tone> &tones) override { played << tones; }
    QList<QList<Tone>> played;
};

// The tone list each hourly chime is expected to equal, converted from
// ReminderSchedule::hourChime.
QList<Tone> chime()
{
    QList<Tone> tones;
    for (const auto &tone : ReminderSchedule::hourChime())
        tones << Tone { tone.hz, tone.ms };
    return tones;
}

} // namespace

// Whole days of reminder passes against a clock the test moves: what the reminder
// window lists, what the tray shows, and what sounds.
class TstReminderEngine : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> fixture;
    std::unique_ptr<QTimer> timer;
    std::unique_ptr<ReminderEngine> engine;
    RecordingPlayer tones;
    QDateTime now;
    QString user = QStringLiteral("ann");
    // Returned to the engine by the host's busy callback; passWaitsWhileBusy sets it.
    bool busy = false;
    bool trayOn = false;
    QString hint;
    // Set by the host's open and close callbacks, so it mirrors the reminder window.
    bool promptOpen = false;
    int promptsShown = 0;

    const QDate day { 2026, 3, 9 };

    // Runs the pass the timer would run next.
    void nextPass()
    {
        // The clock moves by whatever interval the engine last set, so the engine's own pacing
        // decides how many passes a day takes.
        now = now.addMSecs(timer->interval());
        engine->pass();
    }

    // An entry only counts as listed while the window is open.
    [[nodiscard]] bool listed(qint64 id) const { return promptOpen && engine->listedIds().contains(id); }

private slots:
    void init()
    {
        fixture = std::make_unique<TaskFixture>();
        timer = std::make_unique<QTimer>();
        // Every test begins at the first-pass interval; passWaitsWhileBusy checks that a busy pass
        // keeps it.
        timer->setInterval(ReminderSchedule::FirstPassMs);
        tones.played.clear();
        trayOn = promptOpen = busy = false;
        promptsShown = 0;
        hint.clear();
        // The callbacks go in order: the clock, busy, a constant true, the user, one ignored bool
        // callback, then tray, hint, window open and window close.
        ReminderHost host {
            [this] { return now; },
            [this] { return busy; },
            [] { return true; },
            [this] { return user; },
            [](bool) {},
            [this](bool on) { trayOn = on; },
            [this](const QString &text) { hint = text; },
            [this] {
                promptOpen = true;
                ++promptsShown;
            },
            [this] { promptOpen = false; },
        };
        engine = std::make_unique<ReminderEngine>(*fixture->data, *timer, tones, host);
    }

    void cleanup()
    {
        // The engine is reset before the timer and the data module it was built with.
        engine.reset();
        timer.reset();
        fixture.reset();
    }

    void appointmentIsListedFromItsLeadUntilItsEnd()
    {
        const qint64 meeting = fixture->addAppointment(day, QStringLiteral("09:00"), QStringLiteral("10:00"), 15,
            QStringLiteral("部门例会"));
        const qint64 done = fixture->addAppointment(day, QStringLiteral("09:00"), QStringLiteral("10:00"), 15,
            QStringLiteral("已办的事"), LangStr(u"HaveFinished"));
        // A TaskType 2 entry whose date range spans the test day; the first pass counts it with
        // the appointment.
        fixture->addTask({ { QStringLiteral("TaskType"), 2 }, { QStringLiteral("TaskDate"), day.addDays(-1) },
            { QStringLiteral("RngEndDate"), day.addDays(1) }, { QStringLiteral("TaskDesc"), QStringLiteral("写报告") } });

        now = QDateTime(day, QTime(0, 0));
        nextPass();
        // The first pass counts today's entries, the plan too, and opens no window.
        QVERIFY(hint.startsWith(LangStr(u"TodayHave") + QStringLiteral(" 2 ") + LangStr(u"piece Calendar")));
        QVERIFY(hint.contains(QStringLiteral("09:00 部门例会")));
        QVERIFY(hint.contains(QStringLiteral("写报告")));
        QVERIFY(!trayOn); // nothing is due at midnight
        QCOMPARE(promptsShown, 0);
        // After the first pass, the current Task row's NextRmdTime reads 30 seconds after the pass
        // time.
        QCOMPARE(fixture->data->Task->text(u"NextRmdTime"), Dates::toText(now.addSecs(30)));

        const QDateTime from(day, QTime(8, 45));
        const QDateTime until(day, QTime(10, 0));
        QDateTime firstListed;
        QDateTime lastListed;
        while (now.date() == day) {
            nextPass();
            // The meeting is due from 08:45, its 09:00 start less the 15-minute lead, through its
            // 10:00 end inclusive.
            const bool due = now >= from && now <= until;
            QCOMPARE(listed(meeting), due);
            QVERIFY(!engine->listedIds().contains(done));
            if (due && !firstListed.isValid())
                firstListed = now;
            if (due) {
                lastListed = now;
                QVERIFY(hint.startsWith(LangStr(u"CurrentHave") + QStringLiteral(" 1 ")));
            }
            QCOMPARE(trayOn, due);
        }
        // With passes about 30 seconds apart, the first listing falls within 30 seconds after
        // 08:45 and the last within 30 seconds before 10:00.
        QVERIFY(firstListed < from.addSecs(30));
        QVERIFY(lastListed > until.addSecs(-30));
        QVERIFY(!promptOpen);
    }

    void snoozeHidesUntilItsTime()
    {
        const qint64 meeting = fixture->addAppointment(day, QStringLiteral("09:00"), QStringLiteral("10:00"), 15,
            QStringLiteral("部门例会"));
        now = QDateTime(day, QTime(8, 0));
        nextPass();
        while (now < QDateTime(day, QTime(8, 46)))
            nextPass();
        QVERIFY(listed(meeting));
        const QDateTime snoozed = now;
        // Snoozing for 300 seconds moves NextRmdTime to five minutes after the snooze. The test
        // closes the window itself, as a user would.
        engine->snooze(5 * 60);
        promptOpen = false;
        QCOMPARE(fixture->data->Task->text(u"NextRmdTime"), Dates::toText(snoozed.addSecs(300)));
        // Until the snooze time is reached the meeting stays off the list; it comes back from the
        // first pass at or after it.
        while (now < snoozed.addSecs(300)) {
            nextPass();
            QCOMPARE(listed(meeting), now >= snoozed.addSecs(300));
        }
        nextPass();
        QVERIFY(listed(meeting));
    }

    void chimesOnceAnHourAndNeverSpins()
    {
        now = QDateTime(day, QTime(0, 0));
        int passes = 0;
        while (now.date() == day) {
            nextPass();
            ++passes;
        }
        // A day yields exactly 24 chimes, each equal to chime(). The pass bound of 24 × 122 + 1 =
        // 2929 shows the engine never sets a run of tiny intervals.
        QCOMPARE(tones.played.size(), 24);
        for (const QList<Tone> &played : std::as_const(tones.played))
            QCOMPARE(played, chime());
        // Two passes a minute and two more before each full hour.
        QVERIFY(passes <= 24 * (120 + 2) + 1);
        QVERIFY(!trayOn);
    }

    void passWaitsWhileBusy()
    {
        fixture->addAppointment(day, QStringLiteral("09:00"), QStringLiteral("10:00"), 15, QStringLiteral("会"));
        now = QDateTime(day, QTime(9, 0));
        busy = true;
        // A busy pass shows no hint and keeps the first-pass interval, so the first pass is tried
        // again. Once not busy, the pass runs and switches to the regular interval.
        engine->pass();
        QVERIFY(hint.isEmpty());
        QCOMPARE(timer->interval(), ReminderSchedule::FirstPassMs);
        busy = false;
        engine->pass();
        QVERIFY(!hint.isEmpty());
        QCOMPARE(timer->interval(), ReminderSchedule::RegularMs);
    }

    void anotherUserStartsWithAFirstPass()
    {
        fixture->addAppointment(day, QStringLiteral("09:00"), QStringLiteral("10:00"), 15, QStringLiteral("会"));
        now = QDateTime(day, QTime(9, 0));
        nextPass();
        nextPass();
        QVERIFY(hint.startsWith(LangStr(u"CurrentHave")));
        // A change of user makes the next pass a first pass again, with a TodayHave hint.
        user = QStringLiteral("bob");
        nextPass();
        QVERIFY(hint.startsWith(LangStr(u"TodayHave")));
        // user is a member that init does not reset, so it is restored for the tests that follow.
        user = QStringLiteral("ann");
    }

    void entryNotDueRaisesNoCall()
    {
        // The only entry is this evening's: the tray must not call, and whenever it
        // does the reminder window it opens lists the entry.
        const qint64 evening = fixture->addAppointment(
            day, QStringLiteral("18:00"), QStringLiteral("19:00"), 15, QStringLiteral("晚饭"));
        now = QDateTime(day, QTime(9, 0));
        nextPass();
        QVERIFY(hint.startsWith(LangStr(u"TodayHave") + QStringLiteral(" 1 ")));
        QVERIFY(!trayOn);
        // The start page tells of it, and of when it will be reminded.
        const QList<AgendaEntry> today = engine->todayEntries(now);
        QCOMPARE(today.size(), 1);
        QCOMPARE(today[0].begTime, QStringLiteral("18:00"));
        QCOMPARE(today[0].desc, QStringLiteral("晚饭"));
        QCOMPARE(today[0].remindAt, QTime(17, 45));
        // The loop stops before the pass that would reach 17:45, the 18:00 start less the
        // 15-minute lead. The pass after it crosses that time and lists only the evening entry.
        while (now.addMSecs(timer->interval()) < QDateTime(day, QTime(17, 45))) {
            nextPass();
            QVERIFY(!trayOn);
            QVERIFY(engine->listedIds().isEmpty());
        }
        nextPass();
        QVERIFY(trayOn);
        QCOMPARE(engine->listedIds(), QList<qint64> { evening });
        // At 19:01 the entry has ended, so the next pass turns the tray off.
        now = QDateTime(day, QTime(19, 1));
        nextPass();
        QVERIFY(!trayOn);
    }

    void noDueRowsCloseTheWindow()
    {
        // With a zero lead the entry is due from 09:00 to 09:10. The window opens on the second
        // pass, since the first pass opens none.
        fixture->addAppointment(day, QStringLiteral("09:00"), QStringLiteral("09:10"), 0, QStringLiteral("会"));
        now = QDateTime(day, QTime(9, 0));
        nextPass();
        nextPass();
        QVERIFY(promptOpen);
        // At 09:11 nothing is due, so this pass closes the window and leaves the list and the hint
        // empty.
        now = QDateTime(day, QTime(9, 11));
        engine->pass();
        QVERIFY(!promptOpen);
        QVERIFY(engine->listedIds().isEmpty());
        QVERIFY(hint.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstReminderEngine)
#include "tst_reminderengine.moc"
