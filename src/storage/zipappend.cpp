/*
 * Decides whether a save can be written into the existing archive file, then writes it there. plan
 * reads the directory (or takes ZipKnown's remembered copy), checks the password, keeps the
 * records not being dropped and judges dead space and size. splice shifts the records of a
 * separately packed zip of the added entries to start at the old directory offset and builds the
 * new tail. commit journals the old tail, overwrites from the old directory offset and remembers
 * the result. The calls must come as plan, splice, commit, since each reads members the one before
 * set.
 */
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
// Kept below 0xffff, which parseTail refuses as a zip64 count, so a spliced directory can be read
// back.
constexpr qsizetype MaxEntries = 0xfffe;

} // namespace

ZipArchive::Result ZipAppend::plan(const QString &path, const QList<QByteArray> &dropped, quint64 adding,
                                   const Check &check, bool *inPlace)
{
    *inPlace = false;
    // Kept for readDirectory, checkPassword, splice and commit.
    m_path = path;
    m_check = check;
    QFile file(path);
    bool plain = false;
    // An unopenable file or a layout ZipDirectory rejects returns Ok with *inPlace still false, so
    // the caller rewrites whole; only a bad local header is an error here.
    if (ZipArchive::Result read = readDirectory(file, &plain); !read.ok() || !plain)
        return read;
    if (!check.secret.isEmpty()) {
        if (ZipArchive::Result checked = checkPassword(file); !checked.ok())
            return checked;
    }
    // Folding makes a dropped name match a record regardless of ASCII case.
    QList<QByteArray> names;
    for (const QByteArray &name : dropped)
        names << ZipDirectory::folded(name);
    // live sums the span of each kept record, as filled in by the local header checks.
    quint64 live = 0;
    m_kept.clear();
    for (const ZipDirectory::Record &record : m_old.records()) {
        if (names.contains(ZipDirectory::folded(record.name)))
            continue;
        m_kept << record;
        live += record.span;
    }
    const quint64 data = m_old.offset();
    const quint64 dead = data >= live ? data - live : data; // records that overlap are no layout to keep
    // Example: data 1000 and live 700 give dead 300, and 1200 > 1000 forces a rewrite; with live
    // 800, dead 200 gives 800, so in place is allowed.
    const bool compact = dead * 4 > data;
    // One sixty-fourth of `adding` is margin: adding 6400 counts as 6500, plus the old tail's
    // size.
    const bool fits = data + adding + (adding >> 6) + quint64(m_old.tail().size()) < Limit;
    *inPlace = !compact && fits;
    return {};
}

ZipArchive::Result ZipAppend::readDirectory(QFile &file, bool *plain)
{
    *plain = file.open(QIODevice::ReadOnly) && m_old.read(file);
    if (!*plain)
        return {};
    const std::optional<ZipKnown::Stamp> stamp = ZipKnown::stampOf(file.handle());
    // A remembered state for this path, stamp and tail replaces the directory just read and skips
    // the header check.
    if (const std::optional<ZipKnown::State> known = stamp ? ZipKnown::lookup(m_path, *stamp, m_old.tail()) : std::nullopt) {
        m_known = *known;
        m_old = m_known.directory;
        return {};
    }
    // Reads every local header, which also fills dataOffset and span for plan.
    if (!m_old.checkLocalHeaders(file))
        return ZipSupport::fail(ZipArchive::Status::Damaged,
                                QStringLiteral("a local header disagrees with the central directory"));
    return {};
}

ZipArchive::Result ZipAppend::checkPassword(QFile &file)
{
    const QByteArray tag = ZipKnown::tagOf(m_check.secret);
    // A different secret discards what the old one was known to open, so only offsets proven under
    // this tag count.
    if (tag != m_known.passwordTag)
        m_known = ZipKnown::State{{}, tag, {}};
    const ZipDirectory::Record *checked = ZipPassword::checkedEntry(m_old, m_check.anchor);
    // No entry to check, or this entry already proven to open under this tag, passes without
    // reading.
    if (!checked || m_known.opensAt.contains(checked->localOffset))
        return {};
    ZipArchive::Result result;
    switch (ZipPassword::check(file, *checked, m_check.secret)) {
    case ZipPassword::Verdict::Opens:
        break;
    case ZipPassword::Verdict::Refused:
        return ZipSupport::fail(ZipArchive::Status::WrongPassword, ZipSupport::codeText(ZIP_ER_WRONGPASSWD));
    // When the cheap check cannot decide, libzip opens the archive and checks the password itself.
    case ZipPassword::Verdict::Unknown: {
        ZipSupport::ArchivePtr archive;
        if (ZipArchive::Result opened = ZipSupport::openArchive(m_path, 0, &archive); !opened.ok())
            return opened;
        result = ZipSupport::checkPassword(archive.get(), m_check.secret, m_check.anchor);
        break;
    }
    }
    // Remembered so the next plan on the unchanged file skips this check.
    if (result.ok())
        m_known.opensAt.insert(checked->localOffset);
    return result;
}

bool ZipAppend::splice(const QByteArray &packed)
{
    QList<ZipDirectory::Record> records = m_kept;
    quint64 local = 0;
    if (!packed.isEmpty()) {
        ZipDirectory added;
        // Checking the local headers also fills each added record's dataOffset and span.
        if (!added.parse(packed) || !added.checkLocalHeaders(packed))
            return false;
        // local is where the packed zip's directory starts, so the length of its entry data.
        local = added.offset();
        for (const ZipDirectory::Record &record : added.records()) {
            // The packed data is written from the old directory offset: with that at 5000, a
            // record at 0 moves to 5000 and one at 120 to 5120.
            records << ZipDirectory::moved(record, m_old.offset() + record.localOffset);
            // Added under the password the plan checked (none for a removal),
            // unless the entries besides the anchor have a password of their own.
            const bool underChecked = m_check.anchor.isEmpty()
                                      || ZipDirectory::folded(record.name) == ZipDirectory::folded(m_check.anchor);
            // New entries under the checked secret are marked as opening, so a later plan need not
            // read them.
            if (!m_known.passwordTag.isEmpty() && underChecked)
                m_known.opensAt.insert(records.last().localOffset);
        }
    }
    // Returning false sends the caller to the whole rewrite, as do the checks below.
    if (records.size() > MaxEntries)
        return false;
    m_new = ZipDirectory::built(records, m_old.offset() + local);
    // The new tail is the added entries' data followed by the new directory.
    m_newTail = packed.left(qsizetype(local)) + m_new.tail();
    return m_old.offset() + quint64(m_newTail.size()) < Limit;
}

ZipArchive::Result ZipAppend::commit()
{
    const quint64 offset = m_old.offset();
    const quint64 length = offset + quint64(m_old.tail().size());
    // The journal holds the old length, offset and tail so rollBack can restore the file after a
    // crash.
    if (ZipArchive::Result begun = ZipJournal::begin(m_path, length, offset, m_old.tail()); !begun.ok())
        return begun;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ZipSupport::writeAt(fd, m_newTail, offset)
                         && ::ftruncate(fd, off_t(offset + quint64(m_newTail.size()))) == 0 && ::fsync(fd) == 0;
    // Taken before close can change errno.
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    bool unmistakable = false;
    const std::optional<ZipKnown::Stamp> stamp = written ? ZipKnown::stampAfterWrite(fd, &unmistakable) : std::nullopt;
    if (fd >= 0)
        ::close(fd);
    // Rolled back at once; if that fails the journal stays for the next operation.
    if (!written) {
        (void)ZipJournal::rollBack(m_path); // else the next operation on the archive undoes it
        return ZipSupport::fail(ZipArchive::Status::Io, why);
    }
    const ZipArchive::Result ended = ZipJournal::end(m_path);
    // Only a successfully ended journal and a stamp let the new directory be remembered.
    if (ended.ok() && stamp) {
        m_known.directory = m_new;
        ZipKnown::remember(m_path, *stamp, m_known, unmistakable);
    }
    return ended;
}
