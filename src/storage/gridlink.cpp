/*
 * Mirrors a grid's current row into its data set's record number and back. A change of the view's
 * current row calls chooseRow. A change of the current record, or a model reset, calls showRecord.
 * m_syncing is set while either side is being moved, so the signal that the move raises on the
 * other side returns early instead of echoing back.
 */
#include "gridlink.h"

#include "storage/dataset.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

TGridLink::TGridLink(QAbstractItemView *view, TDataSet *dataSet)
    : QObject(view)
    , m_view(view)
    , m_dataSet(dataSet)
{
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { chooseRow(current.row()); });
    connect(dataSet, &TDataSet::currentChanged, this, &TGridLink::showRecord);
    // A reset of the model clears the grid's current row.
    connect(view->model(), &QAbstractItemModel::modelReset, this, &TGridLink::showRecord);
    showRecord();
}

void TGridLink::showRecord()
{
    if (m_syncing || !m_view || !m_dataSet)
        return;
    const int row = m_dataSet->recNo();
    const QModelIndex current = m_view->currentIndex();
    if (row < 0 || current.row() == row)
        return;
    m_syncing = true;
    // Keeps the column the user was in; with no current index the column is -1, which becomes 0.
    const int column = std::max(current.column(), 0);
    m_view->setCurrentIndex(m_view->model()->index(row, column));
    m_syncing = false;
}

void TGridLink::chooseRow(int row)
{
    if (m_syncing || !m_dataSet || row < 0 || row == m_dataSet->recNo())
        return;
    m_syncing = true;
    m_dataSet->setRecNo(row);
    m_syncing = false;
}
