#pragma once

#include "language/moduletoolbar.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QMainWindow;
class QPushButton;
class QTableView;
class Tdm;
struct TableFilter;
struct PlaceItem;
struct PlaceQuery;

// The postal-code window: places and their postal and area codes, narrowed by
// region, province and sub-area or filtered by initials, name, postal code and
// area code, in a grid that edits the shared table. Its tool bar sits in
// `host`'s tool bar area while it lives.
class TZipCodeFrm : public QWidget
{
    Q_OBJECT

public:
    TZipCodeFrm(Tdm &data, QMainWindow *host, QWidget *parent = nullptr);

    [[nodiscard]] QListWidget *regionList() const { return m_regions; }
    [[nodiscard]] QListWidget *provinceList() const { return m_provinces; }
    [[nodiscard]] QListWidget *zoneList() const { return m_zones; }
    [[nodiscard]] QTableView *grid() const { return m_grid; }
    [[nodiscard]] QToolBar *toolBar() const { return m_tools.bar(); }

    // The four filter boxes: empty ones are left out; all empty lists every place.
    void btnQryClick();
    void btnResetClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildFilterBox();
    void buildGrid();
    void showAllProvinces();
    void showProvinces(const QList<PlaceItem> &items);
    void regionChosen();
    void provinceChosen();
    void zoneChosen();
    void showRows(const TableFilter &filter, bool byPostZip);
    [[nodiscard]] PlaceQuery query() const;
    [[nodiscard]] QString chosen(const QListWidget *list) const;
    void save();

    Tdm &m_data;
    ModuleToolBar m_tools;
    QListWidget *m_regions = nullptr;
    QListWidget *m_provinces = nullptr;
    QListWidget *m_zones = nullptr;
    QLineEdit *m_alias = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_telZip = nullptr;
    QLineEdit *m_postZip = nullptr;
    QTableView *m_grid = nullptr;
};
