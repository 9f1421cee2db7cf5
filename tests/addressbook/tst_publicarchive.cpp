/*
 * Checks the shared public archive and the CSV reader it is built from. ensure must create an
 * archive that holds exactly the entries listed in the reference public.ini, each with its CSV
 * contents. build must refuse faulty sources without touching an existing archive file. The
 * shipped field-list and category tables must also meet what the address book expects. A source
 * directory holds public.ini, whose [Entries] group maps each entry name to a table kind, and one
 * "<entry>.csv" per entry whose first record is the header of field names. Archives are opened
 * through ArchiveTables with a path that has no ".gdb" extension, plus a password.
 */
#include "addrfixture.h"

#include "addressbook/contactfields.h"
#include "storage/csvreader.h"
#include "storage/gbtext.h"
#include "storage/secrets.h"

#include <QFile>
#include <QSettings>

namespace {

// The directory of the reference public.ini and CSV sources, given by a preprocessor define.
const QString ReferenceDir = QStringLiteral(ORLIPANE_REFERENCE_DIR);

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, so the comparisons that follow fail
    // instead of aborting the run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // QVERIFY in a void helper only returns from this helper on failure; the failure is recorded,
    // but the calling test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text is written as UTF-8, which matches the fromUtf8 reads in this file.
    file.write(text.toUtf8());
}

} // namespace

class TestPublicArchive : public QObject
{
    Q_OBJECT

private slots:
    void csv_data();
    void csv();
    void holdsExactlyTheSources();
    void unreadableArchiveIsKept();
    void newSourceAddsItsTable();
    void faultySourcesWriteNothing_data();
    void faultySourcesWriteNothing();
    void fieldTemplates_data();
    void fieldTemplates();
    void categories_data();
    void categories();

private:
    QTemporaryDir m_dir;
};

void TestPublicArchive::csv_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("records"); // "line:field|field"; "error" for a refusal

    // Each record carries the number of the line it starts on.
    QTest::newRow("plain") << "a,b\n1,2\n" << QStringList{"1:a|b", "2:1|2"};
    QTest::newRow("CR LF and no last line end") << "a,b\r\n1,2" << QStringList{"1:a|b", "2:1|2"};
    QTest::newRow("empty fields") << ",x,\n" << QStringList{"1:|x|"};
    QTest::newRow("quoted comma and quote") << "\"a,b\",\"say \"\"hi\"\"\"\n"
                                            << QStringList { "1:a,b|say \"hi\"" };
    QTest::newRow("line break in quotes") << "\"two\nlines\",x\ny,z\n"
                                          << QStringList { "1:two\nlines|x", "3:y|z" };
    QTest::newRow("blank lines skipped") << "a\n\n\r\nb\n" << QStringList{"1:a", "4:b"};
    QTest::newRow("unclosed quote") << "a\n\"b,c\n" << QStringList{"error"};
    // Both refusals must fill an error that begins with "line ".
    QTest::newRow("text after closing quote") << "\"a\"b,c\n" << QStringList{"error"};
}

void TestPublicArchive::csv()
{
    QFETCH(QString, text);
    QFETCH(QStringList, records);
    QList<Csv::Record> parsed;
    QString error;
    // A data column holding only the word "error" marks the rows that must be refused.
    if (records == QStringList{"error"}) {
        QVERIFY(!Csv::parse(text, &parsed, &error));
        QVERIFY(error.startsWith(u"line "));
        return;
    }
    QVERIFY2(Csv::parse(text, &parsed, &error), qPrintable(error));
    QStringList found;
    for (const Csv::Record &record : parsed)
        found << QString::number(record.line) + u':' + record.fields.join(u'|');
    QCOMPARE(found, records);
}

void TestPublicArchive::holdsExactlyTheSources()
{
    QTemporaryDir appDir;
    QString error;
    QVERIFY2(PublicArchive::ensure(appDir.path(), ReferenceDir, &error), qPrintable(error));
    const QString archive = appDir.filePath(QStringLiteral("dat/public"));
    // The reader must use the same password that ensure used; here it comes from the application
    // path with a trailing slash.
    ArchiveTables reader(archive, Secrets::sharedArchivePassword(appDir.path() + u'/'));

    QSettings manifest(ReferenceDir + QStringLiteral("/public.ini"), QSettings::IniFormat);
    manifest.beginGroup(QStringLiteral("Entries"));
    QStringList entries;
    // isError() false means the archive's entries could be listed.
    QVERIFY(!reader.archive.entryNames(&entries).isError());
    // Both lists are sorted, so neither the archive's order nor the order of QSettings keys
    // matters.
    entries.sort();
    QStringList expected = manifest.childKeys();
    expected.sort();
    QCOMPARE(entries, expected);

    for (const QString &entry : std::as_const(expected)) {
        QList<Csv::Record> records;
        QVERIFY(Csv::parse(QString::fromUtf8(fileBytes(ReferenceDir + u'/' + entry + QStringLiteral(".csv"))),
                           &records, &error));
        // The manifest value gives the table kind that open needs for this entry.
        TGnTbl *table = reader.open(entry, manifest.value(entry).toString());
        QVERIFY(table);
        // The header record is not a row, hence one less.
        QCOMPARE(table->recordCount(), records.size() - 1);
        const QStringList header = records.takeFirst().fields;
        table->first();
        for (const Csv::Record &record : std::as_const(records)) {
            // Cells are looked up by header name, so the order of the table's fields does not
            // matter.
            for (int i = 0; i < header.size(); ++i)
                QCOMPARE(table->text(header[i]), record.fields[i]);
            table->next();
        }
    }
    // After success, ensure must leave no build file behind in dat.
    QVERIFY(!QFileInfo::exists(appDir.filePath(QStringLiteral("dat/.public-building.gdb"))));
}

void TestPublicArchive::unreadableArchiveIsKept()
{
    QTemporaryDir appDir;
    QDir(appDir.path()).mkpath(QStringLiteral("dat"));
    const QString path = appDir.filePath(QStringLiteral("dat/public.gdb"));
    // A file that is no archive occupies the target name.
    writeFile(path, QStringLiteral("the user's own"));
    QString error;
    // ensure refuses with a message instead of replacing the file, and the byte comparison shows
    // the file is untouched.
    QVERIFY(!PublicArchive::ensure(appDir.path(), ReferenceDir, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(fileBytes(path), "the user's own");
}

void TestPublicArchive::newSourceAddsItsTable()
{
    QTemporaryDir sources;
    // One entry, ComTel, of table kind ComTel.
    writeFile(sources.filePath(QStringLiteral("public.ini")), QStringLiteral("[Entries]\nComTel=ComTel\n"));
    writeFile(sources.filePath(QStringLiteral("ComTel.csv")),
              QStringLiteral("No,Usage,TelNo\n1,匪警,110\n2,\"Fire, brigade\",119\n"));
    QTemporaryDir target;
    QString error;
    QVERIFY2(PublicArchive::build(
                 target.filePath(QStringLiteral("public")), QStringLiteral("pw"), sources.path(), &error),
        qPrintable(error));
    ArchiveTables reader(target.filePath(QStringLiteral("public")), QStringLiteral("pw"));
    TGnTbl *table = reader.open(QStringLiteral("ComTel"), u"ComTel");
    QVERIFY(table);
    QCOMPARE(table->recordCount(), 2);
    // setRecNo counts from zero, so 1 is the second row, as No 2 confirms.
    QVERIFY(table->setRecNo(1));
    QCOMPARE(table->value(u"No").toInt(), 2);
    QCOMPARE(table->text(u"Usage"), "Fire, brigade");
}

void TestPublicArchive::faultySourcesWriteNothing_data()
{
    QTest::addColumn<QString>("manifest");
    QTest::addColumn<QString>("csv"); // ComTel.csv; empty for none
    QTest::addColumn<QString>("why");

    // Shared by the rows that fail in the CSV file rather than in the manifest.
    const QString comTel = QStringLiteral("[Entries]\nComTel=ComTel\n");
    const QString header = QStringLiteral("No,Usage,TelNo\n");
    // An empty manifest string means no public.ini is written at all.
    QTest::newRow("no manifest") << "" << header << "public.ini is missing";
    QTest::newRow("no entries") << "[Entries]\n" << header << "lists no entries";
    QTest::newRow("unknown table") << "[Entries]\nComTel=Nothing\n" << header << "names no table";
    // A table kind the public archive does not hold is refused with the same message as an unknown
    // one.
    QTest::newRow("user table") << "[Entries]\nComTel=Task\n" << header << "names no table";
    QTest::newRow("no source file") << comTel << "" << "cannot be read";
    // "\n" is not empty, so the file is written; it holds only a blank line, which gives no header
    // record.
    QTest::newRow("empty source file") << comTel << "\n" << "no header line";
    QTest::newRow("unknown field") << comTel << "No,Purpose\n" << "no field \"Purpose\"";
    QTest::newRow("field twice") << comTel << "No,no\n" << "appears twice";
    QTest::newRow("text too long") << comTel << header + "1,中华人民共和国公安部值班,110\n"
                                   << "line 2: Usage is longer";
    QTest::newRow("no number") << comTel << header + "1,a,1\nx,b,2\n" << "line 3: \"x\" does not fit";
    // The message gives both counts: 2 values against 3 header fields.
    QTest::newRow("too few values") << comTel << header + "1,a\n" << "line 2: 2 values for 3 fields";
    QTest::newRow("unclosed quote") << comTel << header + "1,\"a,1\n" << "line 2: a quote is not closed";
}

void TestPublicArchive::faultySourcesWriteNothing()
{
    QFETCH(QString, manifest);
    QFETCH(QString, csv);
    QFETCH(QString, why);
    QTemporaryDir sources;
    // Empty strings skip the file, which is how the "missing" rows are made.
    if (!manifest.isEmpty())
        writeFile(sources.filePath(QStringLiteral("public.ini")), manifest);
    if (!csv.isEmpty())
        writeFile(sources.filePath(QStringLiteral("ComTel.csv")), csv);
    QTemporaryDir target;
    const QString archive = target.filePath(QStringLiteral("public"));
    // An existing archive file with known bytes, so the checks below can prove a failed build
    // leaves it alone.
    writeFile(archive + QStringLiteral(".gdb"), QStringLiteral("previous"));

    QString error;
    QVERIFY(!PublicArchive::build(archive, QStringLiteral("pw"), sources.path(), &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // QDir::Hidden is included so that a leftover dot-file from a partial build would show up
    // here.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"public.gdb"});
    QCOMPARE(fileBytes(archive + QStringLiteral(".gdb")), "previous");
}

void TestPublicArchive::fieldTemplates_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");
    // Both entries are opened with the table kind AddrFld.
    QTest::newRow("Chinese") << ChineseLanguage << "AddrFld";
    QTest::newRow("English") << EnglishLanguage << "AddrFlden";
}

void TestPublicArchive::fieldTemplates()
{
    QFETCH(QString, language);
    QFETCH(QString, entry);
    useLanguage(language);
    QString error;
    // m_dir lives as long as the test object, so every row of both tests builds into the same
    // archive path.
    QVERIFY(PublicArchive::build(
        m_dir.filePath(QStringLiteral("public")), QStringLiteral("pw"), ReferenceDir, &error));
    ArchiveTables reader(m_dir.filePath(QStringLiteral("public")), QStringLiteral("pw"));
    TGnTbl *list = reader.open(entry, u"AddrFld");
    QVERIFY(list);
    // Indexing by FldNo makes contactFieldsFromList and the loop below walk the rows in number
    // order.
    list->setIndexFieldNames(QStringLiteral("FldNo"));

    // Every row gives its field under the language of the list.
    const ContactFields built = contactFieldsFromList(*list);
    // On failure, the names of the skipped rows are printed one per line.
    QVERIFY2(built.skipped.isEmpty(), qPrintable(built.skipped.join(u'\n')));
    QStringList names;
    for (const FieldDef &field : built.fields)
        names << field.name;
    // These field names must exist in both languages, so the address book can bind to them
    // whatever language the list is in.
    for (const char *bound : { "name", "ShortName", "relate", "group", "sex", "duty", "company", "dept",
             "office", "HomeTel", "OTel", "Mobil", "hfax", "ofax", "pager", "Email", "hpage", "opage", "oicq",
             "icq", "province", "city", "street", "postcode", "nation", "oProvince", "ocity", "ostreet",
             "opostcode", "onation", "nickname", "favor", "specialty", "relation", "consort", "child",
             "daytype", "mdaytype", "BirthDay", "MemoDay", "memo", "photo" })
        QVERIFY2(names.contains(QLatin1StringView(bound)), bound);
    QCOMPARE(built.fields[names.indexOf(u"BirthDay")].type, FieldType::Date);
    QCOMPARE(built.fields[names.indexOf(u"memo")].type, FieldType::Memo);

    // In index order, numbers must run 1, 2, 3 and so on, with no gap or repeat.
    int number = 0;
    for (bool more = list->first(); more; more = list->next()) {
        QCOMPARE(list->value(u"FldNo").toInt(), ++number);
        const QString title = list->text(u"Title");
        // Titles must be non-empty and at most 12 bytes as GbText::byteLength counts them; English
        // titles must also have no blank.
        QVERIFY(!title.isEmpty() && GbText::byteLength(title) <= 12);
        if (language == EnglishLanguage)
            QVERIFY2(!title.contains(u' '), qPrintable(title));
    }

    // The rows with special roles, found as the address book finds them.
    QVERIFY(list->locate(QStringLiteral("Name"), QStringLiteral("relate")));
    // Titles are compared with LangStr under the language chosen for this row.
    QCOMPARE(list->text(u"Title"), LangStr(u"Relation"));
    QVERIFY(list->value(u"Sort").toBool() && list->value(u"List").toBool());
    QVERIFY(list->locate(QStringLiteral("Name"), QStringLiteral("name")));
    QCOMPARE(list->text(u"Title"), LangStr(u"FullName"));
    QVERIFY(list->value(u"Sort").toBool());
    QVERIFY(list->locate(QStringLiteral("Name"), QStringLiteral("ShortName")));
    QCOMPARE(list->text(u"Title"), LangStr(u"NameAbbr"));

    // A picture's entry name is the contact's name and a file name of up to 255
    // bytes, which may take a third more in the double-byte code.
    const FieldDef photo = built.fields[names.indexOf(u"photo")];
    // 255 bytes plus a third of 255 gives 340 bytes beyond the name field's size.
    QVERIFY(photo.size >= built.fields[names.indexOf(u"name")].size + 340);
}

void TestPublicArchive::categories_data()
{
    // Reuses the same rows, so categories runs once per language.
    fieldTemplates_data();
}

void TestPublicArchive::categories()
{
    QFETCH(QString, language);
    QFETCH(QString, entry);
    useLanguage(language);
    // The Chinese list pairs with SubInfo and the English one with SubInfoEn; both are opened as
    // kind SubInfo.
    const QString categories = entry == u"AddrFld" ? QStringLiteral("SubInfo") : QStringLiteral("SubInfoEn");
    QString error;
    QVERIFY(PublicArchive::build(
        m_dir.filePath(QStringLiteral("public")), QStringLiteral("pw"), ReferenceDir, &error));
    ArchiveTables reader(m_dir.filePath(QStringLiteral("public")), QStringLiteral("pw"));
    TGnTbl *table = reader.open(categories, u"SubInfo");
    QVERIFY(table);

    QHash<int, QString> names;
    QHash<int, int> parents;
    // Maps each ID to its name and to its parent PId; a PId of 0 marks a top row.
    for (bool more = table->first(); more; more = table->next()) {
        names.insert(table->value(u"ID").toInt(), table->text(u"subname"));
        parents.insert(table->value(u"ID").toInt(), table->value(u"PId").toInt());
    }
    QStringList tops;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        if (it.value() == 0)
            tops << names[it.key()];
        else
            QCOMPARE(parents.value(it.value(), -1), 0); // two levels: every parent is a top row
    }
    tops.sort();
    // Exactly these four top rows must exist, whatever their order.
    QStringList expected{LangStr(u"income"), LangStr(u"expense"), LangStr(u"CashStr"), LangStr(u"CardStr")};
    expected.sort();
    QCOMPARE(tops, expected);
    // income, expense and CardStr must each be the parent of at least one row; CashStr is not
    // required to have children.
    for (const char16_t *key : {u"income", u"expense", u"CardStr"})
        QVERIFY(parents.values().contains(names.key(LangStr(key))));
}

QTEST_GUILESS_MAIN(TestPublicArchive)
#include "tst_publicarchive.moc"
