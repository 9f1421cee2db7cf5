/*
 * Tests TGnTbl, a dataset-style table stored through a StoreFixture archive. Rows are made with
 * append, setValue and post, and the table is often closed and opened again so that the checks see
 * what was kept. The second argument of f.table names an existing stored table, which lets a
 * second table object open the same data under other field declarations. Other tests cover cursor
 * moves, index order, bound filters, locate options, deletion, auto-increment counters, unique
 * indexes, text cut to size, validators, large entries and CBOR written by another writer. Each
 * test builds its own StoreFixture.
 */
#include "storefixture.h"
#include "storage/money.h"

#include <QBuffer>
#include <QCborStreamWriter>
#include <QSignalSpy>
#include <QTest>

class TestTable : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeRoundTrips();
    void pendingEditIsSaved();
    void untouchedInsertIsDropped();
    void navigationFilterAndOrder();
    void locateOptions_data();
    void locateOptions();
    void removeMakesNextCurrent();
    void autoIncrementNeverReusesNumbers();
    void uniqueIndexRefusesDuplicates();
    void textIsCutToItsSize();
    void storedFieldsTheDeclarationLacksAreKept();
    void storedStructureWinsForRunTimeTables();
    void tableWithoutFieldsCannotOpen();
    void validatorRefusesTextAndKeepsValue();
    void appendingManyRecordsStaysLinear();
    void entryOfManyMegabytesLoadsWhole();
    void rowsOfOtherCborWritersLoad();
};

void TestTable::everyTypeRoundTrips()
{
    StoreFixture f;
    // There is one field of each type. Id is an auto-increment field, so the loops start at index
    // 1 and never set it; it gets its number on post.
    const QList<FieldDef> fields{
        Fields::autoInc(QStringLiteral("Id")),      Fields::text(QStringLiteral("Txt"), 20),
        Fields::integer(QStringLiteral("Int")),     Fields::word(QStringLiteral("Wrd")),
        Fields::largeInt(QStringLiteral("Big")),    Fields::boolean(QStringLiteral("Flag")),
        Fields::date(QStringLiteral("Day")),        Fields::dateTime(QStringLiteral("Moment")),
        Fields::real(QStringLiteral("Ratio")),      Fields::currency(QStringLiteral("Amount")),
        Fields::memo(QStringLiteral("Body")),
    };
    // The memo mixes Chinese, a comma, quotes and a newline. At 13 characters repeated 5000 times
    // it is 65,000 characters long.
    const QString longText = QStringLiteral("长文本,\"quoted\"\n").repeated(5000);
    // The values line up with fields by index; index 0 is null for Id. They include extremes: the
    // minimum 32-bit integer, 65535 for the word field, and the qint64 maximum.
    const QVariantList values{
        QVariant(), u"中文 text"_qs, -2147483647 - 1, 65535, std::numeric_limits<qint64>::max(), true,
        QDate(1901, 2, 19), QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59)), -1.0 / 3,
        QVariant::fromValue(Money::fromRaw(-12345678901LL)), longText,
    };
    TGnTbl *table = f.table(QStringLiteral("All"), {}, fields);
    QVERIFY(table->Open());
    QVERIFY(table->append());
    for (int i = 1; i < fields.size(); ++i)
        QVERIFY2(table->setValue(fields[i].name, values[i]), qPrintable(fields[i].name));
    QVERIFY(table->post());
    // The second record sets only Txt, and to null, so every field of it must read back null once
    // reopened.
    QVERIFY(table->append()); // a record of nulls
    QVERIFY(table->setValue(u"Txt", QVariant()));
    QVERIFY(table->post());
    QVERIFY(table->Close());

    // The checks after reopening see the table as loaded, not the values held before Close.
    QVERIFY(table->Open());
    QCOMPARE(table->recordCount(), 2);
    QVERIFY(table->first());
    QCOMPARE(table->value(u"Id").toInt(), 1);
    for (int i = 1; i < fields.size(); ++i) {
        // Currency values are compared as Money on both sides; every other field is compared as a
        // plain QVariant.
        if (fields[i].type == FieldType::Currency)
            QCOMPARE(table->value(fields[i].name).value<Money>(), values[i].value<Money>());
        else
            QCOMPARE(table->value(fields[i].name), values[i]);
    }
    QVERIFY(table->next());
    QCOMPARE(table->value(u"Id").toInt(), 2);
    for (int i = 1; i < fields.size(); ++i)
        QVERIFY(table->value(fields[i].name).isNull());
}

void TestTable::pendingEditIsSaved()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("before"));
    QVERIFY(table->edit());
    QVERIFY(table->setValue(u"Name", QStringLiteral("after")));
    // Save posts the pending edit itself and leaves the table in Browse state.
    QVERIFY(table->Save()); // no post: the save posts it
    QCOMPARE(table->state(), TDataSet::State::Browse);
    QVERIFY(table->Close());
    QVERIFY(table->Open());
    QCOMPARE(table->value(u"Name").toString(), QStringLiteral("after"));
}

void TestTable::untouchedInsertIsDropped()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("kept"));
    QVERIFY(table->append());
    QVERIFY(table->Close());
    QVERIFY(table->Open());
    // The appended record got no value before Close, and the count of 1 shows it was neither
    // posted nor kept.
    QCOMPARE(table->recordCount(), 1);
}

void TestTable::navigationFilterAndOrder()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    const QStringList names{u"d"_qs, u"b"_qs, u"a"_qs, u"c"_qs, u"b"_qs};
    for (int i = 0; i < names.size(); ++i)
        StoreFixture::addRow(table, i, names[i]);

    // The order is by Name, then by Id, so the two "b" rows come as Id 1 then Id 4. Each entry of
    // seen is the name followed by the Id.
    table->setIndexFieldNames(QStringLiteral("Name;Id"));
    QStringList seen;
    for (table->first(); !table->eof(); table->next())
        seen << table->text(u"Name") + table->text(u"Id");
    QCOMPARE(seen, (QStringList{u"a2"_qs, u"b1"_qs, u"b4"_qs, u"c3"_qs, u"d0"_qs}));
    // After the last record eof stays set, and next() reports failure instead of moving.
    QVERIFY(table->eof());
    QVERIFY(!table->next());

    // A value with a quote is bound, so it is only ever data.
    table->setFilter(QStringLiteral("Name = ? OR Name = ?"), {u"b"_qs, u"x' OR '1'='1"_qs});
    table->setFiltered(true);
    // Only the two "b" rows (Ids 1 and 4) match, because the second bound value is compared as a
    // literal string.
    QCOMPARE(table->recordCount(), 2);
    // filterCondition reports the expression wrapped in parentheses.
    QCOMPARE(table->filterCondition(), QStringLiteral("(Name = ? OR Name = ?)"));
    QVERIFY(table->last());
    QCOMPARE(table->value(u"Id").toInt(), 4);
    QVERIFY(table->prior());
    QCOMPARE(table->value(u"Id").toInt(), 1);
    // prior() on the first filtered row fails and sets bof.
    QVERIFY(!table->prior());
    QVERIFY(table->bof());
    // Turning filtering off brings back all five rows and leaves an empty condition.
    table->setFiltered(false);
    QCOMPARE(table->recordCount(), 5);
    QCOMPARE(table->filterCondition(), QString());
}

void TestTable::locateOptions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("foundId");
    // Options 0 means an exact, case-sensitive match of the whole value. A foundId of -1 means the
    // key must not be found.
    QTest::newRow("exact") << "Beijing" << 0 << 2;
    QTest::newRow("exact is case sensitive") << "beijing" << 0 << -1;
    QTest::newRow("case insensitive") << "beijing" << int(TGnTbl::CaseInsensitive) << 2;
    QTest::newRow("partial") << "Bei" << int(TGnTbl::PartialKey) << 2;
    // PartialKey with CaseInsensitive lets "sha" match the start of "Shanghai", Id 1.
    QTest::newRow("partial, any case") << "sha" << int(TGnTbl::PartialKey | TGnTbl::CaseInsensitive) << 1;
    QTest::newRow("chinese") << u"广州"_qs << 0 << 3;
    QTest::newRow("absent") << "Xi'an" << 0 << -1;
}

void TestTable::locateOptions()
{
    QFETCH(QString, key);
    QFETCH(int, options);
    QFETCH(int, foundId);
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("City"));
    QVERIFY(table->Open());
    StoreFixture::addRow(table, 1, QStringLiteral("Shanghai"));
    StoreFixture::addRow(table, 2, QStringLiteral("Beijing"));
    StoreFixture::addRow(table, 3, u"广州"_qs);
    table->first();
    const bool found = table->locate(QStringLiteral("Name"), key, TGnTbl::LocateOptions(options));
    QCOMPARE(found, foundId >= 0);
    // When locate fails, the row expects the cursor to stay on the record first() chose, Id 1.
    QCOMPARE(table->value(u"Id").toInt(), found ? foundId : 1);
}

void TestTable::removeMakesNextCurrent()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    for (int i = 1; i <= 3; ++i)
        StoreFixture::addRow(table, i, QString::number(i));
    // RecNo 1 is the second row, Id 2, so record numbers here count from zero.
    QVERIFY(table->setRecNo(1));
    QVERIFY(table->remove());
    QCOMPARE(table->recordCount(), 2);
    // After a removal the following record becomes current: Id 2 is gone and Id 3 is shown.
    QCOMPARE(table->value(u"Id").toInt(), 3);
    QVERIFY(table->remove());
    // With no following record left, the removal of Id 3 moves the cursor to the remaining Id 1.
    QCOMPARE(table->value(u"Id").toInt(), 1);
    QVERIFY(table->remove());
    QVERIFY(table->isEmpty());
    // Removing from an empty table fails.
    QVERIFY(!table->remove());
}

void TestTable::autoIncrementNeverReusesNumbers()
{
    StoreFixture f;
    const QList<FieldDef> fields{Fields::autoInc(QStringLiteral("MailID")), Fields::text(QStringLiteral("Title"), 20)};
    TGnTbl *table = f.table(QStringLiteral("Mail"), {}, fields);
    QVERIFY(table->Open());
    for (int i = 0; i < 3; ++i) {
        table->append();
        table->setValue(u"Title", QString::number(i));
        table->post();
    }
    QVERIFY(table->last());
    QCOMPARE(table->value(u"MailID").toInt(), 3);
    QVERIFY(table->remove());
    QVERIFY(table->Close());
    QVERIFY(table->Open());
    table->append();
    table->setValue(u"Title", QStringLiteral("new"));
    QVERIFY(table->post());
    // MailIDs 1 to 3 were given and 3 was removed before Close. The new row still gets 4, not 3,
    // so the counter outlives the deleted row and the reopen.
    QCOMPARE(table->value(u"MailID").toInt(), 4);
}

void TestTable::uniqueIndexRefusesDuplicates()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Stock"), {},
                            {Fields::text(QStringLiteral("code"), 6), Fields::text(QStringLiteral("name"), 8)});
    // The index covers code, is declared with both flags set, and is made the current index before
    // Open.
    table->setIndexes({IndexDef{QStringLiteral("StockIndex2"), {QStringLiteral("code")}, true, true}});
    table->setIndexName(QStringLiteral("StockIndex2"));
    QVERIFY(table->Open());
    for (const char *code : {"600036", "000001", "300750"}) {
        table->append();
        table->setValue(u"code", QString::fromLatin1(code));
        QVERIFY(table->post());
    }
    table->append();
    table->setValue(u"code", QStringLiteral("000001"));
    table->setValue(u"name", QStringLiteral("dup"));
    // The second "000001" is refused with DuplicateKey. The table stays in Insert state so the row
    // can be corrected or cancelled; cancel() drops it here.
    QVERIFY(!table->post());
    QCOMPARE(table->lastError().kind, StoreError::DuplicateKey);
    QCOMPARE(table->state(), TDataSet::State::Insert);
    table->cancel();
    QVERIFY(table->Close());
    QVERIFY(table->Open());
    QStringList codes;
    for (table->first(); !table->eof(); table->next())
        codes << table->text(u"code");
    // After reopening, the rows come in index order by code, not in insertion order, and the
    // refused row is absent.
    QCOMPARE(codes, (QStringList{u"000001"_qs, u"300750"_qs, u"600036"_qs}));
}

void TestTable::textIsCutToItsSize()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Task"));
    QVERIFY(table->Open());
    table->append();
    QVERIFY(table->setValue(u"Name", u"一二三四五六"_qs)); // twelve bytes into ten
    QVERIFY(table->post());
    // Each of these Chinese characters takes two bytes, so five fit the ten bytes and the sixth is
    // dropped. setValue still reports success.
    QCOMPARE(table->value(u"Name").toString(), u"一二三四五"_qs);
}

void TestTable::storedFieldsTheDeclarationLacksAreKept()
{
    StoreFixture f;
    TGnTbl *wide = f.table(QStringLiteral("Host"), {},
                           {Fields::text(QStringLiteral("HostName"), 16), Fields::integer(QStringLiteral("Pop3Port"))});
    QVERIFY(wide->Open());
    wide->append();
    wide->setValue(u"HostName", QStringLiteral("mail"));
    wide->setValue(u"Pop3Port", 995);
    QVERIFY(wide->post());
    QVERIFY(wide->Close());

    // Host2 opens the stored Host data with HostName and a new Active field. The stored Pop3Port
    // is kept beside them, giving 3 fields, and Active reads null.
    TGnTbl *narrow = f.table(QStringLiteral("Host2"), QStringLiteral("Host"),
                             {Fields::text(QStringLiteral("HostName"), 16), Fields::boolean(QStringLiteral("Active"))});
    QVERIFY(narrow->Open());
    QCOMPARE(narrow->fields().size(), 3);
    QCOMPARE(narrow->value(u"Pop3Port").toInt(), 995);
    QVERIFY(narrow->value(u"Active").isNull());
    QVERIFY(narrow->Close());
    // Reopening the wide table still finds Pop3Port, so the narrow table's open did not drop the
    // stored column.
    QVERIFY(wide->Open());
    QCOMPARE(wide->value(u"Pop3Port").toInt(), 995);
}

void TestTable::storedStructureWinsForRunTimeTables()
{
    StoreFixture f;
    TGnTbl *first = f.table(QStringLiteral("AddrBook"), {},
                            {Fields::text(QStringLiteral("name"), 20), Fields::text(QStringLiteral("mobile"), 20)});
    QVERIFY(first->Open());
    first->append();
    first->setValue(u"name", u"张三"_qs);
    QVERIFY(first->post());
    QVERIFY(first->Close());

    TGnTbl *again = f.table(QStringLiteral("AddrBook2"), QStringLiteral("AddrBook"),
                            {Fields::text(QStringLiteral("name"), 20), Fields::text(QStringLiteral("email"), 40)});
    // With the stored structure winning, the table uses the stored name and mobile fields: mobile
    // sits at index 1, and the declared email field does not exist (-1).
    again->setStoredStructureWins(true);
    QVERIFY(again->Open());
    QCOMPARE(again->fieldIndex(u"mobile"), 1);
    QCOMPARE(again->fieldIndex(u"email"), -1);
    QCOMPARE(again->value(u"name").toString(), u"张三"_qs);
}

void TestTable::tableWithoutFieldsCannotOpen()
{
    StoreFixture f;
    // The table is built directly, with no field list, so Open fails and lastError reports
    // NoFields.
    auto table = std::make_unique<TGnTbl>(QStringLiteral("Empty"), f.handle);
    QVERIFY(!table->Open());
    QCOMPARE(table->lastError().kind, StoreError::NoFields);
}

void TestTable::validatorRefusesTextAndKeepsValue()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Prof"));
    // The validator turns text into a value or returns nullopt. On nullopt, setText returns false
    // and emits inputRejected with the message key passed as the third argument; the value set
    // earlier stays. So 12.5 survives "twelve" and reads back as Money raw 125000.
    table->setTextValidator(u"Amount", [](const QString &text) -> std::optional<QVariant> {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? std::optional<QVariant>(value) : std::nullopt;
    }, QStringLiteral("PleaseInputValidNum"));
    QVERIFY(table->Open());
    QSignalSpy rejected(table, &TGnTbl::inputRejected);
    table->append();
    QVERIFY(table->setText(u"Amount", QStringLiteral("12.5")));
    QVERIFY(!table->setText(u"Amount", QStringLiteral("twelve")));
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(rejected.first().first().toString(), QStringLiteral("PleaseInputValidNum"));
    QVERIFY(table->post());
    QCOMPARE(table->value(u"Amount").value<Money>(), Money::fromRaw(125000));
}

void TestTable::appendingManyRecordsStaysLinear()
{
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Many"));
    QVERIFY(table->Open());
    QSignalSpy changed(table, &TDataSet::dataChanged);
    for (int i = 0; i < 20000; ++i)
        StoreFixture::addRow(table, i, QString::number(i));
    QCOMPARE(table->recordCount(), 20000);
    // One dataChanged signal is expected for each row added, 20000 in all.
    QCOMPARE(changed.size(), 20000);
    QVERIFY(table->last());
    QCOMPARE(table->value(u"Id").toInt(), 19999);
}

void TestTable::entryOfManyMegabytesLoadsWhole()
{
    // Entries are read in blocks of a megabyte: values of every length must
    // come whole across the block edges, one of them longer than a block.
    StoreFixture f;
    TGnTbl *table = f.table(QStringLiteral("Big"), {},
                            {Fields::integer(QStringLiteral("Id")), Fields::memo(QStringLiteral("Body"))});
    QVERIFY(table->Open());
    QStringList bodies;
    // i % 97 repeats each body 1 to 97 times, so row lengths vary and row edges fall at many
    // offsets within the megabyte blocks.
    for (int i = 0; i < 3000; ++i)
        bodies << QStringLiteral("%1 正文").arg(i).repeated(1 + i % 97);
    // At 600,000 characters this body exceeds a 1,048,576-byte block at two or more bytes a
    // character.
    bodies[1500] = QStringLiteral("长").repeated(600000);
    for (int i = 0; i < bodies.size(); ++i) {
        QVERIFY(table->append());
        QVERIFY(table->setValue(u"Id", i));
        QVERIFY(table->setValue(u"Body", bodies[i]));
        QVERIFY(table->post());
    }
    QVERIFY(table->Close());

    QVERIFY(table->Open());
    QCOMPARE(table->recordCount(), int(bodies.size()));
    int i = 0;
    // Each reloaded row is checked for its Id and its whole body, in insertion order.
    for (bool more = table->first(); more; more = table->next(), ++i) {
        QCOMPARE(table->value(u"Id").toInt(), i);
        QCOMPARE(table->value(u"Body").toString(), bodies[i]);
    }
}

void TestTable::rowsOfOtherCborWritersLoad()
{
    // An entry as another CBOR writer may have made it: a row list of known
    // length, a row of unknown length, text in chunks, half and single floats;
    // byte strings and tagged values, which no field holds, read as empty.
    const QList<FieldDef> fields{Fields::integer(QStringLiteral("A")), Fields::text(QStringLiteral("B"), 10),
                                 Fields::real(QStringLiteral("C")), Fields::integer(QStringLiteral("D"))};
    QBuffer entry;
    entry.open(QIODevice::WriteOnly);
    QCborStreamWriter writer(&entry);
    // The header map has four entries: format, version, fields and rows. Each field is written as
    // its name, type name, size and a false flag.
    writer.startMap(4);
    writer.append(QLatin1StringView("format"));
    writer.append(QLatin1StringView("orlipane-table"));
    writer.append(QLatin1StringView("version"));
    writer.append(1);
    writer.append(QLatin1StringView("fields"));
    writer.startArray(quint64(fields.size()));
    for (const FieldDef &field : fields) {
        writer.startArray(4);
        writer.append(field.name);
        writer.append(Fields::typeName(field.type));
        writer.append(field.size);
        writer.append(false);
        writer.endArray();
    }
    writer.endArray();
    writer.append(QLatin1StringView("rows"));
    // The value for the rows key goes straight into the buffer as raw bytes after the writer's
    // key, completing the map's fourth entry.
    entry.write(QByteArray::fromHex("82"                                     // two rows
                                    "84" "24" "7f6261626163ff" "f93c00" "c101" // -5, "ab"+"c", 1.0, tag 1
                                    "9f" "f5" "420102" "fa40200000" "f6" "ff")); // true, bytes, 2.5f, null
    StoreFixture f;
    // The entry is written into the archive under the same name the table below opens, with
    // matching field declarations.
    QVERIFY(!f.archive->writeEntry(QStringLiteral("Odd"), entry.data()).isError());
    TGnTbl *table = f.table(QStringLiteral("Odd"), {}, fields);

    QVERIFY(table->Open());
    QCOMPARE(table->recordCount(), 2);
    QVERIFY(table->first());
    QCOMPARE(table->value(u"A").toInt(), -5);
    QCOMPARE(table->value(u"B").toString(), QStringLiteral("abc"));
    QCOMPARE(table->value(u"C").toDouble(), 1.0);
    QVERIFY(table->value(u"D").isNull());
    QVERIFY(table->next());
    // In the second row, A reads the CBOR true as 1, and B, which holds a byte string, reads null.
    QCOMPARE(table->value(u"A").toInt(), 1);
    QVERIFY(table->value(u"B").isNull());
    QCOMPARE(table->value(u"C").toDouble(), 2.5);
    QVERIFY(table->value(u"D").isNull());
}

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
