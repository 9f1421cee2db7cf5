/*
 * Builds the account and archive windows and turns their entries into calls on the controllers and
 * helpers included above. Most widgets get object names instead of texts, for the language file,
 * and labelledEdit, folderEdit and okCancel share that naming. Each window's OK handler decides
 * whether to close. The new-user and change-password windows map a controller outcome to a message
 * and a focus. The restore window only records a path it has checked and the user has confirmed,
 * while the backup window runs the copy itself. TPasswordDlg always accepts and reports its result
 * through passed().
 */
#include "dialogs.h"

#include "archivebackup.h"
#include "archiverestore.h"
#include "help/showhelp.h"
#include "language/language.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "passwordhash.h"
#include "session.h"
#include "storage/tdm.h"
#include "users.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The label's name is the edit's with its two-letter prefix swapped for lbl: edUserName gives
// lblUserName and edPassword2 gives lblPassword2, so every name passed in needs a two-character
// prefix.
QLineEdit *labelledEdit(QFormLayout *form, const char *name, QWidget *parent, bool secret = false)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (secret)
        edit->setEchoMode(QLineEdit::Password);
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(2));
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

// A folder box with a browse button beside it.
QLineEdit *folderEdit(QFormLayout *form, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edDataPath"));
    auto *browse = namedButton("btnBrowse", parent);
    QObject::connect(browse, &QPushButton::clicked, parent, [edit, parent] {
        const QString chosen = QFileDialog::getExistingDirectory(parent, QString(), edit->text());
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    auto *row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(browse);
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblDataPath"));
    label->setBuddy(edit);
    form->addRow(label, row);
    return edit;
}

// OK and Cancel buttons named for the language file.
QHBoxLayout *okCancel(QDialog *dialog, const char *okName, const std::function<void()> &onOk)
{
    auto *row = new QHBoxLayout;
    auto *ok = namedButton(okName, dialog);
    ok->setDefault(true);
    auto *cancel = namedButton("btnCancel", dialog);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

} // namespace

TNewUserFrm::TNewUserFrm(Tdm &data, bool firstUser, QWidget *parent)
    : QDialog(parent)
    , m_controller(data)
{
    setObjectName(QStringLiteral("NewUserFrm"));
    auto *form = new QFormLayout(this);
    const auto note = [this, form](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        form->addRow(label);
        return label;
    };
    note("lblFirstUser")->setVisible(firstUser);
    m_name = labelledEdit(form, "edUserName", this);
    m_password = labelledEdit(form, "edPassword", this, true);
    m_again = labelledEdit(form, "edPassword2", this, true);
    m_folder = folderEdit(form, this);
    note("lblDataPathInfo");
    form->addRow(okCancel(this, "btnCreate", [this] { create(); }));
    // Only warns: a missing folder is not refused here, and an empty box is not checked at all.
    connect(m_folder, &QLineEdit::editingFinished, this, [this] {
        const QString folder = m_folder->text().trimmed();
        if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
            ShowInfo(LangStr(u"DataFolderNotExists"));
            m_folder->setFocus();
        }
    });
}

void TNewUserFrm::create()
{
    const QString name = m_name->text().trimmed();
    // Without a password anyone at this computer can open the user's data: a warning, not a refusal.
    if (m_password->text().isEmpty() && m_again->text().isEmpty() && !name.isEmpty()
        && !AskOkCancel(LangStr(u"NoPasswordWarning"))) {
        m_password->setFocus();
        return;
    }
    const auto outcome = m_controller.create(name, m_password->text(), m_again->text(), m_folder->text());
    if (outcome == NewUserController::Outcome::Stayed)
        return; // the window that stayed open has said why
    ShowInfo(m_controller.message(outcome));
    // A name that is too long also moves focus to the name box, and every outcome but Created
    // leaves the window open.
    if (outcome == NewUserController::Outcome::NameTooLong)
        m_name->setFocus();
    if (outcome != NewUserController::Outcome::Created)
        return;
    // The name is read from the session after Created rather than from the box.
    m_created = CurUserName();
    accept();
}

TPassWordFrm::TPassWordFrm(Tdm &data, QWidget *parent)
    : QDialog(parent)
    , m_controller(data)
{
    setObjectName(QStringLiteral("PassWordFrm"));
    auto *form = new QFormLayout(this);
    m_current = labelledEdit(form, "edOldPass", this, true);
    m_new = labelledEdit(form, "edNewPass", this, true);
    m_again = labelledEdit(form, "edNewPass2", this, true);
    form->addRow(okCancel(this, "btnOk", [this] { confirm(); }));
}

void TPassWordFrm::confirm()
{
    // This question comes before the current password is checked, so it is asked even when that
    // password then proves wrong.
    if (m_controller.removesProtection(m_new->text(), m_again->text())
        && !AskOkCancel(LangStr(u"RemovePasswordQuestion"))) {
        m_new->setFocus();
        return;
    }
    // A new key moves his side archives and stored mail: it may take a while.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ChangePasswordController::Outcome outcome = m_controller.change(m_current->text(), m_new->text(), m_again->text());
    QApplication::restoreOverrideCursor();
    switch (outcome) {
    case ChangePasswordController::Outcome::Changed:
        ShowInfo(LangStr(u"ChangePWDSucceed"));
        accept();
        return;
    case ChangePasswordController::Outcome::WrongPassword:
        ShowInfo(LangStr(u"PasswordError"));
        m_current->setFocus();
        return;
    // The controller counts wrong entries for the life of this window: the third one returns
    // TooManyFailures and closes it.
    case ChangePasswordController::Outcome::TooManyFailures:
        ShowInfo(LangStr(u"PasswordError"));
        reject();
        return;
    case ChangePasswordController::Outcome::PasswordsDiffer:
        ShowInfo(LangStr(u"NewPWDNotSame"));
        m_new->setFocus();
        return;
    // The window stays open, so the user can try again.
    case ChangePasswordController::Outcome::Failed:
        ShowInfo(LangStr(u"ChangePWDFailed"));
        return;
    }
}

TPasswordDlg::TPasswordDlg(Tdm &data, const QString &userName, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *form = new QFormLayout(this);
    auto *prompt = new QLabel(LangStr(u"PleaseInput") + userName + LangStr(u"WhosePwd"), this);
    prompt->setObjectName(QStringLiteral("outPrompt"));
    form->addRow(prompt);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(m_password);
    // OK always accepts: a table that will not open, a missing record or a wrong password only
    // leaves m_passed false, so the outcome is in passed(), not in the dialog's result.
    form->addRow(okCancel(this, "btnOk", [this] {
        TGnTbl *user = m_data.User;
        m_passed = user->Open() && user->locate(QStringLiteral("UserName"), Users::PasswordRecord)
                   && PasswordHash::matches(m_password->text(), user->text(u"password"));
        accept();
    }));
    adjustSize();
    // Bottom right of the whole screen geometry, 28 pixels above its bottom edge: a 300×120 dialog
    // on a 1920×1080 screen moves to (1620, 932).
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() - width(), area.height() - height() - 28);
    }
}

TRestoreDataForm::TRestoreDataForm(const QString &appDir, const QString &user, const QString &key, QWidget *parent)
    : QDialog(parent)
    , m_key(key)
    , m_copies(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("RestoreDataForm"));
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);
    m_copies->setObjectName(QStringLiteral("lvCopies"));
    m_copies->setRootIsDecorated(false);
    m_copies->setHeaderLabels({LangStr(u"RestoreCopy"), LangStr(u"RestoreCopyTime"), LangStr(u"RestoreCopySize")});
    const QLocale locale;
    // copies returns newest first, so the first row, selected below, is the most recent copy.
    for (const ArchiveRestore::Copy &copy : ArchiveRestore::copies(appDir, user)) {
        auto *item = new QTreeWidgetItem(m_copies);
        item->setText(0, copy.day ? LangStr(u"RestoreDailyCopy") : LangStr(u"RestoreKeptCopy"));
        item->setText(1, copy.modified.toString(QStringLiteral("yyyy.MM.dd HH:mm")));
        // Sizes round up to whole kilobytes: 1025 bytes shows as 2 KB, and an empty file as 0 KB.
        item->setText(2, locale.toString((copy.size + 1023) / 1024) + QStringLiteral(" KB"));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // The row keeps the file path for the Restore button.
        item->setData(0, Qt::UserRole, copy.path);
    }
    m_copies->resizeColumnToContents(0);
    m_copies->resizeColumnToContents(1);
    if (m_copies->topLevelItemCount() > 0)
        m_copies->setCurrentItem(m_copies->topLevelItem(0));
    layout->addWidget(m_copies, 1);

    auto *browse = namedButton("btnBrowse", this);
    // A file picked here goes through the same check and confirmation as a listed copy.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), QDir::homePath(),
                                                          QStringLiteral("*.gdb"));
        if (!path.isEmpty())
            restoreFrom(path);
    });
    // With an empty list no row is current, and the user is asked to choose one.
    QHBoxLayout *buttons = okCancel(this, "btnRestore", [this] {
        if (const QTreeWidgetItem *item = m_copies->currentItem())
            restoreFrom(item->data(0, Qt::UserRole).toString());
        else
            ShowInfo(LangStr(u"RestoreChooseCopy"));
    });
    // Browse goes before the stretch, at the left end of the button row.
    buttons->insertWidget(0, browse);
    layout->addLayout(buttons);
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { ShowHelpTopic(QStringLiteral("Restore")); });
    resize(560, 360);
}

void TRestoreDataForm::restoreFrom(const QString &path)
{
    // Missing and Damaged share one message; only a copy that checks Ok reaches the confirmation.
    switch (ArchiveRestore::check(path, m_key)) {
    case ArchiveRestore::Check::Ok:
        break;
    case ArchiveRestore::Check::WrongKey:
        ShowInfo(LangStr(u"RestoreWrongKey"));
        return;
    case ArchiveRestore::Check::Missing:
    case ArchiveRestore::Check::Damaged:
        ShowInfo(LangStr(u"RestoreDamaged"));
        return;
    }
    const QString when = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy.MM.dd HH:mm"));
    // The confirmation text's %s is replaced by the copy's modification time, in the same format
    // as the list.
    if (!AskOkCancel(LangStr(u"RestoreConfirm").replace(QStringLiteral("%s"), when)))
        return;
    // The dialog replaces nothing itself: accepting only makes the path available through
    // chosen().
    m_chosen = path;
    accept();
}

TBackDataForm::TBackDataForm(const QString &archive, const QString &lastFolder, QWidget *parent)
    : QDialog(parent)
    , m_archive(archive)
{
    setObjectName(QStringLiteral("BackDataForm"));
    auto *form = new QFormLayout(this);
    auto *info = new QLabel(this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    form->addRow(info);
    m_folder = new QComboBox(this);
    m_folder->setObjectName(QStringLiteral("DataPath"));
    m_folder->setEditable(true);
    m_folder->addItems({QStringLiteral("/media"), QDir::homePath()});
    // Without an earlier folder, a backup subfolder of the documents location is proposed; copyTo
    // creates it when missing.
    m_folder->setCurrentText(lastFolder.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                       + QStringLiteral("/OrlipaneBak")
                                 : lastFolder);
    // Wide enough to show the whole path it starts with.
    m_folder->setMinimumWidth(
        std::max(360, m_folder->fontMetrics().horizontalAdvance(m_folder->currentText()) + 48));
    auto *browse = namedButton("btnBrowse", this);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_folder->currentText());
        if (!chosen.isEmpty())
            m_folder->setCurrentText(chosen);
    });
    auto *row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("lblDataPath"));
    label->setBuddy(m_folder);
    form->addRow(label, row);
    form->addRow(okCancel(this, "btnStart", [this] { start(); }));
}

QString TBackDataForm::folder() const
{
    // Trimmed here and again by copyTo, which trims before building the target path.
    return m_folder->currentText().trimmed();
}

void TBackDataForm::start()
{
    // A failed copy leaves the window open so another folder can be tried.
    if (!ArchiveBackup::copyTo(m_archive, folder())) {
        ShowInfo(LangStr(u"BackupErr"));
        return;
    }
    ShowInfo(LangStr(u"BackupEnd"));
    accept();
}
