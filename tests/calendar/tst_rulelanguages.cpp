/*
 * Checks that rule text stored in a task row means the same thing under either interface language.
 * sameDaysAfterSwitching writes a rule with one language's words and lists its days over 2026 and
 * 2027. It then switches language, reloads the language files and expects the same list. sentences
 * checks the readable sentence built from stored rule text in each language. Each test calls
 * useLanguage before taking any words.
 */
#include "calendar/cyclesentence.h"
#include "calendar/cycletext.h"
#include "calendar/tasking.h"
#include "language/language.h"
#include "storage/dates.h"

#include <QTest>

// A stored rule means the same whatever the interface language: a rule written under
// one language occurs on the same days after switching to the other and loading the
// language files afresh, as after a restart.
class TstRuleLanguages : public QObject
{
    Q_OBJECT

private:
    static const QString Chinese;
    static const QString English;

    static void useLanguage(const QString &name)
    {
        setCurLanguage(name);
        // QVERIFY returns only from this helper, so after a failed load the calling test goes on
        // but is marked failed.
        QVERIFY(Language::load(name));
    }

    static QStringList occurrences(const TaskRow &row, const RuleWords &words)
    {
        QStringList days;
        // The callers' queries keep days before `TaskDate` out; the rule alone does not.
        for (QDate date(2026, 1, 1); date.year() < 2028; date = date.addDays(1)) {
            if (Tasking(row, date, words))
                days << Dates::toText(date);
        }
        return days;
    }

private slots:
    void initTestCase() { Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language")); }

    void sameDaysAfterSwitching_data()
    {
        QTest::addColumn<QString>("writtenIn");
        QTest::addColumn<QString>("readIn");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("dayOption"); // -1: none; for weeks Monday and Wednesday
        QTest::addColumn<int>("expectedDays");

        const struct
        {
            const char *name;
            CycUnit unit;
            bool restart;
            int interval;
            int option;
            int days;
        } kinds[] = {
            { "every 3 days", CycUnit::Day, false, 3, -1, 244 },
            { "every week on Mon and Wed", CycUnit::Week, false, 1, -1, 208 },
            { "every 2 weeks on Mon and Wed", CycUnit::Week, false, 2, -1, 104 },
            { "monthly on the day", CycUnit::Month, false, 1, int(CycDayOption::MonDay1), 24 },
            { "monthly on the nth weekday", CycUnit::Month, false, 1, int(CycDayOption::MonDay2), 24 },
            { "monthly on the lunar day", CycUnit::Month, false, 1, int(CycDayOption::MonDay3), -1 },
            { "yearly on the date", CycUnit::Year, false, 1, int(CycDayOption::YearDay1), 2 },
            { "yearly on the nth weekday", CycUnit::Year, false, 1, int(CycDayOption::YearDay2), 2 },
            { "yearly on the lunar date", CycUnit::Year, false, 1, int(CycDayOption::YearDay3), 2 },
            { "10 days after completion", CycUnit::Day, true, 10, -1, -1 },
            { "2 weeks after completion", CycUnit::Week, true, 2, -1, -1 },
        };
        // Each kind is written in one language and read in the other, in both directions.
        for (const auto &[from, to] : { std::pair { Chinese, English }, std::pair { English, Chinese } }) {
            for (const auto &kind : kinds) {
                // Lunar day options are offered only in Chinese.
                const bool lunar
                    = kind.option == int(CycDayOption::MonDay3) || kind.option == int(CycDayOption::YearDay3);
                if (lunar && from != Chinese)
                    continue;
                QTest::addRow("%s, %s to %s", kind.name, qPrintable(from), qPrintable(to))
                    << from << to << int(kind.unit) << kind.restart << kind.interval << kind.option
                    << kind.days;
            }
        }
    }

    void sameDaysAfterSwitching()
    {
        QFETCH(QString, writtenIn);
        QFETCH(QString, readIn);
        QFETCH(int, unit);
        QFETCH(bool, restart);
        QFETCH(int, interval);
        QFETCH(int, dayOption);
        QFETCH(int, expectedDays);

        useLanguage(writtenIn);
        const TaskWords written = TaskWords::current();
        const QDate taskDate(2026, 3, 11); // a Wednesday, the second of its month
        // The three weekday flags stand for Monday and Wednesday, as the dayOption column says.
        CycRule rule { static_cast<CycUnit>(unit), restart, interval, { true, false, true }, {} };
        if (dayOption >= 0)
            rule.dayOption = CycDayCaption(static_cast<CycDayOption>(dayOption), taskDate, written);
        TaskRow row;
        row.taskDate = taskDate;
        row.cycUnit = QString::number(unit);
        row.cycNums = CycNumsText(rule, written);
        // A finished status and a finish date give the after-completion rules their anchor.
        row.status = written.finished;
        row.finishDate = QDateTime(QDate(2026, 5, 4), QTime(10, 0));
        const QStringList before = occurrences(row, RuleWords::installed());
        if (expectedDays >= 0)
            QCOMPARE(before.size(), expectedDays);
        QVERIFY(!before.isEmpty());
        // The bounds reject a rule that matches nothing, or one that matches every day.
        QVERIFY(before.size() < 365);

        useLanguage(readIn);
        // The words are taken again after the reload, so they come from the newly loaded files.
        QCOMPARE(occurrences(row, RuleWords::installed()), before);
    }

    void sentences_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("cycNums");
        QTest::addColumn<QString>("sentence");
        const auto both = [](const char *name, const char *unit, const char *cycNums, const char *chinese,
                              const char *english) {
            QTest::addRow("%s, Chinese", name) << Chinese << QString::fromUtf8(unit)
                                               << QString::fromUtf8(cycNums) << QString::fromUtf8(chinese);
            QTest::addRow("%s, English", name) << English << QString::fromUtf8(unit)
                                               << QString::fromUtf8(cycNums) << QString::fromUtf8(english);
        };
        // Stored text in the Chinese form and in the English form is read in both interface
        // languages.
        both("weekly", "2", "每1周(一;三;)", "每周一、三", "Every Monday and Wednesday");
        both("written in English", "2", "Each2week(Mo;Tu;Fr;)", "每 2 周的星期一、二、五",
            "Every 2 weeks on Monday, Tuesday and Friday");
        both("daily", "1", "每1日", "每天", "Every day");
        both("every 3 days", "1", "每3日", "每 3 天", "Every 3 days");
        both("monthly on the day", "3", "每1月(当月第 11 日)", "每月11日", "Every month on day 11");
        // A monthly rule with no day falls back to the task date's day, 11.
        both("monthly without a day", "3", "每1月", "每月11日", "Every month on day 11");
        both("second Wednesday", "3", "每2月(月第 2 周 星期三)", "每 2 个月的第2个星期三",
            "Every 2 months on the second Wednesday");
        both("yearly", "4", "每1年(3 月 11 日)", "每年3月11日", "Every year on March 11");
        both("after completion", "1", "完成后7日重新开始", "完成 7 天后重新开始",
            "Again 7 day(s) after it is finished");
        // Text that cannot be read comes back unchanged, and an empty unit gives an empty
        // sentence.
        both("unreadable", "1", "sometimes", "sometimes", "sometimes");
        both("no rule", "", "每1日", "", "");
    }

    void sentences()
    {
        QFETCH(QString, language);
        QFETCH(QString, unit);
        QFETCH(QString, cycNums);
        QFETCH(QString, sentence);
        useLanguage(language);
        QCOMPARE(cycSentence(unit, cycNums, QDate(2026, 3, 11), RuleWords::installed()), sentence);
    }

    void restartNeedsTheFinishedStatusOfSomeLanguage()
    {
        useLanguage(English);
        TaskRow row;
        row.taskDate = QDate(2026, 1, 1);
        row.cycUnit = QStringLiteral("1");
        // The Chinese stored status is judged under the English interface. The in-progress status
        // gives no occurrence, while the finished status gives one on the next day.
        row.cycNums = QStringLiteral("完成后1日重新开始");
        row.finishDate = QDateTime(QDate(2026, 1, 1), QTime(10, 0));
        row.status = QStringLiteral("进行中");
        QVERIFY(!Tasking(row, QDate(2026, 1, 2), RuleWords::installed()));
        row.status = QStringLiteral("已完成");
        QVERIFY(Tasking(row, QDate(2026, 1, 2), RuleWords::installed()));
    }
};

const QString TstRuleLanguages::Chinese = QStringLiteral("中文(中国)");
const QString TstRuleLanguages::English = QStringLiteral("English");

QTEST_GUILESS_MAIN(TstRuleLanguages)
#include "tst_rulelanguages.moc"
