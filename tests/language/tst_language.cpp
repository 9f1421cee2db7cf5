/*
 * Tests language files and the stored language setting. init writes three small .ini files into a
 * temporary folder before each test, points Language at it and loads English, so LangStr reads
 * from those files. LanguageFile is also fed text directly to check parsing rules. Other tests
 * cover the English fallback for missing files, locale-to-name mapping, GetSysDef/SetSysDef
 * through a Tdm, and how Language::applyToData picks tables per language.
 */
#include "language/language.h"
#include "language/sysdef.h"
#include "storage/tdm.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QVERIFY here returns only from this helper, so a failed open still lets the caller continue.
    file.write(content);
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void iniReading();
    void lineBreakMarker_data();
    void lineBreakMarker();
    void missingFileFallsBackToEnglish();
    void systemLanguageName_data();
    void systemLanguageName();
    void settings();
    void switchingLanguageSwitchesEntries();
    void userWithoutFieldListGetsDefaults();

private:
    // Kept for the whole run. init rewrites the files each time, which restores English.ini after
    // missingFileFallsBackToEnglish removes it.
    QTemporaryDir m_languages;
};

void TestLanguage::init()
{
    Language::setFolder(m_languages.path());
    // "*|*" marks a line break inside a value; Lead and Alone put the marker first.
    writeFile(m_languages.filePath(QStringLiteral("English.ini")),
              "[Misc]\nSoftName=Orlipane\nTwoLines=first*|*second\nLead=*|*first*|*second\nAlone=*|*word\n");
    writeFile(m_languages.filePath(QStringLiteral("中文(中国).ini")), "[Misc]\nSoftName=管家\n");
    writeFile(m_languages.filePath(QStringLiteral("Default.ini")), "[Misc]\n");
    setCurLanguage(QStringLiteral("English"));
    QVERIFY(Language::load(CurLanguage()));
}

void TestLanguage::iniReading()
{
    LanguageFile file;
    // The BOM and the ";" comment line are skipped, and CRLF ends a line like LF. The later btnNew
    // lines repeat an existing key, so the first value stays.
    file.parse(u"\ufeff; comment\n[MainForm]\r\nC = Main window \r\nbtnNew.C=新建\nbtnNew.c=label\n"
               u"empty=\nbtnNew.C=second wins not\n[misc]\nKey=a=b\nSpaced=\" kept \"\nQuote=\"open\n"_qs);
    // Section and key names ignore case, and unquoted values lose surrounding spaces: "Main window
    // " reads as "Main window".
    QCOMPARE(file.value(u"mainform", u"c"), QStringLiteral("Main window"));
    QCOMPARE(file.value(u"MainForm", u"BTNNEW.C"), u"新建"_qs); // keys ignore case: .C and .c are one key
    QVERIFY(file.contains(u"MainForm", u"empty"));
    // A key present with an empty value gives the empty string, not the default.
    QCOMPARE(file.value(u"MainForm", u"empty", QStringLiteral("absent")), QString());
    QCOMPARE(file.value(u"MainForm", u"nothing", QStringLiteral("absent")), QStringLiteral("absent"));
    // Only the first "=" splits key from value, so "a=b" is kept whole.
    QCOMPARE(file.value(u"Misc", u"key"), QStringLiteral("a=b"));
    QCOMPARE(file.value(u"Misc", u"Spaced"), QStringLiteral(" kept "));
    // Quotes are removed only as a pair. A lone opening quote stays in the value.
    QCOMPARE(file.value(u"Misc", u"Quote"), QStringLiteral("\"open"));
}

void TestLanguage::lineBreakMarker_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two words on two lines") << "TwoLines" << "first\nsecond";
    // A leading marker is dropped when text follows it on both sides, as in "*|*first*|*second".
    QTest::newRow("a marker in front changes nothing") << "Lead" << "first\nsecond";
    QTest::newRow("marker and a word: empty line, then the word") << "Alone" << "\nword";
    QTest::newRow("plain") << "SoftName" << "Orlipane";
    QTest::newRow("missing key") << "NoSuchKey" << "";
}

void TestLanguage::lineBreakMarker()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // LangStr with one argument reads the key from the [Misc] section of the loaded file. A
    // missing key gives an empty string.
    QCOMPARE(LangStr(key), expected);
}

void TestLanguage::missingFileFallsBackToEnglish()
{
    // No Klingon.ini exists, so English.ini is loaded and load still reports success.
    QVERIFY(Language::load(QStringLiteral("Klingon")));
    QCOMPARE(LangStr(u"SoftName"), QStringLiteral("Orlipane"));
    QVERIFY(Language::load(u"中文(中国)"_qs));
    QCOMPARE(LangStr(u"SoftName"), u"管家"_qs);
    QFile::remove(m_languages.filePath(QStringLiteral("English.ini")));
    QVERIFY(!Language::load(QStringLiteral("Klingon")));
    // Without English.ini to fall back on, load fails and the earlier Chinese strings are no
    // longer returned.
    QCOMPARE(LangStr(u"SoftName"), QString());
    QVERIFY(ListLanguageFiles().contains(u"中文(中国).ini"_qs));
}

void TestLanguage::systemLanguageName_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("name");
    QTest::newRow("mainland Chinese") << QLocale(QLocale::Chinese, QLocale::China) << u"中文(中国)"_qs;
    // Taiwan maps to the same mainland name, so either locale uses one Chinese file.
    QTest::newRow("Taiwan Chinese") << QLocale(QLocale::Chinese, QLocale::Taiwan) << u"中文(中国)"_qs;
    // Any other locale, German here, maps to English.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "English";
}

void TestLanguage::systemLanguageName()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, name);
    QCOMPARE(WindowsLanguageName(locale), name);
    QCOMPARE(Language::isChinese(name), locale.language() == QLocale::Chinese);
}

void TestLanguage::settings()
{
    QTemporaryDir dir;
    auto data = std::make_unique<Tdm>(dir.path());
    // A key not stored gives the fallback.
    QCOMPARE(GetSysDef(QStringLiteral("language"), QStringLiteral("fallback")), QStringLiteral("fallback"));
    QVERIFY(SetSysDef(QStringLiteral("Language"), u"中文(中国)"_qs));
    QCOMPARE(GetSysDef(QStringLiteral("language")), u"中文(中国)"_qs);
    QVERIFY(SetSysDef(QStringLiteral("LANGUAGE"), QStringLiteral("English")));
    // "Language" and "LANGUAGE" are one key, so the second set replaces the value instead of
    // adding a record.
    QCOMPARE(data->sysdef->recordCount(), 1);
    QVERIFY(SetSysDef(QStringLiteral("empty"), QString()));
    // An empty value is stored and returned as empty, not as the fallback.
    QCOMPARE(GetSysDef(QStringLiteral("empty"), QStringLiteral("fallback")), QString());
    data.reset();
    // A new Tdm on the same folder reads the value back, so settings outlive the first Tdm.
    Tdm again(dir.path());
    QCOMPARE(GetSysDef(QStringLiteral("language")), QStringLiteral("English"));
}

void TestLanguage::switchingLanguageSwitchesEntries()
{
    QTemporaryDir dir;
    Tdm data(dir.path());
    setCurLanguage(u"中文(中国)"_qs);
    // Chinese uses the tables without a suffix: AddrFld, uAddrFld, SubInfo.
    Language::applyToData(data);
    QCOMPARE(data.AddrFld->fileName(), QStringLiteral("AddrFld"));
    QCOMPARE(data.UAddrFld->fileName(), QStringLiteral("uAddrFld"));
    QCOMPARE(data.IoItem->fileName(), QStringLiteral("SubInfo"));
    QCOMPARE(LangStr(u"SoftName"), u"管家"_qs);
    setCurLanguage(QStringLiteral("English"));
    Language::applyToData(data);
    QCOMPARE(data.AddrFld->fileName(), QStringLiteral("AddrFlden"));
    QCOMPARE(data.UAddrFld->fileName(), QStringLiteral("uAddrFlden"));
    // In English, IoItem and SubInfo both use SubInfoEn.
    QCOMPARE(data.IoItem->fileName(), QStringLiteral("SubInfoEn"));
    QCOMPARE(data.SubInfo->fileName(), QStringLiteral("SubInfoEn"));
    // No user yet: the user's field list was left alone.
    QVERIFY(!data.UAddrFld->isActive());
}

void TestLanguage::userWithoutFieldListGetsDefaults()
{
    QTemporaryDir dir;
    Tdm data(dir.path());
    // Giving UserDB a file and a password is what makes a current user for applyToData.
    data.UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/zhang")));
    data.UserDB->setPassword(QStringLiteral("key"));
    QDir(dir.path()).mkpath(QStringLiteral("dat"));
    // The shared archive's default fields, in both languages.
    for (const char *entry : {"AddrFlden", "AddrFld"}) {
        data.AddrFld->setFileName(QString::fromLatin1(entry));
        QVERIFY(data.AddrFld->Open());
        data.AddrFld->append();
        data.AddrFld->setValue(u"FldNo", 1);
        data.AddrFld->setValue(u"Name", QStringLiteral("name"));
        data.AddrFld->setValue(u"Title", QString::fromLatin1(entry));
        QVERIFY(data.AddrFld->Close());
    }
    setCurLanguage(QStringLiteral("English"));
    Language::applyToData(data);
    QVERIFY(data.UAddrFld->isActive());
    // With no list of their own, the user gets the one default record of the current language's
    // shared table.
    QCOMPARE(data.UAddrFld->recordCount(), 1);
    QCOMPARE(data.UAddrFld->text(u"Title"), QStringLiteral("AddrFlden"));
    QCOMPARE(data.AddrFld->fileName(), QStringLiteral("AddrFlden"));
    // The shared table is opened on the main database, data.db.
    QCOMPARE(data.AddrFld->database(), data.db);

    // The user's own list is kept once it exists; a switch reads the other language's list.
    data.UAddrFld->edit();
    data.UAddrFld->setValue(u"Title", QStringLiteral("mine"));
    QVERIFY(data.UAddrFld->Save());
    setCurLanguage(u"中文(中国)"_qs);
    Language::applyToData(data);
    // Switching languages reads the other language's list, not the user's edited one.
    QCOMPARE(data.UAddrFld->text(u"Title"), QStringLiteral("AddrFld"));
    setCurLanguage(QStringLiteral("English"));
    Language::applyToData(data);
    // Switching back brings the user's saved "mine", so each language keeps its own list.
    QCOMPARE(data.UAddrFld->text(u"Title"), QStringLiteral("mine"));
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
