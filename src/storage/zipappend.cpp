#include "zipappend.h"

#include "zipjournal.h"
#include "zippassword.h"
#include "zipsupport.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Offsets and sizes must stay within the plain zip fields; past them libzip
// rewrites the archive with zip64 records. The margin covers headers and the
// growth of incompressible data.
constexpr quint64 Limit = 0xffffffffULL - (quint64(64) << 20);
constexpr qsizetype MaxEntries = 0xfffe;

QByteArray asciiLower(QByteArray name)
{
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

} // namespace

ZipArchive::Result ZipAppend::plan(const QString &path, const QList<QByteArray> &dropped, quint64 adding,
                                   const QByteArray &secret, bool *inPlace)
{
    *inPlace = false;
    m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !m_old.read(file))
        return {};
    if (!m_old.checkLocalHeaders(file))
        return ZipSupport::fail(ZipArchive::Status::Damaged,
                                QStringLiteral("a local header disagrees with the central directory"));
    if (!secret.isEmpty()) {
        if (ZipArchive::Result checked = checkPassword(file, secret); !checked.ok())
            return checked;
    }
    QList<QByteArray> names;
    for (const QByteArray &name : dropped)
        names << asciiLower(name);
    quint64 live = 0;
    m_kept.clear();
    for (const ZipDirectory::Record &record : m_old.records()) {
        if (names.contains(asciiLower(record.name)))
            continue;
        m_kept << record;
        live += record.span;
    }
    const quint64 data = m_old.offset();
    const quint64 dead = data >= live ? data - live : data; // records that overlap are no layout to keep
    const bool compact = dead * 4 > data;
    const bool fits = data + adding + (adding >> 6) + quint64(m_old.tail().size()) < Limit;
    *inPlace = !compact && fits;
    return {};
}

ZipArchive::Result ZipAppend::checkPassword(QFile &file, const QByteArray &secret) const
{
    switch (ZipPassword::check(file, m_old, secret)) {
    case ZipPassword::Verdict::Opens:
        return {};
    case ZipPassword::Verdict::Refused:
        return ZipSupport::fail(ZipArchive::Status::WrongPassword, ZipSupport::codeText(ZIP_ER_WRONGPASSWD));
    case ZipPassword::Verdict::Unknown:
        break;
    }
    ZipSupport::ArchivePtr archive;
    if (ZipArchive::Result opened = ZipSupport::openArchive(m_path, 0, &archive); !opened.ok())
        return opened;
    return ZipSupport::checkPassword(archive.get(), secret);
}

bool ZipAppend::splice(const QByteArray &packed)
{
    QList<ZipDirectory::Record> records = m_kept;
    quint64 local = 0;
    if (!packed.isEmpty()) {
        ZipDirectory added;
        if (!added.parse(packed))
            return false;
        local = added.offset();
        for (const ZipDirectory::Record &record : added.records())
            records << ZipDirectory::moved(record, m_old.offset() + record.localOffset);
    }
    if (records.size() > MaxEntries)
        return false;
    m_newTail = packed.left(qsizetype(local)) + ZipDirectory::build(records, m_old.offset() + local);
    return m_old.offset() + quint64(m_newTail.size()) < Limit;
}

ZipArchive::Result ZipAppend::commit()
{
    const quint64 offset = m_old.offset();
    const quint64 length = offset + quint64(m_old.tail().size());
    if (ZipArchive::Result begun = ZipJournal::begin(m_path, length, offset, m_old.tail()); !begun.ok())
        return begun;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ZipSupport::writeAt(fd, m_newTail, offset)
                         && ::ftruncate(fd, off_t(offset + quint64(m_newTail.size()))) == 0 && ::fsync(fd) == 0;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        (void)ZipJournal::rollBack(m_path); // else the next operation on the archive undoes it
        return ZipSupport::fail(ZipArchive::Status::Io, why);
    }
    return ZipJournal::end(m_path);
}
