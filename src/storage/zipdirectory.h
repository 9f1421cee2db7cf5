#pragma once

#include <QByteArray>
#include <QList>

class QFile;

// The central directory of a plain zip archive (no zip64 records, no comment,
// the directory and its end record last in the file): what an append in place
// carries over and rewrites. Anything else is left to libzip.
class ZipDirectory
{
public:
    struct Record
    {
        QByteArray bytes; // the whole central record, as stored
        QByteArray name;
        quint32 localOffset = 0;
        quint64 span = 0;       // local header, name, extra field, data and descriptor
        quint64 dataOffset = 0; // where the stored data starts
    };

    // Reads the directory at the end of `file`; false when it is not a plain one.
    [[nodiscard]] bool read(QFile &file);
    // Parses a whole archive held in memory, as libzip writes it.
    [[nodiscard]] bool parse(const QByteArray &archive);
    // Whether every record's local header is where it says and agrees with it;
    // sets each record's span and data offset from its local header.
    [[nodiscard]] bool checkLocalHeaders(QFile &file);
    // checkLocalHeaders for one record.
    [[nodiscard]] bool checkLocalHeader(QFile &file, Record &record) const;
    // checkLocalHeaders for an archive held in memory, as parse() took it.
    [[nodiscard]] bool checkLocalHeaders(const QByteArray &archive);
    // The record of the entry, its name matched without regard to the case of
    // ASCII letters; null when there is none.
    [[nodiscard]] Record *find(const QByteArray &name);

    [[nodiscard]] const QList<Record> &records() const { return m_records; }
    [[nodiscard]] quint64 offset() const { return m_offset; }
    // The bytes from the directory's start to the end of the file.
    [[nodiscard]] const QByteArray &tail() const { return m_tail; }

    // A directory of `records` that starts at `offset`, with its end record.
    [[nodiscard]] static QByteArray build(const QList<Record> &records, quint64 offset);
    // The directory that build() wrote at `offset`.
    [[nodiscard]] static ZipDirectory built(const QList<Record> &records, quint64 offset);
    // The record with its local header at `offset`.
    [[nodiscard]] static Record moved(Record record, quint64 offset);
    // The name with ASCII letters in lower case, as names are matched.
    [[nodiscard]] static QByteArray folded(QByteArray name);
    // Whether the stored name is UTF-8 as it stands: flagged so, or plain ASCII.
    [[nodiscard]] static bool isUtf8(const Record &record);

private:
    bool parseTail(quint64 fileSize);
    // Whether `local`, the local header and name read at the record's offset, agrees with it.
    [[nodiscard]] bool acceptLocalHeader(const QByteArray &local, Record &record) const;

    quint64 m_offset = 0;
    QByteArray m_tail;
    QList<Record> m_records;
};
