#pragma once

#include <QString>

// Makes whole archive reads and writes exclusive across the threads of this
// process (a mutex) and across processes (an advisory lock on a file in the
// data folder). A waiting user-interface thread keeps processing events, and
// goes before the other threads of the process that wait.
class ArchiveLock
{
public:
    // Waits at most `timeoutMs`; owns() tells whether the lock was had.
    explicit ArchiveLock(int timeoutMs);
    ~ArchiveLock();
    ArchiveLock(const ArchiveLock &) = delete;
    ArchiveLock &operator=(const ArchiveLock &) = delete;

    [[nodiscard]] bool owns() const { return m_owned; }

    // The lock file that processes share; set once at start to a file in the data folder.
    static void setLockFilePath(const QString &path);
    [[nodiscard]] static QString lockFilePath();

private:
    bool m_owned = false;
    int m_fd = -1;
};
