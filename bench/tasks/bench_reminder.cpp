/*
 * Builds a throwaway calendar database of 10,000 tasks once and times two things on it: a regular
 * reminder pass of ReminderEngine, and a bare SQL scan of the task table's reminder columns to
 * compare it with. Both benchmarks take the same Calendar from calendar(), which builds it on
 * first use. main creates the QCoreApplication before any benchmark runs.
 */
#include "calendar/cycletext.h"
#include "calendar/reminderengine.h"
#include "calendar/reminderschedule.h"
#include "language/language.h"
#include "shell/toneplayer.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>

namespace {

constexpr int TaskCount = 10000;
// A fixed day and time keep every run's task dates, and so the pass's work, the same.
const QDate Today(2026, 3, 11); // a Wednesday
const QDateTime Now(Today, QTime(9, 30));

// Plays nothing, so the measured passes make no sound.
class Silent : public TonePlayer
{
public:
    void play(const QList<Tone> &) override {}
};

// The rule of every tenth task: its unit, after completion or not, and day option.
struct Kind
{
    QStringView cycUnit;
    CycUnit unit = CycUnit::Day;
    bool restart = false;
    std::optional<CycDayOption> option;
};

// Task i takes Kinds[i % 10]; the last three, left at their defaults, have an empty unit and so no
// repetition.
const std::array<Kind, 10> Kinds { Kind { u"1" }, Kind { u"2", CycUnit::Week },
    Kind { u"3", CycUnit::Month, false, CycDayOption::MonDay1 },
    Kind { u"3", CycUnit::Month, false, CycDayOption::MonDay2 },
    Kind { u"3", CycUnit::Month, false, CycDayOption::MonDay3 },
    Kind { u"4", CycUnit::Year, false, CycDayOption::YearDay3 }, Kind { u"1", CycUnit::Day, true }, Kind {},
    Kind {}, Kind {} };

// A user's tables with 10,000 tasks: appointments repeating by day, week, month
// (day of month, nth weekday, lunar day), year, after completion, or not at all,
// and plans, each started some time in the last three years.
struct Calendar
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    TaskWords words;

    Calendar()
    {
        // The language must be loaded before TaskWords::current() and LangStr are read below.
        Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
        setCurLanguage(QStringLiteral("中文(中国)"));
        Language::load(CurLanguage());
        words = TaskWords::current();
        // The user database file goes under "dat", so that folder must exist first.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        data->Task->Open();
        data->NowTask->Open();
        TGnTbl &task = *data->Task;
        for (int i = 0; i < TaskCount; ++i) {
            // Spreads start days over the last 1100 days; for example, i = 1 gives 7919 % 1100 =
            // 219 days before Today.
            const QDate start = Today.addDays(-(i * 7919 % 1100));
            // Kinds 7 to 9 have no rule: a plain appointment today, one on an earlier day, a plan.
            const Kind &kind = Kinds.at(std::size_t(i % 10));
            CycRule rule;
            rule.unit = kind.unit;
            rule.restart = kind.restart;
            // Intervals cycle through 1, 2 and 3.
            rule.interval = 1 + i % 3;
            rule.weekdays = { true, false, true, false, true, false, false };
            if (kind.option)
                rule.dayOption = CycDayCaption(*kind.option, start, words);
            const QString unit = kind.cycUnit.toString();
            task.append();
            task.setValue(u"TaskType", i % 10 == 9 ? 2 : 1);
            task.setValue(u"TaskDate", i % 10 == 7 ? Today : start);
            // For example, i = 23 gives "11:23" here and "12:00" as the end time.
            task.setValue(u"BegTime", QStringLiteral("%1:%2").arg(8 + i % 10, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')));
            task.setValue(u"EndTime", QStringLiteral("%1:00").arg(9 + i % 10, 2, 10, QChar(u'0')));
            task.setValue(u"TaskDesc", QStringLiteral("日程安排 %1").arg(i));
            task.setValue(u"RmdNeed", true);
            task.setValue(u"RmdTime", 15);
            task.setValue(u"RmdUnit", LangStr(u"UnitMin"));
            task.setValue(u"CycNeed", !unit.isEmpty());
            task.setValue(u"CycUnit", unit);
            task.setValue(u"CycType", rule.restart ? 2 : 1);
            task.setValue(u"CycNums", unit.isEmpty() ? QString() : CycNumsText(rule, words));
            // Tasks that restart after completion are stored as finished at 10:00 on their start
            // day.
            if (rule.restart) {
                task.setValue(u"Status", words.finished);
                task.setValue(u"finishDate", QDateTime(start, QTime(10, 0)));
            }
            if (i % 10 == 9)
                task.setValue(u"RngEndDate", Today.addDays(i % 30));
            task.post();
        }
    }
};

Calendar &calendar()
{
    // Built once on the first call; its temporary folder is removed when the static is destroyed
    // at exit.
    static Calendar shared;
    return shared;
}

void BM_ReminderPass(benchmark::State &state)
{
    Calendar &c = calendar();
    QTimer timer;
    Silent tones;
    QDateTime now = Now;
    // The clock reads `now` by reference, so moving `now` later also moves the engine's time.
    ReminderHost host { [&now] { return now; }, [] { return false; }, [] { return false; },
        [] { return QStringLiteral("ann"); }, [](bool) {}, [](bool) {}, [](const QString &) {}, [] {}, [] {} };
    ReminderEngine engine(*c.data, timer, tones, host);
    engine.pass(); // the first pass; the measured ones are the regular due-now passes after it
    // The measured passes run one minute after the first pass.
    now = Now.addSecs(60);
    for (auto _ : state) {
        // Each measured pass starts from the same regular interval, whatever interval the timer
        // had before.
        timer.setInterval(ReminderSchedule::RegularMs);
        engine.pass();
        benchmark::DoNotOptimize(engine.listedIds());
    }
    // Reports how many tasks were listed after the last pass.
    state.counters["listed"] = double(engine.listedIds().size());
}

void BM_PlainScan(benchmark::State &state)
{
    Calendar &c = calendar();
    // Reads the columns a reminder pass needs, without any of its logic, as a baseline.
    const QString sql = QStringLiteral(
        "SELECT TaskID, TaskType, TaskDate, CycUnit, CycNums, Status, finishDate, RngEndType, RngRepeat,"
        " BegTime, EndTime, RmdNeed, RmdTime, RmdUnit, NextRmdTime FROM %1")
                            .arg(c.data->Task->sqlName());
    for (auto _ : state) {
        // The statement is prepared again on each iteration, so preparation is part of the
        // measured time.
        SqlStmt select(c.data->handle(), sql);
        qint64 rows = 0;
        while (select.next()) {
            // Reads every column so that each value is actually fetched.
            for (int column = 0; column < select.columnCount(); ++column)
                benchmark::DoNotOptimize(select.value(column));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}

} // namespace

BENCHMARK(BM_ReminderPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The application object exists before any benchmark runs, so the Qt objects they create have
    // one.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
