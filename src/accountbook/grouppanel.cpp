/*
 * Shows grouped sums two ways at once: a read-only table backed by TGroupModel and a chart drawn
 * from the same rows. setRows hands the rows to the model and then redraws the chart. A change of
 * chart type redraws from the rows already in the model. A change of grouping field only emits
 * fieldChanged, so the owner can regroup and call setRows again. Each redraw builds a fresh QChart
 * with one series from pie, line or bar, adds axes for every type but the pie, and swaps the chart
 * into the view.
 */
#include "accountbook/grouppanel.h"

#include "accountbook/groupmodel.h"
#include "language/language.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// Numbers on the axes in the user's language, with thousands separators.
QLocale chartLocale()
{
    // The chart is told to localize its numbers, so this locale decides the separators on the axis
    // labels: Chinese for the Chinese interface, US English for any other.
    return Language::isChinese() ? QLocale(QLocale::Chinese, QLocale::China)
                                 : QLocale(QLocale::English, QLocale::UnitedStates);
}

// The names stay in row order, so category i lines up with point i of the line series and with the
// i-th bar.
QStringList groupNames(const QList<Grouping::Row> &rows)
{
    QStringList names;
    for (const Grouping::Row &row : rows)
        names << row.name;
    return names;
}

// The category axis runs along the bottom and the value axis up the left. Both are parented to the
// chart, so they are deleted with it. The series must already be in the chart before attachAxis,
// which is why showChart adds it first.
void addAxes(QChart *chart, QAbstractSeries *series, const QList<Grouping::Row> &rows)
{
    auto *names = new QBarCategoryAxis(chart);
    names->append(groupNames(rows));
    auto *values = new QValueAxis(chart);
    // Value labels show two decimals, for example 1234.5 appears as 1234.50.
    values->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(names, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(values);
}

// Each row becomes one slice worth its sum as a double. The slice text carries the amount itself,
// for example "Food 1,234.50", because showChart hides the legend.
QAbstractSeries *pie(const QList<Grouping::Row> &rows)
{
    auto *series = new QPieSeries;
    for (const Grouping::Row &row : rows) {
        QPieSlice *slice = series->append(row.name, row.sum.toDouble());
        slice->setLabel(row.name + u' ' + row.sum.toGroupedString(2));
        slice->setLabelVisible(true);
    }
    return series;
}

// The x value is the row's position, so three rows give points at x 0, 1 and 2, under the first,
// second and third category.
QAbstractSeries *line(const QList<Grouping::Row> &rows)
{
    auto *series = new QLineSeries;
    for (int i = 0; i < rows.size(); ++i)
        series->append(i, rows[i].sum.toDouble());
    series->setPointsVisible(true);
    return series;
}

// One unnamed set holds one bar per row, in the same order as the categories. The name can stay
// empty because the legend is hidden.
QAbstractSeries *bar(const QList<Grouping::Row> &rows)
{
    auto *set = new QBarSet(QString());
    for (const Grouping::Row &row : rows)
        *set << row.sum.toDouble();
    auto *series = new QBarSeries;
    series->append(set);
    return series;
}

} // namespace

TGroupPanel::TGroupPanel(QWidget *parent)
    : QWidget(parent)
    , m_field(new QComboBox(this))
    , m_chart(new QComboBox(this))
    , m_table(new QTableView(this))
    , m_model(new TGroupModel(this))
    , m_chartView(new QChartView(this))
{
    // These object names are the keys FormState uses to save and restore the combo indexes, for
    // example "cbGrpFld.ItemIndex".
    m_field->setObjectName(QStringLiteral("cbGrpFld"));
    m_field->addItems({QStringLiteral("Date"), QStringLiteral("Month"), QStringLiteral("Year"),
                       QStringLiteral("Subject"), QStringLiteral("Account"), QStringLiteral("Maker"),
                       QStringLiteral("Person")});
    // The field combo's default is set by the enum value, so its items are expected in the enum's
    // order.
    m_field->setCurrentIndex(int(Grouping::Field::Subject));
    m_chart->setObjectName(QStringLiteral("cbChartType"));
    // The item order Pie, Line, Bar is the Chart enum's order, because chartType casts the index
    // straight to the enum.
    m_chart->addItems({QStringLiteral("Pie"), QStringLiteral("Line"), QStringLiteral("Bar")});
    m_table->setObjectName(QStringLiteral("grdGroup"));
    m_table->setModel(m_model);
    // The table is for reading only; the sums come from the grouping, not from edits.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_chartView->setObjectName(QStringLiteral("chtGroup"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumWidth(360);

    auto *fieldLabel = new QLabel(QStringLiteral("Group by"), this);
    fieldLabel->setObjectName(QStringLiteral("lblGrpFld"));
    fieldLabel->setBuddy(m_field);
    auto *chartLabel = new QLabel(QStringLiteral("Chart"), this);
    chartLabel->setObjectName(QStringLiteral("lblChartType"));
    chartLabel->setBuddy(m_chart);
    auto *choices = new QHBoxLayout;
    choices->addWidget(fieldLabel);
    choices->addWidget(m_field);
    choices->addWidget(chartLabel);
    choices->addWidget(m_chart);
    choices->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(choices);
    left->addWidget(m_table, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The table side takes two parts of the width and the chart three.
    layout->addLayout(left, 2);
    layout->addWidget(m_chartView, 3);

    // The panel has no data of its own to regroup, so a field change only passes the signal on.
    // The owner answers with setRows.
    connect(m_field, &QComboBox::currentIndexChanged, this, &TGroupPanel::fieldChanged);
    // A chart type change only redraws; it reuses the rows the model already holds.
    connect(m_chart, &QComboBox::currentIndexChanged, this, &TGroupPanel::showChart);
}

Grouping::Field TGroupPanel::field() const
{
    return Grouping::fieldAt(m_field->currentIndex());
}

TGroupPanel::Chart TGroupPanel::chartType() const
{
    const int index = m_chart->currentIndex();
    // An index outside 0 to 2, such as -1 from an empty combo, falls back to Pie.
    return index >= 0 && index <= int(Chart::Bar) ? Chart(index) : Chart::Pie;
}

void TGroupPanel::setRows(const QList<Grouping::Row> &rows)
{
    m_model->setRows(rows);
    // The model is updated first because showChart reads its rows from the model.
    showChart();
}

void TGroupPanel::showChart()
{
    // This is a reference into the model's list, valid while this call runs.
    const QList<Grouping::Row> &rows = m_model->rows();
    auto *chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setLocale(chartLocale());
    chart->legend()->hide();
    QAbstractSeries *series = nullptr;
    switch (chartType()) {
    case Chart::Pie:
        series = pie(rows);
        break;
    case Chart::Line:
        series = line(rows);
        break;
    case Chart::Bar:
        series = bar(rows);
        break;
    }
    // The series goes in before the axes, because attaching an axis needs the series already in
    // the chart.
    chart->addSeries(series);
    // A pie has no axes.
    if (chartType() != Chart::Pie)
        addAxes(chart, series, rows);
    // The old chart is taken before the swap and deleted after it. setChart releases the previous
    // chart without deleting it, so without the delete every redraw would leak one.
    QChart *old = m_chartView->chart();
    m_chartView->setChart(chart); // the view owns the new chart
    delete old;
}
