#pragma once

#include <QMutex>
#include <QString>

// The key of the logged-in user's side archives (his photos, his notes, his
// entries in the shared message containers): his data key once he has one,
// the shared password while he has none. Stores copied to worker threads hold
// the same object, so they follow a change of user or key. Safe on any thread.
class SideKey
{
public:
    explicit SideKey(const QString &shared);

    // The password the shared parts of the containers are under.
    [[nodiscard]] const QString &shared() const { return m_shared; }
    // Empty while the user has no data key.
    [[nodiscard]] QString dataKey() const;
    void setDataKey(const QString &dataKey);
    // The data key, or the shared password when there is none.
    [[nodiscard]] QString password() const;

private:
    const QString m_shared;
    mutable QMutex m_mutex;
    QString m_dataKey;
};
