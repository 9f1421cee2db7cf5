/*
 * GUI tests for the options window, driven as a user would through widgets and buttons found by
 * object name. Each test builds its own AddrFixture and checks the widgets, the fixture's tables,
 * or the archive reopened with ArchiveTables once the window is gone. init switches to Chinese
 * before every test, and cleanup removes any message handler a test installed. The helpers find a
 * tree item by exact text at any depth, click a named button, and read a grid cell by the field
 * name stored in its header.
 */
#include "categoryoutline.h"

#include "../addressbook/addrfixture.h"

#include "language/languagefile.h"
#include "language/localize.h"
#include "language/messages.h"
#include "options/categorypage.h"
#include "options/fieldspage.h"
#include "options/tsetoptionfrm.h"
#include "storage/datasetmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    // Nested items are searched too; the first match is returned and null when there is none, so
    // callers look up names that occur once.
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void click(QWidget *window, const char *button)
{
    auto *found = window->findChild<QPushButton *>(QString::fromLatin1(button));
    // QVERIFY2 returns only from this helper, so after a failure the calling test keeps running.
    QVERIFY2(found, button);
    QTest::mouseClick(found, Qt::LeftButton);
}

// The grid's text in a row under the column of a field.
QString cellText(QTableView *grid, int row, const QString &field)
{
    QAbstractItemModel *model = grid->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        // Columns are matched by the field name role, not by the visible caption, which changes
        // with the language; an unknown field gives an empty string.
        if (model->headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString() == field)
            return model->index(row, column).data().toString();
    }
    return {};
}

} // namespace

// The options window driven as a user would: categories and contact fields.
class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts in Chinese, since captionsInBothLanguages switches the language.
    void init() { useLanguage(ChineseLanguage); }
    // Clears the handler that fieldGridShowsWordsAndRefusesLongTitles sets, whose lambda refers to
    // a local list that no longer exists.
    void cleanup() { setMessageHandlers({}, {}); }

    void firstOpeningGivesTheDefaultCategories();
    void renamedCategoryStaysInItsPlace();
    void newSubItemAndDelete();
    void fieldsMoveButNotPastTheEnds();
    void fieldGridShowsWordsAndRefusesLongTitles();
    void captionsInBothLanguages_data();
    void captionsInBothLanguages();
    void screenshots();
};

void TestOptions::firstOpeningGivesTheDefaultCategories()
{
    AddrFixture f;
    {
        TSetOptionFrm window(*f.data, nullptr);
        LocalizeForm(&window);
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("IoTree"));
        QCOMPARE(tree->topLevelItemCount(), 4);
        QVERIFY(findItem(tree, QStringLiteral("餐饮")));
        QCOMPARE(findItem(tree, QStringLiteral("餐饮"))->parent()->text(0), QStringLiteral("支出"));
        click(&window, "btnClose");
    }
    ArchiveTables stored(f.data->UserDB->databaseFile(), f.data->UserDB->password());
    TGnTbl *own = stored.open(QStringLiteral("SubInfo"), u"IoItem");
    QVERIFY(own);
    // 29 rows is the full default tree, written on the first opening.
    QCOMPARE(own->recordCount(), 29);
}

void TestOptions::renamedCategoryStaysInItsPlace()
{
    AddrFixture f;
    QString before;
    {
        TSetOptionFrm window(*f.data, nullptr);
        window.show();
        // The window must be shown and active so that F2 opens an editor and focusWidget returns
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("IoTree"));
        before = outline(window.categoryPage()->categories());
        tree->setFocus();
        tree->setCurrentItem(findItem(tree, QStringLiteral("交通")));
        QTest::keyClick(tree, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        editor->selectAll();
        editor->insert(QStringLiteral("出行")); // typed through an input method
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Escape); // every way out saves
    }
    // A second window rereads the saved categories; the expected outline is the old one with only
    // the name replaced, so position and children are kept.
    TSetOptionFrm again(*f.data, nullptr);
    QCOMPARE(outline(again.categoryPage()->categories()), QString(before).replace(QStringLiteral("交通"), QStringLiteral("出行")));
}

void TestOptions::newSubItemAndDelete()
{
    AddrFixture f;
    {
        TSetOptionFrm window(*f.data, nullptr);
        LocalizeForm(&window);
        window.show();
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("IoTree"));
        tree->setCurrentItem(findItem(tree, QStringLiteral("餐饮")));
        // The new child gets the placeholder text InputItemName and hangs under 餐饮, which was
        // current.
        click(&window, "btnNewSub");
        QCOMPARE(tree->currentItem()->text(0), LangStr(u"InputItemName"));
        QCOMPARE(tree->currentItem()->parent()->text(0), QStringLiteral("餐饮"));
        tree->setCurrentItem(findItem(tree, QStringLiteral("收入")));
        click(&window, "btnNew");
        // A new top-level item goes after the four defaults, at index 4, whichever item was
        // current.
        QCOMPARE(tree->indexOfTopLevelItem(tree->currentItem()), 4);
        tree->setCurrentItem(findItem(tree, QStringLiteral("支出")));
        // Deleting 支出 takes its children with it, the new sub item under 餐饮 included, as the
        // expected outline shows.
        click(&window, "btnDel");
        click(&window, "btnSaveIoItem");
        click(&window, "btnClose");
    }
    ArchiveTables stored(f.data->UserDB->databaseFile(), f.data->UserDB->password());
    TGnTbl *own = stored.open(QStringLiteral("SubInfo"), u"IoItem");
    // The three remaining defaults, then the new top-level item.
    QCOMPARE(outline(categoryTree(readCategories(*own))),
             QStringLiteral("收入(工资,奖金,投资收益,利息,租金收入,兼职收入,礼金收入,其他收入),现金,银行卡(工资卡,储蓄卡,信用卡),")
                 + LangStr(u"InputItemName"));
}

void TestOptions::fieldsMoveButNotPastTheEnds()
{
    AddrFixture f;
    TSetOptionFrm window(*f.data, nullptr);
    LocalizeForm(&window);
    window.show();
    TGnTbl *list = f.data->UAddrFld;
    const int count = list->recordCount();
    QVERIFY(count > 3);
    const auto names = [list] { return rowTexts(list, {QStringLiteral("Name")}); };
    const QStringList original = names();

    // Moving the first field up and the last field down leave the order unchanged.
    list->first();
    click(&window, "btnUpItem");
    QCOMPARE(names(), original);
    list->last();
    click(&window, "btnDnItem");
    QCOMPARE(names(), original);

    list->setRecNo(1);
    click(&window, "btnUpItem");
    // After the move the second field stays current, now with FldNo 1, swapped with the first in
    // the listed order.
    QCOMPARE(list->value(u"Name").toString(), original[1]); // the moved field stays current
    QCOMPARE(list->value(u"FldNo").toInt(), 1);
    QStringList swapped = original;
    swapped.swapItemsAt(0, 1);
    QCOMPARE(names(), swapped);
}

void TestOptions::fieldGridShowsWordsAndRefusesLongTitles()
{
    AddrFixture f;
    QStringList shown;
    // Each message shown is collected in shown, so the refusal below can be checked without a
    // dialog.
    setMessageHandlers([&shown](const QString &, const QString &text) { shown << text; }, {});
    TSetOptionFrm window(*f.data, nullptr);
    LocalizeForm(&window);
    window.show();
    TGnTbl *list = f.data->UAddrFld;
    auto *grid = window.findChild<QTableView *>(QStringLiteral("AddrFldGrid"));
    list->first();
    list->setValue(u"align", QStringLiteral("L"));
    list->setValue(u"List", true);
    // Posting lets the grid show words for the stored values: left alignment and yes.
    list->post();
    QCOMPARE(cellText(grid, 0, QStringLiteral("align")), LangStr(u"ItemAlignLeft"));
    QCOMPARE(cellText(grid, 0, QStringLiteral("List")), LangStr(u"YesStr"));
    // Cells are read only; fields are edited through the controls below the grid.
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));

    auto *title = window.findChild<QLineEdit *>(QStringLiteral("Title"));
    title->setFocus();
    title->selectAll();
    // Seven characters are refused with one FieldTitleTooLong message, and the stored title stays
    // as it was.
    title->insert(QStringLiteral("七个汉字的标题"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(shown, QStringList {LangStr(u"FieldTitleTooLong")});
    QVERIFY(list->value(u"Title").toString() != QStringLiteral("七个汉字的标题"));

    title->selectAll();
    // Five characters are accepted and written to the table.
    title->insert(QStringLiteral("六个字的标"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(list->value(u"Title").toString(), QStringLiteral("六个字的标"));

    auto *inList = window.findChild<QCheckBox *>(QStringLiteral("List"));
    // The click turns off the List value set to true above, and the table holds false at once.
    QTest::mouseClick(inList, Qt::LeftButton);
    QCOMPARE(list->value(u"List").toBool(), false);
}

void TestOptions::captionsInBothLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Chinese") << ChineseLanguage;
    QTest::newRow("English") << EnglishLanguage;
}

void TestOptions::captionsInBothLanguages()
{
    QFETCH(QString, language);
    useLanguage(language);
    AddrFixture f;
    LanguageFile file;
    // The language file is read from Language::folder(), named after the language with ".ini";
    // missingLanguageKeys lists keys the window uses that the file lacks, printed on failure.
    QVERIFY(file.load(Language::folder() + u'/' + language + QStringLiteral(".ini")));
    TSetOptionFrm window(*f.data, nullptr);
    QVERIFY2(missingLanguageKeys(&window, file).isEmpty(), qPrintable(missingLanguageKeys(&window, file).join(u' ')));
}

void TestOptions::screenshots()
{
    AddrFixture f;
    TSetOptionFrm window(*f.data, nullptr);
    LocalizeForm(&window);
    window.show();
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    // The Chinese caption comes from init's language and LocalizeForm.
    QCOMPARE(pages->tabText(0), QStringLiteral("收支类别"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        // One PNG for each tab, named after the tab page's object name and saved next to the test
        // executable.
        const QString path = QCoreApplication::applicationDirPath()
                             + QStringLiteral("/options-%1-zh.png").arg(pages->widget(page)->objectName());
        QVERIFY(window.grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
