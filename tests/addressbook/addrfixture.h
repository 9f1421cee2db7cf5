#pragma once

#include "language/language.h"
#include "storage/publicarchive.h"
#include "storage/schema.h"
#include "storage/tdm.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <memory>
#include <vector>

inline const QString ChineseLanguage = QStringLiteral("中文(中国)");
inline const QString EnglishLanguage = QStringLiteral("English");

// Makes `name` the language of the interface, from the source tree's files.
inline void useLanguage(const QString &name)
{
    Language::setFolder(QStringLiteral(ORLIPANE_LANGUAGE_DIR));
    setCurLanguage(name);
    QVERIFY(Language::load(name));
}

// Each row of the table in its current order: the fields' texts joined by blanks.
inline QStringList rowTexts(TGnTbl *table, const QStringList &fields)
{
    QStringList lines;
    for (bool more = table->first(); more; more = table->next()) {
        QStringList texts;
        for (const QString &field : fields)
            texts << table->text(field);
        lines << texts.join(u' ');
    }
    return lines;
}

// A data folder with the shared archive built from the delivered sources, its
// data module, and one logged-in user.
struct AddrFixture
{
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;

    AddrFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QString error;
        if (!PublicArchive::ensure(dir.path(), QStringLiteral(ORLIPANE_REFERENCE_DIR), &error))
            qFatal("The shared archive cannot be built: %s", qPrintable(error));
        data = std::make_unique<Tdm>(dir.path());
        logIn(QStringLiteral("user"));
    }

    // Closes the previous user's tables and points the user archive at `name`.
    void logIn(const QString &name) const
    {
        data->closeUserTables();
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/") + name));
        data->UserDB->setPassword(QStringLiteral("x"));
    }

};

// Tables of one archive in an SQLite database of their own, without a data module.
struct ArchiveTables
{
    sqlite3 *handle = nullptr;
    TGnDb archive;
    std::vector<std::unique_ptr<TGnTbl>> tables;

    ArchiveTables(const QString &path, const QString &password)
    {
        sqlite3_open(":memory:", &handle);
        archive.setDatabaseFile(path);
        archive.setPassword(password);
    }

    ~ArchiveTables()
    {
        tables.clear();
        sqlite3_close_v2(handle);
    }

    // The entry opened with the layout of the data module's table `layout`; null when it cannot be read.
    TGnTbl *open(const QString &entry, QStringView layout)
    {
        tables.push_back(std::make_unique<TGnTbl>(entry, handle));
        TGnTbl *opened = tables.back().get();
        opened->setFields(Schema::find(layout)->fields);
        opened->setDatabase(&archive);
        opened->setFileName(entry);
        return opened->Open() ? opened : nullptr;
    }
};
