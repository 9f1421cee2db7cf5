#pragma once

#include "options/categorytree.h"

#include <QStringList>

// A tree written as text, "a(b,c),d", for comparing trees in one line.
inline QString outline(const QList<CategoryNode> &nodes)
{
    QStringList parts;
    for (const CategoryNode &node : nodes)
        parts << (node.children.isEmpty() ? node.name : node.name + u'(' + outline(node.children) + u')');
    return parts.join(u',');
}

// The two versions of a tree that the crash test's child saves in turn; the
// second is larger, so that a save of it takes longer than the file's old length.
inline QList<CategoryNode> crashTree(int version)
{
    QList<CategoryNode> tree {{QStringLiteral("收入"), {{QStringLiteral("工资"), {}}, {QStringLiteral("奖金"), {}}}},
                              {QStringLiteral("支出"), {{QStringLiteral("餐饮"), {}}}}};
    if (version == 1) {
        for (int i = 0; i < 200; ++i)
            tree[1].children.append({QStringLiteral("类别%1").arg(i), {}});
    }
    return tree;
}
