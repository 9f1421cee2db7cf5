/*
 * Draws the value history as one line series, with dates on a month-formatted axis and amounts on
 * a whole-number axis. showHistory removes the old series and axes before each redraw, so
 * pointCount reads the single series left.
 */
#include "tvaluechart.h"

#include "valuehistory.h"

#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

TValueChart::TValueChart(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("chtValue"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    setMinimumHeight(160);
}

void TValueChart::showHistory(const Tdm &data, const AccountSelection &selection)
{
    QChart *drawing = chart();
    drawing->removeAllSeries();
    // The old axes are removed too, or every redraw would add another pair beside them.
    for (QAbstractAxis *axis : drawing->axes())
        drawing->removeAxis(axis);
    auto *series = new QLineSeries(drawing);
    for (const ValuePoint &point : valueHistory(data, selection))
        series->append(QDateTime(point.date, QTime(12, 0)).toMSecsSinceEpoch(), point.value.toDouble());
    drawing->addSeries(series);
    auto *dates = new QDateTimeAxis(drawing);
    dates->setFormat(QStringLiteral("yyyy.MM"));
    auto *values = new QValueAxis(drawing);
    values->setLabelFormat(QStringLiteral("%.0f"));
    drawing->addAxis(dates, Qt::AlignBottom);
    drawing->addAxis(values, Qt::AlignLeft);
    series->attachAxis(dates);
    series->attachAxis(values);
}

int TValueChart::pointCount() const
{
    const QList<QAbstractSeries *> series = chart()->series();
    // The cast relies on showHistory adding only a QLineSeries; no series gives 0.
    return series.isEmpty() ? 0 : int(static_cast<QLineSeries *>(series.first())->count());
}
