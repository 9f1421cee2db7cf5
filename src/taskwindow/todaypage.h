#pragma once

#include "taskwindow/taskqueries.h"

#include <QDate>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class TCnCalendar;
class Tdm;

// The Today page: a month calendar to choose a day, the day's title, and four
// boxes with the day's appointments, plans, to-do items and holidays.
class TTodayPage : public QWidget
{
    Q_OBJECT

public:
    TTodayPage(Tdm &data, QWidget *parent);

    [[nodiscard]] TCnCalendar *calendar() const { return m_calendar; }
    [[nodiscard]] QDate day() const;
    void setDay(QDate day);
    // The texts of the entries a box shows.
    [[nodiscard]] QStringList shownEntries(DayBox box) const;
    void refresh();

signals:
    void taskClicked(qint64 taskId);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillBox(DayBox box, QDate day);

    Tdm &m_data;
    TCnCalendar *m_calendar;
    QLabel *m_title;
    QLabel *m_lunarTitle;
    std::array<QGroupBox *, 4> m_boxes {};
};
