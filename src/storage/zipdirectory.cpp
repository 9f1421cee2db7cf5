/*
 * Parses and rebuilds the central directory of a zip that uses no zip64 records, from a file or
 * from a buffer. read and parse both keep the bytes from the directory offset to the end as the
 * tail and hand them to parseTail, which checks the end record and splits the tail into Records
 * holding each raw central record and its name. The local-header checks compare each entry's local
 * header with its record and fill dataOffset and span, which ZipAppend uses to measure live data.
 * build, built and moved produce directory bytes for a new layout; folded gives the ASCII-only
 * case folding behind all name matching.
 */
#include "zipdirectory.h"

#include <QFile>
#include <QtEndian>

#include <unistd.h>

#include <algorithm>

namespace {

// read looks for the end record exactly EndSize bytes before the end, and parseTail requires a
// zero comment length, so an archive with a comment is not accepted.
constexpr qsizetype EndSize = 22;
constexpr qsizetype RecordSize = 46;
constexpr qsizetype LocalHeaderSize = 30;
constexpr quint32 Zip64Marker = 0xffffffff;
constexpr quint16 DescriptorFlag = 1 << 3;
constexpr quint64 DescriptorSize = 16; // with its signature

// No bounds check: callers make sure `at` plus the field width lies inside the bytes.
quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Appends in little-endian order, as the zip format stores numbers.
void put16(QByteArray *bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes->append(raw, 2);
}

void put32(QByteArray *bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes->append(raw, 4);
}

} // namespace

bool ZipDirectory::read(QFile &file)
{
    const qint64 size = file.size();
    if (size < EndSize || !file.seek(size - EndSize))
        return false;
    const QByteArray end = file.read(EndSize);
    if (end.size() != EndSize || !end.startsWith("PK\x05\x06"))
        return false;
    // The directory offset from the end record. Example: a 10000-byte file with offset 9000 gives
    // a 1000-byte tail.
    const quint64 offset = u32(end, 16);
    if (offset >= quint64(size) || !file.seek(qint64(offset)))
        return false;
    m_offset = offset;
    m_tail = file.read(size - qint64(offset));
    return parseTail(quint64(size));
}

bool ZipDirectory::parse(const QByteArray &archive)
{
    if (archive.size() < EndSize)
        return false;
    // The signature is not checked here; parseTail does that.
    m_offset = u32(archive, archive.size() - EndSize + 16);
    if (m_offset >= quint64(archive.size()))
        return false;
    m_tail = archive.mid(qsizetype(m_offset));
    return parseTail(quint64(archive.size()));
}

// Checks the end record and splits the directory into records.
bool ZipDirectory::parseTail(quint64 fileSize)
{
    m_records.clear();
    const qsizetype endAt = m_tail.size() - EndSize;
    if (endAt < 0 || u32(m_tail, endAt) != 0x06054b50)
        return false;
    const quint16 count = u16(m_tail, endAt + 10);
    // The counts must agree and not be 0xffff, the recorded directory size must equal endAt so it
    // ends where the end record starts, there must be no comment, and the tail must reach the end
    // of the file.
    if (u16(m_tail, endAt + 4) != 0 || u16(m_tail, endAt + 6) != 0 || u16(m_tail, endAt + 8) != count
        || count == 0xffff || u32(m_tail, endAt + 12) != quint32(endAt) || u16(m_tail, endAt + 20) != 0
        || m_offset + quint64(m_tail.size()) != fileSize)
        return false;
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        if (at + RecordSize > endAt || u32(m_tail, at) != 0x02014b50)
            return false;
        const qsizetype nameLength = u16(m_tail, at + 28);
        const qsizetype extraLength = u16(m_tail, at + 30);
        // A record's length is 46 plus name, extra and comment; a 10-byte name alone gives 56.
        const qsizetype length = RecordSize + nameLength + extraLength + u16(m_tail, at + 32);
        const quint32 packed = u32(m_tail, at + 20);
        Record record;
        record.localOffset = u32(m_tail, at + 42);
        // zip64 markers and local offsets at or past the directory are refused.
        if (at + length > endAt || packed == Zip64Marker || u32(m_tail, at + 24) == Zip64Marker
            || record.localOffset == Zip64Marker || u16(m_tail, at + 34) != 0 || record.localOffset >= m_offset)
            return false;
        record.bytes = m_tail.mid(at, length);
        record.name = m_tail.mid(at + RecordSize, nameLength);
        m_records.append(record);
        at += length;
    }
    // The records must fill the directory exactly, with no bytes between them and the end record.
    return at == endAt;
}

bool ZipDirectory::checkLocalHeaders(QFile &file)
{
    for (Record &record : m_records) {
        if (!checkLocalHeader(file, record))
            return false;
    }
    return true;
}

bool ZipDirectory::checkLocalHeader(QFile &file, Record &record) const
{
    // pread reads at the local offset without moving the QFile's position.
    QByteArray local(LocalHeaderSize + record.name.size(), Qt::Uninitialized);
    // One system call per entry: a container holds thousands.
    return ::pread(file.handle(), local.data(), size_t(local.size()), off_t(record.localOffset)) == local.size()
           && acceptLocalHeader(local, record);
}

bool ZipDirectory::checkLocalHeaders(const QByteArray &archive)
{
    for (Record &record : m_records) {
        if (!acceptLocalHeader(archive.mid(record.localOffset, LocalHeaderSize + record.name.size()), record))
            return false;
    }
    return true;
}

bool ZipDirectory::acceptLocalHeader(const QByteArray &local, Record &record) const
{
    const qsizetype nameLength = record.name.size();
    // Signature, the field at 8 against the record's field at 10, name length and name must agree;
    // the local extra field may differ.
    if (local.size() != LocalHeaderSize + nameLength || u32(local, 0) != 0x04034b50
        || u16(local, 8) != u16(record.bytes, 10) || u16(local, 26) != nameLength
        || local.mid(LocalHeaderSize) != record.name)
        return false;
    const quint16 flags = u16(record.bytes, 8);
    // Without a descriptor the local header carries the checksum and sizes too.
    if (!(flags & DescriptorFlag) && local.mid(14, 12) != record.bytes.mid(16, 12))
        return false;
    // Example: local offset 0, a name of 8 and local extra of 4 give data at 42; with 1000 packed
    // bytes and a descriptor the span is 42 + 1000 + 16 = 1058.
    record.dataOffset = record.localOffset + LocalHeaderSize + quint64(nameLength) + u16(local, 28);
    record.span = record.dataOffset - record.localOffset + u32(record.bytes, 20)
                  + ((flags & DescriptorFlag) ? DescriptorSize : 0);
    // An entry must end at or before the directory.
    return record.localOffset + record.span <= m_offset;
}

ZipDirectory::Record *ZipDirectory::find(const QByteArray &name)
{
    const QByteArray wanted = folded(name);
    for (Record &record : m_records) {
        // Comparing lengths first skips folding most non-matching names.
        if (record.name.size() == wanted.size() && folded(record.name) == wanted)
            return &record;
    }
    return nullptr;
}

QByteArray ZipDirectory::build(const QList<Record> &records, quint64 offset)
{
    QByteArray bytes;
    for (const Record &record : records)
        bytes += record.bytes;
    const auto size = quint32(bytes.size());
    put32(&bytes, 0x06054b50);
    put16(&bytes, 0);
    put16(&bytes, 0);
    // Both counts are truncated to 16 bits; splice keeps records within MaxEntries first.
    put16(&bytes, quint16(records.size()));
    put16(&bytes, quint16(records.size()));
    put32(&bytes, size);
    // The offset is truncated to 32 bits; splice keeps it under Limit.
    put32(&bytes, quint32(offset));
    put16(&bytes, 0);
    return bytes;
}

ZipDirectory ZipDirectory::built(const QList<Record> &records, quint64 offset)
{
    ZipDirectory directory;
    directory.m_offset = offset;
    directory.m_tail = build(records, offset);
    // Records keep their dataOffset and span, so no header check is needed afterwards.
    directory.m_records = records;
    return directory;
}

ZipDirectory::Record ZipDirectory::moved(Record record, quint64 offset)
{
    // dataOffset moves by the same amount as localOffset, keeping the header length between them.
    record.dataOffset = record.dataOffset - record.localOffset + offset;
    record.localOffset = quint32(offset);
    // The local offset is also patched into the raw record, which is what build writes.
    qToLittleEndian(record.localOffset, record.bytes.data() + 42);
    return record;
}

QByteArray ZipDirectory::folded(QByteArray name)
{
    for (char &c : name) {
        // Only ASCII letters fold; bytes of multibyte UTF-8 are left as they are.
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
}

bool ZipDirectory::isUtf8(const Record &record)
{
    constexpr quint16 Utf8Flag = 1 << 11;
    // Flag bit 11 marks a UTF-8 name; a name of only ASCII bytes reads the same either way.
    return (u16(record.bytes, 8) & Utf8Flag)
           || std::all_of(record.name.cbegin(), record.name.cend(), [](char c) { return quint8(c) < 0x80; });
}
