/*
 * Drives TNoteFrm and its notebook and search dialogs through clicks, keys and input-method
 * commits, and checks what reaches the fixture's NoteBook table, archives and settings file. In
 * init, message boxes are replaced by handlers that record plain messages in told and questions in
 * asked, replying to each question with answer; cleanup restores the defaults. Notes are usually
 * added through the fixture before openWindow, so the window reads them when it opens. Tests that
 * close and reopen call fixture->reopen in between, so the second window reads what reached disk.
 */
#include "calendar/tcncalendar.h"
#include "language/languagefile.h"
#include "language/localize.h"
#include "language/messages.h"
#include "notebook/notesearch.h"
#include "notebook/tnotefrm.h"
#include "notebook/tnotegrpfrm.h"
#include "notebook/tnoteperiodpanel.h"
#include "notebook/tnoteseekfrm.h"
#include "notebook/trichtextbar.h"
#include "notefixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

// The notebook window driven as a person would.
class TstTNoteFrm : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NoteFixture> fixture;
    std::unique_ptr<TNoteFrm> window;
    // Questions put to the user, in the order they were asked.
    QStringList asked;
    // Messages shown without a question.
    QStringList told;
    // The reply given to every question. It is false unless a test sets it; false keeps whatever
    // would be deleted.
    bool answer = false;

    void openWindow()
    {
        // The window gets the fixture's data module and archives and no parent. LocalizeForm
        // applies the loaded language's captions.
        window = std::make_unique<TNoteFrm>(*fixture->data, fixture->archives(), nullptr);
        LocalizeForm(window.get());
        window->resize(1280, 800);
        window->show();
        window->activateWindow();
        // Waits until the window is active, so focus and input events reach it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    void closeWindow()
    {
        // Closing before destroying lets the window's close handling run.
        window->close();
        window.reset();
    }

    QAction *action(const char *name) const
    {
        return window->findChild<QAction *>(QString::fromLatin1(name));
    }

    // Clicks a tool bar button as a person would.
    void click(const char *name) const
    {
        // Searches every tool bar for a widget showing the action, and clicks the last one found.
        // The test fails if the action has no button anywhere.
        QAction *command = action(name);
        QVERIFY(command);
        QWidget *button = nullptr;
        for (QToolBar *bar : window->findChildren<QToolBar *>()) {
            if (QWidget *widget = bar->widgetForAction(command))
                button = widget;
        }
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void chooseGroup(int row) const
    {
        QListWidget *list = window->groupList();
        // Clicks the centre of the row inside the list's viewport, so selection goes through the
        // list's own mouse handling. The comparison checks that the click took.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCOMPARE(list->currentRow(), row);
    }

    void clickGridRow(int row) const
    {
        QTableView *grid = window->grid();
        // Targets the Title column, found by field name in NoteBook, and scrolls to it so the
        // rectangle is on screen before the click.
        const QModelIndex index = grid->model()->index(row, fixture->data->NoteBook->fieldIndex(u"Title"));
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    // Chinese arrives from the input method one committed character at a time.
    static void type(QWidget *widget, const QString &text)
    {
        // Each character goes to the widget as its own committed event, so any limit the widget
        // applies to input also applies here.
        for (const QChar character : text) {
            QInputMethodEvent event;
            event.setCommitString(character);
            QApplication::sendEvent(widget, &event);
        }
    }

    void typeInEditor(const QString &text) const
    {
        QTextEdit *editor = window->editor();
        editor->setFocus();
        type(editor, text);
    }

    QStringList listedTitles() const { return fixture->listedTitles(); }

    void addNote(int grpNo, QDate day, const QString &title) const
    {
        // Fails the test if the fixture could not save the note.
        QVERIFY(fixture->addNote(grpNo, day, title) > 0);
    }

private slots:
    void init()
    {
        fixture = std::make_unique<NoteFixture>();
        asked.clear();
        told.clear();
        answer = false;
        // The first handler records messages; the second records questions and returns answer, so
        // a test sets answer before an action that asks.
        setMessageHandlers([this](const QString &, const QString &text) { told << text; },
            [this](const QString &, const QString &text) {
                asked << text;
                return answer;
            });
    }

    void cleanup()
    {
        window.reset();
        fixture.reset();
        setMessageHandlers({}, {});
    }

    void onlyTheNotebookListWorksBeforeOneIsChosen()
    {
        openWindow();
        // A new data folder starts with three notebooks. Until one is chosen, the note commands
        // are off, but Search and Return are available.
        QCOMPARE(window->groupList()->count(), 3);
        QCOMPARE(window->groupList()->item(0)->text(), QStringLiteral("工作笔记(0)"));
        QVERIFY(!action("btnNew")->isEnabled());
        QVERIFY(!action("btnSave")->isEnabled());
        QVERIFY(action("btnSearch")->isEnabled());
        QVERIFY(action("btnReturn")->isEnabled());
        QVERIFY(!window->periodPanel()->isEnabled());
        chooseGroup(0);
        QVERIFY(action("btnNew")->isEnabled());
        QVERIFY(window->periodPanel()->isEnabled());
        // Commands on a note wait for one.
        for (const char *name : { "btnDel", "btnReadIn", "btnExpCur" })
            QVERIFY(!action(name)->isEnabled());
        // A new note turns on the commands that act on a note.
        click("btnNew");
        for (const char *name : { "btnDel", "btnReadIn", "btnExpCur" })
            QVERIFY(action(name)->isEnabled());
    }

    void firstLineSetsTheTitleAndLaterLinesDoNot()
    {
        openWindow();
        chooseGroup(0);
        click("btnNew");
        // The new note is counted in the caption at once, before it has any text.
        QCOMPARE(window->groupList()->item(0)->text(), QStringLiteral("工作笔记(1)"));
        QCOMPARE(window->titleEdit()->text(), QString());
        typeInEditor(QStringLiteral("项目会议纪要"));
        // The first line becomes the title as it is typed.
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("项目会议纪要"));
        QVERIFY(action("btnSave")->isEnabled());
        // Text after Return belongs to the second line and leaves the title alone.
        QTest::keyClick(window->editor(), Qt::Key_Return);
        type(window->editor(), QStringLiteral("第二行内容"));
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("项目会议纪要"));
        // Ctrl+S saves the note, and Save stays off until the next change.
        QTest::keyClick(window->editor(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!action("btnSave")->isEnabled());
        QCOMPARE(listedTitles(), QStringList { QStringLiteral("项目会议纪要") });
    }

    void titleTakesWhatItsFieldHolds()
    {
        openWindow();
        chooseGroup(0);
        click("btnNew");
        QLineEdit *title = window->titleEdit();
        title->setFocus();
        // Forty-nine wide characters and "ab" fit in the field. "c题" typed after them is refused
        // in full, so the field and the saved title stay as they were.
        type(title, QString(49, QChar(u'题')) + QStringLiteral("ab"));
        QCOMPARE(title->text(), QString(49, QChar(u'题')) + QStringLiteral("ab"));
        type(title, QStringLiteral("c题"));
        QCOMPARE(title->text(), QString(49, QChar(u'题')) + QStringLiteral("ab"));
        QTest::keyClick(title, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(listedTitles(), QStringList { QString(49, QChar(u'题')) + QStringLiteral("ab") });
    }

    void richNoteSurvivesSaveCloseAndReopen()
    {
        openWindow();
        chooseGroup(1);
        click("btnNew");
        typeInEditor(QStringLiteral("购物清单 "));
        QTextEdit *editor = window->editor();
        // Bold for what comes next, then a bullet list of two items.
        click("btnBold");
        type(editor, QStringLiteral("重要"));
        click("btnBold");
        QTest::keyClick(editor, Qt::Key_Return);
        click("btnBullets");
        type(editor, QStringLiteral("苹果"));
        QTest::keyClick(editor, Qt::Key_Return);
        type(editor, QStringLiteral("牛奶"));
        const QString text = editor->toPlainText();
        QCOMPARE(text, QStringLiteral("购物清单 重要\n苹果\n牛奶"));
        // The HTML captured before saving is compared with what comes back after a reopen from
        // disk.
        const QString html = editor->toHtml();
        click("btnSave");
        closeWindow();
        fixture->reopen();

        openWindow();
        chooseGroup(1);
        QCOMPARE(window->groupList()->item(1)->text(), QStringLiteral("私人笔记(1)"));
        // All lists every date, so the note appears whatever today is.
        window->periodPanel()->setUnit(ListUnit::All);
        clickGridRow(0);
        editor = window->editor();
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("购物清单 重要"));
        QCOMPARE(editor->toPlainText(), text);
        QCOMPARE(editor->toHtml(), html);
        const QTextBlock first = editor->document()->firstBlock();
        QVERIFY(!first.textList());
        QTextCursor bold(editor->document());
        // A cursor takes the format of the character before it. Position 6 follows 重, which was
        // typed in bold; position 2 follows 物, which was typed before Bold was pressed.
        bold.setPosition(first.position() + 6);
        QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);
        bold.setPosition(first.position() + 2);
        QVERIFY(bold.charFormat().fontWeight() < QFont::Bold);
        // The two lines after the first form one list, in the disc style.
        QTextList *list = first.next().textList();
        QVERIFY(list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->format().style(), QTextListFormat::ListDisc);
        // Opening a note does not mark it as changed.
        QVERIFY(!action("btnSave")->isEnabled());
    }

    void toolBarFollowsTheCaret()
    {
        openWindow();
        chooseGroup(0);
        click("btnNew");
        window->editor()->setHtml(QStringLiteral("<p>plain <b>bold</b></p><ul><li>item</li></ul>"));
        QTextCursor cursor(window->editor()->document());
        // Position 8 follows the "o" of "bold", inside the bold run. Position 2 follows the "l" of
        // "plain", and End lies in the list item.
        cursor.setPosition(8);
        window->editor()->setTextCursor(cursor);
        QVERIFY(action("btnBold")->isChecked());
        QVERIFY(!action("btnBullets")->isChecked());
        cursor.setPosition(2);
        window->editor()->setTextCursor(cursor);
        QVERIFY(!action("btnBold")->isChecked());
        cursor.movePosition(QTextCursor::End);
        window->editor()->setTextCursor(cursor);
        QVERIFY(action("btnBullets")->isChecked());
        // Showing the style changed nothing.
        QCOMPARE(window->editor()->toPlainText(), QStringLiteral("plain bold\nitem"));
    }

    void deleteAsksUnlessUntitledAndEmpty()
    {
        openWindow();
        chooseGroup(0);
        click("btnNew");
        // A new note with no title and no text is deleted without a question.
        click("btnDel");
        QVERIFY(asked.isEmpty());
        QCOMPARE(fixture->data->NoteBook->recordCount(), 0);
        QCOMPARE(window->groupList()->item(0)->text(), QStringLiteral("工作笔记(0)"));

        click("btnNew");
        typeInEditor(QStringLiteral("周报"));
        // With a title, the question names it. The reply is false, so the row stays.
        click("btnDel");
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].contains(QStringLiteral("周报")));
        QCOMPARE(fixture->data->NoteBook->recordCount(), 1);
        answer = true;
        // A true reply deletes the row.
        click("btnDel");
        QCOMPARE(fixture->data->NoteBook->recordCount(), 0);
        QStringList names;
        // The last entry gone, the archive file may go with it.
        const ZipArchive::Result listed
            = ZipArchive::entryNames(fixture->data->appDir() + QStringLiteral("dat/aliceNote1.gdb"), &names);
        QVERIFY(listed.ok() || listed.status == ZipArchive::Status::Missing);
        QVERIFY(names.isEmpty());
    }

    void calendarMarksDaysAndPeriodsMove()
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        // Notes on days 3 and 17 of this month and on next 1 March go in notebook 1. One on day 5
        // goes in notebook 2, to show that marks follow the chosen notebook.
        addNote(1, first.addDays(2), QStringLiteral("本月三日"));
        addNote(1, first.addDays(16), QStringLiteral("本月十七日"));
        addNote(1, QDate(today.year() + 1, 3, 1), QStringLiteral("明年"));
        addNote(2, first.addDays(4), QStringLiteral("别的笔记本"));
        openWindow();
        chooseGroup(0);
        TNotePeriodPanel *panel = window->periodPanel();
        panel->setUnit(ListUnit::Month);
        TCnCalendar *calendar = panel->calendar();
        QVERIFY(calendar->isMarked(3));
        QVERIFY(calendar->isMarked(17));
        QVERIFY(!calendar->isMarked(5));
        // The month view lists only this month's notes from notebook 1.
        QCOMPARE(listedTitles(), (QStringList { QStringLiteral("本月三日"), QStringLiteral("本月十七日") }));

        panel->setUnit(ListUnit::Year);
        // With a Year unit, Next moves to next year, where only 明年 lies. Prior then returns to
        // this year's two notes.
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("btnNext")), Qt::LeftButton);
        QCOMPARE(calendar->date().year(), today.year() + 1);
        QCOMPARE(listedTitles(), QStringList { QStringLiteral("明年") });
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("btnPrior")), Qt::LeftButton);
        QCOMPARE(listedTitles().size(), 2);

        // A click on a day lists that day.
        panel->setUnit(ListUnit::Month);
        calendar->setDate(first);
        // Scans rows 1 to 6 of the calendar grid for the cell showing the 17th and clicks it.
        for (int row = 1; row <= 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                if (calendar->dateAt(column, row) == first.addDays(16))
                    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->cellRect(column, row).center());
            }
        }
        QCOMPARE(panel->unit(), ListUnit::Day);
        QCOMPARE(listedTitles(), QStringList { QStringLiteral("本月十七日") });
        // Listing a single day also opens its note.
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("本月十七日"));

        panel->setUnit(ListUnit::All);
        // All cannot step, and it lists all three notes of notebook 1.
        QVERIFY(!panel->findChild<QPushButton *>(QStringLiteral("btnNext"))->isEnabled());
        QCOMPARE(listedTitles().size(), 3);
    }

    void searchFindsByTitleNotebookAndDate()
    {
        addNote(1, QDate(2026, 1, 5), QStringLiteral("项目会议"));
        addNote(2, QDate(2026, 2, 5), QStringLiteral("家庭会议"));
        addNote(2, QDate(2026, 3, 5), QStringLiteral("体检"));
        openWindow();
        // The dialog gets the notebook list and the settings file where its title history is kept.
        TNoteSeekFrm dialog(
            NoteGroups(*fixture->data).list(), fixture->data->appDir() + QStringLiteral("Orlipane.ini"));
        LocalizeForm(&dialog);
        QPushButton *seek = dialog.findChild<QPushButton *>(QStringLiteral("btnSeek"));
        // Seek stays off until a criterion is entered.
        QVERIFY(!seek->isEnabled());
        auto *title = dialog.findChild<QComboBox *>(QStringLiteral("notetitle"));
        title->setFocus();
        type(title->lineEdit(), QStringLiteral("会议"));
        QVERIFY(seek->isEnabled());
        // Index 2 gives notebook number 2, as the criteria check below confirms.
        dialog.findChild<QComboBox *>(QStringLiteral("cbGroup"))->setCurrentIndex(2);
        QTest::mouseClick(seek, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const NoteSearch search = dialog.criteria();
        QCOMPARE(search.grpNo, std::optional<int>(2));
        window->runSearch(search);
        QCOMPARE(listedTitles(), QStringList { QStringLiteral("家庭会议") });
        // The note found is listed and opened.
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("家庭会议"));

        NoteSearch nothing;
        nothing.title = QStringLiteral("没有这个");
        window->runSearch(nothing);
        // A search that finds nothing shows only NoNoteFound.
        QCOMPARE(told, QStringList { LangStr(u"NoNoteFound") });

        // The text searched heads the history next time.
        QSettings settings(fixture->data->appDir() + QStringLiteral("Orlipane.ini"), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("000/notetitle.Items")).toStringList(),
            QStringList { QStringLiteral("会议") });
    }

    void searchRefusesAnEndBeforeItsStart()
    {
        TNoteSeekFrm dialog({}, fixture->dir.filePath(QStringLiteral("x.ini")));
        LocalizeForm(&dialog);
        dialog.show();
        // With the end a day before the start, Seek shows NoteDatesReversed and keeps the dialog
        // open. Equal dates are then accepted.
        dialog.findChild<QCheckBox *>(QStringLiteral("chkBegDate"))->setChecked(true);
        dialog.findChild<QDateEdit *>(QStringLiteral("deBegDate"))->setDate(QDate(2026, 5, 2));
        dialog.findChild<QCheckBox *>(QStringLiteral("chkEndDate"))->setChecked(true);
        dialog.findChild<QDateEdit *>(QStringLiteral("deEndDate"))->setDate(QDate(2026, 5, 1));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnSeek")), Qt::LeftButton);
        QCOMPARE(told, QStringList { LangStr(u"NoteDatesReversed") });
        QVERIFY(dialog.isVisible());
        dialog.findChild<QDateEdit *>(QStringLiteral("deEndDate"))->setDate(QDate(2026, 5, 2));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnSeek")), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void notebooksAreEditedAndKeepTheirNotes()
    {
        addNote(2, QDate(2026, 1, 5), QStringLiteral("私事"));
        addNote(3, QDate(2026, 1, 6), QStringLiteral("备忘"));
        openWindow();
        NoteGroups groups(*fixture->data);
        TNoteGrpFrm dialog(*fixture->data, groups, window.get());
        LocalizeForm(&dialog);
        // btnAdd adds a fourth notebook row at once.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
        QCOMPARE(fixture->data->NoteGrp->recordCount(), 4);
        // Notebook 2 holds a note: refused with a message.
        dialog.grid()->setCurrentIndex(dialog.grid()->model()->index(1, 0));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnDelete")), Qt::LeftButton);
        QCOMPARE(told, QStringList { LangStr(u"NoteGroupNotEmpty") });
        // Notebook 1 is empty: asked, then gone.
        answer = true;
        dialog.grid()->setCurrentIndex(dialog.grid()->model()->index(0, 0));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnDelete")), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        // After the dialog is accepted, reloadGroups shows the remaining notebooks in order with
        // their note counts. The new notebook is empty.
        dialog.accept();
        window->reloadGroups();
        QListWidget *list = window->groupList();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QStringLiteral("私人笔记(1)"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("备忘录(1)"));
        QCOMPARE(list->item(2)->text(), QStringLiteral("新笔记本(0)"));
        chooseGroup(1);
        window->periodPanel()->setUnit(ListUnit::All);
        QCOMPARE(listedTitles(), QStringList { QStringLiteral("备忘") });
    }

    void importAndExportTheCurrentNote()
    {
        openWindow();
        chooseGroup(0);
        click("btnNew");
        const QString markdown = fixture->dir.filePath(QStringLiteral("in.md"));
        QFile file(markdown);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("读书笔记\n\n* 第一章\n* 第二章\n\n**结论**\n").toUtf8());
        file.close();
        // Importing Markdown fills the editor and takes the first line as the title. The import
        // leaves Save off, and the bullets come back as a list.
        QVERIFY(window->importFrom(markdown));
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("读书笔记"));
        QVERIFY(!action("btnSave")->isEnabled());
        QVERIFY(window->editor()->document()->firstBlock().next().textList());
        const QString odt = fixture->dir.filePath(QStringLiteral("out.odt"));
        QVERIFY(window->exportTo(odt));
        QVERIFY(QFileInfo(odt).size() > 0);
        // A missing file returns false with one message and leaves the editor's text as it was.
        QVERIFY(!window->importFrom(fixture->dir.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(told.size(), 1);
        QCOMPARE(window->editor()->toPlainText().left(4), QStringLiteral("读书笔记"));
    }

    void leavingTheEditorSaves()
    {
        openWindow();
        chooseGroup(2);
        click("btnNew");
        typeInEditor(QStringLiteral("买牛奶"));
        QVERIFY(action("btnSave")->isEnabled());
        // Moving focus from the editor to the title saves the note. Save turns off, and the
        // archived text matches what was typed.
        window->titleEdit()->setFocus();
        QVERIFY(!action("btnSave")->isEnabled());
        NoteRows rows(*fixture->data, fixture->archives());
        QCOMPARE(QTextDocumentFragment::fromHtml(rows.text(window->currentNoteId())).toPlainText(),
            QStringLiteral("买牛奶"));
    }

    void fullScreenGivesTheEditorTheWindow()
    {
        openWindow();
        chooseGroup(0);
        click("btnNew");
        QWidget *titlePanel = window->findChild<QWidget *>(QStringLiteral("TitlePanel"));
        // pmFullScreen hides the period panel, the title panel and the grid, leaving the editor;
        // triggering it again restores them.
        action("pmFullScreen")->trigger();
        QVERIFY(!window->periodPanel()->isVisible());
        QVERIFY(!titlePanel->isVisible());
        QVERIFY(!window->grid()->isVisible());
        QVERIFY(window->editor()->isVisible());
        action("pmFullScreen")->trigger();
        QVERIFY(window->periodPanel()->isVisible());
        QVERIFY(titlePanel->isVisible());
        QVERIFY(window->grid()->isVisible());
    }

    void periodUnitAndFontAreKept()
    {
        openWindow();
        auto *unit = window->findChild<QComboBox *>(QStringLiteral("IOUnit"));
        // The unit and the font size set in one window are read back by the next one.
        unit->setCurrentIndex(int(ListUnit::Year));
        window->formatBar()->sizeBox()->setEditText(QStringLiteral("14"));
        closeWindow();
        openWindow();
        QCOMPARE(window->periodPanel()->unit(), ListUnit::Year);
        QCOMPARE(window->editor()->document()->defaultFont().pointSize(), 14);
    }

    void unreadableTextIsNeverSavedOver()
    {
        addNote(1, QDate::currentDate(), QStringLiteral("账本"));
        const QString path = fixture->data->appDir() + QStringLiteral("dat/aliceNote1.gdb");
        QFile archive(path);
        QVERIFY(archive.open(QIODevice::WriteOnly));
        // Overwrites archive 1 with 4096 bytes that are not an archive, so the note's text cannot
        // be read.
        archive.write(QByteArray(4096, 'x'));
        archive.close();
        openWindow();
        chooseGroup(0);
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("账本"));
        // The title still comes from the table, but the editor is read-only.
        QVERIFY(window->editor()->isReadOnly());
        typeInEditor(QStringLiteral("新内容"));
        window->titleEdit()->setFocus();
        // Typing and then leaving the editor enables nothing, and the file keeps the same bytes.
        QVERIFY(!action("btnSave")->isEnabled());
        QVERIFY(archive.open(QIODevice::ReadOnly));
        QCOMPARE(archive.readAll(), QByteArray(4096, 'x'));
        // Deleting it asks, whatever its title.
        click("btnDel");
        QCOMPARE(asked.size(), 1);
    }

    void switchingLanguageKeepsTheNotes()
    {
        addNote(1, QDate::currentDate(), QStringLiteral("周报"));
        openWindow();
        chooseGroup(0);
        // Switching language and localizing again changes the captions but not the notebook names,
        // the title or the saved state.
        setCurLanguage(QStringLiteral("English"));
        QVERIFY(Language::load(QStringLiteral("English")));
        LocalizeForm(window.get());
        QCOMPARE(action("btnSave")->text(), QStringLiteral("Save"));
        QCOMPARE(
            window->findChild<QComboBox *>(QStringLiteral("IOUnit"))->itemText(0), QStringLiteral("Day"));
        QCOMPARE(window->groupList()->item(0)->text(), QStringLiteral("工作笔记(1)"));
        QCOMPARE(window->titleEdit()->text(), QStringLiteral("周报"));
        QVERIFY(!action("btnSave")->isEnabled());
        QCOMPARE(listedTitles(), QStringList { QStringLiteral("周报") });
    }

    void everyCaptionInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("English");
        QTest::newRow("Chinese") << QStringLiteral("中文(中国)");
    }

    void everyCaptionInBothLanguages()
    {
        QFETCH(QString, language);
        LanguageFile file;
        // Loads the language file from the source tree directly rather than through Language.
        QVERIFY(file.load(
            QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language/") + language + QStringLiteral(".ini")));
        openWindow();
        NoteGroups groups(*fixture->data);
        TNoteGrpFrm groupDialog(*fixture->data, groups);
        TNoteSeekFrm seekDialog(groups.list(), fixture->dir.filePath(QStringLiteral("x.ini")));
        // missingLanguageKeys lists the captions of a form that the file lacks. A failure names
        // the form and the missing keys.
        for (QWidget *form : std::initializer_list<QWidget *> { window.get(), &groupDialog, &seekDialog })
            QVERIFY2(missingLanguageKeys(form, file).isEmpty(),
                qPrintable(form->objectName() + u' ' + missingLanguageKeys(form, file).join(u',')));
        // applyLanguageFile sets btnSave's caption from the btnSave.C key in the NoteFrm section.
        applyLanguageFile(window.get(), file);
        QCOMPARE(
            action("btnSave")->text(), file.value(QStringLiteral("NoteFrm"), QStringLiteral("btnSave.C")));
    }

    void windowInChineseScreenshot()
    {
        const QDate today = QDate::currentDate();
        const QDate first(today.year(), today.month(), 1);
        addNote(1, first.addDays(1), QStringLiteral("季度工作计划"));
        addNote(1, first.addDays(8), QStringLiteral("客户拜访记录"));
        addNote(1, first.addDays(15), QStringLiteral("项目周会纪要"));
        openWindow();
        chooseGroup(0);
        clickGridRow(2);
        // Replaces the opened note's content with sample rich text before the window is grabbed.
        window->editor()->setHtml(QStringLiteral(
            "<h3>项目周会纪要</h3><p>参加人员：<b>张伟</b>、李娜、王芳</p><ul><li>完成登录界面的设计评审</li>"
            "<li>下周开始联调测试</li></ul><p style='color:#a00'>风险：第三方接口文档尚未提供。</p>"));
        // The PNG is saved beside the test executable, and its path is logged.
        const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/notebook-zh.png");
        QVERIFY(window->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
        // In Chinese, the calendar shows Chinese dates.
        QVERIFY(window->periodPanel()->calendar()->showCnDate());
    }
};

QTEST_MAIN(TstTNoteFrm)
#include "tst_tnotefrm.moc"
