#pragma once

#include "storage/zipdirectory.h"
#include "storage/zipjournal.h"

#include <QFile>
#include <QTest>

// Leaves `path` as a crash in the middle of a write in place would: its journal
// on disk and the archive's directory already overwritten by new data.
inline void interruptWrite(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    ZipDirectory directory;
    QVERIFY(directory.read(file));
    QVERIFY(ZipJournal::begin(path, quint64(file.size()), directory.offset(), directory.tail()).ok());
    QVERIFY(file.seek(qint64(directory.offset())));
    file.write(QByteArray(5000, 'x'));
}
