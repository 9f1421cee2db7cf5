#include "archivelock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QMutex &archiveMutex()
{
    static QMutex mutex;
    return mutex;
}

QMutex &pathMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &lockPath()
{
    static QString path = QDir::temp().filePath(QStringLiteral("orlipane-gndbmute.lock"));
    return path;
}

bool onUserInterfaceThread()
{
    const auto *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

int openLockFile()
{
    const QByteArray path = QFile::encodeName(ArchiveLock::lockFilePath());
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

ArchiveLock::ArchiveLock(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const bool ui = onUserInterfaceThread();
    // The in-process mutex is never held while events are processed: a save
    // started by an event would otherwise wait on its own thread. The window
    // thread waits in short slices, so its events are never held up for long.
    for (;;) {
        if (archiveMutex().tryLock(ui ? 4 : 100)) {
            const int fd = openLockFile();
            if (fd < 0) {
                // An unwritable data folder: other processes cannot write there either.
                m_owned = true;
                return;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                m_fd = fd;
                m_owned = true;
                return;
            }
            ::close(fd);
            archiveMutex().unlock();
        }
        if (deadline.hasExpired())
            return;
        if (ui)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(ui ? 2 : 10);
    }
}

ArchiveLock::~ArchiveLock()
{
    if (!m_owned)
        return;
    if (m_fd >= 0)
        ::close(m_fd); // releases the flock
    archiveMutex().unlock();
}

void ArchiveLock::setLockFilePath(const QString &path)
{
    QMutexLocker locker(&pathMutex());
    lockPath() = path;
}

QString ArchiveLock::lockFilePath()
{
    QMutexLocker locker(&pathMutex());
    return lockPath();
}
