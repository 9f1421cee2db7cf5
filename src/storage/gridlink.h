#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class TDataSet;

// Keeps a grid's current row and its data set's current record together, both ways.
class TGridLink : public QObject
{
    Q_OBJECT

public:
    TGridLink(QAbstractItemView *view, TDataSet *dataSet);

private:
    void showRecord();
    void chooseRow(int row);

    QPointer<QAbstractItemView> m_view;
    QPointer<TDataSet> m_dataSet;
    bool m_syncing = false;
};
