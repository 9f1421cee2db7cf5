#pragma once

#include "storeerror.h"
#include "ziparchive.h"

#include <QMutex>
#include <QObject>
#include <QString>

// One archive: the zip file `DatabaseFile` + ".gdb", whose entries are tables
// (and, for the message and photo containers, other files). Every operation
// opens the file, works under the archive lock and closes it again, so the file
// can be copied as a plain file between operations. Safe to call from any thread.
class TGnDb : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DatabaseFile READ databaseFile WRITE setDatabaseFile)
    Q_PROPERTY(QString password READ password WRITE setPassword)

public:
    explicit TGnDb(QObject *parent = nullptr);

    [[nodiscard]] QString databaseFile() const;
    void setDatabaseFile(const QString &path);
    [[nodiscard]] QString password() const;
    void setPassword(const QString &password);
    // `DatabaseFile` followed by ".gdb".
    [[nodiscard]] QString archivePath() const;

    // The whole entry; an empty array and no error when the file or entry is missing.
    [[nodiscard]] StoreError readEntry(const QString &entry, QByteArray *data) const;
    // The entry as a stream (see ZipArchive::readEntry); `consume` is not called
    // when the file or entry is missing, and may be called again on a retry.
    [[nodiscard]] StoreError readEntry(const QString &entry, const ZipArchive::EntryConsumer &consume) const;
    // Adds or replaces one entry; the archive is created when missing.
    [[nodiscard]] StoreError writeEntry(const QString &entry, const QByteArray &data) const;
    [[nodiscard]] StoreError removeEntry(const QString &entry) const;
    [[nodiscard]] StoreError entryNames(QStringList *names) const;

    // How hard an operation tries before it reports failure: attempts per
    // operation and the longest wait for the archive lock.
    static void setRetryPolicy(int attempts, int lockTimeoutMs);

private:
    template<typename Operation>
    StoreError run(const QString &entry, Operation operation) const;

    mutable QMutex m_mutex;
    QString m_databaseFile;
    QString m_password;
};
