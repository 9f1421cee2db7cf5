/*
 * Wraps one container file in a session. Every operation first checks that the archive lock built
 * at construction is held, and returns Busy without touching the file otherwise. It then hands the
 * work to ZipArchive and turns the status into a StoreError that names this file.
 */
#include "containersession.h"

#include "storage/ziparchive.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int LockTimeoutMs = 30000;

} // namespace

ContainerSession::ContainerSession(const QString &path, const ZipArchive::Passwords &passwords)
    : m_lock(LockTimeoutMs)
    , m_path(path)
    , m_passwords(passwords)
{
}

StoreError ContainerSession::failure(StoreError::Kind kind, const QString &entry, const QString &detail) const
{
    return StoreError{kind, entry, m_path, detail};
}

StoreError ContainerSession::lockError() const
{
    // A held lock yields a None error, so callers can test this before a run of operations.
    return failure(m_lock.owns() ? StoreError::None : StoreError::Busy, {});
}

StoreError ContainerSession::read(const QString &entry, QByteArray *content) const
{
    // The content is cleared first, so a Busy result leaves it empty.
    content->clear();
    if (!m_lock.owns())
        return lockError();
    const ZipArchive::Result result = ZipArchive::readEntry(m_path, entry, m_passwords.of(entry), content);
    return failure(ZipArchive::errorKind(result.status), entry, result.detail);
}

StoreError ContainerSession::readAll(const QStringList &entries, const QString &password,
                                     QList<QByteArray> *contents) const
{
    contents->clear();
    if (!m_lock.owns())
        return lockError();
    const ZipArchive::Result result = ZipArchive::readEntries(m_path, entries, password, contents);
    if (result.status == ZipArchive::Status::Missing)
        contents->resize(entries.size());
    return failure(ZipArchive::errorKind(result.status), {}, result.detail);
}

StoreError ContainerSession::write(const QString &entry, const QByteArray &content) const
{
    return writeAll({{entry, content}});
}

StoreError ContainerSession::writeAll(const ZipArchive::Entries &entries) const
{
    // An entry name is reported only when exactly one entry is written.
    const QString entry = entries.size() == 1 ? entries.first().first : QString();
    if (!m_lock.owns())
        return lockError();
    // The parent folder is created before the write, so a first save into a new folder works.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return failure(StoreError::Io, entry, QStringLiteral("cannot create the folder"));
    const ZipArchive::Result result = ZipArchive::writeEntries(m_path, entries, m_passwords);
    return failure(ZipArchive::errorKind(result.status), entry, result.detail);
}

StoreError ContainerSession::remove(const QString &entry) const
{
    if (!m_lock.owns())
        return lockError();
    const ZipArchive::Result result = ZipArchive::removeEntry(m_path, entry);
    return failure(ZipArchive::errorKind(result.status), entry, result.detail);
}

StoreError ContainerSession::names(QSet<QString> *names) const
{
    names->clear();
    if (!m_lock.owns())
        return lockError();
    QStringList list;
    const ZipArchive::Result result = ZipArchive::entryNames(m_path, &list);
    for (const QString &name : list)
        names->insert(name.toLower());
    return failure(ZipArchive::errorKind(result.status), {}, result.detail);
}
