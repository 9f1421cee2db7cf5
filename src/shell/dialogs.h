#pragma once

#include "changepassword.h"
#include "newuser.h"

#include <QDialog>

class QComboBox;
class QTreeWidget;
class QLabel;
class QLineEdit;
class Tdm;

// The new-user window: name, password twice, data folder.
class TNewUserFrm : public QDialog
{
    Q_OBJECT

public:
    // `firstUser`: no user exists yet, and the window says so.
    explicit TNewUserFrm(Tdm &data, bool firstUser = false, QWidget *parent = nullptr);
    // The created user's name; empty when the window was cancelled.
    [[nodiscard]] QString createdName() const { return m_created; }
    // Runs before the logged-in user is let go for the new one.
    void setLeaving(std::function<bool()> leaving) { m_controller.setLeaving(std::move(leaving)); }

private:
    void create();

    NewUserController m_controller;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_again;
    QLineEdit *m_folder;
    QString m_created;
};

// The change-password window: the current password, the new one twice.
class TPassWordFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TPassWordFrm(Tdm &data, QWidget *parent = nullptr);

private:
    void confirm();

    ChangePasswordController m_controller;
    QLineEdit *m_current;
    QLineEdit *m_new;
    QLineEdit *m_again;
};

// Asks the logged-in user's password before the main window comes back from
// the tray. Stays on top, at the bottom right of the screen.
class TPasswordDlg : public QDialog
{
    Q_OBJECT

public:
    TPasswordDlg(Tdm &data, const QString &userName, QWidget *parent = nullptr);
    // Whether the typed password is the user's.
    [[nodiscard]] bool passed() const { return m_passed; }

private:
    Tdm &m_data;
    QLineEdit *m_password;
    bool m_passed = false;
};

// Copies the user's archive to a folder of the user's choice.
// Chooses the copy that a user's archive is restored from: a daily copy, the
// archive kept by the last restore, or a backup file. Accepted only for a copy
// that the user's key opens, after the user has confirmed.
class TRestoreDataForm : public QDialog
{
    Q_OBJECT

public:
    TRestoreDataForm(const QString &appDir, const QString &user, const QString &key, QWidget *parent = nullptr);
    [[nodiscard]] QString chosen() const { return m_chosen; }
    // Takes a copy as the one chosen, checks it and asks; as the OK button does.
    void restoreFrom(const QString &path);

private:
    QString m_key;
    QString m_chosen;
    QTreeWidget *m_copies;
};

class TBackDataForm : public QDialog
{
    Q_OBJECT

public:
    // `lastFolder` is the folder of an earlier backup in this run, if any.
    TBackDataForm(const QString &archive, const QString &lastFolder, QWidget *parent = nullptr);
    [[nodiscard]] QString folder() const;

private:
    void start();

    QString m_archive;
    QComboBox *m_folder;
};
