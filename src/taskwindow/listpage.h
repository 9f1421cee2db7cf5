#pragma once

#include "calendar/listrange.h"
#include "taskwindow/taskqueries.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TDataSetModel;
class Tdm;

// The list page: the rows of `TaskQry` for a day, week, month, year or all
// time, or the result of a search.
class TListPage : public QWidget
{
    Q_OBJECT

public:
    TListPage(Tdm &data, QWidget *parent);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] ListRange range() const { return m_range; }
    // Runs the range's query again.
    void requery();
    // Shows the rows of a search, saying so; the previous and next buttons rest until
    // the unit changes or the way back to the period is taken.
    void showSearch(const TaskStatement &statement);
    // The TaskID and description of the row the grid has chosen; 0 when none.
    [[nodiscard]] qint64 currentTaskId() const;
    [[nodiscard]] QString currentDesc() const;

signals:
    void rowClicked();
    void rowActivated();
    void menuRequested(const QPoint &globalPosition);

private:
    void setUnit(ListUnit unit);
    void move(int step);
    void show(const TaskStatement &statement);
    [[nodiscard]] ListUnit unit() const;
    [[nodiscard]] QVariant currentValue(QStringView field) const;

    Tdm &m_data;
    QComboBox *m_unit;
    QPushButton *m_previous;
    QPushButton *m_next;
    QLabel *m_rangeText;
    QPushButton *m_backToPeriod;
    QTableView *m_grid;
    TDataSetModel *m_model;
    ListRange m_range;
};
