/*
 * Tests moving contacts through CSV. ContactCsv::write and exportFile turn the contact table into
 * text whose header holds the field titles; parse and readFile cut text back into a header and
 * rows. propose maps each header name to a field title, and import appends the rows through that
 * mapping. ImportTemplate saves and loads a mapping through the AddrMap table. PhotoStore keeps
 * each contact's picture in an entry whose name is the contact's photo text. Every test starts a
 * fresh ContactsFixture under the Chinese language, which initTestCase sets once.
 */
#include "contactsfixture.h"

#include "addressbook/contactcsv.h"
#include "addressbook/importtemplate.h"
#include "addressbook/photostore.h"
#include "storage/gbtext.h"

#include <QBuffer>
#include <QFile>

class TestContactCsv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useLanguage(ChineseLanguage); }
    void exportQuotesAndBreaks();
    void exportThenImportRestoresEveryField();
    void headerWithBlanksMapsAutomatically();
    void cutter_data();
    void cutter();
    void gb18030File();
    void badLineImportsNothing_data();
    void badLineImportsNothing();
    void templateRoundTrip();
    void brokenTemplateKeepsTheMapping();
    void pictureSurvivesReopen();
    void pictureIsRefused();

private:
    // Writes `bytes` to import.csv in the given folder. A failed or short write ends the whole run
    // through qFatal rather than failing a single test.
    static QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("import.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the import file");
        return path;
    }
};

void TestContactCsv::exportQuotesAndBreaks()
{
    ContactsFixture fixture;
    // Each value needs its own treatment on export: a comma, CRLF and LF line breaks, and double
    // quotes.
    fixture.add({ { "name", "O'Brien, Pat" }, { "memo", "one\r\ntwo\nthree" }, { "company", "say \"hi\"" } });
    const QString text = QString::fromUtf8(ContactCsv::write(fixture.contacts(), fixture.fieldList()));
    // Records end in CRLF; splitting on it gives the header and exactly one record, which shows
    // that the memo's breaks did not end the record.
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("姓名,拼音缩写,关系,")));
    // A value holding a comma is wrapped in quotes; the apostrophe is left as it is.
    QVERIFY(lines[1].startsWith(QStringLiteral("\"O'Brien, Pat\",")));
    // Both the CRLF and the LF of the memo become <br>, so that value needs no quotes.
    QVERIFY(lines[1].contains(QStringLiteral(",one<br>two<br>three,")));
    // A value with quotes is quoted, and each quote inside it is doubled.
    QVERIFY(lines[1].contains(QStringLiteral(",\"say \"\"hi\"\"\",")));
}

void TestContactCsv::exportThenImportRestoresEveryField()
{
    ContactsFixture fixture;
    const PhotoStore photos(*fixture.data);
    // The special text holds a comma, a quote and a line break, so every field of the full contact
    // exercises quoting on the way out and on the way back.
    const QHash<QString, QString> texts = fixture.addFullContact(QStringLiteral("值,\"\n"), photos);
    const QString path = fixture.dir.filePath("out.csv");
    QString error;
    QVERIFY(ContactCsv::exportFile(fixture.contacts(), fixture.fieldList(), path, &error));
    ContactCsv::ImportFile file;
    ContactCsv::ImportError failure;
    QVERIFY(ContactCsv::readFile(path, &file, &failure));
    const QList<ContactCsv::MapRow> mapping = ContactCsv::propose(file.header, fixture.fieldList());
    // The exported header consists of the titles themselves, so every proposed target equals its
    // source.
    for (const ContactCsv::MapRow &row : mapping)
        QCOMPARE(row.target, row.source);
    // import returns the number of contacts added, here the full contact and "Ann Lee". The
    // PhotoStore lets the picture be stored again under an entry of its own.
    QCOMPARE(ContactCsv::import(*fixture.data, file, mapping, fixture.fieldList(), &photos, &failure), 2);
    fixture.verifyCopies(texts, photos);
}

void TestContactCsv::headerWithBlanksMapsAutomatically()
{
    ContactsFixture fixture;
    const ContactCsv::ImportFile file
        = ContactCsv::parse(QStringLiteral("姓 名,手机,电子邮箱,传呼\n张三,139,z@x.cn,1\n"));
    const QList<ContactCsv::MapRow> mapping = ContactCsv::propose(file.header, fixture.fieldList());
    // The blank in "姓 名" does not stop it from mapping to the title "姓名"; a header that matches no
    // title gets an empty target.
    QCOMPARE(mapping,
        QList<ContactCsv::MapRow>({ { "姓 名", "姓名" }, { "手机", "手机" }, { "电子邮箱", "电子邮箱" }, { "传呼", "" } }));
    ContactCsv::ImportError error;
    // No PhotoStore is given, since the file has no picture column; one contact is added.
    QCOMPARE(ContactCsv::import(*fixture.data, file, mapping, fixture.fieldList(), nullptr, &error), 1);
    fixture.contacts().first();
    // ShortName shows ZS although the file has no such column, so import fills it from the name.
    QCOMPARE(rowTexts(fixture.data->AddrBook, { "name", "ShortName", "Mobil", "Email" }),
        QStringList({ "张三 ZS 139 z@x.cn" }));
}

void TestContactCsv::cutter_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("values");
    // Each line is one CSV record, placed between a header and a closing record, with the values
    // it must give.
    QTest::newRow("trailing comma") << "a,b," << QStringList { "a", "b", "" };
    QTest::newRow("last value without comma is read") << "a,b" << QStringList { "a", "b" };
    QTest::newRow("quoted comma") << "\"a,b\",c" << QStringList { "a,b", "c" };
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",c" << QStringList { "say \"hi\"", "c" };
    QTest::newRow("line break in quotes") << "\"one\ntwo\",c" << QStringList { "one\ntwo", "c" };
    // The unclosed quote keeps the comma as text, and the "x,y" line that follows must still come
    // out as a record of its own.
    QTest::newRow("quote never closes") << "\"open,c" << QStringList { "open,c" };
    // Text after a closing quote is joined to the quoted part: "a" followed by b gives ab.
    QTest::newRow("text after the closing quote") << "\"a\"b,c" << QStringList { "ab", "c" };
}

void TestContactCsv::cutter()
{
    QFETCH(QString, line);
    QFETCH(QStringList, values);
    // The header and the closing record around the line check that the tested record neither
    // swallows its neighbours nor splits into more records.
    const ContactCsv::ImportFile file = ContactCsv::parse(QStringLiteral("h1,h2\n") + line + QStringLiteral("\nx,y\n"));
    QCOMPARE(file.header, QStringList({ "h1", "h2" }));
    QCOMPARE(file.rows.size(), 2);
    QCOMPARE(file.rows.first(), values);
    QCOMPARE(file.rows.last(), QStringList({ "x", "y" }));
}

void TestContactCsv::gb18030File()
{
    ContactsFixture fixture;
    // GbText::encode gives GB18030 bytes, and readFile must decode them to the same Chinese text.
    const QString path = writeFile(fixture.dir, GbText::encode(QStringLiteral("姓名,单位\r\n张三,华为\r\n")));
    ContactCsv::ImportFile file;
    ContactCsv::ImportError error;
    QVERIFY(ContactCsv::readFile(path, &file, &error));
    QCOMPARE(file.header, QStringList({ "姓名", "单位" }));
    QCOMPARE(file.rows.first(), QStringList({ "张三", "华为" }));
}

void TestContactCsv::badLineImportsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    QTest::newRow("no date") << "姓名,生日\n张三,1990.01.02\n李四,soon\n" << 3 << "BirthDay";
    QTest::newRow("too long") << "姓名,性别\n张三,男\n李四,男男男男男\n" << 3 << "sex";
}

void TestContactCsv::badLineImportsNothing()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, field);
    ContactsFixture fixture;
    fixture.addNamed("王五");
    const ContactCsv::ImportFile file = ContactCsv::parse(text);
    ContactCsv::ImportError error;
    QCOMPARE(ContactCsv::import(*fixture.data, file, ContactCsv::propose(file.header, fixture.fieldList()),
                 fixture.fieldList(), nullptr, &error),
        -1);
    QCOMPARE(error.line, line);
    QCOMPARE(error.field, field);
    QCOMPARE(fixture.shownNames(), QStringList({ "王五" }));
}

void TestContactCsv::templateRoundTrip()
{
    ContactsFixture fixture;
    // The mapping includes a source with an empty target, which must also come back after saving
    // and loading.
    const QList<ContactCsv::MapRow> mapping { { "Name", "姓名" }, { "Cell", "手机" }, { "Fax", "" } };
    QVERIFY(ImportTemplate::fill(*fixture.data->AddrMap, mapping));
    const QString path = fixture.dir.filePath("map.iat");
    QString error;
    QVERIFY2(ImportTemplate::save(*fixture.data, path, &error), qPrintable(error));
    // AddrMap is overwritten before loading, so the comparison below proves that load replaced it.
    QVERIFY(ImportTemplate::fill(*fixture.data->AddrMap, { { "x", "y" } }));
    QVERIFY2(ImportTemplate::load(*fixture.data, path, &error), qPrintable(error));
    QCOMPARE(ImportTemplate::rows(*fixture.data->AddrMap), mapping);
}

void TestContactCsv::brokenTemplateKeepsTheMapping()
{
    ContactsFixture fixture;
    QVERIFY(ImportTemplate::fill(*fixture.data->AddrMap, { { "x", "y" } }));
    const QString path = writeFile(fixture.dir, "this is no template");
    QString error;
    QVERIFY(!ImportTemplate::load(*fixture.data, path, &error));
    QVERIFY(!error.isEmpty());
    // A file that fails to load leaves AddrMap holding the mapping it had before.
    QCOMPARE(ImportTemplate::rows(*fixture.data->AddrMap), QList<ContactCsv::MapRow>({ { "x", "y" } }));
}

void TestContactCsv::pictureSurvivesReopen()
{
    ContactsFixture fixture;
    fixture.addNamed("张三");
    fixture.addNamed("张三"); // the same name must not share the picture
    QString error;
    {
        const PhotoStore photos(*fixture.data);
        QVERIFY(fixture.contacts().setRecNo(0));
        QVERIFY2(photos.replace(fixture.contacts(), pngOf(Qt::red), &error), qPrintable(error));
        QVERIFY(fixture.contacts().setRecNo(1));
        QVERIFY(photos.replace(fixture.contacts(), pngOf(Qt::blue), &error));
        // `first` is the entry of the blue picture, which the green one then replaces.
        const QString first = fixture.contacts().text(u"photo");
        QVERIFY(photos.replace(fixture.contacts(), pngOf(Qt::green), &error));
        QVERIFY(photos.bytes(first).isEmpty()); // the old entry went once the new one was stored
    }
    // The user tables are closed and the contact table built again, so the pictures below are read
    // back from the archive file rather than from an open table.
    QVERIFY(fixture.data->closeUserTables());
    QVERIFY(CreateAddrBookFromUAddrFld(*fixture.data));
    const PhotoStore photos(*fixture.data);
    QVERIFY(QFile::exists(fixture.dir.filePath("dat/userPhoto.gdb")));
    QVERIFY(fixture.contacts().setRecNo(0));
    QCOMPARE(photos.image(fixture.contacts().text(u"photo")).pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(fixture.contacts().setRecNo(1));
    // The second contact shows green, the last picture stored for it.
    QCOMPARE(photos.image(fixture.contacts().text(u"photo")).pixelColor(0, 0), QColor(Qt::green));
}

void TestContactCsv::pictureIsRefused()
{
    ContactsFixture fixture;
    fixture.addNamed("张三");
    const PhotoStore photos(*fixture.data);
    QString error;
    // Bytes that are no picture are refused: the photo field stays empty and no photo archive file
    // is created.
    QVERIFY(!photos.replace(fixture.contacts(), "no picture", &error));
    QVERIFY(fixture.contacts().text(u"photo").isEmpty());
    QVERIFY(!QFile::exists(photos.archivePath()));
}

QTEST_GUILESS_MAIN(TestContactCsv)
#include "tst_contactcsv.moc"
