/*
 * Shows rows of the shared TaskQry query in a read-only table. The combo picks a unit, the arrows
 * move the range by one unit, and requery runs the period query for that range. showSearch runs
 * another statement instead and offers a button back. The model reads TaskQry, so each reset
 * rebuilds the columns, which are then filtered to ShownFields. Clicks, double clicks and menu
 * requests are passed on as signals, and the chosen row's values are read back from TaskQry.
 */
#include "taskwindow/listpage.h"

#include "language/language.h"
#include "language/namedbutton.h"
#include "storage/datasetmodel.h"
#include "storage/dates.h"
#include "storage/tdm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Columns left visible after each model reset, matched without regard to case.
const QStringList ShownFields { QStringLiteral("Status"), QStringLiteral("priority"),
    QStringLiteral("TaskDate"), QStringLiteral("BegTime"), QStringLiteral("EndTime"),
    QStringLiteral("TaskDesc") };

// Rows of odd day numbers in the tooltip colour, the others white, so days stand apart.
class DayStripes : public QStyledItemDelegate
{
public:
    DayStripes(TDataSetModel *model, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

protected:
    // Reads the painted row's TaskDate from the stored data; when that field is absent the default
    // style stays.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        TDataSet *rows = m_model->dataSet();
        const int column = rows ? rows->fieldIndex(u"TaskDate") : -1;
        if (column < 0)
            return;
        const QDate date = Dates::dateFromText(rows->storedAt(index.row(), column).toString());
        // A date that does not parse counts as even and gets white.
        const bool odd = date.isValid() && Dates::dayNumber(date) % 2 != 0;
        option->backgroundBrush = odd ? option->palette.toolTipBase() : QBrush(Qt::white);
        option->palette.setColor(
            QPalette::Text, odd ? option->palette.toolTipText().color() : QColor(Qt::black));
    }

private:
    TDataSetModel *m_model;
};

} // namespace

TListPage::TListPage(Tdm &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_unit(new QComboBox(this))
    , m_previous(new QPushButton(QStringLiteral("<"), this))
    , m_next(new QPushButton(QStringLiteral(">"), this))
    , m_rangeText(new QLabel(this))
    , m_backToPeriod(namedButton("btnBackToPeriod", this))
    , m_grid(new QTableView(this))
    , m_model(new TDataSetModel(data.TaskQry, this))
{
    m_unit->setObjectName(QStringLiteral("ListUnit"));
    // The items follow ListUnit's order, because unit() casts the index straight to it.
    m_unit->addItems({ QStringLiteral("Day"), QStringLiteral("Week"), QStringLiteral("Month"),
        QStringLiteral("Year"), QStringLiteral("All") });
    m_previous->setObjectName(QStringLiteral("btnListPrev"));
    m_next->setObjectName(QStringLiteral("btnListNext"));
    m_rangeText->setObjectName(QStringLiteral("outListRange"));
    m_grid->setObjectName(QStringLiteral("TaskGrid"));
    m_grid->setModel(m_model);
    // The grid is the delegate's parent and so owns it.
    m_grid->setItemDelegate(new DayStripes(m_model, m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_unit);
    bar->addWidget(m_previous);
    bar->addWidget(m_next);
    bar->addSpacing(12);
    bar->addWidget(m_rangeText, 1);
    bar->addWidget(m_backToPeriod);
    m_backToPeriod->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    // activated fires only on a user's choice; each choice recentres the range on today rather
    // than keeping the old range.
    connect(m_unit, &QComboBox::activated, this, [this] { setUnit(unit()); });
    connect(m_previous, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { move(1); });
    connect(m_grid, &QTableView::clicked, this, &TListPage::rowClicked);
    connect(m_grid, &QTableView::doubleClicked, this, &TListPage::rowActivated);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        // The menu acts on the row it was asked on, as if that row had been clicked first.
        const QModelIndex under = m_grid->indexAt(position);
        if (under.isValid()) {
            m_grid->setCurrentIndex(under);
            emit rowClicked();
        }
        // Emitted even when the position is over no row.
        emit menuRequested(m_grid->viewport()->mapToGlobal(position));
    });
    // The way back from a search reruns the current range's query.
    connect(m_backToPeriod, &QPushButton::clicked, this, &TListPage::requery);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // The columns come from the query, so they are hidden again after every reset.
        for (int column = 0; column < m_model->columnCount(); ++column)
            m_grid->setColumnHidden(
                column, !ShownFields.contains(m_model->fieldName(column), Qt::CaseInsensitive));
    });

    // The range is set but no query runs here, and setCurrentIndex does not emit activated; the
    // grid stays empty until requery or showSearch.
    m_unit->setCurrentIndex(int(ListUnit::Week));
    m_range = ListRanges::around(ListUnit::Week, QDate::currentDate());
}

ListUnit TListPage::unit() const
{
    return static_cast<ListUnit>(m_unit->currentIndex());
}

void TListPage::setUnit(ListUnit unit)
{
    m_range = ListRanges::around(unit, QDate::currentDate());
    requery();
}

void TListPage::move(int step)
{
    // For example, a step of -1 on Week gives the week before the current range.
    m_range = ListRanges::moved(unit(), m_range, step);
    requery();
}

void TListPage::requery()
{
    // With All there is no neighbouring range, so the arrows rest.
    const bool all = unit() == ListUnit::All;
    m_previous->setEnabled(!all);
    m_next->setEnabled(!all);
    m_backToPeriod->hide();
    m_rangeText->setText(Dates::toText(m_range.first) + QStringLiteral(" - ") + Dates::toText(m_range.last));
    show(TaskQueries::listPeriod(m_range.first, m_range.last));
}

void TListPage::showSearch(const TaskStatement &statement)
{
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
    m_rangeText->setText(LangStr(u"ListShowsSearch"));
    m_backToPeriod->show();
    show(statement);
}

void TListPage::show(const TaskStatement &statement)
{
    // The model is built on TaskQry, so reopening the query is what changes the grid's rows.
    m_data.OpenSql(m_data.TaskQry, statement.sql, statement.binds);
    // The latest rows are the ones in view.
    if (m_model->rowCount() > 0)
        m_grid->scrollToBottom();
}

QVariant TListPage::currentValue(QStringView field) const
{
    const QModelIndex current = m_grid->currentIndex();
    const int column = m_data.TaskQry->fieldIndex(field);
    // Returns a null value when no row is chosen, the field is absent, or the chosen row lies past
    // the query's records.
    if (!current.isValid() || column < 0 || current.row() >= m_data.TaskQry->recordCount())
        return {};
    return m_data.TaskQry->storedAt(current.row(), column);
}

qint64 TListPage::currentTaskId() const
{
    // A null value converts to 0.
    return currentValue(u"TaskID").toLongLong();
}

QString TListPage::currentDesc() const
{
    return currentValue(u"TaskDesc").toString();
}
