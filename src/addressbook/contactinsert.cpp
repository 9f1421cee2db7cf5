/*
 * Appends imported contacts to the contact table inside one savepoint, and phrases import errors.
 * ContactValues keeps parallel lists of column positions and stored values. appendAll first checks
 * that the table is open and in browse mode. For each row it fills in initials from the name and
 * runs one INSERT, rolling back to the savepoint on the first failure and refreshing the table
 * only after every insert succeeds.
 */
#include "contactinsert.h"

#include "contactcard.h"
#include "contactfieldlist.h"

#include "language/language.h"
#include "storage/gbtext.h"
#include "storage/sqlstmt.h"
#include "storage/tdm.h"

QString ContactImportError::message(const ContactFieldList &fields) const
{
    // A positive line selects the line-form message with the field's caption and value; otherwise
    // `detail` is the reason.
    const QString why = line > 0 ? LangStr(u"ImpBadLine").arg(line).arg(fields.titleOf(field), value) : detail;
    return LangStr(u"AddrImportError") + why;
}

void ContactValues::set(int column, const QVariant &stored)
{
    // Setting a column that is already present replaces its value in place, so `columns` and
    // `values` stay aligned.
    const qsizetype at = columns.indexOf(column);
    if (at >= 0) {
        values[at] = stored;
        return;
    }
    columns << column;
    values << stored;
}

namespace ContactInsert {

namespace {

void addInitials(const TGnTbl &table, ContactValues &row)
{
    const int name = table.fieldIndex(u"name");
    const int initials = table.fieldIndex(u"ShortName");
    // Initials are added only when the table has both fields, the name is given and the initials
    // are not.
    if (name < 0 || initials < 0 || !row.has(name) || row.has(initials))
        return;
    const QString text = row.values[row.columns.indexOf(name)].toString();
    // Cut to the initials field's declared size.
    row.set(initials, GbText::truncated(ContactCard::initialsOf(text), table.fields()[initials].size));
}

bool insert(Tdm &data, const ContactValues &row, QString *error)
{
    const TGnTbl &table = *data.AddrBook;
    QStringList columns;
    for (const int column : row.columns)
        columns << Fields::quoted(table.fields()[column].name);
    SqlStmt statement(data.handle(),
        columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.sqlName())
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table.sqlName(), columns.join(u','), Fields::placeholders(columns.size())));
    statement.bindAll(row.values);
    if (statement.exec())
        return true;
    *error = statement.error();
    return false;
}

} // namespace

bool appendAll(Tdm &data, QList<ContactValues> rows, QString *error)
{
    TGnTbl &table = *data.AddrBook;
    if (!table.isActive() || !table.checkBrowseMode()) {
        *error = table.lastError().describe();
        return false;
    }
    const QString savepoint = QStringLiteral("contact_import");
    if (const QString failed = sqlExec(data.handle(), QStringLiteral("SAVEPOINT ") + savepoint); !failed.isEmpty()) {
        *error = failed;
        return false;
    }
    for (ContactValues &row : rows) {
        addInitials(table, row);
        if (!insert(data, row, error)) {
            (void)sqlExec(data.handle(), QStringLiteral("ROLLBACK TO ") + savepoint);
            (void)sqlExec(data.handle(), QStringLiteral("RELEASE ") + savepoint);
            return false;
        }
    }
    (void)sqlExec(data.handle(), QStringLiteral("RELEASE ") + savepoint);
    // Refresh so the table shows the new rows.
    table.refresh();
    return true;
}

} // namespace ContactInsert
