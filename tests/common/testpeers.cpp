#include "testpeers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <unistd.h>

namespace TestPeers {

namespace {

// The uid and gid that own the maildir files; the users file written in Dovecot::start gives the
// mailbox the same pair.
constexpr uid_t Nobody = 65534;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A short write counts as failure, as does a file that cannot be opened.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// chown failures are ignored; the folder and every entry below it, hidden ones included, get the
// owner so the mailbox's user can read and change the maildir.
void giveToNobody(const QString &folder)
{
    (void)::chown(QFile::encodeName(folder).constData(), Nobody, Nobody);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        (void)::chown(QFile::encodeName(it.next()).constData(), Nobody, Nobody);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

quint16 freePort()
{
    QTcpServer server;
    // Port 0 lets the system choose; the listener closes on return, so the number is only free at
    // that moment, and 0 comes back when listening fails.
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

bool waitForPort(quint16 port)
{
    // Servers take a moment to listen after they start.
    const QDeadlineTimer deadline(20000);
    // A refused connection fails at once and a silent one after 500 ms, then 50 ms pass before the
    // next try, until 20 seconds are up.
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(500))
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool isRoot()
{
    return ::geteuid() == 0;
}

Process::~Process()
{
    // Nothing to stop when start was never called.
    if (!m_process)
        return;
    m_process->terminate();
    // A polite stop first, with 10 seconds to exit, then kill and wait without limit.
    if (!m_process->waitForFinished(10000)) {
        m_process->kill();
        m_process->waitForFinished();
    }
}

bool Process::start(const QString &program, const QStringList &arguments, quint16 port)
{
    m_process = std::make_unique<QProcess>();
    // Merged channels let output() return stdout and stderr together.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(program, arguments);
    // True only when the program started and its port then accepted a connection; on failure the
    // process stays owned here and the destructor stops it.
    return m_process->waitForStarted() && waitForPort(port);
}

QString Process::output()
{
    // readAll empties the buffer, so each call returns only what arrived since the last one.
    return m_process ? QString::fromLocal8Bit(m_process->readAll()) : QString();
}

std::optional<Certificate> Certificate::make(const QString &folder)
{
    Certificate certificate{folder + QStringLiteral("/cert.pem"), folder + QStringLiteral("/key.pem")};
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), certificate.keyFile, QStringLiteral("-out"),
                   certificate.certFile, QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    // Gives up after 60 seconds or on a nonzero exit code.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return std::nullopt;
    return certificate;
}

Dovecot::Dovecot()
{
    // The mailbox's owner must reach its maildir inside the folder.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeOther | QFile::ExeGroup);
    // cur, new and tmp are the three folders a maildir needs.
    for (const char *sub : {"cur", "new", "tmp"})
        QDir().mkpath(m_dir.filePath(QStringLiteral("home/testuser/Maildir/")) + QLatin1StringView(sub));
}

void Dovecot::addMessage(const QByteArray &content)
{
    ++m_added;
    // The counter makes each name unique: the first message becomes
    // 1000001.M1000001P1.orlipane:2,S in cur, the ":2,S" suffix marking it as seen.
    const QString name = m_dir.filePath(QStringLiteral("home/testuser/Maildir/cur/%1.M%1P1.orlipane:2,S").arg(1000000 + m_added));
    (void)writeFile(name, content);
    (void)::chown(QFile::encodeName(name).constData(), Nobody, Nobody);
}

int Dovecot::messageCount() const
{
    const QString maildir = m_dir.filePath(QStringLiteral("home/testuser/Maildir/"));
    // Counts cur and new but not tmp, so it follows messages the server moves or deletes.
    return int(QDir(maildir + QStringLiteral("cur")).entryList(QDir::Files).size()
               + QDir(maildir + QStringLiteral("new")).entryList(QDir::Files).size());
}

QString Dovecot::log() const
{
    return readAll(m_dir.filePath(QStringLiteral("dovecot.log")));
}

bool Dovecot::start(const Certificate *certificate, bool implicitTls)
{
    m_port = freePort();
    const QString dir = m_dir.path();
    QDir().mkpath(dir + QStringLiteral("/run"));
    QDir().mkpath(dir + QStringLiteral("/state"));
    // The home folder gets its owner before dovecot starts; the users file line gives testuser the
    // plain password testpass, uid and gid 65534 and that home.
    giveToNobody(m_dir.filePath(QStringLiteral("home")));
    (void)writeFile(dir + QStringLiteral("/users"),
                    QStringLiteral("testuser:{PLAIN}testpass:65534:65534::%1/home/testuser\n").arg(dir).toUtf8());
    QString ssl = QStringLiteral("ssl = no\n");
    // Without a certificate TLS is off; with one it is "yes" for implicit TLS or "required", which
    // makes clients use STARTTLS before they log in.
    if (certificate)
        ssl = QStringLiteral("ssl = %1\nssl_cert = <%2\nssl_key = <%3\n")
                  .arg(implicitTls ? QStringLiteral("yes") : QStringLiteral("required"), certificate->certFile,
                       certificate->keyFile);
    // Only one listener gets the chosen port and the other gets 0: with a certificate and
    // implicitTls pop3s takes m_port, otherwise pop3 does, and that is the port start waits for.
    const QString plainPort = QString::number(certificate && implicitTls ? 0 : m_port);
    const QString tlsPort = QString::number(certificate && implicitTls ? m_port : 0);
    // %2 starts a line because the ssl text ends in a newline; disable_plaintext_auth = no lets
    // plain logins through on the port without TLS.
    const QString config = QStringLiteral(R"(protocols = pop3
listen = 127.0.0.1
base_dir = %1/run
state_dir = %1/state
log_path = %1/dovecot.log
%2disable_plaintext_auth = no
auth_mechanisms = plain login
mail_location = maildir:~/Maildir
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u %1/users
}
userdb {
  driver = passwd-file
  args = username_format=%u %1/users
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = %3
  }
  inet_listener pop3s {
    address = 127.0.0.1
    port = %4
  }
}
)")
                               .arg(dir, ssl, plainPort, tlsPort);
    const QString file = dir + QStringLiteral("/dovecot.conf");
    // -F keeps dovecot in the foreground, so the process that Process stops is the server itself.
    return writeFile(file, config.toUtf8())
           && m_process.start(QStringLiteral("dovecot"), {QStringLiteral("-F"), QStringLiteral("-c"), file}, m_port);
}

bool SmtpServer::start(const Certificate *certificate, bool implicitTls)
{
    m_port = freePort();
    QStringList arguments{QStringLiteral(ORLIPANE_SOURCE_DIR "/tests/common/smtpserver.py"), QStringLiteral("--port"),
                          QString::number(m_port), QStringLiteral("--out"), m_dir.path()};
    // The password is passed only together with a non-empty user, even when it is empty.
    if (!user.isEmpty())
        arguments << QStringLiteral("--user") << user << QStringLiteral("--password") << password;
    if (certificate)
        arguments << QStringLiteral("--cert") << certificate->certFile << QStringLiteral("--key") << certificate->keyFile;
    if (certificate && implicitTls)
        arguments << QStringLiteral("--implicit-tls");
    // Each rejected address gets its own --reject argument.
    for (const QString &address : std::as_const(rejected))
        arguments << QStringLiteral("--reject") << address;
    // Debian's interpreter sees Debian's aiosmtpd.
    return m_process.start(QStringLiteral("/usr/bin/python3"), arguments, m_port);
}

QList<SmtpServer::Received> SmtpServer::received() const
{
    QList<Received> list;
    const QDir dir(m_dir.path());
    // A message counts once its envelope is written, which happens last.
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // chopped(5) drops ".json", pairing 3.json with 3.eml; names are sorted, and a pair is
        // skipped when either file cannot be opened.
        QFile message(dir.filePath(name.chopped(5) + QStringLiteral(".eml")));
        QFile envelope(dir.filePath(name));
        if (!message.open(QIODevice::ReadOnly) || !envelope.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject data = QJsonDocument::fromJson(envelope.readAll()).object();
        // Keys missing from the envelope give empty strings; the recipients are filled in below.
        Received received{message.readAll(), data.value(QStringLiteral("from")).toString(), {},
                          data.value(QStringLiteral("login")).toString()};
        for (const QJsonValue &to : data.value(QStringLiteral("to")).toArray())
            received.to << to.toString();
        list << received;
    }
    return list;
}

bool Dante::start(bool withLogin)
{
    m_port = freePort();
    const QString dir = m_dir.path();
    const QString config = QStringLiteral(R"(logoutput: %1/danted.log
internal: 127.0.0.1 port = %2
external: 127.0.0.1
clientmethod: none
socksmethod: %3
user.privileged: root
user.unprivileged: nobody
client pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
}
socks pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
  protocol: tcp
  command: connect
  log: connect
}
)")
                               .arg(dir, QString::number(m_port),
                                    withLogin ? QStringLiteral("username") : QStringLiteral("none"));
    const QString file = dir + QStringLiteral("/danted.conf");
    const QString pidFile = dir + QStringLiteral("/danted.pid");
    // The pid file goes into the temporary folder too.
    return writeFile(file, config.toUtf8())
           && m_process.start(QStringLiteral("danted"),
                              {QStringLiteral("-f"), file, QStringLiteral("-p"), pidFile}, m_port);
}

QString Dante::log() const
{
    return readAll(m_dir.filePath(QStringLiteral("danted.log")));
}

SystemUser::SystemUser()
{
    // The password is "S", 64 random bits in hex, then "k".
    m_password = QStringLiteral("S%1k").arg(QRandomGenerator::global()->generate64(), 0, 16);
    // The account name is fixed, so a leftover one is removed before useradd; if useradd fails,
    // m_valid stays false.
    removeUser();
    if (QProcess::execute(QStringLiteral("useradd"),
                          {QStringLiteral("-M"), QStringLiteral("-s"), QStringLiteral("/usr/sbin/nologin"),
                           QLatin1StringView(Name)})
        != 0)
        return;
    QProcess chpasswd;
    chpasswd.start(QStringLiteral("chpasswd"));
    // chpasswd reads "name:password" lines from standard input; closing the write channel ends its
    // input so it can finish.
    chpasswd.write(QLatin1StringView(Name).toString().toUtf8() + ':' + m_password.toUtf8() + '\n');
    chpasswd.closeWriteChannel();
    m_valid = chpasswd.waitForFinished() && chpasswd.exitCode() == 0;
}

SystemUser::~SystemUser()
{
    removeUser();
}

void SystemUser::removeUser()
{
    // A user left behind by an earlier run that was killed is removed too.
    QProcess userdel;
    // userdel complains when the account does not exist, which is the usual case at construction,
    // so its error output is discarded.
    userdel.setStandardErrorFile(QProcess::nullDevice());
    userdel.start(QStringLiteral("userdel"), {QLatin1StringView(Name)});
    userdel.waitForFinished();
}

} // namespace TestPeers
