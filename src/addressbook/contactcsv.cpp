/*
 * Writes contacts as CSV with captions as the header and reads CSV back into new contacts. Export
 * walks the dataset's stored values; import parses the text, proposes a column-to-caption mapping,
 * converts every row through Importer and only then hands all rows to ContactInsert, so a refused
 * value adds nothing. Pictures copied during import are removed again by Importer's destructor
 * unless keepPhotos ran after a successful insert.
 */
#include "contactcsv.h"

#include "contactfieldlist.h"
#include "contactinsert.h"
#include "photostore.h"

#include "storage/csvreader.h"
#include "storage/dataset.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace ContactCsv {

namespace {

QString csvValue(const FieldDef &field, const QVariant &stored)
{
    // All three line-break forms become "<br>" so each contact stays on one line.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\n|\r"));
    return Csv::quoted(Fields::storedToText(field, stored).replace(lineBreaks, LineBreak));
}

class Importer
{
public:
    Importer(Tdm &data, const QList<MapRow> &mapping, const ContactFieldList &fields, const PhotoStore *photos)
        : m_table(*data.AddrBook)
        , m_photos(photos)
    {
        // One target column per mapped source column, -1 for an unmapped or unknown caption.
        for (const MapRow &row : mapping)
            m_targets << m_table.fieldIndex(fields.fieldOfTitle(row.target));
        m_photo = m_table.fieldIndex(u"photo");
    }

    ~Importer()
    {
        for (const QString &entry : std::as_const(m_copiedPhotos))
            m_photos->remove(entry);
    }

    bool convert(const QStringList &values, int line, ContactValues *row, ImportError *error)
    {
        for (int i = 0; i < values.size() && i < m_targets.size(); ++i) {
            const int column = m_targets[i];
            // When two source columns map to one field the first non-empty one wins; values beyond
            // the mapping are ignored.
            if (column < 0 || row->has(column))
                continue;
            QString text = values[i];
            text.replace(LineBreak, QStringLiteral("\n"));
            if (text.isEmpty())
                continue;
            const FieldDef &field = m_table.fields()[column];
            bool ok = false;
            const QVariant stored = column == m_photo ? copiedPhoto(text) : Fields::toStored(field, text, &ok);
            // Pictures are not checked; any other value fails when conversion fails or, for text,
            // when its GB18030 byte length exceeds the field size, for example 12 bytes into a
            // 10-byte field.
            if (column != m_photo && (!ok || (field.type == FieldType::String && GbText::byteLength(text) > field.size))) {
                *error = { line, field.name, text, {} };
                return false;
            }
            row->set(column, stored);
        }
        return true;
    }

    // The imported pictures belong to the contacts now.
    void keepPhotos() { m_copiedPhotos.clear(); }

private:
    QVariant copiedPhoto(const QString &entry)
    {
        QString why;
        const QString copy = m_photos ? m_photos->add(m_photos->bytes(entry), &why) : QString();
        // A picture that cannot be copied leaves the field null instead of failing the row.
        if (copy.isEmpty())
            return {};
        m_copiedPhotos << copy;
        return copy;
    }

    TGnTbl &m_table;
    const PhotoStore *m_photos;
    QList<int> m_targets;
    QStringList m_copiedPhotos;
    int m_photo = -1;
};

} // namespace

QByteArray write(const TDataSet &contacts, const ContactFieldList &fields)
{
    const QList<FieldDef> &defs = contacts.fields();
    QString text;
    for (const FieldDef &field : defs)
        text += Csv::quoted(fields.titleOf(field.name)) + u',';
    text += QStringLiteral("\r\n");
    for (int row = 0; row < contacts.recordCount(); ++row) {
        for (int column = 0; column < defs.size(); ++column)
            text += csvValue(defs[column], contacts.storedAt(row, column)) + u',';
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool exportFile(const TDataSet &contacts, const ContactFieldList &fields, const QString &path, QString *error)
{
    QSaveFile file(path);
    // QSaveFile keeps the old file unless writing and commit both succeed.
    if (file.open(QIODevice::WriteOnly) && file.write(write(contacts, fields)) >= 0 && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

ImportFile parse(const QString &text)
{
    QList<Csv::Record> records;
    QString unused; // mended quoting refuses nothing
    (void)Csv::parse(text, &records, &unused, Csv::Quoting::Mended);
    ImportFile file;
    if (records.isEmpty())
        return file;
    file.header = records.takeFirst().fields;
    // Exported lines end with ",": the empty text after it is no column.
    if (!file.header.isEmpty() && file.header.last().trimmed().isEmpty())
        file.header.removeLast();
    // Data rows keep their trailing empty value; Importer ignores values past the mapping.
    for (const Csv::Record &record : std::as_const(records)) {
        file.rows << record.fields;
        // Each row's source line is kept for the error message.
        file.lines << record.line;
    }
    return file;
}

bool readFile(const QString &path, ImportFile *file, ImportError *error)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        error->detail = input.errorString();
        return false;
    }
    *file = parse(GbText::decodeFileText(input.readAll()));
    return true;
}

QList<MapRow> propose(const QStringList &header, const ContactFieldList &fields)
{
    const QStringList titles = fields.titles();
    QList<MapRow> mapping;
    for (const QString &column : header) {
        QString compact = column;
        compact.remove(QRegularExpression(QStringLiteral("\\s")));
        // Whitespace is removed before comparing, so a column "Home Tel" maps to the caption
        // "HomeTel" if such a caption exists.
        mapping << MapRow { column, titles.contains(compact) ? compact : QString() };
    }
    return mapping;
}

int import(Tdm &data, const ImportFile &file, const QList<MapRow> &mapping, const ContactFieldList &fields,
    const PhotoStore *photos, ImportError *error)
{
    Importer importer(data, mapping, fields, photos);
    QList<ContactValues> rows;
    // Every row is converted before anything is inserted, so a refused value stops the import with
    // the table untouched.
    for (int i = 0; i < file.rows.size(); ++i) {
        ContactValues row;
        if (!importer.convert(file.rows[i], file.lines[i], &row, error))
            return -1;
        rows << row;
    }
    if (!ContactInsert::appendAll(data, rows, &error->detail))
        return -1;
    // Only now do the copied pictures belong to new contacts; before this the destructor removes
    // them.
    importer.keepPhotos();
    return int(rows.size());
}

} // namespace ContactCsv
