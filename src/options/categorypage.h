#pragma once

#include "categorytree.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

// The options window's page of income and expense categories: a tree whose
// texts are edited in place; the table changes only when the tree is saved.
class TCategoryPage : public QWidget
{
    Q_OBJECT

public:
    // Opens the user's categories, giving him a copy of the defaults when he has none.
    TCategoryPage(Tdm &data, QWidget *parent);

    // The tree as it stands.
    [[nodiscard]] QList<CategoryNode> categories() const;
    // Writes the tree into the user's table. False when it could not be saved.
    bool save();

private:
    void fill();
    void addSibling();
    void addChild();
    void removeCurrent();
    QTreeWidgetItem *newItem(QTreeWidgetItem *parent, int position);

    Tdm &m_data;
    QTreeWidget *m_tree;
};
