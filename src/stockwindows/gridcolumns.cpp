/*
 * Shows a portfolio table in a QTableView through a TStockGridModel, with only the listed fields
 * visible and in the listed order. showGrid builds the model and lays out the columns once. It
 * lays them out again after every model reset, sets the row height from the font, hides the row
 * numbers and links the view to the data set with a TGridLink. makeReadOnly and popupMenu work on
 * any view on their own. tradeGridFields is one field list to hand to showGrid.
 */
#include "gridcolumns.h"

#include "stockgridmodel.h"

#include "storage/datasetmodel.h"
#include "storage/gridlink.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

TStockGridModel *showGrid(QTableView *view, TDataSetModel *source, TStockGridModel::Grid grid,
                          const QStringList &fields)
{
    auto *model = new TStockGridModel(grid, source, view);
    view->setModel(model);
    // A reset of the model (rows added or removed) forgets hidden and moved columns.
    const auto layOut = [view, model, fields] {
        QHeaderView *header = view->horizontalHeader();
        for (int column = 0; column < model->columnCount(); ++column)
            view->setColumnHidden(column, !fields.contains(model->field(column), Qt::CaseInsensitive));
        // Places listed field i at visual position i, one after another, so each move only shifts
        // sections at i or further right. For example, with fields {"b","a"} the header first
        // moves b to 0 and then a to 1. A listed field the model lacks gives -1 and is skipped.
        // Hidden columns end up behind the listed ones.
        for (int i = 0; i < fields.size(); ++i) {
            const int column = model->column(fields[i]);
            if (column >= 0 && column < model->columnCount() && header->visualIndex(column) != i)
                header->moveSection(header->visualIndex(column), i);
        }
    };
    layOut();
    QObject::connect(model, &QAbstractItemModel::modelReset, view, layOut);
    // Rows are the font height plus 6 pixels, so they follow the view's font rather than a fixed
    // size.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    new TGridLink(view, source->dataSet());
    return model;
}

void makeReadOnly(QTableView *view)
{
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList tradeGridFields()
{
    return {QStringLiteral("TranDate"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("price"),
            QStringLiteral("DVol"), QStringLiteral("CVol"), QStringLiteral("Fee"), QStringLiteral("DNum"),
            QStringLiteral("CNum"), QStringLiteral("AvgPrice"), QStringLiteral("BaseFeeRate"),
            QStringLiteral("IoSum"), QStringLiteral("IoRate"), QStringLiteral("TranDesc")};
}

QMenu *popupMenu(QAbstractItemView *view, const char *name)
{
    auto *menu = new QMenu(view);
    menu->setObjectName(QString::fromLatin1(name));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point arrives in viewport coordinates and is mapped to global coordinates for
    // popup. With the menu as the connection's context, the connection ends when the menu goes.
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint &at) { menu->popup(view->viewport()->mapToGlobal(at)); });
    return menu;
}
