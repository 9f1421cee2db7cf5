/*
 * Adapts a TDataSet to Qt's table model. reset() caches the row and column counts whenever the
 * data set reports a change, and data(), flags() and setData() read and write through the data
 * set's stored values and field definitions. Captions are kept by lower-case field name, so they
 * follow the field when the columns change. Edits go through a TGnTbl only: setData() makes the
 * row current, sets the value and posts it, after which the data set's signals call reset().
 */
#include "datasetmodel.h"

#include "tgntbl.h"

TDataSetModel::TDataSetModel(TDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
{
    connect(dataSet, &TDataSet::dataChanged, this, &TDataSetModel::reset);
    connect(dataSet, &TDataSet::stateChanged, this, &TDataSetModel::reset);
    reset();
}

void TDataSetModel::reset()
{
    // A QPointer reads as null once the data set is deleted, and the model then shows nothing.
    const bool active = m_dataSet && m_dataSet->isActive();
    const int rows = active ? m_dataSet->recordCount() : 0;
    const int columns = active ? int(m_dataSet->fields().size()) : 0;
    // An edit keeps the shape: views keep their selection and scroll position.
    if (rows == m_rows && columns == m_columns) {
        // When the shape is unchanged, one dataChanged covers every cell: 10 rows by 3 columns
        // spans (0,0) to (9,2), and an empty table emits nothing.
        if (rows > 0 && columns > 0)
            emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
        return;
    }
    // A new shape needs a full reset, because views still hold the old row and column counts.
    beginResetModel();
    m_rows = rows;
    m_columns = columns;
    endResetModel();
}

QString TDataSetModel::fieldName(int column) const
{
    if (!m_dataSet || column < 0 || column >= m_columns)
        return {};
    return m_dataSet->fields()[column].name;
}

int TDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataSet || !index.isValid() || index.row() >= m_rows || index.column() >= m_columns)
        return {};
    const FieldDef &field = m_dataSet->fields()[index.column()];
    const QVariant stored = m_dataSet->storedAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Boolean cells show only their check box, with no "1" or "0" text.
        if (field.type == FieldType::Boolean)
            return {};
        // forDisplay changes only currency: money is grouped with two decimals unless the field is
        // plain, while the edit role keeps four decimals.
        return Fields::storedToText(field, stored, true);
    case Qt::EditRole:
        return Fields::storedToText(field, stored, false);
    case Qt::CheckStateRole:
        if (field.type != FieldType::Boolean)
            return {};
        return stored.toLongLong() != 0 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return int((Fields::isNumeric(field.type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers number the records from 1.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const QString field = fieldName(section);
    if (role == FieldNameRole)
        return field;
    // A field without a caption is headed by its own name.
    if (role == Qt::DisplayRole)
        return m_captions.value(field.toLower(), field);
    return {};
}

bool TDataSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    const QString field = fieldName(section);
    if (orientation != Qt::Horizontal || field.isEmpty() || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_captions.insert(field.toLower(), value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!m_dataSet || !index.isValid() || !m_dataSet->isEditable())
        return result;
    const FieldDef &field = m_dataSet->fields()[index.column()];
    if (field.type == FieldType::AutoInc)
        return result;
    // AutoInc fields stay read-only, and booleans are toggled through the check box rather than
    // typed.
    return result | (field.type == FieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    auto *table = qobject_cast<TGnTbl *>(m_dataSet.data());
    if (!table || !index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    // setValue and setText act on the current record, so the edited row must become current first.
    if (!table->setRecNo(index.row()))
        return false;
    const QString field = fieldName(index.column());
    const bool stored = role == Qt::CheckStateRole
                            ? table->setValue(field, value.toInt() == Qt::Checked)
                            : role == Qt::EditRole && table->setText(field, value.toString());
    // cancel() drops the half-made change before failure is reported.
    if (!stored) {
        table->cancel();
        return false;
    }
    // post() reports through the data set's signals, which reset this model.
    return table->post();
}
