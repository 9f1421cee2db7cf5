/*
 * Tests how the contact table is built from a user's field list. CreateAddrBookFromUAddrFld copies
 * the current language's template list into the user's archive when the user has none, then gives
 * the contact table one field per usable row of the user's list. Each test picks a language before
 * building its AddrFixture, because the fixture reads the shared archive and logs a user in. A
 * later logIn closes the user tables so the table can be built again. changeRow edits and saves
 * one row of the user's list, and it must run before CreateAddrBookFromUAddrFld for the edit to
 * reach the contact table.
 */
#include "addrfixture.h"

#include "addressbook/addrfldsetup.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>

class TestAddrBookSetup : public QObject
{
    Q_OBJECT

private slots:
    void newUserGetsTheTemplate_data();
    void newUserGetsTheTemplate();
    void languagesKeepTheirOwnLists();
    void storedTableKeepsItsStructure();
    void unsafeNamesAreRefused_data();
    void unsafeNamesAreRefused();
    void listWithoutUsableRows();
    void refusals();
    void nameAndTypeAreReadOnly();

private:
    // Sets a field of the user's list row that names `field`, and saves the list.
    static void changeRow(Tdm &data, const QString &field, QStringView column, const QVariant &value)
    {
        // A failed locate stops the helper here, so a row other than the one named `field` is
        // never changed.
        QVERIFY(data.UAddrFld->locate(QStringLiteral("Name"), field));
        QVERIFY(data.UAddrFld->setValue(column, value));
        // The list is saved so that the next build, and any later login, reads the changed row.
        QVERIFY(data.UAddrFld->Save());
    }
};

void TestAddrBookSetup::newUserGetsTheTemplate_data()
{
    // Each language names its template entry in the shared archive and the entry of the user's
    // copy; the English entries end in "en".
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("templateEntry");
    QTest::addColumn<QString>("userEntry");
    QTest::newRow("Chinese") << ChineseLanguage << "AddrFld" << "uAddrFld";
    QTest::newRow("English") << EnglishLanguage << "AddrFlden" << "uAddrFlden";
}

void TestAddrBookSetup::newUserGetsTheTemplate()
{
    QFETCH(QString, language);
    QFETCH(QString, templateEntry);
    QFETCH(QString, userEntry);
    useLanguage(language);
    AddrFixture fixture;
    Tdm &data = *fixture.data;
    QByteArray before;
    // The template's stored bytes are kept here so the end of the test can show that building the
    // user's copy left the template entry untouched.
    QVERIFY(!data.db->readEntry(templateEntry, &before).isError());

    QVERIFY(CreateAddrBookFromUAddrFld(data));

    // The template table is read from the shared archive `db` under its own name, while the user's
    // list carries the user entry's name.
    QCOMPARE(data.AddrFld->fileName(), templateEntry);
    QCOMPARE(data.UAddrFld->fileName(), userEntry);
    QCOMPARE(data.AddrFld->database(), data.db);
    QVERIFY(data.UAddrFld->recordCount() > 40);
    const QStringList columns{"FldNo", "Name", "align", "type", "len", "Input", "Sort", "List", "Title"};
    // The copy matches the template column by column and row by row, compared as the joined texts
    // that rowTexts gives in table order.
    QCOMPARE(rowTexts(data.UAddrFld, columns), rowTexts(data.AddrFld, columns));
    // The contact table has one field per row of the list, "name" first, and it starts with no
    // contacts.
    QCOMPARE(data.AddrBook->fields().size(), data.UAddrFld->recordCount());
    QCOMPARE(data.AddrBook->fields().first().name, "name");
    QVERIFY(data.AddrBook->isEmpty());

    // The copy lives in the user's archive; the template is as it was.
    QStringList userEntries;
    QVERIFY(!data.UserDB->entryNames(&userEntries).isError());
    QVERIFY(userEntries.contains(userEntry));
    QVERIFY(data.AddrFld->Close());
    QByteArray after;
    QVERIFY(!data.db->readEntry(templateEntry, &after).isError());
    QCOMPARE(after, before);
}

// The Chinese list is edited, the same user then switches to English and gets the English
// template's own title "Name", and on the switch back the edited Chinese title is still there.
void TestAddrBookSetup::languagesKeepTheirOwnLists()
{
    useLanguage(ChineseLanguage);
    AddrFixture fixture;
    Tdm &data = *fixture.data;
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    changeRow(data, QStringLiteral("name"), u"Title", QStringLiteral("全名"));

    useLanguage(EnglishLanguage);
    // logIn closes the open contact table; without it a second build is refused, as refusals
    // shows.
    fixture.logIn(QStringLiteral("user"));
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    QCOMPARE(data.UAddrFld->fileName(), "uAddrFlden");
    QVERIFY(data.UAddrFld->locate(QStringLiteral("Name"), QStringLiteral("name")));
    QCOMPARE(data.UAddrFld->text(u"Title"), "Name");

    useLanguage(ChineseLanguage);
    fixture.logIn(QStringLiteral("user"));
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    QVERIFY(data.UAddrFld->locate(QStringLiteral("Name"), QStringLiteral("name")));
    QCOMPARE(data.UAddrFld->text(u"Title"), "全名"); // no second copy over the user's own list
}

// The width of "name" is taken from the list only while the user has no stored contact table; once
// a table is saved, its own width wins.
void TestAddrBookSetup::storedTableKeepsItsStructure()
{
    useLanguage(EnglishLanguage);
    AddrFixture fixture;
    Tdm &data = *fixture.data;
    // SetAddrFld readies the user's list so that a row can be changed before the contact table is
    // built from it.
    QVERIFY(SetAddrFld(data));
    changeRow(data, QStringLiteral("name"), u"len", 20);
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    QCOMPARE(data.AddrBook->fields().first().size, 20);
    QVERIFY(data.AddrBook->append());
    QVERIFY(data.AddrBook->setValue(u"name", QStringLiteral("Alexandra Fitzgerald")));
    // Saving stores the table with its 20-character name field in the user's archive.
    QVERIFY(data.AddrBook->Save());

    fixture.logIn(QStringLiteral("user"));
    QVERIFY(SetAddrFld(data));
    changeRow(data, QStringLiteral("name"), u"len", 30);
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    QCOMPARE(data.AddrBook->fields().first().size, 20);
    QCOMPARE(data.AddrBook->recordCount(), 1);
    // The stored width of 20 cuts the 26-character text to its first 20 characters: "Alexandra"
    // (9), a blank (1) and "Fitzgerald" (10).
    QVERIFY(data.AddrBook->setValue(u"name", QStringLiteral("Alexandra Fitzgerald-Smith")));
    QCOMPARE(data.AddrBook->text(u"name"), "Alexandra Fitzgerald");

    // A user whose table was never stored gets the new width.
    fixture.logIn(QStringLiteral("other"));
    QVERIFY(SetAddrFld(data));
    changeRow(data, QStringLiteral("name"), u"len", 30);
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    QCOMPARE(data.AddrBook->fields().first().size, 30);
}

void TestAddrBookSetup::unsafeNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    // Each name holds something the builder refuses in a field name: a double quote, an
    // apostrophe, a blank or a double dash.
    QTest::newRow("quote") << "x\" TEXT); DROP TABLE \"Task";
    QTest::newRow("apostrophe") << "o'neil";
    QTest::newRow("blank") << "home tel";
    QTest::newRow("comment") << "a--b";
}

void TestAddrBookSetup::unsafeNamesAreRefused()
{
    QFETCH(QString, name);
    useLanguage(EnglishLanguage);
    AddrFixture fixture;
    Tdm &data = *fixture.data;
    QVERIFY(SetAddrFld(data));
    // `rows` is the size of the list before the bad row is appended; the new row's FldNo follows
    // it.
    const int rows = data.UAddrFld->recordCount();
    QVERIFY(data.UAddrFld->append());
    QVERIFY(data.UAddrFld->setValue(u"FldNo", rows + 1));
    QVERIFY(data.UAddrFld->setValue(u"Name", name));
    QVERIFY(data.UAddrFld->setValue(u"type", QStringLiteral("Text")));
    QVERIFY(data.UAddrFld->setValue(u"len", 20));
    QVERIFY(data.UAddrFld->Save());

    // ignoreMessage hides the builder's warning about the refused row, and it fails the test if
    // that warning never comes.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("row 43 .* gives no field: its name")));
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    // The refused row gives no field, yet the build still succeeds with a field for every other
    // row.
    QCOMPARE(data.AddrBook->fields().size(), rows);
    QCOMPARE(data.AddrBook->fieldIndex(name), -1);
    QVERIFY(data.Task->Open()); // the data module's other tables are untouched
    // Appending and posting a task shows that the Task table still works after the build.
    QVERIFY(data.Task->append());
    QVERIFY(data.Task->post());
}

// Every row of the list gets an unknown type, so no row yields a field and the build fails.
void TestAddrBookSetup::listWithoutUsableRows()
{
    useLanguage(EnglishLanguage);
    AddrFixture fixture;
    Tdm &data = *fixture.data;
    QVERIFY(SetAddrFld(data));
    for (bool more = data.UAddrFld->first(); more; more = data.UAddrFld->next())
        QVERIFY(data.UAddrFld->setValue(u"type", QStringLiteral("????")) && data.UAddrFld->post());
    QVERIFY(data.UAddrFld->Save());

    // The rule mutes the builder's warning for every row; it is cleared straight after so that
    // later tests log again.
    QLoggingCategory::setFilterRules(QStringLiteral("orlipane.addressbook.warning=false"));
    QVERIFY(!CreateAddrBookFromUAddrFld(data));
    QLoggingCategory::setFilterRules({});
    // After the failure the contact table stays closed, and its last error names the missing
    // fields.
    QVERIFY(!data.AddrBook->isActive());
    QCOMPARE(data.AddrBook->lastError().kind, StoreError::NoFields);
}

void TestAddrBookSetup::refusals()
{
    useLanguage(EnglishLanguage);
    AddrFixture fixture;
    Tdm &data = *fixture.data;
    QVERIFY(CreateAddrBookFromUAddrFld(data));
    // An open contact table belongs to the archive it was read from.
    QVERIFY(!CreateAddrBookFromUAddrFld(data));
    QVERIFY(data.AddrBook->isActive());

    // Before anyone has logged in there is no user archive to read the list from.
    data.closeUserTables();
    data.UserDB->setDatabaseFile(QStringLiteral("Default"));
    QVERIFY(!SetAddrFld(data));
    QVERIFY(!CreateAddrBookFromUAddrFld(data));
    QVERIFY(!data.AddrBook->isActive());
}

// Name and type cannot be changed through setText. Each refusal is reported through inputRejected,
// while Title can still be changed.
void TestAddrBookSetup::nameAndTypeAreReadOnly()
{
    useLanguage(EnglishLanguage);
    AddrFixture fixture;
    Tdm &data = *fixture.data;
    QVERIFY(SetAddrFld(data));
    // The spy is attached before the edits so that it counts both refusals.
    QSignalSpy refused(&data, &Tdm::inputRejected);
    QVERIFY(data.UAddrFld->first());
    const QString name = data.UAddrFld->text(u"Name");

    QVERIFY(!data.UAddrFld->setText(u"Name", QStringLiteral("other")));
    QVERIFY(!data.UAddrFld->setText(u"type", QStringLiteral("Date")));
    QCOMPARE(refused.size(), 2);
    // The first argument of the first signal is the reason for the refusal.
    QCOMPARE(refused.first().first().toString(), "FieldIsReadOnly");
    QVERIFY(data.UAddrFld->setText(u"Title", QStringLiteral("Full name")));
    QVERIFY(data.UAddrFld->post());
    // After post, Name still holds the value read before, so the refused text was not stored.
    QCOMPARE(data.UAddrFld->text(u"Name"), name);
    QCOMPARE(data.UAddrFld->text(u"Title"), "Full name");
}

// The tests need no widgets, so the test main builds no GUI application.
QTEST_GUILESS_MAIN(TestAddrBookSetup)
#include "tst_addrbooksetup.moc"
