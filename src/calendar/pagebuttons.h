#pragma once

#include <functional>

class QBoxLayout;
class QWidget;

// The object names of the five buttons that move a month calendar.
struct MonthButtonNames
{
    const char *previousYear;
    const char *previousMonth;
    const char *current; // back to the current month
    const char *nextMonth;
    const char *nextYear;
};

// Adds the five buttons to `row`; each calls `move` with the months to go,
// 0 for the current month.
void addMonthButtons(QBoxLayout *row, QWidget *parent, const MonthButtonNames &names,
    const std::function<void(int months)> &move);
