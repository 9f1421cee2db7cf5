/*
 * Presents the user's contact field list read-only in the options grid. The field-number column is
 * centred and every other column is left-aligned. Checkbox cells are drawn as words. For each
 * display cell, the column title, the cell's raw value and the source text go to
 * fieldGridCellText, which produces the shown text.
 */
#include "fieldgridmodel.h"

#include "addressbook/fieldgridtext.h"
#include "storage/datasetmodel.h"

QVariant TFieldGridModel::data(const QModelIndex &index, int role) const
{
    const QString field = headerData(index.column(), Qt::Horizontal, TDataSetModel::FieldNameRole).toString();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (field.compare(u"FldNo", Qt::CaseInsensitive) == 0 ? Qt::AlignHCenter
                                                                                          : Qt::AlignLeft));
    if (role == Qt::CheckStateRole)
        return {}; // switches are shown as words
    if (role != Qt::DisplayRole)
        return QIdentityProxyModel::data(index, role);
    const QVariant checked = QIdentityProxyModel::data(index, Qt::CheckStateRole);
    // A column that answers the check-state role is reduced to a bool, so the text helper sees
    // true or false rather than Qt's three-valued state. Other columns pass their edit value.
    const QVariant value = checked.isValid() ? QVariant(checked.value<Qt::CheckState>() == Qt::Checked)
                                             : QIdentityProxyModel::data(index, Qt::EditRole);
    const QString title = headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    return fieldGridCellText(title, value, QIdentityProxyModel::data(index, role).toString());
}

Qt::ItemFlags TFieldGridModel::flags(const QModelIndex &index) const
{
    // Both flags are removed so the grid can be neither typed into nor ticked. Changes go through
    // the page's editors instead.
    return QIdentityProxyModel::flags(index) & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}
