/*
 * Tests for the category tree, in three ways. Flat category rows are turned into a tree by
 * categoryTree. A tree is written with writeCategories and read back through a freshly opened
 * archive. A child process that saves two trees in turn is killed at random moments. Every check
 * turns trees into one line of text with outline, so a whole tree compares as a single string. The
 * crash test starts the program named by CRASH_CHILD over one archive file and one lock file in a
 * temporary folder, and reopens that archive after each kill.
 */
#include "categoryoutline.h"

#include "../addressbook/addrfixture.h"

#include "options/categorytree.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <csignal>

// Needed so that a list of rows can be a QTest data column.
Q_DECLARE_METATYPE(QList<CategoryRow>)

// The categories as rows of a flat table and as the tree the options window edits.
class TestCategoryTree : public QObject
{
    Q_OBJECT

private slots:
    void treeFromRows_data();
    void treeFromRows();
    void writtenTreeReadsBack();
    void killedSaveLeavesOldOrNewCategories();
};

void TestCategoryTree::treeFromRows_data()
{
    QTest::addColumn<QList<CategoryRow>>("rows");
    QTest::addColumn<QString>("tree");
    const auto row = [](qint64 id, qint64 parent, const char *name) {
        return CategoryRow {id, parent, QString::fromUtf8(name)};
    };
    // No rows give an empty list, and outline joins nothing into an empty string.
    QTest::newRow("empty") << QList<CategoryRow> {} << QString();
    // Siblings keep row order: 工资 (id 10) comes before 奖金 (id 11) although 餐饮 lies between them,
    // and 早餐 hangs two levels down under 餐饮.
    QTest::newRow("levels in row order")
        << QList<CategoryRow> {row(1, 0, "收入"), row(2, 0, "支出"), row(10, 1, "工资"), row(20, 2, "餐饮"),
                               row(11, 1, "奖金"), row(21, 20, "早餐")}
        << QStringLiteral("收入(工资,奖金),支出(餐饮(早餐))");
    // A row whose parent appears later is still attached once that parent is seen.
    QTest::newRow("child before its parent")
        << QList<CategoryRow> {row(21, 20, "早餐"), row(20, 2, "餐饮"), row(2, 0, "支出")}
        << QStringLiteral("支出(餐饮(早餐))");
    // Row 5 names itself as parent and is put at the top, and b still hangs under it.
    QTest::newRow("own parent is top level")
        << QList<CategoryRow> {row(5, 5, "a"), row(6, 5, "b")} << QStringLiteral("a(b)");
    // Parent 99 matches no row, so a goes to the top level next to b.
    QTest::newRow("unknown parent is top level")
        << QList<CategoryRow> {row(1, 99, "a"), row(2, 0, "b")} << QStringLiteral("a,b");
    // Rows 2 and 3 are each other's parents, so neither leads to a top-level row, and d under 3 is
    // dropped with them; only a remains.
    QTest::newRow("cycle of parents left out")
        << QList<CategoryRow> {row(1, 0, "a"), row(2, 3, "b"), row(3, 2, "c"), row(4, 3, "d")}
        << QStringLiteral("a");
}

void TestCategoryTree::treeFromRows()
{
    QFETCH(QList<CategoryRow>, rows);
    QFETCH(QString, tree);
    QCOMPARE(outline(categoryTree(rows)), tree);
}

void TestCategoryTree::writtenTreeReadsBack()
{
    AddrFixture f;
    TGnTbl *table = f.data->IoItem;
    QVERIFY(table->Open());
    const QList<CategoryNode> tree {{QStringLiteral("收入"), {{QStringLiteral("工资"), {}}}},
                                    {QStringLiteral("支出"), {{QStringLiteral("餐饮"), {{QStringLiteral("早餐"), {}}}},
                                                              {QStringLiteral("交通"), {}}}}};
    QVERIFY(writeCategories(*table, tree));
    QVERIFY(writeCategories(*table, tree)); // again over the first rows: nothing doubles
    QVERIFY(table->Close());

    // A new ArchiveTables on the same file and password reads what was saved, not what the open
    // table still holds.
    ArchiveTables stored(f.data->UserDB->databaseFile(), f.data->UserDB->password());
    TGnTbl *reread = stored.open(f.data->IoItem->fileName(), u"IoItem");
    QVERIFY(reread);
    // Six nodes give six rows: 收入, 工资, 支出, 餐饮, 早餐, 交通.
    QCOMPARE(reread->recordCount(), 6);
    QCOMPARE(outline(categoryTree(readCategories(*reread))), outline(tree));
}

void TestCategoryTree::killedSaveLeavesOldOrNewCategories()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("user"));
    const QString lock = dir.filePath(QStringLiteral("gndbmute.lock"));
    const QStringList written {outline(crashTree(0)), outline(crashTree(1))};
    // A fixed seed gives the same waits on every run.
    QRandomGenerator random(20261213);
    QSet<QString> seen;
    for (int kill = 0; kill < 60; ++kill) {
        QProcess child;
        child.start(QStringLiteral(CRASH_CHILD), {archive, lock});
        QVERIFY(child.waitForStarted());
        // The child prints "ready" only after the table holds a tree, so no kill can land before
        // the first save.
        QVERIFY(child.waitForReadyRead(30000));
        // bounded excludes its upper end, so the wait is 5 to 119 ms, and kills fall at different
        // points of the save loop.
        QTest::qWait(int(random.bounded(5, 120)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));

        // Each turn reopens the same archive that the next child will write over again.
        ArchiveTables stored(archive, QStringLiteral("crash test"));
        TGnTbl *table = stored.open(QStringLiteral("SubInfo"), u"IoItem");
        QVERIFY(table);
        const QString found = outline(categoryTree(readCategories(*table)));
        // A half-written mix of the two trees matches neither string, and the text found is
        // printed.
        QVERIFY2(written.contains(found), qPrintable(found));
        seen.insert(found);
    }
    // Two values show that kills came after each version had been completed, not only ever after
    // the first.
    QCOMPARE(seen.size(), 2); // both versions were completed at some point
}

QTEST_GUILESS_MAIN(TestCategoryTree)
#include "tst_categorytree.moc"
