// Saves a growing table in a loop until it is killed. Used by tst_crash.
#include "storage/archivelock.h"
#include "storage/tgndb.h"
#include "storage/tgntbl.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString base = QString::fromLocal8Bit(argv[1]);
    ArchiveLock::setLockFilePath(QString::fromLocal8Bit(argv[2]));
    sqlite3 *handle = nullptr;
    sqlite3_open(":memory:", &handle);
    TGnDb archive;
    archive.setDatabaseFile(base);
    archive.setPassword(QStringLiteral("crash test"));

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
        if (!marker.Save())
            return 4;
    }
    int next = growing.recordCount() + 1;
    std::printf("ready %d\n", next - 1);
    std::fflush(stdout);
    for (;;) {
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
