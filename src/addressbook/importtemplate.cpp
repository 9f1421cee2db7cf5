/*
 * Moves the import mapping between the AddrMap table and template files. save encodes the table
 * through TableCodec into a QSaveFile. load reads the file's layout, locates its SrcName and
 * TagName columns and reads the rows into a temporary scratch table. Only when every row has been
 * read does it replace the mapping through fill, which clears the table and appends each row.
 */
#include "importtemplate.h"

#include "storage/sqlstmt.h"
#include "storage/tablecodec.h"
#include "storage/tdm.h"

#include <QFile>
#include <QSaveFile>

namespace ImportTemplate {

namespace {

const QString Source = QStringLiteral("SrcName");
const QString Target = QStringLiteral("TagName");

bool clear(TGnTbl &map)
{
    // Drops any pending edit before rows are deleted.
    map.cancel();
    // Keeps removing the first row until none is left.
    while (map.first()) {
        if (!map.remove())
            return false;
    }
    return true;
}

} // namespace

bool fill(TGnTbl &map, const QList<ContactCsv::MapRow> &rows)
{
    if (!clear(map))
        return false;
    for (const ContactCsv::MapRow &row : rows) {
        // Any failed step cancels the half-made row and stops; rows posted before it stay.
        if (!map.append() || !map.setValue(Source, row.source) || !map.setValue(Target, row.target) || !map.post()) {
            map.cancel();
            return false;
        }
    }
    // Leaves the first row current.
    map.first();
    return true;
}

QList<ContactCsv::MapRow> rows(const TDataSet &map)
{
    const int source = map.fieldIndex(Source);
    const int target = map.fieldIndex(Target);
    QList<ContactCsv::MapRow> rows;
    for (int row = 0; row < map.recordCount(); ++row)
        rows << ContactCsv::MapRow { map.storedAt(row, source).toString(), map.storedAt(row, target).toString() };
    return rows;
}

bool save(const Tdm &data, const QString &path, QString *error)
{
    QByteArray bytes;
    data.AddrMap->checkBrowseMode();
    if (!TableCodec::encode(data.handle(), data.AddrMap->name(), { data.AddrMap->fields(), {}, 0 }, &bytes, error))
        return false;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

bool load(Tdm &data, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    TableCodec::Reader reader(&file);
    TableLayout layout;
    if (!reader.readLayout(&layout)) {
        *error = reader.error();
        return false;
    }
    QList<int> parameters;
    for (const FieldDef &field : std::as_const(layout.fields)) {
        const bool source = field.name.compare(Source, Qt::CaseInsensitive) == 0;
        // Each file column gets a parameter position: 0 for SrcName, 1 for TagName, -1 to skip it.
        // File columns (Id, TagName, SrcName) give [-1, 1, 0].
        parameters << (source ? 0 : field.name.compare(Target, Qt::CaseInsensitive) == 0 ? 1 : -1);
    }
    // A file without a TagName column is accepted; its targets read back as NULL, which toString
    // turns into "".
    if (!parameters.contains(0)) {
        *error = QStringLiteral("the file holds no import mapping");
        return false;
    }
    // The rows are read into a table of their own first, so a broken file leaves the mapping as it was.
    const QString scratch = QStringLiteral("temp.\"addrmap_template\"");
    (void)sqlExec(data.handle(), QStringLiteral("DROP TABLE IF EXISTS ") + scratch);
    if (const QString failed = sqlExec(data.handle(),
            QStringLiteral("CREATE TABLE %1 (SrcName TEXT, TagName TEXT)").arg(scratch));
        !failed.isEmpty()) {
        *error = failed;
        return false;
    }
    SqlStmt insert(data.handle(), QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(scratch));
    qint64 count = 0;
    QList<ContactCsv::MapRow> loaded;
    const bool read = reader.readRows(insert, parameters, &count);
    if (read) {
        // rowid order keeps the rows in the order the file held them.
        SqlStmt select(data.handle(), QStringLiteral("SELECT SrcName, TagName FROM %1 ORDER BY rowid").arg(scratch));
        while (select.next())
            loaded << ContactCsv::MapRow { select.value(0).toString(), select.value(1).toString() };
    }
    (void)sqlExec(data.handle(), QStringLiteral("DROP TABLE ") + scratch);
    if (!read) {
        *error = reader.error();
        return false;
    }
    return fill(*data.AddrMap, loaded);
}

} // namespace ImportTemplate
