/*
 * Runs each archive operation through one routine. It reads the path and password under the mutex,
 * takes the process-wide archive lock with a timeout, and calls ZipArchive, retrying with a
 * growing pause. The retry settings are atomics shared by every TGnDb, so setRetryPolicy affects
 * all archives at once.
 */
#include "tgndb.h"

#include "archivelock.h"
#include "ziparchive.h"

#include <QThread>

#include <atomic>

namespace {
// The defaults are three attempts and a lock wait of up to 30000 ms; both are atomic so any thread
// may change them.
std::atomic<int> g_attempts{3};
std::atomic<int> g_lockTimeoutMs{30000};
} // namespace

TGnDb::TGnDb(QObject *parent)
    : QObject(parent)
{
}

QString TGnDb::databaseFile() const
{
    // The path and password are guarded because other threads read and set them.
    QMutexLocker locker(&m_mutex);
    return m_databaseFile;
}

void TGnDb::setDatabaseFile(const QString &path)
{
    QMutexLocker locker(&m_mutex);
    m_databaseFile = path;
}

QString TGnDb::password() const
{
    QMutexLocker locker(&m_mutex);
    return m_password;
}

void TGnDb::setPassword(const QString &password)
{
    QMutexLocker locker(&m_mutex);
    m_password = password;
}

QString TGnDb::archivePath() const
{
    return databaseFile() + QStringLiteral(".gdb");
}

void TGnDb::setRetryPolicy(int attempts, int lockTimeoutMs)
{
    // At least one attempt is kept, so an operation always runs once, and a negative wait becomes
    // zero.
    g_attempts = std::max(1, attempts);
    g_lockTimeoutMs = std::max(0, lockTimeoutMs);
}

template<typename Operation>
StoreError TGnDb::run(const QString &entry, Operation operation) const
{
    // Copied once, so every attempt of one operation uses the same file and password even if a
    // setter runs meanwhile.
    const QString path = archivePath();
    const QString secret = password();
    StoreError error;
    error.table = entry;
    error.archive = path;
    ArchiveLock lock(g_lockTimeoutMs);
    // When the lock cannot be had within the wait, Busy is returned without touching the file.
    if (!lock.owns()) {
        error.kind = StoreError::Busy;
        return error;
    }
    // A passing obstacle (a backup copying the file, a full disk being cleared)
    // is retried; one that persists is reported with what the library said.
    const int attempts = g_attempts;
    for (int attempt = 1;; ++attempt) {
        const ZipArchive::Result result = operation(path, secret);
        // A missing file or entry counts as success, which is how readEntry yields an empty
        // result.
        if (result.ok() || result.status == ZipArchive::Status::Missing)
            return StoreError{StoreError::None, entry, path, {}};
        error.kind = ZipArchive::errorKind(result.status);
        error.detail = result.detail;
        if (attempt >= attempts)
            return error;
        // With three attempts the pauses are 50 ms and then 100 ms before the third failure is
        // returned; the lock stays held throughout.
        QThread::msleep(50 * attempt);
    }
}

StoreError TGnDb::readEntry(const QString &entry, QByteArray *data) const
{
    return run(entry, [&](const QString &path, const QString &secret) {
        return ZipArchive::readEntry(path, entry, secret, data);
    });
}

StoreError TGnDb::readEntry(const QString &entry, const ZipArchive::EntryConsumer &consume) const
{
    return run(entry, [&](const QString &path, const QString &secret) {
        return ZipArchive::readEntry(path, entry, secret, consume);
    });
}

StoreError TGnDb::writeEntry(const QString &entry, const QByteArray &data) const
{
    return run(entry, [&](const QString &path, const QString &secret) {
        return ZipArchive::writeEntry(path, entry, secret, data);
    });
}

StoreError TGnDb::removeEntry(const QString &entry) const
{
    return run(entry, [&](const QString &path, const QString &) {
        return ZipArchive::removeEntry(path, entry);
    });
}

StoreError TGnDb::entryNames(QStringList *names) const
{
    return run(QString(), [&](const QString &path, const QString &) {
        return ZipArchive::entryNames(path, names);
    });
}
