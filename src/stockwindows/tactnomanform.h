#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableView;
class Tdm;

// "证券账户管理": the accounts, the groups, and which accounts each group sums.
// Edits in the grids take effect in memory at once; OK also saves them.
class TActNoManForm : public QDialog
{
    Q_OBJECT

public:
    TActNoManForm(Tdm &data, QWidget *parent = nullptr);

    [[nodiscard]] QListWidget *members() const { return m_members; }
    [[nodiscard]] QTableView *accountGrid() const { return m_accountGrid; }
    [[nodiscard]] QTableView *groupGrid() const { return m_groupGrid; }

    void accept() override;

private:
    QWidget *buildAccountPage();
    QWidget *buildGroupPage();
    void addAccount();
    void deleteAccount();
    void accountChosen();
    // The check list for the group of the current row.
    void fillMembers();
    void memberChanged(QListWidgetItem *item);

    Tdm &m_data;
    QTableView *m_accountGrid = nullptr;
    QTableView *m_groupGrid = nullptr;
    QListWidget *m_members = nullptr;
    QPushButton *m_delete = nullptr;
};
