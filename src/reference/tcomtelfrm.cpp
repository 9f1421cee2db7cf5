/*
 * Builds the common telephone numbers module window. It is a toolbar plus an editable grid over
 * the ComTel table, ordered by No. Every committed cell edit, new row and deletion is saved to the
 * table at once. Closing is refused while the table cannot be closed. FormState is given the ini
 * path, form name and grid column-width key.
 */
#include "reference/tcomtelfrm.h"

#include "addressbook/contactcard.h"
#include "help/showhelp.h"
#include "language/formstate.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/datasetmodel.h"
#include "storage/gridlink.h"
#include "storage/tdm.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TComTelFrm::TComTelFrm(Tdm &data, QMainWindow *host, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_tools(this, QStringLiteral("outComTelToolBar"))
{
    setObjectName(QStringLiteral("ComTelFrm"));
    setWindowTitle(QStringLiteral("Common telephone numbers"));
    m_tools.add("btnReturn", QStringLiteral("Back"), this, [this] { closeModuleWindow(this); });
    m_tools.bar()->addSeparator();
    m_tools.add("btnNew", QStringLiteral("New"), this, &TComTelFrm::btnNewClick)
        ->setShortcut(QKeySequence::New);
    m_tools.add("btnDel", QStringLiteral("Delete"), this, &TComTelFrm::btnDelClick);
    m_tools.bar()->addSeparator();
    m_tools.add("btnHelp", QStringLiteral("Help"), this, [] { ShowHelpTopic(QStringLiteral("ComTel")); })
        ->setShortcut(QKeySequence::HelpContents);

    m_data.ComTel->Open();
    m_data.ComTel->setIndexFieldNames(QStringLiteral("No"));
    // A place or number too long for its field is refused rather than cut.
    ContactCard::refuseOverlongText(*m_data.ComTel,
        [](const QString &field) { return Language::text(u"ComTelFrm", field + QStringLiteral(".c")); });
    m_grid = withName(new QTableView(this), "ComTelGrid");
    m_grid->setModel(new TDataSetModel(m_data.ComTel, m_grid));
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Besides double-click and the edit key, typing any key starts editing the current cell.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The Usage column is made as wide as ten copies of one fixed character in the grid's font.
    m_grid->setColumnWidth(m_data.ComTel->fieldIndex(u"Usage"),
        m_grid->fontMetrics().horizontalAdvance(QString(10, QChar(0x4E2D))));
    new TGridLink(m_grid, m_data.ComTel);
    // Each edit goes into the shared archive as soon as it is made.
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::commitData, this, &TComTelFrm::save);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_grid, 1);
    m_tools.place(host, layout);
    // The grid opens on the first row by No.
    m_data.ComTel->first();
    new FormState(this, m_data.appDir() + QStringLiteral("Orlipane.ini"), objectName(),
        { QStringLiteral("ComTelGrid.ColWidths") });
}

void TComTelFrm::btnNewClick()
{
    TGnTbl &table = *m_data.ComTel;
    // The new number is one more than the largest stored No, and at least 1. Numbers 3 and 7 give
    // 8, and an empty table gives 1.
    int next = 1;
    for (int row = 0; row < table.recordCount(); ++row)
        next = std::max(next, int(table.storedAt(row, table.fieldIndex(u"No")).toLongLong()) + 1);
    // If appending, numbering or posting fails, the new row is cancelled and nothing is saved.
    if (!table.append() || !table.setValue(u"No", next) || !table.post()) {
        table.cancel();
        return;
    }
    save();
    // After saving, the new row's Usage cell is made current and opened for typing, at the row
    // recNo reports.
    const QModelIndex usage = m_grid->model()->index(table.recNo(), table.fieldIndex(u"Usage"));
    m_grid->setCurrentIndex(usage);
    m_grid->edit(usage);
}

void TComTelFrm::btnDelClick()
{
    TGnTbl &table = *m_data.ComTel;
    // An empty table, or a cancelled confirmation showing the number and usage, deletes nothing.
    if (table.isEmpty()
        || !AskOkCancel(LangStr(u"ComTelDelete").arg(table.text(u"TelNo"), table.text(u"Usage"))))
        return;
    // The table is saved only when the row was actually removed.
    if (table.remove())
        save();
}

void TComTelFrm::save()
{
    m_data.ComTel->Save();
}

void TComTelFrm::closeEvent(QCloseEvent *event)
{
    // Edits stay in memory, and the window open, while they cannot be saved.
    if (!m_data.ComTel->Close()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
