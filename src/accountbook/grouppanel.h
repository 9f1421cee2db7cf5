#pragma once

#include "accountbook/grouping.h"

#include <QWidget>

class QChartView;
class QComboBox;
class QTableView;
class TGroupModel;

// The grouping panel: the field to group by, the chart type, the grouped table
// and its chart (pie, line or bar) of the group sums.
class TGroupPanel : public QWidget
{
    Q_OBJECT

public:
    enum class Chart { Pie, Line, Bar };

    explicit TGroupPanel(QWidget *parent = nullptr);

    [[nodiscard]] Grouping::Field field() const;
    [[nodiscard]] Chart chartType() const;
    // Shows the groups in the table and as the chosen series.
    void setRows(const QList<Grouping::Row> &rows);

    [[nodiscard]] QTableView *table() const { return m_table; }
    [[nodiscard]] QChartView *chartView() const { return m_chartView; }
    [[nodiscard]] QComboBox *fieldBox() const { return m_field; }
    [[nodiscard]] QComboBox *chartBox() const { return m_chart; }

signals:
    // The grouping field changed: the owner runs the grouping again.
    void fieldChanged();

private:
    void showChart();

    QComboBox *m_field;
    QComboBox *m_chart;
    QTableView *m_table;
    TGroupModel *m_model;
    QChartView *m_chartView;
};
