#pragma once

#include "taskwindow/dayheaders.h"
#include "taskwindow/dayslots.h"

#include <QDate>
#include <QWidget>

// The week as four columns and two rows of day cells, Monday to Thursday above,
// Friday to Sunday below; each cell shows its header and as many entries as fit.
class TWeekGrid : public QWidget
{
    Q_OBJECT

public:
    explicit TWeekGrid(QWidget *parent = nullptr);

    void setWeek(QDate monday, const QList<DayHeaders::WeekHeader> &headers, const QList<DaySlot> &days);
    [[nodiscard]] QDate monday() const { return m_monday; }
    [[nodiscard]] const QList<DaySlot> &daySlots() const { return m_slots; }
    // The cell of a day, Monday 0, at the current size.
    [[nodiscard]] QRect cellRect(int day) const;
    // How many of a day's entries its cell shows at the current size.
    [[nodiscard]] int shownEntries(int day) const;

signals:
    void dayDoubleClicked(QDate date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] int lineHeight() const;

    QDate m_monday;
    QList<DayHeaders::WeekHeader> m_headers;
    QList<DaySlot> m_slots;
};
