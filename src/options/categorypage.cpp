/*
 * Shows the category table as a tree edited in place and writes it back on demand. The constructor
 * copies the defaults in when the user's table opens empty, then fill reads the table through
 * readCategories and categoryTree. Adding, renaming and removing change only the widget. save
 * alone touches the table again, rebuilding it from categories() through writeCategories.
 */
#include "categorypage.h"

#include "language/language.h"
#include "language/namedbutton.h"
#include "storage/tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Builds the items depth first in the nodes' order; a null parent puts them at the top of `tree`.
// Each item is made editable so that it can be renamed in place.
void addNodes(QTreeWidgetItem *parent, QTreeWidget *tree, const QList<CategoryNode> &nodes)
{
    for (const CategoryNode &node : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node.name);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        addNodes(item, tree, node.children);
    }
}

// The inverse of addNodes: takes the item's text and, recursively, its children in order.
CategoryNode nodeOf(const QTreeWidgetItem *item)
{
    CategoryNode node {item->text(0), {}};
    for (int i = 0; i < item->childCount(); ++i)
        node.children.append(nodeOf(item->child(i)));
    return node;
}

} // namespace

TCategoryPage::TCategoryPage(Tdm &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("IoItemSheet"));
    m_tree->setObjectName(QStringLiteral("IoTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::SelectedClicked);

    auto *buttons = new QVBoxLayout;
    // Each button's clicked signal goes to `slot`, which may be a member function or a lambda.
    const auto button = [this, buttons](const char *name, auto slot) {
        QPushButton *result = namedButton(name, this);
        connect(result, &QPushButton::clicked, this, slot);
        buttons->addWidget(result);
    };
    button("btnNew", &TCategoryPage::addSibling);
    button("btnNewSub", &TCategoryPage::addChild);
    button("btnDel", &TCategoryPage::removeCurrent);
    button("btnSaveIoItem", [this] { save(); });
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);

    TGnTbl *table = m_data.IoItem;
    // The defaults are copied only when the table opens and is empty; the table is closed around
    // the copy into its file and then reopened. If the table fails to open it stays closed, and
    // fill and save detect that through isActive.
    if (table->Open() && table->isEmpty()) {
        table->Close();
        m_data.copyToUserArchive(m_data.SubInfo, table->fileName());
        table->Open();
    }
    fill();
}

void TCategoryPage::fill()
{
    m_tree->clear();
    // A closed table gives an empty tree.
    if (m_data.IoItem->isActive())
        addNodes(nullptr, m_tree, categoryTree(readCategories(*m_data.IoItem)));
    m_tree->expandAll();
}

QList<CategoryNode> TCategoryPage::categories() const
{
    QList<CategoryNode> nodes;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        nodes.append(nodeOf(m_tree->topLevelItem(i)));
    return nodes;
}

bool TCategoryPage::save()
{
    // An unreadable table stays closed: saving the tree would write over it.
    if (!m_data.IoItem->isActive())
        return false;
    if (QWidget *editor = m_tree->focusWidget(); editor && editor != m_tree)
        m_tree->setFocus(); // ends an edit in place, keeping its text
    // The tree is written as it stands in the widget; the table is not read again first.
    return writeCategories(*m_data.IoItem, categories());
}

QTreeWidgetItem *TCategoryPage::newItem(QTreeWidgetItem *parent, int position)
{
    // The new item starts with the language text for a new name and opens its editor at once, so
    // the person can type over it.
    auto *item = new QTreeWidgetItem({LangStr(u"InputItemName")});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (parent) {
        parent->insertChild(position, item);
        parent->setExpanded(true);
    } else {
        m_tree->insertTopLevelItem(position, item);
    }
    m_tree->setCurrentItem(item);
    m_tree->editItem(item);
    return item;
}

void TCategoryPage::addSibling()
{
    // With nothing chosen (an empty tree) the new item goes to the top level.
    QTreeWidgetItem *current = m_tree->currentItem();
    QTreeWidgetItem *parent = current ? current->parent() : nullptr;
    // The new item goes at the end of the current item's level: under its parent, or after the
    // last top-level item.
    newItem(parent, parent ? parent->childCount() : m_tree->topLevelItemCount());
}

void TCategoryPage::addChild()
{
    // With no current item nothing is added, since a child needs a parent.
    if (QTreeWidgetItem *current = m_tree->currentItem())
        newItem(current, current->childCount());
}

void TCategoryPage::removeCurrent()
{
    // Deleting an item also removes its children from the tree. With no current item this deletes
    // a null pointer, which does nothing.
    delete m_tree->currentItem();
}
