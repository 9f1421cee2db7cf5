/*
 * Tests how an installed quote program is found. findStockDataDir takes search roots and returns
 * "program name@folder" for the probe file with the latest modification time, or "@" when none
 * matches. roots() lists the drive folders of a Wine prefix followed by the configured roots.
 * FolderNames::resolve matches a file name regardless of case, and defaultWinePrefix and
 * defaultFolders supply the starting points. Each test works in a temporary directory, and
 * install() fixes every probe's modification time so the winner is predictable.
 */
#include "foldernames.h"
#include "quotedetection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One probe file below `root`, written at `secs` after an arbitrary fixed moment.
void install(const QString &root, const QString &relative, int secs)
{
    const QString path = QDir(root).filePath(relative);
    // Creates the parent folders; the probe itself stays empty, since only its path and time are
    // checked.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A fixed base plus secs, so installs compare by secs alone.
    const QDateTime when = QDateTime(QDate(2024, 5, 6), QTime(9, 30), Qt::UTC).addSecs(secs);
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

class TestQuoteDetection : public QObject
{
    Q_OBJECT
private slots:
    void finds_data();
    void finds();
    void wineDrivesInLetterOrderThenConfigured();
    void resolvesNamesIgnoringCase();
    void winePrefixFromEnvironment();
    void defaultFoldersOnWineDriveC();
};

void TestQuoteDetection::finds_data()
{
    // Each install: "root index|relative probe path|seconds"; expected uses {n} for root n.
    QTest::addColumn<QStringList>("installs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing") << QStringList() << QStringLiteral("@");
    // The probe is found under a spelling that differs in case. The reported folder is the part of
    // the path above the probe's own relative path.
    QTest::newRow("one, spelt differently")
        << QStringList{QStringLiteral("0|hexin/DAT/SHNOW.DAT|0")} << QStringLiteral("核新天网@{0}/hexin");
    QTest::newRow("below Program Files")
        << QStringList{QStringLiteral("1|Program Files/DZH/DATA/SHASE/STKINFO.DTA|0")}
        << QStringLiteral("大智慧@{1}/Program Files/DZH");
    QTest::newRow("later one wins")
        << QStringList{QStringLiteral("0|ml30/lond/dat/lonnow.sha|5"), QStringLiteral("1|TdxWRemote_NanFang/sh.thq|9")}
        << QStringLiteral("通达信超强版@{1}/TdxWRemote_NanFang");
    // Equal times: root 0 wins because it comes first in the roots list, not because it was
    // installed first.
    QTest::newRow("tie keeps the earlier root")
        << QStringList{QStringLiteral("1|ml30/lond/dat/lonnow.sha|5"), QStringLiteral("0|hsnew/lond/dat/lonnow.sha|5")}
        << QStringLiteral("恒生新干线行情系统@{0}/hsnew");
    // Equal times in the same root: ml30's program wins although it was installed second, so the
    // detection table's order decides.
    QTest::newRow("tie keeps table order")
        << QStringList{QStringLiteral("0|hsnew/lond/dat/lonnow.sha|5"), QStringLiteral("0|ml30/lond/dat/lonnow.sha|5")}
        << QStringLiteral("钱龙<DOS版>@{0}/ml30");
    // This path is not one the search probes for, so nothing is found.
    QTest::newRow("folder without probe file")
        << QStringList{QStringLiteral("0|SuperStk/DATA/SZ/STKINFO.DAT|0")} << QStringLiteral("@");
    // A program folder two levels below the root is still reported whole.
    QTest::newRow("nested folder name")
        << QStringList{QStringLiteral("0|国泰君安证券/专业版/dat/shnow.dat|0")}
        << QStringLiteral("核新天网@{0}/国泰君安证券/专业版");
}

void TestQuoteDetection::finds()
{
    QFETCH(QStringList, installs);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QStringList roots{dir.filePath(QStringLiteral("c")), dir.filePath(QStringLiteral("d"))};
    for (const QString &root : roots)
        QVERIFY(QDir().mkpath(root));
    for (const QString &line : installs) {
        const QStringList parts = line.split(u'|');
        install(roots.at(parts.at(0).toInt()), parts.at(1), parts.at(2).toInt());
    }
    QString want = expected;
    want.replace(QStringLiteral("{0}"), roots.at(0)).replace(QStringLiteral("{1}"), roots.at(1));
    QCOMPARE(QuoteDetection::findStockDataDir(roots), want);
}

void TestQuoteDetection::wineDrivesInLetterOrderThenConfigured()
{
    QTemporaryDir dir;
    const QDir prefix(dir.filePath(QStringLiteral("prefix")));
    QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("dosdevices"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("drive_c"))));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("data"))));
    const QDir devices(prefix.filePath(QStringLiteral("dosdevices")));
    // Links are made in the order e:, c:, d:, and d: points at a folder that does not exist and is
    // left out. The rest come back sorted by letter as link paths, not targets, with the
    // configured root appended last.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("data")), devices.filePath(QStringLiteral("e:"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("drive_c")), devices.filePath(QStringLiteral("c:"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), devices.filePath(QStringLiteral("d:"))));
    const QStringList roots = QuoteDetection::roots(prefix.path(), {QStringLiteral("/mnt/quotes")});
    QCOMPARE(roots, (QStringList{devices.filePath(QStringLiteral("c:")), devices.filePath(QStringLiteral("e:")),
                                 QStringLiteral("/mnt/quotes")}));
}

void TestQuoteDetection::resolvesNamesIgnoringCase()
{
    QTemporaryDir dir;
    install(dir.path(), QStringLiteral("SZ.Thq"), 0);
    // resolve returns the name as spelt on disk for any case of the request, and nullopt when
    // nothing matches.
    QCOMPARE(FolderNames::resolve(dir.path(), QStringLiteral("SZ.Thq")), dir.filePath(QStringLiteral("SZ.Thq")));
    QCOMPARE(FolderNames::resolve(dir.path(), QStringLiteral("SZ.THQ")), dir.filePath(QStringLiteral("SZ.Thq")));
    QCOMPARE(FolderNames::resolve(dir.path(), QStringLiteral("sz.thq")), dir.filePath(QStringLiteral("SZ.Thq")));
    QCOMPARE(FolderNames::resolve(dir.path(), QStringLiteral("SH.THQ")), std::nullopt);
}

void TestQuoteDetection::winePrefixFromEnvironment()
{
    // The variable is restored afterwards; if it was unset or empty before, it is left unset.
    const QByteArray saved = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", "/srv/wine/quotes");
    QCOMPARE(QuoteDetection::defaultWinePrefix(), QStringLiteral("/srv/wine/quotes"));
    qunsetenv("WINEPREFIX");
    QCOMPARE(QuoteDetection::defaultWinePrefix(), QDir::home().filePath(QStringLiteral(".wine")));
    if (!saved.isEmpty())
        qputenv("WINEPREFIX", saved);
}

void TestQuoteDetection::defaultFoldersOnWineDriveC()
{
    QTemporaryDir dir;
    const QString driveC = dir.filePath(QStringLiteral("dosdevices/c:"));
    const QStringList folders = QuoteDetection::defaultFolders(dir.path());
    // 17 folders, all below dosdevices/c: of the given prefix, even though that folder does not
    // exist yet.
    QCOMPARE(folders.size(), 17);
    QCOMPARE(folders.at(0), driveC + QStringLiteral("/yyy"));
    QCOMPARE(folders.at(5), driveC + QStringLiteral("/Program Files/slon2000"));
    QCOMPARE(folders.at(8), driveC + QStringLiteral("/Program Files/慧眼盘后股市分析系统普及版"));
    QCOMPARE(folders.at(16), driveC + QStringLiteral("/TdxWRemote_NanFang"));
    // A program installed where its installer puts it is what the search finds there.
    install(folders.at(13), QStringLiteral("lond/dat/lonnow.sha"), 0);
    QCOMPARE(QuoteDetection::findStockDataDir(QuoteDetection::roots(dir.path(), {})),
             QStringLiteral("飞虎行情@") + folders.at(13));
}

QTEST_APPLESS_MAIN(TestQuoteDetection)
#include "tst_quotedetection.moc"
