#pragma once

#include "calendar/tcalendargrid.h"
#include "taskwindow/dayslots.h"

#include <QWidget>

class QLabel;
class QPainter;
class TCnCalendar;
class Tdm;

// The month page: the lunar month calendar with each day's entries drawn in its cell.
class TMonthPage : public QWidget
{
    Q_OBJECT

public:
    TMonthPage(Tdm &data, QWidget *parent);

    [[nodiscard]] TCnCalendar *calendar() const { return m_calendar; }
    // The entries of the shown month, day 1 first.
    [[nodiscard]] const QList<DaySlot> &daySlots() const { return m_slots; }
    // How many of a day's entries its cell shows at the current size.
    [[nodiscard]] int shownEntries(int day) const;
    void refresh();

signals:
    void dayDoubleClicked(QDate date);

private:
    // Draws a day's entries below its day line (the calendar's OncnDrawCell).
    void MyDraw(int column, int row, QPainter *painter, const QRect &rect, TCalendarGrid::CellStates state);
    [[nodiscard]] QRect entryArea(const QRect &cell) const;
    [[nodiscard]] int lineHeight() const;
    void moveMonths(int months);

    Tdm &m_data;
    TCnCalendar *m_calendar;
    QLabel *m_title;
    QList<DaySlot> m_slots;
};
