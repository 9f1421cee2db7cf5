/*
 * Finds a path one component at a time, trying the exact spelling first and otherwise the first
 * directory entry equal to it ignoring case.
 */
#include "foldernames.h"

#include <QDir>
#include <QFileInfo>

namespace FolderNames {

std::optional<QString> resolve(const QString &base, const QString &relative)
{
    QString path = base;
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        const QDir dir(path);
        QString found;
        // An exact name is taken without listing the folder.
        if (QFileInfo::exists(dir.filePath(part))) {
            found = part;
        } else {
            // Hidden and system entries are listed too, so no component is missed for being
            // hidden.
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
            }
        }
        if (found.isEmpty())
            return std::nullopt;
        path = dir.filePath(found);
    }
    return path;
}

} // namespace FolderNames
