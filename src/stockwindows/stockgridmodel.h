#pragma once

#include <QIdentityProxyModel>

class TDataSetModel;

// A table of the portfolio book as one of its grids shows it: texts by the
// grid's display rules, red rows, the tinted profit and price columns, and only
// the grid's editable columns open to typing.
class TStockGridModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    enum class Grid { Cash, Trade, Holdings, Year, Fee };

    TStockGridModel(Grid grid, TDataSetModel *source, QObject *parent);

    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;
    // Titles go to the table's model by column, also while it has no rows.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Typed money goes in as the user wrote it; an emptied amount stores 0.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The field a column shows.
    [[nodiscard]] QString field(int column) const;
    // The column showing a field, or -1.
    [[nodiscard]] int column(QStringView field) const;

private:
    [[nodiscard]] QVariant valueAt(int row, QStringView field) const;

    Grid m_grid;
    TDataSetModel *m_source;
};
