/*
 * Checks the delivered reference sources against the rules the program keeps. Every string must
 * fit its schema field's byte size as GbText counts it, and places must belong to listed provinces
 * and regions. Area codes and postal codes must have the right shape and zone, and the fee
 * schedule must name the market types derived from codes. The last test builds an earlier shared
 * archive holding only three entries and lets PublicArchive::ensure complete it from the reference
 * folder. It then checks that the new tables appear, that user edits survive and that a second
 * call leaves the file untouched.
 */
#include "../addressbook/addrfixture.h"
#include "language/pinyin.h"
#include "referencesources.h"
#include "stocks/markettype.h"
#include "storage/gbtext.h"
#include "storage/secrets.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString ReferenceDir = QStringLiteral(ORLIPANE_REFERENCE_DIR);

using Row = QHash<QString, QString>;

// Maps each key of the Entries group in public.ini to its value, which names the schema passed to
// Schema::find below.
QHash<QString, QString> manifest()
{
    QSettings file(ReferenceDir + QStringLiteral("/public.ini"), QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Entries"));
    QHash<QString, QString> entries;
    for (const QString &entry : file.childKeys())
        entries.insert(entry, file.value(entry).toString());
    return entries;
}

// The first two digits of the postal codes of each provincial unit.
const QHash<QString, QStringList> PostalZones = {
    { u"北京"_s, { u"10"_s } },
    { u"天津"_s, { u"30"_s } },
    { u"河北"_s, { u"05"_s, u"06"_s, u"07"_s } },
    { u"山西"_s, { u"03"_s, u"04"_s } },
    { u"内蒙古"_s, { u"01"_s, u"02"_s } },
    { u"辽宁"_s, { u"11"_s, u"12"_s } },
    { u"吉林"_s, { u"13"_s } },
    { u"黑龙江"_s, { u"15"_s, u"16"_s } },
    { u"上海"_s, { u"20"_s } },
    { u"江苏"_s, { u"21"_s, u"22"_s } },
    { u"浙江"_s, { u"31"_s, u"32"_s } },
    { u"安徽"_s, { u"23"_s, u"24"_s } },
    { u"福建"_s, { u"35"_s, u"36"_s } },
    { u"江西"_s, { u"33"_s, u"34"_s } },
    { u"山东"_s, { u"25"_s, u"26"_s, u"27"_s } },
    { u"河南"_s, { u"45"_s, u"46"_s, u"47"_s } },
    { u"湖北"_s, { u"43"_s, u"44"_s } },
    { u"湖南"_s, { u"41"_s, u"42"_s } },
    { u"广东"_s, { u"51"_s, u"52"_s } },
    { u"广西"_s, { u"53"_s, u"54"_s } },
    { u"海南"_s, { u"57"_s } },
    { u"重庆"_s, { u"40"_s } },
    { u"四川"_s, { u"61"_s, u"62"_s, u"63"_s, u"64"_s } },
    { u"贵州"_s, { u"55"_s, u"56"_s } },
    { u"云南"_s, { u"65"_s, u"66"_s, u"67"_s } },
    { u"西藏"_s, { u"85"_s, u"86"_s } },
    { u"陕西"_s, { u"71"_s, u"72"_s } },
    { u"甘肃"_s, { u"73"_s, u"74"_s } },
    { u"青海"_s, { u"81"_s } },
    { u"宁夏"_s, { u"75"_s } },
    { u"新疆"_s, { u"83"_s, u"84"_s } },
    // Taiwan, Hong Kong and Macau have postal codes of their own, not in this system.
    { u"台湾"_s, {} },
    { u"香港"_s, {} },
    { u"澳门"_s, {} },
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate makes the bytes replace any earlier content of the file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The delivered reference data, and how an earlier shared archive gains it.
class TstReferenceData : public QObject
{
    Q_OBJECT

private slots:
    void everyShippedValueFitsItsField()
    {
        const QHash<QString, QString> entries = manifest();
        // Both entries must be listed, so an empty or wrong manifest cannot let the loop pass
        // without checking anything.
        QVERIFY(entries.contains(u"zipcode"_s) && entries.contains(u"ComTel"_s));
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
            const QList<Row> rows = sourceRows(entry.key());
            QVERIFY2(!rows.isEmpty(), qPrintable(entry.key()));
            for (const FieldDef &field : Schema::find(entry.value())->fields) {
                // Only string fields have a byte size to check against.
                if (field.type != FieldType::String)
                    continue;
                for (const Row &row : rows) {
                    const QString text = row.value(field.name);
                    // Sizes count bytes as GbText measures them, not characters; the failure
                    // message names the entry, the field and the text.
                    QVERIFY2(GbText::byteLength(text) <= field.size,
                        qPrintable(entry.key() + u' ' + field.name + u' ' + text));
                }
            }
        }
    }

    void placesBelongToTheListedProvinces()
    {
        const QList<Row> provinces = sourceRows(u"Province"_s);
        // Thirty-four provincial units, each of which must be a key of PostalZones.
        QCOMPARE(provinces.size(), 34);
        QHash<QString, QString> regionOf;
        for (const Row &province : provinces) {
            QVERIFY(PostalZones.contains(province[u"Province"_s]));
            QVERIFY2(
                QStringList({ u"华北"_s, u"华中"_s, u"华东"_s, u"华南"_s, u"东北"_s, u"西北"_s, u"西南"_s })
                    .contains(province[u"Area"_s]),
                qPrintable(province[u"Area"_s]));
            regionOf.insert(province[u"Province"_s], province[u"Area"_s]);
        }
        const QList<Row> places = sourceRows(u"zipcode"_s);
        // More than 3000 places, so a truncated source is caught.
        QVERIFY(places.size() > 3000);
        QSet<QString> withPlaces;
        for (const Row &place : places) {
            const QString &province = place[u"Province"_s];
            // A place's region must be the region its province has in the Province source.
            QVERIFY2(regionOf.value(province) == place[u"Area"_s], qPrintable(place[u"city"_s]));
            withPlaces << province;
            // The initials are those our pinyin table gives the start of the name.
            const QString alias = place[u"CityAlias"_s];
            QVERIFY2(!alias.isEmpty() && PinyinInitials(QStringView(place[u"city"_s])).startsWith(alias),
                qPrintable(place[u"city"_s] + u' ' + alias));
        }
        // Every listed province has at least one place.
        QCOMPARE(withPlaces.size(), provinces.size());
    }

    void areaCodesAreLongDistanceCodes()
    {
        // A leading 0, a nonzero digit and one or two more digits, so 010 and 0311 match while 10
        // or 01234 do not.
        static const QRegularExpression code(u"^0[1-9][0-9]{1,2}$"_s);
        int withCode = 0;
        for (const Row &place : sourceRows(u"zipcode"_s)) {
            const QString tel = place[u"TelZip"_s];
            if (tel.isEmpty())
                continue;
            ++withCode;
            QVERIFY2(code.match(tel).hasMatch(), qPrintable(place[u"city"_s] + u' ' + tel));
        }
        // Empty area codes are skipped, but more than 3000 places must have one.
        QVERIFY(withCode > 3000);
    }

    void postalCodesLieInTheirProvincesZone()
    {
        static const QRegularExpression sixDigits(u"^[0-9]{6}$"_s);
        for (const Row &place : sourceRows(u"zipcode"_s)) {
            const QString code = place[u"PostZip"_s];
            if (code.isEmpty())
                continue; // no known code: never made up
            QVERIFY2(sixDigits.match(code).hasMatch(), qPrintable(place[u"city"_s] + u' ' + code));
            // The first two digits must be one of the province's prefixes: 100080 gives 10, which
            // only 北京 lists. The three provinces with empty lists can have no postal code.
            QVERIFY2(PostalZones.value(place[u"Province"_s]).contains(code.left(2)),
                qPrintable(place[u"city"_s] + u' ' + code));
        }
    }

    void feeScheduleNamesTheMarketsOfTheCodes()
    {
        const QList<Row> fees = sourceRows(u"FeeLists"_s);
        QSet<QString> types;
        for (const Row &row : fees) {
            // The delivered schedule holds only the standard named 默认.
            QCOMPARE(row[u"StdName"_s], u"默认"_s);
            types << row[u"Type"_s];
        }
        // The types are spelled as the fee calculation derives them from codes, full-width letters included.
        for (const char16_t *code : { u"600000", u"000001", u"900901", u"200002", u"510050", u"184801" })
            QVERIFY2(types.contains(marketType(code)), qPrintable(marketType(code)));
    }

    void earlierArchiveGainsTheNewTablesAndKeepsEdits()
    {
        QTemporaryDir appDir;
        QDir(appDir.path()).mkpath(u"dat"_s);
        QTemporaryDir earlier;
        // The earlier manifest knows only three entries, so every other manifest entry is new to
        // it.
        writeFile(earlier.filePath(u"public.ini"_s),
            "[Entries]\nAddrFld=AddrFld\nComTel=ComTel\nFeeLists=FeeLists\n");
        // AddrFld is copied as delivered, ComTel holds one row of the user's own, and FeeLists has
        // a header and no rows.
        QVERIFY(QFile::copy(ReferenceDir + u"/AddrFld.csv"_s, earlier.filePath(u"AddrFld.csv"_s)));
        writeFile(earlier.filePath(u"ComTel.csv"_s),
            QStringLiteral("No,Usage,TelNo\n1,我的医生,87654321\n").toUtf8());
        // An earlier version left the fee table it opened without rows.
        writeFile(earlier.filePath(u"FeeLists.csv"_s), "StdName,ActDate,Type\n");
        const QString archive = appDir.filePath(u"dat/public"_s);
        // The password is derived from the application folder with a trailing slash, as in every
        // other call in these tests.
        const QString password = Secrets::sharedArchivePassword(appDir.path() + u'/');
        QString error;
        QVERIFY2(PublicArchive::build(archive, password, earlier.path(), &error), qPrintable(error));
        {
            // Scoped so these tables are gone before ensure works on the same archive.
            ArchiveTables tables(archive, password);
            TGnTbl *fields = tables.open(u"AddrFld"_s, u"AddrFld");
            QVERIFY(fields && fields->first());
            QVERIFY(fields->setValue(u"Title", u"我的称呼"_s) && fields->post() && fields->Close());
        }

        // ensure must add the missing entries without replacing AddrFld and ComTel, whose edited
        // contents are checked below.
        QVERIFY2(PublicArchive::ensure(appDir.path(), ReferenceDir, &error), qPrintable(error));
        ArchiveTables tables(archive, password);
        QStringList entries;
        QVERIFY(!tables.archive.entryNames(&entries).isError());
        QStringList expected = manifest().keys();
        entries.sort();
        expected.sort();
        // After ensure the archive holds exactly the manifest's entries.
        QCOMPARE(entries, expected);
        TGnTbl *fields = tables.open(u"AddrFld"_s, u"AddrFld");
        QVERIFY(fields && fields->first());
        QCOMPARE(fields->text(u"Title"), u"我的称呼"_s);
        TGnTbl *numbers = tables.open(u"ComTel"_s, u"ComTel");
        // ComTel keeps its single row of the user's own instead of the delivered numbers.
        QCOMPARE(numbers->recordCount(), 1);
        QCOMPARE(numbers->text(u"Usage"), u"我的医生"_s);
        // The empty FeeLists table now holds every delivered row.
        QCOMPARE(tables.open(u"FeeLists"_s, u"FeeLists")->recordCount(), sourceRows(u"FeeLists"_s).size());
        QCOMPARE(tables.open(u"zipcode"_s, u"ZipCode")->recordCount(), sourceRows(u"zipcode"_s).size());
        // No building file is left behind in dat.
        QVERIFY(!QFileInfo::exists(appDir.filePath(u"dat/.public-building.gdb"_s)));

        // Once complete, a start writes nothing.
        const QByteArray complete = fileBytes(archive + u".gdb"_s);
        // A second ensure on a complete archive must leave its bytes exactly as they were.
        QVERIFY(PublicArchive::ensure(appDir.path(), ReferenceDir, &error));
        QCOMPARE(fileBytes(archive + u".gdb"_s), complete);
    }
};

QTEST_GUILESS_MAIN(TstReferenceData)
#include "tst_referencedata.moc"
