/*
 * Tests TaskSearch, whose criteria fields produce a SQL condition with bound values and a full
 * statement. found runs that statement on TaskQry and lists each row's TaskDesc in query order. If
 * the statement fails to open, it returns a one-item list that no expected list equals.
 * initTestCase adds five rows once, shared by every slot. A type of 0 and an empty status or time
 * apply no filter on that field.
 */
#include "taskfixture.h"
#include "taskwindow/tasksearch.h"

// The search window's criteria and the rows they find.
class TstTaskSearch : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> fixture;

    QStringList found(const TaskSearch &search) const
    {
        const TaskStatement statement = search.statement();
        QStringList descs;
        if (!fixture->data->OpenSql(fixture->data->TaskQry, statement.sql, statement.binds))
            return { QStringLiteral("query failed") };
        for (bool more = fixture->data->TaskQry->first(); more; more = fixture->data->TaskQry->next())
            descs << fixture->data->TaskQry->text(u"TaskDesc");
        return descs;
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<TaskFixture>();
        const QDate day(2003, 3, 5);
        // The rows fall on five days in a row from 2003.03.05, and the appointments start at
        // 08:00, 09:00, 10:00 and 11:00.
        fixture->add(
            { .type = 1, .date = day, .desc = QStringLiteral("a only"), .begTime = QStringLiteral("08:00") });
        fixture->add({ .type = 1,
            .date = day.addDays(1),
            .desc = QStringLiteral("b only"),
            .begTime = QStringLiteral("09:00") });
        fixture->add({ .type = 1,
            .date = day.addDays(2),
            .desc = QStringLiteral("a and b"),
            .begTime = QStringLiteral("10:00") });
        fixture->add({ .type = 3,
            .date = day.addDays(3),
            .desc = QStringLiteral("neither"),
            .status = QStringLiteral("已完成") });
        // The apostrophe and the percent sign check that the words are bound as values and not
        // spliced into the SQL.
        fixture->add({ .type = 1,
            .date = day.addDays(4),
            .desc = QStringLiteral("it's 100%"),
            .begTime = QStringLiteral("11:00") });
    }

    void anyWordCondition()
    {
        TaskSearch search;
        // Surrounding and doubled blanks are dropped. Each remaining word gets its own like
        // clause, wrapped in % so it matches anywhere in the description.
        search.desc = QStringLiteral(" a  b ");
        search.descMatch = TaskSearch::Match::AnyWord;
        QVariantList binds;
        QCOMPARE(search.condition(&binds), QStringLiteral("((TaskDesc like ?) or (TaskDesc like ?))"));
        QCOMPARE(binds, (QVariantList { QStringLiteral("%a%"), QStringLiteral("%b%") }));
    }

    void finds_data()
    {
        QTest::addColumn<QString>("desc");
        QTest::addColumn<int>("match");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("type");
        QTest::addColumn<QTime>("begTime");
        QTest::addColumn<QStringList>("expected");
        const int all = int(TaskSearch::Match::AllWords);
        const int any = int(TaskSearch::Match::AnyWord);
        const int equal = int(TaskSearch::Match::Equal);
        // "neither" and "it's 100%" hold neither letter, so only the three other rows match.
        QTest::newRow("any word") << QStringLiteral("a b") << any << QString() << 0 << QTime()
                                  << QStringList { QStringLiteral("a only"), QStringLiteral("b only"),
                                         QStringLiteral("a and b") };
        // Only "a and b" holds both words.
        QTest::newRow("all words") << QStringLiteral("a b") << all << QString() << 0 << QTime()
                                   << QStringList { QStringLiteral("a and b") };
        QTest::newRow("equal") << QStringLiteral("b only") << equal << QString() << 0 << QTime()
                               << QStringList { QStringLiteral("b only") };
        QTest::newRow("a quote is only text") << QStringLiteral("it's") << all << QString() << 0 << QTime()
                                              << QStringList { QStringLiteral("it's 100%") };
        // Only the to-do was given this status.
        QTest::newRow("status") << QString() << all << QStringLiteral("已完成") << 0 << QTime()
                                << QStringList { QStringLiteral("neither") };
        // The "only" rows are both type 1, so the type filter keeps both.
        QTest::newRow("type and word") << QStringLiteral("only") << all << QString() << 1 << QTime()
                                       << QStringList { QStringLiteral("a only"), QStringLiteral("b only") };
        // 08:00 is earlier than the bound, and the to-do was written with no begin time, so
        // neither is found.
        QTest::newRow("start time from 09:00")
            << QString() << all << QString() << 0 << QTime(9, 0)
            << QStringList { QStringLiteral("b only"), QStringLiteral("a and b"),
                   QStringLiteral("it's 100%") };
    }

    void finds()
    {
        QFETCH(QString, desc);
        QFETCH(int, match);
        QFETCH(QString, status);
        QFETCH(int, type);
        QFETCH(QTime, begTime);
        QFETCH(QStringList, expected);
        TaskSearch search;
        search.desc = desc;
        search.descMatch = static_cast<TaskSearch::Match>(match);
        search.status = status;
        search.type = type;
        search.begTime = begTime;
        QVERIFY(!search.isEmpty());
        QCOMPARE(found(search), expected);
    }

    void emptyCriteria()
    {
        TaskSearch search;
        // A description of blanks alone counts as no criterion, while an end date alone is enough.
        search.desc = QStringLiteral("   ");
        QVERIFY(search.isEmpty());
        search.endDate = QDate(2003, 1, 1);
        QVERIFY(!search.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTaskSearch)
#include "tst_tasksearch.moc"
