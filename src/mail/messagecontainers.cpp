/*
 * Maps container and entry names to files and passwords, then hands each read, write or removal to
 * a ContainerSession opened for that one call. `checkNames` validates both names before any path
 * is built from them. A container name containing ".gdb" is a notebook archive under "dat/"; any
 * other name is a message container under "msg/" with ".ezm". The same test picks the passwords
 * and the folder of the working file. `extract` chains `load` and `saveWorkingFile`.
 */
#include "messagecontainers.h"

#include "containersession.h"
#include "nameindex.h"

#include "storage/secrets.h"
#include "storage/tdm.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

bool isNotebookArchive(const QString &container)
{
    // ".gdb" anywhere in the name counts, as in "annNote1.gdb".
    return container.contains(QStringLiteral(".gdb"));
}

void setError(StoreError *target, const StoreError &error)
{
    if (target)
        *target = error;
}

} // namespace

MessageContainers::MessageContainers(const QString &appDir, std::shared_ptr<const SideKey> key)
    : m_appDir(appDir)
    , m_key(std::move(key))
{
}

MessageContainers::MessageContainers(const QString &appDir, const QString &password)
    : MessageContainers(appDir, std::make_shared<const SideKey>(password))
{
}

MessageContainers MessageContainers::ofDataFolder(const QString &appDir)
{
    return MessageContainers(appDir, Secrets::messageContainerPassword(appDir));
}

MessageContainers MessageContainers::ofUser(const Tdm &data)
{
    return MessageContainers(data.appDir(), data.sideKey());
}

ZipArchive::Passwords MessageContainers::passwords(const QString &container) const
{
    const QString own = m_key->password();
    // A notebook archive has the user's own password in both password places and no name-index
    // entry. A message container pairs the shared password with the NameIndex entry, and the
    // user's own password covers the other entries.
    if (isNotebookArchive(container))
        return {own, {}, own};
    return {m_key->shared(), NameIndex::entryName(), own};
}

QString MessageContainers::noteArchive(const QString &userName, int number)
{
    // For the user "ann" and number 2 the name is "annNote2.gdb".
    return userName + QStringLiteral("Note") + QString::number(number) + QStringLiteral(".gdb");
}

QStringList MessageContainers::noteArchiveFiles(const QString &userName) const
{
    const QDir folder(m_appDir + QStringLiteral("dat"));
    // The escaped, anchored pattern takes the user name literally. For the user "a.b" it matches
    // "a.bNote3.gdb" but not "axbNote3.gdb" or "a.bNote.gdb", since at least one digit is
    // required.
    const QRegularExpression name(QRegularExpression::anchoredPattern(
                                      QRegularExpression::escape(userName) + QStringLiteral("Note[0-9]+\\.gdb")),
                                  QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    for (const QString &file : folder.entryList({QStringLiteral("*.gdb")}, QDir::Files)) {
        if (name.match(file).hasMatch())
            files << folder.filePath(file);
    }
    return files;
}

bool MessageContainers::isPlainName(const QString &name)
{
    // The name "../x" fails because of its slash, and ".." fails on its own.
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(u'\\')
           && !name.contains(QChar(u'\0'));
}

QString MessageContainers::containerFile(const QString &container) const
{
    if (isNotebookArchive(container))
        return m_appDir + QStringLiteral("dat/") + container;
    // The container "yyyymm" maps to appDir + "msg/yyyymm.ezm".
    return m_appDir + QStringLiteral("msg/") + container + QStringLiteral(".ezm");
}

QString MessageContainers::workingFile(const QString &container, const QString &entry) const
{
    return m_appDir + (isNotebookArchive(container) ? QStringLiteral("dat/") : QStringLiteral("tmp/")) + entry;
}

StoreError MessageContainers::checkNames(const QString &container, const QString &entry) const
{
    if (isPlainName(container) && isPlainName(entry))
        return {};
    return StoreError{StoreError::InvalidValue, entry, container, QStringLiteral("not a plain file name")};
}

StoreError MessageContainers::AddMsgFile(const QString &container, const QString &entry,
                                         const QByteArray &content) const
{
    if (StoreError refused = checkNames(container, entry); refused.isError())
        return refused;
    // Each call builds its own session for the container's file and passwords.
    const ContainerSession session(containerFile(container), passwords(container));
    return session.write(entry, content);
}

StoreError MessageContainers::remove(const QString &container, const QString &entry) const
{
    if (StoreError refused = checkNames(container, entry); refused.isError())
        return refused;
    const ContainerSession session(containerFile(container), passwords(container));
    return session.remove(entry);
}

bool MessageContainers::load(const QString &container, const QString &entry, QByteArray *content,
                             StoreError *error) const
{
    content->clear();
    StoreError result = checkNames(container, entry);
    if (!result.isError()) {
        const ContainerSession session(containerFile(container), passwords(container));
        result = session.read(entry, content);
    }
    setError(error, result);
    // True only when there is no error and the entry holds something; an empty entry is false
    // without an error.
    return !result.isError() && !content->isEmpty();
}

bool MessageContainers::extract(const QString &container, const QString &entry, QString *workingFile,
                                StoreError *error) const
{
    QByteArray content;
    StoreError result;
    // The working file is written only when `load` returned true. Otherwise `result` keeps
    // `load`'s error, or none, and no file is written.
    if (load(container, entry, &content, &result))
        result = saveWorkingFile(container, entry, content);
    setError(error, result);
    // The path is reported even when no file was written.
    if (workingFile)
        *workingFile = this->workingFile(container, entry);
    return !result.isError() && !content.isEmpty();
}

StoreError MessageContainers::saveWorkingFile(const QString &container, const QString &entry,
                                              const QByteArray &content) const
{
    const QString path = workingFile(container, entry);
    QSaveFile file(path);
    // `mkpath` creates "dat/" or "tmp/" when missing. QSaveFile writes a temporary file and
    // replaces the target only on `commit`, so a failed write leaves any earlier file as it was.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(content) != content.size() || !file.commit())
        return StoreError{StoreError::Io, entry, path, file.errorString()};
    return {};
}
