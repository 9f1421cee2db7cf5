#include "tablecodec.h"

#include "sqlstmt.h"


#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace TableCodec {

namespace {

const QString FormatName = QStringLiteral("orlipane-table");

// A CBOR writer straight into a byte array. QCborStreamWriter goes through a
// QIODevice call per value, and QByteArray::append per byte is not much
// cheaper: the writer keeps its own cursor and grows the array in steps.
class CborWriter
{
public:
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
        if (value >= 0)
            head(0, quint64(value));
        else
            head(1, ~quint64(value)); // -1 - value
    }
    void boolean(bool value) { byte(value ? 0xf5 : 0xf4); }
    void null() { byte(0xf6); }
    void real(double value)
    {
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
    void openArray() { byte(0x9f); }
    void close() { byte(0xff); }

private:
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
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                writer.text(text, sqlite3_column_bytes(stmt, i));
            }
            }
        }
    }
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
    : m_reader(device)
{
}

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
        while (m_reader.hasNext() && m_reader.next()) {
        }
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
    *layout = {};
    if (!m_reader.isMap() || !m_reader.enterContainer())
        return fail(QStringLiteral("not a table"));
    bool formatSeen = false;
    bool fieldsSeen = false;
    while (m_reader.hasNext()) {
        QString key;
        if (!readText(&key))
            return false;
        if (key == u"format") {
            QString format;
            if (!readText(&format) || format != FormatName)
                return fail(QStringLiteral("not a table"));
            formatSeen = true;
        } else if (key == u"version") {
            qint64 version = 0;
            if (!readInteger(&version))
                return false;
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
            if (!m_reader.isArray() || !m_reader.enterContainer())
                return fail(QStringLiteral("row list expected"));
            m_atRows = true;
            return true;
        } else if (!m_reader.next()) {
            return fail(QStringLiteral("broken entry"));
        }
    }
    return fail(QStringLiteral("no rows"));
}

bool Reader::bindValue(SqlStmt &insert, int parameter)
{
    sqlite3_stmt *stmt = insert.get();
    switch (m_reader.type()) {
    case QCborStreamReader::UnsignedInteger:
    case QCborStreamReader::NegativeInteger:
        if (parameter > 0)
            sqlite3_bind_int64(stmt, parameter, qint64(m_reader.toInteger()));
        return m_reader.next();
    case QCborStreamReader::Float16:
    case QCborStreamReader::Float:
    case QCborStreamReader::Double: {
        const double value = m_reader.isDouble() ? m_reader.toDouble()
                             : m_reader.isFloat() ? double(m_reader.toFloat())
                                                  : double(m_reader.toFloat16());
        if (parameter > 0)
            sqlite3_bind_double(stmt, parameter, value);
        return m_reader.next();
    }
    case QCborStreamReader::SimpleType:
        if (m_reader.isBool()) {
            if (parameter > 0)
                sqlite3_bind_int64(stmt, parameter, m_reader.toBool() ? 1 : 0);
        } else if (parameter > 0) {
            sqlite3_bind_null(stmt, parameter);
        }
        return m_reader.next();
    case QCborStreamReader::TextString: {
        // Text is copied as the UTF-8 it is stored in, without a round trip through UTF-16.
        // Each parameter has its own buffer, alive until the row is inserted, so
        // SQLite can use the text without copying it again.
        QByteArray &text = m_texts[parameter]; // slot 0 takes the skipped ones
        text.truncate(0);
        QCborStreamReader::StringResult<qsizetype> chunk;
        do {
            const qsizetype size = std::max<qsizetype>(m_reader.currentStringChunkSize(), 0);
            const qsizetype at = text.size();
            text.resize(at + size);
            chunk = m_reader.readStringChunk(text.data() + at, size);
            if (chunk.status == QCborStreamReader::Error)
                return fail(QStringLiteral("broken text"));
            text.truncate(at + (chunk.status == QCborStreamReader::Ok ? chunk.data : 0));
        } while (chunk.status == QCborStreamReader::Ok);
        if (parameter > 0)
            sqlite3_bind_text(stmt, parameter, text.constData(), int(text.size()), SQLITE_STATIC);
        return true;
    }
    default:
        if (parameter > 0)
            sqlite3_bind_null(stmt, parameter);
        return m_reader.next();
    }
}

bool Reader::readRows(SqlStmt &insert, const QList<int> &map, qint64 *rowCount)
{
    *rowCount = 0;
    if (!m_atRows)
        return fail(QStringLiteral("layout not read"));
    int highest = -1;
    for (const int column : map)
        highest = std::max(highest, column);
    m_texts.resize(highest + 2); // parameters 1..highest + 1, and slot 0

    while (m_reader.hasNext()) {
        if (!m_reader.isArray() || !m_reader.enterContainer())
            return fail(QStringLiteral("row expected"));
        sqlite3_clear_bindings(insert.get());
        int column = 0;
        while (m_reader.hasNext()) {
            const int parameter = column < map.size() && map[column] >= 0 ? map[column] + 1 : 0;
            if (!bindValue(insert, parameter))
                return fail(QStringLiteral("broken value in row %1").arg(*rowCount + 1));
            ++column;
        }
        if (!m_reader.leaveContainer())
            return fail(QStringLiteral("broken row %1").arg(*rowCount + 1));
        if (!insert.exec())
            return fail(QStringLiteral("row %1: %2").arg(*rowCount + 1).arg(insert.error()));
        ++*rowCount;
    }
    if (m_reader.lastError() != QCborError::NoError)
        return fail(QStringLiteral("broken row list"));
    return true;
}

} // namespace TableCodec
