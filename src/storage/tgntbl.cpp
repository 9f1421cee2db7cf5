/*
 * Keeps an open table's rows in an SQLite table of the same name on the shared in-memory
 * connection. Open creates that table from the declared fields and loads the archive entry; Save
 * encodes the rows back into the entry, and Close saves and then drops them. Navigation works on a
 * cached list of rowids in filter and sort order, which is rebuilt lazily after invalidate(). The
 * current record is tracked both by position and by rowid, so it survives re-sorting. Edits go
 * into a buffer and are written by post; moving, locating and saving first post or cancel a
 * pending edit through checkBrowseMode.
 */
#include "tgntbl.h"

#include "tablecodec.h"
#include "tgndb.h"

#include <QIODevice>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Matches field names case-insensitively and returns -1 when none matches.
int indexOfName(const QList<FieldDef> &fields, QStringView name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

TGnTbl::TGnTbl(const QString &name, sqlite3 *db, QObject *parent)
    : TDataSet(parent)
    , m_db(db)
{
    setObjectName(name);
}

TGnTbl::~TGnTbl()
{
    // Destruction does not save: owners close (and so save) what must last.
    if (m_active)
        dropStorage();
}

QString TGnTbl::sqlName() const
{
    return Fields::quoted(objectName());
}

// Ignored while open. The declared list is kept apart from the live fields, so Close can restore
// it after a load adopted another layout.
void TGnTbl::setFields(const QList<FieldDef> &fields)
{
    if (m_active)
        return;
    m_declared = fields;
    m_fields = fields;
}

void TGnTbl::setIndexes(const QList<IndexDef> &indexes)
{
    if (!m_active)
        m_indexes = indexes;
}

// Replaces any existing SQLite table. An invalid field name fails before anything is created.
// Index keys that are not among the fields are skipped, and so is an index left with no keys or
// with an invalid name. Index names are prefixed with the table name and "__", since SQLite index
// names share one namespace: ByDate on Task becomes Task__ByDate. m_fields changes only on
// success, together with the statement that fetches one row by rowid.
bool TGnTbl::createStorage(const QList<FieldDef> &fields)
{
    dropStorage();
    QStringList columns;
    for (const FieldDef &field : fields) {
        if (!Fields::isValidName(field.name))
            return setError(StoreError::InvalidValue, QStringLiteral("field name %1").arg(field.name));
        QString column = Fields::quoted(field.name) + u' ' + Fields::sqlType(field.type);
        // AUTOINCREMENT makes SQLite record the highest number handed out in sqlite_sequence,
        // which Save stores and loadRows restores.
        if (field.type == FieldType::AutoInc)
            column += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        columns << column;
    }
    if (QString error = sqlExec(m_db, QStringLiteral("CREATE TABLE %1 (%2)").arg(sqlName(), columns.join(u','))); !error.isEmpty())
        return setError(StoreError::Sql, error);
    for (const IndexDef &index : std::as_const(m_indexes)) {
        QStringList keys;
        for (const QString &key : index.fields) {
            if (indexOfName(fields, key) < 0)
                continue;
            keys << Fields::quoted(key);
        }
        if (keys.isEmpty() || !Fields::isValidName(index.name))
            continue;
        const QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
                                     Fields::quoted(objectName() + QStringLiteral("__") + index.name), sqlName(),
                                     keys.join(u','));
        if (QString error = sqlExec(m_db, sql); !error.isEmpty())
            return setError(StoreError::Sql, error);
    }
    m_fields = fields;
    m_fetch = SqlStmt(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(Fields::columnList(fields), sqlName()));
    return true;
}

void TGnTbl::dropStorage()
{
    // The prepared fetch on this table is released before the table it reads is dropped.
    m_fetch = SqlStmt();
    (void)sqlExec(m_db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(sqlName()));
}

// An open table returns true without loading again. If loading fails, the storage is dropped and
// the declared fields come back, so the table is closed as before. On success the first record
// becomes current, or none when the table is empty.
bool TGnTbl::Open()
{
    if (m_active)
        return true;
    clearError();
    if (m_declared.isEmpty())
        return setError(StoreError::NoFields);
    if (!createStorage(m_declared))
        return false;
    if (!load()) {
        dropStorage();
        m_fields = m_declared;
        return false;
    }
    m_active = true;
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    invalidate();
    m_current = -1;
    m_currentRowid = -1;
    setRecNo(0);
    emit stateChanged();
    emit dataChanged();
    return true;
}

void TGnTbl::reportArchiveError(const StoreError &error)
{
    // The error is tagged with this table's name before it is recorded and reported.
    StoreError named = error;
    named.table = objectName();
    setError(named.kind, named.detail);
    reportStoreError(named);
}

// A table with no archive opens empty. A missing file or entry is no error and leaves the table
// empty.
bool TGnTbl::load()
{
    if (!m_database)
        return true;
    // Rows read before the entry's checks at its end are only kept when they pass.
    (void)sqlExec(m_db, QStringLiteral("BEGIN"));
    const StoreError error = m_database->readEntry(
        m_fileName, [this](QIODevice *entry, QString *why) { return loadRows(entry, why); });
    if (error.isError()) {
        (void)sqlExec(m_db, QStringLiteral("ROLLBACK"));
        reportArchiveError(error);
        return false;
    }
    if (QString failure = sqlExec(m_db, QStringLiteral("COMMIT")); !failure.isEmpty())
        return setError(StoreError::Sql, failure);
    return true;
}

// Works out the field list from the stored layout. With stored structure winning, the stored
// fields are used as they are. Otherwise the declared fields come first and any stored field not
// declared is added: declared A,B with stored B,C gives A,B,C. The storage is rebuilt only when
// this list differs from the current one.
bool TGnTbl::loadRows(QIODevice *entry, QString *why)
{
    // A retry starts again from an empty table.
    (void)sqlExec(m_db, QStringLiteral("DELETE FROM %1").arg(sqlName()));
    // bytesAvailable() is checked first, so an entry with no bytes loads as an empty table without
    // reading a layout.
    if (entry->bytesAvailable() == 0)
        return true; // an empty entry is an empty table
    TableCodec::Reader reader(entry);
    TableLayout stored;
    if (!reader.readLayout(&stored)) {
        *why = reader.error();
        return false;
    }
    QList<FieldDef> fields = m_storedStructureWins ? stored.fields : m_declared;
    if (!m_storedStructureWins) {
        for (const FieldDef &field : std::as_const(stored.fields)) {
            if (indexOfName(fields, field.name) < 0)
                fields << field; // keep what a newer or older layout stored
        }
    }
    if (fields.isEmpty()) {
        *why = QStringLiteral("no fields");
        return false;
    }
    if (fields != m_fields && !createStorage(fields)) {
        *why = lastError().detail;
        return false;
    }
    QList<int> map;
    // Maps each stored column to its place in the new list; for stored B,C in A,B,C the map is
    // 1,2.
    for (const FieldDef &field : std::as_const(stored.fields))
        map << indexOfName(fields, field.name);
    SqlStmt insert(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(sqlName(), Fields::columnList(fields), Fields::placeholders(fields.size())));
    qint64 rows = 0;
    if (!insert.isValid() || !reader.readRows(insert, map, &rows)) {
        *why = insert.isValid() ? reader.error() : insert.error();
        return false;
    }
    // Restores the AUTOINCREMENT counter, so numbers of records deleted earlier are not handed out
    // again. If rows up to id 100 were loaded and the stored counter is 120, max keeps 120 and the
    // next record gets 121. When the update changes no row, the sequence row is inserted.
    if (autoIncColumn() >= 0 && stored.autoIncSeq > 0) {
        SqlStmt sequence(m_db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"));
        sequence.bindAll({stored.autoIncSeq, objectName()});
        if (sequence.exec() && sqlite3_changes(m_db) == 0) {
            SqlStmt first(m_db, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
            first.bindAll({objectName(), stored.autoIncSeq});
            (void)first.exec();
        }
    }
    return true;
}

int TGnTbl::autoIncColumn() const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].type == FieldType::AutoInc)
            return i;
    }
    return -1;
}

// Returns 0 when there is no AutoInc column or SQLite holds no sequence row for the table.
qint64 TGnTbl::autoIncSequence() const
{
    if (autoIncColumn() < 0)
        return 0;
    SqlStmt sequence(m_db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    sequence.bind(1, objectName());
    return sequence.next() ? sequence.intValue(0) : 0;
}

// Posts a pending edit before encoding. A table with no archive reports success without writing.
// The layout written holds the current fields, indexes and AutoInc counter.
bool TGnTbl::Save()
{
    if (!m_active)
        return setError(StoreError::NotActive);
    clearError();
    if (!checkBrowseMode())
        return false;
    if (!m_database)
        return true; // a table that lives in no archive
    const TableLayout layout{m_fields, m_indexes, autoIncSequence()};
    QByteArray bytes;
    QString error;
    if (!TableCodec::encode(m_db, objectName(), layout, &bytes, &error))
        return setError(StoreError::Sql, error);
    const StoreError written = m_database->writeEntry(m_fileName, bytes);
    if (written.isError()) {
        reportArchiveError(written);
        return false;
    }
    return true;
}

// When Save fails, the table stays open with its rows; on success the declared fields replace any
// adopted layout.
bool TGnTbl::Close()
{
    if (!m_active)
        return true;
    if (!Save())
        return false;
    dropStorage();
    m_active = false;
    m_state = State::Inactive;
    m_fields = m_declared;
    m_buffer.clear();
    m_modified = false;
    invalidate();
    m_rowids.clear();
    m_current = -1;
    m_currentRowid = -1;
    emit stateChanged();
    emit dataChanged();
    return true;
}

// A name that matches no declared index is ignored and leaves the order unchanged.
void TGnTbl::setIndexName(const QString &indexName)
{
    for (const IndexDef &index : std::as_const(m_indexes)) {
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0) {
            m_order = index.fields;
            invalidate();
            emit dataChanged();
            return;
        }
    }
}

void TGnTbl::setIndexFieldNames(const QString &fieldNames)
{
    // "TaskDate; BegTime" becomes TaskDate and BegTime; blanks around the names are trimmed and
    // empty parts are dropped.
    m_order = fieldNames.split(u';', Qt::SkipEmptyParts);
    for (QString &field : m_order)
        field = field.trimmed();
    invalidate();
    emit dataChanged();
}

// The condition takes effect only while filtering is switched on, and its binds come before any
// others in the statement.
void TGnTbl::setFilter(const QString &condition, const QVariantList &binds)
{
    m_filter = condition.trimmed();
    m_filterBinds = binds;
    invalidate();
    emit dataChanged();
}

void TGnTbl::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    invalidate();
    emit dataChanged();
}

QString TGnTbl::filterCondition() const
{
    return isFiltered() ? u'(' + m_filter + u')' : QString();
}

QVariantList TGnTbl::filterBinds() const
{
    return isFiltered() ? m_filterBinds : QVariantList();
}

// Names that are not current fields are left out, and rowid is always added last so records with
// equal keys keep a fixed order.
QString TGnTbl::orderClause() const
{
    QStringList keys;
    for (const QString &field : m_order) {
        if (indexOfName(m_fields, field) >= 0)
            keys << Fields::quoted(field);
    }
    keys << QStringLiteral("rowid");
    return QStringLiteral(" ORDER BY ") + keys.join(u',');
}

// The filter goes first in parentheses and any extra test follows with AND. This matches callers,
// which bind the filter's values first.
QString TGnTbl::whereClause(const QString &extra) const
{
    QStringList conditions;
    if (isFiltered())
        conditions << filterCondition();
    if (!extra.isEmpty())
        conditions << extra;
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

void TGnTbl::invalidate()
{
    // The cached row is dropped too, since the row behind a rowid may have changed.
    m_rowidsValid = false;
    m_cachedRowid = -1;
}

// Rebuilds the visible rowids from the current filter and order. When the current rowid is gone,
// the old position is clamped instead. Deleting record 5 of 10 keeps position 5, now the next
// record, while deleting the last one moves to the new last position.
void TGnTbl::ensureRowids() const
{
    if (m_rowidsValid || !m_active)
        return;
    m_rowids.clear();
    SqlStmt select(m_db, QStringLiteral("SELECT rowid FROM %1").arg(sqlName()) + whereClause() + orderClause());
    select.bindAll(filterBinds());
    while (select.next())
        m_rowids.push_back(select.intValue(0));
    m_rowidsValid = true;
    // Keep the same record current where it is still visible.
    const auto found = std::find(m_rowids.begin(), m_rowids.end(), m_currentRowid);
    if (found != m_rowids.end()) {
        m_current = int(found - m_rowids.begin());
    } else {
        m_current = m_rowids.empty() ? -1 : std::clamp(m_current, 0, int(m_rowids.size()) - 1);
        m_currentRowid = m_current < 0 ? -1 : m_rowids[size_t(m_current)];
    }
}

int TGnTbl::recordCount() const
{
    ensureRowids();
    return int(m_rowids.size());
}

int TGnTbl::recNo() const
{
    ensureRowids();
    return m_current;
}

// Assumes the rowid list is up to date and that `row` is in range or -1; currentChanged fires only
// when the rowid really changes.
void TGnTbl::moveTo(int row)
{
    const qint64 before = m_currentRowid;
    m_current = row;
    m_currentRowid = row < 0 ? -1 : m_rowids[size_t(row)];
    if (before != m_currentRowid)
        emit currentChanged();
}

bool TGnTbl::setRecNo(int row)
{
    ensureRowids();
    if (m_rowids.empty()) {
        moveTo(-1);
        return false;
    }
    // A pending edit is posted or dropped first; posting invalidates the list, so it is rebuilt
    // before the bounds check.
    if (m_state == State::Edit || m_state == State::Insert) {
        if (!checkBrowseMode())
            return false;
        ensureRowids();
    }
    if (row < 0 || row >= int(m_rowids.size()))
        return false;
    moveTo(row);
    return true;
}

// A one-row cache keyed by rowid. The statement is reset before binding and again after reading,
// so it does not stay open on the table. A rowid with no row caches an empty list.
const QVariantList &TGnTbl::fetchRow(qint64 rowid) const
{
    if (rowid == m_cachedRowid)
        return m_cachedRow;
    m_cachedRow.clear();
    m_cachedRowid = rowid;
    m_fetch.reset();
    m_fetch.bind(1, rowid);
    if (m_fetch.next()) {
        for (int i = 0; i < m_fields.size(); ++i)
            m_cachedRow << m_fetch.value(i);
    }
    m_fetch.reset();
    return m_cachedRow;
}

QVariant TGnTbl::storedAt(int row, int column) const
{
    ensureRowids();
    if (row < 0 || row >= int(m_rowids.size()) || column < 0 || column >= m_fields.size())
        return {};
    // The row being edited shows its buffer. An inserted row is not in the list until posted, so
    // it is not shown here.
    if (row == m_current && m_state == State::Edit)
        return storedValue(column);
    const QVariantList &values = fetchRow(m_rowids[size_t(row)]);
    return column < values.size() ? values[column] : QVariant();
}

QVariant TGnTbl::storedValue(int column) const
{
    if (column < 0 || column >= m_fields.size())
        return {};
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(column);
    ensureRowids();
    if (m_current < 0)
        return {};
    return fetchRow(m_rowids[size_t(m_current)]).value(column);
}

// Converts the value to its stored form first, and a value that cannot be converted matches
// nothing. A null value tests IS NULL. PartialKey compares the column's leading characters, so the
// value is bound twice, and CaseInsensitive lowers both sides: "Sm" then matches "smith". The
// search runs within the filter and sort order. A pending edit is posted before moving, so a match
// that the post hides returns false.
bool TGnTbl::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    const int column = fieldIndex(field);
    if (!m_active || column < 0)
        return false;
    bool ok = false;
    const QVariant stored = Fields::toStored(m_fields[column], value, &ok);
    if (!ok)
        return false;
    const QString name = Fields::quoted(m_fields[column].name);
    QString test;
    QVariantList binds = filterBinds();
    if (stored.isNull()) {
        test = name + QStringLiteral(" IS NULL");
    } else {
        const QString left = options & CaseInsensitive ? QStringLiteral("lower(%1)").arg(name) : name;
        const QString right = options & CaseInsensitive ? QStringLiteral("lower(?)") : QStringLiteral("?");
        test = options & PartialKey ? QStringLiteral("substr(%1, 1, length(%2)) = %2").arg(left, right)
                                    : QStringLiteral("%1 = %2").arg(left, right);
        binds << stored;
        if (options & PartialKey)
            binds << stored;
    }
    SqlStmt select(m_db, QStringLiteral("SELECT rowid FROM %1").arg(sqlName()) + whereClause(test)
                             + orderClause() + QStringLiteral(" LIMIT 1"));
    select.bindAll(binds);
    if (!select.next())
        return false;
    const qint64 rowid = select.intValue(0);
    if (!checkBrowseMode())
        return false;
    ensureRowids();
    const auto found = std::find(m_rowids.begin(), m_rowids.end(), rowid);
    if (found == m_rowids.end())
        return false;
    resetEnds();
    moveTo(int(found - m_rowids.begin()));
    return true;
}

bool TGnTbl::append()
{
    if (!m_active)
        return setError(StoreError::NotActive);
    if (!checkBrowseMode())
        return false;
    // The new record is a buffer of empty values, one per field, and gets no position until post.
    m_buffer = QVariantList(m_fields.size());
    m_modified = false;
    m_state = State::Insert;
    emit stateChanged();
    return true;
}

bool TGnTbl::edit()
{
    if (!m_active)
        return setError(StoreError::NotActive);
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    ensureRowids();
    // With no current record, editing starts a new record instead.
    if (m_current < 0)
        return append();
    m_buffer = fetchRow(m_currentRowid);
    m_buffer.resize(m_fields.size());
    m_modified = false;
    m_state = State::Edit;
    emit stateChanged();
    return true;
}

bool TGnTbl::setValue(QStringView field, const QVariant &value)
{
    const int column = fieldIndex(field);
    if (column < 0)
        return setError(StoreError::InvalidValue, QStringLiteral("no field %1").arg(field));
    // A table in Browse enters edit on the first value set; a closed table is refused.
    if (m_state == State::Browse && !edit())
        return false;
    if (m_state != State::Edit && m_state != State::Insert)
        return setError(StoreError::NotActive);
    bool ok = false;
    // Fields::toStored converts the value to the field's stored form; a value it refuses is
    // reported with the field name.
    const QVariant stored = Fields::toStored(m_fields[column], value, &ok);
    if (!ok)
        return setError(StoreError::InvalidValue, QStringLiteral("%1: %2").arg(m_fields[column].name, value.toString()));
    m_buffer[column] = stored;
    m_modified = true;
    return true;
}

bool TGnTbl::setText(QStringView field, const QString &text)
{
    // Validators are keyed by the lower-cased field name, so the case of the name does not matter.
    // Converted text still passes through setValue for the field's storage conversion.
    const auto validator = m_validators.constFind(field.toString().toLower());
    if (validator == m_validators.constEnd())
        return setValue(field, text);
    const std::optional<QVariant> converted = validator->convert(text);
    if (!converted) {
        // The signal carries the key and the tail; Tdm forwards it from every table.
        emit inputRejected(validator->messageKey, validator->messageTail ? validator->messageTail() : QString());
        return setError(StoreError::InvalidValue, text);
    }
    return setValue(field, *converted);
}

void TGnTbl::setTextValidator(QStringView field, TextValidator validator, const QString &messageKey,
                              std::function<QString()> messageTail)
{
    // A second validator for the same field replaces the first.
    m_validators.insert(field.toString().toLower(),
                        Validator{std::move(validator), messageKey, std::move(messageTail)});
}

bool TGnTbl::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return true;
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < m_fields.size(); ++i) {
        // An AutoInc field left empty on insert is omitted, so SQLite assigns the next number.
        if (m_state == State::Insert && m_fields[i].type == FieldType::AutoInc && m_buffer[i].isNull())
            continue; // the table hands out the next number
        columns << Fields::quoted(m_fields[i].name);
        values << m_buffer[i];
    }
    QString sql;
    if (m_state == State::Insert) {
        // When every field was omitted, the insert takes the column defaults.
        sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sqlName())
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(sqlName(), columns.join(u','), Fields::placeholders(columns.size()));
    } else {
        // For columns a and b this builds "UPDATE t SET a = ?, b = ? WHERE rowid = ?", with the
        // rowid bound last.
        sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(sqlName(), columns.join(QStringLiteral(" = ?, ")));
        values << m_currentRowid;
    }
    SqlStmt statement(m_db, sql);
    statement.bindAll(values);
    if (!statement.isValid() || !statement.exec()) {
        const int code = sqlite3_extended_errcode(m_db);
        const bool duplicate = code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
        // A unique or primary key clash is reported as DuplicateKey. On any failure the table
        // stays in its edit state with the buffer kept.
        return setError(duplicate ? StoreError::DuplicateKey : StoreError::Sql, statement.error());
    }
    if (m_state == State::Insert)
        m_currentRowid = sqlite3_last_insert_rowid(m_db);
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    invalidate(); // positions are found again when next asked for, so appending in a loop stays linear
    emit stateChanged();
    emit dataChanged();
    emit currentChanged();
    return true;
}

void TGnTbl::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    emit stateChanged();
}

bool TGnTbl::checkBrowseMode()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return true;
    // An edit with no changed value is cancelled rather than written.
    if (m_modified)
        return post();
    cancel();
    return true;
}

bool TGnTbl::remove()
{
    if (!m_active)
        return setError(StoreError::NotActive);
    // A record that was never posted is discarded instead of deleted.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    // Unposted changes to the current record are discarded, not saved, before it is deleted.
    cancel();
    ensureRowids();
    if (m_current < 0)
        return false;
    SqlStmt statement(m_db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sqlName()));
    statement.bind(1, m_currentRowid);
    if (!statement.exec())
        return setError(StoreError::Sql, statement.error());
    // The record after the deleted one becomes current.
    m_currentRowid = -1;
    // With the rowid cleared, ensureRowids clamps the old position, which makes the next record
    // current.
    invalidate();
    emit dataChanged();
    emit currentChanged();
    return true;
}

// For changes made by statements outside the table: both the rowid list and the cached row are
// reread when next needed.
void TGnTbl::refresh()
{
    invalidate();
    emit dataChanged();
}
