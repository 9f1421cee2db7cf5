/*
 * Keeps a rollback journal beside an archive so that an interrupted write in place can be undone.
 * begin() encodes four things: the archive's old length, the offset the write starts at, and the
 * old bytes from there to the end, all followed by a CRC-32; it writes and fsyncs that journal and
 * then syncs the folder. end() unlinks the journal. rollBack() decodes any journal it finds, and
 * restore() puts the saved bytes back, truncates the archive to its old length, fsyncs it and
 * removes the journal. A journal that does not decode is taken as never acted on and is dropped.
 */
#include "zipjournal.h"

#include "zipsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ZipJournal {

using ZipArchive::Result;
using ZipArchive::Status;
using ZipSupport::fail;

namespace {

constexpr char Magic[8] = {'O', 'r', 'l', 'J', 'r', 'n', 'l', '1'};
// The magic followed by three little-endian 64-bit fields (old length, offset, saved size): 32
// bytes, with the saved bytes and the checksum after them.
constexpr qsizetype HeaderSize = sizeof Magic + 8 + 8 + 8;
constexpr qsizetype CheckSize = 4;

struct Journal
{
    quint64 length = 0;
    quint64 offset = 0;
    QByteArray saved;
};

quint32 checksum(const char *data, qsizetype size)
{
    // The CRC starts from zlib's own initial value; the uInt cast bounds how much one call can
    // cover.
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data), uInt(size)));
}

template<typename T>
void put(QByteArray *bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes->append(raw, sizeof raw);
}

QByteArray encode(quint64 length, quint64 offset, const QByteArray &saved)
{
    QByteArray bytes(Magic, sizeof Magic);
    put<quint64>(&bytes, length);
    put<quint64>(&bytes, offset);
    put<quint64>(&bytes, quint64(saved.size()));
    bytes += saved;
    // The checksum covers the magic, the header fields and the saved bytes alike, so a journal
    // torn anywhere fails decode().
    put<quint32>(&bytes, checksum(bytes.constData(), bytes.size()));
    return bytes;
}

// False for a journal cut short or garbled.
bool decode(const QByteArray &bytes, Journal *journal)
{
    if (bytes.size() < HeaderSize + CheckSize || !bytes.startsWith(QByteArrayView(Magic, sizeof Magic)))
        return false;
    const char *at = bytes.constData() + sizeof Magic;
    journal->length = qFromLittleEndian<quint64>(at);
    journal->offset = qFromLittleEndian<quint64>(at + 8);
    const quint64 savedSize = qFromLittleEndian<quint64>(at + 16);
    // Three checks must all pass. The declared size must match the bytes between header and
    // checksum. Offset plus saved size must reach exactly the old length, for example offset 1000
    // with 200 saved bytes for a 1200-byte archive. The stored CRC must match.
    if (savedSize != quint64(bytes.size() - HeaderSize - CheckSize) || journal->offset + savedSize != journal->length
        || qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - CheckSize)
               != checksum(bytes.constData(), bytes.size() - CheckSize))
        return false;
    journal->saved = bytes.mid(HeaderSize, qsizetype(savedSize));
    return true;
}

Result systemError(const QString &what)
{
    return fail(Status::Io, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}


Result unlinkJournal(const QString &archive)
{
    // ENOENT counts as success, since a journal that is already gone is the state wanted.
    if (::unlink(QFile::encodeName(pathOf(archive)).constData()) != 0 && errno != ENOENT)
        return systemError(QStringLiteral("cannot remove the journal"));
    return {};
}

Result removeJournal(const QString &archive)
{
    const Result result = unlinkJournal(archive);
    // The folder sync makes the removal durable; the unlink's own result is what the caller gets.
    ZipSupport::syncFolderOf(archive);
    return result;
}

Result restore(const QString &archive, const Journal &journal)
{
    const int fd = ::open(QFile::encodeName(archive).constData(), O_WRONLY | O_CLOEXEC);
    // Without an archive there is nothing to restore, so only the journal goes.
    if (fd < 0)
        return errno == ENOENT ? removeJournal(archive) : systemError(QStringLiteral("cannot roll back"));
    // The old bytes go back first, then the truncation drops anything written past the old length,
    // and the fsync happens before the journal is removed. A crash at any point leaves the
    // journal, and replaying it again gives the same result.
    const bool restored = ZipSupport::writeAt(fd, journal.saved, journal.offset)
                          && ::ftruncate(fd, off_t(journal.length)) == 0 && ::fsync(fd) == 0;
    const Result result = restored ? Result{} : systemError(QStringLiteral("cannot roll back"));
    ::close(fd);
    // On failure the journal is kept, so a later rollBack() can try again.
    return restored ? removeJournal(archive) : result;
}

} // namespace

QString pathOf(const QString &archive)
{
    return archive + QStringLiteral("-journal");
}

Result begin(const QString &archive, quint64 length, quint64 offset, const QByteArray &saved)
{
    const QString path = pathOf(archive);
    // O_TRUNC replaces any stale journal; the file is readable by its owner only.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemError(QStringLiteral("cannot write the journal"));
    const bool written = ZipSupport::writeAt(fd, encode(length, offset, saved), 0) && ::fsync(fd) == 0;
    const Result result = written ? Result{} : systemError(QStringLiteral("cannot write the journal"));
    ::close(fd);
    // A journal that is only partly written would fail decode() anyway; removing it keeps the
    // folder tidy.
    if (!written) {
        (void)removeJournal(archive);
        return result;
    }
    // The folder is synced so that the journal's name survives a power cut before the archive is
    // touched.
    ZipSupport::syncFolderOf(archive);
    return {};
}

// As SQLite does with its journal, the removal is not waited for: should a power
// cut bring the journal back, the next operation restores the archive as it was
// before this write, which is whole too.
Result end(const QString &archive)
{
    return unlinkJournal(archive);
}

Result rollBack(const QString &archive)
{
    QFile file(pathOf(archive));
    // Without a journal, the last write finished or never began.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return fail(Status::Io, file.errorString());
    Journal journal;
    // A write in place never cuts the archive short of where it began: a shorter
    // file is not the one the journal was written for.
    if (!decode(file.readAll(), &journal) || quint64(QFileInfo(archive).size()) < journal.offset)
        return removeJournal(archive);
    return restore(archive, journal);
}

} // namespace ZipJournal
