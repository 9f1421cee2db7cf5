/*
 * Remembers, for each archive path in one process-wide map behind a mutex, the stamp and State
 * last seen, keeping at most 16 paths. stampOf() takes device, inode, size and both times from
 * fstat. stampAfterWrite() first moves the modification time to just before the coarse clock's
 * current tick. lookup() hands back the State only when the stamp and the directory tail both
 * match exactly. remember() stores a State only once its stamp cannot hide a later change. tagOf()
 * hashes a password with a random salt made once per process.
 */
#include "zipknown.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace ZipKnown {

namespace {

// Enough for the archives one session writes; beyond, the oldest knowledge is simply lost.
constexpr qsizetype MaxArchives = 16;

struct Known
{
    Stamp stamp;
    State state;
};

QMutex &mutex()
{
    static QMutex lock;
    return lock;
}

QHash<QString, Known> &known()
{
    static QHash<QString, Known> archives;
    return archives;
}

qint64 nanoseconds(const timespec &time)
{
    // For example, 2 s and 5 ns give 2000000005.
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<Stamp> stampOf(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return Stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), nanoseconds(st.st_mtim),
                 nanoseconds(st.st_ctim)};
}

std::optional<Stamp> stampAfterWrite(int fd, bool *unmistakable)
{
    *unmistakable = false;
    timespec now;
    // Without a clock reading, the plain stamp is returned and it stays mistakable.
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
        return stampOf(fd);
    // For example, a coarse reading of 10.000000000 s gives 9.999999999 s.
    const qint64 before = nanoseconds(now) - 1;
    // UTIME_OMIT leaves the access time as it is; only the modification time is set.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(before / 1000000000), long(before % 1000000000)}};
    const std::optional<Stamp> stamp = ::futimens(fd, times) == 0 ? stampOf(fd) : std::nullopt;
    *unmistakable = stamp && stamp->modifiedNs == before;
    return stamp ? stamp : stampOf(fd);
}

std::optional<State> lookup(const QString &path, const Stamp &stamp, const QByteArray &tail)
{
    QMutexLocker locker(&mutex());
    const auto found = known().constFind(path);
    if (found == known().cend() || !(found->stamp == stamp) || found->state.directory.tail() != tail)
        return std::nullopt;
    return found->state;
}

void remember(const QString &path, const Stamp &stamp, State state, bool unmistakable)
{
    // Otherwise a write within the same tick of the file system's clock would
    // leave the times as they are: the stamp is trusted once that clock has moved on.
    timespec now;
    const bool settled = unmistakable
                         || (::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0
                             && nanoseconds(now) > std::max(stamp.modifiedNs, stamp.changedNs));
    QMutexLocker locker(&mutex());
    if (!settled) {
        known().remove(path);
        return;
    }
    // At the cap, whichever entry QHash iterates first makes room; replacing a path already
    // present needs no room.
    if (known().size() >= MaxArchives && !known().contains(path))
        known().erase(known().begin());
    known().insert(path, Known{stamp, std::move(state)});
}

QByteArray tagOf(const QByteArray &password)
{
    // The salt is drawn once per process (four 32-bit words, 16 bytes), so tags compare only
    // within the same process.
    static const QByteArray salt = [] {
        QByteArray bytes(16, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
        return bytes;
    }();
    return QCryptographicHash::hash(salt + password, QCryptographicHash::Sha256);
}

} // namespace ZipKnown
