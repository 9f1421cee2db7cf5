#pragma once

#include "contactfieldlist.h"

#include <QDialog>

class PhotoStore;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class Tdm;

// The contact import wizard: the file, an explanation, and the mapping of the
// file's columns to contact fields, proposed from the header and kept in the
// table `AddrMap`, which templates (".iat") save and restore. The import takes
// every line or none.
class TAddrImpFrm : public QDialog
{
    Q_OBJECT

public:
    TAddrImpFrm(Tdm &data, const PhotoStore *photos, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *fileBox() const { return m_file; }
    [[nodiscard]] QStackedWidget *pages() const { return m_pages; }
    [[nodiscard]] QTableView *mapping() const { return m_grid; }
    // The contacts added by the last import.
    [[nodiscard]] int imported() const { return m_imported; }

    // Next: the following page, or on the last one the import.
    void next();
    void back();
    bool saveTemplate(const QString &path);
    bool loadTemplate(const QString &path);

private:
    QWidget *buildFilePage();
    QWidget *buildMappingPage();
    void showPage(int page);
    void proposeMapping();
    void runImport();
    void browse();

    Tdm &m_data;
    const PhotoStore *m_photos;
    ContactFieldList m_fields;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_file = nullptr;
    QTableView *m_grid = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    int m_imported = 0;
};
