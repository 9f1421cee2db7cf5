/*
 * tableGrid wraps a TDataSet in a TDataSetModel shown in a read-only QTableView with single-row
 * selection. It hides every column not in the field list and puts the listed ones in list order.
 * It then creates a TGridLink over the grid and the data set. layOutGridDialog places such a grid
 * above a row of buttons and connects Close and Help.
 */
#include "mailwindow/tablegrid.h"

#include "help/showhelp.h"
#include "language/namedbutton.h"
#include "storage/gridlink.h"
#include "storage/datasetmodel.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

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

void layOutGridDialog(QDialog *dialog, QTableView *grid, QPushButton *command, const QString &helpTopic)
{
    QPushButton *close = namedButton("btnClose", dialog);
    QPushButton *help = namedButton("btnHelp", dialog);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(command);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    // Close accepts the dialog, so exec() returns Accepted.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    // helpTopic is captured by value, so the help button still has it after this function returns.
    QObject::connect(help, &QPushButton::clicked, dialog, [helpTopic] { ShowHelpTopic(helpTopic); });
}
