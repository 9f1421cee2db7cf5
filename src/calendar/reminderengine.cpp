/*
 * Runs the timed reminder pass over the `Task` table. It selects today's candidate rows in SQL,
 * filters them with `keptInNowTask`, copies the rows it keeps into `NowTask`, and reopens
 * `TaskWatch` over it. It then updates the tray and the reminder window through `ReminderHost`.
 * The first pass after a start or a change of user lists all that occurs today and resets every
 * snooze; later passes list only appointments due now. `snooze` writes `NextRmdTime` for the rows
 * `TaskWatch` lists.
 */
#include "calendar/reminderengine.h"

#include "calendar/reminderhint.h"
#include "calendar/reminderschedule.h"
#include "language/language.h"
#include "shell/toneplayer.h"
#include "storage/dates.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

#include <QTimer>

namespace {

// Rows the pass looks at for today (?1): entries without a type, appointments that
// started by today and end today or later (or repeat, or fall on today), and plans
// running today.
const QString CandidateCondition = QStringLiteral(
    "(TaskType IS NULL)"
    " OR (TaskType = 1 AND TaskDate <= ?1"
    "     AND ((RngEndDate IS NULL AND (coalesce(CycNeed, 0) OR TaskDate >= ?1)) OR RngEndDate >= ?1))"
    " OR (TaskType = 2 AND TaskDate <= ?1 AND (RngEndDate IS NULL OR RngEndDate >= ?1))");

// The same list names both sides of the INSERT ... SELECT, so `NowTask` must have each of these
// columns.
const QString CopiedColumns = QStringLiteral(
    "Status, NextRmdTime, RmdTime, RmdUnit, RmdNeed, TaskID, TaskType, TaskDate, BegTime, EndTime, priority, TaskDesc");

// Stored moments are wall-clock times. Compared as such (in UTC terms) they need
// no time-zone look-up, which would otherwise cost a file check per row.
QDateTime wallClock(QStringView text)
{
    const qsizetype space = text.indexOf(u' ');
    // Text without a space is a date taken at midnight; an unreadable date or time gives an
    // invalid moment, which `isDueNow` treats as not snoozed.
    const QDate date = Dates::dateFromText(space < 0 ? text : text.left(space));
    const QTime time = space < 0 ? QTime(0, 0) : QTime::fromString(text.mid(space + 1).toString(), Dates::TimeFormat);
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

QList<Tone> chimeTones()
{
    QList<Tone> tones;
    for (const ReminderSchedule::Tone &tone : ReminderSchedule::hourChime())
        tones << Tone { tone.hz, tone.ms };
    return tones;
}

} // namespace

ReminderEngine::ReminderEngine(Tdm &data, QTimer &timer, TonePlayer &tones, ReminderHost host, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_timer(timer)
    , m_tones(tones)
    , m_host(std::move(host))
{
    connect(&m_timer, &QTimer::timeout, this, &ReminderEngine::pass);
}

void ReminderEngine::pass()
{
    // Returns before stopping the timer, so it keeps its interval and runs the pass later.
    if (m_host.busy())
        return; // the timer fires again
    // Read before the timer is changed: only a pass on the regular interval may raise the reminder
    // window.
    const bool regular = m_timer.interval() == ReminderSchedule::RegularMs;
    m_timer.stop();
    m_host.passRunning(true);
    const QDateTime now = m_host.now();
    if (ReminderSchedule::chimes(now.time()) && m_host.hourAlarm())
        m_tones.play(chimeTones());

    const QString user = m_host.userName();
    // A different user name makes this pass a first pass again.
    if (user != m_user) {
        m_user = user;
        m_firstPassDone = false;
    }
    const PassMode mode = m_firstPassDone ? PassMode::DueNow : PassMode::FirstPass;
    // When the tables do not open or the list query fails, the first pass stays pending and
    // nothing is announced, but the timer is still set again.
    if (fillNowTask(mode, now)) {
        m_firstPassDone = true;
        // The tray calls only for what is due now; today's other entries are in its hint.
        const bool due = mode == PassMode::DueNow || !keptIds(PassMode::DueNow, now).isEmpty();
        announce(mode, regular && mode == PassMode::DueNow, due);
    }

    // A fresh `now` is read because the pass itself takes time.
    m_timer.setInterval(ReminderSchedule::nextIntervalMs(m_host.now().time()));
    m_timer.start();
    m_host.passRunning(false);
}

bool ReminderEngine::fillNowTask(PassMode mode, const QDateTime &now)
{
    if (!m_data.Task->Open() || !m_data.NowTask->Open())
        return false;
    m_data.Task->checkBrowseMode();
    const QString task = m_data.Task->sqlName();
    const QString nowTask = m_data.NowTask->sqlName();
    m_data.ExecSql(m_data.TaskWatch, QStringLiteral("DELETE FROM %1").arg(nowTask));
    if (mode == PassMode::FirstPass) {
        // Snoozes do not outlive the run: each starts reminding afresh.
        m_data.ExecSql(m_data.TaskWatch, QStringLiteral("UPDATE %1 SET NextRmdTime = ?").arg(task),
            { Dates::toText(now.addSecs(30)) });
    }
    // One prepared statement is reused for each row, reset before each new bind.
    SqlStmt insert(m_data.handle(),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE TaskID = ?")
            .arg(nowTask, CopiedColumns, task));
    for (const qint64 id : keptIds(mode, now)) {
        insert.reset();
        insert.bind(1, id);
        insert.exec();
    }
    m_data.NowTask->refresh();
    // `TaskWatch` is reopened over `NowTask` in type, start and date order; its result is the
    // pass's success.
    return m_data.OpenSql(m_data.TaskWatch,
        QStringLiteral("SELECT * FROM %1 ORDER BY TaskType, BegTime, TaskDate").arg(nowTask));
}

QList<ReminderEngine::Candidate> ReminderEngine::candidates(const QDateTime &now) const
{
    const RuleWords words = RuleWords::installed();
    const QStringList minutes = words.minuteWords();
    const QStringList hours = words.hourWords();
    SqlStmt select(m_data.handle(),
        QStringLiteral("SELECT TaskID, TaskType, TaskDate, CycUnit, CycNums, Status, finishDate, RngEndType,"
                       " RngRepeat, BegTime, EndTime, RmdNeed, RmdTime, RmdUnit, NextRmdTime, TaskDesc"
                       " FROM %1 WHERE %2 ORDER BY BegTime, TaskDate")
            .arg(m_data.Task->sqlName(), CandidateCondition));
    select.bind(1, Dates::toText(now.date()));
    QList<Candidate> found;
    while (select.next()) {
        const auto text = [&select](int column) { return select.value(column).toString(); };
        // The column numbers follow the SELECT list above and must change with it.
        found << Candidate { select.intValue(0),
            PassRow {
                TaskRow { int(select.intValue(1)), Dates::dateFromText(text(2)), text(3), text(4), text(5),
                    wallClock(text(6)), int(select.intValue(7)), int(select.intValue(8)) },
                ReminderTimes { text(9), text(10),
                    leadSeconds(select.intValue(11) != 0, int(select.intValue(12)), text(13), minutes, hours),
                    wallClock(text(14)) },
            },
            text(15) };
    }
    return found;
}

QList<qint64> ReminderEngine::keptIds(PassMode mode, const QDateTime &now) const
{
    const RuleWords words = RuleWords::installed();
    // `now` is read as UTC with the same date and time, so it compares directly with the moments
    // `wallClock` builds.
    const QDateTime wallNow(now.date(), now.time(), Qt::UTC);
    QList<qint64> kept;
    for (const Candidate &candidate : candidates(now)) {
        if (keptInNowTask(candidate.row, mode, wallNow, words))
            kept << candidate.id;
    }
    return kept;
}

QList<AgendaEntry> ReminderEngine::todayEntries(const QDateTime &now)
{
    QList<AgendaEntry> entries;
    if (!m_data.Task->Open())
        return entries;
    m_data.Task->checkBrowseMode();
    const RuleWords words = RuleWords::installed();
    const QDateTime wallNow(now.date(), now.time(), Qt::UTC);
    for (const Candidate &candidate : candidates(now)) {
        // Uses the first-pass rule, listing all that occurs today whatever state the passes are
        // in.
        if (!keptInNowTask(candidate.row, PassMode::FirstPass, wallNow, words))
            continue;
        const bool appointment = candidate.row.rule.taskType == 1;
        const QDateTime start = appointment ? reminderStart(candidate.row.times, wallNow) : QDateTime();
        entries << AgendaEntry { appointment ? candidate.row.times.begTime.trimmed() : QString(),
            candidate.desc, start.isValid() && start > wallNow ? start.time() : QTime() };
    }
    return entries;
}

void ReminderEngine::announce(PassMode mode, bool regular, bool due)
{
    TGnQuery *watch = m_data.TaskWatch;
    // An empty list closes the window, clears the hint and drops the tray's call.
    if (watch->isEmpty()) {
        m_host.closePrompt();
        m_host.trayHint({}); // an old count would tell of entries no longer due
        // The reminder window lowers the call when it closes, but none may be open.
        m_host.trayAttention(false);
        return;
    }
    m_host.trayAttention(due);
    QList<HintRow> rows;
    for (bool more = watch->first(); more; more = watch->next())
        rows << HintRow { watch->value(u"TaskType").toInt(), watch->text(u"BegTime"), watch->text(u"TaskDesc") };
    // The loop leaves the cursor past the last row; it is put back on the first row.
    watch->first();
    m_host.trayHint(reminderHint(
        LangStr(mode == PassMode::FirstPass ? u"TodayHave" : u"CurrentHave"), LangStr(u"piece Calendar"), rows));
    if (regular)
        m_host.showPrompt();
}

void ReminderEngine::snooze(qint64 seconds)
{
    const QList<qint64> ids = listedIds();
    // With nothing listed or `Task` not active, nothing is written.
    if (ids.isEmpty() || !m_data.Task->isActive())
        return;
    m_data.Task->checkBrowseMode();
    SqlStmt update(m_data.handle(),
        QStringLiteral("UPDATE %1 SET NextRmdTime = ? WHERE TaskID = ?").arg(m_data.Task->sqlName()));
    // The moment is written in the same `Dates` text as the stored moments that `wallClock` reads.
    const QString until = Dates::toText(m_host.now().addSecs(seconds));
    for (const qint64 id : ids) {
        update.reset();
        update.bindAll({ until, id });
        update.exec();
    }
    m_data.Task->refresh();
}

QList<qint64> ReminderEngine::listedIds() const
{
    QList<qint64> ids;
    const TGnQuery *watch = m_data.TaskWatch;
    const int column = watch->fieldIndex(u"TaskID");
    if (!watch->isActive() || column < 0)
        return ids;
    // Reads the `TaskID` of each row of `TaskWatch`, in its order.
    for (int row = 0; row < watch->recordCount(); ++row)
        ids << watch->storedAt(row, column).toLongLong();
    return ids;
}
