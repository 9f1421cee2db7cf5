/*
 * Tests TaskReport, which builds a printable document from the rows in TaskQry in a Chinese or
 * English layout and writes it out as PDF. initTestCase fills one fixture for all slots and runs
 * listPeriod for the week of 2003.03.03 into TaskQry, so every test reads the same three rows. The
 * PDF check reads the text back with the external pdftotext tool and is skipped when that tool is
 * not found.
 */
#include "taskfixture.h"
#include "taskwindow/taskqueries.h"
#include "taskwindow/taskreport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

// The printed list of tasks and its PDF form.
class TstTaskReport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TaskFixture> fixture;

    // pdftotext with -layout and "-" writes the text to standard output. A failure, a non-zero
    // exit or a wait past QProcess's default timeout gives an empty string.
    static QString pdfText(const QString &path)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
        if (!process.waitForFinished() || process.exitCode() != 0)
            return {};
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<TaskFixture>();
        fixture->add({ .type = 1,
            .date = QDate(2003, 3, 5),
            .desc = QStringLiteral("Dentist appointment"),
            .begTime = QStringLiteral("08:30") });
        fixture->add({ .type = 3, .date = QDate(2003, 3, 6), .desc = QStringLiteral("交水电费") });
        fixture->add({ .type = 2,
            .date = QDate(2003, 3, 4),
            .desc = QStringLiteral("Quarterly report"),
            .rngEndDate = QDate(2003, 3, 9) });
        const TaskStatement list = TaskQueries::listPeriod(QDate(2003, 3, 3), QDate(2003, 3, 9));
        QVERIFY(fixture->data->OpenSql(fixture->data->TaskQry, list.sql, list.binds));
        // The appointment on 03.05, the to-do on 03.06 and the plan from 03.04 to 03.09 all fall
        // inside the queried week.
        QCOMPARE(fixture->data->TaskQry->recordCount(), 3);
    }

    void layouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("texts");
        // Each layout must show its own title and two of its column headings.
        QTest::newRow("Chinese") << int(TaskReport::Layout::Chinese)
                                 << QStringList { QStringLiteral("我的日程表"), QStringLiteral("优先级"),
                                        QStringLiteral("内容描述") };
        QTest::newRow("English") << int(TaskReport::Layout::English)
                                 << QStringList { QStringLiteral("My Calendar"), QStringLiteral("Priority"),
                                        QStringLiteral("Description") };
    }

    void layouts()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, texts);
        const QString text
            = TaskReport::build(*fixture->data->TaskQry, static_cast<TaskReport::Layout>(layout))
                  ->toPlainText();
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The plan dated 03.04 must come before the appointment of 03.05, which is not the order
        // the rows were added in.
        QVERIFY(text.indexOf(u"Quarterly report") < text.indexOf(u"Dentist appointment"));
    }

    void pdfHoldsTheDescriptions()
    {
        // The test cannot read the PDF back without pdftotext, so it is skipped instead of
        // failing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Kept beside the test as an artifact to look at.
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/tasklist-zh.pdf");
        QString error;
        QVERIFY2(TaskReport::writePdf(*fixture->data->TaskQry, TaskReport::Layout::Chinese, path, &error),
            qPrintable(error));
        const QString text = pdfText(path);
        for (const char16_t *expected :
            { u"我的日程表", u"Dentist appointment", u"交水电费", u"Quarterly report", u"2003.03.05" })
            QVERIFY2(text.contains(QStringView(expected)), qPrintable(text));
    }

    void unwritablePdfIsAnError()
    {
        QString error;
        // The missing subfolder is never created, so writing the file fails and the error is set.
        QVERIFY(!TaskReport::writePdf(*fixture->data->TaskQry, TaskReport::Layout::English,
            fixture->dir.filePath(QStringLiteral("missing/report.pdf")), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TstTaskReport)
#include "tst_taskreport.moc"
