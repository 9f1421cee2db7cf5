/*
 * Tests Tdm, which hands out the program's tables, such as Task, Prof and Stock, and the archives
 * UserDB, config and db that they use. Each test builds a fresh Tdm in a temporary directory. The
 * checks cover the schema list, one entry name used in two archives, key order and duplicate keys,
 * and text input checks that emit inputRejected. They also cover SQL run through ExecSql and
 * OpenSql with bound values, saving through closeUserTables and on destruction, and TDataSetModel
 * as a Qt item model over a table or a query.
 */
#include "storage/askfilename.h"
#include "storage/datasetmodel.h"
#include "storage/money.h"
#include "storage/schema.h"
#include "storage/tdm.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Gives each test a temporary directory with a dat folder and a Tdm rooted there, its user archive
// set to dat/tester with its own password.
struct ModuleFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    ModuleFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        // Tdm takes the directory with a trailing slash; closeUserTablesSavesAndCloses builds a
        // second Tdm the same way to read back what the first one saved.
        data = std::make_unique<Tdm>(dir.path() + u'/');
        // Set before any test opens a table, so the user tables read and write this archive.
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/tester")));
        data->UserDB->setPassword(QStringLiteral("user secret"));
    }
};

} // namespace

class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    void schemaIsComplete();
    void sameEntryNameInTwoArchivesIsIndependent();
    void stockKeepsCodeOrderAndRefusesDuplicates();
    void numberAndDateValidation();
    void execSqlBindsValuesAndRefreshesTables();
    void openSqlTypesResultColumns();
    void closeUserTablesSavesAndCloses();
    void replaceAll_data();
    void replaceAll();
    void contactTableGetsFieldsAtRunTime();
    void modelShowsAndEditsTable();
    void deleteButtonFollowsRecordCount();
};

// Every table the schema lists can be had from Tdm by name, every field name passes
// Fields::isValidName, and each table but AddrBook opens with the schema's field count; AddrBook
// is skipped because it refuses to open until it gets fields at run time.
void TestDataModule::schemaIsComplete()
{
    ModuleFixture f;
    QCOMPARE(Schema::tables().size(), 35);
    for (const Schema::TableSpec &spec : Schema::tables()) {
        TGnTbl *table = f.data->table(spec.name);
        QVERIFY2(table, qPrintable(spec.name));
        for (const FieldDef &field : spec.fields)
            QVERIFY2(Fields::isValidName(field.name), qPrintable(field.name));
        if (spec.name == u"AddrBook")
            continue;
        QVERIFY2(table->Open(), qPrintable(spec.name));
        QCOMPARE(table->fields().size(), spec.fields.size());
    }
    QCOMPARE(f.data->Task->fields().size(), 35);
    QCOMPARE(f.data->NowTask->fields().size(), 33);
    QCOMPARE(f.data->NowTask->fields()[0].type, FieldType::Integer);
    // The entry name need not match the table name: MailList uses MailLists, while OldMailList
    // uses MailList.
    QCOMPARE(f.data->MailList->fileName(), QStringLiteral("MailLists"));
    QCOMPARE(f.data->OldMailList->fileName(), QStringLiteral("MailList"));
    QCOMPARE(f.data->OldMailList->fields()[4].type, FieldType::LargeInt);
    QCOMPARE(f.data->Users->database(), f.data->config);
    QCOMPARE(f.data->ZipCode->database(), f.data->db);
    // AddrMap is already active and has no database, unlike the archive-backed tables.
    QVERIFY(f.data->AddrMap->isActive());
    QCOMPARE(f.data->AddrMap->database(), nullptr);
}

// IoItem and SubInfo share an entry name, yet a row posted in IoItem appears in SubInfo neither in
// memory nor after a save and reopen.
void TestDataModule::sameEntryNameInTwoArchivesIsIndependent()
{
    ModuleFixture f;
    QCOMPARE(f.data->IoItem->fileName(), f.data->SubInfo->fileName());
    QVERIFY(f.data->IoItem->Open() && f.data->SubInfo->Open());
    f.data->IoItem->append();
    f.data->IoItem->setValue(u"subname", u"工资"_qs);
    QVERIFY(f.data->IoItem->post());
    QCOMPARE(f.data->SubInfo->recordCount(), 0);
    QVERIFY(f.data->IoItem->Close() && f.data->SubInfo->Close());
    QVERIFY(f.data->SubInfo->Open());
    QCOMPARE(f.data->SubInfo->recordCount(), 0);
    QVERIFY(f.data->IoItem->Open());
    QCOMPARE(f.data->IoItem->recordCount(), 1);
}

// Stock keeps rows in code order whatever the order of posting: of 600519, 000002 and 600000,
// first gives 000002 and last gives 600519. A second 600000 fails to post with DuplicateKey, and
// cancel drops it.
void TestDataModule::stockKeepsCodeOrderAndRefusesDuplicates()
{
    ModuleFixture f;
    TGnTbl *stock = f.data->Stock;
    QVERIFY(stock->Open());
    for (const char *code : {"600519", "000002", "600000"}) {
        stock->append();
        stock->setValue(u"code", QString::fromLatin1(code));
        QVERIFY(stock->post());
    }
    stock->append();
    stock->setValue(u"code", QStringLiteral("600000"));
    QVERIFY(!stock->post());
    QCOMPARE(stock->lastError().kind, StoreError::DuplicateKey);
    stock->cancel();
    QVERIFY(stock->first());
    QCOMPARE(stock->text(u"code"), QStringLiteral("000002"));
    QVERIFY(stock->last());
    QCOMPARE(stock->text(u"code"), QStringLiteral("600519"));
}

// setText checks text against the field's type: a bad number keeps the earlier value and emits
// inputRejected with a message key as its first argument.
void TestDataModule::numberAndDateValidation()
{
    ModuleFixture f;
    QSignalSpy rejected(f.data.get(), &Tdm::inputRejected);
    TGnTbl *prof = f.data->Prof;
    QVERIFY(prof->Open());
    prof->append();
    QVERIFY(prof->setText(u"dnum", QStringLiteral("3")));
    QVERIFY(!prof->setText(u"dnum", QStringLiteral("three")));
    QCOMPARE(prof->value(u"dnum").value<Money>(), Money::fromInt(3));
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(rejected.last().at(0).toString(), QStringLiteral("PleaseInputValidNum"));
    QVERIFY(prof->setText(u"dnum", QStringLiteral("12.5")));
    QVERIFY(prof->post());
    // Money keeps ten-thousandths, so 12.5 is stored as raw 125000.
    QCOMPARE(prof->value(u"dnum").value<Money>(), Money::fromRaw(125000));

    TGnTbl *fixSave = f.data->FixSave;
    QVERIFY(fixSave->Open());
    fixSave->append();
    QVERIFY(fixSave->setText(u"TranDate", QStringLiteral("2026.03.01")));
    // An impossible day is refused; the signal's second argument shows today's date in the
    // yyyy.MM.dd form the field expects.
    QVERIFY(!fixSave->setText(u"TranDate", QStringLiteral("2026.02.30")));
    QCOMPARE(rejected.last().at(0).toString(), QStringLiteral("ValidDateFormatIs"));
    QCOMPARE(rejected.last().at(1).toString(), QDate::currentDate().toString(u"yyyy.MM.dd"));
    QCOMPARE(fixSave->value(u"TranDate").toDate(), QDate(2026, 3, 1));
    QVERIFY(!fixSave->setText(u"amount", QStringLiteral("1x")));
    QVERIFY(fixSave->setText(u"fixdays", QStringLiteral("90")));
}

// ExecSql binds the ? values, so a description holding quotes and a DELETE is stored as plain text
// and never run: only the rows of the two later dates change, all three rows remain, and the last
// one holds that string.
void TestDataModule::execSqlBindsValuesAndRefreshesTables()
{
    ModuleFixture f;
    TGnTbl *task = f.data->Task;
    QVERIFY(task->Open());
    for (int i = 0; i < 3; ++i) {
        task->append();
        task->setValue(u"TaskDesc", QStringLiteral("task %1").arg(i));
        task->setValue(u"TaskDate", QDate(2026, 12, 10 + i));
        QVERIFY(task->post());
    }
    QSignalSpy changed(task, &TDataSet::dataChanged);
    const QString hostile = QStringLiteral("x'); DELETE FROM Task; --");
    QVERIFY(f.data->ExecSql(f.data->TmpTask, QStringLiteral("update Task set TaskDesc = ? where TaskDate >= ?"),
                            {hostile, QStringLiteral("2026.12.11")}));
    QCOMPARE(f.data->TmpTask->rowsAffected(), 2);
    // The open Task table learns of the change through dataChanged and then shows the new text.
    QVERIFY(changed.size() >= 1);
    QCOMPARE(task->recordCount(), 3);
    QVERIFY(task->last());
    QCOMPARE(task->text(u"TaskDesc"), hostile);

    // Statements limited to what the user sees carry the table's filter.
    task->setFilter(QStringLiteral("TaskDate = ?"), {QStringLiteral("2026.12.10")});
    task->setFiltered(true);
    // filterCondition and filterBinds hand the filter's text and values to another statement, here
    // deleting the single row of the first date.
    QVERIFY(f.data->ExecSql(f.data->TmpTask,
                            QStringLiteral("delete from Task where ") + task->filterCondition(), task->filterBinds()));
    task->setFiltered(false);
    QCOMPARE(task->recordCount(), 2);
    // An unknown table fails with the Sql kind, recorded on the query passed to ExecSql.
    QVERIFY(!f.data->ExecSql(f.data->TmpTask, QStringLiteral("delete from NoSuchTable")));
    QCOMPARE(f.data->TmpTask->lastError().kind, StoreError::Sql);
}

// OpenSql runs a query's own SQL and types its result columns, including an AutoInc first column
// and a grouped count and sum over Prof.
void TestDataModule::openSqlTypesResultColumns()
{
    ModuleFixture f;
    QVERIFY(f.data->Task->Open());
    for (int i = 0; i < 2; ++i) {
        f.data->Task->append();
        f.data->Task->setValue(u"TaskDesc", QStringLiteral("meet %1").arg(i));
        f.data->Task->setValue(u"TaskDate", QDate(2026, 12, 14 - i));
        f.data->Task->setValue(u"BegTime", QStringLiteral("09:00"));
        QVERIFY(f.data->Task->post());
    }
    QVERIFY(f.data->OpenSql(f.data->TaskQry, f.data->TaskQry->sql()));
    QCOMPARE(f.data->TaskQry->recordCount(), 2);
    QCOMPARE(f.data->TaskQry->value(u"TaskDate").toDate(), QDate(2026, 12, 13)); // ordered by date
    QCOMPARE(f.data->TaskQry->fields()[0].type, FieldType::AutoInc);

    QVERIFY(f.data->Prof->Open());
    for (const char *amount : {"1.25", "2.5"}) {
        f.data->Prof->append();
        f.data->Prof->setValue(u"sub", QStringLiteral("food"));
        f.data->Prof->setText(u"dnum", QString::fromLatin1(amount));
        QVERIFY(f.data->Prof->post());
    }
    QVERIFY(f.data->OpenSql(f.data->ProfGrp, f.data->ProfGrp->sql()));
    QCOMPARE(f.data->ProfGrp->recordCount(), 1);
    // ProfGrp groups the two food rows into one, counting them into nn and summing dnum into dsum.
    QCOMPARE(f.data->ProfGrp->value(u"nn").toLongLong(), 2);
    // A sum of currency stays in ten-thousandths: 3.75
    QCOMPARE(f.data->ProfGrp->value(u"dsum").toLongLong(), 37500);
}

// closeUserTables saves and closes Task, MailAcnt and sysdef and creates both archive files; even
// rows appended without post are kept. A second Tdm on the same directory then reads the sysdef
// row back.
void TestDataModule::closeUserTablesSavesAndCloses()
{
    ModuleFixture f;
    QVERIFY(f.data->Task->Open() && f.data->MailAcnt->Open() && f.data->sysdef->Open());
    f.data->Task->append();
    f.data->Task->setValue(u"TaskDesc", QStringLiteral("remember"));
    f.data->sysdef->append();
    f.data->sysdef->setValue(u"FldName", QStringLiteral("language"));
    f.data->sysdef->setValue(u"FldSVal", u"中文"_qs);
    QVERIFY(f.data->closeUserTables());
    QVERIFY(!f.data->Task->isActive() && !f.data->MailAcnt->isActive() && !f.data->sysdef->isActive());
    QVERIFY(QFile::exists(f.data->UserDB->archivePath()));
    QVERIFY(QFile::exists(f.data->config->archivePath()));
    QVERIFY(f.data->Task->Open());
    QCOMPARE(f.data->Task->text(u"TaskDesc"), QStringLiteral("remember"));
    f.data.reset(); // the data module saves on its way out as well

    Tdm again(f.dir.path() + u'/');
    QVERIFY(again.sysdef->Open());
    QCOMPARE(again.sysdef->text(u"FldSVal"), u"中文"_qs);
}

// The rows check that ReplaceAll replaces every occurrence, respects letter case, leaves the text
// unchanged for an empty pattern, and never rescans inserted text, so aa with a replaced by aa
// becomes aaaa.
void TestDataModule::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("every occurrence") << "a<br>b<br>c" << "<br>" << "\n" << "a\nb\nc";
    QTest::newRow("case matters") << "Ab ab" << "ab" << "x" << "Ab x";
    QTest::newRow("empty pattern") << "abc" << "" << "x" << "abc";
    QTest::newRow("replacement contains pattern") << "aa" << "a" << "aa" << "aaaa";
}

void TestDataModule::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    QCOMPARE(Tdm::ReplaceAll(text, from, to), expected);
}

// AddrBook will not open until setAddrBookFields gives it fields, and an empty list is refused;
// once its entry exists, the stored structure wins over a later list, so two fields remain.
void TestDataModule::contactTableGetsFieldsAtRunTime()
{
    ModuleFixture f;
    QVERIFY(!f.data->AddrBook->Open());
    QVERIFY(f.data->setAddrBookFields({Fields::text(QStringLiteral("name"), 20), Fields::text(QStringLiteral("relate"), 10)}));
    QVERIFY(f.data->AddrBook->Open());
    QVERIFY(!f.data->setAddrBookFields({}));
    f.data->AddrBook->append();
    f.data->AddrBook->setValue(u"name", u"李四"_qs);
    // Close saves the appended row even though it was never posted.
    QVERIFY(f.data->AddrBook->Close());
    // Another field list later: the stored table keeps its own structure.
    QVERIFY(f.data->setAddrBookFields({Fields::text(QStringLiteral("name"), 20)}));
    QVERIFY(f.data->AddrBook->Open());
    QCOMPARE(f.data->AddrBook->fields().size(), 2);
    QCOMPARE(f.data->AddrBook->text(u"name"), u"李四"_qs);
}

// TDataSetModel presents a table's rows to Qt views; QAbstractItemModelTester checks the model's
// rules while rows change.
void TestDataModule::modelShowsAndEditsTable()
{
    ModuleFixture f;
    TGnTbl *prof = f.data->Prof;
    QVERIFY(prof->Open());
    TDataSetModel model(prof);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    prof->append();
    prof->setValue(u"sub", QStringLiteral("rent"));
    prof->setText(u"dnum", QStringLiteral("1234.5"));
    prof->setValue(u"profstat", true);
    QVERIFY(prof->post());
    QCOMPARE(model.rowCount(), 1);
    const int dnum = prof->fieldIndex(u"dnum");
    QCOMPARE(model.headerData(dnum, Qt::Horizontal).toString(), QStringLiteral("dnum"));
    // Money is displayed with a thousands separator and two decimals, so 1234.5 shows as 1,234.50.
    QCOMPARE(model.data(model.index(0, dnum)).toString(), QStringLiteral("1,234.50"));
    // A boolean field is shown as a check state.
    QCOMPARE(model.data(model.index(0, prof->fieldIndex(u"profstat")), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    QVERIFY(model.setData(model.index(0, dnum), QStringLiteral("99.25")));
    QCOMPARE(prof->value(u"dnum").value<Money>(), Money::fromRaw(992500));
    QSignalSpy rejected(f.data.get(), &Tdm::inputRejected);
    // A rejected edit returns false, emits inputRejected once and keeps the earlier 99.25.
    QVERIFY(!model.setData(model.index(0, dnum), QStringLiteral("lots")));
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(prof->value(u"dnum").value<Money>(), Money::fromRaw(992500));

    QVERIFY(f.data->OpenSql(f.data->ProfGrp, f.data->ProfGrp->sql()));
    TDataSetModel queryModel(f.data->ProfGrp);
    QAbstractItemModelTester queryTester(&queryModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(queryModel.rowCount(), 1);
    // Cells of a query result are not editable.
    QVERIFY(!(queryModel.flags(queryModel.index(0, 0)) & Qt::ItemIsEditable));
}

// enableWhileNotEmpty keeps the button enabled only while the table has rows, following both post
// and remove.
void TestDataModule::deleteButtonFollowsRecordCount()
{
    ModuleFixture f;
    QPushButton btnDel;
    QVERIFY(f.data->NoteBook->Open());
    enableWhileNotEmpty(&btnDel, f.data->NoteBook);
    QVERIFY(!btnDel.isEnabled());
    f.data->NoteBook->append();
    f.data->NoteBook->setValue(u"Title", QStringLiteral("note"));
    QVERIFY(f.data->NoteBook->post());
    QVERIFY(btnDel.isEnabled());
    QVERIFY(f.data->NoteBook->remove());
    QVERIFY(!btnDel.isEnabled());
}

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
