#pragma once

#include <QTableView>

class TDataSetModel;
class TGnTbl;

// The message list: the shown fields in their order with their drawing rules
// (TMailListModel), whole rows, read-only, its current row kept with the
// list's current record. A click on a column title asks for that order.
class TMailGrid : public QTableView
{
    Q_OBJECT

public:
    TMailGrid(TGnTbl *mailList, QWidget *parent = nullptr);

    // Titles the sender column: sender, recipient, or both, by folder.
    void setSenderTitle(const QString &title);

signals:
    void orderChosen(const QString &field);

private:
    TGnTbl *m_mailList;
    TDataSetModel *m_source;
};
