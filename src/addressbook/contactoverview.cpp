/*
 * Fills the overview columns from the current contact. It walks the fields in list order and skips
 * the hidden caption, the photo entry, fields the table lacks and blank values. The first
 * ColumnLines entries go to the left column and the rest to the right.
 */
#include "contactoverview.h"

#include "contactfieldlist.h"

#include "storage/dataset.h"

ContactOverview ContactOverview::of(const TDataSet &contacts, const ContactFieldList &fields, const QString &hiddenTitle)
{
    ContactOverview overview;
    // Without a current record the overview is empty.
    if (contacts.recNo() < 0)
        return overview;
    for (const ContactFieldRow &row : fields.rows()) {
        if (row.title == hiddenTitle || row.name.compare(u"photo", Qt::CaseInsensitive) == 0
            || contacts.fieldIndex(row.name) < 0)
            continue;
        QString value = contacts.text(row.name).trimmed();
        if (value.isEmpty())
            continue;
        // "\r\n" is replaced first, so it becomes one space, not two.
        value.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        const bool left = overview.leftTitles.size() < ColumnLines;
        (left ? overview.leftTitles : overview.rightTitles) << row.title + u':';
        (left ? overview.leftValues : overview.rightValues) << value;
    }
    return overview;
}
