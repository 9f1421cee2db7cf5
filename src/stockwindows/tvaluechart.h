#pragma once

#include <QChartView>

class AccountSelection;
class Tdm;

// The selection's value over time (cash and holdings at trade prices).
class TValueChart : public QChartView
{
    Q_OBJECT

public:
    explicit TValueChart(QWidget *parent);

    void showHistory(const Tdm &data, const AccountSelection &selection);
    // The points drawn, for the tests.
    [[nodiscard]] int pointCount() const;
};
