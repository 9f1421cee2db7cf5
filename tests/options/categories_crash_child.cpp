// Saves two versions of a category tree in turn until it is killed. Used by tst_categorytree.
#include "categoryoutline.h"

#include "options/categorytree.h"
#include "storage/archivelock.h"
#include "storage/schema.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // argv[1] is the archive file and argv[2] the lock file; any other count exits with 2 before
    // anything is opened.
    if (argc != 3)
        return 2;
    ArchiveLock::setLockFilePath(QString::fromLocal8Bit(argv[2]));
    sqlite3 *handle = nullptr;
    sqlite3_open(":memory:", &handle);
    TGnDb archive;
    archive.setDatabaseFile(QString::fromLocal8Bit(argv[1]));
    archive.setPassword(QStringLiteral("crash test"));
    TGnTbl table(QStringLiteral("IoItem"), handle);
    table.setFields(Schema::find(u"IoItem")->fields);
    table.setDatabase(&archive);
    table.setFileName(QStringLiteral("SubInfo"));
    if (!table.Open())
        return 3;
    const QList<CategoryNode> versions[] = {crashTree(0), crashTree(1)};
    // Only an empty table gets version 0 first, so an archive left by an earlier killed child is
    // written over as it is.
    if (table.isEmpty() && !writeCategories(table, versions[0]))
        return 5;
    // The parent waits for this line; the flush keeps it from sitting in the stdout buffer.
    std::printf("ready\n");
    std::fflush(stdout);
    // Turn 1 writes versions[1] and turn 2 versions[0], alternating until the process is killed or
    // a write fails with 6.
    for (int turn = 1;; ++turn) {
        if (!writeCategories(table, versions[turn % 2]))
            return 6;
    }
}
