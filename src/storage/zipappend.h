#pragma once

#include "ziparchive.h"
#include "zipdirectory.h"
#include "zipknown.h"

class QFile;

// Writes changed entries in place: after the data the archive keeps, followed
// by a new central directory, under a rollback journal. The entries it keeps
// are not copied, so a save costs what changed. Replaced and removed entries
// leave dead space until the archive is rewritten whole.
class ZipAppend
{
public:
    // The password an append is checked against (see ZipArchive::Passwords).
    struct Check
    {
        QByteArray secret;
        QByteArray anchor;
    };
    // Reads the archive's directory, checks the local headers it points to and,
    // given a secret, the password; what this process checked or wrote itself
    // since the file last changed is not checked again. Ok with `*inPlace` false when the archive
    // is to be rewritten whole instead: zip64 or an unusual layout, or dead
    // space past a quarter of the data once the entries named `dropped`
    // (replaced or removed) are gone. `adding` bounds the size of what is added.
    [[nodiscard]] ZipArchive::Result plan(const QString &path, const QList<QByteArray> &dropped, quint64 adding,
                                          const Check &check, bool *inPlace);
    // Whether the plan drops an entry the archive holds.
    [[nodiscard]] bool drops() const { return m_kept.size() < m_old.records().size(); }
    // Takes the added entries: a zip in memory that holds just them.
    [[nodiscard]] bool splice(const QByteArray &packed);
    [[nodiscard]] ZipArchive::Result commit();

private:
    // Reads the directory and checks its local headers, unless the file is known.
    [[nodiscard]] ZipArchive::Result readDirectory(QFile &file, bool *plain);
    [[nodiscard]] ZipArchive::Result checkPassword(QFile &file);

    QString m_path;
    Check m_check;
    ZipDirectory m_old;
    QList<ZipDirectory::Record> m_kept;
    ZipKnown::State m_known; // of the file before, then of the file after the write
    ZipDirectory m_new;
    QByteArray m_newTail;
};
