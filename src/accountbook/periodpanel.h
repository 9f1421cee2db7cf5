#pragma once

#include "calendar/listrange.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class TCnCalendar;

// The month calendar with its navigator and the period chosen around its day:
// a day, a week, a month, a year or all. A click on a day shows that day alone;
// previous and next move the calendar by the unit.
class TPeriodPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TPeriodPanel(QWidget *parent);

    [[nodiscard]] TCnCalendar *calendar() const { return m_calendar; }
    [[nodiscard]] ListUnit unit() const;
    [[nodiscard]] ListRange range() const { return m_range; }

signals:
    void periodChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyUnit();
    void step(int direction);

    TCnCalendar *m_calendar;
    QComboBox *m_unit;
    QPushButton *m_previous;
    QPushButton *m_next;
    QLabel *m_period;
    ListRange m_range;
};
