#pragma once

#include "language/moduletoolbar.h"

#include <QWidget>

class QMainWindow;
class QTableView;
class Tdm;

// The common telephone numbers: an editable list of what each number is for,
// kept in the shared archive. Its tool bar sits in `host`'s tool bar area
// while it lives.
class TComTelFrm : public QWidget
{
    Q_OBJECT

public:
    TComTelFrm(Tdm &data, QMainWindow *host, QWidget *parent = nullptr);

    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] QToolBar *toolBar() const { return m_tools.bar(); }

    // Appends a row numbered after the last and starts editing its usage.
    void btnNewClick();
    // Deletes the current row once the user agrees.
    void btnDelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void save();

    Tdm &m_data;
    ModuleToolBar m_tools;
    QTableView *m_grid = nullptr;
};
