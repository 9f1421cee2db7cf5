#pragma once

#include <QDialog>

class QTableView;
class Tdm;

// The black list: each listed address with the day it was listed and how
// often it was added; an address can be taken off the list.
class TBlackListFrm : public QDialog
{
    Q_OBJECT

public:
    TBlackListFrm(Tdm &data, QWidget *parent = nullptr);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    // Takes the current address off the list and saves it.
    bool removeCurrent();

private:
    Tdm &m_data;
    QTableView *m_grid;
};
