/*
 * Tests the help window end to end on copies of the built help collections. initTestCase copies
 * the four .qhc/.qch files into a temporary folder, points Help at that folder, loads English and
 * sends every reported message text into m_messages. Each test opens help through ShowHelpTopic,
 * showHelpContents, showHelpIndex or showHelpSearch. It then takes the single window from
 * openHelpWindows and works its child widgets by object name. cleanup closes all help windows,
 * flushes deferred deletes and restores the folder, English and an empty message list, so each
 * test starts with no window open.
 */
#include "help/helplocation.h"
#include "help/helptopic.h"
#include "help/showhelp.h"
#include "help/thelpbrowser.h"
#include "help/thelpfrm.h"
#include "help/thelpsearchpanel.h"

#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"

#include <QAction>
#include <QApplication>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

// The help window on the collections built from data/help, driven as a person would.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void collectionsLoad_data();
    void collectionsLoad();
    void topicShowsItsPage_data();
    void topicShowsItsPage();
    void oneHelpWindowAtATime();
    void otherLanguageReplacesTheWindow();
    void contentsCloseEveryHelpWindowFirst();
    void indexFindsTheKeywordTyped_data();
    void indexFindsTheKeywordTyped();
    void searchPageRunsNoSearch();
    void searchFindsTheOnePage_data();
    void searchFindsTheOnePage();
    void backAndForward();
    void unusableCollectionIsReported_data();
    void unusableCollectionIsReported();
    void readOnlyCollectionIsUsedThroughACopy();
    void browserLoadsNothingFromOutside_data();
    void browserLoadsNothingFromOutside();
    void everyCaptionIsInBothLanguages_data();
    void everyCaptionIsInBothLanguages();
    void engineGoesOnceBuilt();

private:
    // Sets and loads a language. A failed load is recorded as a test failure, but QVERIFY returns
    // only from this helper, so the calling test keeps running.
    void useLanguage(const QString &name);
    // Maps the row tag "zh" to m_chinese; every other tag gives English.
    [[nodiscard]] QString languageOf(const char *row) const;

    // Holds the copied collections for the whole run, so search indexes built by the tests land
    // here and not in the build tree.
    QTemporaryDir m_help;
    // The name WindowsLanguageName gives for mainland China. It is used both as a language to load
    // and as the stem of its .ini file.
    QString m_chinese;
    // Collects the text passed to the first message handler. unusableCollectionIsReported counts
    // these texts, and cleanup empties the list after each test.
    QStringList m_messages;
};

namespace {

// The English collection's file name. Tests write it into their own folders, or open it directly
// from m_help.
const QString EnglishCollection = QStringLiteral("orlipane-en.qhc");

// The one help window shown, or null (and a failure) when there is none or more than one.
THelpFrm *shownHelpWindow()
{
    // Two windows give null just as none does. A caller's QVERIFY(window) therefore also fails
    // when a second window was left open.
    const QList<THelpFrm *> windows = openHelpWindows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

template<typename T>
T *part(const QWidget *window, const char *name)
{
    // findChild searches recursively, so widgets nested in tabs and panels are found. The result
    // is null when no child has this type and name.
    return window->findChild<T *>(QString::fromLatin1(name));
}

QString shownTab(const THelpFrm *window)
{
    // Gives the object name of the navigation page in front, such as "tsContents", "tsIndex" or
    // "tsSearch".
    return part<QTabWidget>(window, "pcNavigation")->currentWidget()->objectName();
}

// Types text as an input method commits it: Chinese text comes that way.
void typeText(QWidget *widget, const QString &text)
{
    // Only a commit string is sent and no key events, so key handling on the widget is not
    // exercised.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestHelpWindow::initTestCase()
{
    // Test mode sends standard paths to test-only locations. The cache wiped next is therefore not
    // the user's, and cachedCopy starts from an empty cache.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
    // A copy, so that the search indexes the tests make stay out of the build tree.
    const QDir built(QStringLiteral(ORLIPANE_HELP_DIR));
    const QStringList files = built.entryList({QStringLiteral("*.qhc"), QStringLiteral("*.qch")}, QDir::Files);
    // Fails before any copying if the build produced a different number of collection files.
    QCOMPARE(files.size(), 4);
    for (const QString &name : files)
        QVERIFY(QFile::copy(built.filePath(name), m_help.filePath(name)));
    Help::setFolder(m_help.path());

    Language::setFolder(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language"));
    // Must run before the data functions: QtTest calls initTestCase first, and
    // everyCaptionIsInBothLanguages_data builds a file name from m_chinese.
    m_chinese = WindowsLanguageName(QLocale(QLocale::Chinese, QLocale::China));
    QVERIFY(Language::isChinese(m_chinese));
    useLanguage(QStringLiteral("English"));
    // The second handler returns true for any arguments, so no test waits on input.
    setMessageHandlers([this](const QString &, const QString &text) { m_messages << text; },
                       [](const QString &, const QString &) { return true; });
}

void TestHelpWindow::cleanup()
{
    closeAllHelpWindows();
    // Delivers posted deferred-delete events now, so windows whose deletion was only scheduled are
    // gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openHelpWindows().isEmpty());
    // unusableCollectionIsReported points Help at its own temporary folder, which must not leak
    // into later tests.
    Help::setFolder(m_help.path());
    useLanguage(QStringLiteral("English"));
    m_messages.clear();
}

void TestHelpWindow::useLanguage(const QString &name)
{
    setCurLanguage(name);
    QVERIFY(Language::load(name));
}

QString TestHelpWindow::languageOf(const char *row) const
{
    return qstrcmp(row, "zh") == 0 ? m_chinese : QStringLiteral("English");
}

void TestHelpWindow::collectionsLoad_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("pageLanguage");
    QTest::newRow("English") << languageOf("en") << QByteArray("lang=\"en\"");
    QTest::newRow("Chinese") << languageOf("zh") << QByteArray("lang=\"zh-CN\"");
}

void TestHelpWindow::collectionsLoad()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, pageLanguage);
    useLanguage(language);
    const QString collection = Help::collectionFile();
    QVERIFY2(QFileInfo(collection).isFile(), qPrintable(collection));
    // usableCollection gives back the same path here because m_help is writable.
    // readOnlyCollectionIsUsedThroughACopy covers the cached copy instead.
    QCOMPARE(Help::usableCollection(collection), collection); // a folder that can be written is used as it is
    QHelpEngineCore engine(collection);
    QVERIFY2(engine.setupData(), qPrintable(engine.error()));
    // Each language's collection registers exactly one documentation.
    QCOMPARE(engine.registeredDocumentations().size(), 1);
    const QByteArray welcome = engine.fileData(HelpTopic::welcomePage(engine));
    QVERIFY(welcome.contains("<h1>"));
    // The lang attribute shows the welcome page came from the collection of the row's language.
    QVERIFY(welcome.contains(pageLanguage));
}

void TestHelpWindow::topicShowsItsPage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    QTest::newRow("page name") << languageOf("en") << QStringLiteral("Backup") << QStringLiteral("Backup.htm");
    QTest::newRow("keyword") << languageOf("en") << QStringLiteral("notification area") << QStringLiteral("TrayIcon.htm");
    QTest::newRow("page name, Chinese") << languageOf("zh") << QStringLiteral("Login") << QStringLiteral("Login.htm");
    QTest::newRow("keyword, Chinese") << languageOf("zh") << QStringLiteral("切换用户") << QStringLiteral("Login.htm");
    // A topic that matches neither a page name nor a keyword falls back to the welcome page, as
    // does an empty topic.
    QTest::newRow("unknown") << languageOf("en") << QStringLiteral("no such topic") << QStringLiteral("Welcome.htm");
    QTest::newRow("unknown, Chinese") << languageOf("zh") << QStringLiteral("没有这个主题") << QStringLiteral("Welcome.htm");
    // This is an English keyword. Under Chinese the Chinese collection is searched and lacks it,
    // so the welcome page is shown.
    QTest::newRow("keyword of the other language")
        << languageOf("zh") << QStringLiteral("notification area") << QStringLiteral("Welcome.htm");
    QTest::newRow("empty") << languageOf("en") << QString() << QStringLiteral("Welcome.htm");
}

void TestHelpWindow::topicShowsItsPage()
{
    QFETCH(QString, language);
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    useLanguage(language);
    ShowHelpTopic(keyword);
    THelpFrm *window = shownHelpWindow();
    QVERIFY(window);
    QCOMPARE(window->currentPage().fileName(), page);
    // The collection in use is the one named by the CompiledHelpFile entry of the loaded language
    // file.
    QVERIFY(window->collectionFile().endsWith(LangStr(u"CompiledHelpFile")));
    const auto *browser = part<THelpBrowser>(window, "outPage");
    QVERIFY(!browser->documentTitle().isEmpty());
    QVERIFY(!browser->toPlainText().trimmed().isEmpty());
    QCOMPARE(window->windowTitle(), Language::text(u"HelpForm", u"C"));
    // A successful lookup reports nothing, even when it falls back to the welcome page.
    QVERIFY(m_messages.isEmpty());
}

void TestHelpWindow::oneHelpWindowAtATime()
{
    ShowHelpTopic(QStringLiteral("Backup"));
    // QPointer turns null if the first window is deleted, so the comparison below would then fail.
    const QPointer<THelpFrm> first = shownHelpWindow();
    ShowHelpTopic(QStringLiteral("Users"));
    QCOMPARE(openHelpWindows().size(), 1);
    QCOMPARE(shownHelpWindow(), first.data());
    // The reused window now shows the second topic's page.
    QCOMPARE(first->currentPage().fileName(), QStringLiteral("Users.htm"));
}

void TestHelpWindow::otherLanguageReplacesTheWindow()
{
    ShowHelpTopic(QStringLiteral("Backup"));
    // The old window may be deleted by the language change. The QPointer then reads null, and the
    // inequality below still holds.
    const QPointer<THelpFrm> english = shownHelpWindow();
    QVERIFY(english);
    useLanguage(m_chinese);
    ShowHelpTopic(QStringLiteral("Backup"));
    THelpFrm *chinese = shownHelpWindow();
    QVERIFY(chinese);
    QVERIFY(chinese != english);
    QVERIFY(chinese->collectionFile().endsWith(QStringLiteral("orlipane-zh.qhc")));
    QCOMPARE(chinese->currentPage().fileName(), QStringLiteral("Backup.htm"));
}

void TestHelpWindow::contentsCloseEveryHelpWindowFirst()
{
    ShowHelpTopic(QStringLiteral("Backup"));
    const QPointer<THelpFrm> before = shownHelpWindow();
    QVERIFY(before);
    showHelpContents();
    THelpFrm *window = shownHelpWindow();
    QVERIFY(window);
    QVERIFY(window != before);
    // The old window passes whether it was deleted (null pointer) or only hidden.
    QVERIFY(!before || !before->isVisible());
    QCOMPARE(shownTab(window), QStringLiteral("tsContents"));
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("Welcome.htm"));

    // Choosing a page in the contents shows it.
    auto *contents = part<QTreeView>(window, "tvContents");
    auto *model = qobject_cast<QHelpContentModel *>(contents->model());
    // Polls because the content model fills in the background after the window opens.
    QTRY_VERIFY(model->rowCount() > 1);
    const auto markedPage = [&] {
        const QHelpContentItem *item = model->contentItemAt(contents->currentIndex());
        return item ? item->url().fileName() : QString();
    };
    // The contents tree's current item follows the page shown, here the welcome page.
    QTRY_COMPARE(markedPage(), QStringLiteral("Welcome.htm"));
    QModelIndex backup;
    // Only top-level rows are searched. If two rows point to Backup.htm, the last one wins.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->contentItemAt(model->index(row, 0))->url().fileName() == u"Backup.htm")
            backup = model->index(row, 0);
    }
    QVERIFY(backup.isValid());
    // Clicks the centre of the row's rectangle in the viewport, where the view takes mouse input.
    QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualRect(backup).center());
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("Backup.htm"));
}

void TestHelpWindow::indexFindsTheKeywordTyped_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    QTest::newRow("English") << languageOf("en") << QStringLiteral("seven") << QStringLiteral("seven-day copies")
                             << QStringLiteral("Backup.htm");
    // The typed text is only the beginning of the keyword, so the index matches partial input.
    QTest::newRow("English, inside a keyword")
        << languageOf("en") << QStringLiteral("status b") << QStringLiteral("status bar") << QStringLiteral("MainWindow.htm");
    QTest::newRow("Chinese") << languageOf("zh") << QStringLiteral("七天") << QStringLiteral("七天备份")
                             << QStringLiteral("Backup.htm");
    QTest::newRow("Chinese, inside a keyword")
        << languageOf("zh") << QStringLiteral("盘菜") << QStringLiteral("托盘菜单") << QStringLiteral("TrayIcon.htm");
}

void TestHelpWindow::indexFindsTheKeywordTyped()
{
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    useLanguage(language);
    showHelpIndex();
    THelpFrm *window = shownHelpWindow();
    QVERIFY(window);
    QCOMPARE(shownTab(window), QStringLiteral("tsIndex"));
    auto *edit = part<QLineEdit>(window, "edKeyword");
    // The index entry line has focus, so a person can type at once.
    QCOMPARE(window->focusWidget(), edit);

    typeText(edit, typed);
    const auto *index = part<QListView>(window, "lvIndex");
    // Polls until the index has moved its current item to the first match.
    QTRY_COMPARE(index->currentIndex().data().toString(), keyword);
    // Return opens the page of the index's current keyword.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window->currentPage().fileName(), page);
}

void TestHelpWindow::searchPageRunsNoSearch()
{
    showHelpSearch();
    THelpFrm *window = shownHelpWindow();
    QVERIFY(window);
    QCOMPARE(shownTab(window), QStringLiteral("tsSearch"));
    QCOMPARE(window->focusWidget(), part<QLineEdit>(window, "edSearch"));
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("Welcome.htm"));
    // The spy is attached only after the window opened, so it counts searches started from here
    // on.
    QHelpSearchEngine *engine = window->findChild<QHelpEngine *>()->searchEngine();
    QSignalSpy started(engine, &QHelpSearchEngine::searchingStarted);
    // Waits up to 60 s for the search index to finish building, then checks that no search ran and
    // no results appeared.
    QTRY_VERIFY_WITH_TIMEOUT(!part<THelpSearchPanel>(window, "tsSearch")->isIndexing(), 60000);
    QCOMPARE(started.count(), 0);
    QVERIFY(engine->searchInput().isEmpty());
    QCOMPARE(part<QListWidget>(window, "lvResults")->count(), 0);
}

void TestHelpWindow::searchFindsTheOnePage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("page");
    // Each word occurs on one page only, inside a sentence.
    QTest::newRow("English") << languageOf("en") << QStringLiteral("chime") << QStringLiteral("MainWindow.htm");
    QTest::newRow("English, two words") << languageOf("en") << QStringLiteral("USB stick") << QStringLiteral("Backup.htm");
    QTest::newRow("Chinese") << languageOf("zh") << QStringLiteral("误删") << QStringLiteral("Backup.htm");
    QTest::newRow("Chinese, other page") << languageOf("zh") << QStringLiteral("节气") << QStringLiteral("MainWindow.htm");
    QTest::newRow("Chinese with Latin") << languageOf("zh") << QStringLiteral("U盘") << QStringLiteral("Backup.htm");
}

void TestHelpWindow::searchFindsTheOnePage()
{
    QFETCH(QString, language);
    QFETCH(QString, words);
    QFETCH(QString, page);
    useLanguage(language);
    showHelpSearch();
    THelpFrm *window = shownHelpWindow();
    QVERIFY(window);
    // Attached before typing and clicking, so a search that finishes quickly is still counted.
    QSignalSpy finished(window->findChild<QHelpEngine *>()->searchEngine(), &QHelpSearchEngine::searchingFinished);

    typeText(part<QLineEdit>(window, "edSearch"), words);
    QTest::mouseClick(part<QPushButton>(window, "btnSearch"), Qt::LeftButton);
    // The first search may have to build the index first, hence the 60 s limit.
    QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 60000);
    auto *results = part<QListWidget>(window, "lvResults");
    QCOMPARE(results->count(), 1);
    // Each result item keeps its page URL under Qt::UserRole.
    QCOMPARE(results->item(0)->data(Qt::UserRole).toUrl().fileName(), page);
    QVERIFY(!results->item(0)->text().isEmpty());

    results->setCurrentRow(0);
    // Return on the current result opens its page.
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(window->currentPage().fileName(), page);
}

void TestHelpWindow::backAndForward()
{
    ShowHelpTopic(QStringLiteral("Backup"));
    ShowHelpTopic(QStringLiteral("Users"));
    THelpFrm *window = shownHelpWindow();
    QVERIFY(window);
    auto *back = part<QAction>(window, "btnBack");
    auto *forward = part<QAction>(window, "btnForward");
    // History holds Backup then Users: back is enabled, forward is not.
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    back->trigger();
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("Backup.htm"));
    // One step back reaches the first page of the history. Back is disabled here, so no welcome
    // page was recorded before Backup.
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("Users.htm"));
    // Home always leads to Welcome.htm, wherever the window is in its history.
    part<QAction>(window, "btnHome")->trigger();
    QCOMPARE(window->currentPage().fileName(), QStringLiteral("Welcome.htm"));
}

void TestHelpWindow::unusableCollectionIsReported_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty content means no file is written at all.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("damaged") << QByteArray("this is no help collection");
}

void TestHelpWindow::unusableCollectionIsReported()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    if (!content.isEmpty()) {
        QFile file(folder.filePath(EnglishCollection));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Help::setFolder(folder.path());
    ShowHelpTopic(QStringLiteral("Backup"));
    showHelpContents();
    showHelpIndex();
    showHelpSearch();
    // Each of the four entry points reports one message and opens no window, giving four messages.
    QVERIFY(openHelpWindows().isEmpty());
    QCOMPARE(m_messages.size(), 4);
    for (const QString &message : std::as_const(m_messages)) {
        QVERIFY(message.startsWith(LangStr(u"HelpFileMissing")));
        // The message names the expected collection path with native separators.
        QVERIFY(message.endsWith(QDir::toNativeSeparators(folder.filePath(EnglishCollection))));
    }
}

void TestHelpWindow::readOnlyCollectionIsUsedThroughACopy()
{
    const QString installed = m_help.filePath(EnglishCollection);
    const QByteArray installedBytes = bytesOf(installed);
    const QString copy = Help::cachedCopy(installed);
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    // The copy lives under the test cache location, away from the installed file.
    QVERIFY2(copy.startsWith(cache.path()), qPrintable(copy));
    {
        // The engine lives only in this block, so it is destroyed before the installed file and
        // index folder are checked.
        QHelpEngine engine(copy);
        QVERIFY2(engine.setupData(), qPrintable(engine.error()));
        // The copy still finds the documentation beside the installed collection.
        QVERIFY(engine.fileData(HelpTopic::welcomePage(engine)).contains("<h1>"));
        QSignalSpy indexed(engine.searchEngine(), &QHelpSearchEngine::indexingFinished);
        engine.searchEngine()->scheduleIndexDocumentation();
        QVERIFY(indexed.wait(60000));
    }
    // Building the search index leaves the installed collection byte for byte unchanged.
    QCOMPARE(bytesOf(installed), installedBytes);
    // The index is written in a folder named after the collection, beside the copy.
    const QString searchIndex = QFileInfo(copy).absolutePath() + QStringLiteral("/.orlipane-en");
    QVERIFY(QFileInfo(searchIndex).isDir());

    // Kept while it is up to date, made again once the installed file is newer.
    const QByteArray used = bytesOf(copy);
    // While the installed file is not newer, the same copy is returned unchanged.
    QCOMPARE(Help::cachedCopy(installed), copy);
    QCOMPARE(bytesOf(copy), used);
    QFile file(installed);
    // setFileTime works only on an open file. Opening read-write writes nothing.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    file.close();
    // Once the installed file is newer, the copy is made again at the same path, and the old
    // search index is removed.
    QCOMPARE(Help::cachedCopy(installed), copy);
    QVERIFY(!QFileInfo::exists(searchIndex));
    QHelpEngineCore fresh(copy);
    QVERIFY(fresh.setupData());
    QCOMPARE(fresh.registeredDocumentations().size(), 1);
}

void TestHelpWindow::browserLoadsNothingFromOutside_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("web") << QUrl(QStringLiteral("https://example.com/picture.png"));
    QTest::newRow("plain web") << QUrl(QStringLiteral("http://example.com/"));
    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral(ORLIPANE_SOURCE_DIR "/data/help/en/HTML/Backup.htm"));
}

void TestHelpWindow::browserLoadsNothingFromOutside()
{
    QFETCH(QUrl, url);
    QHelpEngineCore engine(m_help.filePath(EnglishCollection));
    QVERIFY(engine.setupData());
    THelpBrowser browser(&engine);
    const QUrl welcome = HelpTopic::welcomePage(engine);
    // The welcome page comes from the engine's collection, so it loads.
    QVERIFY(!browser.loadResource(QTextDocument::HtmlResource, welcome).isNull());
    QVERIFY(browser.loadResource(QTextDocument::ImageResource, url).isNull());
    QVERIFY(browser.loadResource(QTextDocument::HtmlResource, url).isNull());
    browser.setSource(welcome);
    browser.setSource(url);
    // Asking for an outside URL leaves the browser on the welcome page.
    QCOMPARE(browser.source(), welcome);
}

void TestHelpWindow::everyCaptionIsInBothLanguages_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << QStringLiteral("English.ini");
    // Depends on m_chinese, which initTestCase already set.
    QTest::newRow("Chinese") << m_chinese + QStringLiteral(".ini");
}

void TestHelpWindow::everyCaptionIsInBothLanguages()
{
    QFETCH(QString, file);
    LanguageFile language;
    QVERIFY(language.load(Language::folder() + u'/' + file));
    // Handed to the window and not deleted here; engineGoesOnceBuilt checks that the window
    // disposes of its engine.
    auto *engine = new QHelpEngine(m_help.filePath(EnglishCollection));
    QVERIFY(engine->setupData());
    THelpFrm window(engine);
    // The keys the window's captions need but the file lacks are joined with spaces in the failure
    // message.
    const QStringList missing = missingLanguageKeys(&window, language);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
}

void TestHelpWindow::engineGoesOnceBuilt()
{
    // Closed at once, while the engine may still build its contents and index.
    auto *engine = new QHelpEngine(m_help.filePath(EnglishCollection));
    QVERIFY(engine->setupData());
    const QPointer<QHelpEngine> kept(engine);
    // Builds the window and destroys it at once, before the engine can finish its background work.
    delete new THelpFrm(engine);
    // Polls until the engine is deleted some time after the window has gone.
    QTRY_VERIFY(kept.isNull());
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
