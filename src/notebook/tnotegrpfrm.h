#pragma once

#include <QDialog>

class NoteGroups;
class QTableView;
class TDataSetModel;
class Tdm;

// The notebooks as a grid of number, name and description: add, rename,
// describe and delete. A notebook's number ties its notes to it and is given
// by the program; a notebook that still holds notes is not deleted.
class TNoteGrpFrm : public QDialog
{
    Q_OBJECT

public:
    TNoteGrpFrm(Tdm &data, NoteGroups &groups, QWidget *parent = nullptr);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    void addGroup();
    void deleteGroup();

protected:
    void done(int result) override;

private:
    Tdm &m_data;
    NoteGroups &m_groups;
    QTableView *m_grid;
    TDataSetModel *m_model;
};
