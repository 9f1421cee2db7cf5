#pragma once

#include <QDate>
#include <QWidget>

class QComboBox;
class TCalendarGrid;

// The year and month lists and the five month buttons (previous year and month,
// today, next month and year) that move a month calendar, kept in step with the
// calendar's date. Only the years the lunar calendar knows can be reached.
class TCalendarNavigator : public QWidget
{
    Q_OBJECT

public:
    TCalendarNavigator(TCalendarGrid *calendar, QWidget *parent);

    // Whether a day lies in the years the lists offer.
    [[nodiscard]] static bool covers(QDate day);

private:
    void moveTo(int year, int month);
    void sync();

    TCalendarGrid *m_calendar;
    QComboBox *m_year;
    QComboBox *m_month;
};
