/*
 * Builds the surroundings of one store test: a temporary folder holding the archive file "user"
 * and the lock file, one in-memory SQLite handle shared by every table, and a list of every store
 * error reported while the fixture lives. Tables made by table() are owned by the fixture and must
 * be destroyed before that handle is closed, which the destructor does in that order. Because the
 * retry policy and the error handler are set process-wide, the constructor sets both again for
 * each fixture and the destructor resets the handler.
 */
#pragma once

#include "storage/archivelock.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

// A data folder, an in-memory database and an archive in it, for one test.
struct StoreFixture
{
    QTemporaryDir dir;
    sqlite3 *handle = nullptr;
    std::unique_ptr<TGnDb> archive = std::make_unique<TGnDb>();
    QList<StoreError> reported;

    StoreFixture()
    {
        sqlite3_open(":memory:", &handle);
        ArchiveLock::setLockFilePath(dir.filePath(QStringLiteral("gndbmute.lock")));
        archive->setDatabaseFile(dir.filePath(QStringLiteral("user")));
        archive->setPassword(QStringLiteral("right password"));
        // Called on the class rather than on this archive, so the policy holds for every archive
        // in the process, not just this fixture's.
        TGnDb::setRetryPolicy(2, 5000);
        // The handler captures this, so it must not outlive the fixture; the destructor clears it
        // first.
        setStoreErrorHandler([this](const StoreError &error) { reported << error; });
    }

    ~StoreFixture()
    {
        // Order matters: the handler goes first so no report reaches a half-destroyed fixture, and
        // the tables go before the handle they were created on is closed.
        setStoreErrorHandler({});
        tables.clear();
        sqlite3_close_v2(handle);
    }

    // A table of three fields (Id integer, Name text 10, Amount currency) in the archive.
    TGnTbl *table(const QString &name, const QString &entry = {}, QList<FieldDef> fields = {})
    {
        if (fields.isEmpty())
            fields = {Fields::integer(QStringLiteral("Id")), Fields::text(QStringLiteral("Name"), 10),
                      Fields::currency(QStringLiteral("Amount"))};
        auto table = std::make_unique<TGnTbl>(name, handle);
        table->setFields(fields);
        table->setDatabase(archive.get());
        table->setFileName(entry.isEmpty() ? name : entry);
        tables.push_back(std::move(table));
        // The pointer stays valid until the fixture is destroyed: the vector holds unique_ptrs, so
        // growing it never moves a table.
        return tables.back().get();
    }

    static void addRow(TGnTbl *table, int id, const QString &name)
    {
        table->append();
        table->setValue(u"Id", id);
        table->setValue(u"Name", name);
        table->post();
    }

    [[nodiscard]] QString path() const { return archive->archivePath(); }

    [[nodiscard]] QByteArray fileBytes() const
    {
        QFile file(path());
        // A missing or unreadable archive gives empty bytes, so a comparison fails instead of the
        // test stopping here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::vector<std::unique_ptr<TGnTbl>> tables;
};
