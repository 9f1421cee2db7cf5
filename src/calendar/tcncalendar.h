#pragma once

#include "calendar/tcalendargrid.h"

#include <QPainter>
#include <bitset>

// The month grid with Chinese lunar dates: each day shows its lunar day name (the
// month name on a month's first day), solar terms and festivals in red and bold, and
// days of one month can be marked in bold. After every cell the owner may draw over
// it through cnDrawCell (the event OncnDrawCell).
class TCnCalendar : public TCalendarGrid
{
    Q_OBJECT
    Q_PROPERTY(bool ShowCnDate READ showCnDate WRITE setShowCnDate)
    Q_PROPERTY(bool Simple READ isSimple WRITE setSimple)
    Q_PROPERTY(int MarkYear READ markYear WRITE setMarkYear)
    Q_PROPERTY(int MarkMonth READ markMonth WRITE setMarkMonth)

public:
    explicit TCnCalendar(QWidget *parent = nullptr);

    [[nodiscard]] bool showCnDate() const { return m_showCnDate; }
    void setShowCnDate(bool show);
    // Kept for the windows that set it; the drawing does not depend on it.
    [[nodiscard]] bool isSimple() const { return m_simple; }
    void setSimple(bool simple) { m_simple = simple; }

    // The marked days (MarkDays) count only while the shown month is MarkYear and
    // MarkMonth.
    [[nodiscard]] int markYear() const { return m_markYear; }
    void setMarkYear(int year);
    [[nodiscard]] int markMonth() const { return m_markMonth; }
    void setMarkMonth(int month);
    [[nodiscard]] bool markDay(int day) const;
    void setMarkDay(int day, bool marked);
    void clearMarkDays();
    // Whether a day of the shown month is drawn in bold.
    [[nodiscard]] bool isMarked(int day) const;

    // The text of a column's header as drawn at the current size.
    [[nodiscard]] QString headerText(int column) const;
    // The width of an ordinary cell and the height of a day row, which decide how a
    // day cell is laid out.
    [[nodiscard]] int cellWidth() const;
    [[nodiscard]] int dayRowHeight() const;

signals:
    void cnDrawCell(
        int column, int row, QPainter *painter, const QRect &rect, TCalendarGrid::CellStates state);

protected:
    [[nodiscard]] CalendarLayout::Metrics metricsFor(QSize size) const override;
    void drawCell(QPainter &painter, int column, int row, const QRect &rect, CellStates state) override;

private:
    void drawLunarDay(QPainter &painter, const QRect &rect, int day) const;
    [[nodiscard]] bool showsLunar() const;

    bool m_showCnDate = false;
    bool m_simple = false;
    int m_markYear = 0;
    int m_markMonth = 0;
    std::bitset<32> m_markDays;
};
