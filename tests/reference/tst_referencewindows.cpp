/*
 * Drives the postal-code window TZipCodeFrm and the telephone-number window TComTelFrm as a user
 * would, with mouse, keys and typed characters. Each test gets a fresh AddrFixture from init, and
 * cleanup tears it down. Grid contents are compared with the delivered CSV sources by joining the
 * chosen fields of each row with |, and columns are found by the field name the model reports
 * rather than by position. Edits are checked by opening the shared archive afresh with
 * ArchiveTables, so they must already be saved. The last test installs both windows in the main
 * window, allows only one open at a time and hides the commands in English.
 */
#include "../addressbook/addrfixture.h"
#include "language/languagefile.h"
#include "language/localize.h"
#include "language/messages.h"
#include "reference/referenceinstall.h"
#include "reference/tcomtelfrm.h"
#include "reference/tzipcodefrm.h"
#include "referencesources.h"
#include "shell/mainform.h"
#include "shell/session.h"
#include "storage/datasetmodel.h"
#include "storage/secrets.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

// The rows of a delivered source, each as its fields' values joined by "|".
QStringList sourceLines(const QString &entry, const QStringList &fields)
{
    QStringList lines;
    // Rows keep the source's order, and windowsShowWhatTheArchiveHolds expects the grid to show
    // that same order.
    for (const auto &row : sourceRows(entry)) {
        QStringList values;
        for (const QString &field : fields)
            values << row.value(field);
        lines << values.join(u'|');
    }
    return lines;
}

// Returns the column whose model reports field in FieldNameRole, or -1 when none does.
int columnOf(const QTableView *grid, const QString &field)
{
    const QAbstractItemModel *model = grid->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal, TDataSetModel::FieldNameRole).toString() == field)
            return column;
    }
    return -1;
}

// What the grid shows, row by row: the fields' texts joined by "|".
QStringList gridLines(const QTableView *grid, const QStringList &fields)
{
    QStringList lines;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        QStringList values;
        for (const QString &field : fields)
            values << grid->model()->index(row, columnOf(grid, field)).data().toString();
        lines << values.join(u'|');
    }
    return lines;
}

QStringList gridColumn(const QTableView *grid, const QString &field)
{
    // One field per line, so each line is just that field's text.
    return gridLines(grid, { field });
}

QStringList captions(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// Types as a keyboard with an input method would: each character a key press carrying it.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The event carries no key code, only the text, so the widget must take the character from
        // the text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

void clickItem(QListWidget *list, const QString &caption)
{
    const QList<QListWidgetItem *> found = list->findItems(caption, Qt::MatchExactly);
    // The caption must name exactly one item.
    QVERIFY2(found.size() == 1, qPrintable(caption));
    // Clicks the centre of the item's rectangle in the viewport, where list items are drawn.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Fields compared between the place grid and the zipcode source.
const QStringList PlaceFields = { u"Nation"_s, u"Area"_s, u"Province"_s, u"Zone"_s, u"city"_s, u"CityAlias"_s,
    u"TelZip"_s, u"PostZip"_s };

} // namespace

// The postal-code and telephone-number windows, driven as a user would.
class TstReferenceWindows : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The language is chosen before any window is built, so windows localize in Chinese.
        useLanguage(ChineseLanguage);
        fixture = std::make_unique<AddrFixture>();
    }

    void cleanup()
    {
        // Windows go before the fixture whose data they show.
        zipWindow.reset();
        telWindow.reset();
        setMessageHandlers({}, {});
        fixture.reset();
    }

    void windowsShowWhatTheArchiveHolds()
    {
        openZipWindow();
        // The grid lists exactly the delivered rows, in the same order and with the same texts.
        QCOMPARE(gridLines(zipWindow->grid(), PlaceFields), sourceLines(u"zipcode"_s, PlaceFields));
        // All 34 provinces are listed, and the zone list stays hidden until a province with zones
        // is picked.
        QCOMPARE(captions(zipWindow->provinceList()).size(), 34);
        QVERIFY(zipWindow->zoneList()->isHidden());
        const QStringList telFields = { u"No"_s, u"Usage"_s, u"TelNo"_s };
        openTelWindow();
        QCOMPARE(gridLines(telWindow->grid(), telFields), sourceLines(u"ComTel"_s, telFields));
    }

    void filterBoxes_data()
    {
        QTest::addColumn<QStringList>("boxes"); // initials, name, postal code, area code
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("shown");

        // 100080 lists the whole hundred 100000 to 100099 from addPlaces, leaving out 099999,
        // 100100 and 101000.
        QTest::newRow("postal code: its hundred codes") << QStringList { {}, {}, u"100080"_s,
            {} } << u"PostZip"_s << QStringList { u"100000"_s, u"100080"_s, u"100099"_s };
        QTest::newRow("part of the name")
            << QStringList { {}, u"海淀"_s, {}, {} } << u"city"_s << QStringList { u"海淀区"_s };
        // A quote, an underscore and a percent sign are matched as plain characters. 甲_乙 finds
        // 甲_乙村 but not 甲丙乙村, and % finds only 百分%之村.
        QTest::newRow("a quote in the name")
            << QStringList { {}, u"O'B"_s, {}, {} } << u"city"_s << QStringList { u"O'Brien镇"_s };
        QTest::newRow("underscore is no wildcard")
            << QStringList { {}, u"甲_乙"_s, {}, {} } << u"city"_s << QStringList { u"甲_乙村"_s };
        QTest::newRow("percent is no wildcard")
            << QStringList { {}, u"%"_s, {}, {} } << u"city"_s << QStringList { u"百分%之村"_s };
        // Boxes narrow together: the initials bj and the name 北京 leave only 北京市.
        QTest::newRow("initials and name together")
            << QStringList { u"bj"_s, u"北京"_s, {}, {} } << u"city"_s << QStringList { u"北京市"_s };
        QTest::newRow("area code and name")
            << QStringList { {}, u"石家庄"_s, {}, u"0311"_s } << u"city"_s << QStringList { u"石家庄市"_s };
        QTest::newRow("nothing matches")
            << QStringList { {}, u"没有这个地方"_s, {}, {} } << u"city"_s << QStringList {};
    }

    void filterBoxes()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, field);
        QFETCH(QStringList, shown);
        addPlaces();
        openZipWindow();
        typeFilter(boxes);
        QCOMPARE(gridColumn(zipWindow->grid(), field), shown);
    }

    void initialsFindBeijingWithoutLetterCase()
    {
        openZipWindow();
        typeFilter({ u"bj"_s, {}, {}, {} });
        const QStringList cities = gridColumn(zipWindow->grid(), u"city"_s);
        QVERIFY(cities.contains(u"北京市"_s));
        // Lower-case bj matches aliases stored as BJ, and every row shown has that alias.
        QCOMPARE(gridColumn(zipWindow->grid(), u"CityAlias"_s), QStringList(cities.size(), u"BJ"_s));
    }

    void areaCodeListsItsPlaces()
    {
        openZipWindow();
        typeFilter({ {}, {}, {}, u"010"_s });
        const QStringList provinces = gridColumn(zipWindow->grid(), u"Province"_s);
        QCOMPARE(provinces.size(), 17); // the city and its sixteen districts
        QCOMPARE(provinces, QStringList(17, u"北京"_s));
    }

    void emptyBoxesListEverything()
    {
        addPlaces();
        openZipWindow();
        // Row count with no filter, taken before typing.
        const int all = zipWindow->grid()->model()->rowCount();
        typeFilter({ {}, u"海淀"_s, {}, {} });
        QCOMPARE(zipWindow->grid()->model()->rowCount(), 1);
        // Reset only clears the four boxes; the grid lists everything again only after the query
        // is run.
        QTest::mouseClick(zipWindow->findChild<QPushButton *>(u"btnReset"_s), Qt::LeftButton);
        for (const char *name : { "CityAlias", "CityName", "PostZip", "TelZip" })
            QVERIFY(zipWindow->findChild<QLineEdit *>(QString::fromLatin1(name))->text().isEmpty());
        QTest::mouseClick(zipWindow->findChild<QPushButton *>(u"btnQry"_s), Qt::LeftButton);
        QCOMPARE(zipWindow->grid()->model()->rowCount(), all);
    }

    void provincesAndTheirSubAreas()
    {
        openZipWindow();
        // A province without zones, such as 北京, leaves the zone list hidden and shows its 17
        // places.
        clickItem(zipWindow->provinceList(), u"北京"_s);
        QVERIFY(zipWindow->zoneList()->isHidden());
        QCOMPARE(gridColumn(zipWindow->grid(), u"Province"_s), QStringList(17, u"北京"_s));

        clickItem(zipWindow->provinceList(), u"河北"_s);
        // 河北 has zones, so the zone list appears, led by 石家庄; picking 保定 narrows the grid to that
        // zone.
        QVERIFY(zipWindow->zoneList()->isVisible());
        const QStringList zones = captions(zipWindow->zoneList());
        QCOMPARE(zones.size(), 11);
        QCOMPARE(zones.first(), u"石家庄"_s);
        clickItem(zipWindow->zoneList(), u"保定"_s);
        const QStringList shown = gridColumn(zipWindow->grid(), u"Zone"_s);
        QVERIFY(shown.size() > 20);
        QCOMPARE(shown, QStringList(shown.size(), u"保定"_s));
        QVERIFY(gridColumn(zipWindow->grid(), u"city"_s).contains(u"保定市"_s));
    }

    void regionThenBesideShowsEveryProvince()
    {
        openZipWindow();
        QListWidget *regions = zipWindow->regionList();
        QCOMPARE(captions(regions),
            QStringList({ u"华北"_s, u"华中"_s, u"华东"_s, u"华南"_s, u"东北"_s, u"西北"_s, u"西南"_s }));
        clickItem(regions, u"华北"_s);
        QCOMPARE(captions(zipWindow->provinceList()),
            QStringList({ u"北京"_s, u"天津"_s, u"河北"_s, u"山西"_s, u"内蒙古"_s }));
        const QStringList areas = gridColumn(zipWindow->grid(), u"Area"_s);
        QCOMPARE(areas, QStringList(areas.size(), u"华北"_s));

        // A point just right of the last region's item, where no item lies, clears the selection
        // and brings back every province and place.
        const QRect last = regions->visualItemRect(regions->item(regions->count() - 1));
        QTest::mouseClick(
            regions->viewport(), Qt::LeftButton, {}, QPoint(last.right() + 4, last.center().y()));
        QVERIFY(regions->selectedItems().isEmpty());
        QCOMPARE(captions(zipWindow->provinceList()).size(), 34);
        QCOMPARE(zipWindow->grid()->model()->rowCount(), sourceLines(u"zipcode"_s, PlaceFields).size());
    }

    void editsGoIntoTheSharedArchive()
    {
        // A file of that name in the working folder is none of the window's business.
        const QString loose = fixture->dir.filePath(u"zipcode"_s);
        QFile file(loose);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        openZipWindow();
        typeFilter({ {}, u"海淀"_s, {}, {} });
        QTableView *grid = zipWindow->grid();
        const QModelIndex cell = grid->model()->index(0, columnOf(grid, u"PostZip"_s));
        grid->setCurrentIndex(cell);
        // F2 opens the editor, which takes focus, so the text goes to whatever widget has focus
        // afterwards.
        QTest::keyClick(grid, Qt::Key_F2);
        typeText(QApplication::focusWidget(), u"100080"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(cell.data().toString(), u"100080"_s);

        // Saved at once, while the window is still open.
        QCOMPARE(archivedPostZip(u"海淀区"_s), u"100080"_s);
        zipWindow->close();
        // Closing the window leaves the loose file in place and the saved code in the archive.
        QVERIFY(QFileInfo::exists(loose));
        QCOMPARE(archivedPostZip(u"海淀区"_s), u"100080"_s);
    }

    void newAndDeletedNumbersAreSaved()
    {
        QStringList asked;
        // Records each question and answers yes, so the delete goes ahead.
        setMessageHandlers({}, [&asked](const QString &, const QString &text) {
            asked << text;
            return true;
        });
        openTelWindow();
        QTableView *grid = telWindow->grid();
        const int before = grid->model()->rowCount();
        telWindow->findChild<QAction *>(u"btnNew"_s)->trigger();
        QCOMPARE(grid->model()->rowCount(), before + 1);
        // The new row is numbered one past the previous count: with 5 rows before, it gets No 6.
        QCOMPARE(grid->model()->index(before, columnOf(grid, u"No"_s)).data().toString(),
            QString::number(before + 1));
        // The new row's usage is being edited.
        typeText(QApplication::focusWidget(), u"我的医生"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The delegate commits a typed Enter once events are processed.
        QTRY_COMPARE(archivedUsages().last(), u"我的医生"_s);

        // Row 0 is the number 110 with the usage 报警; the question must name it, and the archive
        // must lose it.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        telWindow->findChild<QAction *>(u"btnDel"_s)->trigger();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains(u"110"_s));
        QCOMPARE(grid->model()->rowCount(), before);
        QVERIFY(!archivedUsages().contains(u"报警"_s));
    }

    void overlongTextIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // Nine characters fit the field exactly and ten are one too many, so the limit is tested
        // from both sides.
        QTest::newRow("as long as the field") << u"九个字的用途说明文"_s << true;
        QTest::newRow("one character longer") << u"十个字的用途说明文字"_s << false;
    }

    void overlongTextIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        openTelWindow();
        QStringList refused;
        QObject listening;
        // Collects each rejection's message key and field caption; the connection ends when
        // listening is destroyed at the end of the test.
        connect(fixture->data->ComTel, &TGnTbl::inputRejected, &listening,
            [&refused](const QString &key, const QString &tail) { refused << key + u':' + tail; });
        QTableView *grid = telWindow->grid();
        const QModelIndex usage = grid->model()->index(0, columnOf(grid, u"Usage"_s));
        grid->setCurrentIndex(usage);
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(
            QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier); // typing replaces the old text
        typeText(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // A refused text raises one rejection naming the caption 用途, and the archive keeps the old
        // usage 报警.
        QTRY_COMPARE(refused, taken ? QStringList() : QStringList { u"AddrFieldTooLong:用途"_s });
        QTRY_COMPARE(archivedUsages().first(), taken ? typed : u"报警"_s);
    }

    void everyCaptionIsInBothLanguages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << u"English.ini"_s;
        QTest::newRow("Chinese") << u"中文(中国).ini"_s;
    }

    void everyCaptionIsInBothLanguages()
    {
        QFETCH(QString, file);
        LanguageFile language;
        QVERIFY(language.load(QStringLiteral(ORLIPANE_LANGUAGE_DIR "/") + file));
        openZipWindow();
        openTelWindow();
        for (QWidget *window :
            { static_cast<QWidget *>(zipWindow.get()), static_cast<QWidget *>(telWindow.get()) }) {
            // Every caption key the windows use must be present in the file.
            QCOMPARE(missingLanguageKeys(window, language), QStringList());
            applyLanguageFile(window, language);
            // Only the English file is checked for texts left in another script.
            if (file == u"English.ini")
                QCOMPARE(wrongScriptTexts(window, language), QStringList());
        }
        // The grid's column headers are also taken from the file, under the key shown.
        QCOMPARE(zipWindow->grid()
                     ->model()
                     ->headerData(columnOf(zipWindow->grid(), u"city"_s), Qt::Horizontal)
                     .toString(),
            language.value(u"ZipCodeFrm", u"city.c"));
    }

    void modulesOfTheMainWindowInChinese()
    {
        // The application folder takes a trailing slash here, as the archive password paths do
        // elsewhere.
        setAppDir(fixture->dir.path() + u'/');
        Session::makeWorkingFolders(AppDir(), QDate::currentDate());
        TMainForm main(*fixture->data);
        installReferenceWindows(main, *fixture->data);
        main.resize(1280, 800);
        main.show();
        QAction *zipCommand = main.findChild<QAction *>(u"mnZipCode"_s);
        QVERIFY(zipCommand->isVisible() && zipCommand->isEnabled());
        zipCommand->trigger();
        // The command opens the window as the main window's ZipCode module.
        auto *zip = qobject_cast<TZipCodeFrm *>(main.moduleWindow(TMainForm::Module::ZipCode));
        QVERIFY(zip);
        QCOMPARE(zip->windowTitle(), u"邮政编码与电话区号"_s);
        // The QPointer becomes null once the tool bar is destroyed, and that is how the switch to
        // the other module is detected below.
        QPointer<QToolBar> bar = zip->toolBar();
        // The module's tool bar is placed in the main window rather than in the module window.
        QCOMPARE(bar->parentWidget(), &main);
        clickItem(zip->provinceList(), u"河北"_s);
        QApplication::processEvents(); // the layout takes the captions' widths
        const QString path = QCoreApplication::applicationDirPath() + u"/zipcode-zh.png"_s;
        QVERIFY(main.grab().save(path));
        qInfo("screenshot: %s", qPrintable(path));

        // One module window at a time: the numbers replace the postal codes.
        main.findChild<QAction *>(u"mnComTel"_s)->trigger();
        // Opening telephone numbers destroys the postal-code window's tool bar; QTRY waits for the
        // deferred deletion.
        QTRY_VERIFY(!bar);
        auto *tel = qobject_cast<TComTelFrm *>(main.moduleWindow(TMainForm::Module::ComTel));
        QVERIFY(tel);
        QCOMPARE(tel->toolBar()->parentWidget(), &main);
        QApplication::processEvents();
        const QString telPath = QCoreApplication::applicationDirPath() + u"/comtel-zh.png"_s;
        QVERIFY(main.grab().save(telPath));
        qInfo("screenshot: %s", qPrintable(telPath));
        tel->findChild<QAction *>(u"btnReturn"_s)->trigger();
        // Return closes the module, which leaves no subwindow in the MDI area.
        QTRY_VERIFY(main.mdiArea()->subWindowList().isEmpty());

        // The commands are for a Chinese interface only.
        useLanguage(EnglishLanguage);
        main.Button2Click();
        QVERIFY(!zipCommand->isVisible());
        QVERIFY(!main.findChild<QAction *>(u"mnComTel"_s)->isVisible());
    }

private:
    // Places with postal codes and names that test the filter; the delivery has no postal codes.
    void addPlaces() const
    {
        // Rows are written and the table is closed, so windows opened afterwards read them from
        // the archive.
        TGnTbl *places = fixture->data->ZipCode;
        QVERIFY(places->Open());
        const QStringList rows
            = { u"099999|甲村"_s, u"100000|乙村"_s, u"100080|丙村"_s, u"100099|丁村"_s, u"100100|戊村"_s,
                  u"101000|己村"_s, u"|O'Brien镇"_s, u"|甲_乙村"_s, u"|甲丙乙村"_s, u"|百分%之村"_s };
        for (const QString &row : rows) {
            // Splits each row at | into a postal code and a name; rows starting with | get an
            // empty code.
            const QStringList values = row.split(u'|');
            QVERIFY(places->append());
            QVERIFY(places->setValue(u"Province", u"测试"_s));
            QVERIFY(places->setValue(u"PostZip", values[0]));
            QVERIFY(places->setValue(u"city", values[1]));
            QVERIFY(places->post());
        }
        QVERIFY(places->Close());
    }

    void openZipWindow()
    {
        zipWindow = std::make_unique<TZipCodeFrm>(*fixture->data, nullptr);
        LocalizeForm(zipWindow.get());
        zipWindow->resize(1280, 800);
        zipWindow->show();
        // Waits until the window is exposed, so clicks and keys reach it.
        QVERIFY(QTest::qWaitForWindowExposed(zipWindow.get()));
    }

    void openTelWindow()
    {
        telWindow = std::make_unique<TComTelFrm>(*fixture->data, nullptr);
        LocalizeForm(telWindow.get());
        telWindow->resize(800, 600);
        telWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(telWindow.get()));
    }

    // Types into the four boxes, Enter moving from one to the next and then pressing Filter.
    void typeFilter(const QStringList &boxes) const
    {
        auto *first = zipWindow->findChild<QLineEdit *>(u"CityAlias"_s);
        first->setFocus();
        QCOMPARE(QApplication::focusWidget(), first);
        const char *names[] = { "CityAlias", "CityName", "PostZip", "TelZip" };
        for (int i = 0; i < 4; ++i) {
            // Each box is found through focus rather than by name, which checks that Enter moves
            // the focus in the right order.
            auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(box);
            QCOMPARE(box->objectName(), QString::fromLatin1(names[i]));
            // Clearing first makes the typed text the whole filter.
            box->clear();
            // value(i) gives empty text for a shorter list, so the missing boxes stay empty.
            typeText(box, boxes.value(i));
            QTest::keyClick(box, Qt::Key_Return);
        }
        // After the fourth box, Enter moves the focus to the Filter button, and the next Enter
        // presses it.
        QCOMPARE(QApplication::focusWidget()->objectName(), u"btnQry"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    [[nodiscard]] QString archivedPostZip(const QString &city) const
    {
        // Opens a new ArchiveTables on each call, so the result comes from what is saved and not
        // from the window's open table.
        ArchiveTables tables(fixture->dir.filePath(u"dat/public"_s),
            Secrets::sharedArchivePassword(fixture->dir.path() + u'/'));
        TGnTbl *places = tables.open(u"zipcode"_s, u"ZipCode");
        // Returns (not found) when the table cannot be opened or the city is not in it.
        return places && places->locate(u"city"_s, city) ? places->text(u"PostZip") : u"(not found)"_s;
    }

    [[nodiscard]] QStringList archivedUsages() const
    {
        ArchiveTables tables(fixture->dir.filePath(u"dat/public"_s),
            Secrets::sharedArchivePassword(fixture->dir.path() + u'/'));
        TGnTbl *numbers = tables.open(u"ComTel"_s, u"ComTel");
        QStringList usages;
        // Reads the usages in table order, or none when the table cannot be opened.
        for (bool more = numbers && numbers->first(); more; more = numbers->next())
            usages << numbers->text(u"Usage");
        return usages;
    }

    std::unique_ptr<AddrFixture> fixture;
    std::unique_ptr<TZipCodeFrm> zipWindow;
    std::unique_ptr<TComTelFrm> telWindow;
};

QTEST_MAIN(TstReferenceWindows)
#include "tst_referencewindows.moc"
