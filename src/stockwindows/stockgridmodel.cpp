/*
 * A QIdentityProxyModel over a TDataSetModel that keeps rows and columns one-to-one with the
 * source and changes only what is shown and what may be edited. data reads the row's typed values
 * through valueAt and hands them to the StockCells function for the grid kind fixed at
 * construction. Colours and alignment are chosen here, and every other role goes to the source.
 * headerData renames cash titles, setHeaderData writes straight to the source, flags limits
 * editing per grid, and setData cleans typed currency text before the source stores it.
 */
#include "stockgridmodel.h"

#include "stockcells.h"

#include "storage/datasetmodel.h"

#include <QBrush>
#include <QColor>

namespace {

// The background of the profit and current-price columns.
const QColor Tint(172, 253, 219);

bool oneOf(const QString &field, std::initializer_list<QStringView> names)
{
    for (QStringView name : names) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

TStockGridModel::TStockGridModel(Grid grid, TDataSetModel *source, QObject *parent)
    : QIdentityProxyModel(parent), m_grid(grid), m_source(source)
{
    // m_source is the same object as the source model, kept typed for fieldName and dataSet.
    setSourceModel(source);
}

QString TStockGridModel::field(int column) const
{
    // Proxy and source columns are the same, so the source's field name for this column is used
    // directly.
    return m_source->fieldName(column);
}

int TStockGridModel::column(QStringView name) const
{
    const TDataSet *rows = m_source->dataSet();
    return rows ? rows->fieldIndex(name) : -1;
}

QVariant TStockGridModel::valueAt(int row, QStringView name) const
{
    // The table may go before the grid when a window closes.
    const TDataSet *rows = m_source->dataSet();
    // An unknown field, or a table that is already gone, gives an empty QVariant rather than an
    // index of -1.
    const int index = rows ? rows->fieldIndex(name) : -1;
    if (index < 0)
        return {};
    // The proxy row is the source row, and fromStored turns the stored value into the field's own
    // type.
    return Fields::fromStored(rows->fields()[index], rows->storedAt(row, index));
}

QVariant TStockGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const QString name = field(index.column());
    // The lambda holds `index` by reference, which is only safe because the StockCells calls below
    // use it within this call.
    const StockCells::RowValue row = [this, &index](QStringView f) { return valueAt(index.row(), f); };
    switch (role) {
    case Qt::DisplayRole:
        // Each of the five grid kinds returns its text, so break is reached only for a value
        // outside the enum.
        switch (m_grid) {
        case Grid::Cash:
            return StockCells::cashText(name, row);
        case Grid::Trade:
            return StockCells::tradeText(name, row);
        case Grid::Holdings:
            return StockCells::holdingsText(name, row);
        case Grid::Year:
            return StockCells::yearText(name, row);
        case Grid::Fee:
            return StockCells::feeText(name, row);
        }
        break;
    case Qt::ForegroundRole:
        if (m_grid == Grid::Trade)
            return QBrush(StockCells::tradeAbove(row) ? Qt::red : Qt::black);
        if (m_grid == Grid::Holdings)
            return QBrush(StockCells::holdingAbove(row) ? Qt::red : Qt::black);
        break;
    case Qt::BackgroundRole:
        if (m_grid == Grid::Holdings && StockCells::holdingTinted(name))
            return QBrush(Tint);
        break;
    case Qt::TextAlignmentRole:
        if (m_grid == Grid::Cash && oneOf(name, {u"TranType"}))
            return int(Qt::AlignCenter);
        if (m_grid == Grid::Year && oneOf(name, {u"yyyy"}))
            return int(Qt::AlignCenter);
        if (m_grid == Grid::Fee && oneOf(name, {u"Type"}))
            return int(Qt::AlignCenter);
        break;
    default:
        break;
    }
    // Roles and cases not handled above, including editing values, come from the source unchanged.
    return QIdentityProxyModel::data(index, role);
}

QVariant TStockGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The cash grid's amounts are titled apart from the trade grid's in the language file.
    if (m_grid == Grid::Cash && role == TDataSetModel::FieldNameRole && orientation == Qt::Horizontal)
        return QStringLiteral("Cash") + field(section);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

bool TStockGridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    return m_source->setHeaderData(section, orientation, value, role);
}

Qt::ItemFlags TStockGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QIdentityProxyModel::flags(index);
    const QString name = field(index.column());
    // The cash grid is editable except ActNo. The holdings grid allows only the four price and
    // profit columns, and the year grid everything but ActNo. The fee grid allows every column,
    // and the trade grid none.
    const bool editable = (m_grid == Grid::Cash && !oneOf(name, {u"ActNo"}))
                          || (m_grid == Grid::Holdings
                              && oneOf(name, {u"CurPrice", u"TargetPrice", u"StopPrice", u"FloatIO"}))
                          || (m_grid == Grid::Year && !oneOf(name, {u"ActNo"})) || m_grid == Grid::Fee;
    return editable ? result : result & ~Qt::ItemIsEditable;
}

bool TStockGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    QVariant typed = value;
    const TDataSet *rows = m_source->dataSet();
    // Only edits of Currency fields are cleaned, and other types or roles pass through untouched.
    // For example, "1,234.50%" becomes "1234.50", and text that is empty or only spaces becomes
    // "0".
    if (role == Qt::EditRole && rows && rows->fields()[index.column()].type == FieldType::Currency) {
        QString text = value.toString();
        text.remove(u',').remove(u'%');
        typed = text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
    }
    return QIdentityProxyModel::setData(index, typed, role);
}
