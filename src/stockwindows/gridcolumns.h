#pragma once

#include "stockgridmodel.h"

#include <QStringList>

class QAbstractItemView;
class QMenu;
class QTableView;
class TDataSetModel;

// A grid of the portfolio book over a table: the columns of `fields`, in that
// order, the others hidden; the grid's current row follows the table's record.
TStockGridModel *showGrid(QTableView *view, TDataSetModel *source, TStockGridModel::Grid grid,
                          const QStringList &fields);
// A read-only grid that selects whole rows.
void makeReadOnly(QTableView *view);
// The columns of the trade and detail grids.
[[nodiscard]] QStringList tradeGridFields();
// The pop-up menu of a list or grid, named for the language file by its items.
QMenu *popupMenu(QAbstractItemView *view, const char *name);
