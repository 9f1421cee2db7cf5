#include "tablecodec.h"

#include "sqlstmt.h"

#include <QCborStreamWriter>

#include <sqlite3.h>

#include <algorithm>

namespace TableCodec {

namespace {

const QString FormatName = QStringLiteral("orlipane-table");

void writeKey(QCborStreamWriter &writer, const char *key)
{
    writer.append(QLatin1StringView(key));
}

void writeLayout(QCborStreamWriter &writer, const TableLayout &layout)
{
    writeKey(writer, "format");
    writer.append(FormatName);
    writeKey(writer, "version");
    writer.append(Version);
    writeKey(writer, "fields");
    writer.startArray(quint64(layout.fields.size()));
    for (const FieldDef &field : layout.fields) {
        writer.startArray(4);
        writer.append(field.name);
        writer.append(Fields::typeName(field.type));
        writer.append(field.size);
        writer.append(field.plain);
        writer.endArray();
    }
    writer.endArray();
    writeKey(writer, "indexes");
    writer.startArray(quint64(layout.indexes.size()));
    for (const IndexDef &index : layout.indexes) {
        writer.startArray(4);
        writer.append(index.name);
        writer.startArray(quint64(index.fields.size()));
        for (const QString &field : index.fields)
            writer.append(field);
        writer.endArray();
        writer.append(index.primary);
        writer.append(index.unique);
        writer.endArray();
    }
    writer.endArray();
    writeKey(writer, "autoinc");
    writer.append(layout.autoIncSeq);
}

} // namespace

bool encode(sqlite3 *db, const QString &sqlTable, const TableLayout &layout, QByteArray *out,
            QString *error)
{
    QStringList columns;
    for (const FieldDef &field : layout.fields)
        columns << Fields::quoted(field.name);
    SqlStmt select(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                           .arg(columns.join(u','), Fields::quoted(sqlTable)));
    if (!select.isValid()) {
        *error = select.error();
        return false;
    }
    out->clear();
    QCborStreamWriter writer(out);
    writer.startMap(6);
    writeLayout(writer, layout);
    writeKey(writer, "rows");
    writer.startArray();
    const int count = int(layout.fields.size());
    sqlite3_stmt *stmt = select.get();
    while (select.next()) {
        writer.startArray(quint64(count));
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_NULL:
                writer.appendNull();
                break;
            case SQLITE_INTEGER:
                if (layout.fields[i].type == FieldType::Boolean)
                    writer.append(sqlite3_column_int64(stmt, i) != 0);
                else
                    writer.append(qint64(sqlite3_column_int64(stmt, i)));
                break;
            case SQLITE_FLOAT:
                writer.append(sqlite3_column_double(stmt, i));
                break;
            default: {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                writer.appendTextString(text, sqlite3_column_bytes(stmt, i));
            }
            }
        }
        writer.endArray();
    }
    if (!select.error().isEmpty()) {
        *error = select.error();
        return false;
    }
    writer.endArray();
    writer.endMap();
    return true;
}

Reader::Reader(const QByteArray &bytes)
    : m_reader(bytes)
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
        m_chunk.clear();
        QCborStreamReader::StringResult<qsizetype> chunk;
        do {
            const qsizetype size = std::max<qsizetype>(m_reader.currentStringChunkSize(), 0);
            const qsizetype at = m_chunk.size();
            m_chunk.resize(at + size);
            chunk = m_reader.readStringChunk(m_chunk.data() + at, size);
            if (chunk.status == QCborStreamReader::Error)
                return fail(QStringLiteral("broken text"));
            m_chunk.truncate(at + (chunk.status == QCborStreamReader::Ok ? chunk.data : 0));
        } while (chunk.status == QCborStreamReader::Ok);
        if (parameter > 0)
            sqlite3_bind_text(stmt, parameter, m_chunk.constData(), int(m_chunk.size()), SQLITE_TRANSIENT);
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
