#pragma once

#include "calendar/listrange.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TCnCalendar;

// The calendar panel of the notebook: a month calendar that marks the days
// with notes, the period unit (day, week, month, year, all), previous and next
// period, and year and month selectors. A click on a day chooses the day
// unit; any other change of the day keeps the unit.
class TNotePeriodPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TNotePeriodPanel(QWidget *parent);

    [[nodiscard]] TCnCalendar *calendar() const { return m_calendar; }
    [[nodiscard]] QDate day() const;
    [[nodiscard]] ListUnit unit() const;
    void setUnit(ListUnit unit);
    // The listed span; none for all notes.
    [[nodiscard]] std::optional<ListRange> span() const;
    // Moves the calendar by one unit back (-1) or on (+1).
    void move(int step);
    // Marks these days of the shown month.
    void markDays(const QList<int> &days);

signals:
    void periodChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dayChanged();
    void selectorsChanged();
    void showPeriod();

    TCnCalendar *m_calendar;
    QComboBox *m_unit;
    QPushButton *m_previous;
    QPushButton *m_next;
    QSpinBox *m_year;
    QSpinBox *m_month;
    QLabel *m_period;
    bool m_pressed = false;
};
