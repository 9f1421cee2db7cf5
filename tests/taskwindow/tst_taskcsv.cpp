#include "storage/gbtext.h"
#include "taskfixture.h"
#include "storage/tablecsv.h"

#include <QFile>

// Export of the Task table to comma-separated text and import back.
class TstTaskCsv : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> fixture;

    QString path(const QString &name) const { return fixture->dir.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void init() { fixture = std::make_unique<TaskFixture>(); }

    void roundTripRestoresEveryField()
    {
        TGnTbl &task = *fixture->data->Task;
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

        QCOMPARE(TableCsv::importFile(task, path(QStringLiteral("tasks.csv")), &error), 2);
        QCOMPARE(task.recordCount(), 4);
        // The copies got new numbers and every other field back.
        QVERIFY(task.setRecNo(0));
        const int idColumn = task.fieldIndex(u"TaskID");
        QList<QVariant> original;
        for (int column = 0; column < task.fields().size(); ++column)
            original << task.storedAt(0, column);
        QCOMPARE(task.storedAt(2, idColumn).toLongLong() > first + 1, true);
        for (int column = 0; column < task.fields().size(); ++column) {
            if (column != idColumn)
                QCOMPARE(task.storedAt(2, column), original[column]);
        }
        QCOMPARE(task.storedAt(2, task.fieldIndex(u"TaskDesc")).toString(), tricky);
    }

    void carriageReturnIsWrittenAsBr()
    {
        fixture->add({ .type = 3, .date = QDate(2003, 3, 6), .desc = QStringLiteral("a\rb") });
        const QString text = QString::fromUtf8(TableCsv::write(*fixture->data->Task));
        QVERIFY2(text.contains(u",a<br>b,"), qPrintable(text));
    }

    void readsGb18030()
    {
        TGnTbl &task = *fixture->data->Task;
        writeFile(
            QStringLiteral("gb.csv"), GbText::encode(QStringLiteral("7,3,,,,2003.03.05,,,,,国庆<br>放假,")));
        QString error;
        QCOMPARE(TableCsv::importFile(task, path(QStringLiteral("gb.csv")), &error), 1);
        QVERIFY(task.first());
        QCOMPARE(task.text(u"TaskDesc"), QStringLiteral("国庆\r放假"));
        QCOMPARE(task.value(u"TaskDate").toDate(), QDate(2003, 3, 5));
    }

    void badFilesImportNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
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
        fixture->add({ .type = 3, .date = QDate(2003, 3, 6), .desc = QStringLiteral("kept") });
        writeFile(QStringLiteral("bad.csv"), bytes);
        QString error;
        QCOMPARE(TableCsv::importFile(*fixture->data->Task, path(QStringLiteral("bad.csv")), &error), -1);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(fixture->data->Task->recordCount(), 1);
    }

    void missingFileIsAnError()
    {
        QString error;
        QCOMPARE(TableCsv::importFile(*fixture->data->Task, path(QStringLiteral("none.csv")), &error), -1);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTaskCsv)
#include "tst_taskcsv.moc"
