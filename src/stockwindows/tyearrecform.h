#pragma once

#include <QDialog>

class AccountSelection;
class QTableView;
class Tdm;

// "年度投资成绩一览表": the selected account's yearly results, typed in the grid.
// The rate shown is the profit over the capital invested, where there is any.
class TYearRecForm : public QDialog
{
    Q_OBJECT

public:
    TYearRecForm(Tdm &data, const AccountSelection &selection, QWidget *parent = nullptr);
    ~TYearRecForm() override;

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    void addYear();
    void deleteYear();

private:
    Tdm &m_data;
    int m_actNo;
    QTableView *m_grid;
};
