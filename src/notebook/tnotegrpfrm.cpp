/*
 * A dialog that edits the `NoteGrp` table through a grid bound straight to the dataset. Adding and
 * deleting go through `NoteGroups`, while names and descriptions are typed into the grid cells.
 * The dataset is saved after each addition and again whenever the dialog closes, so typed changes
 * are stored either way.
 */
#include "notebook/tnotegrpfrm.h"

#include "help/showhelp.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "notebook/notegroups.h"
#include "storage/datasetmodel.h"
#include "storage/tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shows a column without letting it be edited.
class ReadOnlyColumn : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Returning no editor keeps the column from being edited in place.
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

} // namespace

TNoteGrpFrm::TNoteGrpFrm(Tdm &data, NoteGroups &groups, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_groups(groups)
    , m_grid(new QTableView(this))
    , m_model(new TDataSetModel(data.NoteGrp, this))
{
    setObjectName(QStringLiteral("NoteGrpFrm"));
    setWindowTitle(QStringLiteral("Notebooks"));
    // Rows are ordered by notebook number.
    m_data.NoteGrp->setIndexFieldNames(QStringLiteral("GrpNo"));
    m_grid->setObjectName(QStringLiteral("GrpGrid"));
    m_grid->setModel(m_model);
    // The number ties notes to their notebook, so its column cannot be edited.
    m_grid->setItemDelegateForColumn(m_data.NoteGrp->fieldIndex(u"GrpNo"), new ReadOnlyColumn(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();

    QPushButton *add = namedButton("btnAdd", this);
    QPushButton *remove = namedButton("btnDelete", this);
    QPushButton *close = namedButton("btnClose", this);
    QPushButton *help = namedButton("btnHelp", this);
    help->setShortcut(QKeySequence::HelpContents);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(480, 320);

    connect(add, &QPushButton::clicked, this, &TNoteGrpFrm::addGroup);
    connect(remove, &QPushButton::clicked, this, &TNoteGrpFrm::deleteGroup);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("Notebook")); });
}

void TNoteGrpFrm::addGroup()
{
    m_groups.add(LangStr(u"NewNoteGroup"));
    // Saved at once so the new notebook is stored before its name is typed.
    m_data.NoteGrp->Save();
    // The new record is current after `add`, so its record number is its grid row.
    const QModelIndex name = m_model->index(m_data.NoteGrp->recNo(), m_data.NoteGrp->fieldIndex(u"GrpName"));
    m_grid->setCurrentIndex(name);
    // Opens the name cell so the default name can be typed over.
    m_grid->edit(name);
}

void TNoteGrpFrm::deleteGroup()
{
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    // The number comes from the stored row, not from the shown text.
    const int grpNo = m_data.NoteGrp->storedAt(current.row(), m_data.NoteGrp->fieldIndex(u"GrpNo")).toInt();
    // A notebook with notes is refused; an empty one is deleted after confirmation.
    if (m_groups.noteCount(grpNo) > 0)
        ShowInfo(LangStr(u"NoteGroupNotEmpty"));
    else if (AskOkCancel(LangStr(u"RealDelGroup")))
        m_groups.remove(grpNo);
}

void TNoteGrpFrm::done(int result)
{
    // Names typed into the grid are kept whichever way the window closes.
    m_data.NoteGrp->Save();
    QDialog::done(result);
}
