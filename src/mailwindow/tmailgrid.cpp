/*
 * Shows the mail list dataset through a dataset model wrapped in the mail list model. Every field
 * missing from shownFields is hidden, and the shown ones are arranged in that order with default
 * widths. A header click asks for ordering by that column's field name. The Sender column's title
 * can be set from outside.
 */
#include "mailwindow/tmailgrid.h"

#include "mailwindow/maillistmodel.h"

#include "storage/gridlink.h"
#include "storage/datasetmodel.h"
#include "storage/tgntbl.h"

#include <QHeaderView>

TMailGrid::TMailGrid(TGnTbl *mailList, QWidget *parent)
    : QTableView(parent)
    , m_mailList(mailList)
    , m_source(new TDataSetModel(mailList, this))
{
    setObjectName(QStringLiteral("MailGrid"));
    setModel(new TMailListModel(m_source, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView *header = horizontalHeader();
    const QStringList &shown = TMailListModel::shownFields();
    for (int column = 0; column < m_source->columnCount(); ++column)
        setColumnHidden(column, !shown.contains(m_source->fieldName(column), Qt::CaseInsensitive));
    // Narrow flag columns, room for sender and subject; the saved widths win.
    const int widths[] = {20, 220, 28, 280, 20, 165, 80, 165};
    for (int at = 0; at < shown.size(); ++at) {
        const int column = mailList->fieldIndex(shown[at]);
        // moveSection works on visual indexes. The column's current visual place moves to position
        // "at", so after the loop the visual order follows shownFields.
        header->moveSection(header->visualIndex(column), at);
        setColumnWidth(column, widths[at]);
    }
    header->setSectionsClickable(true);
    header->setStretchLastSection(true);
    new TGridLink(this, mailList);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        // A column without a field name asks for no order.
        if (const QString field = m_source->fieldName(column); !field.isEmpty())
            emit orderChosen(field);
    });
}

void TMailGrid::setSenderTitle(const QString &title)
{
    // The title goes on the source model, at the dataset's own index for the Sender field.
    m_source->setHeaderData(m_mailList->fieldIndex(u"Sender"), Qt::Horizontal, title);
}
