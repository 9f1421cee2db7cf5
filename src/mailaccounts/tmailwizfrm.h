#pragma once

#include "wizardinput.h"
#include "wizardrules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TServerPortBox;
class Tdm;

// The mail setup wizard: display name, address, servers, login and proxy on
// five pages stepped through with Back and Next; Finish writes the rows.
class TMailWizFrm : public QDialog
{
    Q_OBJECT

public:
    TMailWizFrm(Tdm &data, const MailWizardInput &start, QWidget *parent = nullptr);

    [[nodiscard]] int page() const;
    // What the boxes hold now.
    [[nodiscard]] MailWizardInput input() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDisplayNamePage();
    void buildAddressPage();
    void buildServerPage();
    void buildLoginPage();
    void buildProxyPage();
    void setInput(const MailWizardInput &input);
    void showPage(int page);
    void next();
    [[nodiscard]] QWidget *box(MailWizard::Box box) const;
    QLineEdit *addEdit(QWidget *page, const char *name, bool secret = false);

    Tdm &m_data;
    MailWizard::FieldLimits m_limits;
    QStackedWidget *m_pages;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QLineEdit *m_displayName = nullptr;
    QLineEdit *m_address = nullptr;
    QComboBox *m_serverKind = nullptr;
    QLineEdit *m_pop3Host = nullptr;
    TServerPortBox *m_pop3Port = nullptr;
    QLineEdit *m_smtpHost = nullptr;
    TServerPortBox *m_smtpPort = nullptr;
    QCheckBox *m_smtpLogin = nullptr;
    QLineEdit *m_loginName = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_useProxy = nullptr;
    QComboBox *m_proxyKind = nullptr;
    QLineEdit *m_proxyHost = nullptr;
    QLineEdit *m_proxyPort = nullptr;
    QLineEdit *m_proxyUser = nullptr;
    QLineEdit *m_proxyPassword = nullptr;
};

// Runs the wizard modally, empty or filled with `start`; true when it finished
// and wrote its rows. Opens the mail tables first.
bool runMailWizard(Tdm &data, QWidget *parent, const MailWizardInput &start = {});
