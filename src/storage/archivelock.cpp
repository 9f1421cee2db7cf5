#include "archivelock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMutex>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>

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

// Counts the waits of the window thread (nested ones too) for as long as it lives.
class WindowWaiting
{
public:
    explicit WindowWaiting(bool ui)
        : m_ui(ui)
    {
        if (m_ui)
            ++count();
    }
    ~WindowWaiting()
    {
        if (m_ui)
            --count();
    }
    WindowWaiting(const WindowWaiting &) = delete;
    WindowWaiting &operator=(const WindowWaiting &) = delete;

    static bool any() { return count() > 0; }

private:
    static std::atomic<int> &count()
    {
        static std::atomic<int> waits{0};
        return waits;
    }

    bool m_ui;
};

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
    // While the window thread waits, other threads of the process let it go
    // first: a worker storing batch after batch would otherwise keep a save of
    // the window waiting through all of them.
    const WindowWaiting waiting(ui);
    // The in-process mutex is never held while events are processed: a save
    // started by an event would otherwise wait on its own thread. Both wait in
    // short slices, so the window's events are never held up for long and a
    // worker sees soon that the window waits.
    for (;;) {
        if ((ui || !WindowWaiting::any()) && archiveMutex().tryLock(ui ? 4 : 10)) {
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
