/*
 * Checks the address book's field-list helpers against a throwaway table. It covers how type words
 * map to field kinds in each language, how list rows become contact field definitions, how grid
 * cells of the list show their values, and how rows are moved and renumbered. Each test builds its
 * own ListFixture, fills it from "number name type len" strings, and reads back either number/name
 * pairs or the built ContactFields. init switches to English before every test function, so rows
 * that need Chinese switch it themselves.
 */
#include "addrfixture.h"

#include "addressbook/contactfields.h"
#include "addressbook/contactfieldtype.h"
#include "addressbook/fieldgridtext.h"
#include "addressbook/fieldlistorder.h"

// A field list of its own, in an archive of its own, ordered by number.
struct ListFixture
{
    // Members are built in declaration order, so dir must come before archive, which takes its
    // path from it, and archive before list. Destruction runs in reverse, so the archive closes
    // before the directory is removed.
    QTemporaryDir dir;
    ArchiveTables archive{dir.filePath(QStringLiteral("user")), QStringLiteral("x")};
    // Every fixture has its own temporary directory, so no test sees rows that another test
    // posted.
    TGnTbl *list = archive.open(QStringLiteral("uAddrFlden"), u"UAddrFld");

    // Indexing by FldNo makes the list's row order follow the field numbers instead of the order
    // of posting, which fieldsFollowTheNumbers and the "stored backwards" move rows rely on.
    ListFixture() { list->setIndexFieldNames(QStringLiteral("FldNo")); }

    // Each row "number name type len".
    void add(const QStringList &rows) const
    {
        for (const QString &row : rows) {
            // QStringList::value gives an empty string for a missing part, so a short row such as
            // "3 c Text" posts an empty len.
            const QStringList parts = row.split(u' ');
            list->append();
            list->setValue(u"FldNo", parts.value(0));
            list->setValue(u"Name", parts.value(1).replace(u'_', u' ')); // "_" in a row stands for a blank
            list->setValue(u"type", parts.value(2));
            list->setValue(u"len", parts.value(3));
            // Title keeps the unreplaced part, underscores included.
            list->setValue(u"Title", parts.value(1));
            list->post();
        }
    }

    // Yields one "FldNo Name" text per row in index order, for example {"1 a", "2 b"}.
    [[nodiscard]] QStringList numbersAndNames() const { return rowTexts(list, {"FldNo", "Name"}); }
};

class TestFieldList : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so a row that switched to Chinese cannot leak into the next
    // function.
    void init() { useLanguage(EnglishLanguage); }

    void typeWords_data();
    void typeWords();
    void contactFields_data();
    void contactFields();
    void fieldsFollowTheNumbers();
    void gridText_data();
    void gridText();
    void moves_data();
    void moves();
    void renumbering_data();
    void renumbering();
};

void TestFieldList::typeWords_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("kind"); // -1: none

    // Taken together, the rows show that English accepts the Chinese type words as well, Chinese
    // does not accept the English ones, and matching is case-sensitive.
    QTest::newRow("English text") << EnglishLanguage << "Text" << int(ContactFieldKind::String);
    QTest::newRow("Chinese text word in English")
        << EnglishLanguage << "字符" << int(ContactFieldKind::String);
    QTest::newRow("English date") << EnglishLanguage << "Date" << int(ContactFieldKind::Date);
    QTest::newRow("Chinese date word in English") << EnglishLanguage << "日期" << int(ContactFieldKind::Date);
    QTest::newRow("English picture") << EnglishLanguage << "Pic" << int(ContactFieldKind::Picture);
    QTest::newRow("English memo") << EnglishLanguage << "Memo" << int(ContactFieldKind::Memo);
    QTest::newRow("Chinese boolean word in English")
        << EnglishLanguage << "逻辑" << int(ContactFieldKind::Boolean);
    QTest::newRow("Chinese text") << ChineseLanguage << "字符" << int(ContactFieldKind::String);
    QTest::newRow("English word in Chinese") << ChineseLanguage << "Text" << -1;
    QTest::newRow("letter case counts") << EnglishLanguage << "text" << -1;
    QTest::newRow("unknown") << EnglishLanguage << "数字" << -1;
    QTest::newRow("empty") << EnglishLanguage << "" << -1;
}

void TestFieldList::typeWords()
{
    QFETCH(QString, language);
    QFETCH(QString, word);
    QFETCH(int, kind);
    useLanguage(language);
    const std::optional<ContactFieldKind> found = contactFieldKind(word);
    // An empty optional is compared as -1, which matches the "none" value in the data column.
    QCOMPARE(found ? int(*found) : -1, kind);
}

void TestFieldList::contactFields_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("fields"); // "name type size"
    // Counts the rows that produce no field.
    QTest::addColumn<int>("skipped");

    // Each supported kind is shown once; "Bool" gives boolean and the Chinese type word gives
    // string.
    QTest::newRow("every kind") << QStringList{"1 name Text 20", "2 BirthDay Date 0", "3 memo Memo 0",
                                               "4 married Bool 0", "5 group 字符 8"}
                                << QStringList{"name string 20", "BirthDay date 0", "memo memo 0",
                                               "married boolean 0", "group string 8"}
                                << 0;
    // A type word with no kind and a picture row are each skipped and counted, while the other
    // rows still yield fields.
    QTest::newRow("unknown type") << QStringList{"1 name Text 20", "2 age Number 4"}
                                  << QStringList{"name string 20"} << 1;
    QTest::newRow("picture") << QStringList{"1 face Pic 0", "2 name Text 20"}
                             << QStringList{"name string 20"} << 1;
    // A name that differs from an earlier one only in letter case is skipped, even with another
    // type, so the first spelling wins and 2 rows are dropped.
    QTest::newRow("letter case makes no other field")
        << QStringList{"1 OTel Text 20", "2 Otel Text 30", "3 hometel Text 20", "4 HomeTel Date 0"}
        << QStringList{"OTel string 20", "hometel string 20"} << 2;
    // add turns the underscores into blanks, so the stored name is " Mobil " and the field comes
    // out trimmed.
    QTest::newRow("blanks around a name") << QStringList{"1 _Mobil_ Text 20"}
                                          << QStringList{"Mobil string 20"} << 0;
    // "na_me" holds a blank after add's replacement; the quote, the third row's punctuation and
    // the leading digit also disqualify a name, so only "ok" remains and 4 are skipped.
    QTest::newRow("names that are no identifiers")
        << QStringList{"1 na_me Text 20", "2 a'b Text 20", "3 x\"_TEXT);DROP_TABLE_\"Task Text 20",
                       "4 9lives Text 20", "5 ok Text 20"}
        << QStringList{"ok string 20"} << 4;
    // A length of 0, a negative length and a missing (empty) length all leave a string field
    // without a size, so all three rows are skipped.
    QTest::newRow("string without a length") << QStringList{"1 a Text 0", "2 b Text -5", "3 c Text"}
                                             << QStringList{} << 3;
}

void TestFieldList::contactFields()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, fields);
    QFETCH(int, skipped);
    ListFixture fixture;
    fixture.add(rows);

    const ContactFields built = contactFieldsFromList(*fixture.list);
    QStringList found;
    for (const FieldDef &field : built.fields)
        found << QStringLiteral("%1 %2 %3").arg(field.name, Fields::typeName(field.type)).arg(field.size);
    QCOMPARE(found, fields);
    QCOMPARE(built.skipped.size(), skipped);
}

void TestFieldList::fieldsFollowTheNumbers()
{
    ListFixture fixture;
    // Rows are posted as 3, 1, 2, yet the fields come out a, b, c, so contactFieldsFromList walks
    // the list in FldNo index order.
    fixture.add({"3 c Text 5", "1 a Text 5", "2 b Date 0"});
    const ContactFields built = contactFieldsFromList(*fixture.list);
    QCOMPARE(built.fields.size(), 3);
    QCOMPARE(built.fields[0].name, "a");
    QCOMPARE(built.fields[1].name, "b");
    QCOMPARE(built.fields[2].name, "c");
}

void TestFieldList::gridText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");

    // Only "L" shows Left; any other value, such as "R", shows Centre.
    QTest::newRow("left") << EnglishLanguage << "Alignment" << QVariant("L") << "Left";
    QTest::newRow("centred") << EnglishLanguage << "Alignment" << QVariant("M") << "Centre";
    QTest::newRow("anything else is centred") << EnglishLanguage << "Alignment" << QVariant("R") << "Centre";
    // "Align" is part of the column text and still matches. A title longer than that text, or an
    // empty one, falls through to the default passed as the third argument.
    QTest::newRow("part of the title text") << EnglishLanguage << "Align" << QVariant("L") << "Left";
    QTest::newRow("listed") << EnglishLanguage << "In list" << QVariant(true) << "Yes";
    // A false flag shows an empty cell, not a "No" word.
    QTest::newRow("not listed") << EnglishLanguage << "In list" << QVariant(false) << "";
    QTest::newRow("Chinese listed") << ChineseLanguage << "列表显示" << QVariant(true) << "是";
    QTest::newRow("Chinese left") << ChineseLanguage << "对齐方式" << QVariant("L") << "左对齐";
    QTest::newRow("other column") << EnglishLanguage << "Caption" << QVariant("L") << "as is";
    QTest::newRow("untitled column") << EnglishLanguage << "" << QVariant(true) << "as is";
    QTest::newRow("title longer than the text") << EnglishLanguage << "Alignment of field" << QVariant("L")
                                                << "as is";
}

void TestFieldList::gridText()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    useLanguage(language);
    // "as is" is returned whenever the title names neither the alignment column nor the list
    // column.
    QCOMPARE(fieldGridCellText(title, value, QStringLiteral("as is")), shown);
}

void TestFieldList::moves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("backwards"); // rows stored in the reverse of their order
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QStringList>("order");

    const QStringList unchanged{"1 a", "2 b", "3 c", "4 d"};
    // Moving the first row up or the last row down returns false and leaves every number as it
    // was.
    QTest::newRow("first up") << 0 << true << false << false << unchanged;
    QTest::newRow("last down") << 3 << false << false << false << unchanged;
    // A move swaps the FldNo values of the row and its neighbour, so "third up" and "second down"
    // give the same order.
    QTest::newRow("third up") << 2 << true << false << true << QStringList{"1 a", "2 c", "3 b", "4 d"};
    QTest::newRow("second down") << 1 << false << false << true << QStringList{"1 a", "2 c", "3 b", "4 d"};
    QTest::newRow("last up") << 3 << true << false << true << QStringList{"1 a", "2 b", "3 d", "4 c"};
    QTest::newRow("first down") << 0 << false << false << true << QStringList{"1 b", "2 a", "3 c", "4 d"};
    // With rows posted as d, c, b, a, the index still orders them by FldNo, so moves follow the
    // numbers and not the storage order.
    QTest::newRow("third up, stored backwards") << 2 << true << true << true
                                                << QStringList{"1 a", "2 c", "3 b", "4 d"};
    QTest::newRow("second down, stored backwards") << 1 << false << true << true
                                                   << QStringList{"1 a", "2 c", "3 b", "4 d"};
}

void TestFieldList::moves()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(bool, backwards);
    QFETCH(bool, moved);
    QFETCH(QStringList, order);
    ListFixture fixture;
    QStringList rows{"1 a Text 5", "2 b Text 5", "3 c Text 5", "4 d Text 5"};
    if (backwards)
        std::reverse(rows.begin(), rows.end());
    fixture.add(rows);
    // setRecNo counts positions in the FldNo order, so row 2 is "c" whichever way the rows were
    // posted.
    QVERIFY(fixture.list->setRecNo(row));
    const QString name = fixture.list->text(u"Name");

    // The same call checks the returned flag for both directions; false must also leave the order
    // unchanged.
    QCOMPARE(up ? moveFieldUp(*fixture.list) : moveFieldDown(*fixture.list), moved);
    QCOMPARE(fixture.list->text(u"Name"), name); // the moved row stays current
    QCOMPARE(fixture.numbersAndNames(), order);
}

void TestFieldList::renumbering_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("numbered");

    // Renumbering gives 1..n in the current index order and closes gaps.
    QTest::newRow("gaps") << QStringList{"3 a Text 5", "7 b Text 5", "20 c Text 5"}
                          << QStringList{"1 a", "2 b", "3 c"};
    // Numbers of 12000 and above are brought down to follow on from 1 as well.
    QTest::newRow("numbers above the lift") << QStringList{"5 a Text 5", "12000 b Text 5", "12001 c Text 5"}
                                            << QStringList{"1 a", "2 b", "3 c"};
    // Rows that are already consecutive keep their numbers, and renumberFields still reports
    // success.
    QTest::newRow("already numbered") << QStringList{"1 a Text 5", "2 b Text 5"}
                                      << QStringList{"1 a", "2 b"};
}

void TestFieldList::renumbering()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, numbered);
    ListFixture fixture;
    fixture.add(rows);

    QVERIFY(renumberFields(*fixture.list));
    QCOMPARE(fixture.numbersAndNames(), numbered);
    // Renumbering saves the list.
    QVERIFY(fixture.list->Close());
    // Reopening rereads the table from the archive, so this comparison fails if the new numbers
    // existed only in memory.
    QVERIFY(fixture.list->Open());
    QCOMPARE(fixture.numbersAndNames(), numbered);
}

QTEST_GUILESS_MAIN(TestFieldList)
#include "tst_fieldlist.moc"
