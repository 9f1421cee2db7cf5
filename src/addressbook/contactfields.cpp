/*
 * Turns each row of a field-list dataset into a field definition for the contact table, or into a
 * line saying why the row gives none. RowReader finds the FldNo, Name, type and len columns once
 * and reads each cell through Fields::fromStored. fieldOfRow checks one row against the names
 * already accepted. contactFieldsFromList walks the rows in order and feeds each accepted name,
 * lower-cased, back into that set, so later repeats are refused.
 */
#include "contactfields.h"

#include "contactfieldtype.h"

#include "storage/dataset.h"

#include <QSet>

namespace {

// Holds the list by reference, so it must not outlive it.
class RowReader
{
public:
    explicit RowReader(const TDataSet &list)
        : m_list(list)
        , m_number(list.fieldIndex(u"FldNo"))
        , m_name(list.fieldIndex(u"Name"))
        , m_type(list.fieldIndex(u"type"))
        , m_len(list.fieldIndex(u"len"))
    {
    }

    [[nodiscard]] QVariant number(int row) const { return cell(row, m_number); }
    [[nodiscard]] QString name(int row) const { return cell(row, m_name).toString().trimmed(); }
    [[nodiscard]] QString type(int row) const { return cell(row, m_type).toString(); }
    [[nodiscard]] QVariant len(int row) const { return cell(row, m_len); }

private:
    // A column the list lacks has index -1 and reads as an empty QVariant for every row.
    [[nodiscard]] QVariant cell(int row, int column) const
    {
        return column < 0 ? QVariant()
                          : Fields::fromStored(m_list.fields()[column], m_list.storedAt(row, column));
    }

    const TDataSet &m_list;
    int m_number, m_name, m_type, m_len;
};

// The field a row asks for, or why it gives none.
std::optional<FieldDef> fieldOfRow(const RowReader &rows, int row, const QSet<QString> &taken, QString *why)
{
    const QString name = rows.name(row);
    const std::optional<ContactFieldKind> kind = contactFieldKind(rows.type(row));
    if (!kind) {
        *why = QStringLiteral("its type \"%1\" is no field type").arg(rows.type(row));
        return std::nullopt;
    }
    if (!Fields::isValidName(name)) {
        *why = QStringLiteral("its name is not made of letters, digits and \"_\"");
        return std::nullopt;
    }
    // The set holds lower-cased names, so "Phone" after "phone" is refused.
    if (taken.contains(name.toLower())) {
        *why = QStringLiteral("an earlier row already names this field");
        return std::nullopt;
    }
    // Only String falls through to the length check; dates, memos and booleans ignore `len`.
    switch (*kind) {
    case ContactFieldKind::Date:
        return Fields::date(name);
    case ContactFieldKind::Memo:
        return Fields::memo(name);
    case ContactFieldKind::Boolean:
        return Fields::boolean(name);
    case ContactFieldKind::Picture:
        *why = QStringLiteral("the store has no field type for pictures");
        return std::nullopt;
    case ContactFieldKind::String:
        break;
    }
    bool ok = false;
    const int size = rows.len(row).toInt(&ok);
    // toInt fails on the empty QVariant of a missing `len` column, so every string row then fails;
    // "0" and "abc" are refused as well.
    if (!ok || size < 1) {
        *why = QStringLiteral("its length \"%1\" is not a positive number").arg(rows.len(row).toString());
        return std::nullopt;
    }
    return Fields::text(name, size);
}

} // namespace

ContactFields contactFieldsFromList(const TDataSet &list)
{
    ContactFields result;
    const RowReader rows(list);
    QSet<QString> taken; // lower-case names: the contact table ignores letter case
    for (int row = 0; row < list.recordCount(); ++row) {
        QString why;
        if (const std::optional<FieldDef> field = fieldOfRow(rows, row, taken, &why)) {
            result.fields << *field;
            taken.insert(field->name.toLower());
        } else {
            // Without an FldNo column the row number prints as "".
            result.skipped << QStringLiteral("Contact field row %1 (\"%2\") gives no field: %3")
                                  .arg(rows.number(row).toString(), rows.name(row), why);
        }
    }
    return result;
}
