/*
 * Tests searching and grouping contacts. ContactSearch turns typed text into a ContactFilter,
 * either as free text over the fields or as initials matched against the short names, and
 * applyFilter narrows the contact table to it. ContactGroups lists relations and subgroups and
 * builds prefix filters. ContactCard counts equal names, refreshes short names and copies a
 * contact as a new one. ContactOverview splits a contact into two columns of titles and values.
 * Each test adds its contacts to a fresh ContactsFixture and reads the names shown, in table
 * order.
 */
#include "contactsfixture.h"

#include "addressbook/contactcard.h"
#include "addressbook/contactgroups.h"
#include "addressbook/contactoverview.h"
#include "addressbook/contactsearch.h"

class TestContactSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useLanguage(ChineseLanguage); }
    void freeTextPattern_data();
    void freeTextPattern();
    void freeText_data();
    void freeText();
    void pinyin_data();
    void pinyin();
    void relationsByCount();
    void relationPrefix();
    void subGroups();
    void copyAsNewKeepsTheCompany();
    void sameName();
    void shortNames();
    void overviewColumns();
};

void TestContactSearch::freeTextPattern_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    // "li 13" gives %l%i%13%: each letter stands alone between wildcards, the digits 13 stay
    // together and the blank is dropped. %, _ and backslash are preceded by a backslash so that
    // they match themselves.
    QTest::newRow("letters and digits") << "li 13" << "%l%i%13%";
    QTest::newRow("Chinese") << "张三" << "%张%三%";
    QTest::newRow("digits only") << " 139 " << "%139%";
    QTest::newRow("wildcards are literal") << "5%_" << "%5\\%%\\_%";
    QTest::newRow("backslash") << "a\\" << "%a%\\\\%";
}

void TestContactSearch::freeTextPattern()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(ContactSearch::freeTextPattern(text), pattern);
}

void TestContactSearch::freeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // "13" finds 张三 through Mobil 13912345678 and O'Brien through OTel 010-1357. "ab" finds "Abby
    // ab" regardless of case, and "a_b" because a comes before b.
    QTest::newRow("digits in any field") << "13" << QStringList { "张三", "O'Brien" };
    QTest::newRow("letters in order") << "ab" << QStringList { "Abby ab", "a_b" };
    QTest::newRow("quote") << "O'B" << QStringList { "O'Brien" };
    QTest::newRow("percent is literal") << "%" << QStringList { "百分之100%" };
    QTest::newRow("underscore is literal") << "_" << QStringList { "a_b" };
    QTest::newRow("Chinese company") << "华为" << QStringList { "李四" };
    QTest::newRow("no match") << "zzz" << QStringList {};
}

void TestContactSearch::freeText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    ContactsFixture fixture;
    fixture.add({ { "name", "张三" }, { "Mobil", "13912345678" } });
    fixture.add({ { "name", "李四" }, { "company", "深圳华为技术" } });
    fixture.add({ { "name", "O'Brien" }, { "OTel", "010-1357" } });
    fixture.addNamed("Abby ab");
    fixture.addNamed("百分之100%");
    fixture.addNamed("a_b");

    const ContactFilter filter = ContactSearch::freeText(*fixture.data, text);
    // No match gives an empty filter; in that case only the filter's emptiness is checked.
    QCOMPARE(filter.isEmpty(), found.isEmpty());
    applyFilter(fixture.contacts(), filter);
    if (!found.isEmpty())
        QCOMPARE(fixture.shownNames(), found);
}

void TestContactSearch::pinyin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Case and blanks in the text are ignored; "l" finds both a Chinese name and an ASCII one, and
    // "q" matches nothing, which gives no filter.
    QTest::newRow("zs finds 张三 only") << "zs" << QStringList { "张三" };
    QTest::newRow("upper case and blanks") << "Z S" << QStringList { "张三" };
    QTest::newRow("one initial") << "l" << QStringList { "李四", "Lucy" };
    QTest::newRow("ASCII names without case") << "LU" << QStringList { "Lucy" };
    QTest::newRow("no match is no filter") << "q" << QStringList {};
}

void TestContactSearch::pinyin()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    ContactsFixture fixture;
    fixture.addNamed("张三");
    fixture.addNamed("李四");
    fixture.addNamed("Lucy");
    fixture.addNamed("王五");
    ContactCard::refreshShortNames(*fixture.data); // as the window does when it opens
    const ContactFilter filter = ContactSearch::pinyin(*fixture.data, text);
    QCOMPARE(filter.isEmpty(), found.isEmpty());
    applyFilter(fixture.contacts(), filter);
    if (!found.isEmpty())
        QCOMPARE(fixture.shownNames(), found);
}

void TestContactSearch::relationsByCount()
{
    ContactsFixture fixture;
    fixture.addNamed("a", "同学");
    fixture.addNamed("b", " 同事 ");
    fixture.addNamed("c", "同事");
    fixture.addNamed("d", "");
    fixture.addNamed("e", "客户");
    fixture.addNamed("f", "客户");
    fixture.addNamed("g", "客户");
    // Relations are ordered by their number of contacts: 客户 has 3 and 同事 has 2, the blanks of " 同事
    // " being ignored. Then come the empty relation and 同学, with one contact each.
    QCOMPARE(ContactGroups::relationsByCount(*fixture.data), QStringList({ "客户", "同事", "", "同学" }));
}

void TestContactSearch::relationPrefix()
{
    ContactsFixture fixture;
    fixture.addNamed("a", "A");
    fixture.addNamed("b", "AB");
    fixture.addNamed("c", " A");
    fixture.addNamed("d", "B");
    fixture.addNamed("e", "");
    fixture.addNamed("f", "%");
    // Sorting by name makes the shown order predictable for the comparisons below.
    fixture.contacts().setIndexFieldNames("name");
    applyFilter(fixture.contacts(), ContactGroups::prefixFilter("relate", "A"));
    // "A" matches A, AB and " A", the leading blank being ignored, but not B.
    QCOMPARE(fixture.shownNames(), QStringList({ "a", "b", "c" }));
    applyFilter(fixture.contacts(), ContactGroups::prefixFilter("relate", ""));
    // An empty prefix matches only the empty relation, not every contact.
    QCOMPARE(fixture.shownNames(), QStringList({ "e" }));
    applyFilter(fixture.contacts(), ContactGroups::prefixFilter("relate", "%"));
    // "%" is matched literally, so only f is shown.
    QCOMPARE(fixture.shownNames(), QStringList({ "f" }));
}

void TestContactSearch::subGroups()
{
    ContactsFixture fixture;
    fixture.add({ { "name", "a" }, { "relate", "同事" }, { "group", "销售部" } });
    fixture.add({ { "name", "b" }, { "relate", "同事" }, { "group", "研发部" } });
    fixture.add({ { "name", "c" }, { "relate", "同事" }, { "group", "销售部" } });
    fixture.add({ { "name", "d" }, { "relate", "客户" }, { "group", "大客户" } });
    // Each group of 同事 is listed once, in the order shown, and 大客户 belongs to another relation so
    // it is left out.
    QCOMPARE(ContactGroups::subGroups(*fixture.data, "同事"), QStringList({ "研发部", "销售部" }));
    fixture.contacts().setIndexFieldNames("name");
    applyFilter(fixture.contacts(), ContactGroups::subGroupFilter("同事", "销售部"));
    QCOMPARE(fixture.shownNames(), QStringList({ "a", "c" }));
    // distinctValues lists each relation once.
    QCOMPARE(ContactGroups::distinctValues(*fixture.data, "relate"), QStringList({ "同事", "客户" }));
}

void TestContactSearch::copyAsNewKeepsTheCompany()
{
    ContactsFixture fixture;
    fixture.add({ { "name", "张三" }, { "company", "华为" }, { "ostreet", "科技园" }, { "HomeTel", "1" },
        { "Mobil", "2" }, { "Email", "z@example.com" }, { "sex", "男" }, { "photo", "x.png" } });
    applyFilter(fixture.contacts(), ContactGroups::prefixFilter("company", "华"));
    // copyAsNew drops the filter and makes the copy the current record. The company and office
    // street are kept; the name, personal phones, email, sex, photo and short name are cleared.
    QVERIFY(ContactCard::copyAsNew(fixture.contacts()));
    TGnTbl &copy = fixture.contacts();
    QVERIFY(!copy.isFiltered());
    QCOMPARE(copy.recordCount(), 2);
    QCOMPARE(copy.text(u"company"), "华为");
    QCOMPARE(copy.text(u"ostreet"), "科技园");
    for (const char16_t *field : { u"name", u"HomeTel", u"Mobil", u"Email", u"sex", u"photo", u"ShortName" })
        QVERIFY2(copy.text(field).isEmpty(), qPrintable(QString::fromUtf16(field)));
}

void TestContactSearch::sameName()
{
    ContactsFixture fixture;
    fixture.addNamed("O'Brien");
    fixture.addNamed("o'brien");
    fixture.addNamed("张三");
    // The name comparison ignores case, so "O'BRIEN" counts both spellings; an empty name counts
    // none.
    QCOMPARE(ContactCard::sameNameCount(*fixture.data, "O'BRIEN"), 2);
    QCOMPARE(ContactCard::sameNameCount(*fixture.data, "张三"), 1);
    QCOMPARE(ContactCard::sameNameCount(*fixture.data, ""), 0);
}

void TestContactSearch::shortNames()
{
    ContactsFixture fixture;
    fixture.addNamed("张三");
    fixture.addNamed("Tom");
    QVERIFY(ContactCard::refreshShortNames(*fixture.data));
    fixture.contacts().setIndexFieldNames("name");
    // Short names are upper case, "Tom" giving TOM and 张三 giving ZS; sorting by name puts TOM
    // first.
    QCOMPARE(rowTexts(fixture.data->AddrBook, { "ShortName" }), QStringList({ "TOM", "ZS" }));
    // The second call returns false because every short name is already current.
    QVERIFY(!ContactCard::refreshShortNames(*fixture.data)); // nothing left to change
}

void TestContactSearch::overviewColumns()
{
    ContactsFixture fixture;
    // Besides name, short name and photo, 18 fields each hold their own field name as text.
    QHash<QString, QVariant> values { { "name", "张三" }, { "ShortName", "ZS" }, { "photo", "p.png" } };
    const QStringList fields { "relate", "group", "sex", "Mobil", "OTel", "HomeTel", "Email", "company", "dept",
        "duty", "office", "ofax", "opage", "oProvince", "ocity", "ostreet", "opostcode", "onation" };
    for (const QString &field : fields)
        values.insert(field, field);
    fixture.add(values);
    fixture.contacts().first();
    const ContactOverview overview
        = ContactOverview::of(fixture.contacts(), fixture.fieldList(), LangStr(u"NameAbbr"));
    // The name and the 18 fields give 19 rows: 12 go to the left column, starting with the name,
    // and 7 to the right.
    QCOMPARE(overview.leftTitles.size(), 12);
    QCOMPARE(overview.leftTitles.first(), "姓名:");
    QCOMPARE(overview.leftValues.first(), "张三");
    QCOMPARE(overview.rightTitles.size(), 19 - 12);
    QVERIFY(!overview.rightScrolls());
    // Neither the short name nor the photo is given a row.
    QVERIFY(!overview.leftTitles.contains("拼音缩写:"));
    QVERIFY(!overview.rightTitles.contains("照片:"));
}

// The tests need no widgets, so the test main builds no GUI application.
QTEST_GUILESS_MAIN(TestContactSearch)
#include "tst_contactsearch.moc"
