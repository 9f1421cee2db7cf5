/*
 * Tests, through their widgets, the task editor, the recurrence-rule dialog, the contact picker
 * and the reminder prompt against a fresh TaskFixture for each test. Modal windows are driven by
 * queuing a step with onModal before the call that opens them, so the step runs inside that
 * window's event loop. Tests read the task row back through the fixture's table and check the
 * messages the fixture collected in `shown`. Several tests switch the current language to English
 * to check that stored Chinese rule and unit texts are read back and written again in English.
 */
#include "calendar/reminderengine.h"
#include "calendar/reminderschedule.h"
#include "calendar/taskedit.h"
#include "calendar/taskundo.h"
#include "language/languagefile.h"
#include "language/localize.h"
#include "shell/toneplayer.h"
#include "storage/dates.h"
#include "taskfixture.h"
#include "tasks/tpromptfrm.h"
#include "tasks/ttaskcontactfrm.h"
#include "tasks/ttaskcycfrm.h"
#include "tasks/ttaskitemfrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTimer>
#include <functional>
#include <tuple>

namespace {

// Runs `step` on the modal window once its event loop runs; a window that is not
// there is recorded as missing instead of blocking the test.
void onModal(std::function<void(QWidget *)> step)
{
    // A zero-delay single shot only fires once an event loop runs, which here is the loop that the
    // modal window's exec starts. So onModal must be called before the call that opens the window.
    // If no modal widget is active when it fires, the step is skipped and the test's own checks
    // fail later.
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        if (QWidget *modal = QApplication::activeModalWidget())
            step(modal);
    });
}

// Looks a widget up by its object name and calls qFatal when it is absent. A renamed widget
// therefore stops the whole test run rather than failing just one test.
template <typename Widget>
Widget *child(QWidget *window, const char *name)
{
    auto *found = window->findChild<Widget *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// Clicks through QTest so that the button's clicked signal and its dialog logic run exactly as for
// a user.
void click(QWidget *window, const char *name)
{
    QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
}

// Returns the group's radio buttons in findChildren order. The tests pick a recurrence unit by
// index into this list, so they rely on that order following the unit order.
QList<QAbstractButton *> radios(QWidget *window, const char *group)
{
    QList<QAbstractButton *> buttons;
    for (QRadioButton *radio : child<QGroupBox>(window, group)->findChildren<QRadioButton *>())
        buttons << radio;
    return buttons;
}

// Its play does nothing, so the reminder engine can run in tests without producing sound.
class SilentTones : public TonePlayer
{
public:
    void play(const QList<Tone> &) override {}
};

} // namespace

// The task editor, the recurrence dialog, the contact picker and the reminder
// window, driven through their widgets.
class TstTaskWindows : public QObject
{
    Q_OBJECT

private:
    // Recreated by init before each test and destroyed by cleanup after it, so no row or
    // address-book entry carries over from one test to the next.
    std::unique_ptr<TaskFixture> fixture;
    // The expected rule texts depend on this date, for example the "10" in the monthly and yearly
    // captions and the Tuesday that weekly rules preselect.
    const QDate day { 2026, 3, 10 }; // the second Tuesday of March

    Tdm &data() { return *fixture->data; }
    TGnTbl &task() { return *fixture->data->Task; }

    // Adds one task row with description, priority 3 and a three-day recurrence, then saves the
    // table. The cancel tests compare against exactly these values after Cancel.
    qint64 savedTask()
    {
        const qint64 id = fixture->addTask({ { QStringLiteral("TaskType"), 1 }, { QStringLiteral("TaskDate"), day },
            { QStringLiteral("BegTime"), QStringLiteral("09:00") }, { QStringLiteral("EndTime"), QStringLiteral("10:00") },
            { QStringLiteral("TaskDesc"), QStringLiteral("原来的内容") }, { QStringLiteral("priority"), 3 },
            { QStringLiteral("CycNeed"), true }, { QStringLiteral("CycUnit"), QStringLiteral("1") },
            { QStringLiteral("CycType"), 1 }, { QStringLiteral("CycNums"), QStringLiteral("每3日") } });
        task().Save();
        return id;
    }

private slots:
    void init() { fixture = std::make_unique<TaskFixture>(); }
    void cleanup() { fixture.reset(); }

    // In the first row, 14:05:40 gives a begin of 14:20 (15 minutes on, with the seconds dropped)
    // and an end 15 minutes later at 14:35. In the second row, 23:50 wraps past midnight to 00:05
    // and 00:20.
    void defaultTimes_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::newRow("afternoon") << QTime(14, 5, 40) << QStringLiteral("14:20") << QStringLiteral("14:35");
        QTest::newRow("past midnight") << QTime(23, 50) << QStringLiteral("00:05") << QStringLiteral("00:20");
    }

    void defaultTimes()
    {
        QFETCH(QTime, now);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QCOMPARE(TaskEdit::defaultBegTime(now), begin);
        QCOMPARE(TaskEdit::defaultEndTime(now), end);
    }

    // The first OK with an empty description must be refused. The editor stays visible, and the
    // single message shown is the InputItemDesc text. After the description is typed, the second
    // OK saves.
    void newTaskNeedsADescription()
    {
        bool stayedOpen = false;
        onModal([&](QWidget *editor) {
            click(editor, "btnOk");
            stayedOpen = editor->isVisible();
            QTest::keyClicks(child<QPlainTextEdit>(editor, "edTaskDesc"), QStringLiteral("dentist"));
            click(editor, "btnOk");
        });
        // Returns the new row's TaskID only after the modal editor closes, so every check below
        // sees the saved row.
        const qint64 id = TTaskItemFrm::addTask(data(), day, nullptr);
        QVERIFY(stayedOpen);
        QCOMPARE(fixture->shown, QStringList { LangStr(u"InputItemDesc") });
        QVERIFY(id > 0);
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        QCOMPARE(task().text(u"TaskDesc"), QStringLiteral("dentist"));
        QCOMPARE(task().value(u"TaskDate").toDate(), day);
        QCOMPARE(task().value(u"TaskType").toInt(), 1);
        // New entries default to a reminder on, no recurrence, priority 1 and a begin time in
        // five-character hours:minutes form.
        QVERIFY(task().value(u"RmdNeed").toBool());
        QVERIFY(!task().value(u"CycNeed").toBool());
        QCOMPARE(task().text(u"BegTime").size(), 5);
        QCOMPARE(task().value(u"priority").toInt(), 1);
        QStringList entries;
        // The save must also have written a "Task" entry into the user database file.
        QVERIFY(!data().UserDB->entryNames(&entries).isError());
        QVERIFY(entries.contains(QStringLiteral("Task")));
        QVERIFY(!TTaskItemFrm::isOpen());
    }

    // Each task type has its own rule for an end that falls before its start. Index 0 compares the
    // end time with the begin time, and index 1 compares the range end date with the task date.
    void endBeforeStartIsRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("appointment ending before it starts") << 0 << QStringLiteral("EndTimeBeforeStart");
        QTest::newRow("plan ending before it starts") << 1 << QStringLiteral("EndDateBeforeStart");
    }

    // Both bad values are set in every row, but only the one that matters for the chosen type may
    // trigger the refusal. Each row expects exactly one message. Once both values are corrected,
    // the second OK is accepted.
    void endBeforeStartIsRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        int shownPriority = 0;
        bool stayedOpen = false;
        onModal([&](QWidget *editor) {
            // Read before anything is changed, so it is the priority the editor offers for a new
            // entry.
            shownPriority = child<QSpinBox>(editor, "sePriority")->value();
            child<QComboBox>(editor, "cbTaskType")->setCurrentIndex(type);
            QTest::keyClicks(child<QPlainTextEdit>(editor, "edTaskDesc"), QStringLiteral("review"));
            child<QTimeEdit>(editor, "tmBegTime")->setTime(QTime(10, 0));
            child<QTimeEdit>(editor, "tmEndTime")->setTime(type == 0 ? QTime(9, 0) : QTime(11, 0));
            child<QDateEdit>(editor, "dtRngEndDate")->setDate(type == 0 ? day : day.addDays(-1));
            click(editor, "btnOk");
            stayedOpen = editor->isVisible();
            child<QTimeEdit>(editor, "tmEndTime")->setTime(QTime(11, 0));
            child<QDateEdit>(editor, "dtRngEndDate")->setDate(day.addDays(1));
            click(editor, "btnOk");
        });
        const qint64 id = TTaskItemFrm::addTask(data(), day, nullptr);
        QCOMPARE(shownPriority, 1); // what a new entry is saved with
        QVERIFY(stayedOpen);
        QCOMPARE(fixture->shown, QStringList { LangStr(key) });
        QVERIFY(id > 0);
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        QCOMPARE(task().value(u"priority").toInt(), 1);
        QCOMPARE(task().value(u"RngEndDate").toDate(), day.addDays(1));
    }

    // The baseline row is saved first, so the later count can tell whether the cancelled new row
    // was really removed.
    void cancelRemovesANewRow()
    {
        savedTask();
        onModal([](QWidget *editor) {
            QTest::keyClicks(child<QPlainTextEdit>(editor, "edTaskDesc"), QStringLiteral("not wanted"));
            click(editor, "btnCancel");
        });
        // A cancelled new task returns id 0.
        QCOMPARE(TTaskItemFrm::addTask(data(), day, nullptr), 0);
        QVERIFY(task().Save()); // what the caller does next keeps nothing of it
        QCOMPARE(task().recordCount(), 1);
    }

    // Edits both editor fields and, through the rule dialog, the recurrence columns. It then
    // expects Cancel to restore all of them to savedTask's values.
    void cancelPutsBackEveryChange()
    {
        const qint64 id = savedTask();
        onModal([](QWidget *editor) {
            auto *desc = child<QPlainTextEdit>(editor, "edTaskDesc");
            desc->selectAll();
            QTest::keyClicks(desc, QStringLiteral("changed"));
            child<QSpinBox>(editor, "sePriority")->setValue(7);
            // The rule dialog writes into the row too; the editor's Cancel undoes it.
            onModal([](QWidget *rule) {
                radios(rule, "cycUnit").at(1)->click();
                child<QCheckBox>(rule, "chkWeek1")->click();
                click(rule, "btnOk");
            });
            click(editor, "btnCyc");
            click(editor, "btnCancel");
        });
        // editTask returns false when the editor is cancelled.
        QVERIFY(!TTaskItemFrm::editTask(data(), id, nullptr));
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        QCOMPARE(task().text(u"TaskDesc"), QStringLiteral("原来的内容"));
        QCOMPARE(task().value(u"priority").toInt(), 3);
        QCOMPARE(task().text(u"CycUnit"), QStringLiteral("1"));
        QCOMPARE(task().text(u"CycNums"), QStringLiteral("每3日"));
    }

    // Combo index 2 is saved as TaskType 3. That type hides the begin time, and the hidden value
    // "09:00" is kept as it was. A priority of 0 set on the spin box ends up stored as 1.
    void editedRowIsSaved()
    {
        const qint64 id = savedTask();
        onModal([](QWidget *editor) {
            child<QComboBox>(editor, "cbTaskType")->setCurrentIndex(2);
            QVERIFY(child<QTimeEdit>(editor, "tmBegTime")->isHidden());
            child<QSpinBox>(editor, "sePriority")->setValue(0);
            click(editor, "btnOk");
        });
        QVERIFY(TTaskItemFrm::editTask(data(), id, nullptr));
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        QCOMPARE(task().value(u"TaskType").toInt(), 3);
        QCOMPARE(task().value(u"priority").toInt(), 1);
        QCOMPARE(task().text(u"BegTime"), QStringLiteral("09:00"));
    }

    // The arrow keys move progress by quarters. From 90, up gives 100. From 10, down gives 0. From
    // 50, up gives 75.
    void progressMovesInQuarters_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("90 up") << 90 << int(Qt::Key_Up) << 100;
        QTest::newRow("10 down") << 10 << int(Qt::Key_Down) << 0;
        QTest::newRow("50 up") << 50 << int(Qt::Key_Up) << 75;
    }

    void progressMovesInQuarters()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        QVERIFY(task().locate(QStringLiteral("TaskID"), savedTask()));
        // Built directly instead of through editTask, so no event loop is needed and each key
        // press takes effect at once. The row must already be current, which is why the locate
        // above has to come first.
        TTaskItemFrm editor(data(), std::make_unique<TaskUndo>(task(), data().handle()));
        auto *rate = child<QSpinBox>(&editor, "sePrgRate");
        rate->setValue(from);
        QTest::keyClick(rate, Qt::Key(key));
        QCOMPARE(rate->value(), to);
        editor.reject();
    }

    // unit 1 to 4 selects a radio by index. restart chooses the "after the task ends" form over
    // "every". weekdays is seven flags from Monday to Sunday. option chooses MonDayN or YearDayN,
    // with -1 leaving the dialog's preselection. An empty text means the stored string is not
    // compared, which is how the lunar rows are handled.
    void ruleRoundTrip_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("weekdays");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        QTest::newRow("every 3 days") << 1 << false << 3 << QString() << -1 << QStringLiteral("每3日");
        QTest::newRow("7 days after") << 1 << true << 7 << QString() << -1 << QStringLiteral("完成后7日重新开始");
        // "1010000" ticks chkWeek1 and chkWeek3 (Monday and Wednesday), which gives the stored
        // text with 一 and 三.
        QTest::newRow("Mon and Wed every 2 weeks")
            << 2 << false << 2 << QStringLiteral("1010000") << -1 << QStringLiteral("每2周(一;三;)");
        QTest::newRow("weekend") << 2 << false << 1 << QStringLiteral("0000011") << -1 << QStringLiteral("每1周(六;日;)");
        QTest::newRow("week after") << 2 << true << 1 << QString() << -1 << QStringLiteral("完成后1周重新开始");
        QTest::newRow("10th monthly") << 3 << false << 1 << QString() << 0 << QStringLiteral("每1月(当月第 10 日)");
        QTest::newRow("2nd Tuesday every 3 months")
            << 3 << false << 3 << QString() << 1 << QStringLiteral("每3月(月第 2 周 星期二)");
        QTest::newRow("monthly lunar") << 3 << false << 1 << QString() << 2 << QString();
        // With no option clicked, the monthly rule takes day 10 from the task date, and the weekly
        // rule in the next row takes its Tuesday.
        QTest::newRow("monthly preselects the start's day")
            << 3 << false << 1 << QString() << -1 << QStringLiteral("每1月(当月第 10 日)");
        QTest::newRow("weekly preselects the start's weekday")
            << 2 << false << 1 << QString() << -1 << QStringLiteral("每1周(二;)");
        QTest::newRow("2 months after") << 3 << true << 2 << QString() << -1 << QStringLiteral("完成后2月重新开始");
        QTest::newRow("yearly date") << 4 << false << 1 << QString() << 0 << QStringLiteral("每1年(3 月 10 日)");
        QTest::newRow("yearly weekday") << 4 << false << 2 << QString() << 1
                                        << QStringLiteral("每2年(3 月第 2 周 星期二)");
        QTest::newRow("lunar birthday") << 4 << false << 1 << QString() << 2 << QString();
    }

    void ruleRoundTrip()
    {
        QFETCH(int, unit);
        QFETCH(bool, restart);
        QFETCH(int, interval);
        QFETCH(QString, weekdays);
        QFETCH(int, option);
        QFETCH(QString, text);
        QVERIFY(task().locate(QStringLiteral("TaskID"), savedTask()));
        // Filled from the first dialog, then compared with what a second dialog reads back from
        // the row.
        CycRule written;
        {
            TTaskCycFrm dialog(data());
            radios(&dialog, "cycUnit").at(unit - 1)->click();
            child<QRadioButton>(&dialog, restart ? "outAfterTaskEnd" : "outEvery")->click();
            child<QSpinBox>(&dialog, restart ? "seAfter" : "seEvery")->setValue(interval);
            // Clears the preselected weekday first, so only the listed days end up ticked.
            if (!weekdays.isEmpty())
                click(&dialog, "btnNoDays");
            for (int day = 0; day < weekdays.size(); ++day) {
                if (weekdays.at(day) == u'1')
                    child<QCheckBox>(&dialog, QStringLiteral("chkWeek%1").arg(day + 1).toLatin1().constData())->click();
            }
            if (option >= 0) {
                // For example, unit 3 with option 1 gives "MonDay2", and unit 4 with option 0
                // gives "YearDay1".
                const QString name = QStringLiteral("%1Day%2").arg(unit == 3 ? u"Mon" : u"Year").arg(option + 1);
                child<QRadioButton>(&dialog, name.toLatin1().constData())->click();
            }
            dialog.accept();
            written = dialog.rule();
        }
        const QString stored = task().text(u"CycNums");
        if (!text.isEmpty())
            QCOMPARE(stored, text);
        QVERIFY(stored.startsWith(restart ? QStringLiteral("完成后") : QStringLiteral("每")));
        QCOMPARE(task().text(u"CycUnit"), QString::number(unit));
        // CycType is 2 for a rule that restarts after the task ends, and 1 for a rule that repeats
        // every interval.
        QCOMPARE(task().value(u"CycType").toInt(), restart ? 2 : 1);

        TTaskCycFrm reread(data());
        const CycRule read = reread.rule();
        QCOMPARE(int(read.unit), unit);
        QCOMPARE(read.restart, restart);
        QCOMPARE(read.interval, interval);
        // Weekdays are compared only for weekly rules of the "every" form, the only form where the
        // test ticks them.
        if (unit == 2 && !restart)
            QVERIFY(read.weekdays == written.weekdays);
        QCOMPARE(read.dayOption, written.dayOption);
        QCOMPARE(task().text(u"CycNums"), stored);
    }

    // Shown without exec, so isVisible tells whether OK closed the dialog. A weekly rule with no
    // ticked days is refused with the RuleNeedsWeekday message. Switching to yearly preselects the
    // date option, and OK is then accepted.
    void ruleNeedsItsWeekday()
    {
        QVERIFY(task().locate(QStringLiteral("TaskID"), savedTask()));
        TTaskCycFrm dialog(data());
        dialog.show();
        radios(&dialog, "cycUnit").at(1)->click();
        QVERIFY(child<QCheckBox>(&dialog, "chkWeek2")->isChecked()); // the start is a Tuesday
        click(&dialog, "btnNoDays");
        click(&dialog, "btnOk");
        QVERIFY(dialog.isVisible());
        QCOMPARE(fixture->shown, QStringList { LangStr(u"RuleNeedsWeekday") });
        // Index 3 is the yearly unit.
        radios(&dialog, "cycUnit").at(3)->click();
        QVERIFY(child<QRadioButton>(&dialog, "YearDay1")->isChecked());
        click(&dialog, "btnOk");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(task().text(u"CycNums"), QStringLiteral("每1年(3 月 10 日)"));
    }

    // The editor's rule label shows a readable sentence built from the stored text, not the stored
    // text itself.
    void editorTellsTheRule()
    {
        const qint64 id = savedTask();
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        // Changed and posted on the current row, so the editor opened next reads this weekly rule
        // in place of savedTask's three-day one.
        task().setValue(u"CycUnit", QStringLiteral("2"));
        task().setValue(u"CycNums", QStringLiteral("每1周(一;三;)"));
        QVERIFY(task().post());
        QString told;
        onModal([&told](QWidget *editor) {
            told = child<QLabel>(editor, "outRuleText")->text();
            click(editor, "btnCancel");
        });
        TTaskItemFrm::editTask(data(), id, nullptr);
        QCOMPARE(told, QStringLiteral("每周一、三"));
    }

    // written is a Chinese rule stored in the row. tick names the option expected to be checked
    // after switching to English, and english is the exact text expected after OK. An empty
    // written is built at run time, and an empty english skips the exact comparison.
    void ruleWrittenInOneLanguageReadsBackInTheOther_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("english");
        QTest::newRow("weekly Mon and Wed") << QStringLiteral("2") << QStringLiteral("每1周(一;三;)")
                                            << QString() << QStringLiteral("Each1week(Mo;We;)");
        QTest::newRow("yearly lunar")
            << QStringLiteral("4") << QString() << QStringLiteral("YearDay3") << QString();
        QTest::newRow("monthly second Tuesday")
            << QStringLiteral("3") << QStringLiteral("每1月(月第 2 周 星期二)") << QStringLiteral("MonDay2")
            << QStringLiteral("Each1month(month, the 2 week Tuesday)");
    }

    void ruleWrittenInOneLanguageReadsBackInTheOther()
    {
        QFETCH(QString, unit);
        QFETCH(QString, written);
        QFETCH(QString, tick);
        QFETCH(QString, english);
        // The lunar caption is produced by CycDayCaption in the current language rather than
        // spelled out here, so the stored text matches what the dialog itself would write.
        if (written.isEmpty())
            written = QStringLiteral("每1年(")
                + CycDayCaption(CycDayOption::YearDay3, day, TaskWords::current()) + u')';
        QVERIFY(task().locate(QStringLiteral("TaskID"), savedTask()));
        task().setValue(u"CycUnit", unit);
        task().setValue(u"CycNums", written);
        QVERIFY(task().post());

        // Switches the language before the dialog is built, so the dialog parses the Chinese text
        // while showing English captions.
        setCurLanguage(QStringLiteral("English"));
        Language::load(CurLanguage());
        TTaskCycFrm dialog(data());
        LocalizeForm(&dialog);
        if (unit == u"2") {
            // Only Monday and Wednesday may come back ticked from the Chinese weekday list.
            for (int box = 1; box <= 7; ++box) {
                const QByteArray name = QStringLiteral("chkWeek%1").arg(box).toLatin1();
                QCOMPARE(child<QCheckBox>(&dialog, name.constData())->isChecked(), box == 1 || box == 3);
            }
        } else {
            auto *option = child<QRadioButton>(&dialog, tick.toLatin1().constData());
            QVERIFY(option->isChecked());
            QVERIFY(!option->isHidden());
        }
        click(&dialog, "btnOk");
        // Kept in the language it is now shown in, with the same meaning.
        const QString stored = task().text(u"CycNums");
        if (!english.isEmpty())
            QCOMPARE(stored, english);
        QVERIFY(stored.startsWith(QStringLiteral("Each1")));
        // The lunar marker may remain only for the lunar row. In the other rows its presence would
        // mean Chinese text had leaked into the English rule.
        QCOMPARE(stored.contains(u"农历"), tick == u"YearDay3");
    }

    // The row holds a Chinese reminder unit and a Chinese weekly rule. After switching to English,
    // neither the editor nor the rule dialog may show text in the wrong script, and saving must
    // rewrite the unit in English.
    void entryMadeInChineseShowsNoChineseInEnglish()
    {
        const qint64 id = savedTask();
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        task().setValue(u"RmdUnit", QStringLiteral("分钟"));
        task().setValue(u"CycUnit", QStringLiteral("2"));
        task().setValue(u"CycNums", QStringLiteral("每1周(一;三;)"));
        QVERIFY(task().post());
        {
            // The rule dialog's Chinese labels carry no English plural.
            TTaskCycFrm rule(data());
            LocalizeForm(&rule);
            for (QLabel *label : rule.findChildren<QLabel *>())
                QVERIFY2(!label->text().contains(u"(s)"), qPrintable(label->text()));
        }
        setCurLanguage(QStringLiteral("English"));
        Language::load(CurLanguage());
        LanguageFile english;
        // wrongScriptTexts checks the window's texts against this English language file.
        QVERIFY(english.load(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language/English.ini")));
        QStringList wrong;
        QString unit;
        QString told;
        onModal([&](QWidget *editor) {
            wrong << wrongScriptTexts(editor, english);
            unit = child<QComboBox>(editor, "cbRmdUnit")->currentText();
            told = child<QLabel>(editor, "outRuleText")->text();
            // Queued before btnCyc, so it runs inside the rule dialog. That dialog is cancelled,
            // and the editor is then accepted with OK.
            onModal([&](QWidget *rule) {
                wrong << wrongScriptTexts(rule, english);
                click(rule, "btnCancel");
            });
            click(editor, "btnCyc");
            click(editor, "btnOk");
        });
        QVERIFY(TTaskItemFrm::editTask(data(), id, nullptr));
        QCOMPARE(wrong, QStringList());
        QCOMPARE(unit, QStringLiteral("minutes"));
        QCOMPARE(told, QStringLiteral("Every Monday and Wednesday"));
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        QCOMPARE(task().text(u"RmdUnit"), QStringLiteral("minutes"));
    }

    void ruleCancelPutsTheRuleBack()
    {
        QVERIFY(task().locate(QStringLiteral("TaskID"), savedTask()));
        TTaskCycFrm dialog(data());
        radios(&dialog, "cycUnit").at(3)->click();
        child<QRadioButton>(&dialog, "YearDay1")->click();
        QCOMPARE(task().text(u"CycNums"), QStringLiteral("每1年(3 月 10 日)"));
        dialog.reject();
        QCOMPARE(task().text(u"CycNums"), QStringLiteral("每3日"));
        QCOMPARE(task().text(u"CycUnit"), QStringLiteral("1"));
        QCOMPARE(task().text(u"TaskDesc"), QStringLiteral("原来的内容"));
    }

    // Sets up an address book with name and relate fields and three contacts, one of them with a
    // name containing an apostrophe. Picking a group in lbGroups filters the list to contacts with
    // that relate value, and row 0 shows everyone again.
    void contactsAreAddedByTick()
    {
        QVERIFY(data().setAddrBookFields({ Fields::text(QStringLiteral("name")), Fields::text(QStringLiteral("relate")) }));
        QVERIFY(data().AddrBook->Open());
        for (const auto &[name, relate] : { std::pair { u"张三", u"同事" }, { u"李四", u"亲属" }, { u"O'Brien", u"球友" } }) {
            data().AddrBook->append();
            data().AddrBook->setValue(u"name", QString::fromUtf16(name));
            data().AddrBook->setValue(u"relate", QString::fromUtf16(relate));
            data().AddrBook->post();
        }
        // The initial text "张三;" pre-ticks that contact.
        TTaskContactFrm picker(data(), QStringLiteral("张三;"));
        auto *names = child<QListWidget>(&picker, "clContacts");
        auto *groups = child<QListWidget>(&picker, "lbGroups");
        QVERIFY(child<QLabel>(&picker, "lblNoContacts")->isHidden());
        QCOMPARE(names->count(), 3);
        QVERIFY(!groups->findItems(QStringLiteral("球友"), Qt::MatchExactly).isEmpty());
        groups->setCurrentRow(groups->row(groups->findItems(QStringLiteral("球友"), Qt::MatchExactly).constFirst()));
        QCOMPARE(names->count(), 1);
        QCOMPARE(names->item(0)->text(), QStringLiteral("O'Brien"));
        groups->setCurrentRow(0);
        QCOMPARE(names->count(), 3);
        const auto state = [names](const QString &name) {
            return names->findItems(name, Qt::MatchExactly).constFirst()->checkState();
        };
        QCOMPARE(state(QStringLiteral("张三")), Qt::Checked);
        // Inverting flips every tick, so 张三 becomes unticked and the other two become ticked.
        click(&picker, "btnInvert");
        QCOMPARE(state(QStringLiteral("张三")), Qt::Unchecked);
        QCOMPARE(state(QStringLiteral("李四")), Qt::Checked);
        picker.accept();
        // Unticking keeps a name; ticked ones are added once.
        QCOMPARE(picker.contacters(), QStringLiteral("张三;O'Brien;李四;"));
    }

    // In Compose mode, the list holds only contacts that have an Email. The result keeps the
    // addresses already given, in their order, and adds ticked addresses that are not there yet.
    // Unlike names mode, this string has no trailing ';'.
    void composeCaseAddsTheAddressesOfContactsWithMail()
    {
        QVERIFY(data().setAddrBookFields({ Fields::text(QStringLiteral("name")), Fields::text(QStringLiteral("relate")),
            Fields::text(QStringLiteral("Email")) }));
        QVERIFY(data().AddrBook->Open());
        for (const auto &[name, relate, mail] : { std::tuple { u"张三", u"同事", u"zs@x.org" },
                 { u"李四", u"同事", u"" }, { u"O'Brien", u"球友", u"ob@x.org" } }) {
            data().AddrBook->append();
            data().AddrBook->setValue(u"name", QString::fromUtf16(name));
            data().AddrBook->setValue(u"relate", QString::fromUtf16(relate));
            data().AddrBook->setValue(u"Email", QString::fromUtf16(mail));
            data().AddrBook->post();
        }
        // The given text holds one address that is also in the book, an empty segment and one
        // address from outside the book.
        TTaskContactFrm picker(data(), QStringLiteral("zs@x.org;;a@b.org"), nullptr, TTaskContactFrm::Case::Compose);
        auto *names = child<QListWidget>(&picker, "clContacts");
        // Only contacts with an address can receive mail.
        QCOMPARE(names->count(), 2);
        auto *groups = child<QListWidget>(&picker, "lbGroups");
        // Both 同事 contacts share that group, but only one has an address, so one name remains.
        groups->setCurrentRow(groups->row(groups->findItems(QStringLiteral("同事"), Qt::MatchExactly).constFirst()));
        QCOMPARE(names->count(), 1);
        groups->setCurrentRow(0);
        click(&picker, "btnSelectAll");
        picker.accept();
        // An address already there is not added twice; ";;" becomes ";".
        QCOMPARE(picker.contacters(), QStringLiteral("zs@x.org;a@b.org;ob@x.org"));
    }

    // With no address book fields set up, the list is empty, the "no contacts" label is visible
    // and accepting returns an empty string.
    void emptyAddressBookSaysSo()
    {
        TTaskContactFrm picker(data(), QString());
        QCOMPARE(child<QListWidget>(&picker, "clContacts")->count(), 0);
        QVERIFY(!child<QLabel>(&picker, "lblNoContacts")->isHidden());
        picker.accept();
        QCOMPARE(picker.contacters(), QString());
    }

    // An appointment running from 11:00 to 13:00 is checked at 12:00, so it falls inside its own
    // time span. After two engine passes it is listed. The prompt's detail button opens the editor
    // only when the host's first callback returns true, which is when `locked` is false. The
    // 15-minute snooze writes NextRmdTime, and the prompt then closes itself.
    void promptSnoozesAndGuardsTheEditor()
    {
        const qint64 id = fixture->addAppointment(day, QStringLiteral("11:00"), QStringLiteral("13:00"), 0,
            QStringLiteral("午餐会"));
        QTimer timer;
        timer.setInterval(ReminderSchedule::RegularMs);
        SilentTones tones;
        QDateTime now(day, QTime(12, 0));
        // The first callback is the engine's clock, and it reads `now` by reference, so changing
        // `now` below moves the engine's time.
        ReminderHost host { [&now] { return now; }, [] { return false; }, [] { return false; },
            [] { return QStringLiteral("ann"); }, [](bool) {}, [](bool) {}, [](const QString &) {}, [] {}, [] {} };
        ReminderEngine engine(data(), timer, tones, host);
        engine.pass();
        now = now.addSecs(60); // past the first pass's fresh start
        // The interval is set back to the regular value before the second pass, so this pass runs
        // with the same timer setting as the first.
        timer.setInterval(ReminderSchedule::RegularMs);
        engine.pass();
        QCOMPARE(engine.listedIds(), QList<qint64> { id });

        bool locked = true;
        bool closed = false;
        // The QPointer becomes null when the prompt deletes itself, which the QTRY_VERIFY below
        // waits for.
        QPointer<TPromptFrm> prompt
            = new TPromptFrm(data(), engine, PromptHost { [&locked] { return !locked; }, [] { return false; },
                                                  [&closed] { closed = true; } });
        prompt->showFaded();
        QVERIFY(child<QPushButton>(prompt, "btnDetail")->isEnabled());
        bool editorOpened = false;
        const auto closeEditor = [&editorOpened](QWidget *editor) {
            editorOpened = true;
            click(editor, "btnCancel");
        };
        // While locked, the click must not open an editor. processEvents runs the queued step,
        // which finds no modal window and does nothing, so it cannot fire later during the
        // unlocked click.
        onModal(closeEditor);
        click(prompt, "btnDetail");
        QCoreApplication::processEvents();
        QVERIFY(!editorOpened);
        locked = false;
        onModal(closeEditor);
        click(prompt, "btnDetail");
        QVERIFY(editorOpened);

        click(prompt, "btnRmd15");
        QVERIFY(task().locate(QStringLiteral("TaskID"), id));
        // `now` is 12:01 after the advance above, so the expected next reminder time is 12:16 on
        // the test day.
        QCOMPARE(task().text(u"NextRmdTime"), Dates::toText(now.addSecs(15 * 60)));
        QTRY_VERIFY(prompt.isNull());
        QVERIFY(closed);
    }
};

// Creates the QApplication the widget tests need and runs each private slot, calling init before
// and cleanup after each one. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstTaskWindows)
#include "tst_taskwindows.moc"
