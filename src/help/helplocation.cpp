#include "helplocation.h"

#include "language/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QStandardPaths>

namespace {

QString &explicitFolder()
{
    static QString folder;
    return folder;
}

// The help engine keeps the full-text index of "name.qhc" in ".name" beside it.
QString searchIndexFolder(const QFileInfo &collection)
{
    return collection.absoluteDir().filePath(u'.' + collection.completeBaseName());
}

} // namespace

namespace Help {

QString folder()
{
    if (!explicitFolder().isEmpty())
        return explicitFolder();
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help");
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orlipane/help"));
}

void setFolder(const QString &folder)
{
    explicitFolder() = folder;
}

QString collectionFile()
{
    return QDir(folder()).filePath(LangStr(u"CompiledHelpFile"));
}

QString usableCollection(const QString &installed)
{
    const QFileInfo file(installed);
    if (QFileInfo(file.absolutePath()).isWritable() && file.isWritable())
        return installed;
    return cachedCopy(installed);
}

QString cachedCopy(const QString &installed)
{
    const QFileInfo source(installed);
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help"));
    const QFileInfo copy(cache.filePath(source.fileName()));
    if (copy.exists() && copy.lastModified() >= source.lastModified())
        return copy.filePath();

    QFile::remove(copy.filePath());
    QDir(searchIndexFolder(copy)).removeRecursively();
    QHelpEngineCore original(installed);
    original.setReadOnly(true);
    // copyCollectionFile() rewrites the paths of the documentation files for the
    // new place but leaves out the index of their files, which the copy gets when
    // it is first set up for writing.
    if (!original.setupData() || !original.copyCollectionFile(copy.filePath()))
        return {};
    QHelpEngineCore copied(copy.filePath());
    copied.setReadOnly(false);
    if (!copied.setupData() || copied.registeredDocumentations() != original.registeredDocumentations()) {
        QFile::remove(copy.filePath());
        return {};
    }
    return copy.filePath();
}

} // namespace Help
