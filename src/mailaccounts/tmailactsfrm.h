#pragma once

#include "mailfetch/mailserver.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QTableView;
class TFieldBinder;
class TDataSet;
class TGnTbl;
class TMailGridModel;
class TServerPortBox;
class Tdm;

// The accounts window: proxies, mail servers and mailboxes, each page a grid
// over its table with edit boxes for the current row. OK saves the three tables.
class TMailActsFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TMailActsFrm(Tdm &data, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Page
    {
        QWidget *widget;
        QFormLayout *form; // null on a page without edit boxes
        QHBoxLayout *buttons;
        QTableView *grid;
        TMailGridModel *model;
    };

    Page addPage(const char *name, const char *gridName, TGnTbl *table, bool withBoxes);
    void buildProxyPage();
    void buildServerPage();
    void buildMailboxPage();
    QPushButton *addButton(const Page &page, const char *name);
    // Add and delete buttons of a page; `focus` is the box to fill in a new row.
    void addRowCommands(const Page &page, TGnTbl *table, QWidget *focus, const char *addName,
        const char *deleteName, QString (*question)(const TDataSet &));
    TServerPortBox *bindServerRows(const Page &page, MailProtocol protocol);
    void btnOKClick();
    void addRow(TGnTbl *table, QWidget *focus);
    void deleteRow(TGnTbl *table, const QString &question);
    void changeMailbox();
    void fillProxyChoices();
    void proxyTyped();
    void showChoiceTexts();

    Tdm &m_data;
    TMailGridModel *m_serverGrid = nullptr;
    TFieldBinder *m_serverFields = nullptr;
    QComboBox *m_serverProxy = nullptr;
    TServerPortBox *m_pop3Port = nullptr;
    TServerPortBox *m_smtpPort = nullptr;
};

// Opens the three mail tables and shows the accounts window modally.
void showMailAccounts(Tdm &data, QWidget *parent);
