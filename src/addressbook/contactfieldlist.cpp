/*
 * Reads a contact field list dataset into rows sorted by number and answers lookups between field
 * names and captions; every lookup walks the rows in that order.
 */
#include "contactfieldlist.h"

#include "storage/dataset.h"

#include <algorithm>

ContactFieldList::ContactFieldList(const TDataSet &list)
{
    const auto column = [&list](QStringView name) { return list.fieldIndex(name); };
    // A column missing from the dataset gives -1, and its cells read as null: number 0, empty
    // texts, flags false.
    const int number = column(u"FldNo"), name = column(u"Name"), title = column(u"Title"),
              align = column(u"Align"), sort = column(u"Sort"), listed = column(u"List");
    const auto cell = [&list](int row, int field) {
        return field < 0 ? QVariant() : Fields::fromStored(list.fields()[field], list.storedAt(row, field));
    };
    for (int row = 0; row < list.recordCount(); ++row) {
        ContactFieldRow field;
        field.number = cell(row, number).toInt();
        field.name = cell(row, name).toString().trimmed();
        field.title = cell(row, title).toString().trimmed();
        // Only the value "M" counts as centred.
        field.centred = cell(row, align).toString() == u"M";
        field.sort = cell(row, sort).toBool();
        field.list = cell(row, listed).toBool();
        // Rows without a field name are dropped.
        if (!field.name.isEmpty())
            m_rows << field;
    }
    // A stable sort keeps the dataset's order among rows with equal numbers.
    std::stable_sort(m_rows.begin(), m_rows.end(),
        [](const ContactFieldRow &a, const ContactFieldRow &b) { return a.number < b.number; });
}

QList<ContactFieldRow> ContactFieldList::listColumns() const
{
    QList<ContactFieldRow> columns;
    std::copy_if(m_rows.begin(), m_rows.end(), std::back_inserter(columns),
        [](const ContactFieldRow &row) { return row.list; });
    return columns;
}

QStringList ContactFieldList::titles() const
{
    QStringList titles;
    for (const ContactFieldRow &row : m_rows)
        titles << row.title;
    return titles;
}

QString ContactFieldList::titleOf(const QString &field) const
{
    for (const ContactFieldRow &row : m_rows) {
        // Names match regardless of letter case, while captions in the other lookups must match
        // exactly.
        if (row.name.compare(field, Qt::CaseInsensitive) == 0)
            return row.title;
    }
    // An unknown field shows under its own name, as in the export header.
    return field;
}

QString ContactFieldList::fieldOfTitle(const QString &title) const
{
    for (const ContactFieldRow &row : m_rows) {
        if (row.title == title)
            return row.name;
    }
    return {};
}

// Rows with the flag unset are passed over even when their caption matches.
QString ContactFieldList::sortFieldOfTitle(const QString &title) const
{
    for (const ContactFieldRow &row : m_rows) {
        if (row.sort && row.title == title)
            return row.name;
    }
    return {};
}

QString ContactFieldList::listFieldOfTitle(const QString &title) const
{
    for (const ContactFieldRow &row : m_rows) {
        if (row.list && row.title == title)
            return row.name;
    }
    return {};
}
