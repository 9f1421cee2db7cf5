#pragma once

#include "calendar/calendarlayout.h"

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <optional>

// A month as a grid: a header row of weekday names over six weeks, seven columns
// from the week start. Cells outside the month stay empty. The arrow keys move by a
// day or a week, Page Up and Page Down by a month. Subclasses draw the cells.
class TCalendarGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(Qt::DayOfWeek firstDayOfWeek READ firstDayOfWeek WRITE setFirstDayOfWeek)

public:
    enum CellState {
        NoState = 0,
        Fixed = 1, // the header row
        Selected = 2, // the selected day
        Focused = 4, // the selected day while the grid has the focus
    };
    Q_DECLARE_FLAGS(CellStates, CellState)
    Q_FLAG(CellStates)

    explicit TCalendarGrid(QWidget *parent = nullptr);

    [[nodiscard]] QDate date() const { return m_date; }
    void setDate(QDate date);
    [[nodiscard]] Qt::DayOfWeek firstDayOfWeek() const { return m_firstDayOfWeek; }
    void setFirstDayOfWeek(Qt::DayOfWeek day);
    // Seven weekday names, Sunday first, and their short forms for narrow columns;
    // the names of the current language until set, and again after a language change.
    void setDayNames(const QStringList &names, const QStringList &shortNames);
    // The names the current language file gives.
    void takeLanguageDayNames();
    // The weekday name over a column, and its short form.
    [[nodiscard]] QString dayName(int column) const;
    [[nodiscard]] QString shortDayName(int column) const;

    // The day of the shown month in a cell, or 0 for the header and empty cells.
    [[nodiscard]] int dayAt(int column, int row) const;
    [[nodiscard]] QDate dateAt(int column, int row) const;
    [[nodiscard]] QRect cellRect(int column, int row) const;
    // The cell (column, row) under a point of the widget.
    [[nodiscard]] std::optional<QPoint> cellAt(QPoint position) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void dateChanged(QDate date);
    void monthChanged(int year, int month);
    void dayDoubleClicked(QDate date);

protected:
    void changeEvent(QEvent *event) override;
    // The sizes of columns and rows for the widget's current size.
    [[nodiscard]] virtual CalendarLayout::Metrics metricsFor(QSize size) const;
    // Draws one cell; the background (and the selection) is already painted and the
    // pen set to the state's text colour.
    virtual void drawCell(QPainter &painter, int column, int row, const QRect &rect, CellStates state);
    [[nodiscard]] CalendarLayout::Metrics metrics() const { return metricsFor(size()); }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] int leadingBlanks() const;
    [[nodiscard]] CellStates stateOf(int column, int row) const;
    void paintBackground(QPainter &painter, const QRect &rect, CellStates state) const;

    QDate m_date;
    Qt::DayOfWeek m_firstDayOfWeek = Qt::Sunday;
    QStringList m_dayNames;
    QStringList m_shortDayNames;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TCalendarGrid::CellStates)
