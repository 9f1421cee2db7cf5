#include "mailwindow/tablegrid.h"

#include "mailaccounts/gridlink.h"
#include "storage/datasetmodel.h"

#include <QHeaderView>
#include <QTableView>

QTableView *tableGrid(const char *name, TDataSet *dataSet, const QStringList &fields, QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    auto *model = new TDataSetModel(dataSet, grid);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column)
        grid->setColumnHidden(column, !fields.contains(model->fieldName(column), Qt::CaseInsensitive));
    for (int at = 0; at < fields.size(); ++at)
        header->moveSection(header->visualIndex(dataSet->fieldIndex(fields[at])), at);
    new TGridLink(grid, dataSet);
    return grid;
}
