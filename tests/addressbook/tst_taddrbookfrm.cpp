/*
 * Drives the address book window through its widgets, which it finds by object name, over a
 * fixture of four contacts, in Chinese unless a test switches. The tests cover grouping,
 * searching, editing and saving, deleting with the contact's picture, mail and dial links,
 * exports, the printed list, the import wizard and language-file coverage. Message boxes and
 * outside services are replaced by recorders: told collects shown messages, asked collects
 * questions and answers yes, opened collects URLs, and beeps counts beeps. init rebuilds the
 * fixture and clears the recorders before every test, and cleanup destroys the window, so each
 * test opens its own window with openWindow.
 */
#include "contactsfixture.h"

#include "addressbook/contactreport.h"
#include "addressbook/photostore.h"
#include "addressbook/taddrbookfrm.h"
#include "addressbook/taddrcard.h"
#include "addressbook/taddrimpfrm.h"
#include "addressbook/importtemplate.h"
#include "language/languagefile.h"
#include "language/localize.h"
#include "language/messages.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTextDocument>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>

// The address book window driven as a person would.
class TstTAddrBookFrm : public QObject
{
    Q_OBJECT

private:
    // Declared before window so it is destroyed after it; the window is built on fixture->data,
    // and cleanup resets the window before the next init replaces the fixture.
    std::unique_ptr<ContactsFixture> fixture;
    std::unique_ptr<TAddrBookFrm> window;
    QStringList told;
    QStringList asked;
    QList<QUrl> opened;
    int beeps = 0;

    void openWindow()
    {
        window = std::make_unique<TAddrBookFrm>(*fixture->data, nullptr);
        // The URL opener records each URL and reports success; the second service is left empty,
        // and the third counts beeps.
        window->setServices({ [this](const QUrl &url) {
                                 opened << url;
                                 return true;
                             },
            {}, [this] { ++beeps; } });
        // Applies the current language's texts to the window before it is shown.
        LocalizeForm(window.get());
        window->resize(1280, 800);
        window->show();
        // Waiting for exposure ensures the focus changes and key clicks below reach real, visible
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    template<typename T>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        // Aborts the whole run with the missing object name instead of failing later on a null
        // pointer.
        if (!found)
            qFatal("no %s", name);
        return found;
    }

    void trigger(const char *action) const { child<QAction>(action)->trigger(); }
    void click(const char *button) const { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    // Types into a box and leaves it with Tab, as a person does.
    void type(const char *box, const QString &text) const
    {
        auto *edit = child<QLineEdit>(box);
        edit->setFocus();
        // Selecting first makes insert replace the old text.
        edit->selectAll();
        edit->insert(text); // as an input method commits Chinese text
        // Leaving the box commits the edit, and the tests read the table or the told list right
        // after.
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    void search(const char *box, const QString &text) const
    {
        auto *edit = child<QLineEdit>(box);
        edit->clear();
        edit->insert(text); // as an input method commits Chinese text
        // Return starts the search.
        QTest::keyClick(edit, Qt::Key_Return);
    }

    [[nodiscard]] QStringList listedNames() const
    {
        // Model columns are addressed by the contacts table's field index for "name".
        const int column = fixture->contacts().fieldIndex(u"name");
        QStringList names;
        for (int row = 0; row < window->list()->model()->rowCount(); ++row)
            names << window->list()->model()->index(row, column).data().toString();
        return names;
    }

    [[nodiscard]] QStringList groupCaptions() const
    {
        QStringList captions;
        for (int row = 0; row < window->groups()->count(); ++row)
            captions << window->groups()->item(row)->text();
        return captions;
    }

    // A picture file as a person would choose one.
    [[nodiscard]] QString pictureFile(Qt::GlobalColor colour) const
    {
        // Each call writes to the same path, overwriting the previous picture.
        const QString path = fixture->dir.filePath("face.png");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(pngOf(colour)) < 0)
            qFatal("cannot write the picture");
        return path;
    }

    void screenshot(const QString &name) const
    {
        // Screenshots are saved next to the test binary, and the path is logged.
        const QString path = QCoreApplication::applicationDirPath() + u'/' + name;
        QVERIFY(window->grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));
    }

private slots:
    void initTestCase()
    {
        // Every confirmation is answered true, so deletions and similar prompts always go ahead.
        setMessageHandlers([this](const QString &, const QString &text) { told << text; },
            [this](const QString &, const QString &text) {
                asked << text;
                return true;
            });
    }

    void init()
    {
        useLanguage(ChineseLanguage);
        fixture = std::make_unique<ContactsFixture>();
        // The first contact has two office numbers separated by a comma, which the dial and export
        // tests use. The third shares its relation and company with the first, and the fourth has
        // an apostrophe in the name and a plus sign in the mail address.
        fixture->add({ { "name", "张三" }, { "relate", "同事" }, { "company", "深圳华为" }, { "Mobil", "13912345678" },
            { "Email", "zhang@example.com" }, { "OTel", "0755 1234, 0755 5678" }, { "sex", "男" } });
        fixture->add({ { "name", "李四" }, { "relate", "客户" }, { "company", "上海银行" }, { "Email", "li@example.com" } });
        fixture->add({ { "name", "王五" }, { "relate", "同事" }, { "company", "深圳华为" } });
        fixture->add({ { "name", "O'Brien" }, { "relate", "朋友" }, { "Email", "ob+x@example.com" } });
        told.clear();
        asked.clear();
        opened.clear();
        beeps = 0;
    }

    void cleanup() { window.reset(); }

    void groupsByCount()
    {
        openWindow();
        // After the "all" entry, relations follow the number of contacts in each: two, then one
        // and one.
        QCOMPARE(groupCaptions(), QStringList({ "全部", "同事", "客户", "朋友" }));
        window->groups()->setCurrentRow(1);
        QCOMPARE(listedNames(), QStringList({ "张三", "王五" }));
        // The counter label is the localized text with the count appended.
        QCOMPARE(child<QLabel>("AddrNum")->text(), LangStr(u"CurNameCardNum") + u'2');
        window->groups()->setCurrentRow(0);
        QCOMPARE(listedNames().size(), 4);
        QCOMPARE(listedNames().first(), "张三"); // sorted by relation
    }

    void pinyinSearch()
    {
        openWindow();
        // keyClicks types real letters; "zs" matches the first contact's initials only.
        QTest::keyClicks(child<QLineEdit>("SeekPy"), "zs");
        QTest::keyClick(child<QLineEdit>("SeekPy"), Qt::Key_Return);
        QCOMPARE(listedNames(), QStringList({ "张三" }));
        // A single match opens the card on that contact.
        QVERIFY(window->card()->isVisible());
        QCOMPARE(child<QLineEdit>("edName")->text(), "张三");
        search("SeekPy", "q");
        QCOMPARE(listedNames().size(), 4); // nothing found shows everybody
        // Unlike free-text search, a miss here does not beep.
        QCOMPARE(beeps, 0);
    }

    void freeTextSearch()
    {
        openWindow();
        // Free text matches any field, here the company of two contacts.
        search("IntlSeek", "华为");
        QCOMPARE(listedNames(), QStringList({ "张三", "王五" }));
        search("IntlSeek", "O'B");
        QCOMPARE(listedNames(), QStringList({ "O'Brien" }));
        search("IntlSeek", "%");
        QCOMPARE(beeps, 1); // no match: a beep, and the previous result stays
        QCOMPARE(listedNames(), QStringList({ "O'Brien" }));
        click("btnClear");
        QCOMPARE(listedNames().size(), 4);
    }

    void newContactAndDuplicateName()
    {
        openWindow();
        trigger("btnNew");
        QVERIFY(child<QLineEdit>("edName")->text().isEmpty());
        // Typing an existing name shows one message naming it, and editing goes on.
        type("edName", "张三");
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains("张三"));
        type("edMobil", "13800000000");
        // "2" in the sex box is its second entry; Enter moves on as Tab does.
        auto *sex = child<QComboBox>("cbSex");
        sex->setFocus();
        sex->lineEdit()->selectAll();
        QTest::keyClicks(sex->lineEdit(), "2");
        QTest::keyClick(sex->lineEdit(), Qt::Key_Return);
        // The chosen value is in the table as soon as the box is left.
        QCOMPARE(fixture->contacts().text(u"sex"), "女");
        QCOMPARE(QApplication::focusWidget(), child<QComboBox>("cbRelate"));
        QVERIFY(child<QAction>("btnSave")->isEnabled());
        trigger("btnSave");
        // Saving disables Save until the next change.
        QVERIFY(!child<QAction>("btnSave")->isEnabled());
        QCOMPARE(fixture->contacts().recordCount(), 5);
        // ShortName is filled in on save from the name's initials, the same key the pinyin search
        // uses.
        QCOMPARE(fixture->contacts().text(u"ShortName"), "ZS");
        QCOMPARE(fixture->contacts().text(u"Mobil"), "13800000000");
    }

    void overlongTextIsRefused()
    {
        // Routes the data layer's messages into told, which is where the length refusal appears.
        installDataMessages(fixture->data.get());
        openWindow();
        search("SeekPy", "zs");
        type("edName", QString(16, u'长')); // 32 bytes where 30 fit
        QCOMPARE(told.size(), 1);
        // Only the first six characters of the message template are compared, since the rest is
        // filled in; the message ends with the field's title.
        QVERIFY(told.first().startsWith(LangStr(u"AddrFieldTooLong").left(6)));
        QVERIFY(told.first().endsWith("姓名"));
        // The refused text leaves the stored name unchanged, while 15 characters, 30 bytes, are
        // accepted.
        QCOMPARE(fixture->contacts().text(u"name"), "张三");
        type("edName", QString(15, u'长'));
        QCOMPARE(fixture->contacts().text(u"name"), QString(15, u'长'));
    }

    void languageSwitchWhileOpen()
    {
        openWindow();
        window->groups()->setCurrentRow(1);
        // A switch while the window is open needs all three steps: the language, the data tables'
        // texts and the window's texts.
        useLanguage(EnglishLanguage);
        Language::applyToData(*fixture->data);
        LocalizeForm(window.get());
        QCOMPARE(window->windowTitle(), "Address book");
        QCOMPARE(groupCaptions().first(), "All contacts");
        // The selected group row survives the switch.
        QCOMPARE(window->groups()->currentRow(), 1);
        QCOMPARE(listedNames(), QStringList({ "张三", "王五" })); // the data keep their meaning
        const int name = fixture->contacts().fieldIndex(u"name");
        QCOMPARE(window->list()->model()->headerData(name, Qt::Horizontal).toString(), "Name");
        QCOMPARE(child<QLabel>("outLbledName")->text(), "Name");
        QCOMPARE(child<QComboBox>("cbSex")->itemText(0), "Male");
        QVERIFY(child<QLabel>("AddrNum")->text().startsWith("Contacts:"));
    }

    void windowStateIsKept()
    {
        openWindow();
        // The column width is set and the window is closed and reopened; the width must come back,
        // so the window keeps it across a close.
        window->list()->horizontalHeader()->resizeSection(fixture->contacts().fieldIndex(u"name"), 177);
        window->close();
        window.reset();
        openWindow();
        QCOMPARE(window->list()->horizontalHeader()->sectionSize(fixture->contacts().fieldIndex(u"name")), 177);
    }

    void copyAsNew()
    {
        openWindow();
        search("SeekPy", "zs");
        QCOMPARE(fixture->contacts().text(u"name"), "张三");
        // Copying adds a record at once, keeping company and relation but clearing name, mobile
        // number and sex.
        click("btnCopyAdd");
        QCOMPARE(fixture->contacts().recordCount(), 5);
        QCOMPARE(child<QLineEdit>("edName")->text(), QString());
        QCOMPARE(child<QLineEdit>("edCompany")->text(), "深圳华为");
        QCOMPARE(child<QLineEdit>("edMobil")->text(), QString());
        QCOMPARE(child<QComboBox>("cbSex")->currentText(), QString());
        QCOMPARE(child<QComboBox>("cbRelate")->currentText(), "同事");
    }

    void deleteAsks()
    {
        openWindow();
        search("IntlSeek", "O'B");
        // The picture is stored under an entry whose name ends up in the contact's photo field.
        QVERIFY(window->setPhotoFrom(pictureFile(Qt::green)));
        const QString entry = fixture->contacts().text(u"photo");
        QVERIFY(!PhotoStore(*fixture->data).bytes(entry).isEmpty());
        trigger("btnDel");
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains("O'Brien"));
        // Turning off the filter makes recordCount count every contact: 4 minus the deleted one
        // gives 3.
        fixture->contacts().setFiltered(false);
        QCOMPARE(fixture->contacts().recordCount(), 3);
        QVERIFY(PhotoStore(*fixture->data).bytes(entry).isEmpty()); // the picture went with the contact
        // Saved at once: the archive no longer holds the contact.
        QVERIFY(fixture->data->closeUserTables());
        // Reopening the tables rereads them from the archive.
        QVERIFY(CreateAddrBookFromUAddrFld(*fixture->data));
        QVERIFY(!fixture->contacts().locate("name", "O'Brien"));
    }

    void mailAndDial()
    {
        openWindow();
        search("SeekPy", "zs");
        // mailCurrent, dial and the N1 action each open one URL.
        window->mailCurrent();
        window->dial("OTel");
        trigger("N1");
        QCOMPARE(opened.size(), 3);
        // Mail to one contact puts the name, percent-encoded as UTF-8, before the address in angle
        // brackets.
        QCOMPARE(opened[0].toEncoded(), "mailto:%E5%BC%A0%E4%B8%89%20%3Czhang@example.com%3E");
        // Dialing takes the first number before the comma and drops its blank: "0755 1234" becomes
        // "07551234".
        QCOMPARE(opened[1].toEncoded(), "tel:07551234");
        QCOMPARE(opened[2], opened[0]); // the one listed contact
        click("btnClear");
        trigger("N1");
        // With everybody listed, N1 joins the addresses of contacts who have one, separated by
        // commas; contacts without mail are left out, and "+" is encoded as %2B.
        QCOMPARE(opened.last().toEncoded(), "mailto:zhang@example.com,li@example.com,ob%2Bx@example.com");
        search("SeekPy", "ww");
        window->mailCurrent();
        // A contact without a mail address gets this message instead of a URL.
        QCOMPARE(told, QStringList({ LangStr(u"NoBoxCantSend") }));
    }

    void pictureSurvivesReopen()
    {
        openWindow();
        search("SeekPy", "zs");
        QVERIFY(window->setPhotoFrom(pictureFile(Qt::red)));
        // The picture shows on the card at once.
        QVERIFY(!window->card()->photo()->pixmap().isNull());
        window->close();
        window.reset();
        QVERIFY(fixture->data->closeUserTables());
        QVERIFY(CreateAddrBookFromUAddrFld(*fixture->data));
        openWindow();
        search("SeekPy", "zs");
        QVERIFY(!window->card()->photo()->pixmap().isNull());
        // No temporary image file is left in the data directory.
        QVERIFY(!QFile::exists(fixture->dir.filePath("tmpimg.gif")));
    }

    void exportWritesTheListedContacts()
    {
        openWindow();
        window->groups()->setCurrentRow(1);
        const QString path = fixture->dir.filePath("out.csv");
        // Only the two contacts of the selected relation are exported, so with the header there
        // are 3 lines, separated by CR LF.
        QVERIFY(window->exportTo(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[1].startsWith("张三,"));
        // A value containing a comma is written in quotes.
        QVERIFY(lines[1].contains(",\"0755 1234, 0755 5678\","));
    }

    void vCardRoundTrip()
    {
        openWindow();
        window->groups()->setCurrentRow(1);
        const QString path = fixture->dir.filePath("out.vcf");
        QVERIFY(window->exportVCardTo(path));
        // Importing the file just exported adds both contacts again, so there are 6 contacts, and
        // duplicates are not merged.
        QVERIFY(window->importVCardFrom(path));
        QCOMPARE(told, QStringList({ LangStr(u"AddrImported").arg(2) }));
        QCOMPARE(listedNames().size(), 6);
        QCOMPARE(groupCaptions().at(1), "同事");
        window->groups()->setCurrentRow(1);
        QCOMPARE(listedNames(), QStringList({ "张三", "王五", "张三", "王五" }));
    }

    void printedList_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        // The enum is stored as an int so it can travel in a data column.
        QTest::newRow("Chinese") << int(ContactReport::Language::Chinese)
                                 << QStringList { "我的通讯录", "关系", "家庭电话", "办公电话" };
        QTest::newRow("English") << int(ContactReport::Language::English)
                                 << QStringList { "Address Book", "Relationship", "Home Tel", "Office Tel" };
    }

    void printedList()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        // The report is built straight from the contacts table, without the window.
        const QString text
            = ListReport::build(fixture->contacts(), ContactReport::layout(ContactReport::Language(language)))
                  ->toPlainText();
        for (const QString &expected : texts)
            QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(text.contains("O'Brien"));
        QVERIFY(text.contains("zhang@example.com"));
    }

    void pdfOfTheListedContacts()
    {
        openWindow();
        window->groups()->setCurrentRow(1);
        const QString path = fixture->dir.filePath("list.pdf");
        QVERIFY(window->exportPdfTo(path));
        QProcess process;
        // An external text extractor reads the PDF back, so the check covers what was actually
        // drawn.
        process.start("pdftotext", { "-layout", path, "-" });
        QVERIFY(process.waitForFinished());
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY(text.contains("我的通讯录"));
        QVERIFY(text.contains("王五"));
        QVERIFY(!text.contains("李四")); // only the listed relation
    }

    void screenshotsInChinese()
    {
        openWindow();
        search("SeekPy", "zs");
        window->card()->setCurrentIndex(0);
        QCOMPARE(window->card()->tabText(0), "主要信息");
        screenshot("addressbook-card-zh.png");
        window->card()->setCurrentIndex(3);
        // The fourth tab's memo boxes show the contact's fields, label by label.
        QCOMPARE(child<QPlainTextEdit>("memo1")->toPlainText().split(u'\n').first(), "姓名:");
        QVERIFY(child<QPlainTextEdit>("memo2")->toPlainText().contains("深圳华为"));
        screenshot("addressbook-overview-zh.png");
    }

    void importWizard()
    {
        const QString path = fixture->dir.filePath("phone.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The name header has a blank inside it, and the fax column has no matching field. The
        // second row's name is quoted because it holds a comma, and that row has only three
        // values.
        file.write("姓 名,手机,电子邮箱,传真\r\n赵六,13700000000,zhao@example.com,123\r\n\"钱,七\",136,qian@example.com\r\n");
        file.close();
        const PhotoStore photos(*fixture->data);
        TAddrImpFrm wizard(*fixture->data, &photos);
        LocalizeForm(&wizard);
        auto *next = wizard.findChild<QPushButton *>("btnNext");
        QVERIFY(!next->isEnabled()); // no file yet
        wizard.fileBox()->setText(path);
        QVERIFY(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        // Two clicks reach the mapping page, where Next turns into Import.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(wizard.pages()->currentIndex(), 2);
        QCOMPARE(next->text(), LangStr(u"Import"));
        // The proposed mapping matches headers to field titles, tolerates the blank inside the
        // name header, and leaves the fax column empty.
        QCOMPARE(ImportTemplate::rows(*fixture->data->AddrMap),
            QList<ContactCsv::MapRow>({ { "姓 名", "姓名" }, { "手机", "手机" }, { "电子邮箱", "电子邮箱" }, { "传真", "" } }));
        // The person maps the fax column by hand.
        QAbstractItemModel *model = wizard.mapping()->model();
        // Row 3 is the fax column; TagName is the target field's title.
        QVERIFY(model->setData(model->index(3, fixture->data->AddrMap->fieldIndex(u"TagName")), "办公传真"));
        const QString templatePath = fixture->dir.filePath("phone.iat");
        QVERIFY(wizard.saveTemplate(templatePath));
        QTest::mouseClick(next, Qt::LeftButton);
        // imported() gives the number of contacts added.
        QCOMPARE(wizard.imported(), 2);
        QCOMPARE(told, QStringList({ LangStr(u"AddrImported").arg(2) }));
        QVERIFY(fixture->contacts().locate("name", "钱,七"));
        // ShortName keeps the comma of the quoted name.
        QCOMPARE(fixture->contacts().text(u"ShortName"), "Q,Q");
        QVERIFY(fixture->contacts().locate("name", "赵六"));
        QCOMPARE(fixture->contacts().text(u"ofax"), "123");
        QCOMPARE(fixture->contacts().text(u"Email"), "zhao@example.com");

        // A broken line imports nothing and is named.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("姓名,生日\n孙八,1990.01.02\n周九,tomorrow\n");
        file.close();
        told.clear();
        TAddrImpFrm again(*fixture->data, &photos);
        LocalizeForm(&again);
        again.fileBox()->setText(path);
        // next() and back() drive the pages without clicking.
        again.next();
        again.next();
        QVERIFY(again.loadTemplate(templatePath)); // a template replaces the proposal
        QCOMPARE(ImportTemplate::rows(*fixture->data->AddrMap).last(), ContactCsv::MapRow({ "传真", "办公传真" }));
        again.back();
        again.next(); // the proposal for this file again
        again.next();
        // -1 means the whole import was refused.
        QCOMPARE(again.imported(), -1);
        QCOMPARE(told.size(), 1);
        // The message names the bad line and the offending value.
        QVERIFY(told.first().contains("3"));
        QVERIFY(told.first().contains("tomorrow"));
        QVERIFY(!fixture->contacts().locate("name", "孙八"));
    }

    void languageFilesCoverTheWindow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << EnglishLanguage;
        QTest::newRow("Chinese") << ChineseLanguage;
    }

    void languageFilesCoverTheWindow()
    {
        QFETCH(QString, language);
        LanguageFile file;
        // Language files are named after the language under a directory given by a preprocessor
        // define.
        QVERIFY(file.load(QStringLiteral(ORLIPANE_LANGUAGE_DIR "/") + language + ".ini"));
        openWindow();
        const QStringList missing = missingLanguageKeys(window.get(), file);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
        // No picture store is needed here, since only the wizard's language keys are checked.
        TAddrImpFrm wizard(*fixture->data, nullptr);
        QCOMPARE(missingLanguageKeys(&wizard, file), QStringList());
        // These Misc keys are used by messages that belong to no widget, so the widget scan above
        // would not find them.
        for (const char *key : { "SelectPhoto", "PictureFile", "PhotoNotStored", "AddrImportError", "AddrImported",
                 "ImpBadLine", "ImpTemplateError", "VCardFile", "PdfFile", "AddrFieldTooLong" })
            QVERIFY(!file.value(u"Misc", QString::fromLatin1(key)).isEmpty());
    }
};

QTEST_MAIN(TstTAddrBookFrm)
#include "tst_taddrbookfrm.moc"
