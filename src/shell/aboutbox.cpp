/*
 * Builds the about window and, in its second constructor, the login form under it. In the login
 * role Enter leads the user on: a known name fills the folder, a checked folder moves on to the
 * password, and the password starts the login. Depending on the outcome, the login accepts the
 * dialog, asks again, or rejects it after too many failures. An event filter on the support label
 * and on the name's edit box handles the mail link and name cycling. The login slots use m_data
 * and m_login, which only the login constructor sets.
 */
#include "aboutbox.h"

#include "login.h"
#include "toneplayer.h"
#include "users.h"

#include "language/language.h"
#include "language/localize.h"
#include "language/messages.h"
#include "language/namedbutton.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString SupportAddress = QStringLiteral("support@orlipane.invalid");

} // namespace

// When no program takes the mailto link, the address is given in the NoMailProgram message
// instead.
void mailSupport()
{
    if (!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + SupportAddress)))
        ShowInfo(LangStr(u"NoMailProgram").arg(SupportAddress));
}

// About role only: a default Close button, so Enter accepts, is centred under the picture, version
// and support address; m_data and m_login stay null.
TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    buildAbout();
    auto *close = namedButton("btnClose", this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout()->addWidget(close);
    layout()->setAlignment(close, Qt::AlignHCenter);
}

// Login role: there is no Close button; Exit rejects, a successful login accepts, and the window
// stays above others.
TAboutBox::TAboutBox(Tdm &data, LoginController &login, const QStringList &names, const QString &lastName,
                     QWidget *parent)
    : QDialog(parent)
    , m_data(&data)
    , m_login(&login)
{
    buildAbout();
    buildLogin(names, lastName);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void TAboutBox::buildAbout()
{
    setObjectName(QStringLiteral("AboutBox"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("outPicture"));
    // The English picture is used only when a language is set and it is not Chinese; with no
    // language set yet, the Chinese picture shows.
    const bool english = !CurLanguage().isEmpty() && !Language::isChinese();
    picture->setPixmap(QPixmap(english ? QStringLiteral(":/shell/about-en.svg") : QStringLiteral(":/shell/about-zh.svg")));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto *version = new QLabel(this);
    version->setObjectName(QStringLiteral("outVersion"));
    version->setText(LangStr(u"SoftName") + u' ' + QApplication::applicationVersion());
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto *support = new QLabel(this);
    support->setObjectName(QStringLiteral("lblSupport"));
    support->setProperty(HoldsDataProperty, true);
    support->setText(SupportAddress);
    support->setCursor(Qt::PointingHandCursor);
    support->setAlignment(Qt::AlignCenter);
    // Clicks on the address reach eventFilter, which opens the mail program.
    support->installEventFilter(this);
    layout->addWidget(support);
}

void TAboutBox::buildLogin(const QStringList &names, const QString &lastName)
{
    m_loginPanel = new QWidget(this);
    auto *form = new QFormLayout(m_loginPanel);
    m_name = new QComboBox(m_loginPanel);
    m_name->setObjectName(QStringLiteral("InputUserName"));
    m_name->setEditable(true);
    m_name->addItems(names);
    m_name->setCurrentText(lastName);
    // The filter on the combo's own edit box catches double clicks, which step through the names.
    m_name->lineEdit()->installEventFilter(this);
    auto *nameLabel = new QLabel(m_loginPanel);
    nameLabel->setObjectName(QStringLiteral("lblUserName"));
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);

    m_folder = new QLineEdit(m_loginPanel);
    m_folder->setObjectName(QStringLiteral("edDataPath"));
    auto *browseButton = namedButton("btnBrowse", m_loginPanel);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(browseButton);
    auto *folderLabel = new QLabel(m_loginPanel);
    folderLabel->setObjectName(QStringLiteral("lblDataPath"));
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);

    m_password = new QLineEdit(m_loginPanel);
    m_password->setObjectName(QStringLiteral("edPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *passwordLabel = new QLabel(m_loginPanel);
    passwordLabel->setObjectName(QStringLiteral("lblPassword"));
    passwordLabel->setBuddy(m_password);
    form->addRow(passwordLabel, m_password);

    auto *buttons = new QHBoxLayout;
    auto *loginButton = namedButton("btnLogin", m_loginPanel);
    auto *clearButton = namedButton("btnClear", m_loginPanel);
    auto *exitButton = namedButton("btnExit", m_loginPanel);
    buttons->addWidget(loginButton);
    buttons->addWidget(clearButton);
    buttons->addWidget(exitButton);
    form->addRow(buttons);
    layout()->addWidget(m_loginPanel);

    connect(m_name->lineEdit(), &QLineEdit::returnPressed, this, &TAboutBox::nameEntered);
    // Each change of the name text, typed or picked, closes the user table and shows the folder
    // known for that name.
    connect(m_name, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        m_data->User->Close();
        m_folder->setText(m_login->knownFolder(text));
    });
    connect(m_folder, &QLineEdit::returnPressed, this, &TAboutBox::folderEntered);
    // Enter in the password box logs in, as the Login button does.
    connect(m_password, &QLineEdit::returnPressed, this, &TAboutBox::loginClicked);
    connect(browseButton, &QPushButton::clicked, this, &TAboutBox::browse);
    connect(loginButton, &QPushButton::clicked, this, &TAboutBox::loginClicked);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        m_password->clear();
        m_password->setFocus();
    });
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // The folder is filled for lastName here because setCurrentText ran before the text-change
    // connection above existed.
    m_folder->setText(m_login->knownFolder(lastName));
    (lastName.isEmpty() ? static_cast<QWidget *>(m_name) : m_password)->setFocus();
}

// Trimmed, so surrounding spaces do not change the name looked up; empty in the about role, where
// there is no name box.
QString TAboutBox::typedName() const
{
    return m_name ? m_name->currentText().trimmed() : QString();
}

// A mouse release on any object named lblSupport opens mail, and a double click in the name's edit
// box moves to the next name. Both events are consumed; everything else goes on to QDialog.
bool TAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == u"lblSupport") {
        mailSupport();
        return true;
    }
    if (m_name && watched == m_name->lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        nextName();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Steps to the entry after the current text, wrapping: with three names and the third shown, (2 +
// 1) % 3 gives the first. Text not in the list goes to the first name, and an empty list is left
// alone.
void TAboutBox::nextName()
{
    if (m_name->count() == 0)
        return;
    const int at = m_name->findText(m_name->currentText());
    m_name->setCurrentIndex(at < 0 ? 0 : (at + 1) % m_name->count());
}

// Enter on the name looks it up in the user table. A known name fills its folder and moves on to
// the password; an unknown one keeps focus on the name.
void TAboutBox::nameEntered()
{
    if (Users::find(*m_data, typedName())) {
        m_folder->setText(m_login->knownFolder(typedName()));
        m_password->setFocus();
    } else {
        ShowInfo(LangStr(u"InvalidUser"));
        m_name->setFocus();
    }
}

// The folder is checked for the typed name before the password is asked for, and the check's own
// message is shown on failure.
void TAboutBox::folderEntered()
{
    const UserDbCheck check = CheckUserDbFile(m_folder->text(), typedName());
    if (!check.ok) {
        ShowInfo(check.message);
        m_folder->setFocus();
        return;
    }
    m_password->setFocus();
}

// The folder dialog opens at the current folder; cancelling leaves the box as it was.
void TAboutBox::browse()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_folder->text());
    if (!chosen.isEmpty())
        m_folder->setText(chosen);
}

void TAboutBox::loginClicked()
{
    // The key derivation, and a first login after a new password moving his data.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LoginController::Result result = m_login->login(typedName(), m_folder->text(), m_password->text());
    // The cursor is restored before any message is shown.
    QApplication::restoreOverrideCursor();
    switch (result.outcome) {
    case LoginController::Outcome::LoggedIn:
        m_loggedIn = true;
        accept();
        return;
    case LoginController::Outcome::UnknownUser:
        ShowInfo(LangStr(u"InvalidUser"));
        m_name->setFocus();
        return;
    case LoginController::Outcome::ArchiveMissing:
        ShowInfo(result.message);
        m_name->setFocus();
        return;
    case LoginController::Outcome::WrongPassword:
        m_password->clear();
        tonePlayer().play(Tones::FailedLogin);
        // The beep says nothing where there is no sound.
        ShowInfo(LangStr(u"WrongPassword"));
        m_password->setFocus();
        return;
    // The window is left exactly as it is.
    case LoginController::Outcome::Stayed:
        return;
    case LoginController::Outcome::TooManyFailures:
        tooManyFailures();
        return;
    }
}

void TAboutBox::tooManyFailures()
{
    // The window is hidden first, and events keep being processed through the wait so the
    // application still repaints.
    hide();
    tonePlayer().play(Tones::FailedLogin);
    ShowInfo(LangStr(u"Err3times"));
    // A pause before the window goes, so a guesser cannot hurry on.
    for (int i = 0; i < 101; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    // Rejecting leaves loggedIn false.
    reject();
}

