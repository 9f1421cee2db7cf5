#include "language/language.h"
#include "storage/storeerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The language files we ship: every text the code asks for is there, in both
// languages, written for a person.
class TestLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bothLanguagesHaveTheSameKeys();
    void everyMessageIsWritten_data();
    void everyMessageIsWritten();
    void everyKeyTheCodeAsksForExists_data();
    void everyKeyTheCodeAsksForExists();

private:
    QString m_folder = QStringLiteral(ORLIPANE_SOURCE_DIR "/data/language");
    LanguageFile m_english;
    LanguageFile m_chinese;
};

void TestLanguageFiles::initTestCase()
{
    QVERIFY(m_english.load(m_folder + QStringLiteral("/English.ini")));
    Language::setFolder(m_folder);
    const QString chinese = WindowsLanguageName(QLocale(QLocale::Chinese, QLocale::China));
    QVERIFY2(Language::isChinese(chinese), "no Chinese language file is shipped");
    QVERIFY(m_chinese.load(m_folder + u'/' + chinese + QStringLiteral(".ini")));
}

void TestLanguageFiles::bothLanguagesHaveTheSameKeys()
{
    QStringList english = m_english.keys(u"Misc");
    QStringList chinese = m_chinese.keys(u"Misc");
    english.sort();
    chinese.sort();
    QVERIFY(!english.isEmpty());
    QCOMPARE(chinese, english);
}

void TestLanguageFiles::everyMessageIsWritten_data()
{
    QTest::addColumn<QString>("key");
    for (const QString &key : m_english.keys(u"Misc"))
        QTest::newRow(qPrintable(key)) << key;
}

void TestLanguageFiles::everyMessageIsWritten()
{
    QFETCH(QString, key);
    // A plain word may be its own English text ("Week"); a key such as
    // "ButtonNext" repeated as its text is a placeholder nobody wrote.
    const bool compoundKey = std::any_of(key.begin() + 1, key.end(), [](QChar c) { return c.isUpper(); });
    for (const LanguageFile *file : {&m_english, &m_chinese}) {
        const QString text = file->value(u"Misc", key);
        QVERIFY2(!text.isEmpty(), qPrintable(file->path()));
        if (file == &m_chinese || compoundKey)
            QVERIFY2(text.compare(key, Qt::CaseInsensitive) != 0, qPrintable(file->path()));
    }
}

void TestLanguageFiles::everyKeyTheCodeAsksForExists_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("where");
    // Keys written as LangStr(u"Key") or LangStr(QStringLiteral("Key")) in the sources.
    static const QRegularExpression call(QStringLiteral("LangStr\\(\\s*(?:u|QStringLiteral\\()\"([^\"]+)\""));
    QSet<QString> seen;
    QDirIterator files(QStringLiteral(ORLIPANE_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll());
        for (const auto &match : call.globalMatch(source)) {
            // A key made from a pattern ("AbbrDay%1") is checked where its keys are listed.
            if (match.captured(1).contains(u'%'))
                continue;
            if (!seen.contains(match.captured(1))) {
                seen.insert(match.captured(1));
                QTest::newRow(qPrintable(match.captured(1))) << match.captured(1) << files.fileName();
            }
        }
    }
    // Keys handed over as data: the messages of the store's failures.
    for (int kind = StoreError::Busy; kind <= StoreError::Sql; ++kind) {
        const QString key = StoreError{StoreError::Kind(kind), {}, {}, {}}.messageKey();
        if (!seen.contains(key)) {
            seen.insert(key);
            QTest::newRow(qPrintable(key)) << key << QStringLiteral("storeerror.cpp");
        }
    }
}

void TestLanguageFiles::everyKeyTheCodeAsksForExists()
{
    QFETCH(QString, key);
    QFETCH(QString, where);
    QVERIFY2(m_english.contains(u"Misc", key), qPrintable(where));
    QVERIFY2(m_chinese.contains(u"Misc", key), qPrintable(where));
}

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_languagefiles.moc"
