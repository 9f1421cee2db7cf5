/*
 * Tests the language layer on live widgets. initTestCase opens a temporary data store once, and
 * its Task table backs the grid of the TestForm that each test builds. The tests parse an
 * in-memory language text and apply it to a form, list the keys a form still lacks, carry widget
 * properties through FormState into a second form, build the language menu from files written into
 * an empty folder, and route store failures to recording message handlers. The language folder is
 * set to an empty temporary directory first, so the files languageMenu writes are the only ones
 * BuildLanguagesMenu and selectLanguage can find.
 */
#include "language/formstate.h"
#include "language/language.h"
#include "language/languagemenu.h"
#include "language/localize.h"
#include "language/messages.h"
#include "storage/datasetmodel.h"
#include "storage/tdm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with one component of each kind the language files address.
struct TestForm
{
    // Owns every widget below through Qt parenting; page has no parent until addTab reparents it
    // into the tab widget.
    QWidget window;
    QLabel *label;
    QLineEdit *edit;
    QPushButton *button;
    // Named outSep. The language text gives it a caption, but everyComponentKind expects its
    // design text "keep" to survive, and missingKeysAreListed expects its key never to be
    // reported.
    QPushButton *separator;
    QGroupBox *radioGroup;
    QComboBox *combo;
    QPlainTextEdit *memo;
    QAction *action;
    QMenu *menu;
    QTabWidget *tabs;
    QWidget *page;
    QTableView *grid;

    // Each translatable component gets the object name that Texts uses as its key prefix. The
    // label has no name, and the test expects it to take the edName.c text through its buddy.
    explicit TestForm(TDataSet *data)
    {
        window.setObjectName(QStringLiteral("TestForm"));
        window.setWindowTitle(QStringLiteral("design title"));
        auto *layout = new QVBoxLayout(&window);
        const auto named = [](QObject *object, const char *name) { object->setObjectName(QString::fromLatin1(name)); };
        label = new QLabel(QStringLiteral("design label"), &window);
        edit = new QLineEdit(&window);
        named(edit, "edName");
        // This buddy link is the only path from the key edName.c to the unnamed label, as the
        // label check in everyComponentKind shows.
        label->setBuddy(edit);
        button = new QPushButton(QStringLiteral("design button"), &window);
        named(button, "btnNew");
        separator = new QPushButton(QStringLiteral("keep"), &window);
        named(separator, "outSep");
        radioGroup = new QGroupBox(QStringLiteral("design group"), &window);
        named(radioGroup, "rgKind");
        // Only two radio buttons while Texts lists three items, so rgKind.items[2] has nothing to
        // land on and must be ignored.
        for (int i = 0; i < 2; ++i)
            new QRadioButton(QStringLiteral("radio %1").arg(i), radioGroup);
        combo = new QComboBox(&window);
        named(combo, "cbUnit");
        // Three design items against six cbUnit keys in Texts; the test expects the count to stay
        // three and item 1, whose value is empty, to keep "b".
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // Three lines, so that mmNote.lines[1] (present but empty) and the missing lines[2] can be
        // told apart in the result.
        memo = new QPlainTextEdit(QStringLiteral("one\ntwo\nthree"), &window);
        named(memo, "mmNote");
        action = new QAction(QStringLiteral("design action"), &window);
        named(action, "mnTask");
        menu = new QMenu(QStringLiteral("design menu"), &window);
        named(menu, "mnFile");
        tabs = new QTabWidget(&window);
        // Created without a parent; addTab hands it to the tab widget, which then owns it.
        page = new QWidget;
        named(page, "tsToday");
        tabs->addTab(page, QStringLiteral("design tab"));
        grid = new QTableView(&window);
        named(grid, "TaskGrid");
        // Parented to the grid, so it is destroyed with the form. Its horizontal header texts are
        // what TaskDesc.c and TaskDate.c translate.
        grid->setModel(new TDataSetModel(data, grid));
        for (QWidget *widget : std::initializer_list<QWidget *>{label, edit, button, separator, radioGroup, combo, memo, tabs, grid})
            layout->addWidget(widget);
    }
};

// Raw UTF-16 text in the language file's ini shape: one [TestForm] section, keys made of object
// name plus a suffix, and a bare C for the window caption. It also holds edge cases on purpose: an
// empty combo item, an empty memo line, an item index past the radio count, surplus combo items
// and the *|* marker.
const char16_t *const Texts = uR"(
[TestForm]
C=窗口标题
btnNew.C=新建
btnNew.H=新建一条记录
outSep.C=never
edName.c=姓名
rgKind.C=类型
rgKind.items[0]=约会
rgKind.items[1]=计划
rgKind.items[2]=没有这一项
cbUnit.items[0]=天
cbUnit.items[1]=
cbUnit.items[2]=月
cbUnit.items[3]=年
cbUnit.items[4]=x
cbUnit.items[5]=y
mmNote.lines[0]=第一行
mmNote.lines[1]=
mnTask.C=日程*|*安排
mnFile.C=文件
tsToday.C=今天
TaskDesc.c=内容
TaskDate.c=日期
)";

} // namespace

class TestLocalize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyComponentKind();
    void missingKeysAreListed();
    void mdiChildrenKeepTheirOwnSection();
    void windowStateRoundTrip();
    void languageMenu();
    void storeFailuresAndRefusedInputReachTheUser();

private:
    // Holds the data folder with its dat subfolder and the ini written by windowStateRoundTrip; it
    // is deleted when the test object is destroyed.
    QTemporaryDir m_dir;
    // Kept empty until languageMenu writes its three files into it.
    QTemporaryDir m_languages;
    // Created in initTestCase and shared by every test that follows.
    std::unique_ptr<Tdm> m_data;
};

void TestLocalize::initTestCase()
{
    // The dat subfolder must exist before Tdm is built on this path.
    QDir(m_dir.path()).mkpath(QStringLiteral("dat"));
    m_data = std::make_unique<Tdm>(m_dir.path());
    // The user database file is set before Task is opened, which the next check requires to
    // succeed.
    m_data->UserDB->setDatabaseFile(m_dir.filePath(QStringLiteral("tester")));
    QVERIFY(m_data->Task->Open());
    // From here on every language lookup reads this empty folder.
    Language::setFolder(m_languages.path());
}

void TestLocalize::everyComponentKind()
{
    TestForm form(m_data->Task);
    LanguageFile file;
    file.parse(QStringView(Texts));
    // Applies the whole [TestForm] section in one call; every check below reads its result.
    applyLanguageFile(&form.window, file);

    QCOMPARE(form.window.windowTitle(), u"窗口标题"_qs);
    QCOMPARE(form.button->text(), u"新建"_qs);
    QCOMPARE(form.button->toolTip(), u"新建一条记录"_qs);
    // One .H value fills both the tooltip and the status tip.
    QCOMPARE(form.button->statusTip(), u"新建一条记录"_qs);
    // outSep.C=never is present in the text, yet the design caption stays.
    QCOMPARE(form.separator->text(), QStringLiteral("keep"));
    QCOMPARE(form.label->text(), u"姓名"_qs);
    QCOMPARE(form.radioGroup->title(), u"类型"_qs);
    // Only two buttons exist, so items[0] and items[1] are used and items[2] is dropped.
    const auto radios = form.radioGroup->findChildren<QRadioButton *>();
    QCOMPARE(radios.size(), 2);
    QCOMPARE(radios[0]->text(), u"约会"_qs);
    QCOMPARE(radios[1]->text(), u"计划"_qs);
    // A file cannot add items; an empty value keeps the design text.
    QCOMPARE(form.combo->count(), 3);
    QCOMPARE(form.combo->itemText(0), u"天"_qs);
    QCOMPARE(form.combo->itemText(1), QStringLiteral("b"));
    QCOMPARE(form.combo->itemText(2), u"月"_qs);
    // A line key that is present replaces the line, also with an empty text.
    QCOMPARE(form.memo->toPlainText(), u"第一行\n\nthree"_qs);
    // The *|* marker in the value comes out as a line break.
    QCOMPARE(form.action->text(), u"日程\n安排"_qs);
    QCOMPARE(form.menu->title(), u"文件"_qs);
    QCOMPARE(form.tabs->tabText(0), u"今天"_qs);
    const QAbstractItemModel *model = form.grid->model();
    // Looked up by field name, so the check does not depend on where TaskDesc sits in the table.
    const int descColumn = m_data->Task->fieldIndex(u"TaskDesc");
    QCOMPARE(model->headerData(descColumn, Qt::Horizontal).toString(), u"内容"_qs);
    // Column 0 has no key in the text and keeps its field name as the header.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("TaskID"));
}

void TestLocalize::missingKeysAreListed()
{
    TestForm form(m_data->Task);
    LanguageFile file;
    // Keys for the caption and four components; mnFile gets none, so it has to be reported.
    file.parse(u"[TestForm]\nC=title\nbtnNew.C=x\nmnTask.C=y\nrgKind.C=z\ntsToday.C=t\n");
    // The label, the menu and the radio buttons have captions but no keys; outSep never needs one.
    const QStringList missing = missingLanguageKeys(&form.window, file);
    // Entries take the form Section/Object.Suffix, as these checks show.
    QVERIFY(missing.contains(QStringLiteral("TestForm/mnFile.C")));
    QVERIFY(!missing.contains(QStringLiteral("TestForm/outSep.C")));
    QVERIFY(!missing.contains(QStringLiteral("TestForm/btnNew.C")));
    QVERIFY(!missing.contains(QStringLiteral("TestForm/C")));
}

// Applying to the main window must stop at an MDI child, even though the child's button is its
// descendant and MainForm has a btnNew key. Only applying to the child itself uses the ChildForm
// section.
void TestLocalize::mdiChildrenKeepTheirOwnSection()
{
    QWidget main;
    main.setObjectName(QStringLiteral("MainForm"));
    auto *area = new QMdiArea(&main);
    auto *child = new QWidget;
    child->setObjectName(QStringLiteral("ChildForm"));
    auto *childButton = new QPushButton(QStringLiteral("child design"), child);
    childButton->setObjectName(QStringLiteral("btnNew"));
    area->addSubWindow(child);
    LanguageFile file;
    file.parse(u"[MainForm]\nbtnNew.C=main text\n[ChildForm]\nbtnNew.C=child text\n");
    applyLanguageFile(&main, file);
    QCOMPARE(childButton->text(), QStringLiteral("child design"));
    applyLanguageFile(child, file);
    QCOMPARE(childButton->text(), QStringLiteral("child text"));
}

// Saves six component properties to an ini from one form and restores them into a fresh form with
// the same section argument. The changes are made after show and before close, and the second form
// must see every one of them.
void TestLocalize::windowStateRoundTrip()
{
    const QString ini = m_dir.filePath(QStringLiteral("Orlipane.ini"));
    // cbUnit.Items comes before cbUnit.ItemIndex in this list. Index 3 is only valid once the
    // saved fourth item has come back.
    const QStringList properties{QStringLiteral("mnTask.Checked"), QStringLiteral("edName.Text"),
                                 QStringLiteral("TaskGrid.ColWidths"), QStringLiteral("cbUnit.Items"),
                                 QStringLiteral("cbUnit.ItemIndex"), QStringLiteral("btnNew.Caption")};
    {
        TestForm form(m_data->Task);
        new FormState(&form.window, ini, QStringLiteral("000"), properties);
        form.window.show();
        form.action->setCheckable(true);
        form.action->setChecked(true);
        form.edit->setText(u"张三"_qs);
        // Column 2 resized to 77 pixels; the restored header must report exactly 77.
        form.grid->horizontalHeader()->resizeSection(2, 77);
        form.combo->addItem(QStringLiteral("d"));
        form.combo->setCurrentIndex(3);
        // A caption containing a colon and a slash must come back unchanged.
        form.button->setText(QStringLiteral("C:/data"));
        form.window.close();
    }
    TestForm again(m_data->Task);
    // Made checkable before FormState is created, so the restored Checked value has a checkable
    // action to land on.
    again.action->setCheckable(true);
    new FormState(&again.window, ini, QStringLiteral("000"), properties);
    again.window.show();
    QVERIFY(again.action->isChecked());
    QCOMPARE(again.edit->text(), u"张三"_qs);
    QCOMPARE(again.grid->horizontalHeader()->sectionSize(2), 77);
    QCOMPARE(again.combo->count(), 4);
    QCOMPARE(again.combo->currentIndex(), 3);
    QCOMPARE(again.button->text(), QStringLiteral("C:/data"));
}

void TestLocalize::languageMenu()
{
    // English.ini and Default.ini are both written, but the expected captions below list only
    // English, so Default.ini yields no menu entry.
    for (const char *name : {"English.ini", "Default.ini"}) {
        QFile file(m_languages.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Misc]\nSoftName=Orlipane\n");
    }
    QFile chinese(m_languages.filePath(u"中文(中国).ini"_qs));
    QVERIFY(chinese.open(QIODevice::WriteOnly));
    // The Chinese file's SoftName value, which the LangStr check after selectLanguage compares
    // against.
    chinese.write("[Misc]\nSoftName=\xe7\xae\xa1\xe5\xae\xb6\n");
    chinese.close();

    QMenu menu;
    QStringList chosen;
    QPixmap red(8, 8);
    red.fill(Qt::red);
    // The red icon is the only non-null one passed, so the icon check on the Chinese item proves
    // it received that icon.
    BuildLanguagesMenu(&menu, QIcon(red), QIcon(), [&chosen](const QString &name) { chosen << name; });
    QStringList captions;
    for (QAction *item : menu.actions())
        captions << item->text();
    captions.sort();
    QCOMPARE(captions, (QStringList{QStringLiteral("English"), u"中文(中国)"_qs}));
    for (QAction *item : menu.actions()) {
        if (item->text() == u"中文(中国)") {
            QVERIFY(!item->icon().isNull());
            // The tooltip shows the file name, while the caption is the file name without .ini.
            QCOMPARE(item->toolTip(), u"中文(中国).ini"_qs);
            item->trigger();
        }
    }
    QCOMPARE(chosen, QStringList{u"中文(中国)"_qs});

    // Switching language also changes the store's file names: the Chinese choice gives AddrFld and
    // English gives AddrFlden.
    selectLanguage(*m_data, chosen.first());
    QCOMPARE(CurLanguage(), u"中文(中国)"_qs);
    QCOMPARE(LangStr(u"SoftName"), u"管家"_qs);
    QCOMPARE(m_data->AddrFld->fileName(), QStringLiteral("AddrFld"));
    selectLanguage(*m_data, QStringLiteral("English"));
    QCOMPARE(m_data->AddrFld->fileName(), QStringLiteral("AddrFlden"));
}

void TestLocalize::storeFailuresAndRefusedInputReachTheUser()
{
    QStringList shown;
    // The first handler records caption|text instead of showing anything; the second answers every
    // question with true, which AskOkCancel returns at the end.
    setMessageHandlers([&shown](const QString &caption, const QString &text) { shown << caption + u'|' + text; },
                       [](const QString &, const QString &) { return true; });
    installDataMessages(m_data.get());
    // One report gives one message. The caption is the program name, and the text names the table
    // with its path in parentheses.
    reportStoreError(StoreError{StoreError::WrongPassword, QStringLiteral("Task"), QStringLiteral("/data/zhang.gdb"), {}});
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(QStringLiteral("Orlipane|")));
    QVERIFY(shown.first().contains(QStringLiteral("Task (/data/zhang.gdb)")));

    QVERIFY(m_data->Prof->Open());
    m_data->Prof->append();
    // Text that the numeric field dnum refuses makes setText return false and also reaches the
    // user as a second message.
    QVERIFY(!m_data->Prof->setText(u"dnum", QStringLiteral("abc")));
    QCOMPARE(shown.size(), 2);
    QVERIFY(AskOkCancel(QStringLiteral("sure?")));
    // Clears both message handlers and the store error handler so that nothing later calls into
    // the captured list.
    setMessageHandlers({}, {});
    setStoreErrorHandler({});
}

QTEST_MAIN(TestLocalize)
#include "tst_localize.moc"
