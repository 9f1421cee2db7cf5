#pragma once

#include "ziparchive.h"
#include "zipdirectory.h"

// Writes changed entries in place: after the data the archive keeps, followed
// by a new central directory, under a rollback journal. The entries it keeps
// are not copied, so a save costs what changed. Replaced and removed entries
// leave dead space until the archive is rewritten whole.
class ZipAppend
{
public:
    // Reads the archive's directory and tells whether an append suits it once the
    // entries named `dropped` (replaced or removed) are gone; `adding` bounds the
    // size of what is added. When not (zip64 or unusual layout, or dead space
    // past a quarter of the data), the archive is to be rewritten whole.
    [[nodiscard]] bool plan(const QString &path, const QList<QByteArray> &dropped, quint64 adding);
    // Takes the added entries: a zip in memory that holds just them.
    [[nodiscard]] bool splice(const QByteArray &packed);
    [[nodiscard]] ZipArchive::Result commit();

private:
    QString m_path;
    ZipDirectory m_old;
    QList<ZipDirectory::Record> m_kept;
    QByteArray m_newTail;
};
