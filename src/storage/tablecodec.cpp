/*
 * Converts a table between an SQLite table and the CBOR archive entry. encode runs one SELECT over
 * the table and writes the layout and every row through CborWriter, which grows a byte array
 * itself. Reading takes two calls that must come in order: readLayout parses the map's leading
 * keys with QCborStreamReader over the start of the buffer, then readRows decodes the rows by hand
 * from that same buffer, binding each value to an insert statement and running it once per row.
 * Both reading steps share the buffer, the cursor m_at and fill, which tops the buffer up from the
 * device.
 */
#include "tablecodec.h"

#include "sqlstmt.h"


#include <sqlite3.h>

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace TableCodec {

namespace {

// Written by writeLayout and demanded by parseLayout; an entry with any other format value is
// refused as not a table.
const QString FormatName = QStringLiteral("orlipane-table");

// An IEEE half-precision number, which other CBOR writers use for small floats.
double halfToDouble(quint16 bits)
{
    // Example: 0x3c00 has exponent 15 and mantissa 0, so the normal branch gives 1024 · 2^(15−25)
    // = 1.0. Exponent 0 holds subnormals, mantissa · 2^−24, and exponent 31 holds infinity or NaN.
    const int exponent = (bits >> 10) & 0x1f;
    const int mantissa = bits & 0x3ff;
    double value = 0;
    if (exponent == 0)
        value = std::ldexp(mantissa, -24);
    else if (exponent == 31)
        value = mantissa == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    else
        value = std::ldexp(mantissa + 1024, exponent - 25);
    return bits & 0x8000 ? -value : value;
}

// A CBOR writer straight into a byte array. QCborStreamWriter goes through a
// QIODevice call per value, and QByteArray::append per byte is not much
// cheaper: the writer keeps its own cursor and grows the array in steps.
class CborWriter
{
public:
    // Starts with 64 KiB of room. m_data caches the array's data pointer and m_size is the written
    // length, so the array's own size is only capacity until finish trims it.
    explicit CborWriter(QByteArray *out)
        : m_out(out)
    {
        m_out->resize(1 << 16);
        m_data = m_out->data();
    }
    // Trims the array to what was written.
    void finish() { m_out->resize(m_size); }

    void integer(qint64 value)
    {
        // Negative values take major type 1 with argument −1 − value: −5 gives argument 4 and the
        // single byte 0x24.
        if (value >= 0)
            head(0, quint64(value));
        else
            head(1, ~quint64(value)); // -1 - value
    }
    void boolean(bool value) { byte(value ? 0xf5 : 0xf4); }
    void null() { byte(0xf6); }
    void real(double value)
    {
        // Always the 8-byte form, 0xfb followed by the bits in big-endian order, so no precision
        // is lost.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        byte(0xfb);
        bigEndian(bits, 8);
    }
    void text(const char *utf8, qsizetype size)
    {
        head(3, quint64(size));
        reserve(size);
        std::memcpy(m_data + m_size, utf8, size_t(size));
        m_size += size;
    }
    void text(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        text(utf8.constData(), utf8.size());
    }
    void text(const char *latin1) { text(latin1, qsizetype(std::strlen(latin1))); }
    void array(quint64 count) { head(4, count); }
    void map(quint64 count) { head(5, count); }
    // Indefinite-length array, ended by close's break byte 0xff; encode uses it for the rows,
    // which are counted only as the query steps.
    void openArray() { byte(0x9f); }
    void close() { byte(0xff); }

private:
    // Grows to at least double the array, so a run of small writes costs amortised constant time.
    // The data pointer is fetched again because resize can move the bytes.
    void reserve(qsizetype more)
    {
        if (m_size + more <= m_out->size())
            return;
        m_out->resize(std::max(m_out->size() * 2, m_size + more));
        m_data = m_out->data();
    }
    void byte(unsigned value)
    {
        reserve(1);
        m_data[m_size++] = char(value);
    }
    // Writes the smallest CBOR head that holds the value. Below 24 the value sits in the initial
    // byte; otherwise info 24 to 27 announces 1, 2, 4 or 8 following bytes. Example: 500 exceeds
    // 0xff, so major 0 gives 0x19 and then 0x01 0xf4.
    void head(unsigned major, quint64 value)
    {
        const unsigned type = major << 5;
        if (value < 24) {
            byte(type | unsigned(value));
        } else if (value <= 0xff) {
            byte(type | 24);
            bigEndian(value, 1);
        } else if (value <= 0xffff) {
            byte(type | 25);
            bigEndian(value, 2);
        } else if (value <= 0xffffffffULL) {
            byte(type | 26);
            bigEndian(value, 4);
        } else {
            byte(type | 27);
            bigEndian(value, 8);
        }
    }
    void bigEndian(quint64 value, int bytes)
    {
        reserve(bytes);
        for (int i = bytes - 1; i >= 0; --i, value >>= 8)
            m_data[m_size + i] = char(value & 0xff);
        m_size += bytes;
    }

    QByteArray *m_out;
    char *m_data = nullptr;
    qsizetype m_size = 0;
};

// Writes five of the map's six key–value pairs; encode relies on this when it opens the map with 6
// and adds "rows" last. Each field is a four-element array and each index is an array of name,
// field list and two flags, in the order parseLayout, readFields and readIndexes expect.
void writeLayout(CborWriter &writer, const TableLayout &layout)
{
    writer.text("format");
    writer.text(FormatName);
    writer.text("version");
    writer.integer(Version);
    writer.text("fields");
    writer.array(quint64(layout.fields.size()));
    for (const FieldDef &field : layout.fields) {
        writer.array(4);
        writer.text(field.name);
        writer.text(Fields::typeName(field.type));
        writer.integer(field.size);
        writer.boolean(field.plain);
    }
    writer.text("indexes");
    writer.array(quint64(layout.indexes.size()));
    for (const IndexDef &index : layout.indexes) {
        writer.array(4);
        writer.text(index.name);
        writer.array(quint64(index.fields.size()));
        for (const QString &field : index.fields)
            writer.text(field);
        writer.boolean(index.primary);
        writer.boolean(index.unique);
    }
    writer.text("autoinc");
    writer.integer(layout.autoIncSeq);
}

} // namespace

bool encode(sqlite3 *db, const QString &sqlTable, const TableLayout &layout, QByteArray *out,
            QString *error)
{
    // The column list comes from the layout, so column i of each result row is layout field i,
    // which the Boolean check below relies on. Rowid order keeps the rows in storage order.
    SqlStmt select(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                           .arg(Fields::columnList(layout.fields), Fields::quoted(sqlTable)));
    if (!select.isValid()) {
        *error = select.error();
        return false;
    }
    out->clear();
    CborWriter writer(out);
    writer.map(6);
    writeLayout(writer, layout);
    writer.text("rows");
    writer.openArray();
    const int count = int(layout.fields.size());
    sqlite3_stmt *stmt = select.get();
    // Each row is a definite array of the field count. SQLite's storage class of each value picks
    // the CBOR type, not the field type, except that integers of Boolean fields become true or
    // false.
    while (select.next()) {
        writer.array(quint64(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                writer.null();
                break;
            case SQLITE_INTEGER:
                if (layout.fields[i].type == FieldType::Boolean)
                    writer.boolean(sqlite3_column_int64(stmt, i) != 0);
                else
                    writer.integer(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                writer.real(sqlite3_column_double(stmt, i));
                break;
            // Text and any other storage class are written as text, using the byte length SQLite
            // reports for that column.
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                writer.text(text, sqlite3_column_bytes(stmt, i));
            }
            }
        }
    }
    // next is false both at the end of the rows and on a failure, so the statement's error tells
    // the two apart. On a failure the partial output is dropped.
    if (!select.error().isEmpty()) {
        *error = select.error();
        out->clear();
        return false;
    }
    writer.close();
    writer.finish();
    return true;
}

Reader::Reader(QIODevice *device)
    : m_device(device)
{
}

// Before growing, the bytes already consumed are removed from the front. If a text of the current
// row still waits to be bound, the cut stops at the first pending text, whose offset minus m_base
// gives its place in the buffer. m_base and m_at move with the cut, so offsets in the whole entry
// stay valid.
bool Reader::fill(qsizetype bytes)
{
    if (m_buffer.size() - m_at >= bytes)
        return true;
    // What is read goes, but the texts of the row still to be bound stay.
    const qsizetype drop = m_pending.isEmpty() ? m_at : qsizetype(m_pending.first().offset - m_base);
    m_buffer.remove(0, drop);
    m_base += drop;
    m_at -= drop;
    while (m_buffer.size() - m_at < bytes) {
        const qsizetype had = m_buffer.size();
        // Grows by at least a block, or by whatever is still missing: with 10 unread bytes and 3
        // MiB wanted, it grows by 3 MiB − 10.
        m_buffer.resize(had + std::max(BlockSize, bytes - (had - m_at)));
        const qint64 read = m_device->read(m_buffer.data() + had, m_buffer.size() - had);
        // The buffer is shrunk back to what the device returned; a read of zero or an error ends
        // the fill with what is there.
        m_buffer.resize(had + std::max<qint64>(read, 0));
        if (read <= 0)
            return false;
    }
    return true;
}

// Only the first reason is kept, so the innermost failure survives the outer calls that add more
// general reasons. The CBOR reader's own error is appended when it has one.
bool Reader::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = m_reader.lastError() != QCborError::NoError
                      ? why + QStringLiteral(": ") + m_reader.lastError().toString()
                      : why;
    return false;
}

bool Reader::readText(QString *text)
{
    if (!m_reader.isString())
        return fail(QStringLiteral("text expected"));
    text->clear();
    // A text may come in several chunks; they are appended until the reader reports the end of the
    // string, which also moves past it.
    auto chunk = m_reader.readString();
    while (chunk.status == QCborStreamReader::Ok) {
        *text += chunk.data;
        chunk = m_reader.readString();
    }
    return chunk.status == QCborStreamReader::EndOfString || fail(QStringLiteral("broken text"));
}

bool Reader::readBool(bool *value)
{
    if (!m_reader.isBool())
        return fail(QStringLiteral("boolean expected"));
    *value = m_reader.toBool();
    return m_reader.next();
}

bool Reader::readInteger(qint64 *value)
{
    if (!m_reader.isInteger())
        return fail(QStringLiteral("integer expected"));
    *value = qint64(m_reader.toInteger());
    return m_reader.next();
}

bool Reader::readFields(QList<FieldDef> *fields)
{
    if (!m_reader.isArray() || !m_reader.enterContainer())
        return fail(QStringLiteral("field list expected"));
    while (m_reader.hasNext()) {
        FieldDef field;
        QString type;
        qint64 size = 0;
        if (!m_reader.isArray() || !m_reader.enterContainer() || !readText(&field.name)
            || !readText(&type) || !readInteger(&size) || !readBool(&field.plain))
            return fail(QStringLiteral("broken field definition"));
        // Elements after the fourth are skipped, so a field definition with more than four items
        // is accepted.
        while (m_reader.hasNext() && m_reader.next()) {
        }
        // Type names must be known to Fields::typeFromName and sizes must lie between 0 and 2^20,
        // so an entry cannot ask for a huge column.
        if (!m_reader.leaveContainer() || !Fields::isValidName(field.name)
            || !Fields::typeFromName(type, &field.type) || size < 0 || size > 1 << 20)
            return fail(QStringLiteral("invalid field definition"));
        field.size = int(size);
        fields->append(field);
    }
    return m_reader.leaveContainer() || fail(QStringLiteral("broken field list"));
}

bool Reader::readIndexes(QList<IndexDef> *indexes)
{
    if (!m_reader.isArray() || !m_reader.enterContainer())
        return fail(QStringLiteral("index list expected"));
    while (m_reader.hasNext()) {
        IndexDef index;
        if (!m_reader.isArray() || !m_reader.enterContainer() || !readText(&index.name)
            || !m_reader.isArray() || !m_reader.enterContainer())
            return fail(QStringLiteral("broken index definition"));
        while (m_reader.hasNext()) {
            QString field;
            // readText has already recorded the reason. The index's field names are not checked
            // against the field list here.
            if (!readText(&field))
                return false;
            index.fields << field;
        }
        if (!m_reader.leaveContainer() || !readBool(&index.primary) || !readBool(&index.unique))
            return fail(QStringLiteral("broken index definition"));
        while (m_reader.hasNext() && m_reader.next()) {
        }
        if (!m_reader.leaveContainer())
            return fail(QStringLiteral("broken index definition"));
        indexes->append(index);
    }
    return m_reader.leaveContainer() || fail(QStringLiteral("broken index list"));
}

bool Reader::readLayout(TableLayout *layout)
{
    // The layout is parsed from the start of the buffer, which grows until it
    // holds the whole layout or the whole entry.
    for (qsizetype want = BlockSize;; want *= 2) {
        const bool more = fill(want);
        m_reader.clear();
        m_reader.addData(m_buffer);
        m_error.clear();
        if (parseLayout(layout)) {
            // After success the reader stands just inside the rows array, so its offset is where
            // readRows continues by hand.
            m_at = qsizetype(m_reader.currentOffset());
            m_reader.clear();
            return true;
        }
        // Another attempt only helps when the data merely ran out (EndOfFile) and the device still
        // gave more. Any other error, or a failed parse with the whole entry loaded, is final.
        if (!more || m_reader.lastError() != QCborError::EndOfFile)
            return false;
    }
}

bool Reader::parseLayout(TableLayout *layout)
{
    *layout = {};
    if (!m_reader.isMap() || !m_reader.enterContainer())
        return fail(QStringLiteral("not a table"));
    bool formatSeen = false;
    bool fieldsSeen = false;
    while (m_reader.hasNext()) {
        QString key;
        if (!readText(&key))
            return false;
        // Keys may come in any order, except that "rows" must follow "format" and "fields".
        // Version, indexes and autoinc are optional, and unknown keys are skipped along with their
        // value.
        if (key == u"format") {
            QString format;
            if (!readText(&format) || format != FormatName)
                return fail(QStringLiteral("not a table"));
            formatSeen = true;
        } else if (key == u"version") {
            qint64 version = 0;
            if (!readInteger(&version))
                return false;
            // Version 0, negative values and values above the codec's Version are refused.
            if (version < 1 || version > Version)
                return fail(QStringLiteral("table written by a newer version (%1)").arg(version));
        } else if (key == u"fields") {
            if (!readFields(&layout->fields))
                return false;
            fieldsSeen = true;
        } else if (key == u"indexes") {
            if (!readIndexes(&layout->indexes))
                return false;
        } else if (key == u"autoinc") {
            if (!readInteger(&layout->autoIncSeq))
                return false;
        } else if (key == u"rows") {
            if (!formatSeen || !fieldsSeen)
                return fail(QStringLiteral("rows before the field list"));
            if (!m_reader.isArray())
                return fail(QStringLiteral("row list expected"));
            m_rowsLeft = m_reader.isLengthKnown() ? qint64(m_reader.length()) : -1;
            if (!m_reader.enterContainer())
                return fail(QStringLiteral("row list expected"));
            m_atRows = true;
            return true;
        } else if (!m_reader.next()) {
            return fail(QStringLiteral("broken entry"));
        }
    }
    // A map that ends without a "rows" key is refused.
    return fail(QStringLiteral("no rows"));
}

bool Reader::readHead(Head *head)
{
    if (!fill(1))
        return false;
    // The initial byte splits into the major type (top three bits) and the additional information
    // (low five bits). Below 24, the information is the argument itself.
    const auto first = quint8(m_buffer[m_at++]);
    head->major = first >> 5;
    head->info = first & 0x1f;
    head->argument = quint64(head->info);
    if (head->info == 31) // indefinite length, or a break; not for numbers and tags
        return head->major == 2 || head->major == 3 || head->major == 4 || head->major == 5 || head->major == 7;
    if (head->info < 24)
        return true;
    // Information 28 to 30 is reserved in CBOR and refused.
    if (head->info > 27)
        return false;
    // Information 24 to 27 means 1, 2, 4 or 8 argument bytes, read big-endian: 0x19 0x01 0xf4
    // gives 500.
    const int bytes = 1 << (head->info - 24);
    if (!fill(bytes))
        return false;
    head->argument = 0;
    for (int i = 0; i < bytes; ++i)
        head->argument = head->argument << 8 | quint8(m_buffer[m_at++]);
    return true;
}

bool Reader::atBreak()
{
    // Consumes the byte only if it is the break, so callers can use this as a loop test before
    // reading the next item.
    if (!fill(1) || quint8(m_buffer[m_at]) != 0xff)
        return false;
    ++m_at;
    return true;
}

// A text or byte string, definite or in chunks.
bool Reader::readTextInto(const Head &head, QByteArray *text)
{
    // A definite string is copied whole, after fill has made all of it available; a length beyond
    // int is refused.
    if (head.info != 31) {
        if (head.argument > quint64(std::numeric_limits<int>::max()) || !fill(qsizetype(head.argument)))
            return false;
        text->append(m_buffer.constData() + m_at, qsizetype(head.argument));
        m_at += qsizetype(head.argument);
        return true;
    }
    while (!atBreak()) {
        Head chunk;
        // Each chunk must be a definite string of the same major type; a nested indefinite chunk
        // is refused.
        if (!readHead(&chunk) || chunk.major != head.major || chunk.info == 31 || !readTextInto(chunk, text))
            return false;
    }
    return true;
}

bool Reader::skipItem(const Head &head, int depth)
{
    // Nesting deeper than 64 containers or tags is refused, which bounds the recursion on a
    // damaged entry.
    if (depth > 64)
        return false;
    switch (head.major) {
    case 2:
    case 3: {
        QByteArray ignored;
        return readTextInto(head, &ignored);
    }
    case 4:
    case 5: {
        // A map of n pairs holds 2n items. An indefinite container is walked until its break
        // instead of being counted.
        const quint64 items = head.major == 5 ? head.argument * 2 : head.argument;
        for (quint64 i = 0; head.info == 31 ? !atBreak() : i < items; ++i) {
            Head inner;
            if (!readHead(&inner) || !skipItem(inner, depth + 1))
                return false;
        }
        return true;
    }
    case 6: {
        Head tagged;
        return readHead(&tagged) && skipItem(tagged, depth + 1);
    }
    default:
        return head.major != 7 || head.info != 31; // a break is no item
    }
}

bool Reader::bindValue(SqlStmt &insert, int parameter)
{
    sqlite3_stmt *stmt = insert.get();
    Head head;
    if (!readHead(&head))
        return false;
    switch (head.major) {
    case 0:
        // Parameter 0 means the column is not inserted. The value is still consumed, so the cursor
        // moves on to the next item.
        if (parameter > 0)
            sqlite3_bind_int64(stmt, parameter, qint64(head.argument));
        return true;
    case 1:
        if (parameter > 0)
            sqlite3_bind_int64(stmt, parameter, qint64(~head.argument)); // -1 - argument
        return true;
    case 3: {
        // Text is bound as the UTF-8 it is stored in, straight from the buffer
        // once the row is read, so that neither this reader nor SQLite copies it.
        if (head.info != 31) {
            // The text is not copied: its position in the entry is recorded and bound once the row
            // is complete, because a fill for a later value in the same row may move or cut the
            // buffer.
            if (head.argument > quint64(std::numeric_limits<int>::max()) || !fill(qsizetype(head.argument)))
                return false;
            if (parameter > 0)
                m_pending << PendingText{parameter, m_base + m_at, int(head.argument)};
            m_at += qsizetype(head.argument);
            return true;
        }
        // Chunked text has to be joined, so it is copied into the parameter's slot. The slot lives
        // until the next row reuses it, as SQLITE_STATIC needs.
        QByteArray &text = m_texts[parameter]; // slot 0 takes the skipped ones
        text.truncate(0);
        if (!readTextInto(head, &text))
            return false;
        if (parameter > 0)
            sqlite3_bind_text(stmt, parameter, text.constData(), int(text.size()), SQLITE_STATIC);
        return true;
    }
    case 7:
        if (head.info == 31)
            return false;
        if (parameter <= 0)
            return true;
        // Information 20 and 21 are false and true, bound as 0 and 1. 25, 26 and 27 are half,
        // single and double floats. Anything else, null and undefined included, binds null.
        if (head.info == 20 || head.info == 21) {
            sqlite3_bind_int64(stmt, parameter, head.info == 21 ? 1 : 0);
        } else if (head.info == 25) {
            sqlite3_bind_double(stmt, parameter, halfToDouble(quint16(head.argument)));
        } else if (head.info == 26) {
            float single;
            const auto bits = quint32(head.argument);
            std::memcpy(&single, &bits, sizeof bits);
            sqlite3_bind_double(stmt, parameter, double(single));
        } else if (head.info == 27) {
            double value;
            std::memcpy(&value, &head.argument, sizeof value);
            sqlite3_bind_double(stmt, parameter, value);
        } else {
            sqlite3_bind_null(stmt, parameter);
        }
        return true;
    // Byte strings, tags, and arrays or maps inside a row bind null and are skipped whole.
    default:
        if (parameter > 0)
            sqlite3_bind_null(stmt, parameter);
        return skipItem(head, 0);
    }
}

bool Reader::readRows(SqlStmt &insert, const QList<int> &map, qint64 *rowCount)
{
    *rowCount = 0;
    if (!m_atRows)
        return fail(QStringLiteral("layout not read"));
    // m_texts needs one slot per parameter up to highest + 1, plus slot 0. With map {2, −1, 0},
    // highest is 2 and the four slots cover parameters 1 to 3 and the dummy.
    int highest = -1;
    for (const int column : map)
        highest = std::max(highest, column);
    m_texts.resize(highest + 2); // parameters 1..highest + 1, and slot 0

    // A counted row list stops after m_rowsLeft rows; an indefinite one stops at its break.
    for (; m_rowsLeft < 0 ? !atBreak() : *rowCount < m_rowsLeft; ++*rowCount) {
        Head row;
        if (!readHead(&row) || row.major != 4)
            return fail(QStringLiteral("row %1 expected").arg(*rowCount + 1));
        // Bindings are cleared for each row, so a row shorter than the map leaves its missing
        // parameters null instead of holding the previous row's values.
        sqlite3_clear_bindings(insert.get());
        m_pending.clear();
        for (quint64 column = 0; row.info == 31 ? !atBreak() : column < row.argument; ++column) {
            // Columns beyond the map, or mapped to a negative value, get parameter 0 and are read
            // but not bound.
            const int parameter = column < quint64(map.size()) && map[qsizetype(column)] >= 0
                                      ? map[qsizetype(column)] + 1
                                      : 0;
            if (!bindValue(insert, parameter))
                return fail(QStringLiteral("broken value in row %1").arg(*rowCount + 1));
        }
        // Only now, with the whole row in the buffer, are the pending texts bound, each from its
        // entry offset minus m_base.
        for (const PendingText &text : std::as_const(m_pending))
            sqlite3_bind_text(insert.get(), text.parameter, m_buffer.constData() + (text.offset - m_base), text.size,
                              SQLITE_STATIC);
        if (!insert.exec())
            return fail(QStringLiteral("row %1: %2").arg(*rowCount + 1).arg(insert.error()));
    }
    return true;
}

} // namespace TableCodec
