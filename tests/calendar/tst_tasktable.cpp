/*
 * Checks Tasking, which says whether the Task row with a given TaskID occurs on a date, against a
 * user database created in a temporary folder. initTestCase opens the Task table once, so rows
 * added by one test stay for the next; emptyTableHasNoOccurrence is declared, and so run, before
 * any row is added. The tests also check which row the table is left on after a lookup.
 */
#include "calendar/tasktable.h"
#include "storage/tdm.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"
#include "taskwordsfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The occurrence test over the rows of a user's `Task` table.
class TstTaskTable : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    TaskWords words;

    qint64 addTask(int type, QDate taskDate, const QString &unit, const QString &text)
    {
        TGnTbl &task = *data->Task;
        // The QVERIFYs sit in a lambda because QVERIFY returns from its function on failure, which
        // needs a void function; on failure addTask still returns the TaskID of the current row.
        [&] {
            QVERIFY(task.append());
            QVERIFY(task.setValue(u"TaskType", type));
            QVERIFY(task.setValue(u"TaskDate", taskDate));
            QVERIFY(task.setValue(u"CycUnit", unit));
            QVERIFY(task.setValue(u"CycNums", text));
            QVERIFY(task.post());
        }();
        return task.value(u"TaskID").toLongLong();
    }

private slots:
    void initTestCase()
    {
        words = shippedTaskWords(QStringLiteral("中文(中国)"));
        // The database file below goes into "dat", so that folder must exist first.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("dat")));
        data = std::make_unique<Tdm>(dir.path());
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        QVERIFY(data->Task->Open());
    }

    void emptyTableHasNoOccurrence()
    {
        QVERIFY(data->Task->isEmpty());
        QVERIFY(!Tasking(*data->Task, 1, QDate(2003, 1, 1), words));
    }

    void readsTheRowOfTheTask()
    {
        const QDate taskDate(2003, 1, 1);
        // Task date 2003-01-01 every 3 days: 2003-01-04 is three days on and occurs, 2003-01-05
        // does not.
        const qint64 everyThird = addTask(1, taskDate, QStringLiteral("1"), QStringLiteral("每3日"));
        const qint64 toDo = addTask(3, taskDate, QString(), QString());
        QVERIFY(Tasking(*data->Task, everyThird, QDate(2003, 1, 4), words));
        QVERIFY(!Tasking(*data->Task, everyThird, QDate(2003, 1, 5), words));
        // A lookup leaves the table on the row it read.
        QCOMPARE(data->Task->value(u"TaskID").toLongLong(), everyThird);
        // The to-do row with no cycle occurs on its task date only.
        QVERIFY(Tasking(*data->Task, toDo, taskDate, words));
        QVERIFY(!Tasking(*data->Task, toDo, QDate(2003, 1, 4), words));
        // An unknown number falls back to the last row, the to-do item.
        QVERIFY(!Tasking(*data->Task, toDo + 100, QDate(2003, 1, 4), words));
        QCOMPARE(data->Task->value(u"TaskID").toLongLong(), toDo);
    }
};

QTEST_GUILESS_MAIN(TstTaskTable)
#include "tst_tasktable.moc"
