#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class LoginController;
class Tdm;

// Opens the user's mail program on a message to the support mailbox, or says
// where to write when no mail program is set.
void mailSupport();

// The about window. With a login controller it doubles as the login window:
// user name, data folder and password, and the buttons to log in, leave and
// clear the password.
class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    // The login role: `names` fill the user-name list, `lastName` is the text.
    TAboutBox(Tdm &data, LoginController &login, const QStringList &names, const QString &lastName,
              QWidget *parent = nullptr);

    [[nodiscard]] bool loggedIn() const { return m_loggedIn; }
    [[nodiscard]] QString typedName() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAbout();
    void buildLogin(const QStringList &names, const QString &lastName);
    void nameEntered();
    void folderEntered();
    void browse();
    void loginClicked();
    void nextName();
    void tooManyFailures();

    Tdm *m_data = nullptr;
    LoginController *m_login = nullptr;
    QWidget *m_loginPanel = nullptr;
    QComboBox *m_name = nullptr;
    QLineEdit *m_folder = nullptr;
    QLineEdit *m_password = nullptr;
    bool m_loggedIn = false;
};
