#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// Real servers on 127.0.0.1 for the mail tests and benchmarks, each in a folder
// of its own and stopped when the object goes, also when a test fails.
namespace TestPeers {

// A port on 127.0.0.1 that nothing listens on right now.
[[nodiscard]] quint16 freePort();
// Waits until something accepts connections on the port; false when nothing does.
[[nodiscard]] bool waitForPort(quint16 port);
[[nodiscard]] bool isRoot();

// A program run in the background and stopped on destruction.
class Process
{
public:
    ~Process();
    [[nodiscard]] bool start(const QString &program, const QStringList &arguments, quint16 port);
    [[nodiscard]] QString output();

private:
    std::unique_ptr<QProcess> m_process;
};

// A self-signed certificate for 127.0.0.1 made with openssl; it is its own authority.
struct Certificate
{
    QString certFile;
    QString keyFile;

    [[nodiscard]] static std::optional<Certificate> make(const QString &folder);
};

// dovecot serving POP3 for one mailbox "testuser" / "testpass" from a maildir.
// Needs root (it changes to the mailbox's owner).
class Dovecot
{
public:
    static constexpr const char *User = "testuser";
    static constexpr const char *Password = "testpass";

    Dovecot();
    // Puts a message into the maildir.
    void addMessage(const QByteArray &content);
    // Starts plain, or with a certificate: `implicitTls` for a TLS port, else STARTTLS.
    [[nodiscard]] bool start(const Certificate *certificate = nullptr, bool implicitTls = false);
    [[nodiscard]] quint16 port() const { return m_port; }
    // The messages in the maildir.
    [[nodiscard]] int messageCount() const;
    [[nodiscard]] QString log() const;

private:
    QTemporaryDir m_dir;
    Process m_process;
    quint16 m_port = 0;
    int m_added = 0;
};

// aiosmtpd with the small server of tests/common/smtpserver.py: AUTH LOGIN
// when a login is set, STARTTLS or TLS with a certificate, 550 for the
// rejected recipients; it keeps every message it accepts.
class SmtpServer
{
public:
    struct Received
    {
        QByteArray message;
        QString from;
        QStringList to;
        QString login;
    };

    QString user;
    QString password;
    QStringList rejected;

    // Starts plain, or with a certificate: `implicitTls` for a TLS port, else STARTTLS required.
    [[nodiscard]] bool start(const Certificate *certificate = nullptr, bool implicitTls = false);
    [[nodiscard]] quint16 port() const { return m_port; }
    // What it accepted so far, in order.
    [[nodiscard]] QList<Received> received() const;
    [[nodiscard]] QString output() { return m_process.output(); }

private:
    QTemporaryDir m_dir;
    Process m_process;
    quint16 m_port = 0;
};

// dante, a SOCKS5 proxy, with or without a login of a system user.
class Dante
{
public:
    [[nodiscard]] bool start(bool withLogin);
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QString log() const;

private:
    QTemporaryDir m_dir;
    Process m_process;
    quint16 m_port = 0;
};

// A system user for the proxy login, made for the test and removed after it. Root only.
class SystemUser
{
public:
    static constexpr const char *Name = "orlipanesocks";
    SystemUser();
    ~SystemUser();
    [[nodiscard]] bool isValid() const { return m_valid; }
    [[nodiscard]] QString password() const { return m_password; }

private:
    static void removeUser();

    bool m_valid = false;
    QString m_password;
};

} // namespace TestPeers
