/*
 * Tests exporting the Task table to comma-separated text through TableCsv and importing it back
 * through TaskCsv::importFile. Each slot starts from a fresh fixture made in init. Files go into
 * the fixture's temporary folder. The cases cover a round trip of every field, leaving out entries
 * already present, how a carriage return is written, GB18030 input, and malformed or missing
 * files, which must leave the table as it was.
 */
#include "storage/gbtext.h"
#include "taskfixture.h"
#include "storage/tablecsv.h"
#include "taskwindow/taskcsv.h"

#include <QFile>

// Export of the Task table to comma-separated text and import back.
class TstTaskCsv : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> fixture;

    QString path(const QString &name) const { return fixture->dir.filePath(name); }

    // Imports the file, keeping rows already in the table; the number added or -1.
    int importAll(const QString &name, QString *error) const
    {
        // The callback gets the number of file rows already in the table and the number in the
        // file, and returns whether to skip those matches. Returning false here imports every row.
        // An empty result becomes -1, with error filled in.
        const auto imported = TaskCsv::importFile(
            *fixture->data->Task, path(name), [](int, int) { return false; }, error);
        return imported ? imported->added : -1;
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        // QVERIFY returns only from this helper, so a failed open is reported but the calling test
        // still runs on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    // Runs before every slot, so each test gets an empty Task table in a new folder.
    void init() { fixture = std::make_unique<TaskFixture>(); }

    void roundTripRestoresEveryField()
    {
        TGnTbl &task = *fixture->data->Task;
        // The description mixes CRLF, a bare LF, a comma and double quotes, each of which needs
        // quoting or escaping in the file.
        const QString tricky = QStringLiteral("第一行\r\n第二行, with a comma\nand \"quotes\"");
        const qint64 first = fixture->add({ .type = 1,
            .date = QDate(2003, 3, 5),
            .desc = tricky,
            .begTime = QStringLiteral("08:30"),
            .cycUnit = QStringLiteral("1"),
            .cycNums = QStringLiteral("每2日"),
            .rngEndDate = QDate(2003, 12, 31),
            .status = QStringLiteral("进行中") });
        fixture->add({ .type = 3, .date = QDate(2003, 3, 6), .desc = QStringLiteral("plain") });
        QString error;
        QVERIFY2(TableCsv::exportFile(task, path(QStringLiteral("tasks.csv")), &error), qPrintable(error));

        // Both exported rows are added again beside the two originals, so the table ends with 4
        // rows.
        QCOMPARE(importAll(QStringLiteral("tasks.csv"), &error), 2);
        QCOMPARE(task.recordCount(), 4);
        // The copies got new numbers and every other field back.
        QVERIFY(task.setRecNo(0));
        const int idColumn = task.fieldIndex(u"TaskID");
        QList<QVariant> original;
        for (int column = 0; column < task.fields().size(); ++column)
            original << task.storedAt(0, column);
        // Row 0 is the first original and row 2 its imported copy. A TaskID larger than first + 1
        // shows that the copy got a new number and did not reuse the exported one.
        QCOMPARE(task.storedAt(2, idColumn).toLongLong() > first + 1, true);
        for (int column = 0; column < task.fields().size(); ++column) {
            if (column != idColumn)
                QCOMPARE(task.storedAt(2, column), original[column]);
        }
        // Checked by itself because the mixed line breaks and quotes are the field most likely to
        // change on the way.
        QCOMPARE(task.storedAt(2, task.fieldIndex(u"TaskDesc")).toString(), tricky);
    }

    void entriesAlreadyThereCanBeLeftOut()
    {
        TGnTbl &task = *fixture->data->Task;
        fixture->add({ .type = 1,
            .date = QDate(2003, 3, 5),
            .desc = QStringLiteral("Team standup"),
            .begTime = QStringLiteral("09:00"),
            .cycUnit = QStringLiteral("2"),
            .cycNums = QStringLiteral("每1周(一;)") });
        fixture->add({ .type = 3, .date = QDate(2003, 3, 6), .desc = QStringLiteral("plain") });
        QString error;
        QVERIFY(TableCsv::exportFile(task, path(QStringLiteral("own.csv")), &error));
        // One entry of the file differs from the calendar's in its rule only.
        fixture->add({ .type = 1, .date = QDate(2003, 3, 7), .desc = QStringLiteral("later") });
        // Row 0 now differs from its exported copy in CycNums only. Of the file's two rows, only
        // "plain" still matches a row in the table.
        QVERIFY(task.setRecNo(0));
        task.setValue(u"CycNums", QStringLiteral("每2周(一;)"));
        QVERIFY(task.post());

        QList<std::pair<int, int>> offered;
        const auto skip = [&offered](int same, int all) {
            offered.append({ same, all });
            return true;
        };
        const auto imported = TaskCsv::importFile(task, path(QStringLiteral("own.csv")), skip, &error);
        QVERIFY2(imported, qPrintable(error));
        // The callback is asked once, with 1 matching row out of the 2 in the file. Answering true
        // skips "plain" and adds the standup, which gives 3 + 1 = 4 rows.
        QCOMPARE(offered, (QList<std::pair<int, int>> { { 1, 2 } }));
        QCOMPARE(imported->added, 1);
        QCOMPARE(imported->skipped, 1);
        QCOMPARE(task.recordCount(), 4);

        // Nothing asked when nothing is there yet; everything when all is declined.
        const auto again = TaskCsv::importFile(
            task, path(QStringLiteral("own.csv")), [](int, int) { return false; }, &error);
        // Both file rows now have copies in the table, yet declining adds both again, with none
        // skipped.
        QCOMPARE(again->added, 2);
        QCOMPARE(again->skipped, 0);
    }

    void carriageReturnIsWrittenAsBr()
    {
        // A lone carriage return, not part of a CRLF pair.
        fixture->add({ .type = 3, .date = QDate(2003, 3, 6), .desc = QStringLiteral("a\rb") });
        const QString text = QString::fromUtf8(TableCsv::write(*fixture->data->Task));
        // The match with its surrounding commas shows the field is written unquoted, with <br> in
        // place of the carriage return.
        QVERIFY2(text.contains(u",a<br>b,"), qPrintable(text));
    }

    void readsGb18030()
    {
        TGnTbl &task = *fixture->data->Task;
        // A row in GB18030 bytes, with TaskID 7, type 3, a dotted date and <br> inside the
        // description.
        writeFile(
            QStringLiteral("gb.csv"), GbText::encode(QStringLiteral("7,3,,,,2003.03.05,,,,,国庆<br>放假,")));
        QString error;
        QCOMPARE(importAll(QStringLiteral("gb.csv"), &error), 1);
        QVERIFY(task.first());
        // On import, <br> is read back as a carriage return.
        QCOMPARE(task.text(u"TaskDesc"), QStringLiteral("国庆\r放假"));
        QCOMPARE(task.value(u"TaskDate").toDate(), QDate(2003, 3, 5));
    }

    void badFilesImportNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Each row gives the file's bytes and a word the error must contain, which is either the
        // line number or the field name.
        QTest::newRow("unclosed quote")
            << QByteArray("1,1,,,,2003.03.05,,,,,fine,\r\n2,1,,,,2003.03.06,,,,,\"open,\r\n")
            << QStringLiteral("line 2");
        QTest::newRow("text after quote") << QByteArray("1,1,,,,\"2003\"x,\r\n") << QStringLiteral("line 1");
        QTest::newRow("bad date") << QByteArray("1,1,,,,2003.03.05,,,,,fine,\r\n2,1,,,,someday,\r\n")
                                  << QStringLiteral("TaskDate");
    }

    void badFilesImportNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        // Two of the cases have a valid first line. A count that stays at 1 shows that a failing
        // file adds none of its rows, not even the good ones.
        fixture->add({ .type = 3, .date = QDate(2003, 3, 6), .desc = QStringLiteral("kept") });
        writeFile(QStringLiteral("bad.csv"), bytes);
        QString error;
        QCOMPARE(importAll(QStringLiteral("bad.csv"), &error), -1);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(fixture->data->Task->recordCount(), 1);
    }

    void missingFileIsAnError()
    {
        QString error;
        // A file that does not exist fails the import and sets a non-empty error.
        QCOMPARE(importAll(QStringLiteral("none.csv"), &error), -1);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTaskCsv)
#include "tst_taskcsv.moc"
