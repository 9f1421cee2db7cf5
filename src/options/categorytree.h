#pragma once

#include <QList>
#include <QString>

class TGnTbl;

// The income and expense categories as the options window edits them: a tree
// kept in the flat table by each row's key (`ID`) and its parent's key (`PId`).

struct CategoryRow
{
    qint64 id = 0;
    qint64 parentId = 0;
    QString name;
};

struct CategoryNode
{
    QString name;
    QList<CategoryNode> children;
};

// The tree the rows describe, in row order at each level. A parent key that is
// no row's key (or the row's own) marks a top-level row; a row whose parent is
// never placed, such as one inside a cycle of parents, is left out.
[[nodiscard]] QList<CategoryNode> categoryTree(const QList<CategoryRow> &rows);

// The rows of an open category table, in table order.
[[nodiscard]] QList<CategoryRow> readCategories(TGnTbl &table);

// Replaces every row of the open table by the tree, depth first with new keys,
// and saves the table once: the archive holds the old categories or the new
// ones, never an empty table. False when the save failed (reported by the store).
bool writeCategories(TGnTbl &table, const QList<CategoryNode> &tree);
