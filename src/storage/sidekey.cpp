/*
 * password() returns the data key, read under the mutex, when it is non-empty; otherwise it
 * returns the fixed shared password. Setting an empty key switches back to the shared one.
 */
#include "sidekey.h"

#include <QMutexLocker>

SideKey::SideKey(const QString &shared)
    : m_shared(shared)
{
}

QString SideKey::dataKey() const
{
    const QMutexLocker locker(&m_mutex);
    return m_dataKey;
}

void SideKey::setDataKey(const QString &dataKey)
{
    const QMutexLocker locker(&m_mutex);
    m_dataKey = dataKey;
}

QString SideKey::password() const
{
    const QMutexLocker locker(&m_mutex);
    return m_dataKey.isEmpty() ? m_shared : m_dataKey;
}
