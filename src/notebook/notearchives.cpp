/*
 * Maps a note to its container archive and entry, and reads, writes and removes texts through
 * MessageContainers. A note row's body holds either the archive mark followed by a number, or
 * older plain text. bodyFor writes that mark, namesArchive tests for it and numberIn reads the
 * number back. openArchiveNumber picks the archive that new text goes to.
 */
#include "notebook/notearchives.h"

#include "notebook/notefiles.h"

#include <QFileInfo>

namespace {

const QString ArchiveMark = QStringLiteral("@!@");

} // namespace

NoteArchives::NoteArchives(const MessageContainers &containers, const QString &userName)
    : m_containers(containers)
    , m_userName(userName)
{
}

QString NoteArchives::archiveName(int number) const
{
    return MessageContainers::noteArchive(m_userName, number);
}

QString NoteArchives::entryName(qint64 id)
{
    return QStringLiteral("note") + QString::number(id) + QStringLiteral(".txt");
}

QString NoteArchives::bodyFor(int number)
{
    return ArchiveMark + QString::number(number);
}

bool NoteArchives::namesArchive(const QString &body)
{
    return body.contains(ArchiveMark);
}

int NoteArchives::numberIn(const QString &body)
{
    // Reads up to six characters after the three-character mark. Text that is not a number gives
    // 0, which is raised to 1; for example "@!@12" gives 12.
    return std::max(1, body.mid(3, 6).trimmed().toInt());
}

int NoteArchives::openArchiveNumber() const
{
    // Probes 1, 2, 3 and so on, and stops at the first archive that is missing or small enough.
    // For example, if archives 1 and 2 are each at least 1 MiB and 3 does not exist, the result is
    // 3.
    for (int number = 1;; ++number) {
        const QFileInfo file(m_containers.containerFile(archiveName(number)));
        if (!file.exists() || file.size() < RolloverBytes)
            return number;
    }
}

QString NoteArchives::load(int number, qint64 id, StoreError *error) const
{
    QByteArray content;
    if (!m_containers.load(archiveName(number), entryName(id), &content, error))
        return {};
    // Texts are stored as UTF-8; older entries are in the Chinese code page.
    return NoteFiles::decodeText(content);
}

StoreError NoteArchives::store(int number, qint64 id, const QString &text) const
{
    // Texts are always written as UTF-8; load still accepts older code-page bytes.
    return m_containers.AddMsgFile(archiveName(number), entryName(id), text.toUtf8());
}

StoreError NoteArchives::remove(int number, qint64 id) const
{
    return m_containers.remove(archiveName(number), entryName(id));
}
