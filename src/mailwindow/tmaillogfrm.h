#pragma once

#include <QDialog>

class QTableView;
class Tdm;

// The mail log: time, kind and details of every fetch and send event.
// Clearing empties the log in the archive at once.
class TMailLogFrm : public QDialog
{
    Q_OBJECT

public:
    TMailLogFrm(Tdm &data, QWidget *parent = nullptr);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    // Empties the log and saves it; false when it could not be saved.
    bool clearLogs();

private:
    Tdm &m_data;
    QTableView *m_grid;
};
