// Saves a growing table (mode "save") or appends entries one by one (mode
// "append") in a loop until it is killed. Used by tst_crash.
#include "crashpayload.h"

#include "storage/archivelock.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Reports how many items the archive already held and flushes at once: written to a pipe, stdout
// would otherwise stay buffered, and the parent could kill the child before the line ever arrives.
void tellReady(int done)
{
    std::printf("ready %d\n", done);
    std::fflush(stdout);
}

// Only the first run finds the marker empty and writes it with the ballast; later runs reopen both
// and keep growing the table. Returns 3 if a table won't open, 4 if the first save or ballast
// write fails, 5 if a later save fails, and otherwise runs until killed.
int saveGrowingTable(TGnDb &archive)
{
    sqlite3 *handle = nullptr;
    sqlite3_open(":memory:", &handle);
    TGnTbl marker(QStringLiteral("Marker"), handle);
    marker.setFields({Fields::text(QStringLiteral("Text"), 40)});
    marker.setDatabase(&archive);
    marker.setFileName(QStringLiteral("Marker"));
    TGnTbl growing(QStringLiteral("Growing"), handle);
    growing.setFields({Fields::integer(QStringLiteral("Id")), Fields::text(QStringLiteral("Name"), 80)});
    growing.setDatabase(&archive);
    growing.setFileName(QStringLiteral("Growing"));
    if (!marker.Open() || !growing.Open())
        return 3;
    if (marker.isEmpty()) {
        marker.append();
        marker.setValue(u"Text", QStringLiteral("written once"));
        if (!marker.Save() || archive.writeEntry(QStringLiteral("Ballast"), CrashPayload::ballast()).isError())
            return 4;
    }
    // Ids continue after the saved rows: with 50 rows already in the archive, "ready 50" is
    // printed and the next row gets Id 51.
    int next = growing.recordCount() + 1;
    tellReady(next - 1);
    for (;;) {
        // Each save adds 25 rows whose names are padded with dots to 70 characters, so every row
        // has the same length within the field's 80.
        for (int i = 0; i < 25; ++i, ++next) {
            growing.append();
            growing.setValue(u"Id", next);
            growing.setValue(u"Name", QStringLiteral("row %1 ").arg(next).leftJustified(70, u'.'));
            growing.post();
        }
        if (!growing.Save())
            return 5;
    }
}

int appendEntries(TGnDb &archive)
{
    QStringList names;
    if (archive.entryNames(&names).isError())
        return 3;
    // Numbering continues after the entries already there: 12 existing entries print "ready 12",
    // and the next one written is m00013.
    int next = int(names.size()) + 1;
    tellReady(next - 1);
    for (;; ++next) {
        if (archive.writeEntry(CrashPayload::messageName(next), CrashPayload::message(next)).isError())
            return 5;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Expects the mode, the archive file and the lock file path; any other count exits with 2, and
    // any mode other than "append" saves the table.
    if (argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    ArchiveLock::setLockFilePath(QString::fromLocal8Bit(argv[3]));
    TGnDb archive;
    archive.setDatabaseFile(QString::fromLocal8Bit(argv[2]));
    archive.setPassword(QStringLiteral("crash test"));
    return mode == u"append" ? appendEntries(archive) : saveGrowingTable(archive);
}
