/*
 * Finds which supported quote program is installed, and where, by searching Wine drive links and
 * user-given roots. Each program's folders are tried under every root, both directly and under
 * "Program Files", with case ignored. The installation whose probe file was written last wins.
 */
#include "quotedetection.h"

#include "foldernames.h"
#include "quoteprograms.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace QuoteDetection {

QStringList roots(const QString &winePrefix, const QStringList &configured)
{
    QStringList out;
    const QDir devices(QDir(winePrefix).filePath(QStringLiteral("dosdevices")));
    // Only the letters c to z are tried, and a link counts only when it leads to a directory.
    for (char16_t letter = u'c'; letter <= u'z'; ++letter) {
        const QString link = devices.filePath(QString(QChar(letter)) + u':');
        if (QFileInfo(link).isDir())
            out << link;
    }
    return out + configured;
}

QString defaultWinePrefix()
{
    const QString set = qEnvironmentVariable("WINEPREFIX");
    return set.isEmpty() ? QDir::home().filePath(QStringLiteral(".wine")) : set;
}

QString findStockDataDir(const QStringList &roots)
{
    // Whole seconds, as the file times the book compares are kept.
    qint64 best = 0;
    // "@" stands for no installation found.
    QString found = QStringLiteral("@");
    const auto consider = [&](const QuoteProgram &program, const std::optional<QString> &folder) {
        if (!folder)
            return;
        const auto probe = FolderNames::resolve(*folder, program.probe);
        if (!probe)
            return;
        const qint64 written = QFileInfo(*probe).lastModified().toSecsSinceEpoch();
        // A strictly later time is needed, so ties keep the first found, and a probe time of 0 or
        // earlier never wins.
        if (written > best) {
            best = written;
            found = program.name + u'@' + *folder;
        }
    };
    for (const QString &root : roots) {
        for (const QuoteProgram &program : quotePrograms()) {
            for (const QString &folder : program.folders) {
                // Each folder is tried directly under the root and again under "Program Files".
                consider(program, FolderNames::resolve(root, folder));
                consider(program, FolderNames::resolve(root, QStringLiteral("Program Files/") + folder));
            }
        }
    }
    return found;
}

QString findOnThisMachine()
{
    return findStockDataDir(roots(defaultWinePrefix(), {}));
}

QStringList defaultFolders(const QString &winePrefix)
{
    // The paths are built only; none is checked to exist.
    const QDir driveC(QDir(winePrefix).filePath(QStringLiteral("dosdevices/c:")));
    QStringList out;
    for (const QuoteProgram &program : quotePrograms())
        out << driveC.filePath(program.home);
    return out;
}

} // namespace QuoteDetection
