/*
 * A read-only table model over Grouping rows, with four columns: group name, count, sum and share.
 * setRows replaces the whole list inside a model reset. The header's FieldNameRole always returns
 * the fixed field name, so TGridDelegate and similar code can find columns by field. The display
 * caption is whatever setHeaderData stored, or the field name until one is set.
 */
#include "accountbook/groupmodel.h"

#include "storage/datasetmodel.h"

namespace {

const QStringList FieldNames{QStringLiteral("grpname"), QStringLiteral("nn"), QStringLiteral("dsum"),
                             QStringLiteral("share")};

} // namespace

void TGroupModel::setRows(const QList<Grouping::Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int TGroupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TGroupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FieldNames.size());
}

QVariant TGroupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const Grouping::Row &row = m_rows[index.row()];
    switch (index.column()) {
    case 0:
        return row.name;
    case 1:
        // A count, not money, so it is shown without grouping or decimals.
        return QString::number(row.count);
    case 2:
        // The sum is shown with digit grouping and two decimals.
        return row.sum.toGroupedString(2);
    default:
        return row.share;
    }
}

QVariant TGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= FieldNames.size())
        return {};
    // Ignores captions, so lookups by field name still work after the language changes the header.
    if (role == TDataSetModel::FieldNameRole)
        return FieldNames[section];
    if (role != Qt::DisplayRole)
        return {};
    const QString caption = m_captions.value(section);
    // An unset or empty caption falls back to the field name.
    return caption.isEmpty() ? FieldNames[section] : caption;
}

bool TGroupModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    // Only display captions are stored; any other role is refused.
    if (orientation != Qt::Horizontal || section < 0 || section >= FieldNames.size() || role != Qt::DisplayRole)
        return false;
    // The list grows to the column count on the first caption, so value(section) gives an empty
    // text for columns that are still unset.
    m_captions.resize(FieldNames.size());
    m_captions[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}
