/*
 * Checks the notebook's rules and storage without any window: titles taken from a first line,
 * period stepping, archive rollover, conversion of older rows, notebook numbering and removal,
 * search, file import and export, and the PDF report. Each test slot gets a fresh NoteFixture from
 * init, which is a temporary data folder, a new data module and a language loaded from the source
 * tree; cleanup drops it, and the folder with it. Tests that save or open notes first open
 * NoteGroups and then build NoteRows, and they call show on a notebook before save or open. That
 * is the order used throughout.
 */
#include "notebook/notefiles.h"
#include "notebook/noteperiod.h"
#include "notebook/notereport.h"
#include "notebook/noterows.h"
#include "notebook/notesearch.h"
#include "notebook/notetitle.h"
#include "notefixture.h"
#include "storage/gbtext.h"
#include "report/reportpdf.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QTextDocumentFragment>

// The notebook's rules and storage without its window.
class TstNotebook : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init for every test and dropped by cleanup, so no test sees another test's files.
    std::unique_ptr<NoteFixture> fixture;

    // Each call builds a new NoteRows over the fixture's data module and its archives.
    NoteRows rows() const { return NoteRows(*fixture->data, fixture->archives()); }

    // Makes archive 1 at least as large as the rollover size with text that does not compress.
    void fillFirstArchive() const
    {
        // 1600 KiB of characters drawn from 90 printable values starting at '!'. The fixed seed 7
        // makes every run write the same bytes.
        QByteArray noise(1600 * 1024, Qt::Uninitialized);
        QRandomGenerator generator(7);
        for (char &byte : noise)
            byte = char('!' + generator.bounded(90));
        // Stored under note Id 999999 in archive 1. The archive file exists only if this store
        // succeeds.
        QVERIFY(!fixture->archives().store(1, 999999, QString::fromLatin1(noise)).isError());
        const QString path = fixture->data->appDir() + QStringLiteral("dat/aliceNote1.gdb");
        // The check is made against the file on disk, not the text length, so a test that needs a
        // full archive fails here rather than later.
        QVERIFY(QFileInfo(path).size() >= NoteArchives::RolloverBytes);
    }

    // Reduces stored HTML to its text, so comparisons ignore markup added by the editor or the
    // archive.
    static QString plainText(const QString &html)
    {
        return QTextDocumentFragment::fromHtml(html).toPlainText();
    }

private slots:
    void init() { fixture = std::make_unique<NoteFixture>(); }

    void cleanup() { fixture.reset(); }

    // Each row gives the current title, the note's first line and the result fromFirstLine should
    // give.
    void titleFromFirstLine_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected"); // "=" keeps the title
        const QString forty = QString(40, QChar(u'记'));
        QTest::newRow("empty title takes the line")
            << QString() << QStringLiteral(" 项目会议 ") << QStringLiteral("项目会议");
        QTest::newRow("line grows past the title")
            << QStringLiteral("项目") << QStringLiteral("项目会议") << QStringLiteral("项目会议");
        QTest::newRow("line shrinks")
            << QStringLiteral("项目会议") << QStringLiteral("项目会") << QStringLiteral("项目会");
        QTest::newRow("own title stays")
            << QStringLiteral("周报") << QStringLiteral("本周完成") << QStringLiteral("=");
        QTest::newRow("emptied under a short title") << QStringLiteral("周") << QString() << QString();
        QTest::newRow("emptied under a longer title")
            << QStringLiteral("周报") << QString() << QStringLiteral("=");
        // Forty wide characters are cut to thirty. The row calls this sixty bytes, so each
        // character counts two bytes in GbText::byteLength.
        QTest::newRow("cut at 60 bytes") << QString() << forty << QString(30, QChar(u'记'));
        // One byte for "a" plus thirty wide characters would make 61 bytes, which is over the
        // limit. The cut drops to twenty-nine characters, 59 bytes, rather than splitting a
        // character.
        QTest::newRow("never inside a character")
            << QString() << QStringLiteral("a") + forty << QStringLiteral("a") + QString(29, QChar(u'记'));
        // A title already thirty wide characters long is not replaced, even though the line runs
        // past it.
        QTest::newRow("full title is the person's")
            << QString(30, QChar(u'记')) << forty + QStringLiteral("x") << QStringLiteral("=");
    }

    void titleFromFirstLine()
    {
        QFETCH(QString, title);
        QFETCH(QString, line);
        QFETCH(QString, expected);
        // An empty optional means the title is left alone. Otherwise the new title must match and
        // fit MaxBytes.
        const std::optional<QString> next = NoteTitle::fromFirstLine(title, line);
        if (expected == u"=") {
            QVERIFY(!next);
            return;
        }
        QVERIFY(next);
        QCOMPARE(*next, expected);
        QVERIFY(GbText::byteLength(*next) <= NoteTitle::MaxBytes);
    }

    // Each row steps a day by one unit and expects the whole period around the result.
    void periodNavigation_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("step");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("next year from a year period")
            << int(ListUnit::Year) << QDate(2026, 12, 13) << 1 << QDate(2027, 1, 1) << QDate(2027, 12, 31);
        QTest::newRow("previous year")
            << int(ListUnit::Year) << QDate(2026, 1, 1) << -1 << QDate(2025, 1, 1) << QDate(2025, 12, 31);
        // Stepping back from 31 March lands in February. The span is the whole month, 1 to 28
        // February 2026, whatever day the step produced.
        QTest::newRow("previous month from the 31st")
            << int(ListUnit::Month) << QDate(2026, 3, 31) << -1 << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        QTest::newRow("next month over the year")
            << int(ListUnit::Month) << QDate(2026, 12, 5) << 1 << QDate(2027, 1, 1) << QDate(2027, 1, 31);
        // 13 December 2026 is a Sunday, so the next week runs from Monday 14 to Sunday 20
        // December.
        QTest::newRow("next week, Monday to Sunday")
            << int(ListUnit::Week) << QDate(2026, 12, 13) << 1 << QDate(2026, 12, 14) << QDate(2026, 12, 20);
        QTest::newRow("previous day over the year")
            << int(ListUnit::Day) << QDate(2027, 1, 1) << -1 << QDate(2026, 12, 31) << QDate(2026, 12, 31);
    }

    void periodNavigation()
    {
        QFETCH(int, unit);
        QFETCH(QDate, day);
        QFETCH(int, step);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const auto listUnit = static_cast<ListUnit>(unit);
        // stepped moves the day by the unit, and span widens the result to the period's first and
        // last dates.
        const std::optional<ListRange> span
            = NotePeriod::span(listUnit, ListRanges::stepped(listUnit, day, step));
        QVERIFY(span);
        QCOMPARE(span->first, first);
        QCOMPARE(span->last, last);
    }

    void allListsEveryDateAndDoesNotMove()
    {
        // All has no span, and stepping leaves the date unchanged.
        QVERIFY(!NotePeriod::span(ListUnit::All, QDate(2026, 1, 1)));
        QCOMPARE(ListRanges::stepped(ListUnit::All, QDate(2026, 1, 1), 1), QDate(2026, 1, 1));
    }

    void newNoteGoesToFirstArchiveUnderOneMebibyte()
    {
        NoteGroups groups(*fixture->data);
        QVERIFY(groups.open());
        NoteRows notes = rows();
        const qint64 first = notes.add(1, QDate(2026, 5, 1));
        QVERIFY(first > 0);
        // A new row's body holds a marker naming the archive that keeps its text, here archive 1.
        QCOMPARE(fixture->data->NoteBook->text(u"body"), QStringLiteral("@!@1"));
        fillFirstArchive();
        // With archive 1 at the rollover size, the next new note goes to archive 2, and that file
        // is created.
        const qint64 second = notes.add(1, QDate(2026, 5, 2));
        QCOMPARE(fixture->data->NoteBook->text(u"body"), QStringLiteral("@!@2"));
        QVERIFY(QFileInfo::exists(fixture->data->appDir() + QStringLiteral("dat/aliceNote2.gdb")));
        // A note already in the full archive stays there when it is saved again.
        notes.show(1, std::nullopt);
        QVERIFY(
            notes.save(first, QStringLiteral("旧"), QDate(2026, 5, 1), QStringLiteral("<p>还在一号</p>")));
        // Saving the first note again writes to archive 1, and archive 2 holds nothing under its
        // Id.
        QCOMPARE(plainText(fixture->archives().load(1, first)), QStringLiteral("还在一号"));
        QVERIFY(fixture->archives().load(2, first).isEmpty());
        // Ids keep rising across the rollover.
        QVERIFY(second > first);
    }

    void olderPlainBodyMovesIntoAnArchive_data()
    {
        QTest::addColumn<bool>("firstFull");
        QTest::addColumn<QString>("body");
        // The expected marker depends on whether archive 1 is already full when the old body is
        // moved.
        QTest::newRow("first archive") << false << QStringLiteral("@!@1");
        QTest::newRow("first archive full") << true << QStringLiteral("@!@2");
    }

    void olderPlainBodyMovesIntoAnArchive()
    {
        QFETCH(bool, firstFull);
        QFETCH(QString, body);
        if (firstFull)
            fillFirstArchive();
        // Group 0 is a notebook position in the older layout, and the body is plain text rather
        // than a marker.
        const qint64 id
            = fixture->addOldRow(0, QStringLiteral("旧笔记的正文\n第二行"), QStringLiteral("旧笔记"));
        NoteGroups groups(*fixture->data);
        QVERIFY(groups.open());
        NoteRows notes = rows();
        notes.show(1, std::nullopt);
        // Opening the old note returns its text as HTML and replaces body with the marker of the
        // archive that now holds it.
        const std::optional<QString> html = notes.open(id);
        QVERIFY(html);
        QCOMPARE(plainText(*html), QStringLiteral("旧笔记的正文\n第二行"));
        QCOMPARE(fixture->data->NoteBook->text(u"body"), body);
        // Reopening shows that the marker and the archive entry were saved, not only held in
        // memory. numberIn reads the archive number back from the marker.
        fixture->reopen();
        QVERIFY(fixture->data->NoteBook->Open());
        QVERIFY(fixture->data->NoteBook->locate(QStringLiteral("Id"), id));
        QCOMPARE(fixture->data->NoteBook->text(u"body"), body);
        QCOMPARE(plainText(fixture->archives().load(NoteArchives::numberIn(body), id)),
            QStringLiteral("旧笔记的正文\n第二行"));
    }

    void positionsBecomeNotebookNumbersOnce()
    {
        // Older rows carry a zero-based position. Positions 0, 1 and 2 become notebooks 1, 2 and
        // 3, while a null position and 7, past the three notebooks, fall back to notebook 1.
        const QList<QVariant> positions { 0, 1, 2, QVariant(), 7 };
        QList<qint64> ids;
        for (const QVariant &position : positions)
            ids << fixture->addOldRow(position, QStringLiteral("text"));
        NoteGroups groups(*fixture->data);
        QVERIFY(groups.open());
        const QList<int> expected { 1, 2, 3, 1, 1 };
        for (int i = 0; i < ids.size(); ++i) {
            QVERIFY(fixture->data->NoteBook->locate(QStringLiteral("Id"), ids[i]));
            QCOMPARE(fixture->data->NoteBook->value(u"GrpNo").toInt(), expected[i]);
        }
        // Notebook 1 then holds the three rows that came from positions 0, null and 7.
        QCOMPARE(groups.list().at(0).caption(), QStringLiteral("工作笔记(3)"));

        // Once tied, the notes stay with their notebooks whatever happens to the list.
        QVERIFY(fixture->data->NoteBook->locate(QStringLiteral("Id"), ids[0]));
        fixture->data->NoteBook->remove();
        QVERIFY(fixture->data->NoteBook->locate(QStringLiteral("Id"), ids[3]));
        fixture->data->NoteBook->remove();
        QVERIFY(fixture->data->NoteBook->locate(QStringLiteral("Id"), ids[4]));
        fixture->data->NoteBook->remove();
        fixture->data->NoteBook->Save();
        // Removing those three rows empties notebook 1, so it can be removed.
        QVERIFY(groups.remove(1));
        fixture->reopen();
        // The conversion does not run again on reopening: the two rows left keep GrpNo 2 and 3
        // even though notebook 1 is gone.
        NoteGroups again(*fixture->data);
        QVERIFY(again.open());
        const QList<NoteGroup> list = again.list();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].grpNo, 2);
        QCOMPARE(list[0].count, 1);
        QCOMPARE(list[1].grpNo, 3);
        QCOMPARE(list[1].count, 1);
    }

    void notebookWithNotesIsNotRemoved()
    {
        NoteGroups groups(*fixture->data);
        QVERIFY(groups.open());
        fixture->addNote(2, QDate(2026, 1, 1), QStringLiteral("私事"), QStringLiteral("内容"));
        // Notebook 2 holds a note, so remove refuses it, and the list keeps its three notebooks.
        QVERIFY(!groups.remove(2));
        QCOMPARE(groups.list().size(), 3);
        // The new notebook takes number 4. After 4 and 1 are removed, add returns 4 again: the
        // number follows the highest one left, 3, and the freed 1 is not reused.
        QCOMPARE(groups.add(QStringLiteral("读书")), 4);
        QVERIFY(groups.remove(4));
        QVERIFY(groups.remove(1));
        QCOMPARE(groups.noteCount(2), 1);
        QCOMPARE(groups.add(QStringLiteral("旅行")), 4);
    }

    void deletingRemovesTheTextEntry()
    {
        NoteGroups groups(*fixture->data);
        QVERIFY(groups.open());
        NoteRows notes = rows();
        const qint64 kept
            = fixture->addNote(1, QDate(2026, 2, 1), QStringLiteral("留下"), QStringLiteral("留下的"));
        const qint64 secret
            = fixture->addNote(1, QDate(2026, 2, 2), QStringLiteral("密码"), QStringLiteral("银行密码"));
        // Removing a note also removes its entry from the archive file, so only the kept note's
        // entry remains in aliceNote1.gdb.
        QVERIFY(notes.remove(secret));
        QStringList names;
        QVERIFY(ZipArchive::entryNames(fixture->data->appDir() + QStringLiteral("dat/aliceNote1.gdb"), &names)
                    .ok());
        QCOMPARE(names, QStringList { NoteArchives::entryName(kept) });
        // After reopening from disk, the table holds just the kept row.
        fixture->reopen();
        QVERIFY(fixture->data->NoteBook->Open());
        QCOMPARE(fixture->data->NoteBook->recordCount(), 1);
    }

    void search_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("grpNo"); // 0: any notebook
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("part of the title")
            << QStringLiteral("会议") << 0 << QDate() << QDate()
            << QStringList { QStringLiteral("项目会议"), QStringLiteral("家庭会议") };
        QTest::newRow("title in one notebook") << QStringLiteral("会议") << 2 << QDate() << QDate()
                                               << QStringList { QStringLiteral("家庭会议") };
        // Percent and underscore are matched as plain characters, not as wildcards: "a_b" finds
        // nothing even though "axb" exists.
        QTest::newRow("percent taken literally") << QStringLiteral("100%") << 0 << QDate() << QDate()
                                                 << QStringList { QStringLiteral("完成100%") };
        QTest::newRow("underscore taken literally")
            << QStringLiteral("a_b") << 0 << QDate() << QDate() << QStringList();
        // A lone quote is matched as text and finds the title that contains it.
        QTest::newRow("quote") << QStringLiteral("'") << 0 << QDate() << QDate()
                               << QStringList { QStringLiteral("it's") };
        // All of March across every notebook: the notes of 2 March in notebook 2 and of 20 March
        // in notebook 1.
        QTest::newRow("dates") << QString() << 0 << QDate(2026, 3, 1) << QDate(2026, 3, 31)
                               << QStringList { QStringLiteral("家庭会议"), QStringLiteral("完成100%") };
        // In notebook 1 from 10 March with no end date: the notes of 20 March, 1 April and 2
        // April.
        QTest::newRow("from a date") << QString() << 1 << QDate(2026, 3, 10) << QDate()
                                     << QStringList { QStringLiteral("完成100%"), QStringLiteral("it's"),
                                            QStringLiteral("axb") };
    }

    void search()
    {
        QFETCH(QString, title);
        QFETCH(int, grpNo);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QStringList, found);
        NoteGroups groups(*fixture->data);
        QVERIFY(groups.open());
        NoteRows notes = rows();
        // Five notes over two notebooks and three months. Each expected list follows date order.
        fixture->addNote(1, QDate(2026, 2, 1), QStringLiteral("项目会议"), QStringLiteral("x"));
        fixture->addNote(2, QDate(2026, 3, 2), QStringLiteral("家庭会议"), QStringLiteral("x"));
        fixture->addNote(1, QDate(2026, 3, 20), QStringLiteral("完成100%"), QStringLiteral("x"));
        fixture->addNote(1, QDate(2026, 4, 1), QStringLiteral("it's"), QStringLiteral("x"));
        fixture->addNote(1, QDate(2026, 4, 2), QStringLiteral("axb"), QStringLiteral("x"));
        NoteSearch search;
        search.title = title;
        if (grpNo > 0)
            search.grpNo = grpNo;
        search.begin = begin;
        search.end = end;
        // Every row sets a title or a date, so none is an empty search.
        QVERIFY(!search.isEmpty());
        // showFound returns how many notes it listed. listedTitles reads them back from the
        // NoteBook table.
        QCOMPARE(notes.showFound(search), int(found.size()));
        QCOMPARE(fixture->listedTitles(), found);
    }

    void notebookAloneIsNoSearch()
    {
        NoteSearch search;
        // A notebook number alone, with no title or dates, counts as no search.
        search.grpNo = 1;
        QVERIFY(search.isEmpty());
    }

    void filesRoundTrip_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("HTML") << QStringLiteral("htm");
        QTest::newRow("Markdown") << QStringLiteral("md");
        QTest::newRow("plain text") << QStringLiteral("txt");
    }

    void filesRoundTrip()
    {
        QFETCH(QString, suffix);
        QTextDocument note;
        note.setHtml(QStringLiteral("<p>第一行 <b>要点</b></p><ul><li>苹果</li><li>香蕉</li></ul>"));
        const QString path = fixture->dir.filePath(QStringLiteral("note.") + suffix);
        QString error;
        QVERIFY2(NoteFiles::write(note, path, &error), qPrintable(error));
        QTextDocument back;
        QVERIFY2(NoteFiles::read(path, &back, &error), qPrintable(error));
        // Each format writes list markers and line breaks its own way, so newlines, spaces,
        // dashes, asterisks and bullet characters are removed before the words are compared.
        QCOMPARE(
            back.toPlainText().remove(u'\n').remove(u' ').remove(u'-').remove(u'*').remove(QChar(0x2022)),
            QStringLiteral("第一行要点苹果香蕉"));
    }

    void odfIsWrittenNotRead()
    {
        QTextDocument note;
        note.setPlainText(QStringLiteral("笔记"));
        const QString path = fixture->dir.filePath(QStringLiteral("note.odt"));
        QString error;
        QVERIFY(NoteFiles::write(note, path, &error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // An ODF text file is a zip package, whose first bytes are "PK".
        QCOMPARE(file.read(2), QByteArray("PK"));
        QTextDocument back;
        back.setPlainText(QStringLiteral("unchanged"));
        // Reading that file fails and leaves the target document as it was.
        QVERIFY(!NoteFiles::read(path, &back, &error));
        QCOMPARE(back.toPlainText(), QStringLiteral("unchanged"));
    }

    void chineseCodePageFileIsRead()
    {
        const QString path = fixture->dir.filePath(QStringLiteral("gb.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file saved in the GB code page rather than UTF-8 still reads back as the same text.
        file.write(GbText::encode(u"国标编码的笔记"));
        file.close();
        QTextDocument back;
        QString error;
        QVERIFY(NoteFiles::read(path, &back, &error));
        QCOMPARE(back.toPlainText(), QStringLiteral("国标编码的笔记"));
    }

    void pdfReportHoldsTheNotes_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("label");
        // The layout chooses the label the report prints before the notebook name.
        QTest::newRow("Chinese") << int(NoteReport::Layout::Chinese) << QStringLiteral("簿名:");
        QTest::newRow("English") << int(NoteReport::Layout::English) << QStringLiteral("Group:");
    }

    void pdfReportHoldsTheNotes()
    {
        QFETCH(int, layout);
        QFETCH(QString, label);
        NoteGroups groups(*fixture->data);
        QVERIFY(groups.open());
        NoteRows notes = rows();
        fixture->addNote(
            1, QDate(2026, 6, 1), QStringLiteral("季度计划"), QStringLiteral("完成新产品的设计评审"));
        fixture->addNote(
            1, QDate(2026, 6, 2), QStringLiteral("客户拜访"), QStringLiteral("周三下午拜访客户"));
        notes.show(1, std::nullopt);
        // Maps GrpNo to the notebook name printed in the report.
        const QHash<int, QString> names { { 1, QStringLiteral("工作笔记") } };
        const QString path = fixture->dir.filePath(QStringLiteral("notes.pdf"));
        QString error;
        QVERIFY2(
            ReportPdf::write(*NoteReport::build(notes.reportNotes(false, names), NoteReport::Layout(layout)),
                QStringLiteral("notes"), path, &error, NoteReport::pageLabel),
            qPrintable(error));
        // Uses the pdftotext tool from the system to extract the PDF's text to standard output.
        // Spaces are removed before searching it.
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
        // Allows the tool up to 30 seconds.
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).remove(u' ');
        // The words, and the page number in its dots; pdftotext drops the narrow spaces.
        for (const QString &expected : { label, QStringLiteral("工作笔记"), QStringLiteral("2026.06.01"),
                 QStringLiteral("季度计划"), QStringLiteral("完成新产品的设计评审"),
                 QStringLiteral("周三下午拜访客户"), QStringLiteral(".1.") })
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in: ") + text));

        // Only the current note.
        const QList<ReportNote> one = notes.reportNotes(true, names);
        // With true, only the current row is reported, here the note of 2 June.
        QCOMPARE(one.size(), 1);
        QCOMPARE(one[0].title, QStringLiteral("客户拜访"));
    }
};

QTEST_MAIN(TstNotebook)
#include "tst_notebook.moc"
