#pragma once

#include <QDate>
#include <QWidget>

class QLabel;
class TWeekGrid;
class Tdm;

// The week page: the days of one week with their entries, moved a week at a time.
class TWeekPage : public QWidget
{
    Q_OBJECT

public:
    TWeekPage(Tdm &data, QWidget *parent);

    [[nodiscard]] TWeekGrid *grid() const { return m_grid; }
    // Shows the week of `day` and reads its entries.
    void showWeekOf(QDate day);
    void refresh();

signals:
    void dayDoubleClicked(QDate date);

private:
    Tdm &m_data;
    QDate m_monday;
    TWeekGrid *m_grid;
    QLabel *m_range;
};
