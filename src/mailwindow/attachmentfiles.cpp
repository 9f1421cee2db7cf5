/*
 * Saves attachment content under names reduced to a plain file name. Files go either into a folder
 * the user chose or, for opening, into tmp/attach inside the application folder, which is limited
 * to its owner. It also tells from the extension whether a file type may run code, and empties
 * that folder. Each write goes through QSaveFile, so a file appears at its path only once all its
 * bytes are written.
 */
#include "attachmentfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace AttachmentFiles {

namespace {

// Types whose opening can run code: programs, scripts, installers, shortcuts,
// and documents with macros.
const QStringList RiskyExtensions{
    QStringLiteral(".exe"), QStringLiteral(".com"), QStringLiteral(".doc"), QStringLiteral(".sh"),
    QStringLiteral(".desktop"), QStringLiteral(".js"), QStringLiteral(".jar"), QStringLiteral(".py"),
    QStringLiteral(".bat"), QStringLiteral(".cmd"), QStringLiteral(".msi"), QStringLiteral(".vbs"),
    QStringLiteral(".ps1"), QStringLiteral(".lnk"), QStringLiteral(".appimage"), QStringLiteral(".scr"),
    QStringLiteral(".pif"), QStringLiteral(".hta"), QStringLiteral(".run"), QStringLiteral(".docm"),
    QStringLiteral(".xlsm"), QStringLiteral(".pl"),
};

// On any failure the path keeps whatever it held before, the error text is set when asked for, and
// an empty path comes back; permissions are applied only after the commit.
QString write(const QString &path, const QByteArray &content, QFile::Permissions permissions, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QFile::setPermissions(path, permissions);
    return path;
}

} // namespace

QString safeName(const QString &fileName)
{
    QString name = fileName;
    // Only the text after the last slash or backslash is kept, so "..\\..\\x.exe" or "dir/x.exe"
    // both become "x.exe".
    const qsizetype separator = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(separator + 1);
    // Control characters and colons are removed: "a:b\n.txt" becomes "ab.txt".
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == u':'; });
    name = name.trimmed();
    // A name left empty, "." or ".." becomes "attachment".
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("attachment");
    return name;
}

QString extension(const QString &fileName)
{
    const QString name = safeName(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot is no extension: ".bashrc" gives "", while "Run.EXE" gives ".exe".
    return dot > 0 ? name.mid(dot).toLower() : QString();
}

bool mayRunCode(const QString &fileName)
{
    // Only the last extension counts: "a.exe.txt" does not match, "a.txt.exe" does.
    return RiskyExtensions.contains(extension(fileName));
}

QString saveInto(const QString &folder, const QString &fileName, const QByteArray &content, QString *error)
{
    // Saved files are writable by the owner and readable by all.
    return write(QDir(folder).filePath(safeName(fileName)), content,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther, error);
}

QString privateFolder(const QString &appDir)
{
    const QString folder = appDir + QStringLiteral("tmp/attach");
    // Created if needed, then limited to its owner even when it already existed.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString writeForOpening(const QString &appDir, const QString &fileName, const QByteArray &content, QString *error)
{
    // Readable and writable by the owner only; a second file of the same name replaces the first.
    return write(QDir(privateFolder(appDir)).filePath(safeName(fileName)), content,
                 QFile::ReadOwner | QFile::WriteOwner, error);
}

void clearPrivateFolder(const QString &appDir)
{
    QDir folder(appDir + QStringLiteral("tmp/attach"));
    // Only files are removed, hidden and system ones included; subfolders and the folder itself
    // stay.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

} // namespace AttachmentFiles
