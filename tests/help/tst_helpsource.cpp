/*
 * Checks HanText, which puts a separator between Han characters so the help search can index them,
 * and HelpSource, which reads keywords and contents from help projects and pages and stages a
 * language folder for qhelpgenerator. The table-driven tests fill their rows in the matching _data
 * slots. Staging tests build sources in temporary folders with writeSources and writeFile, then
 * read what stage wrote. The last two tests stage the shipped English and Chinese help from the
 * source tree and check both list the same pages.
 */
#include "help/hantext.h"
#include "help/helpsource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// How the help sources become what qhelpgenerator builds from, and the help we ship.
class TestHelpSource : public QObject
{
    Q_OBJECT

private slots:
    void separateCharacters_data();
    void separateCharacters();
    void searchInput_data();
    void searchInput();
    void pageKeywords_data();
    void pageKeywords();
    void pageTitleStaysAsWritten();
    void firstKeywordNamesThePage();
    void contentsPagesInOrderWithoutAnchors();
    void keywordsGoAtTheEndOfTheList();
    void stageReportsFaultySources_data();
    void stageReportsFaultySources();
    void stageWritesWhatTheGeneratorNeeds();
    void shippedLanguagesStageCleanly_data();
    void shippedLanguagesStageCleanly();
    void shippedLanguagesHaveTheSamePages();

private:
    // A language folder with a project listing `contents` and the given pages.
    static void writeSources(const QString &folder, const QStringList &contents, const QHash<QString, QString> &pages);
};

namespace {

// Text with "|" where a separator is expected.
QString separated(QStringView text)
{
    // Expected texts are written with "|" for readability, so test inputs must not contain a real
    // "|".
    return text.toString().replace(u'|', QChar(HanText::Separator));
}
// The path is compiled in, so these tests read the help sources in the source tree, not an
// installed copy.
const QString HelpSources = QStringLiteral(ORLIPANE_SOURCE_DIR "/data/help");

QString page(const QString &keywords, const QString &body)
{
    // Every page gets the same Han title, which pageTitleStaysAsWritten uses to see that titles
    // are not separated.
    return QStringLiteral("<html><head><meta name=\"keywords\" content=\"%1\"/><title>标题</title></head>"
                          "<body>%2</body></html>")
        .arg(keywords, body);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString &path, const QString &text)
{
    // The parent folder is created first; a failing QVERIFY only returns from this helper, so the
    // calling test goes on but is still marked failed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

void TestHelpSource::writeSources(const QString &folder, const QStringList &contents,
                                  const QHash<QString, QString> &pages)
{
    QString toc;
    for (const QString &ref : contents)
        toc += QStringLiteral("<section title=\"t\" ref=\"%1\"/>\n").arg(ref);
    writeFile(folder + QStringLiteral("/test.qhp"),
              QStringLiteral("<QtHelpProject version=\"1.0\"><filterSection><toc>\n%1</toc>\n"
                             "<keywords>\n</keywords></filterSection></QtHelpProject>\n")
                  .arg(toc));
    writeFile(folder + QStringLiteral("/test.qhcp"), QStringLiteral("<QHelpCollectionProject/>\n"));
    // Pages are keyed by file name and land under HTML/.
    for (auto it = pages.begin(); it != pages.end(); ++it)
        writeFile(folder + QStringLiteral("/HTML/") + it.key(), it.value());
}

void TestHelpSource::separateCharacters_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no Han text") << QStringLiteral("<p>Back up</p>") << QStringLiteral("<p>Back up</p>");
    QTest::newRow("a word") << QStringLiteral("备份") << separated(u"备|份");
    QTest::newRow("markup untouched")
        << QStringLiteral("<p title=\"备份\">数据</p>") << separated(u"<p title=\"备份\">数|据</p>");
    // Full-width punctuation ends a run and gets no separator of its own.
    QTest::newRow("punctuation ends a run") << QStringLiteral("备份，数据") << separated(u"备|份，数|据");
    // Latin letters and digits next to Han characters are separated too, but Latin-only text in
    // the next row is left whole.
    QTest::newRow("Latin beside Han") << QStringLiteral("U盘2个") << separated(u"U|盘|2|个");
    QTest::newRow("Latin words stay whole") << QStringLiteral("Back up 2024") << QStringLiteral("Back up 2024");
    // The separator goes after the tag, right before the next Han character.
    QTest::newRow("tag between characters") << QStringLiteral("备<b>份</b>") << separated(u"备<b>|份</b>");
    // A character outside the basic plane is one character made of two UTF-16 units; the separator
    // must not fall between them.
    QTest::newRow("outside the basic plane")
        << QString::fromUcs4(U"\U00020000中") << separated(QString::fromUcs4(U"\U00020000|中"));
}

void TestHelpSource::separateCharacters()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QCOMPARE(HanText::separateCharacters(html), expected);
}

void TestHelpSource::searchInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English stays") << QStringLiteral("backup copies") << QStringLiteral("backup copies");
    QTest::newRow("English phrase stays") << QStringLiteral("\"day folder\"") << QStringLiteral("\"day folder\"");
    // Each Han word becomes a quoted phrase with spaces between its characters, so "备份" is
    // searched as the phrase "备 份".
    QTest::newRow("a Chinese word") << QStringLiteral("备份") << QStringLiteral("\"备 份\"");
    QTest::newRow("two Chinese words") << QStringLiteral("自动 备份") << QStringLiteral("\"自 动\" \"备 份\"");
    QTest::newRow("mixed") << QStringLiteral("U盘 backup") << QStringLiteral("\"U 盘\" backup");
    // Latin text inside a Han word stays one token: "Q3报告" becomes "Q3 报 告" in quotes.
    QTest::newRow("Latin inside Chinese") << QStringLiteral("Q3报告") << QStringLiteral("\"Q3 报 告\"");
    // Quotes the user typed are not doubled.
    QTest::newRow("quotes around Chinese") << QStringLiteral("\"备份\"") << QStringLiteral("\"备 份\"");
}

void TestHelpSource::searchInput()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(HanText::searchInput(typed), expected);
}

void TestHelpSource::pageKeywords_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("English") << page(QStringLiteral("backup; day folders"), {})
                             << QStringList{QStringLiteral("backup"), QStringLiteral("day folders")};
    // The full-width semicolon splits keywords like the ASCII one.
    QTest::newRow("Chinese separator") << page(QStringLiteral("备份；自动备份"), {})
                                       << QStringList{QStringLiteral("备份"), QStringLiteral("自动备份")};
    // Items are trimmed and empty ones dropped.
    QTest::newRow("blanks and empty items") << page(QStringLiteral("  one ;; two ; "), {})
                                            << QStringList{QStringLiteral("one"), QStringLiteral("two")};
    // Element and attribute names match in any case, and the tag needs no closing slash.
    QTest::newRow("upper-case markup") << QStringLiteral("<META NAME=\"keywords\" CONTENT=\"x\">")
                                       << QStringList{QStringLiteral("x")};
    QTest::newRow("none") << QStringLiteral("<html><head><title>t</title></head></html>") << QStringList{};
    QTest::newRow("a description is no keyword list")
        << QStringLiteral("<meta name=\"description\" content=\"x\"/>") << QStringList{};
}

void TestHelpSource::pageKeywords()
{
    QFETCH(QString, html);
    QFETCH(QStringList, expected);
    QCOMPARE(HelpSource::pageKeywords(html), expected);
}

void TestHelpSource::pageTitleStaysAsWritten()
{
    // Body text is separated for indexing while the title stays as it was written.
    const QString staged = HelpSource::indexablePage(page(QStringLiteral("k"), QStringLiteral("<p>数据</p>")));
    QVERIFY(staged.contains(QStringLiteral("<title>标题</title>")));
    QVERIFY(staged.contains(separated(u"<p>数|据</p>")));
}

void TestHelpSource::firstKeywordNamesThePage()
{
    // Only the first keyword carries an id, taken from the file name without folder and suffix,
    // e.g. "Backup"; each element has six spaces of indent and its own line.
    QCOMPARE(HelpSource::keywordElements(QStringLiteral("HTML/Backup.htm"),
                                         {QStringLiteral("backup"), QStringLiteral("day folders")}),
             QStringLiteral("      <keyword name=\"backup\" id=\"Backup\" ref=\"HTML/Backup.htm\"/>\n"
                            "      <keyword name=\"day folders\" ref=\"HTML/Backup.htm\"/>\n"));
    // An empty keyword list gives an empty string.
    QCOMPARE(HelpSource::keywordElements(QStringLiteral("HTML/Backup.htm"), {}), QString());
}

void TestHelpSource::contentsPagesInOrderWithoutAnchors()
{
    const QString project = QStringLiteral(
        "<QtHelpProject><filterSection><toc>"
        "<section title=\"a\" ref=\"HTML/B.htm\"><section title=\"b\" ref=\"HTML/A.htm#part\"/></section>"
        "<section title=\"c\" ref=\"HTML/A.htm\"/>"
        "</toc><keywords><keyword name=\"k\" ref=\"HTML/C.htm\"/></keywords></filterSection></QtHelpProject>");
    // Pages come in order of first appearance with anchors cut off, so "A.htm#part" and "A.htm"
    // count once; refs outside the contents are ignored.
    QCOMPARE(HelpSource::contentsPages(project), (QStringList{QStringLiteral("HTML/B.htm"), QStringLiteral("HTML/A.htm")}));
}

void TestHelpSource::keywordsGoAtTheEndOfTheList()
{
    const QString element = QStringLiteral("      <keyword name=\"new\" ref=\"HTML/N.htm\"/>\n");
    // The new element goes on its own line before the closing tag, which keeps its indent; a
    // closing tag on the same line as the opening one gets a newline added after the opening tag.
    QCOMPARE(HelpSource::withKeywords(QStringLiteral("<keywords>\n  <keyword name=\"old\"/>\n  </keywords>\n"), element),
             QStringLiteral("<keywords>\n  <keyword name=\"old\"/>\n") + element + QStringLiteral("  </keywords>\n"));
    QCOMPARE(HelpSource::withKeywords(QStringLiteral("<keywords></keywords>"), element),
             QStringLiteral("<keywords>\n") + element + QStringLiteral("</keywords>"));
    // Without a keywords element the result is empty.
    QVERIFY(HelpSource::withKeywords(QStringLiteral("<toc/>"), element).isEmpty());
}

void TestHelpSource::stageReportsFaultySources_data()
{
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QByteArray>("pageText");
    QTest::addColumn<QString>("problem");
    // The good page declares the single keyword "k"; each row must produce exactly one problem.
    const QByteArray good = page(QStringLiteral("k"), {}).toUtf8();
    QTest::newRow("page without keywords")
        << QStringList{QStringLiteral("HTML/A.htm")} << page({}, {}).toUtf8()
        << QStringLiteral("declares no index keywords");
    QTest::newRow("page not in the contents")
        << QStringList{} << good << QStringLiteral("has no line in the table of contents");
    QTest::newRow("contents name a missing page")
        << QStringList{QStringLiteral("HTML/A.htm"), QStringLiteral("HTML/Gone.htm")} << good
        << QStringLiteral("missing page HTML/Gone.htm");
    QTest::newRow("page not in UTF-8")
        << QStringList{QStringLiteral("HTML/A.htm")} << QByteArray("\xff" + good)
        << QStringLiteral("is not UTF-8 text");
}

void TestHelpSource::stageReportsFaultySources()
{
    QFETCH(QStringList, contents);
    QFETCH(QByteArray, pageText);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    // No pages are passed, so the HTML folder is made here and A.htm is written as raw bytes,
    // which lets a row hold text that is not UTF-8.
    writeSources(dir.filePath(QStringLiteral("src")), contents, {});
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("src/HTML"))));
    QFile file(dir.filePath(QStringLiteral("src/HTML/A.htm")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pageText);
    file.close();

    const QStringList problems = HelpSource::stage(dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("common")),
                                                   dir.filePath(QStringLiteral("stage")));
    // On failure all reported problems are printed.
    QVERIFY2(problems.size() == 1 && problems.first().contains(problem), qPrintable(problems.join(u'\n')));
}

void TestHelpSource::stageWritesWhatTheGeneratorNeeds()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("src"));
    // The Backup page's two keywords are split on the full-width semicolon into the two keyword
    // elements checked below.
    writeSources(source, {QStringLiteral("HTML/Welcome.htm"), QStringLiteral("HTML/Backup.htm")},
                 {{QStringLiteral("Welcome.htm"), page(QStringLiteral("欢迎"), QStringLiteral("<p>欢迎使用</p>"))},
                  {QStringLiteral("Backup.htm"), page(QStringLiteral("备份；U盘"), {})}});
    // Files of the common folder are copied into the stage's HTML folder, as the style.css check
    // shows.
    writeFile(dir.filePath(QStringLiteral("common/style.css")), QStringLiteral("p {}"));

    const QString stage = dir.filePath(QStringLiteral("stage"));
    QCOMPARE(HelpSource::stage(source, dir.filePath(QStringLiteral("common")), stage), QStringList());
    const QString project = readAll(stage + QStringLiteral("/test.qhp"));
    QVERIFY(project.contains(QStringLiteral("<keyword name=\"备份\" id=\"Backup\" ref=\"HTML/Backup.htm\"/>")));
    QVERIFY(project.contains(QStringLiteral("<keyword name=\"U盘\" ref=\"HTML/Backup.htm\"/>")));
    QVERIFY(project.contains(QStringLiteral("<keyword name=\"欢迎\" id=\"Welcome\" ref=\"HTML/Welcome.htm\"/>")));
    // The body "欢迎使用" comes out separated; checking its first three characters is enough.
    QVERIFY(readAll(stage + QStringLiteral("/HTML/Welcome.htm")).contains(separated(u"欢|迎|使")));
    QCOMPARE(readAll(stage + QStringLiteral("/HTML/style.css")), QStringLiteral("p {}"));
    QCOMPARE(readAll(stage + QStringLiteral("/test.qhcp")), QStringLiteral("<QHelpCollectionProject/>\n"));
}

void TestHelpSource::shippedLanguagesStageCleanly_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QStringLiteral("en");
    QTest::newRow("Chinese") << QStringLiteral("zh");
}

void TestHelpSource::shippedLanguagesStageCleanly()
{
    QFETCH(QString, language);
    QTemporaryDir dir;
    // Each shipped language is staged with the shared common folder into a fresh temporary folder.
    const QStringList problems = HelpSource::stage(HelpSources + u'/' + language, HelpSources + QStringLiteral("/common"),
                                                   dir.path());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("HTML/Welcome.htm"))));
}

void TestHelpSource::shippedLanguagesHaveTheSamePages()
{
    // Each language's project is named after its language code, e.g. orlipane-en.qhp.
    const auto contents = [](const QString &language) {
        return HelpSource::contentsPages(
            readAll(HelpSources + QStringLiteral("/%1/orlipane-%1.qhp").arg(language)));
    };
    const QStringList english = contents(QStringLiteral("en"));
    QVERIFY(english.contains(QStringLiteral("HTML/Welcome.htm")));
    // Same pages in the same contents order in both languages.
    QCOMPARE(contents(QStringLiteral("zh")), english);
    const auto pages = [](const QString &language) {
        return QDir(HelpSources + u'/' + language + QStringLiteral("/HTML")).entryList(QDir::Files, QDir::Name);
    };
    // Both HTML folders hold the same file names, compared sorted.
    QCOMPARE(pages(QStringLiteral("zh")), pages(QStringLiteral("en")));
}

QTEST_GUILESS_MAIN(TestHelpSource)
#include "tst_helpsource.moc"
