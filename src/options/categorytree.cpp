/*
 * Converts the category table between flat rows keyed by ID and PId and a nested tree.
 * categoryTree places rows in repeated passes until a pass adds nothing, so a child listed before
 * its parent is still placed once the parent is. writeCategories empties the table row by row, and
 * appendLevel then writes the tree depth first. Each new row's ID becomes its children's PId, and
 * the table is saved once at the end.
 */
#include "categorytree.h"

#include "storage/tgntbl.h"

#include <QHash>
#include <QSet>

QList<CategoryNode> categoryTree(const QList<CategoryRow> &rows)
{
    QSet<qint64> keys;
    for (const CategoryRow &row : rows)
        keys.insert(row.id);
    // Example with rows {1, parent 1}, {2, parent 9} and {3, parent 1}, and no row keyed 9: rows 1
    // and 2 are top level, and row 3 goes under row 1.
    const auto isTopLevel = [&keys](const CategoryRow &row) {
        return row.parentId == row.id || !keys.contains(row.parentId);
    };

    // Placed rows by key, as a path of child positions from the top, so that a
    // node can be found again after its siblings have grown.
    QHash<qint64, QList<int>> placed;
    QList<CategoryNode> tree;
    // Follows the positions from the top and returns the children list at the end of the path; an
    // empty path is the top level itself.
    const auto childrenAt = [&tree](const QList<int> &path) -> QList<CategoryNode> & {
        QList<CategoryNode> *level = &tree;
        for (const int position : path)
            level = &(*level)[position].children;
        return *level;
    };
    // Each pass places every row whose parent is already placed. Suppose row 2 (parent 1) comes
    // before row 1 (top level): the first pass places 1, the second places 2, and the third adds
    // nothing, which ends the loop. Rows in a cycle of parents never become placeable.
    for (bool added = true; added;) {
        added = false;
        for (const CategoryRow &row : rows) {
            if (placed.contains(row.id))
                continue;
            QList<int> path;
            if (!isTopLevel(row)) {
                const auto parent = placed.constFind(row.parentId);
                if (parent == placed.cend())
                    continue;
                path = parent.value();
            }
            QList<CategoryNode> &level = childrenAt(path);
            level.append({row.name, {}});
            // The path ends with the new node's position in its level; for example, the third
            // child of top-level node 0 gets the path [0, 2].
            path.append(int(level.size()) - 1);
            placed.insert(row.id, path);
            added = true;
        }
    }
    return tree;
}

QList<CategoryRow> readCategories(TGnTbl &table)
{
    QList<CategoryRow> rows;
    const int id = table.fieldIndex(u"ID");
    const int parent = table.fieldIndex(u"PId");
    const int name = table.fieldIndex(u"subname");
    rows.reserve(table.recordCount());
    for (int row = 0; row < table.recordCount(); ++row)
        rows.append({table.storedAt(row, id).toLongLong(), table.storedAt(row, parent).toLongLong(),
                     table.storedAt(row, name).toString()});
    return rows;
}

namespace {

bool appendLevel(TGnTbl &table, const QList<CategoryNode> &level, qint64 parentId)
{
    for (const CategoryNode &node : level) {
        if (!table.append() || !table.setValue(u"subname", node.name) || !table.setValue(u"PId", parentId)
            || !table.post())
            return false;
        // The ID of the row just posted is read and passed on as the PId of its children.
        if (!appendLevel(table, node.children, table.value(u"ID").toLongLong()))
            return false;
    }
    return true;
}

} // namespace

bool writeCategories(TGnTbl &table, const QList<CategoryNode> &tree)
{
    table.checkBrowseMode();
    // Rows are deleted from the first until the table is empty. Any failure returns false before a
    // new row is written.
    while (!table.isEmpty()) {
        if (!table.first() || !table.remove())
            return false;
    }
    // Top-level nodes get PId 0, which categoryTree reads as top level as long as no row has key
    // 0. Save runs only after every row has been appended.
    return appendLevel(table, tree, 0) && table.Save();
}
