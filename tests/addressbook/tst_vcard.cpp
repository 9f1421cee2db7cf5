/*
 * Checks the vCard reader and writer against the contacts store and the photo store. The cases
 * cover a full export and re-import, the exact shape of written version 4 text, the fields taken
 * from files written by other programs, a picture carried inside a card, and a failing card that
 * must leave neither contacts nor stored pictures behind. Each case builds its own
 * ContactsFixture, so no records pass between cases. Fixture files are read from the directory
 * named by ORLIPANE_VCARD_DIR. initTestCase switches to the Chinese language before any case runs.
 */
#include "contactsfixture.h"

#include "addressbook/photostore.h"
#include "addressbook/vcard.h"

#include <QBuffer>
#include <QFile>

class TestVCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useLanguage(ChineseLanguage); }
    void exportThenImportRestoresEveryField();
    void writesVersion4();
    void readsFilesOfOtherPrograms_data();
    void readsFilesOfOtherPrograms();
    void pictureOfAMailProgram();
    void badCardImportsNothing();

private:
    // Returns the whole fixture file as bytes; qFatal stops the entire test run on a missing file,
    // rather than failing a single case.
    static QByteArray vcardFile(const char *name)
    {
        QFile file(QStringLiteral(ORLIPANE_VCARD_DIR "/") + QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", name);
        return file.readAll();
    }
};

void TestVCard::exportThenImportRestoresEveryField()
{
    ContactsFixture fixture;
    const PhotoStore photos(*fixture.data);
    // The value holds a semicolon, a comma, a backslash and a newline, the characters a vCard
    // writer has to escape, so the round trip shows whether escaping and unescaping agree.
    const QHash<QString, QString> texts = fixture.addFullContact(QStringLiteral("值;,\\\n"), photos);
    const QString path = fixture.dir.filePath("out.vcf");
    QString error;
    QVERIFY(VCard::exportFile(fixture.contacts(), &photos, path, &error));
    VCard::ImportError failure;
    // Reads the written file back into the same store, with the same photo store, so verifyCopies
    // can match the imported records against the texts and pictures recorded by addFullContact.
    QCOMPARE(VCard::importFile(*fixture.data, path, &photos, &failure), 2);
    fixture.verifyCopies(texts, photos);
}

void TestVCard::writesVersion4()
{
    ContactsFixture fixture;
    fixture.add({ { "name", "张三" }, { "Mobil", "139" }, { "memo", QString(60, u'长') } });
    // No photo store is passed, so the output can hold no picture data.
    const QByteArray text = VCard::write(fixture.contacts(), nullptr);
    // The card begins with the version, then FN, then N with the name in its first part and the
    // remaining four parts empty.
    QVERIFY(text.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:张三\r\nN:张三;;;;\r\n"));
    QVERIFY(text.contains("TEL;TYPE=cell:139\r\n"));
    QVERIFY(text.endsWith("END:VCARD\r\n"));
    // Splitting on LF leaves each line ending in its CR, so a folded line of at most 75 bytes
    // measures 76 here.
    for (const QByteArray &line : text.split('\n'))
        QVERIFY2(line.size() <= 76, line.constData()); // 75 bytes and the CR
    // Sixty copies of a three-byte character make a 180-byte memo that must be folded, and a fold
    // falling inside a character would not decode to valid text.
    QVERIFY(QString::fromUtf8(text).isValidUtf16());
}

// Each row gives a fixture file, the index of the card within it, and two parallel lists: field
// names and the texts expected in them.
void TestVCard::readsFilesOfOtherPrograms_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("card");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("RFC 6350") << "rfc6350.vcf" << 0
                              << QStringList { "name", "company", "dept", "OTel", "Mobil", "Email", "ostreet", "ocity",
                                     "oProvince", "opostcode", "onation", "hpage", "memo", "BirthDay", "MemoDay" }
                              << QStringList { "Simon Perreault", "Viagenie", "Research", "+1-418-656-9254;ext=102",
                                     "+1-418-262-6501", "simon.perreault@viagenie.ca", "Suite D2-630 2875 Laurier",
                                     "Quebec", "QC", "G1V 2M2", "Canada", "http://nomis80.org",
                                     "Line one\nLine two, with a comma", "", "2009.08.08" };
    // The quoted-printable memo keeps its CRLF line break inside the field text.
    QTest::newRow("2.1 quoted-printable") << "phone21.vcf" << 0
                                          << QStringList { "name", "ShortName", "Mobil", "HomeTel", "ofax", "Email",
                                                 "memo", "street", "city", "postcode", "nation" }
                                          << QStringList { "张三", "ZS", "13912345678", "010-12345678", "010-87654321",
                                                 "zhangsan@example.com", "第一行\r\n第二行", "中关村大街", "北京",
                                                 "100080", "中国" };
    // The same file's second card, index 1, is read through its GB2312 charset.
    QTest::newRow("2.1 in GB2312") << "phone21.vcf" << 1 << QStringList { "name", "Mobil" }
                                   << QStringList { "李四", "13800000000" };
    QTest::newRow("3.0 of a mail program") << "mail30.vcf" << 0
                                           << QStringList { "name", "Email", "company", "dept", "duty", "Mobil", "OTel",
                                                  "BirthDay", "relate" }
                                           << QStringList { "Wang Wu", "wang@example.com", "Example Co.", "Sales",
                                                  "Manager", "+86 139 0000 0000", "+86 10 6666 0000", "1985.07.16",
                                                  "Clients" };
}

void TestVCard::readsFilesOfOtherPrograms()
{
    QFETCH(QString, file);
    QFETCH(int, card);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, texts);
    ContactsFixture fixture;
    VCard::ImportError error;
    // import returns the number of cards read; requiring more than card makes sure the wanted
    // index exists before the cursor is moved to it.
    QVERIFY(VCard::import(*fixture.data, vcardFile(file.toLatin1().constData()), nullptr, &error) > card);
    // The case relies on records lying in the order of the cards in the file, so record number
    // card is that card.
    QVERIFY(fixture.contacts().setRecNo(card));
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fixture.contacts().text(fields[i]), texts[i]);
}

void TestVCard::pictureOfAMailProgram()
{
    ContactsFixture fixture;
    const PhotoStore photos(*fixture.data);
    VCard::ImportError error;
    // Passing the photo store lets the card's picture be stored; the contact's photo field then
    // holds the key that image looks up.
    QCOMPARE(VCard::import(*fixture.data, vcardFile("mail30.vcf"), &photos, &error), 1);
    QVERIFY(fixture.contacts().first());
    QCOMPARE(photos.image(fixture.contacts().text(u"photo")).size(), QSize(1, 1));
}

void TestVCard::badCardImportsNothing()
{
    ContactsFixture fixture;
    const PhotoStore photos(*fixture.data);
    // Two cards: the first is valid and carries a PNG picture, the second has a name of 40 x
    // characters.
    const QByteArray text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:ok\r\nPHOTO:data:image/png;base64," + pngOf(Qt::blue).toBase64()
        + "\r\nEND:VCARD\r\n\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:" + QByteArray(40, 'x') + "\r\nEND:VCARD\r\n";
    VCard::ImportError error;
    QCOMPARE(VCard::import(*fixture.data, text, &photos, &error), -1);
    QCOMPARE(error.line, 7);
    QCOMPARE(error.field, "name");
    // Not even the valid first card is kept.
    QVERIFY(fixture.contacts().isEmpty());
    QStringList entries;
    // Opens the picture archive file directly, so the check sees what is stored on disk rather
    // than what the photo store reports.
    TGnDb archive;
    archive.setDatabaseFile(fixture.dir.filePath("dat/userPhoto"));
    (void)archive.entryNames(&entries);
    QVERIFY(entries.isEmpty()); // the picture of the first card went again
}

QTEST_GUILESS_MAIN(TestVCard)
#include "tst_vcard.moc"
