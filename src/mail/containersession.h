#pragma once

#include "storage/archivelock.h"
#include "storage/storeerror.h"
#include "storage/ziparchive.h"

#include <QByteArray>
#include <QSet>
#include <QString>

// One container file under the archive lock for as long as the session lives,
// so that a run of reads and writes is never interleaved with another thread's
// or process's work on any archive. Safe on any thread; one thread per session.
class ContainerSession
{
public:
    // Each entry is read and written under the password `passwords` gives it.
    ContainerSession(const QString &path, const ZipArchive::Passwords &passwords);

    // Busy when the archive lock could not be had; every operation then fails so.
    [[nodiscard]] StoreError lockError() const;
    // The entry's content; empty content and no error when the file or entry is missing.
    [[nodiscard]] StoreError read(const QString &entry, QByteArray *content) const;
    // Several entries under one password, the container opened once: each
    // content at its entry's position, empty for a missing entry or file.
    [[nodiscard]] StoreError readAll(const QStringList &entries, const QString &password,
                                     QList<QByteArray> *contents) const;
    // Adds or replaces the entry; creates the container and its folder when missing.
    [[nodiscard]] StoreError write(const QString &entry, const QByteArray &content) const;
    // Adds or replaces several entries in one rewrite of the container.
    [[nodiscard]] StoreError writeAll(const ZipArchive::Entries &entries) const;
    // Removes the entry; no error when the file or the entry is missing.
    [[nodiscard]] StoreError remove(const QString &entry) const;
    // The entry names in lower case; none when the file is missing.
    [[nodiscard]] StoreError names(QSet<QString> *names) const;
    // An error of this container.
    [[nodiscard]] StoreError failure(StoreError::Kind kind, const QString &entry, const QString &detail = {}) const;

private:
    ArchiveLock m_lock;
    QString m_path;
    ZipArchive::Passwords m_passwords;
};
